// Reading, keying and sorting a 5000-card file (the goal: 20 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "minibase/cardfile/card_store.h"

namespace {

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
        std::ofstream out("BENCH.$$F", std::ios::binary);
        out << std::string(180, ' ') << "|\r\n";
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

}  // namespace
