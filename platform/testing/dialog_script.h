// The dialogs part of the test driver: scripted answers to modal dialogs
// and message boxes (by template id or by message text), the record of what
// was shown, acting on controls as a user would, and read-back of control
// states.
//
//     platform::testing::Session s;
//     platform::testing::DialogScript dialogs;      // answers while it lives
//     dialogs.answerDialog(343, DialogAnswer::type(286, "work", 256));
//     dialogs.answerMessage("already exists", MessageBoxResult::Enter);
//     ... run the code that opens them ...
//     EXPECT_EQ(dialogs.shown().at(0).templateId, 343);
//     EXPECT_TRUE(dialogs.allAnswered());
//
// A modal dialog or box that no answer matches fails the test (naming the
// dialog and its text) and is ended with kDidError / MessageBoxResult::Error,
// so a test never hangs on it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"
#include "platform/testing/session.h"
#include "platform/win/types.h"

namespace platform::testing {

// One answer to a modal dialog: what the user does while it is open.
struct DialogAnswer {
    enum class Kind { Press, Type, Select, DoubleClick, Callback };
    Kind kind = Kind::Press;
    int controlId = 0;  // the entry field or list box acted on
    std::string text;   // typed text (CP437)
    int index = 0;      // the list item
    int buttonId = 0;   // pressed afterwards (0: none)
    std::function<void(Hwnd dialog)> callback;

    // Presses push button `id` (as with the pointer).
    static DialogAnswer press(int id);
    static DialogAnswer press(MessageBoxResult button);
    // Types `text` into entry field `entryId` (replacing what it held), then
    // presses `buttonId` unless it is 0.
    static DialogAnswer type(int entryId, std::string text, int buttonId);
    // Selects item `index` of list box `listId` with the pointer, then
    // presses `buttonId` unless it is 0.
    static DialogAnswer select(int listId, int index, int buttonId);
    // Double-clicks item `index` of list box `listId`.
    static DialogAnswer doubleClick(int listId, int index);
    // Runs `callback` against the open dialog (it may act, read back, move
    // the clock, or dismiss the dialog itself).
    static DialogAnswer run(std::function<void(Hwnd dialog)> callback);
};

// What a modal dialog or message box showed.
struct ShownDialog {
    int templateId = 0;  // 0 for a message box
    bool messageBox = false;
    std::string title;  // CP437
    std::string text;   // a message box's text
    MessageBoxIcon icon = MessageBoxIcon::None;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    std::optional<int> result;  // how it ended, once it has
};

class DialogScript {
public:
    // Answers the modal loops of the current Session (one must exist).
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Queues an answer for the next modal dialog made from template `id`.
    // A dialog still open after its answer takes the next one queued for it.
    void answerDialog(int templateId, DialogAnswer answer);
    // Queues an answer for the next message box whose text (or, failing
    // that, title) contains `textPart`.
    void answerMessage(std::string textPart, DialogAnswer answer);
    void answerMessage(std::string textPart, MessageBoxResult button);

    // Every modal dialog and box shown, in order.
    const std::vector<ShownDialog>& shown() const;
    // The message boxes among them.
    std::vector<ShownDialog> messageBoxes() const;
    // Whether every queued answer was used.
    bool allAnswered() const;
    std::size_t pendingAnswers() const;
    // Descriptions of the dialogs that no answer matched.
    const std::vector<std::string>& unanswered() const;

private:
    struct State;
    State* m_state;
};

// --- Acting on controls as a user would (each pumps when no modal loop runs) ---

// Presses push button `id`: Command reaches the dialog. False (and nothing
// happens) when the button is missing, disabled or hidden.
bool pressButton(Hwnd dialog, int id);
// Clicks a radio button or check box.
bool clickButton(Hwnd dialog, int id);
// Replaces the text of entry field `id` by `text`, as typed.
bool typeInto(Hwnd dialog, int id, std::string_view text);
// Selects or double-clicks an item of list box `id`.
bool selectItem(Hwnd dialog, int id, int index);
bool doubleClickItem(Hwnd dialog, int id, int index);
// Presses Enter (or Esc) in control `id` (a list box, an entry field...).
bool pressKeyIn(Hwnd dialog, int id, VirtualKey key);
// A line or page step on scroll bar `id` of `window` (a dialog or any
// window), or dragging its thumb to `position` and releasing it there.
bool scroll(Hwnd window, int id, ScrollCommand command);
bool dragThumb(Hwnd window, int id, int position);

// --- Read-back ----------------------------------------------------------------

struct ControlSnapshot {
    ControlKind kind = ControlKind::StaticText;
    int id = 0;
    std::string text;  // CP437
    bool checked = false;
    bool enabled = false;
    bool visible = false;
    bool focused = false;
    bool isDefault = false;
    std::vector<std::string> items;  // list box
    int selection = kListNone;       // list box
    int position = 0;                // scroll bar
    int first = 0;
    int last = 0;
    int thumbVisible = 0;
    int thumbTotal = 0;
    int textLimit = 0;  // entry field
};

// The state of control `id` of `window`, or nothing (with a test failure
// naming it) when there is no such control.
std::optional<ControlSnapshot> controlState(Hwnd window, int id);

// The innermost open dialog, or kNoWindow.
Hwnd topDialog();

}  // namespace platform::testing
