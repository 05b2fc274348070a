// The main program's diary reporter: a torn last record moved aside is told
// with the name of the file that keeps it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "organiser/startup/main_diary.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"

namespace organiser {
namespace {

using platform::MessageBoxResult;
using platform::testing::DialogScript;
using platform::testing::Session;

TEST(MainDiary, TornRecordKeptIsToldWithTheFileName)
{
    Session session;
    DialogScript dialogs;
    dialogs.answerMessage("incomplete entry", MessageBoxResult::Enter);
    std::ofstream(kDefaultDiaryFile, std::ios::binary) << "26/10/01 half a record";
    DiaryStore& diary = mainDiary();
    diary.setFileName(kDefaultDiaryFile);
    diary.buildIndex();
    diary.loadDay(2, 10, 2026);
    DiaryLine line;
    line.setDescription("new");
    diary.page().lines[0] = line;
    diary.page().markModified(0);
    ASSERT_TRUE(diary.saveDay());
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    const platform::testing::ShownDialog box = dialogs.messageBoxes()[0];
    EXPECT_EQ(box.text, "The Diary File ended in an incomplete entry!\rIts bytes have been kept in the file:\r"
                        "KESTREL.$DX");
    EXPECT_EQ(box.icon, platform::MessageBoxIcon::Warning);
}

}  // namespace
}  // namespace organiser
