// The user's national conventions taken from the locale: the "PM_National"
// values the profile does not hold (date order and separator, 12/24-hour
// clock, time separator, before-noon and after-noon texts) and the 256-byte
// collating table of code page 437.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::national {

// The value of "PM_National" key `key` ("iDate", "sDate", "iTime", "sTime",
// "s1159", "s2359") as the user's locale gives it, in code page 437; nothing
// for other keys, under the C or POSIX locale (the built-in defaults then
// hold) and where the locale has no such convention (no am/pm texts).
// Suffixes are cut to 3 characters.
std::optional<std::string> localeValue(std::string_view key);

// One weight per code page 437 byte in the order of the locale's collation
// (LC_COLLATE): a letter, its other case and its accented forms share one
// weight. Under the C locale the order is that of the code points with
// letters folded to upper case (so "a", "A" and "\x84" (a umlaut) weigh the
// same, between "@" and "[").
using CollatingTable = std::array<unsigned char, 256>;
const CollatingTable& collatingTable();  // built once, from the user's locale

// The table of locale `localeName` ("" for the user's); the C table when
// that locale is not installed.
CollatingTable buildCollatingTable(const std::string& localeName);

// Compares `length` bytes of `a` and `b` through the table: the first
// differing weight of `a` minus that of `b`, 0 when all are equal.
int collatingCompare(const unsigned char* a, const unsigned char* b, std::size_t length);

}  // namespace platform::national
