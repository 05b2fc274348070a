// Scroll bars: a Qt scroll bar whose steps and drags notify the owner
// (which moves the bar itself), its range, position and thumb size, and
// stepping and dragging as the test driver does it.
#include <QScrollBar>

#include <algorithm>

#include "platform/dialog/control_internal.h"
#include "platform/dialog/dialog_internal.h"

namespace platform::controls {
namespace {

// The step of a slider action, or nothing for one the bar does not notify.
std::optional<ScrollCommand> stepOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return ScrollCommand::LineUp;
    case QAbstractSlider::SliderSingleStepAdd: return ScrollCommand::LineDown;
    case QAbstractSlider::SliderPageStepSub: return ScrollCommand::PageUp;
    case QAbstractSlider::SliderPageStepAdd: return ScrollCommand::PageDown;
    default: return std::nullopt;
    }
}

void onAction(Hwnd hwnd, QScrollBar* b, int action)
{
    if (action == QAbstractSlider::SliderMove) {
        notifyScroll(hwnd, ScrollCommand::SliderTrack, b->sliderPosition());
        return;
    }
    // The owner moves the bar itself when it takes the step; Home/End and
    // the like leave the bar where it is, as any step the owner has not answered.
    const std::optional<ScrollCommand> cmd = stepOf(action);
    b->setSliderPosition(b->value());
    if (cmd)
        notifyScroll(hwnd, *cmd, b->value());
}

MResult setBar(QScrollBar& b, MParam mp1, MParam mp2)
{
    int first = sshortLow(mp2), last = sshortHigh(mp2);
    if (last < first)
        std::swap(first, last);
    b.setRange(first, last);
    b.setValue(std::clamp(sshortLow(mp1), first, last));
    return 1;
}

MResult setPos(QScrollBar& b, MParam mp1)
{
    if (!b.isSliderDown())
        b.setValue(std::clamp(sshortLow(mp1), b.minimum(), b.maximum()));
    return 1;
}

MResult setThumb(ControlState& st, QScrollBar& b, MParam mp1)
{
    st.thumbVisible = shortLow(mp1);
    st.thumbTotal = shortHigh(mp1);
    // Qt shows the thumb as page / (range + page); choose the page so
    // that the thumb covers visible / total of the bar.
    const int span = b.maximum() - b.minimum();
    int page = 1;
    if (st.thumbTotal > st.thumbVisible && st.thumbVisible > 0)
        page = std::max(1, int((long long)span * st.thumbVisible / (st.thumbTotal - st.thumbVisible)));
    else if (st.thumbVisible >= st.thumbTotal && st.thumbVisible > 0)
        page = std::max(1, span * 100);
    b.setPageStep(page);
    return 1;
}

}  // namespace

QWidget* buildScrollBar(Hwnd hwnd, const ControlCreateData& data)
{
    auto* b = new QScrollBar(data.kind == ControlKind::VScrollBar ? Qt::Vertical : Qt::Horizontal);
    b->setRange(0, 0);
    b->setSingleStep(1);
    b->setPageStep(1);
    // A click on a bar never takes the keyboard from its owner: the
    // owner's keys (Home, End, the arrows) keep working after it.
    b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b, &QAbstractSlider::actionTriggered, b, [hwnd, b](int action) { onAction(hwnd, b, action); });
    QObject::connect(b, &QAbstractSlider::sliderReleased, b, [hwnd, b] {
        notifyScroll(hwnd, ScrollCommand::SliderPosition, b->sliderPosition());
        notifyScroll(hwnd, ScrollCommand::EndScroll, b->sliderPosition());
    });
    return b;
}

QScrollBar* barOf(Hwnd hwnd)
{
    ControlState* st = stateOf(hwnd);
    if (!st || (st->kind != ControlKind::HScrollBar && st->kind != ControlKind::VScrollBar) || !st->widget)
        return nullptr;
    return qobject_cast<QScrollBar*>(st->widget.data());
}

MResult scrollMessage(ControlState& st, Msg msg, MParam mp1, MParam mp2)
{
    auto* b = qobject_cast<QScrollBar*>(st.widget.data());
    if (!b)
        return 0;
    QSignalBlocker block(b);
    switch (code(msg)) {
    case code(kMsgScrollSetBar): return setBar(*b, mp1, mp2);
    case code(kMsgScrollSetPos): return setPos(*b, mp1);
    case code(kMsgScrollQueryPos): return mpFromSShorts(b->value(), 0) & 0xFFFF;
    case code(kMsgScrollQueryRange): return mpFromSShorts(b->minimum(), b->maximum());
    case code(kMsgScrollSetThumb): return setThumb(st, *b, mp1);
    case code(kMsgScrollQueryThumb): return mpFromShorts(std::uint16_t(st.thumbVisible), std::uint16_t(st.thumbTotal));
    default: return 0;
    }
}

}  // namespace platform::controls

namespace platform::detail {

bool scrollStep(Hwnd bar, ScrollCommand command)
{
    QScrollBar* b = controls::barOf(bar);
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
    controls::notifyScroll(bar, ScrollCommand::EndScroll, b->value());
    return true;
}

bool scrollDrag(Hwnd bar, int position)
{
    QScrollBar* b = controls::barOf(bar);
    if (!b)
        return false;
    b->setSliderDown(true);
    b->setSliderPosition(position);
    b->setSliderDown(false);
    return true;
}

}  // namespace platform::detail
