// The profile: read from any bytes; a value written reads back, the other
// keys keep what they read before, and the file stays readable.
#include "fuzz/fuzz_support.h"

#include "platform/os/profile.h"

namespace pr = platform::profile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::enterScratchDirectory();
    fuzz::writeInput("profile.ini", data, size);
    const std::optional<std::string> other = pr::queryString("Kestrel", "DiaryPos");
    const std::optional<std::string> national = pr::queryString("PM_National", "iDate");
    const std::string value = size ? std::string(reinterpret_cast<const char*>(data), size % 40) : " padded ";
    if (!pr::writeString("Kestrel", "ClockHed", value))
        return 0;
    fuzz::check(pr::queryString("Kestrel", "ClockHed") == value, "a written value reads back");
    fuzz::check(pr::queryString("Kestrel", "DiaryPos") == other, "other keys keep their values");
    fuzz::check(pr::queryString("PM_National", "iDate") == national, "other sections keep their values");
    return 0;
}
