// The control classes: their registration, the one window procedure of
// every control (creating its widget by kind, its messages by kind), the
// class styles of a template, creating a control, and the control state
// the dialogs ask for (group, tab stop, focus).
#include "platform/dialog/controls.h"

#include <QLineEdit>
#include <QWidget>

#include "platform/core/error.h"
#include "platform/dialog/control_internal.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/win/message.h"
#include "platform/win/widget_host.h"
#include "platform/win/window.h"

namespace platform {
namespace controls {
namespace {

QWidget* buildWidget(Hwnd hwnd, const ControlCreateData& data, const std::string& text, ControlState& st)
{
    switch (data.kind) {
    case ControlKind::PushButton:
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
    case ControlKind::GroupBox: return buildButton(hwnd, data, text, st);
    case ControlKind::StaticText:
    case ControlKind::Icon: return buildStatic(data, text);
    case ControlKind::EntryField: return buildEntry(hwnd, data, text);
    case ControlKind::ListBox: return buildList(hwnd);
    case ControlKind::HScrollBar:
    case ControlKind::VScrollBar: return buildScrollBar(hwnd, data);
    }
    return nullptr;
}

// Sets what the control shows for a window text set through the layer.
void showText(Hwnd hwnd, ControlState& st, std::string_view text)
{
    switch (st.kind) {
    case ControlKind::PushButton:
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
    case ControlKind::GroupBox: return showButtonText(st, text);
    case ControlKind::StaticText: return showStaticText(st, text);
    case ControlKind::EntryField: return showEntryText(hwnd, st, text);
    default: return;
    }
}

MResult onCreate(ControlKind defaultKind, Hwnd hwnd, MParam mp1)
{
    ControlCreateData data;
    data.kind = defaultKind;
    if (auto* given = pointerOf<const ControlCreateData>(mp1))
        data = *given;
    ControlState st;
    st.kind = data.kind;
    st.style = data.style;
    st.parent = parentWindow(hwnd);
    st.tabStop = data.tabStop;
    int& counter = groupCounters()[st.parent.value];
    if (counter == 0)
        counter = 1;
    st.group = counter;
    QWidget* w = buildWidget(hwnd, data, windowText(hwnd), st);
    if (!w) {
        setLastError("createControl: control " + std::to_string(windowId(hwnd)) + " has no widget for its kind");
        return 1;
    }
    detail::applyControlLook(w);
    // Installed before the layer's own filter, so that one (which keeps
    // input from controls under a modal dialog) sees events first.
    watchControlInput(hwnd, w);
    st.widget = w;
    states()[hwnd.value] = st;
    if (!attachWidget(hwnd, w)) {
        states().erase(hwnd.value);
        delete w;
        return 1;
    }
    return 0;
}

MResult onDestroy(Hwnd hwnd)
{
    states().erase(hwnd.value);
    return 0;
}

bool isControlMessage(Msg msg)
{
    const auto n = static_cast<std::uint32_t>(msg);
    return n >= static_cast<std::uint32_t>(Msg::ControlFirst) && n <= static_cast<std::uint32_t>(Msg::ControlLast);
}

// A control message, handled by the control's kind.
MResult onControlMessage(ControlState& st, Msg msg, MParam mp1, MParam mp2)
{
    switch (st.kind) {
    case ControlKind::PushButton:
    case ControlKind::RadioButton:
    case ControlKind::CheckBox: return buttonMessage(st, msg, mp1);
    case ControlKind::EntryField: return entryMessage(st, msg, mp1);
    case ControlKind::ListBox: return listMessage(st, msg, mp1, mp2);
    case ControlKind::HScrollBar:
    case ControlKind::VScrollBar: return scrollMessage(st, msg, mp1, mp2);
    default: return 0;
    }
}

MResult onChar(const ControlState& st, Hwnd hwnd, MParam mp1, MParam mp2)
{
    if (st.kind == ControlKind::ListBox)
        return listChar(hwnd, mp1, mp2);
    return defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
}

MResult onOther(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    ControlState* st = stateOf(hwnd);
    if (st && isControlMessage(msg))
        return onControlMessage(*st, msg, mp1, mp2);
    if (st && msg == Msg::Char)
        return onChar(*st, hwnd, mp1, mp2);
    return defaultWindowProc(hwnd, msg, mp1, mp2);
}

MResult controlProc(ControlKind defaultKind, Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    case Msg::Create: return onCreate(defaultKind, hwnd, mp1);
    case Msg::Destroy: return onDestroy(hwnd);
    default: return onOther(hwnd, msg, mp1, mp2);
    }
}

constexpr std::uint32_t classStyleOf(const ControlTemplate& c)
{
    std::uint32_t s = 0;
    switch (c.kind) {
    case ControlKind::PushButton: s = kBtnPush | ((c.style & kCtlDefault) ? kBtnDefault : 0); break;
    case ControlKind::RadioButton: s = kBtnRadio; break;
    case ControlKind::CheckBox: s = kBtnCheck; break;
    case ControlKind::GroupBox: s = kBtnGroupBox; break;
    case ControlKind::StaticText:
        s = ((c.style & kCtlCentre) ? kStaticCentre : 0) | ((c.style & kCtlRight) ? kStaticRight : 0) |
            ((c.style & kCtlWrap) ? kStaticWrap : 0);
        break;
    case ControlKind::Icon: s = kStaticIcon; break;
    case ControlKind::EntryField:
        s = ((c.style & kCtlUpper) ? kEntryUpper : 0) | ((c.style & kCtlReadOnly) ? kEntryReadOnly : 0);
        break;
    case ControlKind::ListBox: s = (c.style & kCtlSorted) ? kListSorted : 0; break;
    case ControlKind::HScrollBar: break;
    case ControlKind::VScrollBar: s = kScrollVertical; break;
    }
    if ((c.kind == ControlKind::RadioButton || c.kind == ControlKind::CheckBox) && (c.style & kCtlManual))
        s |= kBtnManual;
    return s;
}

std::string_view classOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
    case ControlKind::GroupBox: return kButtonClass;
    case ControlKind::StaticText:
    case ControlKind::Icon: return kStaticClass;
    case ControlKind::EntryField: return kEntryClass;
    case ControlKind::ListBox: return kListBoxClass;
    case ControlKind::HScrollBar:
    case ControlKind::VScrollBar: return kScrollBarClass;
    }
    return kStaticClass;
}

}  // namespace
}  // namespace controls

using namespace controls;

namespace detail {

bool moveFocus(Hwnd hwnd)
{
    if (!setFocus(hwnd))
        return false;
    // A move by the keyboard: the window shows focus frames from now on (the
    // desktop style draws them on buttons only after such a move).
    if (ControlState* st = stateOf(hwnd); st && st->widget) {
        st->widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        st->widget->update();
    }
    // The widget's focus event has left a task that brings the focus back
    // to it if it is not there; it runs now, while it is, so that a later
    // focus change does not meet it.
    Message pending;
    peekMessage(pending, {}, false);
    return true;
}

int controlGroup(Hwnd control)
{
    ControlState* st = stateOf(control);
    return st ? st->group : 0;
}

bool controlTabStop(Hwnd control)
{
    ControlState* st = stateOf(control);
    return st && st->tabStop;
}

}  // namespace detail

// --- Public calls -------------------------------------------------------------------------

bool registerControlClasses()
{
    // setWindowText on a control shows the text on its widget. An entry
    // field that already holds the text is left alone: that is its own
    // typing coming back, and setting it again would move the cursor.
    // A frame's scroll bars are scroll bar controls.
    static const bool hooksInstalled = [] {
        setHostedTextHook([](Hwnd h, const std::string& text) {
            ControlState* st = stateOf(h);
            if (!st)
                return;
            if (auto* e = widgetOf<QLineEdit>(h, ControlKind::EntryField); e && fromQt(e->text()) == text)
                return;
            showText(h, *st, text);
        });
        setFrameScrollBarMaker([](Hwnd frame, int id, bool vertical, Hwnd owner) {
            ControlTemplate t;
            t.kind = vertical ? ControlKind::VScrollBar : ControlKind::HScrollBar;
            t.id = id;
            return createControl(frame, t, owner);
        });
        return true;
    }();
    (void)hooksInstalled;
    struct ClassEntry {
        std::string_view name;
        ControlKind kind;
    };
    static const ClassEntry kClasses[] = {
        {kButtonClass, ControlKind::PushButton},    {kStaticClass, ControlKind::StaticText},
        {kEntryClass, ControlKind::EntryField},     {kListBoxClass, ControlKind::ListBox},
        {kScrollBarClass, ControlKind::HScrollBar},
    };
    for (const ClassEntry& c : kClasses) {
        if (classRegistered(c.name))
            continue;
        ControlKind kind = c.kind;
        if (!registerClass(c.name, [kind](Hwnd h, Msg m, MParam a, MParam b) { return controlProc(kind, h, m, a, b); }))
            return false;
    }
    return true;
}

Hwnd createControl(Hwnd parent, const ControlTemplate& c, Hwnd owner)
{
    if (!registerControlClasses())
        return kNoWindow;
    ControlCreateData data;
    data.kind = c.kind;
    data.style = classStyleOf(c);
    data.textLimit = c.textLimit;
    data.tabStop = c.style & kCtlTabStop;
    {
        // A group starts at a control marked so, and at the first of a window.
        int& counter = groupCounters()[parent.value];
        if (counter == 0 || (c.style & kCtlGroup))
            ++counter;
    }
    std::uint32_t style = data.style;
    if (!(c.style & kCtlHidden))
        style |= kStyleVisible;
    if (c.style & kCtlDisabled)
        style |= kStyleDisabled;
    if (c.style & kCtlGroup)
        style |= kStyleGroup;
    if (c.style & kCtlTabStop)
        style |= kStyleTabStop;
    CreateParams p;
    p.parent = parent;
    p.className = classOf(c.kind);
    p.text = c.text;
    p.style = style;
    p.pos = {c.x, c.y, c.cx, c.cy};
    p.owner = owner ? owner : parent;
    p.id = c.id;
    p.createData = &data;
    Hwnd h = createWindow(p);
    if (!h)
        setLastError("createControl: control " + std::to_string(c.id) + ": " +
                     takeLastError().value_or("Error Info Block is Empty"));
    return h;
}

Hwnd createScrollBar(Hwnd parent, int id, const WindowPos& pos, bool vertical, bool visible)
{
    ControlTemplate c;
    c.kind = vertical ? ControlKind::VScrollBar : ControlKind::HScrollBar;
    c.id = id;
    c.x = pos.x, c.y = pos.y, c.cx = pos.cx, c.cy = pos.cy;
    if (!visible)
        c.style |= kCtlHidden;
    return createControl(parent, c, parent);
}

}  // namespace platform
