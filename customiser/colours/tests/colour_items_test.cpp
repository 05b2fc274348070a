// The colour customiser's items and choices.
#include <gtest/gtest.h>

#include <set>

#include "customiser/colours/colour_items.h"

using namespace customiser;

namespace {

// Checks that the list order here agrees with the slot table in the settings, that button ids and
// colour indices match, and that restoring defaults spares the alarm count. The list test gathers
// field numbers in a set, so a slot listed twice would leave fewer than 53.
TEST(ColourItemsTest, ListShowsEachColourOnceInItsListPosition)
{
    std::set<int> fields;
    for (int i = 0; i < kColourItems; ++i) {
        const auto& info = foundation::colourSlotInfo(colourItemSlot(i));
        EXPECT_EQ(info.listPosition, i + 1) << info.name;
        EXPECT_LE(colourItemName(i).size(), 30u);
        fields.insert(info.field);
    }
    EXPECT_EQ(fields.size(), static_cast<std::size_t>(kColourItems));
    EXPECT_FALSE(fields.count(36));  // the alarm count is not a colour
    EXPECT_EQ(colourItemName(21), "Calendar Personal Holiday");
    EXPECT_EQ(static_cast<int>(colourItemSlot(21)), 39);
}

TEST(ColourItemsTest, ButtonsStandForTheirColourIndex)
{
    EXPECT_EQ(choiceIdForValue(-1), 260);
    EXPECT_EQ(choiceIdForValue(6), 274);
    EXPECT_EQ(choiceIdForValue(-2), 275);
    // 15 is Pale-Gray, eighth in the table, hence 260 + 7.
    EXPECT_EQ(choiceIdForValue(15), 267);
    // No button for the background and neutral indices.
    EXPECT_EQ(choiceIdForValue(0), 0);
    EXPECT_EQ(choiceIdForValue(7), 0);
}

TEST(ColourItemsTest, DefaultsRestoreEverySlotButTheAlarmCount)
{
    foundation::ColourTable colours(30);
    // 7 differs from the three defaults checked below, so those fields pass only if they were
    // really reset.
    for (int f = 1; f <= 54; ++f)
        colours.setField(f, 7);
    setDefaultColours(colours);
    EXPECT_EQ(colours.field(36), 7);
    EXPECT_EQ(colours.field(1), 10);
    EXPECT_EQ(colours.field(39), 2);
    EXPECT_EQ(colours.field(54), 11);
}

}  // namespace
