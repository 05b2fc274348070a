// Formatting and reading of the adding machine's numbers.
#include "calculator/engine/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace calculator {

// Turns doubles into text of at most ten significant digits and text back into doubles.
// formatNumber adds the sign place to formatPlain's result, and parseNumber skips leading blanks,
// so it can read either form back.
std::string formatPlain(double x)
{
    if (x == 0.0)
        x = 0.0;  // a negative zero shows as 0
    // The longest finite results have 17 characters, such as -1.234567891e+100, so 40 leaves room
    // to spare.
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 10);
    if (result.ec != std::errc{})
        return "0";
    return std::string(buffer, result.ptr);
}

std::string formatNumber(double x)
{
    std::string text = formatPlain(x);
    // 5 gives " 5" and -5 gives "-5", so both have the same length.
    if (text.empty() || text[0] != '-')
        text.insert(text.begin(), ' ');
    return text;
}

double parseNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    text.remove_prefix(i);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the exponent says which.
        const bool negative = !text.empty() && text[0] == '-';
        const std::string_view read(text.data(), static_cast<std::size_t>(result.ptr - text.data()));
        const auto e = read.find_first_of("eE");
        // from_chars gives one error code for both directions: 1e-400 has a minus after the e and
        // becomes 0, 1e400 becomes infinity.
        const bool tiny = e != std::string_view::npos && e + 1 < read.size() && read[e + 1] == '-';
        if (tiny)
            return negative ? -0.0 : 0.0;
        const double inf = std::numeric_limits<double>::infinity();
        return negative ? -inf : inf;
    }
    if (result.ec != std::errc{})
        return 0.0;
    return value;
}

}  // namespace calculator
