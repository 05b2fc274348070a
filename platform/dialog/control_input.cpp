// The controls' keyboard, pointer and focus events that their widgets'
// signals do not tell: who clicked, Enter and Esc for the dialog, Tab and
// the arrows through the dialog's tab stops and groups, refused typing,
// the end of a scroll, and the focus notifications.
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

#include "platform/dialog/control_internal.h"
#include "platform/win/keys.h"
#include "platform/win/widget_host.h"
#include "platform/win/window.h"

namespace platform::controls {
namespace {

// A key press that ends at the dialog: Enter and Esc go to the control's
// window as Char messages (and on to the dialog), not to the widget.
bool forwardDialogKey(Hwnd hwnd, QKeyEvent* e)
{
    VirtualKey vk = VirtualKey::None;
    std::uint16_t ch = 0;
    switch (e->key()) {
    case Qt::Key_Return:
        vk = VirtualKey::Enter;
        ch = '\r';
        break;
    case Qt::Key_Enter:
        vk = VirtualKey::Newline;
        ch = '\r';
        break;
    case Qt::Key_Escape:
        vk = VirtualKey::Esc;
        ch = 0x1B;
        break;
    default: return false;
    }
    std::uint16_t flags = kCharFlagVirtualKey | kCharFlagChar;
    if (e->modifiers() & Qt::ShiftModifier)
        flags |= kCharFlagShift;
    if (e->modifiers() & Qt::ControlModifier)
        flags |= kCharFlagCtrl;
    if (e->modifiers() & Qt::AltModifier)
        flags |= kCharFlagAlt;
    if (e->isAutoRepeat())
        flags |= kCharFlagRepeat;
    runInProgram([hwnd, flags, ch, vk] {
        if (isWindow(hwnd))
            sendMessage(hwnd, Msg::Char, charMp1(flags), charMp2(ch, vk));
    });
    return true;
}

// Tab and Backtab move through the dialog's tab stops, and the arrow keys
// through a group of buttons: the dialog does it (defaultDialogProc), so
// they go to the control's window as Char messages.
bool forwardMoveKey(Hwnd hwnd, ControlKind kind, QKeyEvent* e)
{
    VirtualKey vk = VirtualKey::None;
    const bool button =
        kind == ControlKind::PushButton || kind == ControlKind::RadioButton || kind == ControlKind::CheckBox;
    switch (e->key()) {
    case Qt::Key_Tab: vk = (e->modifiers() & Qt::ShiftModifier) ? VirtualKey::Backtab : VirtualKey::Tab; break;
    case Qt::Key_Backtab: vk = VirtualKey::Backtab; break;
    case Qt::Key_Up: vk = button ? VirtualKey::Up : VirtualKey::None; break;
    case Qt::Key_Down: vk = button ? VirtualKey::Down : VirtualKey::None; break;
    case Qt::Key_Left: vk = button ? VirtualKey::Left : VirtualKey::None; break;
    case Qt::Key_Right: vk = button ? VirtualKey::Right : VirtualKey::None; break;
    default: break;
    }
    if (vk == VirtualKey::None || (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
        return false;
    std::uint16_t flags = kCharFlagVirtualKey;
    if (vk == VirtualKey::Backtab || (e->modifiers() & Qt::ShiftModifier))
        flags |= kCharFlagShift;
    runInProgram([hwnd, flags, vk] {
        if (isWindow(hwnd))
            sendMessage(hwnd, Msg::Char, charMp1(flags),
                        charMp2(vk == VirtualKey::Tab || vk == VirtualKey::Backtab ? '\t' : 0, vk));
    });
    return true;
}

bool isEnterKey(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// The selection of a list box follows its cursor: while nothing is selected
// Up and Down select the item the cursor is on (the first item when it is on
// none) rather than moving past it unselected; Home and End select the first
// and the last item even when the cursor is already there.
bool selectCursorItem(ControlState& st, QKeyEvent* ke)
{
    auto* l = qobject_cast<QListWidget*>(st.widget.data());
    if (!l || l->count() == 0 || !l->selectedItems().isEmpty() ||
        (ke->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
        return false;
    int row = 0;
    switch (ke->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: row = l->currentRow() < 0 ? 0 : l->currentRow(); break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = l->count() - 1; break;
    default: return false;
    }
    l->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    l->scrollToItem(l->item(row));
    return true;
}

bool isScrollBar(const ControlState& st)
{
    return st.kind == ControlKind::HScrollBar || st.kind == ControlKind::VScrollBar;
}

class ControlFilter : public QObject {
public:
    explicit ControlFilter(Hwnd hwnd, QObject* parent) : QObject(parent), m_hwnd(hwnd) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        ControlState* st = stateOf(m_hwnd);
        if (!st)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: return onMouseButton(*st, false);
        case QEvent::MouseButtonRelease: return onMouseButton(*st, true);
        case QEvent::KeyPress: return onKeyPress(*st, static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease: return onKeyRelease(*st, static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn: return onFocus(*st, true);
        case QEvent::FocusOut: return onFocus(*st, false);
        default: return false;
        }
    }

private:
    bool onMouseButton(ControlState& st, bool release)
    {
        st.byPointer = true;
        if (isScrollBar(st)) {
            auto* bar = qobject_cast<QScrollBar*>(st.widget.data());
            if (release && bar && !bar->isSliderDown())
                notifyScroll(m_hwnd, ScrollCommand::EndScroll, bar->value());
        }
        return false;
    }

    bool onKeyPress(ControlState& st, QKeyEvent* ke)
    {
        st.byPointer = false;
        if (st.kind == ControlKind::ListBox && isEnterKey(ke)) {
            if (!ke->isAutoRepeat())
                notify(m_hwnd, Notify::ListEnter, MParam(0));
            return true;
        }
        if (st.kind == ControlKind::ListBox && selectCursorItem(st, ke))
            return true;
        if (st.kind == ControlKind::EntryField && !ke->text().isEmpty() && ke->text()[0].isPrint()) {
            auto* edit = qobject_cast<QLineEdit*>(st.widget.data());
            if (edit && !edit->hasSelectedText() && edit->text().size() >= edit->maxLength())
                notify(m_hwnd, Notify::EntryOverflow);
        }
        return forwardDialogKey(m_hwnd, ke) || forwardMoveKey(m_hwnd, st.kind, ke);
    }

    bool onKeyRelease(ControlState& st, QKeyEvent* ke)
    {
        if (!isScrollBar(st) || ke->isAutoRepeat())
            return false;
        switch (ke->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (auto* bar = qobject_cast<QScrollBar*>(st.widget.data()))
                notifyScroll(m_hwnd, ScrollCommand::EndScroll, bar->value());
            break;
        default: break;
        }
        return false;
    }

    bool onFocus(ControlState& st, bool in)
    {
        if (st.kind == ControlKind::EntryField)
            notify(m_hwnd, in ? Notify::EntrySetFocus : Notify::EntryKillFocus);
        else if (st.kind == ControlKind::ListBox)
            notify(m_hwnd, in ? Notify::ListSetFocus : Notify::ListKillFocus);
        return false;
    }

    Hwnd m_hwnd;
};

}  // namespace

void watchControlInput(Hwnd hwnd, QWidget* widget) { widget->installEventFilter(new ControlFilter(hwnd, widget)); }

}  // namespace platform::controls
