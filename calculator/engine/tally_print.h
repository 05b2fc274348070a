// The printed tally roll: the bytes of one report of every used slot and
// the current line, with the header box of width 72, the 80-byte page break
// and the printer's prologue and epilogue.
#pragma once

#include <string>

#include "calculator/engine/calc_engine.h"

namespace calculator {

struct TallyPrintSettings {
    int linesPerPage = 60;        // PrtLines
    std::string prologue;         // the third printer control string
    std::string epilogue;         // the fourth printer control string
    std::string timeSeparator = ":";
};

// The moment printed in the header, read from the clock just before the
// report is written.
struct TallyPrintStamp {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int day = 1;
    std::string monthName;
    int year = 1989;
};

constexpr int kTallyHeaderWidth = 72;

// The three-line header box: each line w + 6 bytes with its line end.
std::string tallyHeaderBox(const TallyPrintSettings& settings, const TallyPrintStamp& stamp);

// The whole report, from the oldest used slot to the current line.
std::string tallyPrintBytes(const CalcEngine& engine, const TallyPrintSettings& settings,
                            const TallyPrintStamp& stamp);

}  // namespace calculator
