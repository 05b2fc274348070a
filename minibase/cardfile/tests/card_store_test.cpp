// The card store against files built by hand: reading, the bytes of the
// file after each change, damaged files, keys, sort and search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

#include "minibase/cardfile/card_store.h"
#include "minibase/index/card_browser.h"
#include "platform/testing/work_directory.h"

namespace minibase {
namespace {

struct Recorder : CardReporter {
    std::vector<int> messages;
    std::vector<std::string> errors;
    std::vector<std::string> progress_;
    int beeps = 0;
    void message(int id) override { messages.push_back(id); }
    void errorPanel(const std::string& text) override { errors.push_back(text); }
    void progress(std::string_view text) override { progress_.emplace_back(text); }
    void waitPointer(bool) override {}
    void warningBeep() override { ++beeps; }
};

std::string header(std::string_view headings = "", std::string_view layout = "")
{
    std::string h(180, ' ');
    h.replace(0, headings.size(), headings);
    h.replace(64, layout.size(), layout);
    return h + "|\r\n";
}

CardLines card(std::initializer_list<std::string_view> texts)
{
    CardLines lines;
    lines.fill(std::string(kLineWidth, ' '));
    int i = 0;
    for (std::string_view t : texts) {
        lines[i].replace(0, t.size(), t);
        ++i;
    }
    return lines;
}

class CardStoreTest : public ::testing::Test {
protected:
    void SetUp() override { store.setFileName("CARDS.$$F"); }
    void writeFile(const std::string& bytes) { m_work.write("CARDS.$$F", bytes); }
    std::string fileBytes() { return m_work.read("CARDS.$$F"); }
    std::string keyText(int position) const
    {
        const CardKey& k = store.keyAt(position);
        return std::string(k.begin(), k.end());
    }

    platform::testing::WorkDirectory m_work{"kscards"};
    Recorder reporter;
    CardStore store{reporter};
};

const std::string kThree =
    header("Name    Phone") + "Miller|555 123||||||Boss|\r\n" + "adams|777|||||||\r\n" + "Jones| 42|x|y|z|||w|\r\n";

TEST_F(CardStoreTest, ReadsHandBuiltFile)
{
    writeFile(kThree);
    ASSERT_TRUE(store.readFile(1));
    EXPECT_EQ(store.cardCount(), 3);
    EXPECT_EQ(store.headings()[0], "Name    ");
    EXPECT_EQ(store.headings()[1], "Phone   ");
    EXPECT_EQ(store.listLayout(), "1234999999992 ");  // 14 blanks: the default
    EXPECT_EQ(store.fileSize(), static_cast<std::int64_t>(kThree.size()));
    EXPECT_EQ(std::uint32_t(store.entry(1).offset), 183u + 27u);
    EXPECT_EQ(std::uint32_t(store.entry(2).offset), 183u + 27u + 18u);
    EXPECT_EQ(std::uint32_t(store.entry(3).offset), kThree.size());  // the end entry
    // Sorted without regard to case: adams, Jones, Miller.
    EXPECT_EQ(store.cardAt(0), 1);
    EXPECT_EQ(store.cardAt(1), 2);
    EXPECT_EQ(store.cardAt(2), 0);
    CardLines c = store.readCard(0);
    EXPECT_EQ(c[0], "Miller" + std::string(24, ' '));
    EXPECT_EQ(c[1], "555 123" + std::string(23, ' '));
    EXPECT_EQ(c[7], "Boss" + std::string(26, ' '));
    EXPECT_EQ((std::vector<std::string>{"Please wait - Reading File...", "Forming Keys", "Sorting Keys"}),
              reporter.progress_);
}

TEST_F(CardStoreTest, KeysFromEachViewLine)
{
    writeFile(header() + "a|b|c|d|e|f|g|h|\r\n" + "||||||||\r\n" + "x|0123456789abcdefXYZ|\r\n");
    struct Row {
        int line;
        int position;
        const char* key;
    };
    const Row rows[] = {
        {1, 0, "                "},
        {1, 1, "a               "},
        {1, 2, "x               "},
        {8, 2, "h               "},
        {2, 2, "b               "},
        // A view line beyond the end of a record gives 16 blanks; a long
        // field is cut to 16.
        {3, 0, "                "},
        {2, 1, "0123456789abcdef"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "line " << r.line << " position " << r.position);
        ASSERT_TRUE(store.readFile(r.line));
        EXPECT_EQ(keyText(r.position), r.key);
    }
}

TEST_F(CardStoreTest, OnlyHeaderAndEndMark)
{
    writeFile(header());
    ASSERT_TRUE(store.readFile(1));
    EXPECT_EQ(store.cardCount(), 0);

    writeFile(header() + "a||||||||\r\n" + "\x1A");
    ASSERT_TRUE(store.readFile(1));
    EXPECT_EQ(store.cardCount(), 1);
    EXPECT_EQ(store.fileSize(), 183 + 11);
    // The first card added overwrites the end mark.
    ASSERT_GE(store.addCard(card({"b"})), 0);
    EXPECT_EQ(fileBytes(), header() + "a||||||||\r\n" + "b||||||||\r\n");
}

TEST_F(CardStoreTest, MissingFileIsSilent)
{
    EXPECT_FALSE(store.readFile(1));
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(CardStoreTest, RecordForms)
{
    EXPECT_EQ(CardStore::buildRecord(card({})), "||||||||\r\n");
    CardLines full;
    full.fill(std::string(30, 'x'));
    std::string longest = CardStore::buildRecord(full);
    EXPECT_EQ(longest.size(), 250u);
    EXPECT_EQ(CardStore::distribute(longest.substr(0, 247)), full);
    // A hand-edited 35-character field spreads its last 5 onto the next line.
    CardLines spread = CardStore::distribute(std::string(35, 'y') + "|z");
    EXPECT_EQ(spread[0], std::string(30, 'y'));
    EXPECT_EQ(spread[1], "yyyyy" + std::string(25, ' '));
    EXPECT_EQ(spread[2], "z" + std::string(29, ' '));
}

TEST_F(CardStoreTest, ChangesRewriteTheFileInPlace)
{
    writeFile(kThree);
    ASSERT_TRUE(store.readFile(1));

    int pos = store.addCard(card({"Baker", "99"}));
    EXPECT_EQ(pos, 1);  // adams, Baker, Jones, Miller
    std::string expected = kThree + "Baker|99|||||||\r\n";
    EXPECT_EQ(fileBytes(), expected);
    EXPECT_EQ(store.fileSize(), static_cast<std::int64_t>(expected.size()));

    // A longer first card moves every later card towards the end.
    pos = store.replaceCard(0, card({"Miller", "555 123 456", "", "", "", "", "", "Boss"}));
    EXPECT_EQ(pos, 3);
    expected = header("Name    Phone") + "Miller|555 123 456||||||Boss|\r\n" + "adams|777|||||||\r\n" +
               "Jones| 42|x|y|z|||w|\r\n" + "Baker|99|||||||\r\n";
    EXPECT_EQ(fileBytes(), expected);
    EXPECT_EQ(store.readCard(3)[0].substr(0, 5), "Baker");

    // A shorter one moves them back and shrinks the file.
    pos = store.replaceCard(2, card({"J"}));
    expected = header("Name    Phone") + "Miller|555 123 456||||||Boss|\r\n" + "adams|777|||||||\r\n" +
               "J||||||||\r\n" + "Baker|99|||||||\r\n";
    EXPECT_EQ(fileBytes(), expected);
    EXPECT_EQ(store.fileSize(), static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(store.readCard(3)[1].substr(0, 2), "99");

    ASSERT_TRUE(store.deleteCard(1));
    expected = header("Name    Phone") + "Miller|555 123 456||||||Boss|\r\n" + "J||||||||\r\n" + "Baker|99|||||||\r\n";
    EXPECT_EQ(fileBytes(), expected);
    EXPECT_EQ(store.cardCount(), 3);
    EXPECT_EQ(std::uint16_t(store.entry(1).recordNumber), 1);
    EXPECT_EQ(store.readCard(2)[0].substr(0, 5), "Baker");

    // A new reading of the file agrees with what the store kept.
    CardStore again(reporter);
    again.setFileName("CARDS.$$F");
    ASSERT_TRUE(again.readFile(1));
    for (int i = 0; i <= store.cardCount(); ++i)
        EXPECT_EQ(std::uint32_t(again.entry(i).offset), std::uint32_t(store.entry(i).offset)) << i;
}

// Glyph pairs are stored as escapes in headings, lines and keys, and come
// back as pairs when read; an escape never swallows a line's "|".
TEST_F(CardStoreTest, GraphicEscapesInHeadingsAndLines)
{
    writeFile(header("Boat\xFE"
                     "b  Tel") +
              "\xFEP Home|x\xFEqy|||||||\r\n");
    ASSERT_TRUE(store.readFile(1));
    EXPECT_EQ(store.headings()[0], "Boat\x13\x14  ");
    EXPECT_EQ(keyText(0), "\xFEP Home" + std::string(9, ' '));  // keys keep the stored form
    CardLines c = store.readCard(0);
    EXPECT_EQ(c[0], "\x07\x08 Home" + std::string(23, ' '));
    EXPECT_EQ(c[1], "x  y" + std::string(26, ' '));  // unknown letter: two blanks

    ASSERT_GE(store.addCard(card({"\x0D\x0E flat", "", "car \x17\x18"})), 0);
    EXPECT_EQ(fileBytes().substr(183 + 21), "\xFEH flat||car \xFE"
                                            "c||||||\r\n");
    EXPECT_EQ(store.readCard(1)[2], "car \x17\x18" + std::string(24, ' '));

    // A line ending in the first code of a cut pair, and one ending in a
    // plain 0xFE: the lines after them stay where they were.
    const CardLines cut = card({std::string(29, 'a') + "\x13", "second", "x\xFE", "fourth"});
    ASSERT_GE(store.replaceCard(1, cut), 0);
    CardLines back = store.readCard(1);
    EXPECT_EQ(back[0], std::string(29, 'a') + " ");
    EXPECT_EQ(back[1], "second" + std::string(24, ' '));
    EXPECT_EQ(back[2], "x" + std::string(29, ' '));
    EXPECT_EQ(back[3], "fourth" + std::string(24, ' '));
    ASSERT_TRUE(store.readFile(2));
    EXPECT_EQ(keyText(store.positionOf(1)), "second          ");
}

// A heading ending in the first code of a cut pair, or in a plain 0xFE,
// keeps the heading after it whole.
TEST_F(CardStoreTest, HeadingEndingInAnEscapeCodeKeepsTheNextHeading)
{
    writeFile(kThree);
    ASSERT_TRUE(store.readFile(1));
    LineHeadings h;
    h.fill("");
    h[0] = "Boat   \x13";
    h[1] = "Phone";
    h[2] = "Mobile \xFE";
    h[3] = "Fax";
    ASSERT_TRUE(store.writeHeader(h));
    EXPECT_EQ(fileBytes().substr(0, 32), "Boat    Phone   Mobile \xFE"
                                         "Fax     ");
    CardStore again(reporter);
    again.setFileName("CARDS.$$F");
    ASSERT_TRUE(again.readFile(1));
    EXPECT_EQ(again.headings()[0], "Boat    ");
    EXPECT_EQ(again.headings()[1], "Phone   ");
    EXPECT_EQ(again.headings()[2], "Mobile  ");
    EXPECT_EQ(again.headings()[3], "Fax     ");
}

TEST_F(CardStoreTest, HeaderAndLayout)
{
    writeFile(kThree);
    ASSERT_TRUE(store.readFile(1));
    LineHeadings h;
    h.fill("");
    h[0] = "Surname";
    h[7] = "Notes";
    ASSERT_TRUE(store.writeHeader(h));
    ASSERT_TRUE(store.saveLayout("12349999999921"));
    std::string bytes = fileBytes();
    EXPECT_EQ(bytes.substr(0, 183),
              header("Surname                                                 Notes   ", "12349999999921"));
    EXPECT_EQ(bytes.substr(183), kThree.substr(183));
}

TEST_F(CardStoreTest, CreateFile)
{
    ASSERT_TRUE(store.createFile("NEW.$$F"));
    store.setFileName("NEW.$$F");
    EXPECT_EQ(store.cardCount(), 1);
    EXPECT_EQ(m_work.read("NEW.$$F"), header() + " | | | | | | | |\r\n");
    EXPECT_FALSE(store.createFile("NEW.$$F"));
    EXPECT_EQ(reporter.messages, std::vector<int>{330});
}

TEST_F(CardStoreTest, DeletingTheOnlyCardIsRefused)
{
    writeFile(header() + "a||||||||\r\n");
    ASSERT_TRUE(store.readFile(1));
    EXPECT_FALSE(store.deleteCard(0));
    EXPECT_EQ(reporter.beeps, 1);
    EXPECT_EQ(fileBytes(), header() + "a||||||||\r\n");
}

TEST_F(CardStoreTest, FileIsReadAgainAfterThe49thAddition)
{
    writeFile(header() + "a||||||||\r\n");
    ASSERT_TRUE(store.readFile(1));
    for (int i = 0; i < 48; ++i)
        ASSERT_GE(store.addCard(card({"n"})), 0);
    EXPECT_EQ(store.additions(), 48);
    reporter.progress_.clear();
    ASSERT_GE(store.addCard(card({"n"})), 0);
    EXPECT_EQ(store.additions(), 0);
    EXPECT_EQ(reporter.progress_.front(), "Please wait - Reading File...");
    EXPECT_EQ(store.cardCount(), 50);
}

// A damaged file: a last record cut off before its line end, and a file
// cut inside its header. Reading keeps every byte; the first addition
// mends the file (the missing line end, the whole header) instead of
// gluing the new card to the broken one.
TEST_F(CardStoreTest, TruncatedFiles)
{
    writeFile(header() + "a||||||||\r\n" + "Smi");
    ASSERT_TRUE(store.readFile(1));
    EXPECT_EQ(store.cardCount(), 2);
    EXPECT_EQ(store.readCard(1)[0].substr(0, 4), "Smi ");
    ASSERT_GE(store.addCard(card({"b"})), 0);
    EXPECT_EQ(fileBytes(), header() + "a||||||||\r\n" + "Smi\r\n" + "b||||||||\r\n");
    EXPECT_EQ(store.readCard(1)[0].substr(0, 4), "Smi ");

    writeFile(header("Name").substr(0, 40));
    ASSERT_TRUE(store.readFile(1));
    EXPECT_EQ(store.cardCount(), 0);
    EXPECT_EQ(store.headings()[0], "Name    ");
    ASSERT_GE(store.addCard(card({"c"})), 0);
    // The header is written whole, with the default layout.
    EXPECT_EQ(fileBytes(), header("Name", "1234999999992 ") + "c||||||||\r\n");

    // Line ends without carriage returns still separate the cards.
    writeFile(header() + "p||||||||\n" + "q||||||||\n");
    ASSERT_TRUE(store.readFile(1));
    EXPECT_EQ(store.cardCount(), 2);
    EXPECT_EQ(store.readCard(1)[0].substr(0, 2), "q ");
}

// Mending a last record without its line end adds the line end and
// nothing else: a record of more than eight lines, or of lines longer than
// 30 characters, keeps every byte.
TEST_F(CardStoreTest, MendingAnOpenLastRecordKeepsItsBytes)
{
    struct Row {
        const char* name;
        std::string tail;
        std::string mended;
    };
    const Row rows[] = {
        {"TenLines", "one|two|three|four|five|six|seven|eight|NINE|TEN",
         "one|two|three|four|five|six|seven|eight|NINE|TEN\r\n"},
        {"LongLine", std::string(70, 'w') + "|x|", std::string(70, 'w') + "|x|\r\n"},
        {"CutBeforeTheLineFeed", "x||||||||\r", "x||||||||\r\n"},
        {"EndMarkAfterIt", "y|\x1A", "y|\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        writeFile(header() + "first|||||||\r\n" + r.tail);
        ASSERT_TRUE(store.readFile(1));
        ASSERT_GE(store.addCard(card({"new"})), 0);
        EXPECT_EQ(fileBytes(), header() + "first|||||||\r\n" + r.mended + "new||||||||\r\n");
        EXPECT_EQ(store.readCard(2)[0].substr(0, 4), "new ");
        // The store's index agrees with a new reading of the file.
        CardStore again(reporter);
        again.setFileName("CARDS.$$F");
        ASSERT_TRUE(again.readFile(1));
        ASSERT_EQ(again.cardCount(), 3);
        for (int i = 0; i <= 3; ++i)
            EXPECT_EQ(std::uint32_t(again.entry(i).offset), std::uint32_t(store.entry(i).offset)) << i;
    }
}

// A file of more records than the index holds is shown up to its limit
// with a message, and every change of it is refused with that message:
// nothing past the limit is lost, moved over or cut off.
TEST_F(CardStoreTest, FileBeyondTheIndexIsShownButNeverChanged)
{
    std::string bytes = header();
    for (int i = 0; i < 65535; ++i)
        bytes += "c" + std::to_string(i) + "|||||||\r\n";
    writeFile(bytes);
    ASSERT_TRUE(store.readFile(1));
    EXPECT_TRUE(store.cutShort());
    EXPECT_EQ(store.cardCount(), static_cast<int>(kIndexCapacity));
    EXPECT_EQ(reporter.messages, std::vector<int>{CardTexts::kTooLarge});
    EXPECT_EQ(store.readCard(1)[0].substr(0, 3), "c1 ");
    LineHeadings headings;
    headings.fill("H");
    struct Change {
        const char* name;
        std::function<bool()> run;
    };
    const Change changes[] = {
        {"Delete", [&] { return store.deleteCard(0); }},
        {"Replace", [&] { return store.replaceCard(0, card({"longer than before"})) >= 0; }},
        {"Add", [&] { return store.addCard(card({"new"})) >= 0; }},
        {"Headings", [&] { return store.writeHeader(headings); }},
        {"Layout", [&] { return store.saveLayout("12349999999921"); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        reporter.messages.clear();
        EXPECT_FALSE(c.run());
        EXPECT_EQ(reporter.messages, std::vector<int>{CardTexts::kTooLarge});
    }
    EXPECT_EQ(fileBytes(), bytes);
}

// A change reaches the disk as a new file renamed over the old one (a hard
// link keeps the old bytes) and leaves no temporary or lock file behind. A
// file that no longer holds what the index was built from is not changed.
TEST_F(CardStoreTest, AChangeReplacesTheWholeFile)
{
    writeFile(kThree);
    ASSERT_EQ(::link("CARDS.$$F", "old"), 0);
    ASSERT_TRUE(store.readFile(1));
    ASSERT_GE(store.replaceCard(1, card({"Adams", "777 888"})), 0);
    EXPECT_EQ(m_work.read("old"), kThree);
    EXPECT_EQ(fileBytes(), header("Name    Phone") + "Miller|555 123||||||Boss|\r\n" + "Adams|777 888|||||||\r\n" +
                               "Jones| 42|x|y|z|||w|\r\n");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(m_work.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"CARDS.$$F", "old"}));

    // Cut behind the store's back.
    const std::string cut = kThree.substr(0, 200);
    writeFile(cut);
    reporter.messages.clear();
    EXPECT_LT(store.replaceCard(2, card({"J"})), 0);
    EXPECT_FALSE(store.deleteCard(0));
    EXPECT_EQ(reporter.messages, (std::vector<int>{CardTexts::kOpenError, CardTexts::kOpenError}));
    EXPECT_EQ(fileBytes(), cut);
}

TEST_F(CardStoreTest, FiveThousandCards)
{
    std::string bytes = header();
    for (int i = 0; i < 5000; ++i)
        bytes += "Card " + std::to_string((i * 7919) % 5000) + "|" + std::to_string(i) + "||||||||\r\n";
    writeFile(bytes);
    ASSERT_TRUE(store.readFile(1));
    EXPECT_EQ(store.cardCount(), 5000);
    for (int p = 1; p < 5000; ++p)
        ASSERT_LE(compareKeys(store.keyAt(p - 1).data(), store.keyAt(p).data(), kKeyLength), 0) << p;
    EXPECT_LT(store.addCard(card({"one too many"})), 0);
    EXPECT_EQ(reporter.beeps, 1);
}

TEST(CardKeys, CompareFoldsOnlyAsciiLetters)
{
    EXPECT_EQ(compareKeys("Smith", "sMITH", 5), 0);
    EXPECT_LT(compareKeys("     ", "!    ", 5), 0);  // a blank key sorts first
    EXPECT_LT(compareKeys("Z", "\x80", 1), 0);       // other bytes by value
    EXPECT_LT(compareKeys("[", "A", 1), 0);          // "A" compares as "a", above "["
}

class CardSearchTest : public CardStoreTest {
protected:
    void SetUp() override
    {
        CardStoreTest::SetUp();
        writeFile(header() + "Mayer||||||||\r\n" + "Abel||||||||\r\n" + "Jones||||||||\r\n");
        ASSERT_TRUE(store.readFile(1));
    }
    CardBrowser browser{store};
    std::string current() { return keyText(browser.currentPosition()).substr(0, 5); }
};

TEST_F(CardSearchTest, TypedTextSelectsFirstMatchOrTheCardBefore)
{
    struct Row {
        const char* typed;
        const char* card;
    };
    const Row rows[] = {{"m", "Mayer"},  {"k", "Jones"}, {"z", "Mayer"}, {"a", "Abel "},
                        {"JO", "Jones"}, {"b", "Abel "}, {"", "Abel "}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        browser.clearSearch();
        for (const char* c = r.typed; *c; ++c)
            browser.typeSearch(*c);
        EXPECT_EQ(current(), r.card);
    }
}

TEST_F(CardSearchTest, SeventhCharacterIgnoredAndBackspace)
{
    for (char c : std::string("jonesxy"))
        browser.typeSearch(c);
    EXPECT_EQ(browser.searchKey(), "jonesx");
    EXPECT_EQ(browser.searchField(), "jonesx_");
    EXPECT_EQ(current(), "Jones");  // "jonesx" sorts after Jones, before Mayer
    browser.eraseSearch();
    EXPECT_EQ(browser.searchKey(), "jones");
    browser.clearSearch();
    EXPECT_EQ(browser.currentPosition(), 0);
}

TEST_F(CardSearchTest, FewCardsDoNotScroll)
{
    EXPECT_FALSE(browser.scrollList(ListScroll::LineDown));
    EXPECT_EQ(browser.scrollBar().last, 0);
    EXPECT_TRUE(browser.clickList(32 + 14 * 10 + 3));  // top row: the first card
    EXPECT_EQ(browser.currentPosition(), 0);
    EXPECT_FALSE(browser.clickList(32 + 14 * 5));  // row 5: no card there
    browser.browse(BrowseKey::PageDown);
    EXPECT_EQ(browser.currentPosition(), 2);
    browser.browse(BrowseKey::Down);
    EXPECT_EQ(browser.currentPosition(), 2);
}

TEST_F(CardStoreTest, ListFollowsTheCurrentCard)
{
    std::string bytes = header();
    for (int i = 0; i < 30; ++i)
        bytes += "k" + std::string(1, static_cast<char>('A' + i / 10)) + std::to_string(i % 10) + "||||||||\r\n";
    writeFile(bytes);
    ASSERT_TRUE(store.readFile(1));
    CardBrowser browser(store);
    browser.select(15);
    EXPECT_EQ(browser.listTop(), 10);
    browser.select(29);
    EXPECT_EQ(browser.listTop(), 19);  // never beyond last index - 10
    ListScrollBar bar = browser.scrollBar();
    EXPECT_EQ(bar.last, 19);
    EXPECT_EQ(bar.total, 29);
    EXPECT_TRUE(browser.scrollList(ListScroll::PageUp));
    EXPECT_EQ(browser.listTop(), 9);
    EXPECT_EQ(browser.currentPosition(), 29);      // the list moves, the card stays
    EXPECT_TRUE(browser.clickList(32 + 14 * 10));  // top row
    EXPECT_EQ(browser.currentPosition(), 9);
}

}  // namespace
}  // namespace minibase
