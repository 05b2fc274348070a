// Layout of the printed tally roll.
#include "calculator/engine/tally_print.h"

#include <cstdio>

namespace calculator {

namespace {

constexpr const char* kTitle = "Kestrel Calculator Tally Roll";
constexpr const char* kCrLf = "\r\n";
constexpr int kRuleLength = 76;
constexpr int kLineIndent = 5;
constexpr int kPageMargin = 3;  // a page ends when 3 more lines would not fit
// Code page 437 box characters.
constexpr char kTopLeft = '\xDA', kHorizontal = '\xC4', kTopRight = '\xBF', kVertical = '\xB3',
               kBottomLeft = '\xC0', kBottomRight = '\xD9';

std::string rule() { return std::string(kRuleLength, '-') + kCrLf; }

}  // namespace

std::string tallyHeaderBox(const TallyPrintSettings& settings, const TallyPrintStamp& stamp) {
    const int w = kTallyHeaderWidth;
    std::string box;
    box += kTopLeft;
    box.append(w + 2, kHorizontal);
    box += kTopRight;
    box += kCrLf;

    char text[160];
    std::snprintf(text, sizeof text, "%s - Printed at %02d%s%02d%s%02d on %2d %s %4d", kTitle, stamp.hour,
                  settings.timeSeparator.c_str(), stamp.minute, settings.timeSeparator.c_str(), stamp.second,
                  stamp.day, stamp.monthName.c_str(), stamp.year);
    std::string middle(text);
    middle.resize(w + 1, ' ');  // the rest of the line is blank
    box += kVertical;
    box += ' ';
    box += middle;
    box += kVertical;
    box += kCrLf;

    box += kBottomLeft;
    box.append(w + 2, kHorizontal);
    box += kBottomRight;
    box += kCrLf;
    return box;
}

std::string tallyPrintBytes(const CalcEngine& engine, const TallyPrintSettings& settings,
                            const TallyPrintStamp& stamp) {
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
            out += tallyHeaderBox(settings, stamp);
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
