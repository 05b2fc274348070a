// The clock heading as the customiser edits it: decoding, the preview,
// the stored text and the temporary clock's title.
#include <gtest/gtest.h>

#include "customiser/heading/clock_heading.h"

using namespace customiser;

namespace {

const HeadingPictures k24Hour{"88:88    ", "88-88-88 "};
const HeadingPictures k12Hour{"88:88am  ", "88-88-88 "};

TEST(ClockHeadingTest, PreviewBuildsEachFieldsSampleFollowedByABlank)
{
    struct Case {
        const char* name;
        const char* stored;
        const char* freeText;
        HeadingPictures pictures;
        const char* preview;
    } const cases[] = {
        {"default", "2739485858", "", k24Hour, "88:88   Wednesday 88-88-88   "},
        {"default on the 12-hour clock", "2739485858", "", k12Hour, "88:88am Wednesday 88-88-88   "},
        {"free text and nothing else", "1555555555Hello", "Hello", k24Hour, "Hello     "},
        {"text typed since, not the stored one", "1555555555Hello", "Bye", k24Hour, "Bye     "},
        {"short widths", "223342", "", k24Hour, "88 Wed 88   "},
        {"outline keeps its code", "r739485858", "", k24Hour, "88:88   Wednesday 88-88-88   "},
        {"damaged code contributes its blank", "x155", "", k24Hour, "     "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadingEditor e;
        e.open(c.stored);
        EXPECT_EQ(e.preview(c.freeText, c.pictures), c.preview);
    }
}

TEST(ClockHeadingTest, SavedTextCarriesWidthsHandStyleAndFreeText)
{
    HeadingEditor e;
    e.open("2739485858");
    EXPECT_FALSE(e.outline());
    e.setOutline(true);
    EXPECT_EQ(e.encode(""), "r739485858");

    e.setOutline(false);
    e.setCode(0, kCodeText);
    e.setCode(1, kCodeTime);
    EXPECT_TRUE(e.stepWidth(kCodeTime, -1));
    // The free text is cut to 29 characters; widths of text and nothing
    // fields stay as stored.
    EXPECT_EQ(e.encode(std::string(35, 'x')), "1726485858" + std::string(29, 'x'));

    // Outline on a free-text first field: "1" + 64 is "q".
    e.setOutline(true);
    EXPECT_EQ(e.encode("").substr(0, 2), "q7");
}

TEST(ClockHeadingTest, WidthsStayWithinTheirRangesAndOutliveAnOpening)
{
    HeadingEditor e;
    // Before any opening a width is 1; a heading without a day field keeps it.
    e.open("2755555555");
    EXPECT_EQ(e.width(kCodeTime), 7);
    EXPECT_EQ(e.width(kCodeDay), 1);
    EXPECT_FALSE(e.stepWidth(kCodeTime, +1));  // 7 is the most for the time
    EXPECT_FALSE(e.stepWidth(kCodeDay, -1));   // 1 the least
    EXPECT_TRUE(e.stepWidth(kCodeDay, +1));
    e.open("1522555555");
    EXPECT_EQ(e.width(kCodeDay), 2);
    EXPECT_EQ(e.width(kCodeTime), 2);  // from the last time pair
    // A stored width above the range is held at its end.
    e.open("2949");
    EXPECT_EQ(e.width(kCodeTime), 7);
    EXPECT_EQ(e.width(kCodeDate), 8);
}

TEST(ClockHeadingTest, TemporaryClockTitleUsesEachPairsOwnWidth)
{
    EXPECT_EQ(clockTitle("2739485858", k24Hour), "88:88   Wednesday 88-88-88 ");
    EXPECT_EQ(clockTitle("1555555555Hello", k24Hour), "Hello ");
    EXPECT_EQ(clockTitle("r23344", k24Hour), "88 Wed 88-8 ");
}

}  // namespace
