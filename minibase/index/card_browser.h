// Which card of the sorted order is current, which eleven keys the list
// shows, the browse keys, the list's scroll bar and clicks, and the
// incremental search over the keys.
#pragma once

#include <string>

#include "minibase/cardfile/card_store.h"

namespace minibase {

constexpr int kListRows = 11;
constexpr int kSearchKeyLength = 6;

enum class BrowseKey { Up, Down, PageUp, PageDown };
enum class ListScroll { LineUp, LineDown, PageUp, PageDown, SliderPosition };

// The list's scroll bar: range first..last, position, and a thumb of
// `visible` lines out of `total`.
struct ListScrollBar {
    int first = 0;
    int last = 0;
    int position = 0;
    int visible = kListRows;
    int total = 0;
};

class CardBrowser {
public:
    explicit CardBrowser(const CardStore& store) : m_store(store) {}

    int currentPosition() const { return m_current; }
    int listTop() const { return m_listTop; }
    const std::string& searchKey() const { return m_searchKey; }
    // The search field as shown: the typed text and a "_" after it.
    std::string searchField() const { return m_searchKey + "_"; }

    // After a file was read: position, list top and search start again.
    void reset();

    // Makes `position` current (kept within the cards) and keeps it in view.
    void select(int position);
    // Up, Down, Page Up, Page Down.
    void browse(BrowseKey key);
    // Moves only the list; true when its top changed.
    bool scrollList(ListScroll how, int sliderPosition = 0);
    // A click on the key list at client height `y` (rows 14 pels from
    // y 32, counted from the top); false when no card is on that row.
    bool clickList(int y);

    // Typing into the search: a character, Backspace, Esc.
    void typeSearch(char c);
    void eraseSearch();
    void clearSearch();

    ListScrollBar scrollBar() const;

private:
    void keepVisible();
    void search();

    const CardStore& m_store;
    int m_current = 0;
    int m_listTop = 0;
    std::string m_searchKey;
};

}  // namespace minibase
