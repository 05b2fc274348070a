// The printed tally roll: the bytes of one report of every used slot and
// the current line, with the header box of width 72, the 80-byte page break
// and the printer's prologue and epilogue.
#pragma once

#include <string>

#include "calculator/engine/calc_engine.h"

namespace calculator {

struct TallyPrintSettings {
    int linesPerPage = 60;  // PrtLines
    std::string prologue;   // the third printer control string
    std::string epilogue;   // the fourth printer control string
};

constexpr int kTallyHeaderWidth = 72;
constexpr const char* kTallyTitle = "Kestrel Calculator Tally Roll";

// The whole report, from the oldest used slot to the current line. Each
// page starts with `header` (the three-line header box of the title at
// width 72, printed at the time the report began).
std::string tallyPrintBytes(const CalcEngine& engine, const TallyPrintSettings& settings, const std::string& header);

}  // namespace calculator
