// The calls that reach a control: by dialog and id (texts, enabling,
// focus, checks, radio groups, limits) and by handle (texts, list items,
// scroll bar range, position and thumb), each sending the control's message.
#include "platform/dialog/controls.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "platform/core/error.h"
#include "platform/dialog/control_internal.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace platform {

using namespace controls;

// Gives the program its calls on controls. Those that take a dialog and an id find the child
// through dialogItem, where the first child with that id wins and a miss leaves an error text;
// those that take a handle use it directly. Numbers are packed into the halves of message
// parameters and unpacked from the result, while list texts travel as pointers.
Hwnd dialogItem(Hwnd dialog, int id)
{
    if (!isWindow(dialog)) {
        setLastError("dialogItem: control " + std::to_string(id) + ": the window does not exist");
        return kNoWindow;
    }
    for (Hwnd child : childWindows(dialog))
        if (windowId(child) == id)
            return child;
    setLastError("dialogItem: control " + std::to_string(id) + " not found in window \"" + windowText(dialog) + "\"");
    return kNoWindow;
}

MResult sendItemMessage(Hwnd dialog, int id, Msg msg, MParam mp1, MParam mp2)
{
    Hwnd h = dialogItem(dialog, id);
    // A missing control answers 0, just like a control that answers 0 itself; only the error text
    // tells them apart.
    return h ? sendMessage(h, msg, mp1, mp2) : 0;
}

bool setControlText(Hwnd control, std::string_view text)
{
    // The control's widget follows through the hosted-text hook.
    return setWindowText(control, text);
}

std::string controlText(Hwnd control)
{
    // An entry field is read from its widget, which holds what is typed; other controls answer
    // with their window text.
    if (auto* e = widgetOf<QLineEdit>(control, ControlKind::EntryField))
        return fromQt(e->text());
    return windowText(control);
}

bool setItemText(Hwnd dialog, int id, std::string_view text)
{
    Hwnd h = dialogItem(dialog, id);
    return h && setControlText(h, text);
}

std::optional<std::string> itemText(Hwnd dialog, int id)
{
    Hwnd h = dialogItem(dialog, id);
    // Nothing means there is no such control; a control without text gives an empty string.
    if (!h)
        return std::nullopt;
    return controlText(h);
}

bool enableItem(Hwnd dialog, int id, bool enable)
{
    Hwnd h = dialogItem(dialog, id);
    return h && enableWindow(h, enable);
}

bool showItem(Hwnd dialog, int id, bool show)
{
    Hwnd h = dialogItem(dialog, id);
    return h && showWindow(h, show);
}

bool setItemFocus(Hwnd dialog, int id)
{
    Hwnd h = dialogItem(dialog, id);
    return h && detail::moveFocus(h);
}

bool setButtonCheck(Hwnd dialog, int id, bool checked)
{
    // The result tells whether a button took the message, not whether it is checked.
    return sendItemMessage(dialog, id, kMsgButtonSetCheck, mpFromBool(checked)) != 0;
}

bool isButtonChecked(Hwnd dialog, int id) { return sendItemMessage(dialog, id, kMsgButtonQueryCheck) != 0; }

// Any control of the group will do as anyId, checked or not: its state supplies the group number,
// and the dialog's children are searched for the checked radio button with that number.
std::optional<int> checkedRadio(Hwnd dialog, int anyId)
{
    Hwnd h = dialogItem(dialog, anyId);
    ControlState* st = h ? stateOf(h) : nullptr;
    if (!st)
        return std::nullopt;
    for (Hwnd child : childWindows(dialog)) {
        ControlState* o = stateOf(child);
        // The kind and widget tests must come before the static cast, which relies on both.
        if (o && o->kind == ControlKind::RadioButton && o->group == st->group && o->widget &&
            static_cast<QAbstractButton*>(o->widget.data())->isChecked())
            return windowId(child);
    }
    return std::nullopt;
}

bool setEntryLimit(Hwnd dialog, int id, int limit)
{
    // Clamped before narrowing to 16 bits: 70000 becomes 65535, where a plain cast would wrap to
    // 4464.
    return sendItemMessage(dialog, id, kMsgEntrySetLimit, mpFromShort(std::uint16_t(std::clamp(limit, 0, 0xFFFF)))) !=
           0;
}

int listInsertItem(Hwnd list, int index, std::string_view text)
{
    // The message carries the address of this call's own parameter, so a handler must not keep the
    // pointer. The cast through a signed 32-bit integer brings a negative answer back as negative.
    return int(std::int32_t(sendMessage(list, kMsgListInsertItem, mpFromSShorts(index, 0), mpFromPointer(&text))));
}

int listDeleteItem(Hwnd list, int index) { return int(sendMessage(list, kMsgListDeleteItem, mpFromSShorts(index, 0))); }

bool listDeleteAll(Hwnd list) { return sendMessage(list, kMsgListDeleteAll) != 0; }

bool listSelectItem(Hwnd list, int index, bool select)
{
    return sendMessage(list, kMsgListSelectItem, mpFromSShorts(index, 0), mpFromBool(select)) != 0;
}

int listSelection(Hwnd list)
{
    // Tested first because a 0 from a handle that is no control would read as an item index.
    if (!stateOf(list))
        return kListNone;
    return int(std::int32_t(sendMessage(list, kMsgListQuerySelection)));
}

int listItemCount(Hwnd list) { return int(sendMessage(list, kMsgListQueryCount)); }

std::optional<std::string> listItemText(Hwnd list, int index)
{
    std::string out;
    // The handler writes the text through the pointer; a result of 0 means it delivered none.
    if (!sendMessage(list, kMsgListQueryItemText, mpFromSShorts(index, 0), mpFromPointer(&out)))
        return std::nullopt;
    return out;
}

std::vector<std::string> listItems(Hwnd list)
{
    std::vector<std::string> items;
    const int n = listItemCount(list);
    // An item without text still adds an empty string, so positions here match the list's indexes.
    for (int i = 0; i < n; ++i)
        items.push_back(listItemText(list, i).value_or(std::string{}));
    return items;
}

bool scrollSetBar(Hwnd bar, int position, int first, int last)
{
    // Position and range travel as signed halves, so negative values keep their sign.
    return sendMessage(bar, kMsgScrollSetBar, mpFromSShorts(position, 0), mpFromSShorts(first, last)) != 0;
}

bool scrollSetPos(Hwnd bar, int position)
{
    return sendMessage(bar, kMsgScrollSetPos, mpFromSShorts(position, 0)) != 0;
}

int scrollPos(Hwnd bar) { return sshortLow(sendMessage(bar, kMsgScrollQueryPos)); }

std::pair<int, int> scrollRange(Hwnd bar)
{
    MResult r = sendMessage(bar, kMsgScrollQueryRange);
    return {sshortLow(r), sshortHigh(r)};
}

bool scrollSetThumb(Hwnd bar, int visible, int total)
{
    // Each number is clamped by itself, so the ratio can shift: 100 of 40000 is sent as 100 of
    // 32767.
    return sendMessage(bar, kMsgScrollSetThumb,
                       mpFromShorts(std::uint16_t(std::clamp(visible, 0, 0x7FFF)),
                                    std::uint16_t(std::clamp(total, 0, 0x7FFF)))) != 0;
}

std::pair<int, int> scrollThumb(Hwnd bar)
{
    MResult r = sendMessage(bar, kMsgScrollQueryThumb);
    // Unsigned halves are enough, since scrollSetThumb sends nothing below 0.
    return {shortLow(r), shortHigh(r)};
}

std::optional<ControlKind> controlKind(Hwnd hwnd)
{
    ControlState* st = stateOf(hwnd);
    // A handle without a control state, such as a plain window, has no kind.
    if (!st)
        return std::nullopt;
    return st->kind;
}

}  // namespace platform
