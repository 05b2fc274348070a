// The control classes over Qt widgets: their window procedures, the state
// each control keeps, the turning of widget signals into notifications to
// the owner, and the helpers that reach a control by dialog and id.
#include "platform/dialog/controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QValidator>

#include <algorithm>
#include <unordered_map>

#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/widget_host.h"
#include "platform/win/window.h"

namespace platform {
namespace {

// What createControl hands to a control's Create.
struct ControlCreateData {
    ControlKind kind = ControlKind::StaticText;
    std::uint32_t style = 0;  // class style bits (kBtn*, kStatic*, kEntry*, ...)
    int textLimit = kDefaultTextLimit;
    bool tabStop = false;
};

struct ControlState {
    ControlKind kind = ControlKind::StaticText;
    std::uint32_t style = 0;
    Hwnd parent;
    int group = 0;              // the controls of one group share it
    bool tabStop = false;       // Tab stops here
    bool isDefault = false;
    bool changed = false;       // entry field text changed since last asked
    bool byPointer = false;     // the button being clicked was clicked with the pointer
    int thumbVisible = 0;       // scroll bar thumb
    int thumbTotal = 0;
    QPointer<QWidget> widget;
};

std::unordered_map<std::uint32_t, ControlState>& states()
{
    static std::unordered_map<std::uint32_t, ControlState> s;
    return s;
}

// Per parent window, the group the next control joins.
std::unordered_map<std::uint32_t, int>& groupCounters()
{
    static std::unordered_map<std::uint32_t, int> g;
    return g;
}

ControlState* stateOf(Hwnd hwnd)
{
    auto it = states().find(hwnd.value);
    return it == states().end() ? nullptr : &it->second;
}

QString toQt(std::string_view cp437Text) { return QString::fromStdString(cp437::toUtf8(cp437Text)); }
std::string fromQt(const QString& s) { return cp437::fromUtf8(s.toStdString()); }

// Button texts use "~" before the mnemonic letter; Qt uses "&".
QString buttonText(std::string_view cp437Text)
{
    QString out;
    for (QChar c : toQt(cp437Text)) {
        if (c == QLatin1Char('&'))
            out += QStringLiteral("&&");
        else if (c == QLatin1Char('~'))
            out += QLatin1Char('&');
        else
            out += c;
    }
    return out;
}

// Static texts break lines at "\r", "\n" or "\r\n".
QString staticText(std::string_view cp437Text)
{
    QString s = toQt(cp437Text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

Hwnd notifyTarget(Hwnd hwnd)
{
    Hwnd owner = ownerWindow(hwnd);
    return owner ? owner : parentWindow(hwnd);
}

// Notifications leave Qt's event handling first (runInProgram): the owner
// may destroy the very control whose signal is being handled. They keep
// their order, and a control gone meanwhile notifies nobody.
// mp2 is the control's handle unless the notification carries a value.
void notify(Hwnd hwnd, Notify code, std::optional<MParam> value = std::nullopt)
{
    runInProgram([hwnd, code, value] {
        Hwnd target = isWindow(hwnd) ? notifyTarget(hwnd) : kNoWindow;
        if (!target)
            return;
        sendMessage(target, Msg::Control,
                    mpFromShorts(std::uint16_t(windowId(hwnd)), static_cast<std::uint16_t>(code)),
                    value ? *value : mpFromHwnd(hwnd));
    });
}

void notifyScroll(Hwnd hwnd, ScrollCommand command, int position)
{
    runInProgram([hwnd, command, position] {
        ControlState* st = stateOf(hwnd);
        Hwnd target = st ? notifyTarget(hwnd) : kNoWindow;
        if (!target)
            return;
        Msg msg = (st->style & kScrollVertical) ? Msg::VScroll : Msg::HScroll;
        sendMessage(target, msg, mpFromShort(std::uint16_t(windowId(hwnd))),
                    mpFromSShorts(position, static_cast<int>(command)));
    });
}

// A key press that ends at the dialog: Enter and Esc go to the control's
// window as Char messages (and on to the dialog), not to the widget.
bool forwardDialogKey(Hwnd hwnd, QKeyEvent* e)
{
    VirtualKey vk = VirtualKey::None;
    std::uint16_t ch = 0;
    switch (e->key()) {
    case Qt::Key_Return: vk = VirtualKey::Enter; ch = '\r'; break;
    case Qt::Key_Enter: vk = VirtualKey::Newline; ch = '\r'; break;
    case Qt::Key_Escape: vk = VirtualKey::Esc; ch = 0x1B; break;
    default: return false;
    }
    std::uint16_t flags = kCharFlagVirtualKey | kCharFlagChar;
    if (e->modifiers() & Qt::ShiftModifier) flags |= kCharFlagShift;
    if (e->modifiers() & Qt::ControlModifier) flags |= kCharFlagCtrl;
    if (e->modifiers() & Qt::AltModifier) flags |= kCharFlagAlt;
    if (e->isAutoRepeat()) flags |= kCharFlagRepeat;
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
    const bool button = kind == ControlKind::PushButton || kind == ControlKind::RadioButton ||
                        kind == ControlKind::CheckBox;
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
            sendMessage(hwnd, Msg::Char, charMp1(flags), charMp2(vk == VirtualKey::Tab || vk == VirtualKey::Backtab ? '\t' : 0, vk));
    });
    return true;
}

bool isEnterKey(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// Watches a control's widget for what its signals do not tell: the pointer
// behind a click, focus changes, Enter and Esc, refused typing, the end of
// a scroll.
class ControlFilter : public QObject {
public:
    explicit ControlFilter(Hwnd hwnd, QObject* parent) : QObject(parent), m_hwnd(hwnd) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        ControlState* st = stateOf(m_hwnd);
        if (!st)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            st->byPointer = true;
            if (st->kind == ControlKind::HScrollBar || st->kind == ControlKind::VScrollBar) {
                auto* bar = qobject_cast<QScrollBar*>(st->widget.data());
                if (event->type() == QEvent::MouseButtonRelease && bar && !bar->isSliderDown())
                    notifyScroll(m_hwnd, ScrollCommand::EndScroll, bar->value());
            }
            break;
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(event);
            st->byPointer = false;
            if (st->kind == ControlKind::ListBox && isEnterKey(ke)) {
                if (!ke->isAutoRepeat())
                    notify(m_hwnd, Notify::ListEnter, MParam(0));
                return true;
            }
            if (st->kind == ControlKind::EntryField && !ke->text().isEmpty() && ke->text()[0].isPrint()) {
                auto* edit = qobject_cast<QLineEdit*>(st->widget.data());
                if (edit && !edit->hasSelectedText() && edit->text().size() >= edit->maxLength())
                    notify(m_hwnd, Notify::EntryOverflow);
            }
            if (forwardDialogKey(m_hwnd, ke))
                return true;
            if (forwardMoveKey(m_hwnd, st->kind, ke))
                return true;
            break;
        }
        case QEvent::KeyRelease: {
            auto* ke = static_cast<QKeyEvent*>(event);
            if ((st->kind == ControlKind::HScrollBar || st->kind == ControlKind::VScrollBar) && !ke->isAutoRepeat()) {
                switch (ke->key()) {
                case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
                case Qt::Key_PageUp: case Qt::Key_PageDown:
                    if (auto* bar = qobject_cast<QScrollBar*>(st->widget.data()))
                        notifyScroll(m_hwnd, ScrollCommand::EndScroll, bar->value());
                    break;
                default: break;
                }
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            bool in = event->type() == QEvent::FocusIn;
            if (st->kind == ControlKind::EntryField)
                notify(m_hwnd, in ? Notify::EntrySetFocus : Notify::EntryKillFocus);
            else if (st->kind == ControlKind::ListBox)
                notify(m_hwnd, in ? Notify::ListSetFocus : Notify::ListKillFocus);
            break;
        }
        default:
            break;
        }
        (void)watched;
        return false;
    }

private:
    Hwnd m_hwnd;
};

// Keeps an entry field's text in the code page, upper-cased when asked.
class EntryValidator : public QValidator {
public:
    EntryValidator(bool upper, QObject* parent) : QValidator(parent), m_upper(upper) {}

    State validate(QString& input, int& pos) const override
    {
        (void)pos;
        QString out;
        for (char32_t c : input.toUcs4()) {
            if (!cp437::representable(c) || c < 0x20)
                return Invalid;
            unsigned char b = cp437::fromUnicode(c);
            if (m_upper)
                b = cp437::toUpper(b);
            char32_t u = cp437::toUnicode(b);
            out += QString::fromUcs4(&u, 1);
        }
        input = out;
        return Acceptable;
    }

private:
    bool m_upper;
};

// --- Building the widgets -------------------------------------------------------------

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
            button->setChecked(!checked);
        } else if (kind == ControlKind::RadioButton) {
            QSignalBlocker block(button);
            button->setChecked(true);
            for (auto& [value, other] : states()) {
                if (value != hwnd.value && other.kind == ControlKind::RadioButton && other.parent == st->parent &&
                    other.group == st->group && other.widget) {
                    if (auto* b = qobject_cast<QAbstractButton*>(other.widget.data()))
                        b->setChecked(false);
                }
            }
        }
        notify(hwnd, Notify::Clicked);
    });
}

QWidget* buildWidget(Hwnd hwnd, const ControlCreateData& data, const std::string& text, ControlState& st)
{
    switch (data.kind) {
    case ControlKind::PushButton: {
        auto* b = new QPushButton(buttonText(text));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::StrongFocus);
        st.isDefault = data.style & kBtnDefault;
        b->setProperty("kestrelDefault", st.isDefault);
        connectButton(hwnd, b, data.kind, data.style);
        return b;
    }
    case ControlKind::RadioButton: {
        auto* b = new QRadioButton(buttonText(text));
        b->setAutoExclusive(false);
        connectButton(hwnd, b, data.kind, data.style);
        return b;
    }
    case ControlKind::CheckBox: {
        auto* b = new QCheckBox(buttonText(text));
        connectButton(hwnd, b, data.kind, data.style);
        return b;
    }
    case ControlKind::GroupBox: {
        auto* g = new QGroupBox(toQt(text));
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        g->setFocusPolicy(Qt::NoFocus);
        return g;
    }
    case ControlKind::StaticText: {
        auto* l = new QLabel(staticText(text));
        l->setTextFormat(Qt::PlainText);
        Qt::Alignment a = Qt::AlignTop;
        a |= (data.style & kStaticCentre) ? Qt::AlignHCenter : (data.style & kStaticRight) ? Qt::AlignRight : Qt::AlignLeft;
        l->setAlignment(a);
        l->setWordWrap(data.style & kStaticWrap);
        return l;
    }
    case ControlKind::Icon:
        return detail::makePicture(text);
    case ControlKind::EntryField: {
        auto* e = new QLineEdit;
        e->setMaxLength(std::max(0, data.textLimit));
        e->setValidator(new EntryValidator(data.style & kEntryUpper, e));
        e->setReadOnly(data.style & kEntryReadOnly);
        e->setText(toQt(text));
        QObject::connect(e, &QLineEdit::textChanged, e, [hwnd](const QString& now) {
            ControlState* s = stateOf(hwnd);
            if (!s)
                return;
            s->changed = true;
            setWindowText(hwnd, fromQt(now));
            notify(hwnd, Notify::EntryChanged);
        });
        return e;
    }
    case ControlKind::ListBox: {
        auto* l = new QListWidget;
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setUniformItemSizes(true);
        QObject::connect(l, &QListWidget::itemSelectionChanged, l, [hwnd] { notify(hwnd, Notify::ListSelect); });
        QObject::connect(l, &QListWidget::itemDoubleClicked, l, [hwnd](QListWidgetItem*) {
            notify(hwnd, Notify::ListEnter, MParam(1));
        });
        return l;
    }
    case ControlKind::HScrollBar:
    case ControlKind::VScrollBar: {
        auto* b = new QScrollBar(data.kind == ControlKind::VScrollBar ? Qt::Vertical : Qt::Horizontal);
        b->setRange(0, 0);
        b->setSingleStep(1);
        b->setPageStep(1);
        // A click on a bar never takes the keyboard from its owner: the
        // owner's keys (Home, End, the arrows) keep working after it. A
        // bar that is a tab stop of a dialog is reached by Tab, and there
        // its arrows and page keys step it.
        b->setFocusPolicy(data.tabStop ? Qt::TabFocus : Qt::NoFocus);
        // Right (and Down) step towards the end of the range, as the
        // bar's arrows do (a QScrollBar turns its keys round by default).
        b->setInvertedControls(false);
        QObject::connect(b, &QAbstractSlider::actionTriggered, b, [hwnd, b](int action) {
            ScrollCommand cmd;
            switch (action) {
            case QAbstractSlider::SliderSingleStepSub: cmd = ScrollCommand::LineUp; break;
            case QAbstractSlider::SliderSingleStepAdd: cmd = ScrollCommand::LineDown; break;
            case QAbstractSlider::SliderPageStepSub: cmd = ScrollCommand::PageUp; break;
            case QAbstractSlider::SliderPageStepAdd: cmd = ScrollCommand::PageDown; break;
            case QAbstractSlider::SliderMove:
                notifyScroll(hwnd, ScrollCommand::SliderTrack, b->sliderPosition());
                return;
            default:
                // Home/End and the like: the bar stays, as for any step the
                // owner has not answered.
                b->setSliderPosition(b->value());
                return;
            }
            // The owner moves the bar itself when it takes the step.
            b->setSliderPosition(b->value());
            notifyScroll(hwnd, cmd, b->value());
        });
        QObject::connect(b, &QAbstractSlider::sliderReleased, b, [hwnd, b] {
            notifyScroll(hwnd, ScrollCommand::SliderPosition, b->sliderPosition());
            notifyScroll(hwnd, ScrollCommand::EndScroll, b->sliderPosition());
        });
        return b;
    }
    }
    return nullptr;
}

template <typename W>
W* widgetOf(Hwnd hwnd, ControlKind kind)
{
    ControlState* st = stateOf(hwnd);
    if (!st || st->kind != kind || !st->widget)
        return nullptr;
    return qobject_cast<W*>(st->widget.data());
}

QScrollBar* barOf(Hwnd hwnd)
{
    ControlState* st = stateOf(hwnd);
    if (!st || (st->kind != ControlKind::HScrollBar && st->kind != ControlKind::VScrollBar) || !st->widget)
        return nullptr;
    return qobject_cast<QScrollBar*>(st->widget.data());
}

void refreshDefaultLook(QWidget* w, bool isDefault)
{
    w->setProperty("kestrelDefault", isDefault);
    w->setStyleSheet(w->styleSheet());  // re-polish for the property
}

// Sets what the control shows for a window text set through the layer.
void showText(Hwnd hwnd, ControlState& st, std::string_view text)
{
    QWidget* w = st.widget.data();
    if (!w)
        return;
    switch (st.kind) {
    case ControlKind::PushButton:
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
        static_cast<QAbstractButton*>(w)->setText(buttonText(text));
        break;
    case ControlKind::GroupBox:
        static_cast<QGroupBox*>(w)->setTitle(toQt(text));
        break;
    case ControlKind::StaticText:
        static_cast<QLabel*>(w)->setText(staticText(text));
        break;
    case ControlKind::EntryField: {
        auto* e = static_cast<QLineEdit*>(w);
        e->setText(toQt(text));  // textChanged keeps the window text
        setWindowText(hwnd, fromQt(e->text()));
        break;
    }
    default:
        break;
    }
}

// Whether `a` sorts before `b`: by the national upper case, then by byte.
bool sortsBefore(const std::string& a, const std::string& b)
{
    std::string ua = cp437::toUpper(a), ub = cp437::toUpper(b);
    auto less = [](unsigned char x, unsigned char y) { return x < y; };
    if (ua != ub)
        return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end(), less);
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less);
}

MResult buttonMessage(Hwnd hwnd, ControlState& st, Msg msg, MParam mp1)
{
    auto* b = qobject_cast<QAbstractButton*>(st.widget.data());
    if (!b)
        return 0;
    if (msg == kMsgButtonClick) {
        st.byPointer = false;
        b->click();
        return 1;
    }
    if (msg == kMsgButtonSetCheck) {
        QSignalBlocker block(b);
        b->setChecked(boolOf(mp1));
        return 1;
    }
    if (msg == kMsgButtonQueryCheck)
        return b->isCheckable() && b->isChecked() ? 1 : 0;
    if (msg == kMsgButtonSetDefault && st.kind == ControlKind::PushButton) {
        st.isDefault = boolOf(mp1);
        refreshDefaultLook(b, st.isDefault);
        return 1;
    }
    if (msg == kMsgButtonIsDefault)
        return st.isDefault ? 1 : 0;
    (void)hwnd;
    return 0;
}

MResult entryMessage(ControlState& st, Msg msg, MParam mp1)
{
    auto* e = qobject_cast<QLineEdit*>(st.widget.data());
    if (!e)
        return 0;
    if (msg == kMsgEntrySetLimit) {
        e->setMaxLength(std::max(0, int(shortLow(mp1))));
        return 1;
    }
    if (msg == kMsgEntryQueryLimit)
        return MParam(e->maxLength());
    if (msg == kMsgEntrySetSelection) {
        int len = int(e->text().size());
        int first = std::clamp(int(shortLow(mp1)), 0, len);
        int last = std::clamp(int(shortHigh(mp1)), first, len);
        e->setSelection(first, last - first);
        if (last == first)
            e->setCursorPosition(first);
        return 1;
    }
    if (msg == kMsgEntryQuerySelection) {
        if (!e->hasSelectedText())
            return mpFromShorts(std::uint16_t(e->cursorPosition()), std::uint16_t(e->cursorPosition()));
        int first = e->selectionStart();
        return mpFromShorts(std::uint16_t(first), std::uint16_t(first + e->selectedText().size()));
    }
    if (msg == kMsgEntryQueryChanged) {
        bool was = st.changed;
        st.changed = false;
        return was ? 1 : 0;
    }
    if (msg == kMsgEntrySetReadOnly) {
        e->setReadOnly(boolOf(mp1));
        return 1;
    }
    return 0;
}

MResult listMessage(ControlState& st, Msg msg, MParam mp1, MParam mp2)
{
    auto* l = qobject_cast<QListWidget*>(st.widget.data());
    if (!l)
        return 0;
    const int count = l->count();
    const int index = sshortLow(mp1);
    auto none = MParam(std::uint32_t(kListNone));
    if (msg == kMsgListInsertItem) {
        auto* text = pointerOf<std::string_view>(mp2);
        if (!text)
            return none;
        std::string t(*text);
        int at = index;
        if (at == kListSortAscending || (st.style & kListSorted)) {
            at = 0;
            while (at < count && !sortsBefore(t, fromQt(l->item(at)->text())))
                ++at;
        } else if (at == kListEnd || at > count) {
            at = count;
        } else if (at < 0) {
            return none;
        }
        l->insertItem(at, toQt(t));
        return MParam(at);
    }
    if (msg == kMsgListDeleteItem) {
        if (index < 0 || index >= count)
            return MParam(count);
        delete l->takeItem(index);
        return MParam(l->count());
    }
    if (msg == kMsgListDeleteAll) {
        l->clear();
        return 1;
    }
    if (msg == kMsgListSelectItem) {
        if (index == kListNone) {
            l->clearSelection();
            return 1;
        }
        if (index < 0 || index >= count)
            return 0;
        if (boolOf(mp2)) {
            l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
            l->scrollToItem(l->item(index));
        } else {
            l->item(index)->setSelected(false);
        }
        return 1;
    }
    if (msg == kMsgListQuerySelection) {
        auto sel = l->selectedItems();
        return sel.isEmpty() ? none : MParam(l->row(sel.front()));
    }
    if (msg == kMsgListQueryCount)
        return MParam(count);
    if (msg == kMsgListQueryItemText) {
        auto* out = pointerOf<std::string>(mp2);
        if (!out || index < 0 || index >= count)
            return 0;
        *out = fromQt(l->item(index)->text());
        return 1;
    }
    if (msg == kMsgListSetItemText) {
        auto* text = pointerOf<std::string_view>(mp2);
        if (!text || index < 0 || index >= count)
            return 0;
        l->item(index)->setText(toQt(*text));
        return 1;
    }
    if (msg == kMsgListSetTopIndex) {
        if (index < 0 || index >= count)
            return 0;
        l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
        return 1;
    }
    if (msg == kMsgListQueryTopIndex) {
        QListWidgetItem* top = l->itemAt(2, 2);
        return top ? MParam(l->row(top)) : (count ? 0 : none);
    }
    if (msg == kMsgListSearch) {
        auto* text = pointerOf<std::string_view>(mp2);
        if (!text)
            return none;
        std::string want = cp437::toUpper(*text);
        for (int i = 0; i < count; ++i)
            if (cp437::toUpper(fromQt(l->item(i)->text())).rfind(want, 0) == 0)
                return MParam(i);
        return none;
    }
    return 0;
}

MResult scrollMessage(ControlState& st, Msg msg, MParam mp1, MParam mp2)
{
    auto* b = qobject_cast<QScrollBar*>(st.widget.data());
    if (!b)
        return 0;
    QSignalBlocker block(b);
    if (msg == kMsgScrollSetBar) {
        int first = sshortLow(mp2), last = sshortHigh(mp2);
        if (last < first)
            std::swap(first, last);
        b->setRange(first, last);
        b->setValue(std::clamp(sshortLow(mp1), first, last));
        return 1;
    }
    if (msg == kMsgScrollSetPos) {
        if (!b->isSliderDown())
            b->setValue(std::clamp(sshortLow(mp1), b->minimum(), b->maximum()));
        return 1;
    }
    if (msg == kMsgScrollQueryPos)
        return mpFromSShorts(b->value(), 0) & 0xFFFF;
    if (msg == kMsgScrollQueryRange)
        return mpFromSShorts(b->minimum(), b->maximum());
    if (msg == kMsgScrollSetThumb) {
        st.thumbVisible = shortLow(mp1);
        st.thumbTotal = shortHigh(mp1);
        // Qt shows the thumb as page / (range + page); choose the page so
        // that the thumb covers visible / total of the bar.
        const int span = b->maximum() - b->minimum();
        int page = 1;
        if (st.thumbTotal > st.thumbVisible && st.thumbVisible > 0)
            page = std::max(1, int((long long)span * st.thumbVisible / (st.thumbTotal - st.thumbVisible)));
        else if (st.thumbVisible >= st.thumbTotal && st.thumbVisible > 0)
            page = std::max(1, span * 100);
        b->setPageStep(page);
        return 1;
    }
    if (msg == kMsgScrollQueryThumb)
        return mpFromShorts(std::uint16_t(st.thumbVisible), std::uint16_t(st.thumbTotal));
    return 0;
}

MResult controlProc(ControlKind defaultKind, Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    if (msg == Msg::Create) {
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
        w->installEventFilter(new ControlFilter(hwnd, w));
        st.widget = w;
        states()[hwnd.value] = st;
        if (!attachWidget(hwnd, w)) {
            states().erase(hwnd.value);
            delete w;
            return 1;
        }
        return 0;
    }
    ControlState* st = stateOf(hwnd);
    if (msg == Msg::Destroy) {
        states().erase(hwnd.value);
        return 0;
    }
    if (!st)
        return defaultWindowProc(hwnd, msg, mp1, mp2);
    const auto n = static_cast<std::uint32_t>(msg);
    if (n >= static_cast<std::uint32_t>(Msg::ControlFirst) && n <= static_cast<std::uint32_t>(Msg::ControlLast)) {
        switch (st->kind) {
        case ControlKind::PushButton:
        case ControlKind::RadioButton:
        case ControlKind::CheckBox: return buttonMessage(hwnd, *st, msg, mp1);
        case ControlKind::EntryField: return entryMessage(*st, msg, mp1);
        case ControlKind::ListBox: return listMessage(*st, msg, mp1, mp2);
        case ControlKind::HScrollBar:
        case ControlKind::VScrollBar: return scrollMessage(*st, msg, mp1, mp2);
        default: return 0;
        }
    }
    if (msg == Msg::Char && st->kind == ControlKind::ListBox) {
        KeyInfo k = decodeChar(mp1, mp2);
        if (k.isVirtual() && (k.key == VirtualKey::Enter || k.key == VirtualKey::Newline)) {
            if (!k.keyUp())
                notify(hwnd, Notify::ListEnter, MParam(0));
            return 1;
        }
    }
    return defaultWindowProc(hwnd, msg, mp1, mp2);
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

namespace detail {

bool moveFocus(Hwnd hwnd)
{
    if (!setFocus(hwnd))
        return false;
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

namespace {
bool sendMouse(QWidget* target, QEvent::Type type, QPoint at)
{
    QPointF local(at);
    QPointF global(target->mapToGlobal(at));
    QMouseEvent e(type, local, global, Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
    return true;
}

QListWidget* listWithItem(Hwnd list, int index, QPoint& centre)
{
    auto* l = widgetOf<QListWidget>(list, ControlKind::ListBox);
    if (!l || index < 0 || index >= l->count())
        return nullptr;
    l->scrollToItem(l->item(index));
    centre = l->visualItemRect(l->item(index)).center();
    return l;
}
}  // namespace

bool listClickItem(Hwnd list, int index)
{
    QPoint at;
    QListWidget* l = listWithItem(list, index, at);
    if (!l)
        return false;
    if (ControlState* st = stateOf(list))
        st->byPointer = true;
    sendMouse(l->viewport(), QEvent::MouseButtonPress, at);
    sendMouse(l->viewport(), QEvent::MouseButtonRelease, at);
    return true;
}

bool listDoubleClickItem(Hwnd list, int index)
{
    QPoint at;
    QListWidget* l = listWithItem(list, index, at);
    if (!l)
        return false;
    QWidget* vp = l->viewport();
    sendMouse(vp, QEvent::MouseButtonPress, at);
    sendMouse(vp, QEvent::MouseButtonRelease, at);
    sendMouse(vp, QEvent::MouseButtonDblClick, at);
    sendMouse(vp, QEvent::MouseButtonRelease, at);
    return true;
}

bool scrollStep(Hwnd bar, ScrollCommand command)
{
    QScrollBar* b = barOf(bar);
    if (!b)
        return false;
    QAbstractSlider::SliderAction action;
    switch (command) {
    case ScrollCommand::LineUp: action = QAbstractSlider::SliderSingleStepSub; break;
    case ScrollCommand::LineDown: action = QAbstractSlider::SliderSingleStepAdd; break;
    case ScrollCommand::PageUp: action = QAbstractSlider::SliderPageStepSub; break;
    case ScrollCommand::PageDown: action = QAbstractSlider::SliderPageStepAdd; break;
    default: return false;
    }
    b->triggerAction(action);
    notifyScroll(bar, ScrollCommand::EndScroll, b->value());
    return true;
}

bool scrollDrag(Hwnd bar, int position)
{
    QScrollBar* b = barOf(bar);
    if (!b)
        return false;
    b->setSliderDown(true);
    b->setSliderPosition(position);
    b->setSliderDown(false);
    return true;
}

bool entryTypeText(Hwnd entry, std::string_view cp437Text)
{
    auto* e = widgetOf<QLineEdit>(entry, ControlKind::EntryField);
    if (!e)
        return false;
    e->selectAll();
    e->insert(toQt(cp437Text));  // runs the validator and the limit as typing does
    return true;
}

}  // namespace detail

// --- Public calls -------------------------------------------------------------------------

bool registerControlClasses()
{
    // setWindowText on a control shows the text on its widget. An entry
    // field that already holds the text is left alone: that is its own
    // typing coming back, and setting it again would move the cursor.
    static const bool textHookInstalled = [] {
        setHostedTextHook([](Hwnd h, const std::string& text) {
            ControlState* st = stateOf(h);
            if (!st)
                return;
            if (auto* e = widgetOf<QLineEdit>(h, ControlKind::EntryField); e && fromQt(e->text()) == text)
                return;
            showText(h, *st, text);
        });
        return true;
    }();
    (void)textHookInstalled;
    struct ClassEntry {
        std::string_view name;
        ControlKind kind;
    };
    static const ClassEntry kClasses[] = {
        {kButtonClass, ControlKind::PushButton}, {kStaticClass, ControlKind::StaticText},
        {kEntryClass, ControlKind::EntryField},  {kListBoxClass, ControlKind::ListBox},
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
    return h ? sendMessage(h, msg, mp1, mp2) : 0;
}

bool setControlText(Hwnd control, std::string_view text)
{
    // The control's widget follows through the hosted-text hook.
    return setWindowText(control, text);
}

std::string controlText(Hwnd control)
{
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
    return sendItemMessage(dialog, id, kMsgButtonSetCheck, mpFromBool(checked)) != 0;
}

bool isButtonChecked(Hwnd dialog, int id) { return sendItemMessage(dialog, id, kMsgButtonQueryCheck) != 0; }

std::optional<int> checkedRadio(Hwnd dialog, int anyId)
{
    Hwnd h = dialogItem(dialog, anyId);
    ControlState* st = h ? stateOf(h) : nullptr;
    if (!st)
        return std::nullopt;
    for (Hwnd child : childWindows(dialog)) {
        ControlState* o = stateOf(child);
        if (o && o->kind == ControlKind::RadioButton && o->group == st->group && o->widget &&
            static_cast<QAbstractButton*>(o->widget.data())->isChecked())
            return windowId(child);
    }
    return std::nullopt;
}

bool setEntryLimit(Hwnd dialog, int id, int limit)
{
    return sendItemMessage(dialog, id, kMsgEntrySetLimit, mpFromShort(std::uint16_t(std::clamp(limit, 0, 0xFFFF)))) != 0;
}

int listInsertItem(Hwnd list, int index, std::string_view text)
{
    return int(std::int32_t(sendMessage(list, kMsgListInsertItem, mpFromSShorts(index, 0), mpFromPointer(&text))));
}

int listDeleteItem(Hwnd list, int index)
{
    return int(sendMessage(list, kMsgListDeleteItem, mpFromSShorts(index, 0)));
}

bool listDeleteAll(Hwnd list) { return sendMessage(list, kMsgListDeleteAll) != 0; }

bool listSelectItem(Hwnd list, int index, bool select)
{
    return sendMessage(list, kMsgListSelectItem, mpFromSShorts(index, 0), mpFromBool(select)) != 0;
}

int listSelection(Hwnd list)
{
    if (!stateOf(list))
        return kListNone;
    return int(std::int32_t(sendMessage(list, kMsgListQuerySelection)));
}

int listItemCount(Hwnd list) { return int(sendMessage(list, kMsgListQueryCount)); }

std::optional<std::string> listItemText(Hwnd list, int index)
{
    std::string out;
    if (!sendMessage(list, kMsgListQueryItemText, mpFromSShorts(index, 0), mpFromPointer(&out)))
        return std::nullopt;
    return out;
}

std::vector<std::string> listItems(Hwnd list)
{
    std::vector<std::string> items;
    const int n = listItemCount(list);
    for (int i = 0; i < n; ++i)
        items.push_back(listItemText(list, i).value_or(std::string{}));
    return items;
}

bool scrollSetBar(Hwnd bar, int position, int first, int last)
{
    return sendMessage(bar, kMsgScrollSetBar, mpFromSShorts(position, 0), mpFromSShorts(first, last)) != 0;
}

bool scrollSetPos(Hwnd bar, int position) { return sendMessage(bar, kMsgScrollSetPos, mpFromSShorts(position, 0)) != 0; }

int scrollPos(Hwnd bar) { return sshortLow(sendMessage(bar, kMsgScrollQueryPos)); }

std::pair<int, int> scrollRange(Hwnd bar)
{
    MResult r = sendMessage(bar, kMsgScrollQueryRange);
    return {sshortLow(r), sshortHigh(r)};
}

bool scrollSetThumb(Hwnd bar, int visible, int total)
{
    return sendMessage(bar, kMsgScrollSetThumb,
                       mpFromShorts(std::uint16_t(std::clamp(visible, 0, 0x7FFF)), std::uint16_t(std::clamp(total, 0, 0x7FFF)))) != 0;
}

std::pair<int, int> scrollThumb(Hwnd bar)
{
    MResult r = sendMessage(bar, kMsgScrollQueryThumb);
    return {shortLow(r), shortHigh(r)};
}

std::optional<ControlKind> controlKind(Hwnd hwnd)
{
    ControlState* st = stateOf(hwnd);
    if (!st)
        return std::nullopt;
    return st->kind;
}

}  // namespace platform
