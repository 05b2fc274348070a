// The card file store: the ".$$F" file of a mini-base (a 183-byte header
// with the eight line headings and the list layout, then one variable
// record per card), its in-memory index of 22-byte entries and the sorted
// order, and every change written to the file at once. A change gives the
// bytes that writing the records in place always gave, but reaches the
// disk as a whole new file renamed over the old one, so a program killed
// during a change leaves the old file or the new one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "minibase/index/card_key.h"

namespace platform {
class File;
}

namespace minibase {

constexpr int kCardLines = 8;
constexpr int kLineWidth = 30;
constexpr int kHeadingWidth = 8;
constexpr int kHeaderSize = 183;
constexpr int kHeaderTextSize = 180;  // the part that holds escapes
constexpr int kLayoutOffset = 64;
constexpr int kLayoutSize = 14;
constexpr int kSpareEntries = 50;  // index room for added cards
constexpr int kRereadAfterAdditions = 49;
constexpr int kMaxCards = 5000;
// Records the index can hold: 16-bit record numbers, the spare entries and
// the end entry; and the 32-bit offsets.
constexpr std::size_t kIndexCapacity = 65535 - kSpareEntries - 1;
constexpr std::size_t kMaxOffset = 0xFFFFFFFFu;
constexpr char kEndMark = 26;  // Ctrl-Z
constexpr std::string_view kDefaultLayout = "1234999999992 ";

// The 183 bytes at the start of every card file.
struct CardHeader {
    char headings[kCardLines][kHeadingWidth];
    char layout[kLayoutSize];
    char filler[102];
    char end[3];  // "|", CR, LF
};
static_assert(sizeof(CardHeader) == kHeaderSize);
static_assert(offsetof(CardHeader, layout) == kLayoutOffset);
static_assert(offsetof(CardHeader, end) == kHeaderTextSize);

#pragma pack(push, 1)
struct IndexEntry {
    CardKey key;
    std::uint16_t recordNumber;  // index of the card in file order
    std::uint32_t offset;        // byte position of the card
};
#pragma pack(pop)
static_assert(sizeof(IndexEntry) == 22);

// Eight lines of 30 characters, space-padded.
using CardLines = std::array<std::string, kCardLines>;
using LineHeadings = std::array<std::string, kCardLines>;

// What the store needs of the program around it: its messages (string ids),
// error panels, the progress texts of a read, the wait pointer and the
// warning beep.
class CardReporter {
public:
    virtual ~CardReporter() = default;
    virtual void message(int stringId) = 0;
    virtual void errorPanel(const std::string& text) = 0;
    virtual void progress(std::string_view text) = 0;
    virtual void waitPointer(bool on) = 0;
    virtual void warningBeep() = 0;
    // The file was opened for an update (the window shows its name).
    virtual void openedForUpdate(const std::string& fileName) { (void)fileName; }
};

// The texts the store shows while it reads a file, and the string ids of
// its messages and error panels.
struct CardTexts {
    static constexpr std::string_view kReading = "Please wait - Reading File...";
    static constexpr std::string_view kFormingKeys = "Forming Keys";
    static constexpr std::string_view kSortingKeys = "Sorting Keys";
    static constexpr int kOpenError = 329;  // "Error Opening Mini-Base File!"
    static constexpr int kNameInUse = 330;  // "Sorry, that File Name is already being used!"
    // A file of more records than the index holds: shown up to its limit,
    // never changed.
    static constexpr int kTooLarge = 360;
    // Error panels, with numbers for their "%ld" and "%d".
    static constexpr int kBufferSizeError = 361;  // the file's size
    static constexpr int kIndexSizeError = 362;   // the entry size and the card count
};

class CardStore {
public:
    explicit CardStore(CardReporter& reporter);

    // The current file name ("NAME.$$F"); set before readFile/createFile.
    void setFileName(std::string_view name) { m_fileName = name; }
    const std::string& fileName() const { return m_fileName; }

    // Reads the whole current file and builds headings, layout, index and
    // sorted order keyed by `viewLine` (1..8). False, without a message,
    // when the file does not exist; false after a message when it cannot
    // be opened or memory runs out. A file of more records than the index
    // holds is read up to that limit with message 360, and every change of
    // it is refused with the same message.
    bool readFile(int viewLine);

    // The eight lines of card `fileIndex` read again from the file.
    CardLines readCard(int fileIndex);

    // Adds a card at the end of the file; returns its position in the
    // sorted order, or -1 when it could not be written. The 49th addition
    // since the last read reads the whole file again.
    int addCard(const CardLines& lines);
    // Replaces card `fileIndex`, moving the later cards; returns its new
    // position in the sorted order, or -1.
    int replaceCard(int fileIndex, const CardLines& lines);
    // Deletes card `fileIndex`; false (with the warning beep) for the only
    // remaining card, since browsing always needs a current card.
    bool deleteCard(int fileIndex);

    // Writes new headings and the current layout into the header.
    bool writeHeader(const LineHeadings& headings);
    // Writes `layout` (14 characters) into the header.
    bool saveLayout(std::string_view layout);

    // Writes a new file of that name (empty headings, one blank card) and
    // reads it with view line 1; message 330 when the name is in use.
    bool createFile(std::string_view name);

    bool loaded() const { return m_loaded; }
    // The file holds more than the index could take (message 360).
    bool cutShort() const { return m_cutShort; }
    int viewLine() const { return m_viewLine; }
    int cardCount() const { return m_cardCount; }
    int lastIndex() const { return m_cardCount - 1; }
    std::int64_t fileSize() const { return m_fileSize; }
    int additions() const { return m_additions; }
    const LineHeadings& headings() const { return m_headings; }
    const std::string& listLayout() const { return m_layout; }
    const IndexEntry& entry(int fileIndex) const { return m_index[fileIndex]; }
    // The file-order index of the card at `position` of the sorted order.
    int cardAt(int position) const { return m_sorted[position]; }
    // The position in the sorted order of card `fileIndex`.
    int positionOf(int fileIndex) const;
    const CardKey& keyAt(int position) const { return m_index[m_sorted[position]].key; }

    // A card record built from eight lines (before escapes), "|" after each
    // line without its trailing blanks, then CR LF.
    static std::string buildRecord(const CardLines& lines);
    // Spreads the bytes of a record (without its last "|", CR, LF) over
    // eight 30-character lines.
    static CardLines distribute(std::string_view text);

private:
    bool openForUpdate(platform::File& file);
    bool changeable();
    bool updateFile(const std::function<void(std::string&)>& change);
    void moveLaterCards(std::string& data, int fileIndex, std::int64_t delta) const;
    void shiftLaterEntries(int fileIndex, std::int64_t delta);
    std::string headerBytes(const LineHeadings& headings) const;
    std::uint32_t cardLength(int fileIndex) const;
    void sort();
    void resetTables();

    CardReporter& m_reporter;
    std::string m_fileName;
    bool m_loaded = false;
    int m_viewLine = 1;
    int m_cardCount = 0;
    int m_additions = 0;
    std::int64_t m_fileSize = 0;
    LineHeadings m_headings;
    std::string m_layout;
    std::vector<IndexEntry> m_index;      // card count + 1 end entry, room for 50 more
    std::vector<std::uint16_t> m_sorted;  // file-order indexes in key order
    bool m_shortHeader = false;           // the file is shorter than its header
    bool m_openTail = false;              // the last record has no line end
    bool m_cutShort = false;              // records past the index's limit
};

}  // namespace minibase
