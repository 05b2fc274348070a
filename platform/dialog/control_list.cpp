// List boxes: a single-selection list of code-page texts, sorted on the
// national upper case when asked, its messages, Enter and double click,
// and clicking an item as the test driver does it.
#include <QCoreApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

#include "platform/core/cp437.h"
#include "platform/dialog/control_internal.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/win/keys.h"
#include "platform/win/window.h"

namespace platform::controls {
namespace {

// Each list box keeps its items in a QListWidget, and the messages work on that widget directly.
// listMessage reads the index from mp1 and passes it, with the pointer or flag in mp2, to a helper
// for the message; texts go in through toQt and come back through fromQt. User actions run the
// other way: the signals connected in buildList become notifications to the owner. The click
// functions send mouse events to the viewport, so a driven click takes the same path as a real
// one.
const MParam kNone = MParam(std::uint32_t(kListNone));

// Whether `a` sorts before `b`: by the national upper case, then by byte.
bool sortsBefore(const std::string& a, const std::string& b)
{
    std::string ua = cp437::toUpper(a), ub = cp437::toUpper(b);
    // Bytes compare unsigned: where plain char is signed, code-page bytes from 0x80 up would
    // otherwise sort before the ASCII letters.
    auto less = [](unsigned char x, unsigned char y) { return x < y; };
    if (ua != ub)
        return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end(), less);
    // Reached when the texts differ at most in case: "AB" comes before "Ab" because 0x42 is less
    // than 0x62.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less);
}

bool validIndex(const QListWidget& l, int index) { return index >= 0 && index < l.count(); }

// Answers the index where the item landed, which may differ from the one asked for, or kNone when
// nothing was inserted.
MResult insertItem(const ControlState& st, QListWidget& l, int index, const std::string_view* text)
{
    if (!text)
        return kNone;
    const int count = l.count();
    std::string t(*text);
    int at = index;
    // The sorted style overrides whatever index the caller passed.
    if (at == kListSortAscending || (st.style & kListSorted)) {
        at = 0;
        // Stops at the first item that sorts after the new text, so equal texts keep their order
        // of insertion: "b" into "a", "b", "c" lands at 2. This relies on the items already being
        // in order.
        while (at < count && !sortsBefore(t, fromQt(l.item(at)->text())))
            ++at;
    } else if (at == kListEnd || at > count) {
        // An index past the end appends: 9 in a list of three items becomes 3.
        at = count;
    } else if (at < 0) {
        return kNone;
    }
    l.insertItem(at, toQt(t));
    return MParam(at);
}

MResult deleteItem(QListWidget& l, int index)
{
    // A bad index answers the count too, so only an unchanged count shows that nothing was
    // deleted.
    if (!validIndex(l, index))
        return MParam(l.count());
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete l.takeItem(index);
    return MParam(l.count());
}

MResult deleteAll(QListWidget& l)
{
    l.clear();
    return 1;
}

MResult selectItem(QListWidget& l, int index, bool select)
{
    // Clears the selection whatever the select flag says. The cursor row stays, and
    // selectCursorItem starts from it at the next Up or Down.
    if (index == kListNone) {
        l.clearSelection();
        return 1;
    }
    if (!validIndex(l, index))
        return 0;
    if (select) {
        // Signals are not blocked, so a selection changed by message notifies ListSelect just as
        // the user's does.
        l.setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        l.scrollToItem(l.item(index));
    } else {
        l.item(index)->setSelected(false);
    }
    return 1;
}

MResult querySelection(const QListWidget& l)
{
    // The list is single-selection, so the first entry is the whole selection.
    auto sel = l.selectedItems();
    return sel.isEmpty() ? kNone : MParam(l.row(sel.front()));
}

MResult queryItemText(const QListWidget& l, int index, std::string* out)
{
    // On failure the caller's string is left untouched.
    if (!out || !validIndex(l, index))
        return 0;
    *out = fromQt(l.item(index)->text());
    return 1;
}

MResult setItemText(QListWidget& l, int index, const std::string_view* text)
{
    if (!text || !validIndex(l, index))
        return 0;
    l.item(index)->setText(toQt(*text));
    return 1;
}

MResult setTopIndex(QListWidget& l, int index)
{
    if (!validIndex(l, index))
        return 0;
    // Near the end of the list the item may stop short of the top, since the view scrolls no
    // further than its range.
    l.scrollToItem(l.item(index), QAbstractItemView::PositionAtTop);
    return 1;
}

MResult queryTopIndex(const QListWidget& l)
{
    // Probes a point just inside the viewport's top left corner. If no item lies there, the answer
    // is 0, or kNone for an empty list.
    QListWidgetItem* top = l.itemAt(2, 2);
    return top ? MParam(l.row(top)) : (l.count() ? 0 : kNone);
}

MResult search(const QListWidget& l, const std::string_view* text)
{
    if (!text)
        return kNone;
    // Matches beginnings only, ignoring case, and the first hit from the top wins: "sm" finds
    // "Smith" but not "Desmond".
    std::string want = cp437::toUpper(*text);
    for (int i = 0; i < l.count(); ++i)
        if (cp437::toUpper(fromQt(l.item(i)->text())).rfind(want, 0) == 0)
            return MParam(i);
    return kNone;
}

bool sendMouse(QWidget* target, QEvent::Type type, QPoint at)
{
    QPointF local(at);
    QPointF global(target->mapToGlobal(at));
    // The buttons argument is the state after the event, so a release reports none held.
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
    // Scroll first: the rectangle is relative to the viewport, and an item out of view would give
    // a point outside it.
    l->scrollToItem(l->item(index));
    centre = l->visualItemRect(l->item(index)).center();
    return l;
}

}  // namespace

QWidget* buildList(Hwnd hwnd)
{
    auto* l = new QListWidget;
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setUniformItemSizes(true);
    l->verticalScrollBar()->setStyle(scrollBarStyle());
    l->horizontalScrollBar()->setStyle(scrollBarStyle());
    // The lambdas hold the handle, not the widget, and having the list as context ends the
    // connections with it.
    QObject::connect(l, &QListWidget::itemSelectionChanged, l, [hwnd] { notify(hwnd, Notify::ListSelect); });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l,
                     [hwnd](QListWidgetItem*) { notify(hwnd, Notify::ListEnter, MParam(1)); });
    return l;
}

MResult listMessage(ControlState& st, Msg msg, MParam mp1, MParam mp2)
{
    auto* l = qobject_cast<QListWidget*>(st.widget.data());
    if (!l)
        return 0;
    // Read as signed, so that negative indexes reach the helpers' checks.
    const int index = sshortLow(mp1);
    switch (code(msg)) {
    case code(kMsgListInsertItem): return insertItem(st, *l, index, pointerOf<std::string_view>(mp2));
    case code(kMsgListDeleteItem): return deleteItem(*l, index);
    case code(kMsgListDeleteAll): return deleteAll(*l);
    case code(kMsgListSelectItem): return selectItem(*l, index, boolOf(mp2));
    case code(kMsgListQuerySelection): return querySelection(*l);
    case code(kMsgListQueryCount): return MParam(l->count());
    case code(kMsgListQueryItemText): return queryItemText(*l, index, pointerOf<std::string>(mp2));
    case code(kMsgListSetItemText): return setItemText(*l, index, pointerOf<std::string_view>(mp2));
    case code(kMsgListSetTopIndex): return setTopIndex(*l, index);
    case code(kMsgListQueryTopIndex): return queryTopIndex(*l);
    case code(kMsgListSearch): return search(*l, pointerOf<std::string_view>(mp2));
    default: return 0;
    }
}

MResult listChar(Hwnd hwnd, MParam mp1, MParam mp2)
{
    KeyInfo k = decodeChar(mp1, mp2);
    if (!k.isVirtual() || (k.key != VirtualKey::Enter && k.key != VirtualKey::Newline))
        return defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
    // The key's release is consumed without a notification, so it does not count as a second
    // Enter.
    if (!k.keyUp())
        notify(hwnd, Notify::ListEnter, MParam(0));
    return 1;
}

}  // namespace platform::controls

namespace platform::detail {

bool listClickItem(Hwnd list, int index)
{
    QPoint at;
    QListWidget* l = controls::listWithItem(list, index, at);
    if (!l)
        return false;
    if (controls::ControlState* st = controls::stateOf(list))
        st->byPointer = true;
    controls::sendMouse(l->viewport(), QEvent::MouseButtonPress, at);
    controls::sendMouse(l->viewport(), QEvent::MouseButtonRelease, at);
    return true;
}

bool listDoubleClickItem(Hwnd list, int index)
{
    QPoint at;
    QListWidget* l = controls::listWithItem(list, index, at);
    if (!l)
        return false;
    QWidget* vp = l->viewport();
    // The order matters: Qt's item views take a double click on an item that was not pressed
    // before as a mere press, and itemDoubleClicked would not fire.
    controls::sendMouse(vp, QEvent::MouseButtonPress, at);
    controls::sendMouse(vp, QEvent::MouseButtonRelease, at);
    controls::sendMouse(vp, QEvent::MouseButtonDblClick, at);
    controls::sendMouse(vp, QEvent::MouseButtonRelease, at);
    return true;
}

}  // namespace platform::detail
