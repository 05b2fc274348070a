// The dialogs part of the test driver: the queue of scripted answers, the
// record of shown dialogs and boxes, the user actions on controls and the
// read-back of control states.
#include "platform/testing/dialog_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/core/error.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace platform::testing {

// Lets a test answer modal dialogs and message boxes by itself, and act on controls or read them
// back. While a DialogScript lives, a handler for the start of a modal loop records the dialog and
// tries the first queued answer that matches. A second handler, for an idle loop, tries further
// answers and ends the dialog with a test failure when none is left. A message hook fills in the
// result as the dialog is destroyed. All three work on one heap-allocated State and pass what is
// not theirs to the handlers they replaced.
DialogAnswer DialogAnswer::press(int id)
{
    DialogAnswer a;
    a.kind = Kind::Press;
    a.buttonId = id;
    return a;
}

DialogAnswer DialogAnswer::press(MessageBoxResult button) { return press(static_cast<int>(button)); }

DialogAnswer DialogAnswer::type(int entryId, std::string text, int buttonId)
{
    DialogAnswer a;
    a.kind = Kind::Type;
    a.controlId = entryId;
    a.text = std::move(text);
    a.buttonId = buttonId;
    return a;
}

DialogAnswer DialogAnswer::select(int listId, int index, int buttonId)
{
    DialogAnswer a;
    a.kind = Kind::Select;
    a.controlId = listId;
    a.index = index;
    a.buttonId = buttonId;
    return a;
}

DialogAnswer DialogAnswer::doubleClick(int listId, int index)
{
    DialogAnswer a;
    a.kind = Kind::DoubleClick;
    a.controlId = listId;
    a.index = index;
    return a;
}

DialogAnswer DialogAnswer::run(std::function<void(Hwnd dialog)> callback)
{
    DialogAnswer a;
    a.kind = Kind::Callback;
    a.callback = std::move(callback);
    return a;
}

namespace {

// Inside a modal loop the messages are left to that loop; pumping here as well would nest another
// one. So helpers called from a callback answer return before posted messages have been handled.
void pumpOutsideModal()
{
    if (modalDepth() == 0)
        if (Session* s = currentSession())
            s->pump();
}

// A missing control fails the test here, with the layer's last error as the text if there is one.
// Callers only have to test the handle and need not report it again.
Hwnd controlOf(Hwnd window, int id)
{
    Hwnd h = dialogItem(window, id);
    if (!h)
        ADD_FAILURE() << "dialog driver: " << takeLastError().value_or("control " + std::to_string(id) + " not found");
    return h;
}

std::string describe(Hwnd dialog)
{
    if (auto box = messageBoxInfo(dialog))
        return "message box \"" + box->title + "\": \"" + box->text + "\"";
    return "dialog " + std::to_string(dialogTemplateId(dialog)) + " \"" + dialogTitle(dialog) + "\"";
}

}  // namespace

struct DialogScript::State {
    struct Entry {
        bool byText = false;
        int templateId = 0;
        std::string textPart;
        DialogAnswer answer;
        bool used = false;
    };
    std::vector<Entry> queue;
    std::vector<ShownDialog> shown;
    // Holds indexes, not pointers, because the vector of records moves its elements as it grows.
    std::map<std::uint32_t, std::size_t> shownIndex;  // open dialog -> its record
    std::vector<std::string> unanswered;
    Session* session = nullptr;
    Session::ModalHandler previousModal;
    Session::ModalHandler previousIdle;
    MessageHook previousHook;

    bool matches(const Entry& e, Hwnd dialog) const
    {
        // An answer queued by template id never takes a message box, and one queued by text never
        // takes an ordinary dialog.
        if (!e.byText)
            return !messageBoxInfo(dialog) && dialogTemplateId(dialog) == e.templateId;
        auto box = messageBoxInfo(dialog);
        if (!box)
            return false;
        return box->text.find(e.textPart) != std::string::npos || box->title.find(e.textPart) != std::string::npos;
    }

    void record(Hwnd dialog)
    {
        ShownDialog s;
        s.templateId = dialogTemplateId(dialog);
        s.title = dialogTitle(dialog);
        if (auto box = messageBoxInfo(dialog)) {
            s.messageBox = true;
            s.templateId = 0;
            s.text = box->text;
            s.icon = box->icon;
            s.buttons = box->buttons;
        }
        // The size before the push is the index of the new record: the third dialog shown gets
        // index 2.
        shownIndex[dialog.value] = shown.size();
        shown.push_back(std::move(s));
    }

    // Carries out the answer's own action, then presses its button. A failed action is reported
    // but does not stop the press, so the dialog can still end and the test goes on.
    static void act(Hwnd dialog, const DialogAnswer& a)
    {
        switch (a.kind) {
        // Nothing to do first; the press itself follows the switch, shared with the typing and
        // selecting answers.
        case DialogAnswer::Kind::Press: break;
        case DialogAnswer::Kind::Type:
            if (Hwnd h = controlOf(dialog, a.controlId); h && !detail::entryTypeText(h, a.text))
                ADD_FAILURE() << "dialog driver: control " << a.controlId << " is not an entry field";
            break;
        case DialogAnswer::Kind::Select:
            if (Hwnd h = controlOf(dialog, a.controlId); h && !detail::listClickItem(h, a.index))
                ADD_FAILURE() << "dialog driver: list box " << a.controlId << " has no item " << a.index;
            break;
        case DialogAnswer::Kind::DoubleClick:
            if (Hwnd h = controlOf(dialog, a.controlId); h && !detail::listDoubleClickItem(h, a.index))
                ADD_FAILURE() << "dialog driver: list box " << a.controlId << " has no item " << a.index;
            break;
        case DialogAnswer::Kind::Callback:
            if (a.callback)
                a.callback(dialog);
            break;
        }
        // The action may already have ended or destroyed the dialog, for example through a
        // callback or a double-click, so both are checked before its button is looked up. A button
        // id of 0 leaves the dialog open for the next queued answer.
        if (a.buttonId && isDialog(dialog) && !dialogResult(dialog)) {
            if (Hwnd b = controlOf(dialog, a.buttonId)) {
                if (!isWindowEnabled(b) || !isWindowVisible(b))
                    ADD_FAILURE() << "dialog driver: button " << a.buttonId << " of " << describe(dialog)
                                  << " cannot be pressed (disabled or hidden)";
                sendMessage(b, kMsgButtonClick);
            }
        }
    }

    // Takes the first unused answer for the dialog and acts on it.
    bool answer(Hwnd dialog)
    {
        for (Entry& e : queue) {
            if (!e.used && matches(e, dialog)) {
                // Marked before acting: the action can open a nested dialog, which comes back into
                // this function and must not find the same entry again.
                e.used = true;
                DialogAnswer a = e.answer;  // the queue may grow meanwhile
                act(dialog, a);
                return true;
            }
        }
        return false;
    }

    // Runs when a modal loop starts. Recording comes before answering, so an outer dialog stands
    // ahead of those its answer opens. Finding no answer is no failure yet; the idle handler
    // decides that.
    void started(Hwnd window)
    {
        if (!isDialog(window)) {
            if (previousModal)
                previousModal(window);
            return;
        }
        record(window);
        answer(window);
    }

    void idle(Hwnd window)
    {
        if (!isDialog(window)) {
            if (previousIdle)
                previousIdle(window);
            return;
        }
        // The result is tested first so that a dialog already on its way out does not use up an
        // answer meant for a later one. With two answers queued for one template, the first is
        // taken at the start and the second here, if the dialog is still open.
        if (dialogResult(window) || answer(window))
            return;
        // Described before it is dismissed, while its title and text can still be read.
        std::string what = describe(window);
        unanswered.push_back(what);
        ADD_FAILURE() << "dialog driver: no scripted answer for " << what;
        dismissDialog(window, kDidError);
    }

    // Sees each message passing through the hook. The result is copied at Destroy, so a record has
    // none while its dialog is still up.
    void watch(const Message& m, bool sent)
    {
        if (m.msg == Msg::Destroy) {
            auto it = shownIndex.find(m.hwnd.value);
            if (it != shownIndex.end()) {
                shown[it->second].result = dialogResult(m.hwnd);
                // Forgetting the handle keeps a later window with the same value from overwriting
                // this record.
                shownIndex.erase(it);
            }
        }
        if (previousHook)
            previousHook(m, sent);
    }
};

DialogScript::DialogScript() : m_state(new State)
{
    // Remembered so the destructor can tell whether the same session is still running. Without one
    // the test fails, no handler is installed, and queued answers simply stay pending.
    m_state->session = currentSession();
    if (!m_state->session) {
        ADD_FAILURE() << "dialog driver: DialogScript needs a running testing::Session";
        return;
    }
    // The handlers capture the state, not this object, and stay valid until the destructor has put
    // the earlier ones back.
    State* st = m_state;
    st->previousModal = st->session->onModal([st](Hwnd w) { st->started(w); });
    st->previousIdle = st->session->onModalIdle([st](Hwnd w) { st->idle(w); });
    st->previousHook = setMessageHook([st](const Message& m, bool sent) { st->watch(m, sent); });
}

// Puts back what was installed before, so scripts that overlap must end in reverse order of
// creation. The session is only touched if it is still the current one; the message hook does not
// belong to it and is restored separately. The state goes last because the handlers point to it.
DialogScript::~DialogScript()
{
    if (m_state->session && currentSession() == m_state->session) {
        m_state->session->onModal(m_state->previousModal);
        m_state->session->onModalIdle(m_state->previousIdle);
    }
    if (m_state->session)
        setMessageHook(m_state->previousHook);
    delete m_state;
}

// Both kinds of answer share one queue and are searched from the front, so among those that match
// a dialog the earliest queued wins, whatever was queued between them.
void DialogScript::answerDialog(int templateId, DialogAnswer answer)
{
    State::Entry e;
    e.templateId = templateId;
    e.answer = std::move(answer);
    m_state->queue.push_back(std::move(e));
}

void DialogScript::answerMessage(std::string textPart, DialogAnswer answer)
{
    State::Entry e;
    e.byText = true;
    e.textPart = std::move(textPart);
    e.answer = std::move(answer);
    m_state->queue.push_back(std::move(e));
}

void DialogScript::answerMessage(std::string textPart, MessageBoxResult button)
{
    answerMessage(std::move(textPart), DialogAnswer::press(button));
}

// Refers to the live list: a dialog shown later may move the elements, so don't keep a reference
// to one across code that opens dialogs. messageBoxes() returns copies, whose results stay as they
// were at the call.
const std::vector<ShownDialog>& DialogScript::shown() const { return m_state->shown; }

std::vector<ShownDialog> DialogScript::messageBoxes() const
{
    std::vector<ShownDialog> out;
    for (const ShownDialog& s : m_state->shown)
        if (s.messageBox)
            out.push_back(s);
    return out;
}

// Used entries stay in the queue with their mark set, so this counts unmarked ones: three queued
// and two used gives 1.
std::size_t DialogScript::pendingAnswers() const
{
    return std::size_t(
        std::count_if(m_state->queue.begin(), m_state->queue.end(), [](const State::Entry& e) { return !e.used; }));
}

bool DialogScript::allAnswered() const { return pendingAnswers() == 0; }

const std::vector<std::string>& DialogScript::unanswered() const { return m_state->unanswered; }

// --- Actions ----------------------------------------------------------------------------

bool pressButton(Hwnd dialog, int id)
{
    Hwnd h = controlOf(dialog, id);
    if (!h || controlKind(h) != ControlKind::PushButton)
        return false;
    // Read before the press, since the press may close the dialog and destroy the button with it.
    const bool usable = isWindowEnabled(h) && isWindowVisible(h);
    sendMessage(h, kMsgButtonClick);  // does nothing when it is not usable
    pumpOutsideModal();
    return usable;
}

bool clickButton(Hwnd dialog, int id)
{
    Hwnd h = controlOf(dialog, id);
    auto kind = controlKind(h);
    if (!h || (kind != ControlKind::RadioButton && kind != ControlKind::CheckBox))
        return false;
    sendMessage(h, kMsgButtonClick);
    pumpOutsideModal();
    // True means the click was sent to a control of the right kind, not that its check changed;
    // controlState() tells that.
    return true;
}

// A missing control fails the test, but one that is not an entry field only gives false, so the
// caller must check the result. The item and scroll helpers below work the same way.
bool typeInto(Hwnd dialog, int id, std::string_view text)
{
    Hwnd h = controlOf(dialog, id);
    if (!h || !detail::entryTypeText(h, text))
        return false;
    pumpOutsideModal();
    return true;
}

bool selectItem(Hwnd dialog, int id, int index)
{
    Hwnd h = controlOf(dialog, id);
    if (!h || !detail::listClickItem(h, index))
        return false;
    pumpOutsideModal();
    return true;
}

bool doubleClickItem(Hwnd dialog, int id, int index)
{
    Hwnd h = controlOf(dialog, id);
    if (!h || !detail::listDoubleClickItem(h, index))
        return false;
    pumpOutsideModal();
    return true;
}

bool pressKeyIn(Hwnd dialog, int id, VirtualKey key)
{
    Hwnd h = controlOf(dialog, id);
    Session* s = currentSession();
    if (!h || !s)
        return false;
    // The focus moves first, as it would for a user, and the key is then addressed to the same
    // control.
    setFocus(h);
    s->key(key, {}, h);
    return true;
}

bool scroll(Hwnd window, int id, ScrollCommand command)
{
    Hwnd h = controlOf(window, id);
    if (!h || !detail::scrollStep(h, command))
        return false;
    pumpOutsideModal();
    return true;
}

bool dragThumb(Hwnd window, int id, int position)
{
    Hwnd h = controlOf(window, id);
    if (!h || !detail::scrollDrag(h, position))
        return false;
    pumpOutsideModal();
    return true;
}

// --- Read-back ----------------------------------------------------------------------------

std::optional<ControlSnapshot> controlState(Hwnd window, int id)
{
    Hwnd h = controlOf(window, id);
    auto kind = h ? controlKind(h) : std::nullopt;
    if (!kind) {
        // A missing control was already reported by the lookup, so only a window that is no
        // control is reported here.
        if (h)
            ADD_FAILURE() << "dialog driver: window " << id << " is not a control";
        return std::nullopt;
    }
    ControlSnapshot c;
    c.kind = *kind;
    c.id = id;
    c.text = itemText(window, id).value_or(std::string{});
    c.enabled = isWindowEnabled(h);
    c.visible = isWindowVisible(h);
    c.focused = focusWindow() == h;
    // Only the fields that belong to the control's kind are filled in; the others keep their
    // defaults, such as kListNone for the selection of a button.
    switch (*kind) {
    case ControlKind::PushButton: c.isDefault = sendMessage(h, kMsgButtonIsDefault) != 0; break;
    case ControlKind::RadioButton:
    case ControlKind::CheckBox: c.checked = sendMessage(h, kMsgButtonQueryCheck) != 0; break;
    case ControlKind::EntryField: c.textLimit = int(sendMessage(h, kMsgEntryQueryLimit)); break;
    case ControlKind::ListBox:
        c.items = listItems(h);
        c.selection = listSelection(h);
        break;
    case ControlKind::HScrollBar:
    case ControlKind::VScrollBar: {
        c.position = scrollPos(h);
        auto [first, last] = scrollRange(h);
        c.first = first, c.last = last;
        auto [visible, total] = scrollThumb(h);
        c.thumbVisible = visible, c.thumbTotal = total;
        break;
    }
    default: break;
    }
    return c;
}

Hwnd topDialog()
{
    std::vector<Hwnd> open = openDialogs();
    // The list runs from the outermost dialog to the innermost, so the last one is on top.
    return open.empty() ? kNoWindow : open.back();
}

}  // namespace platform::testing
