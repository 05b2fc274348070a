// Recalculating a full 26 x 40 sheet of chained formulas (the goal: under
// 5 ms), in both orders: every cell but A1 sums the part of its column
// that ends at the cell before it and divides by the cells summed, so each
// formula reads what the one before it has just written.
#include <benchmark/benchmark.h>

#include <string>

#include "minispread/sheet/cell.h"
#include "minispread/sheet/sheet.h"

namespace {

struct Quiet : minispread::SheetReporter {
    int errors = 0;
    void message(const minispread::SheetMessage&) override { ++errors; }
};

// A1 holds 1; cell i (column-major) sums the column of cell i - 1 from
// row 1 down to that cell, divided by the rows summed.
void fillChainedSheet(minispread::Sheet& sheet)
{
    using minispread::kColumns;
    using minispread::kRows;
    sheet.enterValue(0, 0, "1");
    for (int i = 1; i < kColumns * kRows; ++i) {
        const int previous = i - 1;
        const char column = static_cast<char>('A' + previous / kRows);
        const int row = previous % kRows + 1;
        const std::string formula =
            std::string(1, column) + "1@" + column + std::to_string(row) + "/" + std::to_string(row) + "+1";
        sheet.enterFormula(i / kRows, i % kRows, formula);
    }
}

void recalculate(benchmark::State& state, minispread::RecalcOrder order)
{
    Quiet quiet;
    minispread::Sheet sheet(quiet);
    fillChainedSheet(sheet);
    for (auto _ : state) {
        sheet.recalculate(order);
        benchmark::DoNotOptimize(sheet.grid());
    }
    state.counters["errors"] = quiet.errors;
    state.counters["cells"] = (sheet.lastColumn() + 1) * (sheet.lastRow() + 1);
}

void recalculateColumnsFirst(benchmark::State& state) { recalculate(state, minispread::RecalcOrder::ColumnsFirst); }
void recalculateRowsFirst(benchmark::State& state) { recalculate(state, minispread::RecalcOrder::RowsFirst); }

BENCHMARK(recalculateColumnsFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(recalculateRowsFirst)->Unit(benchmark::kMillisecond);

}  // namespace
