// Whole-file saves and profile writes killed at random moments: the file
// is the old one or the new one, and the next run removes what the killed
// writer left (its temporary file, its lock file).
#include "os_test_support.h"

#include "platform/os/file.h"
#include "platform/os/profile.h"
#include "platform/testing/kill_rounds.h"

#include <filesystem>
#include <set>

using namespace platform;

namespace {

class KilledSave : public os_test::TempDirTest {};

std::set<std::string> entriesOf(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// The saves of the to-do list, the note-pad and the tune file.
TEST_F(KilledSave, WholeFileReplace)
{
    const std::string small(1910, 'a');
    const std::string large(40000, 'b');
    ASSERT_EQ(replaceWholeFile("KESTREL.$$A", small), FileStatus::Ok);
    platform::testing::runKilledSaves(
        [&] {
            for (bool big = true;; big = !big)
                if (replaceWholeFile("KESTREL.$$A", big ? large : small) != FileStatus::Ok)
                    return;
        },
        [&](int) {
            // The program runs again: it reads the file.
            std::string bytes;
            ASSERT_EQ(readWholeFile("KESTREL.$$A", bytes), FileStatus::Ok);
            ASSERT_TRUE(bytes == small || bytes == large) << "a file of " << bytes.size() << " bytes";
            EXPECT_EQ(entriesOf("."), std::set<std::string>{"KESTREL.$$A"});
        });
}

TEST_F(KilledSave, ProfileWrite)
{
    const std::string folder = m_dir + "/config/kestrel";
    const std::string first(300, '1'), second(3000, '2');
    ASSERT_TRUE(profile::writeString("Kestrel", "Colours", second));
    const std::string secondFile = os_test::readFile(profile::path());
    ASSERT_TRUE(profile::writeString("Kestrel", "Colours", first));
    const std::string firstFile = os_test::readFile(profile::path());
    platform::testing::runKilledSaves(
        [&] {
            for (bool big = true;; big = !big)
                if (!profile::writeString("Kestrel", "Colours", big ? second : first))
                    return;
        },
        [&](int) {
            const std::string bytes = os_test::readFile(profile::path());
            ASSERT_TRUE(bytes == firstFile || bytes == secondFile) << "a file of " << bytes.size() << " bytes";
            // The program runs again and writes the profile.
            ASSERT_TRUE(profile::writeString("Kestrel", "Colours", first));
            EXPECT_EQ(profile::queryString("Kestrel", "Colours"), first);
            // The lock file of the profile stays: writers queue on it.
            EXPECT_EQ(entriesOf(folder), (std::set<std::string>{".profile.ini.lck", "profile.ini"}));
        });
}

}  // namespace
