// The sheet's number conversions, written without the C locale so that a
// desktop locale with a decimal comma never changes a stored text.
#include "minispread/sheet/value_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "minispread/sheet/cell.h"

namespace minispread {
namespace {

// Converts between numbers and cell texts. Reading first scans the text by hand to find where a
// decimal number ends, then gives only that stretch to from_chars. Writing goes through to_chars,
// pads on the left, and is cut to the cell width as a last step.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

double readNumber(std::string_view text)
{
    std::size_t p = 0;
    while (p < text.size() && isSpace(text[p]))
        ++p;
    bool negative = false;
    // The sign is taken off here because from_chars accepts no leading plus; a minus is applied at
    // the return, so infinities get it too.
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        negative = text[p++] == '-';
    std::size_t start = p;
    std::size_t digits = 0;
    while (p < text.size() && isDigit(text[p])) {
        ++p;
        ++digits;
    }
    if (p < text.size() && text[p] == '.') {
        ++p;
        while (p < text.size() && isDigit(text[p])) {
            ++p;
            ++digits;
        }
    }
    // Digits on both sides of the point count, so "." and "-" stop here, as does "inf", which
    // from_chars would accept.
    if (digits == 0)
        return 0.0;
    bool negativeExponent = false;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        // The exponent belongs to the number only when a digit follows it
        // ("1.23457e" reads as 1.23457).
        std::size_t q = p + 1;
        bool expNegative = false;
        if (q < text.size() && (text[q] == '+' || text[q] == '-'))
            expNegative = text[q++] == '-';
        if (q < text.size() && isDigit(text[q])) {
            while (q < text.size() && isDigit(text[q]))
                ++q;
            p = q;
            negativeExponent = expNegative;
        }
    }
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data() + start, text.data() + p, value, std::chars_format::general);
    (void)end;
    // from_chars reports too large and too small with the same code and leaves value unchanged, so
    // the exponent's sign decides: 9e999 gives infinity, 1e-999 gives 0.
    if (ec == std::errc::result_out_of_range)
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    else if (ec != std::errc())
        value = 0.0;
    return negative ? -value : value;
}

std::string generalText(double value)
{
    if (value == 0.0)
        value = 0.0;  // no "-0"
    char buffer[64];
    // to_chars writes no terminating null, so the string is built from the returned end.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("0");
    if (text.size() < static_cast<std::size_t>(kValueWidth))
        text.insert(0, kValueWidth - text.size(), ' ');
    return text;
}

// Padding has already made the text at least kValueWidth long, so the result has exactly that
// length.
std::string valueTextOf(double value) { return generalText(value).substr(0, kValueWidth); }

}  // namespace minispread
