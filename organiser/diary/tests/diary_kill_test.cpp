// The diary store killed while it saves a page of 18 lines: the file holds
// all the old lines or all the new ones, never a mixture, and the next run
// leaves no temporary or lock file behind.
#include "organiser/diary/diary_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testing/kill_rounds.h"
#include "platform/testing/work_directory.h"

namespace organiser {
namespace {

struct Quiet : DiaryReporter {
    std::vector<int> shown;
    Answer message(int id, MessageButtons) override
    {
        shown.push_back(id);
        return Answer::Ok;
    }
};

// Sets all 18 lines of the loaded day (at 00:00, 01:00, ... so they keep
// their order) to `text` and saves them.
bool saveAll(DiaryStore& store, const std::string& text)
{
    store.loadDay(24, 12, 2026);
    DiaryPage& page = store.page();
    for (int i = 0; i < kDiaryPageLines; ++i) {
        DiaryLine line;
        const std::string start = (i < 10 ? "0" : "") + std::to_string(i) + ":00";
        std::memcpy(line.text, start.data(), start.size());
        line.setDescription(text + " " + std::to_string(i));
        page.lines[i] = line;
        page.markModified(i);
    }
    return store.saveDay();
}

TEST(KilledSave, DiaryPageOfEighteenLines)
{
    platform::testing::WorkDirectory work("diary-kill");
    std::string oldFile, newFile;
    {
        Quiet quiet;
        DiaryStore store(quiet);
        store.buildIndex();
        ASSERT_TRUE(saveAll(store, "new entry of the day"));
        newFile = work.read(kDefaultDiaryFile);
        ASSERT_TRUE(saveAll(store, "old"));
        oldFile = work.read(kDefaultDiaryFile);
        ASSERT_EQ(oldFile.size(), 18 * DiaryRecord::kSize);
    }

    platform::testing::runKilledSaves(
        [] {
            Quiet quiet;
            DiaryStore store(quiet);
            store.buildIndex();
            for (bool fresh = true;; fresh = !fresh)
                if (!saveAll(store, fresh ? "new entry of the day" : "old"))
                    return;
        },
        [&](int) {
            const std::string bytes = work.read(kDefaultDiaryFile);
            ASSERT_TRUE(bytes == oldFile || bytes == newFile) << "a file of " << bytes.size() << " bytes";
            // The program runs again: it reads the diary and saves the day.
            Quiet quiet;
            DiaryStore store(quiet);
            store.buildIndex();
            ASSERT_EQ(store.index().recordCount, kDiaryPageLines);
            ASSERT_TRUE(saveAll(store, "old"));
            EXPECT_EQ(work.read(kDefaultDiaryFile), oldFile);
            EXPECT_TRUE(quiet.shown.empty());
            for (const auto& e : std::filesystem::directory_iterator(work.path()))
                EXPECT_EQ(e.path().filename(), kDefaultDiaryFile);
        });
}

}  // namespace
}  // namespace organiser
