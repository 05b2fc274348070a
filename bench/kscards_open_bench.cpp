// Opening a 5000-card file in the mini-base window, from the Enter of the
// open panel to the first card shown and painted (the goal: 50 ms), and
// one typed character of the incremental search with its redraw. The
// window runs in-process on the offscreen platform.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "minibase/window/card_window.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"

namespace {

void writeCards(const std::filesystem::path& file)
{
    std::ofstream out(file, std::ios::binary);
    out << std::string(180, ' ') << "|\r\n";
    for (int i = 0; i < 5000; ++i)
        out << "Name " << (i * 7919) % 5000 << "|0171 " << i << "|12 High Street|London||||note|\r\n";
}

void openFiveThousandCards(benchmark::State& state)
{
    platform::testing::Session session;
    platform::testing::DialogScript dialogs;
    writeCards(session.directory() / "BENCH.$$F");
    const minibase::CardWindow w = minibase::createCardWindow({});
    session.pump();
    for (auto _ : state) {
        dialogs.answerDialog(minibase::kOpenPanelId, platform::testing::DialogAnswer::select(minibase::kOpenPanelList,
                                                                                             0, minibase::kPanelEnter));
        session.chooseMenu(w.frame, minibase::kCmdOpen);
        session.pump();
    }
    state.counters["cards"] = minibase::windowStore().cardCount();
}
BENCHMARK(openFiveThousandCards)->Unit(benchmark::kMillisecond);

void searchCharacter(benchmark::State& state)
{
    platform::testing::Session session;
    writeCards(session.directory() / "BENCH.$$F");
    minibase::StartOptions options;
    options.fileName = "BENCH.$$F";
    const minibase::CardWindow w = minibase::createCardWindow(options);
    session.pump();
    int i = 0;
    for (auto _ : state) {
        session.type(++i % 7 == 0 ? "\b\b\b\b\b\b" : "4");
        session.pump();
    }
    benchmark::DoNotOptimize(w);
}
BENCHMARK(searchCharacter)->Unit(benchmark::kMillisecond);

}  // namespace
