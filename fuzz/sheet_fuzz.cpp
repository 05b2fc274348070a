// The sheet file in either layout: loaded from any bytes, saved, and loaded
// again to the same cells.
#include "fuzz/fuzz_support.h"

#include "minispread/sheet/sheet.h"

#include <cstring>

namespace {

// Discards the messages of a sheet, so a run reports only through the checks.
class Quiet : public minispread::SheetReporter {
public:
    void message(const minispread::SheetMessage&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::enterScratchDirectory();
    fuzz::writeInput("FUZZ.$$S", data, size);
    Quiet quiet;
    minispread::Sheet sheet(quiet);
    // Bytes that do not load as a sheet end the run here without counting as a failure.
    if (sheet.loadSheet("FUZZ.$$S") != minispread::LoadResult::Loaded)
        return 0;
    // Comes before the save, and the second sheet gets no such call: its cells must match the
    // recalculated ones from loading alone.
    sheet.recalculate(minispread::RecalcOrder::ColumnsFirst);
    fuzz::check(sheet.saveSheet("SAVED.$$S"), "a loaded sheet saves");
    minispread::Sheet again(quiet);
    fuzz::check(again.loadSheet("SAVED.$$S") == minispread::LoadResult::Loaded, "a saved sheet loads");
    // Both bounds are inclusive: a last column of 2 and a last row of 3 compare 12 cells, each
    // byte for byte, padding included.
    for (int c = 0; c <= sheet.lastColumn(); ++c)
        for (int r = 0; r <= sheet.lastRow(); ++r)
            fuzz::check(std::memcmp(&sheet.cell(c, r), &again.cell(c, r), sizeof(minispread::Cell)) == 0,
                        "a saved sheet loads to the same cells");
    return 0;
}
