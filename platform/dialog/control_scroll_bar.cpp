// Scroll bars: a Qt scroll bar whose steps and drags notify the owner
// (which moves the bar itself), its range, position and thumb size, and
// stepping and dragging as the test driver does it.
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/dialog/control_internal.h"
#include "platform/dialog/dialog_internal.h"

namespace platform::controls {
namespace {

// The shortest thumb: still big enough to take with the pointer.
constexpr int kMinimumThumb = 8;

// The style of the bars: the desktop's, with a thumb in proportion to
// what is visible down to kMinimumThumb pels (the desktop's own minimum
// is three times that, so a long list showed a thumb of a third of the bar).
class ScrollBarStyle final : public QProxyStyle {
public:
    ScrollBarStyle() { setParent(qApp); }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_ScrollBarSliderMin)
            return kMinimumThumb;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    // A bar that has the keyboard (a tab stop of a dialog reached by Tab)
    // shows it with a black frame, so a keyboard user sees which of several
    // bars the arrow keys step.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control != CC_ScrollBar || !(option->state & State_HasFocus))
            return;
        painter->save();
        painter->setPen(QPen(Qt::black, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};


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

// Qt shows the thumb as page / (range + page) of the track: the page is
// chosen so that the thumb covers visible / total of it.
void fitThumb(const ControlState& st, QScrollBar& b)
{
    const int span = b.maximum() - b.minimum();
    int page = 1;
    if (st.thumbTotal > st.thumbVisible && st.thumbVisible > 0)
        page = std::max(1, int((long long)span * st.thumbVisible / (st.thumbTotal - st.thumbVisible)));
    else if (st.thumbVisible >= st.thumbTotal && st.thumbVisible > 0)
        page = std::max(1, span * 100);
    b.setPageStep(page);
}

MResult setBar(ControlState& st, QScrollBar& b, MParam mp1, MParam mp2)
{
    int first = sshortLow(mp2), last = sshortHigh(mp2);
    if (last < first)
        std::swap(first, last);
    b.setRange(first, last);
    b.setValue(std::clamp(sshortLow(mp1), first, last));
    // A new range keeps the thumb in proportion.
    fitThumb(st, b);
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
    fitThumb(st, b);
    return 1;
}

}  // namespace

QStyle* scrollBarStyle()
{
    static QPointer<ScrollBarStyle> style;
    if (!style)
        style = new ScrollBarStyle;
    return style;
}

QWidget* buildScrollBar(Hwnd hwnd, const ControlCreateData& data)
{
    auto* b = new QScrollBar(data.kind == ControlKind::VScrollBar ? Qt::Vertical : Qt::Horizontal);
    b->setRange(0, 0);
    b->setSingleStep(1);
    b->setPageStep(1);
    b->setStyle(scrollBarStyle());
    // A click on a bar never takes the keyboard from its owner: the
    // owner's keys (Home, End, the arrows) keep working after it. A bar
    // that is a tab stop of a dialog is reached by Tab, and there its
    // arrows and page keys step it.
    b->setFocusPolicy(data.tabStop ? Qt::TabFocus : Qt::NoFocus);
    // Right (and Down) step towards the end of the range, as the bar's
    // arrows do (a QScrollBar turns its keys round by default).
    b->setInvertedControls(false);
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
    case code(kMsgScrollSetBar): return setBar(st, *b, mp1, mp2);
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

std::optional<std::pair<int, int>> scrollThumbPels(Hwnd bar)
{
    QScrollBar* b = controls::barOf(bar);
    if (!b)
        return std::nullopt;
    QStyleOptionSlider o;
    o.initFrom(b);
    o.subControls = QStyle::SC_All;
    o.orientation = b->orientation();
    o.minimum = b->minimum();
    o.maximum = b->maximum();
    o.sliderPosition = b->sliderPosition();
    o.sliderValue = b->value();
    o.singleStep = b->singleStep();
    o.pageStep = b->pageStep();
    o.upsideDown = b->invertedAppearance();
    const bool vertical = b->orientation() == Qt::Vertical;
    const QRect thumb = b->style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, b);
    const QRect track = b->style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarGroove, b);
    return std::pair{vertical ? thumb.height() : thumb.width(), vertical ? track.height() : track.width()};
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
