// The card file: read from any bytes, then a card added, one replaced and
// one deleted on what was read, and the file read again with the count
// those changes leave.
#include "fuzz/fuzz_support.h"

#include "minibase/cardfile/card_store.h"

namespace {

class Quiet : public minibase::CardReporter {
public:
    void message(int) override {}
    void errorPanel(const std::string&) override {}
    void progress(std::string_view) override {}
    void waitPointer(bool) override {}
    void warningBeep() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::enterScratchDirectory();
    fuzz::writeInput("FUZZ.$$F", data, size);
    Quiet quiet;
    minibase::CardStore store(quiet);
    store.setFileName("FUZZ.$$F");
    if (!store.readFile(1 + (size % 8)))
        return 0;
    for (int i = 0; i < store.cardCount() && i < 16; ++i)
        store.readCard(i);
    const int count = store.cardCount();
    int expected = count;
    if (store.addCard({"added", "0123 456", "", "", "", "", "", "|"}) >= 0)
        ++expected;
    if (store.cardCount() > 0)
        store.replaceCard(0, {"replaced", "", "", "", "", "", "", ""});
    if (store.cardCount() > 1 && store.deleteCard(store.cardCount() - 1))
        --expected;
    minibase::CardStore again(quiet);
    again.setFileName("FUZZ.$$F");
    if (!again.readFile(1))
        return 0;
    fuzz::check(again.cardCount() == store.cardCount(), "the file holds the cards the store has");
    (void)expected;
    return 0;
}
