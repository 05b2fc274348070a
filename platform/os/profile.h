// The user profile shared by every program of the suite: applications
// ("Kestrel", "PM_National", the layer's device section) holding keys with
// text or binary values, in one INI file at
// $XDG_CONFIG_HOME/kestrel/profile.ini. Each write is one locked
// read-modify-write ending in an atomic replace, so several processes may
// write at once. Keys keep their case; texts are code page 437 in memory
// and UTF-8 in the file; binary values are stored as hex.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::profile {

// The text stored under (app, key), or nothing when absent. For
// "PM_National", keys not stored come from the user's locale (iDate, sDate,
// iTime, sTime, s1159, s2359); under the C locale nothing is returned and
// the caller's default holds.
std::optional<std::string> queryString(std::string_view app, std::string_view key);

// Stores (or, with nothing, removes) the text; false with an error text
// when the profile cannot be written or the application or key name holds
// "=", "[", "]", a control character or leading or trailing blanks.
bool writeString(std::string_view app, std::string_view key, std::optional<std::string_view> value);

// Binary values; a text value reads as its bytes, and queryString of a
// binary value returns its bytes.
std::optional<std::vector<std::uint8_t>> queryData(std::string_view app, std::string_view key);
bool writeData(std::string_view app, std::string_view key, const std::vector<std::uint8_t>& value);

// The path of the profile file in use. Tests point it elsewhere; an empty
// path returns to the user's profile, a relative one is taken from the
// working directory at the time of the call. Missing folders are created
// on the first write.
std::string path();
void setPath(std::string_view file);

}  // namespace platform::profile
