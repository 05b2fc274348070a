// Menu pop-ups: a menu bar item's submenu or the system menu shown as a
// Qt menu in the system font, its choice queued back to the menu window.
#include <QMenu>
#include <QWidget>

#include "platform/gfx/font_qt.h"
#include "platform/win/widget_common.h"
#include "platform/win/widget_host.h"
#include "platform/win/win_internal.h"

namespace platform::win {
namespace {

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
    qm->setFont(gfx::systemQtFont());
    fillQtMenu(qm, frame, menu, items);
    QObject::connect(qm, &QMenu::aboutToHide, qm, [client, menu] {
        postTask([client, menu] { if (platform::isWindow(client)) sendMessage(client, Msg::MenuEnd, 0, mpFromHwnd(menu)); });
    });
    qm->popup(anchor->mapToGlobal(f->frame->minimised ? QPoint(0, 0) : at));
}

}  // namespace platform::win
