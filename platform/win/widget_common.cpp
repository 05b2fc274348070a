// The window system's Qt widgets' common parts: the tag that ties a widget
// to its window, and Qt's keys and modifiers turned into the layer's Char
// messages and mouse flags.
#include "platform/win/widget_common.h"

#include <QKeyEvent>
#include <QWidget>

#include <array>

#include "platform/core/cp437.h"
#include "platform/win/keys.h"
#include "platform/win/widget_host.h"
#include "platform/win/win_internal.h"

namespace platform::win {
namespace {

// Translates Qt keyboard and mouse input into the layer's own form and links widgets to window
// handles. A key event goes through routeKey, which has charMessage build the two Char parameters,
// picks the target window and delivers them. charMessage tries the table of virtual keys first,
// then dead keys, then Ctrl and Alt letters, and last the text Qt supplies. takeTabKeys feeds Tab
// into the same path.
struct KeyMapping {
    int qtKey;
    VirtualKey key;
    std::uint16_t character;  // the character it also carries, or 0
};

// Searched from the top by Qt key. Both Enter keys carry character 13 but differ in virtual key,
// so a program can tell them apart. A character of 0 leaves the Char flag unset.
constexpr std::array kKeyMap{
    KeyMapping{Qt::Key_Backspace, VirtualKey::Backspace, 8},
    KeyMapping{Qt::Key_Tab, VirtualKey::Tab, 9},
    KeyMapping{Qt::Key_Backtab, VirtualKey::Backtab, 0},
    KeyMapping{Qt::Key_Return, VirtualKey::Enter, 13},
    KeyMapping{Qt::Key_Enter, VirtualKey::Newline, 13},
    KeyMapping{Qt::Key_Escape, VirtualKey::Esc, 27},
    KeyMapping{Qt::Key_PageUp, VirtualKey::PageUp, 0},
    KeyMapping{Qt::Key_PageDown, VirtualKey::PageDown, 0},
    KeyMapping{Qt::Key_End, VirtualKey::End, 0},
    KeyMapping{Qt::Key_Home, VirtualKey::Home, 0},
    KeyMapping{Qt::Key_Left, VirtualKey::Left, 0},
    KeyMapping{Qt::Key_Up, VirtualKey::Up, 0},
    KeyMapping{Qt::Key_Right, VirtualKey::Right, 0},
    KeyMapping{Qt::Key_Down, VirtualKey::Down, 0},
    KeyMapping{Qt::Key_Insert, VirtualKey::Insert, 0},
    KeyMapping{Qt::Key_Delete, VirtualKey::Delete, 0},
    KeyMapping{Qt::Key_Shift, VirtualKey::Shift, 0},
    KeyMapping{Qt::Key_Control, VirtualKey::Ctrl, 0},
    KeyMapping{Qt::Key_Alt, VirtualKey::Alt, 0},
    KeyMapping{Qt::Key_CapsLock, VirtualKey::CapsLock, 0},
    KeyMapping{Qt::Key_NumLock, VirtualKey::NumLock, 0},
    KeyMapping{Qt::Key_F1, VirtualKey::F1, 0},
    KeyMapping{Qt::Key_F2, VirtualKey::F2, 0},
    KeyMapping{Qt::Key_F3, VirtualKey::F3, 0},
    KeyMapping{Qt::Key_F4, VirtualKey::F4, 0},
    KeyMapping{Qt::Key_F5, VirtualKey::F5, 0},
    KeyMapping{Qt::Key_F6, VirtualKey::F6, 0},
    KeyMapping{Qt::Key_F7, VirtualKey::F7, 0},
    KeyMapping{Qt::Key_F8, VirtualKey::F8, 0},
    KeyMapping{Qt::Key_F9, VirtualKey::F9, 0},
    KeyMapping{Qt::Key_F10, VirtualKey::F10, 0},
    KeyMapping{Qt::Key_F11, VirtualKey::F11, 0},
    KeyMapping{Qt::Key_F12, VirtualKey::F12, 0},
};

// The spacing accents of the dead keys the code page can show.
std::uint16_t deadKeyCharacter(int qtKey)
{
    // Accents without a spacing form of their own here use a lookalike: an apostrophe for the
    // acute, a comma for the cedilla, and 0xF8, the degree sign of code page 437, for the ring.
    // Others become a blank.
    switch (qtKey) {
    case Qt::Key_Dead_Grave: return '`';
    case Qt::Key_Dead_Acute: return '\'';
    case Qt::Key_Dead_Circumflex: return '^';
    case Qt::Key_Dead_Tilde: return '~';
    case Qt::Key_Dead_Diaeresis: return '"';
    case Qt::Key_Dead_Cedilla: return ',';
    case Qt::Key_Dead_Abovering: return 0xF8;
    default: return ' ';
    }
}

}  // namespace

// The handle is kept as a plain number in a property, so the widget holds no pointer to its
// window.
void tagWidget(QWidget* widget, Hwnd h) { widget->setProperty(kHwndProperty, QVariant::fromValue<quint32>(h.value)); }

QString toQt(std::string_view cp437text) { return QString::fromStdString(cp437::toUtf8(cp437text)); }

// Returns false, with mp1 and mp2 untouched, when the key yields neither a virtual key nor a
// character.
bool charMessage(const QKeyEvent* e, bool up, MParam& mp1, MParam& mp2)
{
    std::uint16_t flags = 0;
    std::uint16_t character = 0;
    VirtualKey key = VirtualKey::None;
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (mods & Qt::ShiftModifier)
        flags |= kCharFlagShift;
    if (mods & Qt::ControlModifier)
        flags |= kCharFlagCtrl;
    if (mods & Qt::AltModifier)
        flags |= kCharFlagAlt;
    if (up)
        flags |= kCharFlagKeyUp;
    if (e->isAutoRepeat())
        flags |= kCharFlagRepeat;
    const int qk = e->key();
    for (const KeyMapping& m : kKeyMap) {
        if (m.qtKey == qk) {
            key = m.key;
            flags |= kCharFlagVirtualKey;
            if (m.character) {
                character = m.character;
                flags |= kCharFlagChar;
            }
            break;
        }
    }
    if (key == VirtualKey::None) {
        if (qk >= Qt::Key_Dead_Grave && qk <= Qt::Key_Dead_Longsolidusoverlay) {
            flags |= kCharFlagDeadKey | kCharFlagChar;
            character = deadKeyCharacter(qk);
        } else if ((flags & (kCharFlagCtrl | kCharFlagAlt)) && qk >= Qt::Key_A && qk <= Qt::Key_Z) {
            // Ctrl and Alt letters come as the letter itself, not a control code.
            character = std::uint16_t(((flags & kCharFlagShift) ? 'A' : 'a') + (qk - Qt::Key_A));
            flags |= kCharFlagChar;
        } else {
            // Converting to UCS-4 keeps a character outside the basic plane in one piece. Only the
            // first character of the text is used.
            const QList<uint> text = e->text().toUcs4();
            char32_t u = text.isEmpty() ? 0 : char32_t(text.front());
            // With Ctrl or Alt held, Qt may supply no text or a control code; the key code then
            // stands in if it is printable ASCII. Alt+5 with empty text gives 0x35, '5'.
            if ((u < 0x20 || u == 0x7F) && (flags & (kCharFlagCtrl | kCharFlagAlt)) && qk >= 0x20 && qk < 0x7F)
                u = char32_t(qk);
            // Control codes and characters the code page lacks are dropped, so such a key sends no
            // message at all.
            if (u >= 0x20 && u != 0x7F && cp437::representable(u)) {
                character = cp437::fromUnicode(u);
                flags |= kCharFlagChar;
            }
        }
    }
    if (!(flags & (kCharFlagChar | kCharFlagVirtualKey)))
        return false;
    // Only the low byte fits the message. Zero counts as no scan code, and its flag stays off.
    std::uint8_t scan = std::uint8_t(e->nativeScanCode() & 0xFF);
    if (scan)
        flags |= kCharFlagScanCode;
    mp1 = charMp1(flags, 1, scan);
    mp2 = charMp2(character, key);
    return true;
}

void routeKey(QWidget* self, QKeyEvent* e, bool up)
{
    MParam mp1 = 0, mp2 = 0;
    if (!charMessage(e, up, mp1, mp2))
        return;
    const Hwnd own = windowFromWidget(self);
    Hwnd target = focusWindow();
    // The focus may be in another top-level window or nowhere. The key then stays with the widget
    // that received it, going to the frame's client if there is one, since programs handle keys
    // there.
    if (!target || topLevelOf(target) != topLevelOf(own)) {
        target = own;
        if (Window* w = win::find(own); w && w->frame && w->frame->client)
            target = w->frame->client;
    }
    if (!target)
        return;
    deliverKey(target, mp1, mp2);
}

std::uint16_t mouseFlags(Qt::KeyboardModifiers mods)
{
    std::uint16_t f = 0;
    if (mods & Qt::ShiftModifier)
        f |= kMouseShift;
    if (mods & Qt::ControlModifier)
        f |= kMouseCtrl;
    if (mods & Qt::AltModifier)
        f |= kMouseAlt;
    return f;
}

// Takes both press and release of Tab and Backtab, which Qt would otherwise use to move its own
// focus. True tells the caller that the event is dealt with, even if no window took the key.
bool takeTabKeys(QWidget* self, QEvent* e)
{
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab)
        return false;
    routeKey(self, k, e->type() == QEvent::KeyRelease);
    return true;
}

}  // namespace platform::win
