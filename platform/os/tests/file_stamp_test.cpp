// File stamps: what tells a program that another replaced or rewrote a
// data file since it read it.
#include "platform/os/file.h"

#include "platform/testing/work_directory.h"

#include <gtest/gtest.h>

using namespace platform;
using platform::testing::WorkDirectory;

namespace {

TEST(FileStamp, ChangesWithEveryReplacementAndWriteButNotWithReading)
{
    WorkDirectory work{"kestrel-stamp"};
    EXPECT_EQ(fileStamp("DATA.$D$"), FileStamp{});
    WorkDirectory::write("DATA.$D$", "");
    // A missing file and an empty one are alike: neither holds a record.
    EXPECT_EQ(fileStamp("DATA.$D$"), FileStamp{});

    ASSERT_EQ(replaceWholeFile("DATA.$D$", "first"), FileStatus::Ok);
    const FileStamp first = fileStamp("DATA.$D$");
    EXPECT_NE(first, FileStamp{});
    std::string bytes;
    ASSERT_EQ(readWholeFile("DATA.$D$", bytes), FileStatus::Ok);
    EXPECT_EQ(fileStamp("DATA.$D$"), first);

    // The same size and bytes, replaced: another file.
    ASSERT_EQ(replaceWholeFile("DATA.$D$", "first"), FileStatus::Ok);
    const FileStamp replaced = fileStamp("DATA.$D$");
    EXPECT_NE(replaced, first);

    // Written in place: the open file's stamp follows it.
    File file;
    ASSERT_EQ(file.open("DATA.$D$", OpenMode::Existing, Access::ReadWrite), FileStatus::Ok);
    EXPECT_EQ(file.stamp(), replaced);
    ASSERT_TRUE(file.append("more"));
    ASSERT_TRUE(file.close());
    EXPECT_NE(fileStamp("DATA.$D$"), replaced);
    EXPECT_EQ(fileStamp("../escape"), FileStamp{});
}

}  // namespace
