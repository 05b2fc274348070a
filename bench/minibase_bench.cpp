// Reading, keying and sorting a 5000-card file (the goal: 20 ms), and the
// sort of its keys on its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "minibase/cardfile/card_store.h"

namespace {

// Times the reading of a generated card file through CardStore, and separately the sort over keys
// built in memory. The file benchmark works in a temporary directory that it makes current,
// because the store is given a relative name. Quiet discards the store's reports, which keeps
// their display out of the figures.
struct Quiet : minibase::CardReporter {
    void message(int) override {}
    void errorPanel(const std::string&) override {}
    void progress(std::string_view) override {}
    void waitPointer(bool) override {}
    void warningBeep() override {}
};

void readFiveThousandCards(benchmark::State& state)
{
    char pattern[] = "/tmp/kscards-bench-XXXXXX";
    std::filesystem::path dir = mkdtemp(pattern);
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    {
        // The inner block closes the stream, so the whole file is written out before the store
        // reads it.
        std::ofstream out("BENCH.$$F", std::ios::binary);
        out << std::string(180, ' ') << "|\r\n";
        // 7919 and 5000 share no factor, so the names are the numbers 0 to 4999 once each, out of
        // order: 0, 2919, 838 and so on.
        for (int i = 0; i < 5000; ++i)
            out << "Name " << (i * 7919) % 5000 << "|0171 " << i << "|12 High Street|London||||note|\r\n";
    }
    Quiet quiet;
    minibase::CardStore store(quiet);
    store.setFileName("BENCH.$$F");
    for (auto _ : state) {
        bool ok = store.readFile(1);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["cards"] = store.cardCount();
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
}
BENCHMARK(readFiveThousandCards)->Unit(benchmark::kMillisecond);

// The Shell sort alone over the keys of 5000 cards in file order.
void sortFiveThousandKeys(benchmark::State& state)
{
    std::vector<minibase::CardKey> keys(5000);
    for (int i = 0; i < 5000; ++i) {
        std::string text = "Name " + std::to_string((i * 7919) % 5000);
        // Pads with blanks to the full key length, so the copy leaves no part of it unset.
        text.resize(minibase::kKeyLength, ' ');
        std::copy(text.begin(), text.end(), keys[i].begin());
    }
    std::vector<std::uint16_t> order(keys.size());
    for (auto _ : state) {
        // Each pass starts again from file order; otherwise later passes would time input that is
        // already sorted.
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<std::uint16_t>(i);
        minibase::sortByKey(order, static_cast<int>(order.size()), [&](std::uint16_t ref) { return keys[ref].data(); });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(sortFiveThousandKeys)->Unit(benchmark::kMillisecond);

}  // namespace
