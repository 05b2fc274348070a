// What every control kind shares: the registry of control states, the
// code-page conversions of widget texts, and the notifications to the owner.
#include <QImage>
#include <QWidget>

#include "platform/core/cp437.h"
#include "platform/dialog/control_internal.h"
#include "platform/win/widget_host.h"
#include "platform/win/window.h"

namespace platform::controls {

// Holds the map from window handle to control state that the control code shares, converts texts
// between code page bytes and Qt strings, and sends notifications to a control's owner or parent.
// A notification runs through runInProgram, finds its target there and carries the control's id.
std::unordered_map<std::uint32_t, ControlState>& states()
{
    static std::unordered_map<std::uint32_t, ControlState> s;
    return s;
}

std::unordered_map<std::uint32_t, int>& groupCounters()
{
    static std::unordered_map<std::uint32_t, int> g;
    return g;
}

// The pointer stays good while other controls are added, but not once this control's entry is
// erased.
ControlState* stateOf(Hwnd hwnd)
{
    auto it = states().find(hwnd.value);
    return it == states().end() ? nullptr : &it->second;
}

QString toQt(std::string_view cp437Text) { return QString::fromStdString(cp437::toUtf8(cp437Text)); }
std::string fromQt(const QString& s) { return cp437::fromUtf8(s.toStdString()); }

// Turns the "~" mnemonic mark into Qt's "&" and doubles a literal "&" so Qt shows it: "~Save &
// exit" becomes "&Save && exit".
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

QString staticText(std::string_view cp437Text)
{
    QString s = toQt(cp437Text);
    // Pairs go first; otherwise each would end up as two line feeds.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

Hwnd notifyTarget(Hwnd hwnd)
{
    Hwnd owner = ownerWindow(hwnd);
    return owner ? owner : parentWindow(hwnd);
}

void notify(Hwnd hwnd, Notify code, std::optional<MParam> value)
{
    runInProgram([hwnd, code, value] {
        // Tested when the callable runs: a control that is gone by then has no target and the
        // notification is dropped.
        Hwnd target = isWindow(hwnd) ? notifyTarget(hwnd) : kNoWindow;
        if (!target)
            return;
        // Without a value of its own, the notification carries the control's handle.
        sendMessage(target, Msg::Control, mpFromShorts(std::uint16_t(windowId(hwnd)), static_cast<std::uint16_t>(code)),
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
        // The state is not null here, since a missing one gave no target above.
        Msg msg = (st->style & kScrollVertical) ? Msg::VScroll : Msg::HScroll;
        sendMessage(target, msg, mpFromShort(std::uint16_t(windowId(hwnd))),
                    mpFromSShorts(position, static_cast<int>(command)));
    });
}

}  // namespace platform::controls

namespace platform::detail {

std::optional<std::uint32_t> controlPel(Hwnd control, int x, int y)
{
    controls::ControlState* st = controls::stateOf(control);
    QWidget* w = st ? st->widget.data() : nullptr;
    if (!w || x < 0 || y < 0 || x >= w->width() || y >= w->height())
        return std::nullopt;
    // Drawn over white, as a widget without a background of its own stands
    // on the dialog's face.
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    w->render(&image);
    // y counts from the bottom while image rows count from the top: at height 20, y 0 reads row
    // 19. The mask drops the alpha byte.
    return image.pixel(x, w->height() - 1 - y) & 0xFFFFFFu;
}

}  // namespace platform::detail
