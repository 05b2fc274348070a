// Tunes: built-in table, the tune file as written, and the player's tones,
// tempo, trailing rests and interruption.
#include "organiser/clock/tune_file.h"
#include "organiser/clock/tune_player.h"

#include "platform/os/file.h"
#include "platform/os/sound.h"

#include <gtest/gtest.h>

#include "platform/testing/work_directory.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace organiser;

namespace {

using Tones = std::vector<std::pair<int, int>>;  // frequency, milliseconds

// Fixture that stands in for the speaker: what playTune sends to platform::tone arrives in `tones`
// as frequency and length pairs, and the string ids that loadTunes reports arrive in `messages`. A
// test can therefore compare a whole performance with one expected list.
class TuneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recorder captures `this`, so it must not stay installed after the fixture is gone;
        // the sink it replaces is kept for TearDown to put back.
        m_previous = platform::setSoundSink({{}, [this](int f, int ms) { tones.emplace_back(f, ms); }});
    }
    void TearDown() override { platform::setSoundSink(m_previous); }
    static void writeFile(const std::string& bytes) { platform::testing::WorkDirectory::write(kTuneFile, bytes); }
    TuneLoadResult load(TuneTable& table)
    {
        // No file name is passed, so the default kTuneFile is read, the same name writeFile
        // writes.
        return loadTunes(table, [this](int id) { messages.push_back(id); });
    }

    Tones tones;
    std::vector<int> messages;

private:
    platform::SoundSink m_previous;
    platform::testing::WorkDirectory m_work{"kestrel-tunes"};
};

// Fills the leading slots and leaves the others at the NoteSlot default, a rest, so they count as
// trailing rests and are not played. There is no bounds check: pass at most kTuneSlots entries.
Tune tuneOf(std::initializer_list<NoteSlot> slots, int tempo = 100)
{
    Tune t;
    t.tempo = tempo;
    int i = 0;
    for (const NoteSlot& s : slots)
        t.slots[i++] = s;
    return t;
}

}  // namespace

// Slot {4, 20} gives 256 ms at 110 Hz and {6, 13} gives 128 ms at 220 Hz. The fifteen slots after
// the fifth note are rests, so nothing follows 440 Hz.
TEST_F(TuneTest, BuiltInTuneZeroPlaysItsFiveNotes)
{
    TuneTable table;
    EXPECT_EQ(table.names()[0], "0: Default Tune");
    EXPECT_EQ(table.names()[7], "7: Not_Named");
    EXPECT_EQ(playTune(table, 0, {}), PlayResult::Finished);
    EXPECT_EQ(tones, (Tones{{110, 256}, {220, 256}, {110, 128}, {220, 128}, {440, 256}}));
}

// With no note in the tune lastPlayedSlot answers 0, and the loop still plays that slot: one whole
// rest of 1024 ms.
TEST_F(TuneTest, AllRestsPlaySlotZeroOnly)
{
    TuneTable table;
    playTune(table, 3, {});
    EXPECT_EQ(tones, (Tones{{kRestFrequency, 1024}}));
}

// Lengths are the table value times tempo / 100, for rests as well as notes: code 13 is 128 ms, so
// 64 ms at tempo 50 and 256 ms at 200.
TEST_F(TuneTest, TempoScalesEveryLength)
{
    struct Case {
        int tempo;
        Tones expected;
    };
    const Case cases[] = {
        {50, {{440, 128}, {kRestFrequency, 64}, {262, 16}}},
        {100, {{440, 256}, {kRestFrequency, 128}, {262, 32}}},
        {200, {{440, 512}, {kRestFrequency, 256}, {262, 64}}},
    };
    for (const Case& c : cases) {
        tones.clear();
        playTune(tuneOf({{4, 6}, {13, 0}, {9, 11}}, c.tempo), {});
        EXPECT_EQ(tones, c.expected) << "tempo " << c.tempo;
    }
}

TEST_F(TuneTest, InnerRestsPlayTrailingRestsAreSkipped)
{
    // Pitches 42 and 21 are the first sharp and the first flat, 830 and 740 Hz, which pins the
    // order of the three blocks in the pitch table. Slots 3 and 4 are rests after the last note.
    const Tune tune = tuneOf({{6, 42}, {10, 0}, {6, 21}, {11, 0}, {12, 0}});
    EXPECT_EQ(lastPlayedSlot(tune), 2);
    playTune(tune, {});
    EXPECT_EQ(tones, (Tones{{830, 128}, {kRestFrequency, 1024}, {740, 128}}));
}

TEST_F(TuneTest, WaitingInputStopsBeforeTheNextNote)
{
    TuneTable table;
    int checks = 0;
    // The third question comes before slot 2, when slots 0 and 1 have already sounded, hence
    // exactly two tones.
    const PlayResult result = playTune(table, 0, [&] { return ++checks == 3; });
    EXPECT_EQ(result, PlayResult::Interrupted);
    EXPECT_EQ(tones, (Tones{{110, 256}, {220, 256}}));
}

TEST_F(TuneTest, DamagedSlotsPlayNothingWrong)
{
    // Unknown pitch: a rest of its length; unknown duration: skipped.
    playTune(tuneOf({{4, 99}, {42, 6}, {4, 6}}, -100), {});
    // At tempo -100 the 256 ms of code 4 become -256, which slotLength clamps to 0; the tones are
    // still issued, with length 0.
    EXPECT_EQ(tones, (Tones{{kRestFrequency, 0}, {440, 0}}));
}

TEST_F(TuneTest, FileRoundTripKeepsEveryField)
{
    TuneTable written;
    // Exactly 21 characters, the longest name that survives the file.
    written.tunes[2].setName("Twenty-one characters");
    written.tunes[2].tempo = 150;
    written.tunes[2].slots[19] = {9, 62};
    written.tunes[9].slots[0] = {0, 41};
    const std::string bytes = formatTunes(written);
    // Ten records of 24 + 7 + 20 * 8 = 191 bytes.
    ASSERT_EQ(bytes.size(), 1910u);
    EXPECT_EQ(bytes.substr(0, 31), "0: Default Tune      |\r\n0100|\r\n");
    EXPECT_EQ(bytes.substr(31, 8), "04 20|\r\n");
    writeFile(bytes);

    TuneTable read;
    read.tunes[2].tempo = 1;  // loading starts from the built-in tunes
    EXPECT_EQ(load(read), TuneLoadResult::Loaded);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(read.names()[2], "Twenty-one characters");
    EXPECT_EQ(read.tunes[2].tempo, 150);
    EXPECT_EQ(read.tunes[2].slots[19].duration, 9);
    EXPECT_EQ(read.tunes[2].slots[19].pitch, 62);
    EXPECT_EQ(read.tunes[9].slots[0].pitch, 41);
    EXPECT_EQ(formatTunes(read), bytes);
}

TEST_F(TuneTest, ShortAndDamagedFilesKeepBuiltInValues)
{
    TuneTable source;
    source.tunes[0].tempo = 75;
    source.tunes[1].tempo = 80;
    std::string bytes = formatTunes(source);
    // Offset 31 is the first slot field, after 24 bytes of name and 7 of tempo; each slot takes 8
    // more.
    bytes[31] = 'x';          // tune 0 slot 0: no duration to scan
    bytes[31 + 8 + 3] = '?';  // tune 0 slot 1: duration read, pitch kept
    bytes[31 + 8 + 4] = '?';
    // Tune 1 keeps its full name field but only 3 of the 7 tempo bytes, so its tempo stays 100
    // instead of becoming 80.
    bytes.resize(191 + 24 + 3);  // ends inside tune 1's tempo
    writeFile(bytes);

    TuneTable table;
    EXPECT_EQ(load(table), TuneLoadResult::Loaded);
    EXPECT_EQ(table.tunes[0].tempo, 75);
    EXPECT_EQ(table.tunes[0].slots[0].duration, 4);
    EXPECT_EQ(table.tunes[0].slots[0].pitch, 20);
    EXPECT_EQ(table.tunes[0].slots[1].duration, 4);
    EXPECT_EQ(table.tunes[0].slots[1].pitch, 13);
    EXPECT_EQ(table.names()[1], "1: Not_Named");
    EXPECT_EQ(table.tunes[1].tempo, 100);
    EXPECT_EQ(table.names()[5], "5: Not_Named");
}

TEST_F(TuneTest, LongerHandWrittenNameIsCutTo21)
{
    TuneTable table;
    // The name field takes 24 bytes whatever they hold, so the tempo field starts at "y-one|",
    // where no digit is found and 100 is kept.
    parseTunes(table, "A name longer than twenty-one|\r\n");
    EXPECT_EQ(table.names()[0], "A name longer than tw");
    EXPECT_EQ(table.tunes[0].tempo, 100);
}

TEST_F(TuneTest, MissingAndLockedFiles)
{
    TuneTable table;
    EXPECT_EQ(load(table), TuneLoadResult::Missing);
    EXPECT_TRUE(messages.empty());

    writeFile(formatTunes(TuneTable{}));
    platform::File holder;
    // The test relies on this open handle making the read fail while the file still exists, which
    // separates OpenFailed from Missing.
    ASSERT_EQ(holder.open(kTuneFile, platform::OpenMode::Existing, platform::Access::Read), platform::FileStatus::Ok);
    // A value that is neither built in nor in the file shows that the table is reset even when the
    // load fails.
    table.tunes[0].tempo = 5;
    EXPECT_EQ(load(table), TuneLoadResult::OpenFailed);
    EXPECT_EQ(messages, std::vector<int>{kMsgTuneOpenError});
    EXPECT_EQ(table.tunes[0].tempo, 100);
}
