// The tune designer's editing of the ten tunes: the current tune and note,
// pitch as staff position and accidental, note and rest values, tempo,
// clearing and renaming, the mouse's note and staff position, and loading
// and saving the tune file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "organiser/clock/tune_table.h"

namespace customiser {

inline constexpr int kStaffPositions = 21;  // G5 (0) down to A2 (20)
inline constexpr int kRestPitch = 6;
inline constexpr int kMinTempo = 1;
inline constexpr int kMaxTempo = 300;
inline constexpr int kLastDurationCode = 15;
inline constexpr std::size_t kTuneTitleLength = 18;
inline constexpr int kMsgTuneFileError = 307;  // "ERROR Opening Tune File"

enum class Accidental { Natural = 0, Flat = 1, Sharp = 2 };

inline int staffPosition(int pitch) { return ((pitch % kStaffPositions) + kStaffPositions) % kStaffPositions; }
inline Accidental accidentalOf(int pitch)
{
    const int a = pitch / kStaffPositions;
    return a == 1 ? Accidental::Flat : a == 2 ? Accidental::Sharp : Accidental::Natural;
}
inline int pitchCode(Accidental a, int position) { return static_cast<int>(a) * kStaffPositions + position; }

class TuneEditor {
public:
    organiser::TuneTable& table() { return m_table; }
    const organiser::TuneTable& table() const { return m_table; }
    organiser::Tune& tune() { return m_table.tunes[m_tune]; }
    const organiser::Tune& tune() const { return m_table.tunes[m_tune]; }
    organiser::NoteSlot& note() { return tune().slots[m_note]; }
    const organiser::NoteSlot& note() const { return tune().slots[m_note]; }
    int currentTune() const { return m_tune; }
    int currentNote() const { return m_note; }
    bool noteIsRest() const { return !organiser::isNote(note().duration); }

    // Tune `t` becomes current with note 0.
    void selectTune(int t);
    // The note within 0..19; false when it did not change.
    bool selectNote(int n);

    // The current note's accidental (natural -> sharp and so on); false on
    // a rest, which keeps its pitch.
    bool setAccidental(Accidental a);
    // The staff position within 0..20, keeping the accidental; false on a
    // rest or when nothing changed.
    bool setStaffPosition(int position);
    // The value 0..15; a rest value also moves the note to pitch 6. False
    // when nothing changed.
    bool setDuration(int code);
    // The tempo within 1..300; false when nothing changed.
    bool setTempo(int tempo);

    // The current tune back to twenty rests, tempo 100, "%d: Not_Named";
    // note 0 becomes current.
    void clearTune();
    // The first three characters of the name ("N: ") then `title` (at most
    // 18 characters).
    void renameTune(std::string_view title);
    // The name from its fourth character on, for the rename entry.
    std::string tuneTitle() const;

    // A click at client point (x, y): the note under it becomes current
    // and, when it is not a rest, takes the staff position under it. False
    // outside the staff.
    bool click(int x, int y);

    // The built-in tunes, then the file over them; the message to show
    // (307) when the file exists but cannot be read.
    std::optional<int> load();
    // Writes the ten tunes; the message to show when it cannot.
    std::optional<int> save() const;

private:
    organiser::TuneTable m_table;
    int m_tune = 0;
    int m_note = 0;
};

// The staff position under client height `y` of the designer.
int staffPositionAt(int y);

}  // namespace customiser
