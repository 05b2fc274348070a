// Current card, list position, browsing and the incremental search.
#include "minibase/index/card_browser.h"

#include <algorithm>

namespace minibase {

// Keeps the current card and the list's top row as two positions in the store's sorted order.
// Selecting, browsing and clicking end in keepVisible, which pulls the list after the card.
// scrollList moves the list alone, so the current card can be out of view until the next such
// move. Each edit of the search key searches again from the first card.
void CardBrowser::reset()
{
    m_current = 0;
    m_listTop = 0;
    m_searchKey.clear();
}

void CardBrowser::keepVisible()
{
    int last = m_store.lastIndex();
    // A card out of view lands on the sixth row: current 40 gives top 35. With 100 cards, current
    // 98 gives 93, which the next step cuts to 89.
    if (m_current - m_listTop > kListRows - 1 || m_current - m_listTop < 0)
        m_listTop = m_current - 5;
    m_listTop = std::min(m_listTop, last - (kListRows - 1));
    // Must come last: with fewer than eleven cards the step above goes negative.
    m_listTop = std::max(m_listTop, 0);
}

void CardBrowser::select(int position)
{
    // Without cards lastIndex is below 0; the inner max keeps the upper bound of clamp from
    // falling under the lower one.
    m_current = std::clamp(position, 0, std::max(m_store.lastIndex(), 0));
    keepVisible();
}

void CardBrowser::browse(BrowseKey key)
{
    int last = m_store.lastIndex();
    switch (key) {
    case BrowseKey::Up:
        if (m_current > 0)
            --m_current;
        break;
    case BrowseKey::Down:
        if (m_current < last)
            ++m_current;
        break;
    case BrowseKey::PageUp: m_current = std::max(m_current - 10, 0); break;
    case BrowseKey::PageDown: m_current = std::max(std::min(m_current + 10, last), 0); break;
    }
    keepVisible();
}

bool CardBrowser::scrollList(ListScroll how, int sliderPosition)
{
    int top = m_listTop;
    switch (how) {
    case ListScroll::LineUp: top -= 1; break;
    case ListScroll::LineDown: top += 1; break;
    case ListScroll::PageUp: top -= 10; break;
    case ListScroll::PageDown: top += 10; break;
    case ListScroll::SliderPosition: top = sliderPosition; break;
    }
    top = std::clamp(top, 0, std::max(0, m_store.lastIndex() - (kListRows - 1)));
    bool changed = top != m_listTop;
    m_listTop = top;
    return changed;
}

bool CardBrowser::clickList(int y)
{
    // y 32 to 45 gives row 10, y 172 to 185 row 0.
    int row = 10 - (y - 32) / 14;
    if (row < 0 || row >= kListRows)
        return false;
    int position = m_listTop + row;
    if (position > m_store.lastIndex())
        return false;
    m_current = position;
    keepVisible();
    return true;
}

void CardBrowser::typeSearch(char c)
{
    if (static_cast<int>(m_searchKey.size()) < kSearchKeyLength)
        m_searchKey += c;
    search();
}

void CardBrowser::eraseSearch()
{
    if (!m_searchKey.empty())
        m_searchKey.pop_back();
    search();
}

void CardBrowser::clearSearch()
{
    m_searchKey.clear();
    search();
}

// Selects the first card whose key begins with the typed text or, when
// there is none, the last card whose key sorts before it.
void CardBrowser::search()
{
    int last = m_store.lastIndex();
    if (m_searchKey.empty() || last < 0) {
        select(0);
        return;
    }
    int len = static_cast<int>(m_searchKey.size());
    for (int p = 0; p <= last; ++p) {
        // Only the typed length is compared. The keys are sorted, so the first result not below 0
        // decides.
        int cmp = compareKeys(m_store.keyAt(p).data(), m_searchKey.data(), len);
        if (cmp >= 0) {
            select(cmp == 0 ? p : std::max(p - 1, 0));
            return;
        }
    }
    select(last);
}

ListScrollBar CardBrowser::scrollBar() const
{
    ListScrollBar bar;
    bar.first = 0;
    bar.last = std::max(0, m_store.lastIndex() - (kListRows - 1));
    bar.position = m_listTop;
    bar.visible = kListRows;
    bar.total = m_store.lastIndex();
    return bar;
}

}  // namespace minibase
