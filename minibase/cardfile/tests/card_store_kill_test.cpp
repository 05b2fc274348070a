// The card store killed while it saves: replacing the first card of a
// 2,000-card file (so every later card moves) leaves the old file or the
// new one, and the next run leaves no temporary or lock file behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "minibase/cardfile/card_store.h"
#include "platform/testing/kill_rounds.h"
#include "platform/testing/work_directory.h"

namespace minibase {
namespace {

struct Quiet : CardReporter {
    std::vector<int> messages;
    void message(int id) override { messages.push_back(id); }
    void errorPanel(const std::string&) override {}
    void progress(std::string_view) override {}
    void waitPointer(bool) override {}
    void warningBeep() override {}
};

CardLines firstCard(std::string_view text)
{
    CardLines lines;
    lines.fill(std::string(kLineWidth, ' '));
    lines[0].replace(0, text.size(), text);
    return lines;
}

TEST(KilledSave, CardStoreReplacingTheFirstCard)
{
    platform::testing::WorkDirectory work("kscards-kill");
    std::string later;
    for (int i = 1; i < 2000; ++i)
        later += "Card " + std::to_string(i) + "|" + std::to_string(i * 7) + "|||||||\r\n";
    const std::string header = std::string(180, ' ') + "|\r\n";
    const std::string shortFile = header + "A||||||||\r\n" + later;
    const std::string longFile = header + "A much longer first card||||||||\r\n" + later;
    work.write("CARDS.$$F", shortFile);

    platform::testing::runKilledSaves(
        [] {
            Quiet quiet;
            CardStore store(quiet);
            store.setFileName("CARDS.$$F");
            if (!store.readFile(1))
                return;
            for (bool longer = true;; longer = !longer)
                if (store.replaceCard(0, firstCard(longer ? "A much longer first card" : "A")) < 0)
                    return;
        },
        [&](int) {
            const std::string bytes = work.read("CARDS.$$F");
            ASSERT_TRUE(bytes == shortFile || bytes == longFile) << "a file of " << bytes.size() << " bytes";
            // The program runs again: it reads the file and changes it.
            Quiet quiet;
            CardStore store(quiet);
            store.setFileName("CARDS.$$F");
            ASSERT_TRUE(store.readFile(1));
            EXPECT_EQ(store.cardCount(), 2000);
            ASSERT_GE(store.replaceCard(0, firstCard("A")), 0);
            EXPECT_EQ(work.read("CARDS.$$F"), shortFile);
            EXPECT_TRUE(quiet.messages.empty());
            for (const auto& e : std::filesystem::directory_iterator(work.path()))
                EXPECT_EQ(e.path().filename(), "CARDS.$$F");
        });
}

}  // namespace
}  // namespace minibase
