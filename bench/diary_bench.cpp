// The diary index of a full diary (1024 records): built from the file, and
// one day's page loaded through it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "organiser/diary/diary_store.h"

namespace {

// Both benchmarks first construct FullDiary, which makes a new temporary directory the current one
// and writes the records there through a store of its own. Each then opens a second store on the
// same relative file name, so the fixture must exist first and outlive the measuring. Only the
// work inside the state loop is timed. Quiet answers Ok to each message, so no run waits for a
// user.
struct Quiet : organiser::DiaryReporter {
    organiser::Answer message(int, organiser::MessageButtons) override { return organiser::Answer::Ok; }
};

// A diary of 1024 records spread over 1989-2088, made by the store itself.
struct FullDiary {
    // Initialised before the constructor body changes directory, so the destructor can go back.
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::path dir;
    FullDiary()
    {
        // mkdtemp replaces the X characters in place, so this must be a writable array.
        char pattern[] = "/tmp/kestrel-diary-bench-XXXXXX";
        dir = mkdtemp(pattern);
        std::filesystem::current_path(dir);
        Quiet quiet;
        organiser::DiaryStore store(quiet);
        store.setFileName("BENCH.$D$");
        store.buildIndex();
        organiser::DiaryRecordWriter w(store);
        for (int i = 0; i < organiser::kMaxDiaryRecords; ++i) {
            organiser::DiaryLine line;
            const std::string text = "09:00  10:00  10 1 entry " + std::to_string(i);
            std::memcpy(line.text, text.data(), text.size());
            // Days stop at 28, so each date exists in each month. For i = 29 this gives day 2,
            // month 2 and year 1989 + 1073 % 100 = 2062.
            const int day = 1 + i % 28, month = 1 + (i / 28) % 12, year = 1989 + (i * 37) % 100;
            w.write(w.allocate(day, month, year), day, month, year, line);
        }
        w.close();
    }
    ~FullDiary()
    {
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
};

void buildIndexOf1024Records(benchmark::State& state)
{
    FullDiary diary;
    Quiet quiet;
    organiser::DiaryStore store(quiet);
    store.setFileName("BENCH.$D$");
    for (auto _ : state) {
        store.buildIndex();
        benchmark::DoNotOptimize(store.index().recordCount);
    }
    state.counters["records"] = store.index().recordCount;
}
BENCHMARK(buildIndexOf1024Records)->Unit(benchmark::kMillisecond);

void loadDayFromFullDiary(benchmark::State& state)
{
    FullDiary diary;
    Quiet quiet;
    organiser::DiaryStore store(quiet);
    store.setFileName("BENCH.$D$");
    store.buildIndex();
    const organiser::DiaryIndexEntry& e = store.index().slots[store.index().recordCount / 2];
    for (auto _ : state) {
        store.loadDay(e.day, e.month, e.fullYear());
        benchmark::DoNotOptimize(store.page().loadedCount);
    }
}
BENCHMARK(loadDayFromFullDiary)->Unit(benchmark::kMicrosecond);

}  // namespace
