// The single error-information slot of the program's thread.
#include "platform/core/error.h"

namespace platform {
namespace {
std::optional<std::string>& slot()
{
    thread_local std::optional<std::string> lastError;
    return lastError;
}
}  // namespace

void setLastError(std::string_view text) { slot() = std::string(text); }

std::optional<std::string> takeLastError()
{
    std::optional<std::string> text = std::move(slot());
    slot().reset();
    return text;
}

void clearLastError() { slot().reset(); }

}  // namespace platform
