// The table of resources embedded in each program at build time (menus,
// dialog templates, string tables, glyph pictures from resources/).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct EmbeddedResource {
    const char* name;  // path relative to its resource folder
    const unsigned char* data;
    std::size_t size;
};

// Adds `count` entries to the program's table; called by generated code
// before main runs. A later entry of the same name replaces an earlier one.
void registerResources(const EmbeddedResource* table, std::size_t count);

// The bytes of resource `name` ("strings.txt", "dialogs.txt"), or nothing
// when the program holds no such resource.
std::optional<std::string_view> findResource(std::string_view name);

// The names of every resource the program holds, in name order.
std::vector<std::string> resourceNames();

}  // namespace platform
