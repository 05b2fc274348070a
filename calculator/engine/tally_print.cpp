// Layout of the printed tally roll.
#include "calculator/engine/tally_print.h"

namespace calculator {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr int kRuleLength = 76;
constexpr int kLineIndent = 5;
constexpr int kPageMargin = 3;  // a page ends when 3 more lines would not fit

std::string rule() { return std::string(kRuleLength, '-') + kCrLf; }

}  // namespace

std::string tallyPrintBytes(const CalcEngine& engine, const TallyPrintSettings& settings, const std::string& header)
{
    std::string out = settings.prologue;
    int onPage = 0;
    const int first = engine.firstUsedLine() < 0 ? 0 : engine.firstUsedLine();
    for (int slot = first; slot <= kCurrentLineSlot; ++slot) {
        // A page always takes at least one line, whatever PrtLines says.
        if (onPage > 0 && onPage + kPageMargin > settings.linesPerPage) {
            out += rule();
            out += '\f';
            out += '\0';
            onPage = 0;
        }
        if (onPage == 0) {
            out += header;
            out += kCrLf;
            out += rule();
        }
        out.append(kLineIndent, ' ');
        out += engine.slot(slot);
        out += kCrLf;
        ++onPage;
    }
    out += rule();
    out += settings.epilogue;
    return out;
}

}  // namespace calculator
