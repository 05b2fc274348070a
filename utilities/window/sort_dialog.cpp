// The sort dialogs of the viewers: "Diary Archive Sort " (279) with three
// groups of field buttons and "ToDo-List Archive Sort " (291) with four.
// A level set to None sets every later level to None and disables their
// groups; a field chosen again enables the next group with its None
// checked. Sort sorts and closes, Save stores the order and stays, Cancel
// puts the order back.
#include <array>
#include <vector>

#include "foundation/settings/settings.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/template.h"
#include "platform/win/window.h"
#include "utilities/window/window_state.h"

namespace utilities::window {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;

namespace {

struct SortGroups {
    std::array<int, 4> first;  // the id of each level's first button
    std::array<int, 4> count;  // its buttons (the first level has no None)
};

constexpr SortGroups kDiaryGroups{{280, 283, 287, 0}, {3, 4, 4, 0}};
constexpr SortGroups kToDoGroups{{292, 296, 301, 306}, {4, 5, 5, 5}};

class SortPanel {
public:
    SortPanel(Viewer& v, Hwnd dlg)
        : m_v(v), m_dlg(dlg), m_groups(v.info->kind == ArchiveKind::Diary ? kDiaryGroups : kToDoGroups),
          m_levels(sortRules(v.info->kind).levels), m_none(sortRules(v.info->kind).noneCode), m_enabled(m_levels, true)
    {}

    void open()
    {
        for (std::size_t l = 0; l < m_levels; ++l) {
            // A level after a None has its group disabled, nothing checked.
            if (l > 0 && (!m_enabled[l - 1] || code(l - 1) == m_none)) {
                enableGroup(l, false);
                continue;
            }
            check(l, code(l));
        }
        // The keyboard starts at the first level's choice.
        platform::setItemFocus(m_dlg, m_groups.first[0] + (code(0) - '0'));
    }

    // A button of the panel was chosen; false for another control.
    bool chosen(int id)
    {
        for (std::size_t l = 0; l < m_levels; ++l) {
            const int first = m_groups.first[l];
            if (id < first || id >= first + m_groups.count[l])
                continue;
            if (!m_enabled[l])
                return true;
            const char c = static_cast<char>('0' + (id - first));
            m_v.sortOrder[l] = c;
            if (l + 1 < m_levels) {
                if (c == m_none) {
                    for (std::size_t j = l + 1; j < m_levels; ++j) {
                        m_v.sortOrder[j] = m_none;
                        enableGroup(j, false);
                    }
                } else if (!m_enabled[l + 1]) {
                    m_v.sortOrder[l + 1] = m_none;
                    enableGroup(l + 1, true);
                    check(l + 1, m_none);
                }
            }
            return true;
        }
        return false;
    }

private:
    char code(std::size_t level) const { return m_v.sortOrder[level]; }

    void check(std::size_t level, char c)
    {
        const int first = m_groups.first[level];
        for (int k = 0; k < m_groups.count[level]; ++k)
            platform::setButtonCheck(m_dlg, first + k, c == '0' + k);
    }

    void enableGroup(std::size_t level, bool enable)
    {
        m_enabled[level] = enable;
        const int first = m_groups.first[level];
        for (int k = 0; k < m_groups.count[level]; ++k) {
            if (!enable)
                platform::setButtonCheck(m_dlg, first + k, false);
            platform::enableItem(m_dlg, first + k, enable);
        }
    }

    Viewer& m_v;
    Hwnd m_dlg;
    SortGroups m_groups;
    std::size_t m_levels;
    char m_none;
    std::vector<bool> m_enabled;
};

}  // namespace

bool sortDialog(Viewer& v)
{
    const std::string remembered = v.sortOrder;
    std::optional<SortPanel> panel;
    bool sorted = false;
    auto proc = [&](Hwnd dlg, Msg msg, MParam mp1, MParam mp2) -> MResult {
        switch (msg) {
        case Msg::InitDialog:
            panel.emplace(v, dlg);
            panel->open();
            return 1;
        case Msg::Control:
            if (platform::shortHigh(mp1) == static_cast<std::uint16_t>(platform::Notify::Clicked) && panel &&
                panel->chosen(platform::shortLow(mp1)))
                return 0;
            break;
        case Msg::Command:
            switch (platform::shortLow(mp1)) {
            case kDialogEnter:
                sortLines(v.table, v.sortOrder, state().sortContext);
                sorted = true;
                platform::dismissDialog(dlg, 1);
                break;
            case kSortSave: foundation::writeProfileText(*v.look().sortKey, v.sortOrder); break;
            case kDialogCancel:
            case platform::kDidCancel:
                v.sortOrder = remembered;
                platform::dismissDialog(dlg, 0);
                break;
            default: break;
            }
            return 0;
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    };
    if (!platform::findDialogTemplate(v.look().sortDialogId))
        return false;
    // A dialog ended otherwise (the program quitting) keeps the order it had.
    if (platform::dialogBox(v.client, v.look().sortDialogId, proc) == platform::kDidError)
        v.sortOrder = remembered;
    return sorted;
}

}  // namespace utilities::window
