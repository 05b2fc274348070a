// The monthly summary of a month holding 1024 entries: building its
// picture, one scroll step of the window (the strips copied again and
// shown), and opening the window to its first painting. The goal for a
// scroll step is 5 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "foundation/settings/program_settings.h"
#include "organiser/diary/diary_record.h"
#include "organiser/startup/main_diary.h"
#include "organiser/summary/summary_layout.h"
#include "organiser/summary/summary_picture.h"
#include "organiser/summary/summary_window.h"
#include "platform/gfx/presentation_space.h"
#include "platform/testing/session.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace {

using namespace organiser;

// 1024 records over the 31 days of October 1989, 33 a day at every half
// hour from 06:00, each an hour long, some completed, some with alarms.
void writeFullMonth()
{
    std::ofstream out(kDefaultDiaryFile, std::ios::binary);
    for (int n = 0; n < kMaxDiaryRecords; ++n) {
        // 1024 is 33 * 31 + 1, so the last record (n = 1023) falls on day 1 again with slot 33,
        // and that day holds 34 entries.
        const int day = n % 31 + 1, slot = n / 31;
        // Times count in half hours from midnight: slot 5 gives 17 and 19, printed as 08:30 and
        // 09:30. The last slot ends at 23:30, so no entry runs past midnight.
        const int start = 12 + slot, end = start + 2;
        char times[20];
        std::snprintf(times, sizeof times, "%02d:%02d  %02d:%02d  %s", start / 2 % 24, start % 2 * 30, end / 2 % 24,
                      end % 2 * 30, n % 3 ? "  " : "10");
        DiaryLine line;
        // Copies the 16 characters without their terminator, which would otherwise put a zero byte
        // into the line.
        std::memcpy(line.text, times, std::strlen(times));
        line.setDescription("Entry " + std::to_string(n));
        line.text[line_pos::kCompletion] = n % 4 ? ' ' : kCompleted;
        DiaryRecord record;
        record.setDate(day, 10, 1989);
        record.setLine(line);
        out.write(record.bytes, DiaryRecord::kSize);
    }
}

// The order matters: the session comes first, the file is written before the index is built from
// it, and today's date is set to match the session's clock.
struct FullMonth {
    platform::testing::Session session;
    FullMonth()
    {
        session.setDateTime({1989, 10, 6, 10, 15, 0, 0, 0});
        writeFullMonth();
        mainDiary().buildIndex();
        setToday(mainToday(), 6, 10, 1989);
    }
};

void buildPicture(benchmark::State& state)
{
    FullMonth month;
    summary::SummaryMonth shown;
    shown.grid.build(10, 1989);
    shown.todayCell = mainToday().todayCell;
    shown.todayMonth = 10;
    shown.todayYear = 1989;
    // One bitmap serves all passes, so its allocation stays out of the figure.
    platform::gfx::MemoryBitmap picture(summary::kPictureWidth, summary::kPictureHeight);
    for (auto _ : state) {
        summary::buildSummaryPicture(picture.space(), shown, mainDiary().index(), foundation::programSettings().colours,
                                     false);
        benchmark::DoNotOptimize(picture.surface().pel(100, 100));
    }
}
BENCHMARK(buildPicture)->Unit(benchmark::kMillisecond);

void scrollStep(benchmark::State& state)
{
    FullMonth month;
    openMonthlySummary('F');
    month.session.pump();
    const platform::Hwnd client = monthlySummaryClient();
    // The direction flips after each step, so the view moves back and forth; steps in one
    // direction would reach the end, where nothing is left to scroll.
    bool right = true;
    for (auto _ : state) {
        const auto command = right ? platform::kLineRight : platform::kLineLeft;
        platform::sendMessage(client, platform::Msg::HScroll, platform::mpFromShort(summary::kScrollBarId),
                              platform::mpFromSShorts(0, static_cast<int>(command)));
        month.session.pump();
        right = !right;
    }
    // The window goes before the session that it runs in, which ends with month.
    platform::destroyWindow(monthlySummaryFrame());
}
BENCHMARK(scrollStep)->Unit(benchmark::kMillisecond);

void openAndPaint(benchmark::State& state)
{
    FullMonth month;
    for (auto _ : state) {
        openMonthlySummary('F');
        month.session.pump();
        // Closing is not timed, and the pump after it handles what the closing left queued, so
        // that this does not count towards the next opening.
        state.PauseTiming();
        platform::destroyWindow(monthlySummaryFrame());
        month.session.pump();
        state.ResumeTiming();
    }
}
BENCHMARK(openAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace
