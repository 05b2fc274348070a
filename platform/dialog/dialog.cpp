// Dialog windows: building a dialog from its template (frame, dialog
// window, controls), the modal and modeless runs, dismissing, and the
// default dialog procedure (Enter, Esc, Close, Tab, Command).
#include "platform/dialog/dialog.h"

#include <QWidget>

#include <algorithm>
#include <map>

#include "platform/core/error.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/win/frame.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/widget_host.h"
#include "platform/win/window.h"

namespace platform {
namespace {

// Builds dialogs from templates and runs them, modal or modeless. A dialog is a frame whose client
// window has the dialog class and holds the controls; its state sits in one map keyed by the
// client's handle, and the Destroy message removes it. Creation makes the windows, registers the
// state, adds the controls, sends InitDialog and then shows the frame. Messages go through
// dialogWindowProc to the dialog's own procedure, which passes on to defaultDialogProc what it
// leaves alone. dismissDialog only marks the state and hides the frame; a modal run notices the
// mark, ends its loop and returns the result.
constexpr std::string_view kDialogClass = "@Dialog";

struct DialogState {
    int templateId = 0;
    DialogProc proc;
    Hwnd frame;
    // Set by dismissDialog and cleared by processDialog; the result field counts only while this
    // is set.
    bool dismissed = false;
    int result = 0;
    std::uint64_t shownOrder = 0;  // when it was last shown (0: never)
};

std::map<std::uint32_t, DialogState>& dialogs()
{
    static std::map<std::uint32_t, DialogState> d;
    return d;
}

std::uint64_t& showCounter()
{
    static std::uint64_t n = 0;
    return n;
}

// Gives null once the dialog is destroyed. Map entries do not move when other dialogs are added,
// so a pointer holds until its own entry is erased. Look it up again after any call that can run a
// dialog procedure, since that procedure may destroy the dialog.
DialogState* stateOf(Hwnd dialog)
{
    auto it = dialogs().find(dialog.value);
    return it == dialogs().end() ? nullptr : &it->second;
}

// The dialog window a handle stands for: the dialog itself or its frame.
Hwnd dialogOf(Hwnd hwnd)
{
    if (stateOf(hwnd))
        return hwnd;
    // Callers may pass the frame as well, because the state is filed under the client window only.
    if (isWindow(hwnd) && isFrame(hwnd)) {
        Hwnd client = frameClient(hwnd);
        if (stateOf(client))
            return client;
    }
    return kNoWindow;
}

// Until createDialog has registered the state, messages to a new client window go to
// defaultWindowProc, so the dialog's procedure does not see those sent while the window is being
// created.
MResult dialogWindowProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    DialogState* st = stateOf(hwnd);
    if (msg == Msg::Destroy && st) {
        DialogProc proc = st->proc;  // the procedure may outlive the entry
        // The entry goes before the procedure gets Destroy, so during that last message the dialog
        // calls already treat the handle as no dialog.
        dialogs().erase(hwnd.value);
        return proc ? proc(hwnd, msg, mp1, mp2) : 0;
    }
    if (!st || !st->proc)
        return st ? defaultDialogProc(hwnd, msg, mp1, mp2) : defaultWindowProc(hwnd, msg, mp1, mp2);
    // The call runs on a copy: the procedure may destroy its dialog, which erases the entry
    // holding the original while it is still executing.
    DialogProc proc = st->proc;
    return proc(hwnd, msg, mp1, mp2);
}

bool isFocusable(Hwnd h)
{
    auto kind = controlKind(h);
    if (!kind || !isWindowVisible(h) || !isWindowEnabled(h))
        return false;
    switch (*kind) {
    case ControlKind::GroupBox:
    case ControlKind::StaticText:
    case ControlKind::Icon: return false;
    default: return true;
    }
}

// The controls of a dialog in their creation order (bottom of the z-order
// first, as they were created one above the other).
std::vector<Hwnd> controlsInOrder(Hwnd dialog)
{
    std::vector<Hwnd> kids = childWindows(dialog);
    std::reverse(kids.begin(), kids.end());
    return kids;
}

void focusFirstControl(Hwnd dialog)
{
    std::vector<Hwnd> kids = controlsInOrder(dialog);
    for (Hwnd h : kids) {
        if (isFocusable(h)) {
            detail::moveFocus(h);
            return;
        }
    }
}

// Tab and Backtab: the next (previous) tab stop in creation order, or the
// next control that takes the focus when the dialog marks no tab stops.
// Entering a group of radio buttons lands on its checked one.
void moveTabFocus(Hwnd dialog, bool backwards)
{
    std::vector<Hwnd> all = controlsInOrder(dialog);
    std::vector<Hwnd> stops;
    // A marked tab stop that is hidden or disabled is left out here. If that leaves no stops at
    // all, the second pass takes the focusable controls whether marked or not.
    for (Hwnd h : all)
        if (isFocusable(h) && detail::controlTabStop(h))
            stops.push_back(h);
    if (stops.empty())
        for (Hwnd h : all)
            if (isFocusable(h))
                stops.push_back(h);
    if (stops.empty())
        return;
    const Hwnd focus = focusWindow();
    // Where the focus stands in the order (a radio button without a tab
    // stop stands at its group's stop).
    std::size_t at = std::size_t(std::find(stops.begin(), stops.end(), focus) - stops.begin());
    if (at == stops.size() && isChildOf(focus, dialog) && controlKind(focus) == ControlKind::RadioButton) {
        const int group = detail::controlGroup(focus);
        for (std::size_t i = 0; i < stops.size(); ++i)
            if (detail::controlGroup(stops[i]) == group)
                at = i;
    }
    std::size_t next;
    // With the focus outside the stops, Tab starts at the first and Backtab at the last. Otherwise
    // the step wraps: with three stops, Backtab from index 0 gives (0 + 2) % 3 = 2. Adding size -
    // 1 instead of subtracting 1 keeps the unsigned index from going below zero.
    if (at == stops.size())
        next = backwards ? stops.size() - 1 : 0;
    else
        next = (at + (backwards ? stops.size() - 1 : 1)) % stops.size();
    Hwnd target = stops[next];
    if (controlKind(target) == ControlKind::RadioButton) {
        for (Hwnd h : all)
            if (controlKind(h) == ControlKind::RadioButton && detail::controlGroup(h) == detail::controlGroup(target) &&
                isFocusable(h) && sendMessage(h, kMsgButtonQueryCheck))
                target = h;
    }
    detail::moveFocus(target);
}

// The arrow keys on a button: the previous or next control of its group
// that takes the focus; a radio button reached so is also chosen.
void moveInGroup(Hwnd dialog, bool backwards)
{
    const Hwnd focus = focusWindow();
    const int group = detail::controlGroup(focus);
    // Group 0 is what controlGroup returns for a window that is not a control, so the arrows do
    // nothing then.
    if (!group || !isChildOf(focus, dialog))
        return;
    std::vector<Hwnd> members;
    // The focused control is kept even if it no longer takes the focus, because its place is
    // needed to count from.
    for (Hwnd h : controlsInOrder(dialog))
        if (detail::controlGroup(h) == group && (h == focus || isFocusable(h)))
            members.push_back(h);
    auto it = std::find(members.begin(), members.end(), focus);
    if (members.size() < 2 || it == members.end())
        return;
    std::size_t i = std::size_t(it - members.begin());
    Hwnd target = members[(i + (backwards ? members.size() - 1 : 1)) % members.size()];
    // The focus moves before the click, so the notification the click causes finds the focus
    // already on the chosen button.
    detail::moveFocus(target);
    if (controlKind(target) == ControlKind::RadioButton)
        sendMessage(target, kMsgButtonClick);
}

Hwnd defaultButton(Hwnd dialog)
{
    for (Hwnd h : childWindows(dialog))
        if (controlKind(h) == ControlKind::PushButton && sendMessage(h, kMsgButtonIsDefault))
            return h;
    return kNoWindow;
}

// Called at the start of each createDialog; classes registered earlier are skipped, so repeated
// calls do no harm.
bool ensureClasses()
{
    if (!registerControlClasses())
        return false;
    if (!classRegistered(kDialogClass) && !registerClass(kDialogClass, dialogWindowProc, kClassClipChildren))
        return false;
    return true;
}

void showDialog(DialogState& st)
{
    setWindowPos(st.frame, kZTop, 0, 0, 0, 0, kSwpShow | kSwpZOrder | kSwpActivate);
    // Counts up on each showing, so a dialog shown again moves to the end of openDialogs.
    st.shownOrder = ++showCounter();
    // The dialog is Qt's active window too, so that focus changes inside it
    // reach its widgets at once rather than at some later activation.
    if (QWidget* top = windowWidget(st.frame))
        top->activateWindow();
}

// The windows a modal run disables: the owner's frame, or every other
// visible top-level window for an application-modal one.
std::vector<Hwnd> disableForModal(Hwnd owner, Hwnd frame, bool applicationModal)
{
    std::vector<Hwnd> disabled;
    auto disable = [&](Hwnd h) {
        // Only windows that were enabled are disabled and recorded. With nested modal dialogs, a
        // window the outer run disabled is not in the inner run's list, so it stays disabled when
        // the inner one ends.
        if (h && h != frame && h != kDesktop && isWindow(h) && isWindowEnabled(h)) {
            enableWindow(h, false);
            disabled.push_back(h);
        }
    };
    if (applicationModal) {
        for (Hwnd top : childWindows(kDesktop))
            if (isWindowVisible(top))
                disable(top);
    } else if (owner && owner != kDesktop && isWindow(owner)) {
        Hwnd f = frameOf(owner);
        disable(f ? f : owner);
    }
    return disabled;
}

// Runs until the dialog is dismissed, destroyed or ended by Quit. Only a dismissal yields the
// dialog's own result; the other two set an error text and return kDidError. The dialog is not
// destroyed here: runModalDialog does that, while processDialog leaves it to its caller.
int runModal(Hwnd dialog, Hwnd owner, bool applicationModal)
{
    DialogState* st = stateOf(dialog);
    if (!st) {
        setLastError("processDialog: the window is not a dialog");
        return kDidError;
    }
    Hwnd frame = st->frame;
    // A dialog its procedure ended while it was being made is not shown.
    if (st->dismissed)
        return st->result;
    if (!isWindowVisible(frame))
        showDialog(*st);
    std::vector<Hwnd> disabled = disableForModal(owner, frame, applicationModal);
    runModalLoop(dialog, [dialog] {
        // The state is looked up on each check, as a message handled in the loop may have
        // destroyed the dialog.
        DialogState* s = stateOf(dialog);
        return !s || s->dismissed;
    });
    // The owner is enabled again before it is activated below. Windows destroyed during the run
    // are passed over.
    for (auto it = disabled.rbegin(); it != disabled.rend(); ++it)
        if (isWindow(*it))
            enableWindow(*it, true);
    Hwnd back = owner && owner != kDesktop && isWindow(owner) ? frameOf(owner) : kNoWindow;
    if (back)
        setActiveWindow(back);
    st = stateOf(dialog);
    if (!st) {
        setLastError("the dialog was destroyed while it ran");
        return kDidError;
    }
    if (!st->dismissed) {
        setLastError("the dialog was ended by Quit");
        return kDidError;
    }
    return st->result;
}

}  // namespace

// For Char, returns 1 when the key was used and 0 when it was not. A dialog procedure calls this
// for messages it does not handle itself.
MResult defaultDialogProc(Hwnd dialog, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    // The command id becomes the dialog's result, so a button with id 5 ends the dialog with 5
    // unless the dialog's procedure handles Command itself.
    case Msg::Command: dismissDialog(dialog, shortLow(mp1)); return 0;
    case Msg::Close:
        // Close does not dismiss directly. The posted Command passes through the dialog's
        // procedure first, which can refuse or act on the cancel as it would for a cancel button.
        postMessage(dialog, Msg::Command, mpFromShort(kDidCancel), mpFromShort(std::uint16_t(CommandSource::Other)));
        return 0;
    case Msg::InitDialog: return 0;
    case Msg::Char: {
        KeyInfo k = decodeChar(mp1, mp2);
        if (k.keyUp() || k.alt() || !k.isVirtual())
            return 0;
        switch (k.key) {
        case VirtualKey::Enter:
        case VirtualKey::Newline: {
            Hwnd focus = focusWindow();
            // A focused push button wins over the default one. From any other control, Enter
            // presses the default button, if there is one and it is enabled.
            Hwnd target = isChildOf(focus, dialog) && focus != dialog && controlKind(focus) == ControlKind::PushButton
                              ? focus
                              : defaultButton(dialog);
            if (target && isWindowEnabled(target)) {
                sendMessage(target, kMsgButtonClick);
                return 1;
            }
            return 0;
        }
        case VirtualKey::Esc:
            postMessage(dialog, Msg::Command, mpFromShort(kDidCancel),
                        mpFromShort(std::uint16_t(CommandSource::Other)));
            return 1;
        case VirtualKey::Tab:
        case VirtualKey::Backtab: moveTabFocus(dialog, k.key == VirtualKey::Backtab || k.shift()); return 1;
        case VirtualKey::Up:
        case VirtualKey::Left:
        case VirtualKey::Down:
        case VirtualKey::Right: moveInGroup(dialog, k.key == VirtualKey::Up || k.key == VirtualKey::Left); return 1;
        default: return 0;
        }
    }
    case Msg::EraseBackground: return 1;
    default: return defaultWindowProc(dialog, msg, mp1, mp2);
    }
}

// Returns the client window, not the frame, or kNoWindow with an error text. The procedure may
// dismiss the dialog during InitDialog: the handle is still returned, but the dialog is not shown.
Hwnd createDialog(Hwnd owner, const DialogTemplate& t, DialogProc proc, const void* createData, bool show)
{
    if (!ensureClasses())
        return kNoWindow;
    std::uint32_t flags = 0;
    if (t.flags & kDlgTitleBar)
        flags |= kFrameTitleBar;
    if (t.flags & kDlgSysMenu)
        flags |= kFrameSysMenu;
    flags |= (t.flags & kDlgBorder) ? kFrameDlgBorder : kFrameBorder;
    StdWindowParams p;
    p.frameFlags = flags;
    p.frameStyle = 0;
    p.clientClass = kDialogClass;
    // The client is visible from the start and the frame is not, so showing or hiding the dialog
    // later concerns the frame alone.
    p.clientStyle = kStyleVisible;
    p.title = t.title;
    p.owner = owner == kDesktop ? kNoWindow : owner;
    StdWindow w = createStdWindow(p);
    if (!w.frame || !w.client) {
        setLastError("createDialog: dialog " + std::to_string(t.id) + ": " +
                     takeLastError().value_or("Error Info Block is Empty"));
        return kNoWindow;
    }
    // Registered before the controls are made, so that their notifications already reach the
    // dialog's procedure.
    DialogState& st = dialogs()[w.client.value];
    st.templateId = t.id;
    st.proc = proc;
    st.frame = w.frame;

    Rect client{t.x, t.y, t.x + t.cx, t.y + t.cy};
    if (t.flags & kDlgCentre) {
        Size d = desktopSize();
        // The far edges are computed from the near ones, so rounding cannot change the size: a
        // width of 301 on a desktop of 1024 gives 361 and 361 + 301 = 662.
        client = {(d.cx - t.cx) / 2, (d.cy - t.cy) / 2, (d.cx - t.cx) / 2 + t.cx, (d.cy - t.cy) / 2 + t.cy};
    }
    // The template measures the client area, so the frame's rectangle is worked out around it; if
    // that fails, the client rectangle itself is used.
    Rect frameRect = calcFrameRect(w.frame, client, false).value_or(client);
    setWindowPos(w.frame, kNoWindow, frameRect.left, frameRect.bottom, frameRect.width(), frameRect.height(),
                 kSwpMove | kSwpSize);

    // Creation order matters: Tab and the arrow keys follow it, and groups are numbered by it.
    for (const ControlTemplate& c : t.controls) {
        if (!createControl(w.client, c, w.client)) {
            // The reason is taken out before the windows are destroyed, as that could replace the
            // last error.
            std::string why = takeLastError().value_or("Error Info Block is Empty");
            destroyWindow(w.frame);
            setLastError("createDialog: dialog " + std::to_string(t.id) + ": " + why);
            return kNoWindow;
        }
    }

    Hwnd firstFocus = kNoWindow;
    for (Hwnd h : controlsInOrder(w.client)) {
        if (isFocusable(h)) {
            firstFocus = h;
            break;
        }
    }
    // mp1 offers the control that would get the focus. A nonzero answer says the procedure set the
    // focus itself, which is honoured below only if the focus really lies inside the dialog.
    MResult focused = sendMessage(w.client, Msg::InitDialog, mpFromHwnd(firstFocus), mpFromPointer(createData));
    DialogState* s = stateOf(w.client);
    if (!s) {  // the procedure destroyed its dialog
        setLastError("createDialog: dialog " + std::to_string(t.id) + " was destroyed while it was being made");
        return kNoWindow;
    }
    if (show && !s->dismissed) {
        showDialog(*s);
        // Lets the window system activate the dialog now, so the focus
        // events of its activation do not arrive after the program's first
        // own focus changes.
        processWindowEvents();
        // Processing events can run the dialog's procedure, so the dialog may be gone by now.
        if (!stateOf(w.client)) {
            setLastError("createDialog: dialog " + std::to_string(t.id) + " was destroyed while it was being shown");
            return kNoWindow;
        }
    }
    if (!focused || !isChildOf(focusWindow(), w.client))
        focusFirstControl(w.client);
    else
        detail::moveFocus(focusWindow());  // the widget takes the focus now that it is shown
    return w.client;
}

Hwnd loadDialog(Hwnd owner, int templateId, DialogProc proc, const void* createData)
{
    std::optional<DialogTemplate> t = findDialogTemplate(templateId);
    if (!t) {
        setLastError("loadDialog: " + takeLastError().value_or("dialog " + std::to_string(templateId) + " not found"));
        return kNoWindow;
    }
    return createDialog(owner, *t, std::move(proc), createData, true);
}

int dialogBox(Hwnd owner, int templateId, DialogProc proc, const void* createData)
{
    std::optional<DialogTemplate> t = findDialogTemplate(templateId);
    if (!t) {
        setLastError("dialogBox: " + takeLastError().value_or("dialog " + std::to_string(templateId) + " not found"));
        return kDidError;
    }
    return detail::runModalDialog(owner, *t, std::move(proc), createData, false);
}

int dialogBox(Hwnd owner, const DialogTemplate& t, DialogProc proc, const void* createData)
{
    return detail::runModalDialog(owner, t, std::move(proc), createData, false);
}

int detail::runModalDialog(Hwnd owner, const DialogTemplate& t, DialogProc proc, const void* createData,
                           bool applicationModal)
{
    Hwnd dialog = createDialog(owner, t, std::move(proc), createData, true);
    if (!dialog)
        return kDidError;
    int result = runModal(dialog, owner, applicationModal);
    // The state is missing if the dialog was destroyed during its run; then there is nothing left
    // to destroy.
    if (DialogState* st = stateOf(dialog)) {
        std::optional<std::string> error;
        // Saved across destroyWindow, whose Destroy handling may set or take the last error, so
        // the caller still gets the reason for kDidError.
        if (result == kDidError)
            error = takeLastError();
        destroyWindow(st->frame);
        if (error)
            setLastError(*error);
    }
    return result;
}

int processDialog(Hwnd dialog)
{
    Hwnd d = dialogOf(dialog);
    if (!d) {
        setLastError("processDialog: the window is not a dialog");
        return kDidError;
    }
    // A dialog dismissed before runs again.
    stateOf(d)->dismissed = false;
    // The owner is read from the frame, so the run disables the window the dialog was created for.
    return runModal(d, ownerWindow(stateOf(d)->frame), false);
}

// Accepts the dialog or its frame. The window and its state stay after this, so dialogResult can
// still read the result and processDialog can run the dialog again.
bool dismissDialog(Hwnd dialog, int result)
{
    Hwnd d = dialogOf(dialog);
    DialogState* st = stateOf(d);
    if (!st) {
        setLastError("dismissDialog: the window is not a dialog");
        return false;
    }
    st->dismissed = true;
    st->result = result;
    st->shownOrder = 0;
    showWindow(st->frame, false);
    // Wakes a modal loop that waits, so it sees the dialog ended.
    postMessage(d, Msg::Null);
    return true;
}

bool isDialog(Hwnd hwnd) { return dialogOf(hwnd) != kNoWindow; }

Hwnd dialogFrame(Hwnd dialog)
{
    DialogState* st = stateOf(dialogOf(dialog));
    return st ? st->frame : kNoWindow;
}

int dialogTemplateId(Hwnd dialog)
{
    DialogState* st = stateOf(dialogOf(dialog));
    return st ? st->templateId : 0;
}

std::string dialogTitle(Hwnd dialog)
{
    DialogState* st = stateOf(dialogOf(dialog));
    return st ? windowText(st->frame) : std::string{};
}

std::optional<int> dialogResult(Hwnd dialog)
{
    DialogState* st = stateOf(dialogOf(dialog));
    if (!st || !st->dismissed)
        return std::nullopt;
    return st->result;
}

std::vector<Hwnd> openDialogs()
{
    std::vector<std::pair<std::uint64_t, Hwnd>> shown;
    // Lists dialogs now open, the longest shown first. If A is shown, then B, and A is dismissed
    // and run again, their orders are 3 and 2 and the list is B, A.
    for (const auto& [value, st] : dialogs())
        if (!st.dismissed && st.shownOrder)
            shown.emplace_back(st.shownOrder, Hwnd{value});
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Hwnd> out;
    for (const auto& s : shown)
        out.push_back(s.second);
    return out;
}

}  // namespace platform
