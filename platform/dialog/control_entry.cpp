// Entry fields: a one-line edit kept in the code page (upper-cased when
// asked), its text limit, selection and changed flag, the window text kept
// with what is typed, and typing as the test driver does it.
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

#include "platform/core/cp437.h"
#include "platform/dialog/control_internal.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/win/window.h"

namespace platform::controls {
namespace {

// Keeps an entry field's text in the code page, upper-cased when asked.
class EntryValidator : public QValidator {
public:
    EntryValidator(bool upper, QObject* parent) : QValidator(parent), m_upper(upper) {}

    // Judges the whole text after an edit, not the single key. One character outside the code
    // page, or a control character, makes the edit Invalid and the field refuses it.
    State validate(QString& input, int& pos) const override
    {
        (void)pos;
        QString out;
        // Whole code points are walked, so a surrogate pair is judged as one character.
        for (char32_t c : input.toUcs4()) {
            if (!cp437::representable(c) || c < 0x20)
                return Invalid;
            unsigned char b = cp437::fromUnicode(c);
            if (m_upper)
                b = cp437::toUpper(b);
            // Going through the byte and back applies the upper-casing: U+00E4 is byte 84, becomes
            // 8E and returns as U+00C4.
            char32_t u = cp437::toUnicode(b);
            out += QString::fromUcs4(&u, 1);
        }
        // The cursor position needs no change, as each character was replaced by exactly one.
        input = out;
        return Acceptable;
    }

private:
    bool m_upper;
};

MResult setLimit(QLineEdit& e, MParam mp1)
{
    // Qt also cuts text already in the field to a smaller limit.
    e.setMaxLength(std::max(0, int(shortLow(mp1))));
    return 1;
}

MResult setSelection(QLineEdit& e, MParam mp1)
{
    int len = int(e.text().size());
    int first = std::clamp(int(shortLow(mp1)), 0, len);
    // The end is clamped from the start upward, so a reversed range becomes empty. With five
    // characters, 2 to 9 selects three from 2, and 4 to 1 only puts the cursor at 4.
    int last = std::clamp(int(shortHigh(mp1)), first, len);
    e.setSelection(first, last - first);
    if (last == first)
        e.setCursorPosition(first);
    return 1;
}

MResult querySelection(const QLineEdit& e)
{
    // With nothing selected, both halves hold the cursor position, the same form as an empty
    // range.
    if (!e.hasSelectedText())
        return mpFromShorts(std::uint16_t(e.cursorPosition()), std::uint16_t(e.cursorPosition()));
    int first = e.selectionStart();
    return mpFromShorts(std::uint16_t(first), std::uint16_t(first + e.selectedText().size()));
}

MResult queryChanged(ControlState& st)
{
    bool was = st.changed;
    // Asking clears the flag, so the answer covers the time since the last query.
    st.changed = false;
    return was ? 1 : 0;
}

MResult setReadOnly(QLineEdit& e, bool readOnly)
{
    e.setReadOnly(readOnly);
    return 1;
}

}  // namespace

QWidget* buildEntry(Hwnd hwnd, const ControlCreateData& data, const std::string& text)
{
    auto* e = new QLineEdit;
    // The limit is set before the text, so an initial text that is too long is cut.
    e->setMaxLength(std::max(0, data.textLimit));
    e->setValidator(new EntryValidator(data.style & kEntryUpper, e));
    e->setReadOnly(data.style & kEntryReadOnly);
    e->setText(toQt(text));
    // Connected after the initial text is set, so that text neither marks the field changed nor
    // notifies the owner.
    QObject::connect(e, &QLineEdit::textChanged, e, [hwnd](const QString& now) {
        ControlState* s = stateOf(hwnd);
        if (!s)
            return;
        s->changed = true;
        // The window text is updated before the notification, so an owner that reads it on
        // EntryChanged finds the new text.
        setWindowText(hwnd, fromQt(now));
        notify(hwnd, Notify::EntryChanged);
    });
    return e;
}

MResult entryMessage(ControlState& st, Msg msg, MParam mp1)
{
    auto* e = qobject_cast<QLineEdit*>(st.widget.data());
    if (!e)
        return 0;
    switch (code(msg)) {
    case code(kMsgEntrySetLimit): return setLimit(*e, mp1);
    case code(kMsgEntryQueryLimit): return MParam(e->maxLength());
    case code(kMsgEntrySetSelection): return setSelection(*e, mp1);
    case code(kMsgEntryQuerySelection): return querySelection(*e);
    case code(kMsgEntryQueryChanged): return queryChanged(st);
    case code(kMsgEntrySetReadOnly): return setReadOnly(*e, boolOf(mp1));
    default: return 0;
    }
}

void showEntryText(Hwnd hwnd, ControlState& st, std::string_view text)
{
    auto* e = qobject_cast<QLineEdit*>(st.widget.data());
    if (!e)
        return;
    e->setText(toQt(text));  // textChanged keeps the window text
    // Read back from the widget because the limit may have shortened the text.
    setWindowText(hwnd, fromQt(e->text()));
}

}  // namespace platform::controls

namespace platform::detail {

bool entryTypeText(Hwnd entry, std::string_view cp437Text)
{
    auto* e = controls::widgetOf<QLineEdit>(entry, ControlKind::EntryField);
    if (!e)
        return false;
    // With everything selected, the insert replaces the old text instead of adding to it.
    e->selectAll();
    e->insert(controls::toQt(cp437Text));  // runs the validator and the limit as typing does
    // True means the field exists; the validator may still have refused the text.
    return true;
}

}  // namespace platform::detail
