// The tune designer's editing: pitch and accidentals, values and rests,
// tempo, clearing and renaming, the mouse's note and position, the file
// written byte for byte and read back, and the pictures it draws.
#include <gtest/gtest.h>

#include <string>

#include "customiser/tunes/tune_editor.h"
#include "customiser/tunes/tune_pictures.h"
#include "organiser/clock/tune_file.h"
#include "platform/testing/work_directory.h"

using namespace customiser;

namespace {

// Drives a TuneEditor through its setters, clicks and file calls, then checks the note, the tune
// and the bytes of the file. The expected pitches follow one rule: 21 times the accidental (0
// natural, 1 flat, 2 sharp) plus the staff position, which counts downwards from G5 at 0. The save
// test relies on the notes of the built-in tune 0, which it spells out. The picture tests at the
// end use no editor and so no fixture.
class TuneEditorTest : public ::testing::Test {
protected:
    platform::testing::WorkDirectory dir{"ksadapt-tunes"};
    TuneEditor e;
};

TEST_F(TuneEditorTest, AccidentalsAndStaffSteps)
{
    e.selectNote(0);
    e.note() = {4, 30};  // flat E4
    // 30 is 21 + 9, a flat on position 9. The sharp makes it 2 * 21 + 9 = 51, and the natural
    // leaves 9.
    ASSERT_TRUE(e.setAccidental(Accidental::Sharp));
    EXPECT_EQ(e.note().pitch, 51);
    ASSERT_TRUE(e.setAccidental(Accidental::Sharp));  // a sharp stays
    EXPECT_EQ(e.note().pitch, 51);
    ASSERT_TRUE(e.setAccidental(Accidental::Natural));
    EXPECT_EQ(e.note().pitch, 9);
    ASSERT_TRUE(e.setStaffPosition(8));  // Up: F4
    EXPECT_EQ(e.note().pitch, 8);
    e.note().pitch = 21 + 3;  // flat D5 one step up keeps the flat
    EXPECT_TRUE(e.setStaffPosition(2));
    EXPECT_EQ(e.note().pitch, 23);
    EXPECT_FALSE(e.setStaffPosition(2));  // the same position: no change
    // Pitch 0 is already the top of the staff. -1 is clamped to 0, the pitch comes out the same,
    // and the call returns false.
    e.note().pitch = 0;
    EXPECT_FALSE(e.setStaffPosition(-1));  // held at G5
}

TEST_F(TuneEditorTest, RestsTakePitchSixAndRefuseAccidentals)
{
    e.note() = {4, 13};
    // Code 12 is a rest, so pitch 13 is overwritten with 6. The old pitch is not kept anywhere,
    // which is why the note value 3 below does not bring it back.
    ASSERT_TRUE(e.setDuration(12));
    EXPECT_EQ(e.note().pitch, 6);
    ASSERT_TRUE(e.setDuration(3));
    EXPECT_EQ(e.note().pitch, 6);  // A4, as the rest left it
    e.setDuration(15);
    EXPECT_FALSE(e.setAccidental(Accidental::Sharp));
    EXPECT_FALSE(e.setStaffPosition(2));
    EXPECT_EQ(e.note().pitch, 6);
    EXPECT_FALSE(e.setDuration(16));  // held at 15: nothing changes
}

TEST_F(TuneEditorTest, TempoClearAndRename)
{
    e.selectTune(3);
    EXPECT_TRUE(e.setTempo(300));
    // 301 is clamped to 300, which the tempo already has, so nothing changes. The 0 below is
    // clamped to 1 and does change it.
    EXPECT_FALSE(e.setTempo(301));
    EXPECT_TRUE(e.setTempo(0));
    EXPECT_EQ(e.tune().tempo, 1);

    e.renameTune("Wake up now please, at once");
    EXPECT_EQ(e.tune().nameText(), "3: Wake up now please");  // 3 + 18 characters
    EXPECT_EQ(e.tuneTitle(), "Wake up now please");

    // Leaves note 0 and alters a slot, so that clearing has both a position and a note to reset.
    e.selectNote(7);
    e.note() = {2, 40};
    e.clearTune();
    EXPECT_EQ(e.currentNote(), 0);
    EXPECT_EQ(e.tune().nameText(), "3: Not_Named");
    EXPECT_EQ(e.tune().tempo, 100);
    // Duration and pitch are compared as one number: duration 10 and pitch 6 give 1006.
    for (const auto& slot : e.tune().slots)
        EXPECT_EQ(slot.duration * 100 + slot.pitch, 1006);
}

TEST_F(TuneEditorTest, ClickPicksTheNoteAndItsStaffPosition)
{
    // Heights become positions by 20 - (y - 92) / 5: y 194 gives 20 - 20 = 0, y 140 gives 20 - 9 =
    // 11, and y 90 gives 20 because -2 / 5 truncates to 0. Notes are 16 wide from x 86, so x 405
    // gives 319 / 16 = 19.
    struct Case {
        const char* name;
        int x, y;
        bool inside;
        int note, pitch;
    } const cases[] = {
        {"first note, top", 86, 194, true, 0, 0},      {"note 3 on middle C", 86 + 3 * 16 + 5, 140, true, 3, 11},
        {"last place, bottom", 405, 90, true, 19, 20}, {"left of the staff", 85, 140, false, 0, 0},
        {"above it", 100, 195, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TuneEditor t;
        // With a flat in every slot, a click that lost the accidental would give a pitch below 21.
        for (auto& slot : t.tune().slots)
            slot = {4, 21 + 5};  // flat B4 everywhere
        EXPECT_EQ(t.click(c.x, c.y), c.inside);
        if (!c.inside)
            continue;
        EXPECT_EQ(t.currentNote(), c.note);
        EXPECT_EQ(t.note().pitch, 21 + c.pitch);  // the flat is kept
    }
    TuneEditor rest;
    rest.tune().slots[2] = {11, 6};
    // The click lands on slot 2, a rest. Height 190 would give position 1, but a rest is held at
    // pitch 6.
    ASSERT_TRUE(rest.click(86 + 32, 190));
    EXPECT_EQ(rest.note().pitch, 6);
}

// The bytes expected for a cleared tune: 24 for the padded name line, 7 for the tempo line and 20
// times 8 for the rests, 191 in all. Ten such records make the 1910 checked below.
std::string builtInRecord(int t)
{
    std::string name = std::to_string(t) + ": Not_Named";
    name.resize(21, ' ');
    std::string out = name + "|\r\n0100|\r\n";
    for (int i = 0; i < 20; ++i)
        out += "10 06|\r\n";
    return out;
}

TEST_F(TuneEditorTest, SaveWritesTheTenRecordsByteForByteAndLoadReadsThem)
{
    e.renameTune("Alarm!");
    e.setTempo(75);
    e.selectNote(1);
    e.setAccidental(Accidental::Sharp);  // A3 sharp: 55
    e.selectNote(19);
    e.setDuration(9);
    // 62 is 2 * 21 + 20, a sharp on the lowest position and the largest pitch code there is.
    e.note().pitch = 62;
    ASSERT_EQ(e.save(), std::nullopt);

    std::string expected = "0: Alarm!            |\r\n"
                           "0075|\r\n"
                           "04 20|\r\n04 55|\r\n06 20|\r\n06 13|\r\n04 06|\r\n";
    for (int i = 5; i < 19; ++i)
        expected += "10 06|\r\n";
    expected += "09 62|\r\n";
    for (int t = 1; t < 10; ++t)
        expected += builtInRecord(t);
    ASSERT_EQ(expected.size(), 1910u);
    EXPECT_EQ(platform::testing::WorkDirectory::read(organiser::kTuneFile), expected);

    // Changes not saved are lost when the designer loads again.
    e.setTempo(200);
    ASSERT_EQ(e.load(), std::nullopt);
    EXPECT_EQ(e.tune().tempo, 75);
    EXPECT_EQ(e.tune().nameText(), "0: Alarm!            ");
    EXPECT_EQ(e.tune().slots[19].pitch, 62);
}

TEST_F(TuneEditorTest, LoadWithoutAFileKeepsTheBuiltInTunesSilently)
{
    // The unsaved tempo must be gone after loading, because load goes back to the built-in tunes
    // even when there is no file to read over them.
    e.setTempo(5);
    EXPECT_EQ(e.load(), std::nullopt);
    EXPECT_EQ(e.tune().tempo, 100);
    EXPECT_EQ(e.tune().nameText(), "0: Default Tune");
}

TEST_F(TuneEditorTest, FileThatCannotBeOpenedGivesItsMessage)
{
    // A directory of the tune file's name cannot be read or replaced.
    std::filesystem::create_directory(organiser::kTuneFile);
    EXPECT_EQ(e.load(), kMsgTuneFileError);
    EXPECT_EQ(e.save(), kMsgTuneFileError);
}

TEST(TunePicturesTest, EveryPictureHasItsSize)
{
    for (int code = 0; code <= 15; ++code) {
        SCOPED_TRACE(code);
        const Picture* p = durationPicture(code);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->width, 16);
        EXPECT_EQ(p->height, 25);
    }
    for (const char* name : {"flat", "sharp"}) {
        const Picture* p = tunePicture(name);
        ASSERT_NE(p, nullptr) << name;
        // Width and height in one number: 6 by 16 gives 616. The clefs below are 16 by 54, hence
        // 1654.
        EXPECT_EQ(p->width * 100 + p->height, 616) << name;
    }
    for (const char* name : {"treble", "bass"}) {
        const Picture* p = tunePicture(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->width * 100 + p->height, 1654) << name;
    }
}

TEST(TunePicturesTest, MalformedTextIsRefusedWhole)
{
    std::vector<std::pair<std::string, Picture>> out;
    EXPECT_TRUE(parsePictures("# a comment\npicture dot 2 2\n#.\n.#\n", out));
    ASSERT_EQ(out.size(), 1u);
    // The leftmost dot is the top bit of a row's byte, so "#." is 0x80 and ".#" is 0x40.
    EXPECT_EQ(out[0].second.rows, (std::vector<std::uint8_t>{0x80, 0x40}));
    // In order: a row too few, a character other than '#' or '.', a header without a name, and a
    // line that is no header. The list must stay empty even where a good row came first.
    for (const char* bad : {"picture dot 2 2\n#.\n", "picture dot 2 2\n#x\n..\n", "picture 2 2\n", "dot\n"}) {
        SCOPED_TRACE(bad);
        std::vector<std::pair<std::string, Picture>> none;
        EXPECT_FALSE(parsePictures(bad, none));
        EXPECT_TRUE(none.empty());
    }
}

}  // namespace
