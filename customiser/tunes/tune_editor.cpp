// Editing the ten tunes, and their file.
#include "customiser/tunes/tune_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "customiser/tunes/tune_layout.h"
#include "organiser/clock/tune_file.h"
#include "platform/os/file.h"

namespace customiser {

// Edits the current note and tune directly in the table of ten, and moves that table to and from
// its file. Position, duration and tempo are clamped before they are compared with the stored
// value, so an argument out of range counts as a change only when its clamped value differs. Edits
// stay in memory until save, and load discards them.
void TuneEditor::selectTune(int t)
{
    m_tune = std::clamp(t, 0, organiser::kTuneCount - 1);
    m_note = 0;
}

bool TuneEditor::selectNote(int n)
{
    n = std::clamp(n, 0, organiser::kTuneSlots - 1);
    if (n == m_note)
        return false;
    m_note = n;
    return true;
}

bool TuneEditor::setAccidental(Accidental a)
{
    if (noteIsRest())
        return false;
    // Returns true even when the accidental is already there: a sharp on 51 gives 2 * 21 + 9 = 51
    // again.
    note().pitch = pitchCode(a, staffPosition(note().pitch));
    return true;
}

bool TuneEditor::setStaffPosition(int position)
{
    if (noteIsRest())
        return false;
    position = std::clamp(position, 0, kStaffPositions - 1);
    const int pitch = pitchCode(accidentalOf(note().pitch), position);
    if (pitch == note().pitch)
        return false;
    note().pitch = pitch;
    return true;
}

bool TuneEditor::setDuration(int code)
{
    code = std::clamp(code, 0, kLastDurationCode);
    if (code == note().duration)
        return false;
    note().duration = code;
    // Must follow the store above when a note becomes a rest; the pitch it had is lost.
    if (!organiser::isNote(code))
        note().pitch = kRestPitch;
    return true;
}

bool TuneEditor::setTempo(int tempo)
{
    tempo = std::clamp(tempo, kMinTempo, kMaxTempo);
    if (tempo == tune().tempo)
        return false;
    tune().tempo = tempo;
    return true;
}

void TuneEditor::clearTune()
{
    organiser::Tune& t = tune();
    // A default Tune brings the rests and the tempo, so only the name, which carries the tune's
    // number, is left to set.
    t = organiser::Tune{};
    char name[32];
    std::snprintf(name, sizeof name, "%d: Not_Named", m_tune);
    t.setName(name);
    m_note = 0;
}

void TuneEditor::renameTune(std::string_view title)
{
    std::string name = tune().nameText().substr(0, 3);
    name += title.substr(0, std::min(title.size(), kTuneTitleLength));
    tune().setName(name);
}

std::string TuneEditor::tuneTitle() const
{
    const std::string name = tune().nameText();
    return name.size() > 3 ? name.substr(3) : std::string();
}

// A larger y is higher on the staff and gives a smaller position, one step for every 5 units: y
// 140 gives 20 - 9 = 11.
int staffPositionAt(int y)
{
    // 20 - trunc((y - 92) / 5): rounding towards zero, as the designer
    // always did (y 90 and 91 fall on position 20 too).
    return std::clamp(20 - (y - 92) / 5, 0, kStaffPositions - 1);
}

bool TuneEditor::click(int x, int y)
{
    using namespace tune_layout;
    if (x < kClickLeft || x > kClickRight || y < kClickBottom || y > kClickTop)
        return false;
    // The note is chosen first, because noteIsRest() and note() below look at the current one.
    m_note = std::clamp((x - kNotesX) / kNoteStep, 0, organiser::kTuneSlots - 1);
    if (!noteIsRest())
        note().pitch = pitchCode(accidentalOf(note().pitch), staffPositionAt(y));
    else
        note().pitch = kRestPitch;
    return true;
}

std::optional<int> TuneEditor::load()
{
    bool failed = false;
    // The callback only raises a flag, so the caller gets one message however often it is called.
    organiser::loadTunes(m_table, [&](int) { failed = true; });
    m_tune = m_note = 0;
    return failed ? std::optional<int>(kMsgTuneFileError) : std::nullopt;
}

std::optional<int> TuneEditor::save() const
{
    if (platform::replaceWholeFile(organiser::kTuneFile, organiser::formatTunes(m_table)) != platform::FileStatus::Ok)
        return kMsgTuneFileError;
    return std::nullopt;
}

}  // namespace customiser
