// The clipboard in text format. Texts are code page 437 bytes inside the
// suite and Unicode on the desktop's clipboard; every byte survives a
// round trip through the clipboard.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::clipboard {

// Replaces the clipboard's contents by `text`. False (error text) when no
// window system is running.
bool setText(std::string_view text);

// The clipboard's text as code page 437 bytes (characters the code page
// lacks become "?"), or nothing when it holds no text.
std::optional<std::string> text();

// Empties the clipboard.
bool clear();

}  // namespace platform::clipboard
