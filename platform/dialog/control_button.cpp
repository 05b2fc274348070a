// Push buttons, radio buttons, check boxes and group boxes: their widgets,
// the click turned into Command or Clicked, a radio group's one checked
// button, and the button messages.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/dialog/control_internal.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace platform::controls {
namespace {

// Builds the button widgets and turns their clicks into messages: a push button posts Command to
// its notify target, the other clickable kinds settle their check and then notify Clicked.
// buildButton picks the builder by kind, the builder connects the click handler, and buttonMessage
// later works on the same widget through its ControlState. The handler finds that state by handle
// at each click, so a click without a state does nothing. The byPointer mark is used up by one
// click.
void connectButton(Hwnd hwnd, QAbstractButton* button, ControlKind kind, std::uint32_t style)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [hwnd, kind, style, button](bool checked) {
        ControlState* st = stateOf(hwnd);
        if (!st)
            return;
        const bool pointer = st->byPointer;
        st->byPointer = false;
        if (kind == ControlKind::PushButton) {
            postMessage(notifyTarget(hwnd), Msg::Command, mpFromShort(std::uint16_t(windowId(hwnd))),
                        mpFromShorts(static_cast<std::uint16_t>(CommandSource::PushButton), pointer ? 1 : 0));
            return;
        }
        if (style & kBtnManual) {
            // The owner decides: the click only notifies.
            QSignalBlocker block(button);
            // Qt has already toggled the button when it emits clicked, so the opposite of the new
            // state restores the old one: an unchecked box arrives with true and is set back to
            // false.
            button->setChecked(!checked);
        } else if (kind == ControlKind::RadioButton) {
            QSignalBlocker block(button);
            // Clicking a checked radio button toggles it off, since Qt's exclusiveness is
            // disabled; this keeps it checked.
            button->setChecked(true);
            for (auto& [value, other] : states()) {
                // Only radio buttons with the same parent and the same group number give way.
                if (value != hwnd.value && other.kind == ControlKind::RadioButton && other.parent == st->parent &&
                    other.group == st->group && other.widget) {
                    if (auto* b = qobject_cast<QAbstractButton*>(other.widget.data()))
                        b->setChecked(false);
                }
            }
        }
        // Comes after the checks have settled, so an owner that queries them on Clicked sees the
        // new state.
        notify(hwnd, Notify::Clicked);
    });
}

QWidget* buildPushButton(Hwnd hwnd, const ControlCreateData& data, const std::string& text, ControlState& st)
{
    auto* b = new QPushButton(buttonText(text));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::StrongFocus);
    st.isDefault = data.style & kBtnDefault;
    // Mirrors isDefault on the widget; setDefault must keep the two in step.
    b->setProperty("kestrelDefault", st.isDefault);
    connectButton(hwnd, b, data.kind, data.style);
    return b;
}

QWidget* buildRadioButton(Hwnd hwnd, const ControlCreateData& data, const std::string& text)
{
    auto* b = new QRadioButton(buttonText(text));
    // Qt would treat all radio buttons of one parent as a single group; here the group number in
    // the state decides, so a parent can hold several groups.
    b->setAutoExclusive(false);
    connectButton(hwnd, b, data.kind, data.style);
    return b;
}

QWidget* buildCheckBox(Hwnd hwnd, const ControlCreateData& data, const std::string& text)
{
    auto* b = new QCheckBox(buttonText(text));
    connectButton(hwnd, b, data.kind, data.style);
    return b;
}

QWidget* buildGroupBox(const std::string& text)
{
    auto* g = new QGroupBox(toQt(text));
    g->setAttribute(Qt::WA_TransparentForMouseEvents);
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}

MResult click(ControlState& st, QAbstractButton& b)
{
    // Cleared first because click() runs the handler before it returns, and a click by message
    // must not count as a pointer click.
    st.byPointer = false;
    b.click();
    return 1;
}

MResult setCheck(QAbstractButton& b, bool checked)
{
    QSignalBlocker block(&b);
    // setChecked does not emit clicked, so a check set by message neither notifies the owner nor
    // unchecks the rest of a radio group.
    b.setChecked(checked);
    return 1;
}

MResult queryCheck(const QAbstractButton& b) { return b.isCheckable() && b.isChecked() ? 1 : 0; }

MResult setDefault(ControlState& st, QAbstractButton& b, bool isDefault)
{
    if (st.kind != ControlKind::PushButton)
        return 0;
    st.isDefault = isDefault;
    b.setProperty("kestrelDefault", st.isDefault);
    b.setStyleSheet(b.styleSheet());  // re-polish for the property
    return 1;
}

}  // namespace

QWidget* buildButton(Hwnd hwnd, const ControlCreateData& data, const std::string& text, ControlState& st)
{
    switch (data.kind) {
    case ControlKind::PushButton: return buildPushButton(hwnd, data, text, st);
    case ControlKind::RadioButton: return buildRadioButton(hwnd, data, text);
    case ControlKind::CheckBox: return buildCheckBox(hwnd, data, text);
    case ControlKind::GroupBox: return buildGroupBox(text);
    default: return nullptr;
    }
}

MResult buttonMessage(ControlState& st, Msg msg, MParam mp1)
{
    // The cast also gives null for a group box, which is no QAbstractButton, so its button
    // messages answer 0.
    auto* b = qobject_cast<QAbstractButton*>(st.widget.data());
    if (!b)
        return 0;
    switch (code(msg)) {
    case code(kMsgButtonClick): return click(st, *b);
    case code(kMsgButtonSetCheck): return setCheck(*b, boolOf(mp1));
    case code(kMsgButtonQueryCheck): return queryCheck(*b);
    case code(kMsgButtonSetDefault): return setDefault(st, *b, boolOf(mp1));
    case code(kMsgButtonIsDefault): return st.isDefault ? 1 : 0;
    default: return 0;
    }
}

void showButtonText(ControlState& st, std::string_view text)
{
    QWidget* w = st.widget.data();
    if (!w)
        return;
    // The static casts rely on buildButton having chosen the widget class by the same kind.
    if (st.kind == ControlKind::GroupBox)
        static_cast<QGroupBox*>(w)->setTitle(toQt(text));
    else
        static_cast<QAbstractButton*>(w)->setText(buttonText(text));
}

}  // namespace platform::controls
