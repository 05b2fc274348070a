// The adding machine: accumulator, entry, memory, pending operation, the
// error rules and the 200-slot tally roll with its view position. It knows
// nothing of windows; the window calls press() once per key and draws what
// the engine leaves, when the engine says a redisplay is due.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace calculator {

constexpr int kRollSlots = 200;
constexpr int kSlotBytes = 25;  // 24 characters and the terminator
constexpr int kLineCharacters = kSlotBytes - 1;
constexpr int kVisibleLines = 5;
constexpr int kBottomViewTop = kRollSlots - kVisibleLines;  // 195
constexpr int kCurrentLineSlot = kRollSlots;                // the current line counts as slot 200
constexpr int kMaxTyped = 10;                               // characters of one entry
constexpr int kMaxLabel = 16;

// One committed line of the roll: a terminated text.
struct TallySlot {
    char text[kSlotBytes];
};
static_assert(sizeof(TallySlot) == 25);

// PendingKey values beside the key codes.
constexpr int kPendingNone = 0;    // after "C" or "AC"
constexpr int kPendingFresh = 32;  // a fresh number was started

// EntryLength while a result is showing.
constexpr int kResultShowing = 30;

// The error labels, from the program's string table. The overflow label
// is shown when a result falls outside the range of a double.
struct ErrorLabels {
    std::string divideByZero;
    std::string negativeSquareRoot;
    std::string overflow;
};

class CalcEngine {
public:
    CalcEngine();

    // What the engine asks of its window: the warning beep, and the drawing
    // part of a redisplay (the engine has already moved the view to the
    // bottom and rebuilt the current line when it calls this).
    void setBeep(std::function<void()> beep) { m_beep = std::move(beep); }
    void setRedisplay(std::function<void()> redisplay) { m_redisplay = std::move(redisplay); }
    void setErrorLabels(const ErrorLabels& labels);

    // Sets the initial state and redisplays.
    void reset();

    // The one entry point for keys 1..25; any other code beeps and changes
    // nothing.
    void press(int code);

    // Empties all 200 slots; the current line and the calculation are kept.
    void clearTallyRoll();

    // Moves the view to the bottom, raises FirstUsedLine to 0 when it went
    // below, rebuilds the current line and asks the window to draw. The
    // engine does this after every accepted key; the window after painting
    // and after "Clear Tally Roll".
    void redisplay();

    // View operations; each returns whether ViewTop changed.
    bool lineUp();
    bool lineDown();
    bool pageUp();
    bool pageDown();
    bool top();
    bool bottom();
    // The scroll bar's slider; kept within FirstUsedLine..195.
    bool setViewTop(int position);

    // Read access for drawing and printing.
    double accumulator() const { return m_accumulator; }
    double entryValue() const { return m_entryValue; }
    double memoryValue() const { return m_memoryValue; }
    std::string_view entryText() const { return m_entryText; }
    int entryLength() const { return m_entryLength; }
    bool pointTyped() const { return m_pointTyped; }
    int pendingKey() const { return m_pendingKey; }
    std::string_view operatorLabel() const { return m_operatorLabel; }
    bool errorPending() const { return m_errorPending; }
    std::string_view errorText() const { return m_errorText; }
    int firstUsedLine() const { return m_firstUsedLine; }
    int viewTop() const { return m_viewTop; }
    bool resultShowing() const { return m_entryLength == kResultShowing; }
    // Slot 0..199 of the roll, or the current line for slot 200.
    std::string_view slot(int index) const;
    std::string_view currentLine() const { return m_currentLine.text; }

    // The line the roll holds for `label` followed by `entry`, at most 24
    // characters. When an error label and a long result do not fit, the
    // label is shortened and keeps its closing "=", so the number always
    // stands in full.
    static std::string composeLine(std::string_view label, std::string_view entry);

private:
    void beep();
    void commit();
    void commitText(std::string_view text);
    void setCurrentLine(std::string_view text);
    void startFreshEntry();
    void append(char c);
    void clearEntry();
    void allClear();
    void complete(int key);
    void raiseError(const std::string& label);

    double m_accumulator = 0.0;
    double m_entryValue = 0.0;
    double m_memoryValue = 0.0;
    std::string m_entryText;
    int m_entryLength = 1;
    bool m_pointTyped = false;
    int m_pendingKey = kPendingFresh;
    std::string m_operatorLabel;
    bool m_errorPending = false;
    std::string m_errorText;
    std::array<TallySlot, kRollSlots> m_roll{};
    TallySlot m_currentLine{};
    int m_firstUsedLine = kRollSlots;
    int m_viewTop = kBottomViewTop;

    ErrorLabels m_labels;
    std::function<void()> m_beep;
    std::function<void()> m_redisplay;
};

}  // namespace calculator
