// Numbers as the sheet keeps them: the decimal text-to-number conversion
// every reader of a value text uses, and the "%8.6g" text a number is
// stored as (cut to the 8 characters of a value text).
#pragma once

#include <string>
#include <string_view>

namespace minispread {

// The standard decimal conversion: leading white space skipped, an optional
// sign, digits with an optional point and an optional exponent; reading
// stops at the first character that cannot continue the number. A text that
// does not begin with a number reads as 0 (so do "inf", "nan" and "0x"
// labels: only decimal numbers are read). A number too large for a double
// reads as an infinity of its sign, one too small as 0. Independent of the
// C locale.
double readNumber(std::string_view text);

// The "%8.6g" text of `value` in the C locale: six significant digits in
// general notation, right-aligned in 8 places; longer when the number needs
// it ("1.23457e+06", "0.000123457"). Negative zero is written as 0.
std::string generalText(double value);

// The first 8 characters of generalText(value): what a cell stores.
std::string valueTextOf(double value);

}  // namespace minispread
