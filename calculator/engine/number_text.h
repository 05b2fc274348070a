// Numbers as the adding machine shows and reads them: ten significant
// digits in general notation with a sign place in front, and the decimal
// reading of an entry. Both ignore the user's locale: the machine always
// shows a point.
#pragma once

#include <string>
#include <string_view>

namespace calculator {

// "%.10g" of `x` without the sign place ("-0" shows as "0"); the memory
// field shows this.
std::string formatPlain(double x);

// formatPlain with one space put in front when the text does not begin
// with "-", so character 0 is always the sign place.
std::string formatNumber(double x);

// Reads a leading decimal number: leading spaces are skipped, a leading "-"
// is honoured, anything that is not a number (an empty text, a lone ".",
// a lone "-") gives 0. A value beyond the range of a double reads as an
// infinity of its sign (the caller treats that as an overflow).
double parseNumber(std::string_view text);

}  // namespace calculator
