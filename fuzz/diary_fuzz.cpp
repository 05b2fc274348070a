// The diary file: the index built from any bytes, the pages of its dates
// loaded, an entry added and saved, and the diary read again holding it.
#include "fuzz/fuzz_support.h"

#include "organiser/diary/dates.h"
#include "organiser/diary/diary_store.h"

#include <set>
#include <tuple>

namespace {

class Quiet : public organiser::DiaryReporter {
public:
    organiser::Answer message(int, organiser::MessageButtons) override { return organiser::Answer::No; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::enterScratchDirectory();
    fuzz::writeInput("FUZZ.$D$", data, size);
    Quiet quiet;
    organiser::DiaryStore store(quiet);
    store.setFileName("FUZZ.$D$");
    store.buildIndex();
    std::set<std::tuple<int, int, int>> dates;
    for (const organiser::DiaryIndexEntry& e : store.index().occupied())
        if (e.isDate() && dates.size() < 8)
            dates.insert({e.fullYear(), e.month, e.day});
    for (const auto& [y, m, d] : dates) {
        store.loadDay(d, m, y);
        fuzz::check(store.page().loadedCount <= organiser::kDiaryPageLines, "at most 18 lines a page");
    }
    if (!store.indexValid())
        return 0;
    // A new entry on a date of the file (or on a fixed one) and a save.
    int y = 2026, m = 12, d = 24;
    if (!dates.empty())
        std::tie(y, m, d) = *dates.begin();
    if (!organiser::isValidDate(d, m, y) || !organiser::yearInWindow(y))
        return 0;
    store.loadDay(d, m, y);
    const int line = store.page().loadedCount < organiser::kDiaryPageLines ? store.page().loadedCount : 0;
    store.page().lines[line].setDescription("fuzz entry");
    store.page().markModified(line);
    const std::size_t before = fuzz::readFile("FUZZ.$D$").size();
    store.saveDay();
    const std::string after = fuzz::readFile("FUZZ.$D$");
    fuzz::check(after.size() >= before, "a save never shortens the diary");
    organiser::DiaryStore again(quiet);
    again.setFileName("FUZZ.$D$");
    again.buildIndex();
    again.loadDay(d, m, y);
    bool found = false;
    for (int i = 0; i < again.page().loadedCount; ++i)
        found = found || again.page().lines[i].description().substr(0, 10) == "fuzz entry";
    const bool dayFull = store.index().entriesOn(d, m, y).size() > organiser::kDiaryPageLines;
    fuzz::check(found || dayFull || store.index().recordCount >= organiser::kMaxDiaryRecords,
                "a saved entry is read back");
    return 0;
}
