// The look of the controls: the style sheet that makes Qt's widgets plain
// and flat beside the suite's drawn frames, and the small pictures of
// message boxes and dialogs.
#include <QPainter>
#include <QPolygon>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <string>

#include "platform/dialog/dialog_internal.h"
#include "platform/gfx/font_qt.h"

namespace platform::detail {
namespace {

// Gives the controls a flat black and white look and paints the dialogs' pictures.
// applyControlLook puts the system font and this sheet on a widget; makePicture builds a widget
// that paints the picture its name selects. Qt parses the sheet at run time, so a slip in it costs
// styling, not the build. The thick default border hangs on the property kestrelDefault, and a
// later change to it shows only once the style is polished again. The radio indicator is round
// because 8 pels plus two 1-pel borders make 10, twice the radius of 5.
constexpr const char kLook[] =
    "QPushButton { background: white; color: black; border: 1px solid black; border-radius: 3px; padding: 0 1px; }"
    "QPushButton[kestrelDefault=\"true\"] { border: 2px solid black; }"
    "QPushButton:pressed { background: black; color: white; }"
    "QPushButton:focus { text-decoration: underline; }"
    "QPushButton:disabled { color: gray; border-color: gray; }"
    "QLineEdit { background: white; color: black; border: 1px solid black; padding: 0 1px; }"
    "QLineEdit:disabled { color: gray; border-color: gray; }"
    "QListWidget { background: white; color: black; border: 1px solid black; outline: 0; }"
    "QListWidget::item:selected { background: black; color: white; }"
    "QGroupBox { color: black; border: 1px solid black; margin-top: 7px; }"
    "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"
    "QLabel, QRadioButton, QCheckBox { color: black; background: transparent; }"
    "QRadioButton::indicator { width: 8px; height: 8px; border: 1px solid black; border-radius: 5px;"
    " background: white; }"
    "QRadioButton::indicator:checked { background: qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5, fx: 0.5,"
    " fy: 0.5, stop: 0 black, stop: 0.55 black, stop: 0.6 white, stop: 1 white); }"
    "QCheckBox::indicator { width: 8px; height: 8px; border: 1px solid black; background: white; }"
    "QCheckBox::indicator:checked { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 white,"
    " stop: 0.2 white, stop: 0.21 black, stop: 0.79 black, stop: 0.8 white, stop: 1 white); }"
    "QRadioButton::indicator:disabled, QCheckBox::indicator:disabled { border-color: gray; }"
    "QLabel:disabled, QRadioButton:disabled, QCheckBox:disabled { color: gray; }";

// The small pictures of message boxes and dialogs, drawn plainly: the four
// message box icons and the suite's own pictures, by name. An unknown name
// shows an empty frame.
class IconWidget : public QWidget {
public:
    IconWidget(std::string name, QWidget* parent) : QWidget(parent), m_name(std::move(name)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // A one-pel outline reaches one pel beyond its rectangle's size, hence the minus one: a 32
        // by 32 widget gives s = 31, and the outline ends on its last pel.
        const int s = std::min(width(), height()) - 1;
        if (s < 4)
            return;
        p.setPen(Qt::black);
        if (m_name == "information" || m_name == "question") {
            p.setBrush(m_name == "information" ? QColor(0, 0, 170) : QColor(0, 130, 0));
            p.drawEllipse(QRect(0, 0, s, s));
            mark(p, m_name == "information" ? "i" : "?", Qt::white, 0);
        } else if (m_name == "warning") {
            p.setBrush(QColor(230, 190, 0));
            p.drawPolygon(QPolygon({QPoint(s / 2, 0), QPoint(s, s), QPoint(0, s)}));
            // The mark moves down by a sixth, 5 pels at s = 31, towards the wide part of the
            // triangle.
            mark(p, "!", Qt::black, s / 6);
        } else if (m_name == "stop") {
            // Cutting a third off each corner makes the octagon: at s = 31, c is 10 and the top
            // edge runs from 10 to 21.
            const int c = s / 3;
            p.setBrush(QColor(200, 0, 0));
            p.drawPolygon(QPolygon({QPoint(c, 0), QPoint(s - c, 0), QPoint(s, c), QPoint(s, s - c), QPoint(s - c, s),
                                    QPoint(c, s), QPoint(0, s - c), QPoint(0, c)}));
            mark(p, "X", Qt::white, 0);
        } else if (m_name == "clock") {
            p.setBrush(Qt::white);
            p.drawEllipse(QRect(0, 0, s, s));
            const QPoint c(s / 2, s / 2);
            for (int h = 0; h < 12; ++h) {
                QTransform t;
                t.translate(c.x(), c.y());
                t.rotate(h * 30);
                // Each hour mark is the point above the centre, 3 pels inside the rim, turned by
                // 30 degrees an hour; at s = 31 it lies 12 pels from the centre.
                p.drawPoint(t.map(QPoint(0, -s / 2 + 3)));
            }
            p.drawLine(c, QPoint(c.x(), 4));              // minute hand at twelve
            p.drawLine(c, QPoint(c.x() + s / 4, c.y()));  // hour hand at three
        } else if (m_name == "diary") {
            p.setBrush(Qt::white);
            p.drawRect(QRect(2, 3, s - 4, s - 4));
            p.fillRect(QRect(3, 4, s - 5, s / 5), QColor(200, 0, 0));
            // The ruled lines start 4 pels below the red band: at s = 31 the band is 6 high and
            // the lines fall at 14, 19 and 24.
            for (int y = 4 + s / 5 + 4; y < s - 3; y += 5)
                p.drawLine(6, y, s - 6, y);
            // Two short strokes cross the page's top edge at y = 3, a third and two thirds of the
            // way along.
            p.drawLine(s / 3, 1, s / 3, 5);
            p.drawLine(2 * s / 3, 1, 2 * s / 3, 5);
        } else {
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(0, 0, s, s));
        }
    }

private:
    // Call this after the shape is drawn: the mark goes on top, and the painter keeps the changed
    // pen and font.
    void mark(QPainter& p, const char* text, QColor colour, int drop)
    {
        const int s = std::min(width(), height()) - 1;
        p.setPen(colour);
        QFont f = font();
        f.setBold(true);
        // Two thirds of the side, but at least 8 pels: s = 31 gives 20, while s = 9 would give 6
        // and is raised to 8.
        f.setPixelSize(std::max(8, s * 2 / 3));
        p.setFont(f);
        p.drawText(QRect(0, drop, s, s), Qt::AlignCenter, QString::fromLatin1(text));
    }

    std::string m_name;
};

}  // namespace

void applyControlLook(QWidget* widget)
{
    // The sheet sets no font family or size, so this font holds beneath it.
    widget->setFont(gfx::systemQtFont());
    // Replaces a sheet the widget already had, and applies to its children too.
    widget->setStyleSheet(QString::fromLatin1(kLook));
}

// The picture has no parent yet, so the caller must give it one or delete it.
QWidget* makePicture(std::string_view name) { return new IconWidget(std::string(name), nullptr); }

}  // namespace platform::detail
