// The sheet killed while it saves: the file is the old sheet or the new
// one, and the next run of the program leaves no temporary file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "minispread/sheet/sheet.h"
#include "platform/testing/kill_rounds.h"
#include "platform/testing/work_directory.h"

namespace minispread {
namespace {

struct Quiet : SheetReporter {
    std::vector<int> messages;
    void message(const SheetMessage& m) override { messages.push_back(m.stringId); }
};

// A full sheet, every cell holding `text`, saved.
bool saveFilled(Sheet& sheet, const std::string& text)
{
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            sheet.enterValue(c, r, text);
    return sheet.saveSheet("LEDGER.$$S");
}

TEST(KilledSave, SheetSave)
{
    platform::testing::WorkDirectory work("ksledger-kill");
    std::string oldFile, newFile;
    {
        Quiet quiet;
        Sheet sheet(quiet);
        ASSERT_TRUE(saveFilled(sheet, "12345"));
        newFile = work.read("LEDGER.$$S");
        ASSERT_TRUE(saveFilled(sheet, "7"));
        oldFile = work.read("LEDGER.$$S");
        ASSERT_NE(oldFile, newFile);
    }

    platform::testing::runKilledSaves(
        [] {
            Quiet quiet;
            Sheet sheet(quiet);
            for (bool fresh = true;; fresh = !fresh)
                if (!saveFilled(sheet, fresh ? "12345" : "7"))
                    return;
        },
        [&](int) {
            const std::string bytes = work.read("LEDGER.$$S");
            ASSERT_TRUE(bytes == oldFile || bytes == newFile) << "a file of " << bytes.size() << " bytes";
            // The program runs again and loads the sheet.
            Quiet quiet;
            Sheet sheet(quiet);
            EXPECT_EQ(sheet.loadSheet("LEDGER.$$S"), LoadResult::Loaded);
            EXPECT_TRUE(quiet.messages.empty());
            for (const auto& e : std::filesystem::directory_iterator(work.path()))
                EXPECT_EQ(e.path().filename(), "LEDGER.$$S");
        });
}

}  // namespace
}  // namespace minispread
