// The Qt side of windows: the widget that shows a window's backing image
// and turns Qt's mouse and key events into queued messages, the frameless
// top-level widget that draws the suite's frame (system-menu button,
// title, minimise button, menu bar, borders) and moves and sizes through
// the window manager, the desktop icon of a minimised frame, menu popups,
// and the hosting of Qt widgets as child windows.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/gfx/font.h"
#include "platform/gfx/surface_qt.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/win/keys.h"
#include "platform/win/widget_host.h"
#include "platform/win/win_internal.h"

namespace platform::win {
namespace {

constexpr const char* kHwndProperty = "kestrelHwnd";

void tagWidget(QWidget* widget, Hwnd h) { widget->setProperty(kHwndProperty, QVariant::fromValue<quint32>(h.value)); }

QString toQt(std::string_view cp437text) { return QString::fromStdString(cp437::toUtf8(cp437text)); }

// --- Keys -------------------------------------------------------------------------

struct KeyMapping {
    int qtKey;
    VirtualKey key;
    std::uint16_t character;   // the character it also carries, or 0
};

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

// Builds the Char message of a Qt key event; false when it carries nothing.
bool charMessage(const QKeyEvent* e, bool up, MParam& mp1, MParam& mp2)
{
    std::uint16_t flags = 0;
    std::uint16_t character = 0;
    VirtualKey key = VirtualKey::None;
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (mods & Qt::ShiftModifier) flags |= kCharFlagShift;
    if (mods & Qt::ControlModifier) flags |= kCharFlagCtrl;
    if (mods & Qt::AltModifier) flags |= kCharFlagAlt;
    if (up) flags |= kCharFlagKeyUp;
    if (e->isAutoRepeat()) flags |= kCharFlagRepeat;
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
            const QList<uint> text = e->text().toUcs4();
            char32_t u = text.isEmpty() ? 0 : char32_t(text.front());
            if ((u < 0x20 || u == 0x7F) && (flags & (kCharFlagCtrl | kCharFlagAlt)) && qk >= 0x20 && qk < 0x7F) u = char32_t(qk);
            if (u >= 0x20 && u != 0x7F && cp437::representable(u)) {
                character = cp437::fromUnicode(u);
                flags |= kCharFlagChar;
            }
        }
    }
    if (!(flags & (kCharFlagChar | kCharFlagVirtualKey))) return false;
    std::uint8_t scan = std::uint8_t(e->nativeScanCode() & 0xFF);
    if (scan) flags |= kCharFlagScanCode;
    mp1 = charMp1(flags, 1, scan);
    mp2 = charMp2(character, key);
    return true;
}

void routeKey(QWidget* self, QKeyEvent* e, bool up)
{
    MParam mp1 = 0, mp2 = 0;
    if (!charMessage(e, up, mp1, mp2)) return;
    const Hwnd own = windowFromWidget(self);
    Hwnd target = focusWindow();
    if (!target || topLevelOf(target) != topLevelOf(own)) {
        target = own;
        if (Window* w = win::find(own); w && w->frame && w->frame->client) target = w->frame->client;
    }
    if (!target) return;
    deliverKey(target, mp1, mp2);
}

std::uint16_t mouseFlags(Qt::KeyboardModifiers mods)
{
    std::uint16_t f = 0;
    if (mods & Qt::ShiftModifier) f |= kMouseShift;
    if (mods & Qt::ControlModifier) f |= kMouseCtrl;
    if (mods & Qt::AltModifier) f |= kMouseAlt;
    return f;
}

// Keys Qt would use to move its own focus reach the window instead.
bool takeTabKeys(QWidget* self, QEvent* e)
{
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) return false;
    routeKey(self, k, e->type() == QEvent::KeyRelease);
    return true;
}

// --- The window widget ----------------------------------------------------------

class WindowWidget final : public QWidget {
public:
    WindowWidget(Hwnd h, QWidget* parent)
        : QWidget(parent, parent ? Qt::Widget : Qt::Window | Qt::FramelessWindowHint), m_hwnd(h)
    {
        tagWidget(this, h);
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(parent ? Qt::NoFocus : Qt::StrongFocus);
    }

protected:
    bool event(QEvent* e) override
    {
        if (takeTabKeys(this, e)) return true;
        return QWidget::event(e);
    }

    void paintEvent(QPaintEvent* e) override
    {
        Window* w = win::find(m_hwnd);
        if (!w || !w->surface) return;
        QPainter p(this);
        const QImage& image = gfx::surfaceImage(*w->surface);
        p.fillRect(e->rect(), Qt::white);
        p.drawImage(e->rect().topLeft(), image, e->rect());
    }

    void mousePressEvent(QMouseEvent* e) override { mouse(e, 0); }
    void mouseReleaseEvent(QMouseEvent* e) override { mouse(e, 1); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { mouse(e, 2); }
    void mouseMoveEvent(QMouseEvent* e) override { mouse(e, 3); }
    void keyPressEvent(QKeyEvent* e) override { routeKey(this, e, false); }
    void keyReleaseEvent(QKeyEvent* e) override { routeKey(this, e, true); }

private:
    // kind: 0 down, 1 up, 2 double click, 3 move.
    void mouse(QMouseEvent* e, int kind)
    {
        Window* w = win::find(m_hwnd);
        if (!w) return;
        // A minimised frame's client sits in the icon: a drag moves the
        // icon, a click opens the system menu, a double click restores.
        if (Window* p = win::find(w->parent); p && p->frame && p->frame->minimised && p->frame->client == m_hwnd) {
            iconMouse(p->handle, e, kind);
            return;
        }
        // A position between pels belongs to the pel it falls in (rounding
        // towards zero would pull points just left of or above the window in).
        const int x = int(std::floor(e->position().x()));
        const int y = w->pos.cy - 1 - int(std::floor(e->position().y()));
        Hwnd target = m_hwnd;
        Point at{x, y};
        if (Hwnd cap = captureWindow(); cap && cap != m_hwnd) {
            if (auto mapped = mapPoint(m_hwnd, cap, at)) {
                target = cap;
                at = *mapped;
            }
        }
        Msg msg = Msg::MouseMove;
        if (kind != 3) {
            int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 0;
            if (!button) return;
            static constexpr Msg kMsgs[2][3] = {
                {Msg::Button1Down, Msg::Button1Up, Msg::Button1DoubleClick},
                {Msg::Button2Down, Msg::Button2Up, Msg::Button2DoubleClick},
            };
            msg = kMsgs[button - 1][kind];
        }
        if (!inputEnabled(target)) return;
        if (kind == 0 || kind == 2) {
            const Hwnd top = topLevelOf(target);
            if (top && top != activeWindow()) postTask([top] { if (platform::isWindow(top)) setActiveWindow(top); });
        }
        postInput(target, msg, mpFromSShorts(at.x, at.y), mouseFlags(e->modifiers()));
    }

    void iconMouse(Hwnd frame, QMouseEvent* e, int kind)
    {
        Window* f = win::find(frame);
        if (!f || !f->frame || !f->frame->icon || !inputEnabled(frame)) return;
        QWidget* icon = f->frame->icon;
        const QPoint global = e->globalPosition().toPoint();
        switch (kind) {
        case 0:
            if (e->button() != Qt::LeftButton) return;
            m_iconPress = global;
            m_iconStart = icon->pos();
            m_iconDragging = false;
            m_iconPressed = true;
            break;
        case 3:
            if (!m_iconPressed || m_iconDragging || (global - m_iconPress).manhattanLength() < 4) {
                if (m_iconDragging && !m_iconSystemMove) icon->move(m_iconStart + global - m_iconPress);
                return;
            }
            m_iconDragging = true;
            m_iconSystemMove = icon->windowHandle() && icon->windowHandle()->startSystemMove();
            break;
        case 1:
            if (e->button() != Qt::LeftButton) return;
            if (m_iconPressed && !m_iconDragging) {
                // The first click of a double click must not open the menu.
                ++m_iconClicks;
                const int clicks = m_iconClicks;
                QTimer::singleShot(doubleClickMilliseconds(), this, [this, frame, clicks] {
                    if (clicks != m_iconClicks) return;
                    postTask([frame] {
                        if (platform::isWindow(frame) && isMinimised(frame))
                            if (Hwnd sys = systemMenu(frame)) openMenuPopup(frame, sys, -1, 0, 0);
                    });
                });
            }
            m_iconPressed = false;
            m_iconDragging = false;
            break;
        case 2:
            if (e->button() != Qt::LeftButton) return;
            ++m_iconClicks;   // cancels the pending menu
            m_iconPressed = false;
            postTask([frame] { if (platform::isWindow(frame)) restoreWindow(frame); });
            break;
        }
    }

    Hwnd m_hwnd;
    QPoint m_iconPress;
    QPoint m_iconStart;
    bool m_iconPressed = false;
    bool m_iconDragging = false;
    bool m_iconSystemMove = false;
    int m_iconClicks = 0;
};

// --- The frame widget -------------------------------------------------------------

constexpr QRgb kFrameFace = 0xC0C0C0;
constexpr QRgb kFrameEdge = 0x000000;
constexpr QRgb kFrameShadow = 0x808080;
constexpr QRgb kTitleActive = 0x000080;
constexpr QRgb kTitleInactive = 0x808080;
constexpr QRgb kTitleText = 0xFFFFFF;
constexpr QRgb kTitleTextInactive = 0xD4D4D4;
constexpr QRgb kMenuFace = 0xFFFFFF;
constexpr QRgb kMenuText = 0x000000;
constexpr QRgb kMenuDisabled = 0x808080;

// Frame texts are drawn in the system font, pel by pel, as the windows'
// own texts are. `top` is the cell's top row in Qt coordinates.
void drawSystemText(QPainter& p, int x, int top, std::string_view text, QColor colour, int right = INT_MAX)
{
    const gfx::FontFace& face = gfx::systemFont();
    for (unsigned char c : text) {
        if (x + gfx::kCellWidth > right) break;
        const gfx::GlyphRows& rows = face.glyph(c);
        for (int r = 0; r < gfx::kCellHeight; ++r)
            for (int col = 0; col < gfx::kCellWidth; ++col)
                if (rows[std::size_t(r)] & (0x80 >> col)) p.fillRect(x + col, top + r, 1, 1, colour);
        x += gfx::kCellWidth;
    }
}

int systemTextWidth(std::string_view text) { return int(text.size()) * gfx::kCellWidth; }

enum class Hit { None, SysButton, MinButton, Title, MenuBar, Border };

class FrameWidget final : public QWidget {
public:
    explicit FrameWidget(Hwnd h) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_hwnd(h)
    {
        tagWidget(this, h);
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    bool event(QEvent* e) override
    {
        if (takeTabKeys(this, e)) return true;
        if (e->type() == QEvent::WindowActivate) {
            const Hwnd h = m_hwnd;
            QPointer<QWidget> self(this);
            postTask([h, self] {
                if (self && self->isActiveWindow() && platform::isWindow(h) && activeWindow() != h) setActiveWindow(h);
            });
        }
        return QWidget::event(e);
    }

    void paintEvent(QPaintEvent*) override
    {
        Window* w = win::find(m_hwnd);
        if (!w || !w->frame) return;
        QPainter p(this);
        const FrameMetrics m = frameMetrics(w->frame->flags);
        const int W = width(), H = height();
        p.fillRect(rect(), QColor(kFrameFace));
        p.setPen(QColor(kFrameEdge));
        p.drawRect(0, 0, W - 1, H - 1);
        if (m.border > 2) {
            p.setPen(QColor(kFrameShadow));
            p.drawRect(m.border - 1, m.border - 1, W - 2 * m.border + 1, H - 2 * m.border + 1);
        }
        const bool active = activeWindow() == m_hwnd;
        if (m.title) {
            const QRect bar(m.border, m.border, W - 2 * m.border, m.title);
            p.fillRect(bar, QColor(active ? kTitleActive : kTitleInactive));
            int left = bar.left(), right = bar.right() + 1;
            if (w->frame->flags & kFrameSysMenu) {
                const QRect b(left, bar.top(), m.title, m.title);
                p.fillRect(b, QColor(kFrameFace));
                p.setPen(QColor(kFrameEdge));
                p.drawRect(b.adjusted(0, 0, -1, -1));
                p.fillRect(b.left() + 4, b.top() + m.title / 2 - 1, m.title - 8, 3, QColor(kFrameEdge));
                left += m.title;
            }
            if (w->frame->flags & kFrameMinButton) {
                const QRect b(right - m.title, bar.top(), m.title, m.title);
                p.fillRect(b, QColor(kFrameFace));
                p.setPen(QColor(kFrameEdge));
                p.drawRect(b.adjusted(0, 0, -1, -1));
                const int cx = b.left() + m.title / 2, cy = b.top() + m.title / 2 + 2;
                const QPoint tri[3] = {{cx - 5, cy - 3}, {cx + 5, cy - 3}, {cx, cy + 2}};
                p.setBrush(QColor(kFrameEdge));
                p.drawPolygon(tri, 3);
                p.setBrush(Qt::NoBrush);
                right -= m.title;
            }
            // The title is centred and cut at the buttons.
            const int room = right - left - 8;
            const int width = std::min(systemTextWidth(w->text), room - room % gfx::kCellWidth);
            drawSystemText(p, left + 4 + (room - width) / 2, bar.top() + (m.title - gfx::kCellHeight) / 2, w->text,
                           QColor(active ? kTitleText : kTitleTextInactive), left + 4 + (room + width) / 2);
        }
        if (m.menuBar && w->frame->menu) {
            const int top = m.border + m.title;
            const QRect bar(m.border, top, W - 2 * m.border, m.menuBar);
            p.fillRect(bar, QColor(kMenuFace));
            p.setPen(QColor(kFrameEdge));
            p.drawLine(bar.left(), bar.bottom(), bar.right(), bar.bottom());
            const std::vector<MenuItem> items = menuItems(w->frame->menu);
            const std::vector<MenuBarSlot> places = menuBarSlots(*w);
            for (std::size_t i = 0; i < items.size() && i < places.size(); ++i) {
                if (items[i].separator) continue;
                const QColor colour(items[i].enabled ? kMenuText : kMenuDisabled);
                const std::string label = menuItemLabel(items[i].text);
                const int x = places[i].left + (places[i].right - places[i].left - systemTextWidth(label)) / 2;
                const int cellTop = top + (m.menuBar - 1 - gfx::kCellHeight) / 2;
                drawSystemText(p, x, cellTop, label, colour);
                // Underline the mnemonic just under the baseline.
                const auto tilde = items[i].text.find('~');
                if (tilde != std::string::npos && tilde + 1 < items[i].text.size()) {
                    const int x0 = x + systemTextWidth(menuItemLabel(items[i].text.substr(0, tilde)));
                    p.fillRect(x0, cellTop + gfx::kAscender + 1, gfx::kCellWidth, 1, colour);
                }
            }
        }
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        // A frame under a modal dialog is disabled: its controls do nothing.
        if (e->button() != Qt::LeftButton || !inputEnabled(m_hwnd)) return;
        const Hwnd h = m_hwnd;
        postTask([h] { if (platform::isWindow(h) && activeWindow() != h) setActiveWindow(h); });
        const QPoint pos = e->position().toPoint();
        int slot = -1;
        switch (hitTest(pos, &slot)) {
        case Hit::SysButton: postTask([h] { popupSystemMenu(h); }); break;
        case Hit::MinButton: m_minPressed = true; break;
        case Hit::Title: beginMove(e); break;
        case Hit::Border: beginResize(e, pos); break;
        case Hit::MenuBar:
            if (slot >= 0) postTask([h, slot] { openMenuPopup(h, frameMenu(h), slot, 0, 0); });
            break;
        case Hit::None: break;
        }
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // A frame under a modal dialog is disabled: its controls do nothing.
        if (e->button() != Qt::LeftButton || !inputEnabled(m_hwnd)) return;
        if (hitTest(e->position().toPoint(), nullptr) == Hit::SysButton) {
            const Hwnd h = m_hwnd;
            postTask([h] { if (platform::isWindow(h)) deliverSysCommand(h, SysCommand::Close); });
        }
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (m_minPressed && hitTest(e->position().toPoint(), nullptr) == Hit::MinButton) {
            const Hwnd h = m_hwnd;
            postTask([h] { if (platform::isWindow(h)) deliverSysCommand(h, SysCommand::Minimise); });
        }
        m_minPressed = false;
        m_dragging = false;
        m_resizeEdges = {};
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPoint delta = e->globalPosition().toPoint() - m_dragStart;
        if (m_dragging) {
            move(m_geometryStart.topLeft() + delta);
        } else if (m_resizeEdges) {
            QRect g = m_geometryStart;
            if (m_resizeEdges & Qt::LeftEdge) g.setLeft(std::min(g.left() + delta.x(), g.right() - 40));
            if (m_resizeEdges & Qt::RightEdge) g.setRight(std::max(g.right() + delta.x(), g.left() + 40));
            if (m_resizeEdges & Qt::TopEdge) g.setTop(std::min(g.top() + delta.y(), g.bottom() - 30));
            if (m_resizeEdges & Qt::BottomEdge) g.setBottom(std::max(g.bottom() + delta.y(), g.top() + 30));
            setGeometry(g);
        } else {
            updateCursor(e->position().toPoint());
        }
    }

    void moveEvent(QMoveEvent*) override { syncLater(); }
    void resizeEvent(QResizeEvent*) override { syncLater(); }
    void keyPressEvent(QKeyEvent* e) override { routeKey(this, e, false); }
    void keyReleaseEvent(QKeyEvent* e) override { routeKey(this, e, true); }

    void closeEvent(QCloseEvent* e) override
    {
        // The window manager's close goes through the program's Close.
        e->ignore();
        if (!inputEnabled(m_hwnd)) return;
        const Hwnd h = m_hwnd;
        postTask([h] { if (platform::isWindow(h)) deliverSysCommand(h, SysCommand::Close); });
    }

    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
            // Minimised from the task bar: become the suite's own icon instead.
            setWindowState(windowState() & ~Qt::WindowMinimized);
            const Hwnd h = m_hwnd;
            postTask([h] { if (platform::isWindow(h)) deliverSysCommand(h, SysCommand::Minimise); });
        }
        QWidget::changeEvent(e);
    }

private:
    Hit hitTest(QPoint pos, int* slot)
    {
        Window* w = win::find(m_hwnd);
        if (!w || !w->frame) return Hit::None;
        const FrameMetrics m = frameMetrics(w->frame->flags);
        const int W = width(), H = height();
        if (pos.x() < m.border || pos.y() < m.border || pos.x() >= W - m.border || pos.y() >= H - m.border)
            return (w->frame->flags & kFrameSizeBorder) ? Hit::Border : Hit::Title;
        if (pos.y() < m.border + m.title) {
            if ((w->frame->flags & kFrameSysMenu) && pos.x() < m.border + m.title) return Hit::SysButton;
            if ((w->frame->flags & kFrameMinButton) && pos.x() >= W - m.border - m.title) return Hit::MinButton;
            return Hit::Title;
        }
        if (m.menuBar && pos.y() < m.border + m.title + m.menuBar) {
            if (slot) {
                const std::vector<MenuBarSlot> places = menuBarSlots(*w);
                for (std::size_t i = 0; i < places.size(); ++i)
                    if (pos.x() >= places[i].left && pos.x() < places[i].right) *slot = int(i);
            }
            return Hit::MenuBar;
        }
        return Hit::None;
    }

    Qt::Edges edgesAt(QPoint pos)
    {
        Qt::Edges edges;
        const int grip = 12;
        if (pos.x() < grip) edges |= Qt::LeftEdge;
        if (pos.x() >= width() - grip) edges |= Qt::RightEdge;
        if (pos.y() < grip) edges |= Qt::TopEdge;
        if (pos.y() >= height() - grip) edges |= Qt::BottomEdge;
        return edges;
    }

    void updateCursor(QPoint pos)
    {
        if (hitTest(pos, nullptr) != Hit::Border) {
            unsetCursor();
            return;
        }
        const Qt::Edges e = edgesAt(pos);
        if ((e & Qt::LeftEdge && e & Qt::TopEdge) || (e & Qt::RightEdge && e & Qt::BottomEdge))
            setCursor(Qt::SizeFDiagCursor);
        else if ((e & Qt::RightEdge && e & Qt::TopEdge) || (e & Qt::LeftEdge && e & Qt::BottomEdge))
            setCursor(Qt::SizeBDiagCursor);
        else if (e & (Qt::LeftEdge | Qt::RightEdge))
            setCursor(Qt::SizeHorCursor);
        else
            setCursor(Qt::SizeVerCursor);
    }

    void beginMove(QMouseEvent* e)
    {
        if (windowHandle() && windowHandle()->startSystemMove()) return;
        m_dragging = true;
        m_dragStart = e->globalPosition().toPoint();
        m_geometryStart = geometry();
    }

    void beginResize(QMouseEvent* e, QPoint pos)
    {
        const Qt::Edges edges = edgesAt(pos);
        if (!edges) return;
        if (windowHandle() && windowHandle()->startSystemResize(edges)) return;
        m_resizeEdges = edges;
        m_dragStart = e->globalPosition().toPoint();
        m_geometryStart = geometry();
    }

    void syncLater()
    {
        const Hwnd h = m_hwnd;
        postTask([h] {
            Window* w = win::find(h);
            if (!w || !w->frame || w->frame->minimised || !w->widget) return;
            const QRect g = w->widget->geometry();
            const WindowPos p{g.x(), desktopHeight() - g.y() - g.height(), g.width(), g.height()};
            if (!(p == w->pos)) applyPos(*w, p, true);
        });
    }

    static void popupSystemMenu(Hwnd h)
    {
        if (Hwnd sys = systemMenu(h)) openMenuPopup(h, sys, -1, 0, 0);
    }

    Hwnd m_hwnd;
    bool m_minPressed = false;
    bool m_dragging = false;
    Qt::Edges m_resizeEdges;
    QPoint m_dragStart;
    QRect m_geometryStart;
};

// --- The desktop icon -------------------------------------------------------------

class IconWidget final : public QWidget {
public:
    explicit IconWidget(Hwnd frame) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_frame(frame)
    {
        tagWidget(this, frame);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void moveEvent(QMoveEvent*) override
    {
        const Hwnd h = m_frame;
        postTask([h] {
            Window* w = win::find(h);
            if (!w || !w->frame || !w->frame->minimised || !w->frame->icon) return;
            const QRect g = w->frame->icon->geometry();
            w->frame->iconPos = {g.x(), desktopHeight() - g.y() - g.height()};
        });
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(kFrameFace));
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            const Hwnd h = m_frame;
            postTask([h] { if (platform::isWindow(h)) restoreWindow(h); });
            return;
        }
        routeKey(this, e, false);
    }

private:
    Hwnd m_frame;
};

// --- Hosted widgets ----------------------------------------------------------------

// Counts the Qt focus arrivals at hosted widgets, so only the latest one's
// task may move the window focus.
std::uint64_t g_hostedFocusIns = 0;

class HostFilter final : public QObject {
public:
    HostFilter(Hwnd h, QObject* parent) : QObject(parent), m_hwnd(h) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn: {
            // The widget took the Qt focus (a click, or the layer's own
            // setFocus): the window follows later, unless a newer focus
            // change has come since or the widget has lost the Qt focus
            // again; a stale task would undo what the program did since.
            const Hwnd h = m_hwnd;
            const std::uint64_t serial = ++g_hostedFocusIns;
            postTask([h, serial] {
                if (serial != g_hostedFocusIns || !platform::isWindow(h) || focusWindow() == h) return;
                QWidget* widget = attachedWidget(h);
                QWidget* qtFocus = QApplication::focusWidget();
                if (!widget || !qtFocus || (qtFocus != widget && !widget->isAncestorOf(qtFocus))) return;
                setFocus(h);
            });
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // A control inside a disabled window (under a modal dialog) takes no input.
            return !inputEnabled(m_hwnd);
        default:
            return false;
        }
    }

private:
    Hwnd m_hwnd;
};

QString menuText(const std::string& text)
{
    // "~" marks the mnemonic: Qt's "&". A literal "&" doubles.
    QString out;
    for (QChar c : toQt(text)) {
        if (c == '&')
            out += QStringLiteral("&&");
        else if (c == '~')
            out += '&';
        else
            out += c;
    }
    return out;
}

void fillQtMenu(QMenu* qm, Hwnd frame, Hwnd menu, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        if (item.separator) {
            qm->addSeparator();
            continue;
        }
        if (!item.submenu.empty()) {
            QMenu* sub = qm->addMenu(menuText(item.text));
            sub->setEnabled(item.enabled);
            fillQtMenu(sub, frame, menu, item.submenu);
            continue;
        }
        QAction* a = qm->addAction(menuText(item.text));
        a->setEnabled(item.enabled);
        if (item.checked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        const int id = item.id;
        QObject::connect(a, &QAction::triggered, qm, [menu, id] { postTask([menu, id] { if (platform::isWindow(menu)) chooseMenuItem(menu, id); }); });
    }
}

}  // namespace

QWidget* createWindowWidget(Window& w, QWidget* parent) { return new WindowWidget(w.handle, parent); }
QWidget* createFrameWidget(Window& w) { return new FrameWidget(w.handle); }
QWidget* createIconWidget(Hwnd frame) { return new IconWidget(frame); }

void repaintFrame(Window& frame)
{
    if (frame.widget) frame.widget->update();
}

std::vector<MenuBarSlot> menuBarSlots(Window& frame)
{
    std::vector<MenuBarSlot> out;
    if (!frame.frame || !frame.frame->menu) return out;
    const FrameMetrics m = frameMetrics(frame.frame->flags);
    int x = m.border + 4;
    for (const MenuItem& item : menuItems(frame.frame->menu)) {
        const int width = item.separator ? 8 : systemTextWidth(menuItemLabel(item.text)) + 16;
        out.push_back({x, x + width});
        x += width;
    }
    return out;
}

void openMenuPopup(Hwnd frame, Hwnd menu, int submenuIndex, int, int)
{
    Window* f = win::find(frame);
    Window* mw = win::find(menu);
    if (!f || !f->frame || !mw || !mw->menu || !f->widget) return;
    const Hwnd client = f->frame->client ? f->frame->client : frame;
    std::vector<MenuItem> items = menuItems(menu);
    const FrameMetrics m = frameMetrics(f->frame->flags);
    QPoint at(m.border, m.border + m.title);
    if (submenuIndex >= 0) {
        if (std::size_t(submenuIndex) >= items.size()) return;
        const MenuItem top = items[std::size_t(submenuIndex)];
        if (top.separator || !top.enabled) return;
        sendMessage(client, Msg::InitMenu, MParam(top.id), mpFromHwnd(menu));
        if (top.submenu.empty()) {
            chooseMenuItem(menu, top.id);
            return;
        }
        const std::vector<MenuBarSlot> places = menuBarSlots(*f);
        if (std::size_t(submenuIndex) < places.size()) at = QPoint(places[std::size_t(submenuIndex)].left, m.border + m.title + m.menuBar);
        items = menuItems(menu);   // InitMenu may have changed the states
        if (std::size_t(submenuIndex) >= items.size()) return;
        // The submenu is copied out before it replaces the list that holds it.
        std::vector<MenuItem> submenu = items[std::size_t(submenuIndex)].submenu;
        items = std::move(submenu);
    } else {
        sendMessage(client, Msg::InitMenu, MParam(kFrameSysMenuId), mpFromHwnd(menu));
        items = menuItems(menu);
    }
    if (!platform::isWindow(frame) || !f->widget) return;
    QWidget* anchor = f->frame->minimised && f->frame->icon ? f->frame->icon : f->widget;
    auto* qm = new QMenu(anchor);
    qm->setAttribute(Qt::WA_DeleteOnClose);
    qm->setFont(detail::controlFont());
    fillQtMenu(qm, frame, menu, items);
    QObject::connect(qm, &QMenu::aboutToHide, qm, [client, menu] {
        postTask([client, menu] { if (platform::isWindow(client)) sendMessage(client, Msg::MenuEnd, 0, mpFromHwnd(menu)); });
    });
    qm->popup(anchor->mapToGlobal(f->frame->minimised ? QPoint(0, 0) : at));
}

}  // namespace platform::win

namespace platform {

using namespace win;

bool attachWidget(Hwnd hwnd, QWidget* widget)
{
    Window* w = findOrError(hwnd, "attachWidget");
    if (!w) return false;
    if (!widget) {
        setLastError("attachWidget: no widget");
        return false;
    }
    if (w->frame || w->menu) {
        setLastError("attachWidget: a frame or menu cannot host a widget");
        return false;
    }
    if (w->widget && w->widget != widget) {
        QWidget* old = w->widget;
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    w->surface.reset();
    widget->setParent(parentWidgetFor(w->parent));
    w->widget = widget;
    w->hosted = true;
    tagWidget(widget, hwnd);
    placeWidget(*w);
    widget->setEnabled(w->enabled);
    widget->installEventFilter(new HostFilter(hwnd, widget));
    widget->setVisible(w->visible && !insideIcon(*w));
    return true;
}

QWidget* attachedWidget(Hwnd hwnd)
{
    Window* w = win::find(hwnd);
    return w && w->hosted ? w->widget : nullptr;
}

QWidget* windowWidget(Hwnd hwnd)
{
    Window* w = win::find(hwnd);
    return w ? w->widget : nullptr;
}

Hwnd windowFromWidget(const QWidget* widget)
{
    for (const QWidget* wd = widget; wd; wd = wd->parentWidget()) {
        const QVariant v = wd->property(kHwndProperty);
        if (v.isValid()) {
            const Hwnd h{v.value<quint32>()};
            if (win::find(h)) return h;
        }
    }
    return kNoWindow;
}

}  // namespace platform
