// The shared record of desktop icon places: another running program's
// icons are seen, a program that has ended no longer holds any, this
// program's own are never "others", damaged lines are passed over, and a
// record that cannot be kept leaves the choice to this program alone.
#include "os_test_support.h"

#include "platform/os/icon_places.h"
#include "platform/os/profile.h"

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using icon_places::Place;

namespace {

class IconPlacesTest : public os_test::TempDirTest {
protected:
    // Claims icon `id`, taking `take`; what the chooser was shown.
    std::vector<Place> claimSeeing(std::uint32_t id, Place take)
    {
        std::vector<Place> seen;
        const Place got = icon_places::claim(id, [&](const std::vector<Place>& others) {
            seen = others;
            return take;
        });
        EXPECT_EQ(got, take);
        return seen;
    }

    static std::string self() { return std::to_string(::getpid()); }
};

TEST_F(IconPlacesTest, AnotherRunningProgramsIconIsSeenUntilItEnds)
{
    os_test::RunningHelper other;
    std::string line;
    ASSERT_TRUE(other.start({"icon", profile::path(), "4", "4"}, line));
    ASSERT_EQ(line, "icon");
    EXPECT_EQ(claimSeeing(1, {48, 4}), (std::vector<Place>{{4, 4}}));
    // This program's own icons are its own business, whatever their ids.
    EXPECT_EQ(claimSeeing(2, {92, 4}), (std::vector<Place>{{4, 4}}));
    EXPECT_EQ(other.finish(), 0);
    // Ended without giving the place back: it holds nothing any more.
    EXPECT_TRUE(claimSeeing(3, {4, 4}).empty());
    const std::string record = os_test::readFile(icon_places::recordPath());
    EXPECT_EQ(record, self() + " 1 48 4\n" + self() + " 2 92 4\n" + self() + " 3 4 4\n");
}

TEST_F(IconPlacesTest, HoldMovesAndReleaseForgets)
{
    claimSeeing(1, {4, 4});
    icon_places::hold(1, {200, 300});
    icon_places::hold(2, {48, 4});
    EXPECT_EQ(os_test::readFile(icon_places::recordPath()), self() + " 1 200 300\n" + self() + " 2 48 4\n");
    icon_places::release(1);
    icon_places::release(7);  // never held
    EXPECT_EQ(os_test::readFile(icon_places::recordPath()), self() + " 2 48 4\n");
}

TEST_F(IconPlacesTest, DamagedLinesAndEndedProgramsArePassedOver)
{
    // A process that has ended, and one that runs (the parent of this test).
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string parent = std::to_string(::getppid());
    std::filesystem::create_directories(std::filesystem::path(icon_places::recordPath()).parent_path());
    os_test::writeFile(icon_places::recordPath(), "garbage\n" + std::to_string(child) + " 1 4 4\n" + parent +
                                                      " 5 48 4\n" + parent + " -3 92 4\n" + "0 1 136 4\n" + parent +
                                                      " 6 180\n" + parent + " 7 224 4 tail\n");
    EXPECT_EQ(claimSeeing(1, {4, 4}), (std::vector<Place>{{48, 4}, {224, 4}}));
    EXPECT_EQ(os_test::readFile(icon_places::recordPath()),
              parent + " 5 48 4\n" + parent + " 7 224 4\n" + self() + " 1 4 4\n");
}

TEST_F(IconPlacesTest, ARecordThatCannotBeKeptLeavesTheChoiceHere)
{
    profile::setPath("/proc/kestrel-no-such-folder/profile.ini");
    EXPECT_TRUE(claimSeeing(1, {4, 4}).empty());
    icon_places::hold(1, {8, 8});
    icon_places::release(1);
}

}  // namespace
