// The program's resource table: a name-ordered map filled by the generated
// registration code.
#include "platform/core/resource.h"

#include <map>
#include <string>

namespace platform {
namespace {
// Keeps one map from resource name to a view of its bytes, filled by registration and read by the
// look-up and the name list. The map copies the names but not the data, so registered bytes must
// outlive it. It is built on first use, so registration can run before main.
std::map<std::string, std::string_view, std::less<>>& table()
{
    static std::map<std::string, std::string_view, std::less<>> resources;
    return resources;
}
}  // namespace

void registerResources(const EmbeddedResource* entries, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        table()[entries[i].name] = std::string_view(reinterpret_cast<const char*>(entries[i].data), entries[i].size);
}

std::optional<std::string_view> findResource(std::string_view name)
{
    auto it = table().find(name);
    if (it == table().end())
        return std::nullopt;
    return it->second;
}

std::vector<std::string> resourceNames()
{
    std::vector<std::string> names;
    for (const auto& entry : table())
        names.push_back(entry.first);
    return names;
}

}  // namespace platform
