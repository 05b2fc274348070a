// The code page table, the string table and the error slot.
#include <gtest/gtest.h>

#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/core/strings.h"

namespace {

// Checks the code page conversions, the string table's parsing and the error slot through their
// public calls. The string table is shared by the whole program, so a table loaded in one test is
// still there for the next.
TEST(Cp437, EveryByteSurvivesUtf8RoundTrip)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(platform::cp437::fromUtf8(platform::cp437::toUtf8(all)), all);
}

TEST(Cp437, KnownCharacters)
{
    EXPECT_EQ(platform::cp437::toUnicode(0xF6), U'\u00F7');  // division sign
    EXPECT_EQ(platform::cp437::toUnicode(0xC4), U'\u2500');  // box line
    EXPECT_EQ(platform::cp437::toUnicode('\n'), U'\n');
    EXPECT_EQ(platform::cp437::fromUtf8("\xE2\x82\xAC"), "?");  // euro sign
    // The literal is in two pieces because a "b" right after \xFF would be read as part of the hex
    // escape.
    EXPECT_EQ(platform::cp437::fromUtf8("a\xFF"
                                        "b"),
              "a?b");  // malformed byte
    EXPECT_EQ(platform::cp437::toUpper("work\x84"), "WORK\x8E");
}

TEST(StringTable, KeepsTrailingBlanksAndEscapes)
{
    ASSERT_TRUE(platform::loadStringTable("# comment\n720 \"Piece one \"\n721 \"say \\\"hi\\\" \\\\ \xC3\xB7\"\n"));
    EXPECT_EQ(platform::loadString(720), "Piece one ");
    // The UTF-8 pair C3 B7 is U+00F7, which comes back as byte F6.
    EXPECT_EQ(platform::loadString(721), "say \"hi\" \\ \xF6");
    EXPECT_EQ(platform::loadString(720, 5), "Piece");
    // Emptied first, so the error fetched below can only come from the look-up of 999.
    platform::clearLastError();
    EXPECT_FALSE(platform::loadString(999).has_value());
    EXPECT_TRUE(platform::takeLastError().has_value());
    EXPECT_FALSE(platform::takeLastError().has_value());
}

TEST(StringTable, RefusesMalformedLine) { EXPECT_FALSE(platform::loadStringTable("12 no quotes\n")); }

}  // namespace
