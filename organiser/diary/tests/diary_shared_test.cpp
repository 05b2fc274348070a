// Two programs on one diary: a store whose file another program (kssync, a
// second kestrel) replaced under it rebuilds its index before it writes,
// so nothing the other wrote is overwritten, and refuses to save a page
// whose day the other changed.
#include "organiser/diary/diary_store.h"

#include "foundation/panels/message_panel.h"
#include "platform/testing/work_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace organiser;
using platform::testing::WorkDirectory;

namespace {

class Messages : public DiaryReporter {
public:
    std::vector<int> shown;
    Answer message(int id, MessageButtons) override
    {
        shown.push_back(id);
        return Answer::Ok;
    }
};

DiaryLine line(std::string_view description)
{
    DiaryLine l;
    l.setDescription(description);
    return l;
}

// The descriptions of a date, in index order, as a fresh store reads them.
std::vector<std::string> day(int d, int m, int y)
{
    Messages q;
    DiaryStore s(q);
    s.buildIndex();
    s.loadDay(d, m, y);
    std::vector<std::string> out;
    for (int i = 0; i < s.page().loadedCount; ++i) {
        std::string text(s.page().lines[i].description());
        out.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    return out;
}

// The other program: its own store, adding or changing one entry.
void otherAdds(int d, int m, int y, std::string_view text)
{
    Messages q;
    DiaryStore s(q);
    s.buildIndex();
    DiaryRecordWriter w(s);
    const int slot = w.allocate(d, m, y);
    ASSERT_GE(slot, 0);
    ASSERT_TRUE(w.write(slot, d, m, y, line(text)));
    ASSERT_TRUE(w.close());
}

void otherChangesFirstOn(int d, int m, int y, std::string_view text)
{
    Messages q;
    DiaryStore s(q);
    s.buildIndex();
    DiaryRecordWriter w(s);
    ASSERT_TRUE(w.write(s.index().firstSlotOn(d, m, y), d, m, y, line(text)));
    ASSERT_TRUE(w.close());
}

class SharedDiary : public ::testing::Test {
protected:
    void SetUp() override
    {
        otherAdds(24, 12, 2026, "Shown one");
        m_store.buildIndex();
        m_store.loadDay(24, 12, 2026);
    }
    // Types a new line on the shown page and saves it.
    bool typeAndSave(std::string_view text)
    {
        DiaryPage& page = m_store.page();
        page.lines[page.loadedCount] = line(text);
        page.markModified(page.loadedCount);
        return m_store.saveDay();
    }

    WorkDirectory m_work{"kestrel-shared"};
    Messages m_messages;
    DiaryStore m_store{m_messages};
};

TEST_F(SharedDiary, ASaveAfterAnotherProgramWroteKeepsBothSides)
{
    // New records the stale index knows nothing of, at the very places the
    // save would have taken for its new line.
    otherAdds(25, 12, 2026, "Synced in");
    otherAdds(26, 12, 2026, "Synced too");
    ASSERT_TRUE(typeAndSave("Typed here"));
    EXPECT_TRUE(m_messages.shown.empty());
    EXPECT_EQ(day(24, 12, 2026), (std::vector<std::string>{"Shown one", "Typed here"}));
    EXPECT_EQ(day(25, 12, 2026), (std::vector<std::string>{"Synced in"}));
    EXPECT_EQ(day(26, 12, 2026), (std::vector<std::string>{"Synced too"}));
    // And the store's own index knows them now.
    EXPECT_EQ(m_store.index().entriesOn(25, 12, 2026).size(), 1u);
}

TEST_F(SharedDiary, ASaveOverADayChangedElsewhereIsRefusedUntilTheDayIsShownAgain)
{
    struct Case {
        const char* name;
        void (*other)();
    } cases[] = {
        {"an entry of the day changed", [] { otherChangesFirstOn(24, 12, 2026, "Changed there"); }},
        {"an entry added to the day", [] { otherAdds(24, 12, 2026, "Added there"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.other();
        const std::vector<std::string> theirs = day(24, 12, 2026);
        m_messages.shown.clear();
        EXPECT_FALSE(typeAndSave("Typed here"));
        EXPECT_EQ(m_messages.shown, std::vector<int>{kMsgDayChangedElsewhere});
        EXPECT_EQ(foundation::messagePanelText(kMsgDayChangedElsewhere)
                      .rfind("The Diary File was changed by another program!", 0),
                  0u);
        EXPECT_EQ(day(24, 12, 2026), theirs);
        // What was typed stays on the page, still to be saved.
        EXPECT_TRUE(m_store.page().isModified(m_store.page().loadedCount));
        // Shown again, the page holds the other program's entries; a save
        // then keeps them and adds the typed line.
        m_store.loadDay(24, 12, 2026);
        EXPECT_EQ(m_store.page().loadedCount, static_cast<int>(theirs.size()));
        ASSERT_TRUE(typeAndSave("Typed again"));
        std::vector<std::string> expected = theirs;
        expected.push_back("Typed again");
        EXPECT_EQ(day(24, 12, 2026), expected);
    }
}

}  // namespace
