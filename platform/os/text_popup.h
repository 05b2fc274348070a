// The text-mode pop-up: an 80 x 25 screen of code page 437 cells with
// colour attributes drawn with ANSI sequences on a terminal, keys read from
// it, the terminal restored afterwards; and the foreground query that
// decides whether the desktop or a text session is in front.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class Foreground { Desktop, TextSession };

// What the foreground query looks at; -1 where unknown or absent.
struct ForegroundFacts {
    bool desktopPresent = false;  // a display is set (or a Qt platform that needs none)
    bool controllingTerminal = false;
    int controllingConsole = -1;  // the text console this program runs on, if it is one
    int activeConsole = -1;       // the console in front
    int desktopConsole = -1;      // the console the desktop runs on
};

// The desktop is in front when there is one and neither this program's own
// text console nor another text console has been brought in front of it;
// without a desktop, a program on a terminal is in a text session.
Foreground decideForeground(const ForegroundFacts& facts);
ForegroundFacts currentForegroundFacts();
Foreground foreground();

// Tests fix the answer of foreground(); nothing returns to the real one.
void setForegroundOverride(std::optional<Foreground> answer);

// The terminal a pop-up would take over now: this program's own terminal,
// or the text console in front of the desktop; empty when there is none.
std::string popupTerminalPath();

enum class PopupStatus {
    Ok,
    Busy,        // a pop-up is already up
    NoTerminal,  // no terminal to show it on
    IoError,
};

// Key codes of readKey(): a code page 437 byte, or one of these.
inline constexpr int kNoKey = -1;      // nothing within the time allowed
inline constexpr int kOtherKey = 256;  // a function, cursor or other special key

class TextPopup {
public:
    static constexpr int kRows = 25;
    static constexpr int kColumns = 80;

    TextPopup();
    ~TextPopup();  // ends the pop-up if still up
    TextPopup(const TextPopup&) = delete;
    TextPopup& operator=(const TextPopup&) = delete;

    // Takes over the terminal (popupTerminalPath() when `terminal` is empty):
    // keys unbuffered and unechoed, a cleared screen of blanks in attribute
    // 0x07. Refused with Busy while another pop-up of this program is up.
    PopupStatus open(const std::string& terminal = {});
    bool isOpen() const;
    // Restores the terminal as it was and shows what was there before.
    void close();

    // Cells at (row, column) onwards on one row, in `attribute` (background
    // colour in the high nibble, foreground in the low, the usual 16
    // colours); text beyond the row's end is cut.
    void writeAt(int row, int column, std::string_view text, unsigned char attribute);
    // Teletype output at the cursor: carriage return, line feed, backspace
    // and tab move the cursor, other bytes take the cell's attribute; the
    // screen scrolls at the bottom.
    void writeTty(std::string_view text);
    void setCursor(int row, int column);

    void flushKeys();
    bool keyWaiting();
    // Waits up to `timeoutMs` (forever when negative) for a key: Enter
    // gives '\r'. kNoKey also when the terminal can no longer be read
    // (after a short pause), so a caller waiting forever should give up
    // when it keeps getting kNoKey.
    int readKey(int timeoutMs = -1);

    // The cell contents, for tests.
    unsigned char characterAt(int row, int column) const;
    unsigned char attributeAt(int row, int column) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
