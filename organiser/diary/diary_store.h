// The diary store: the open diary file, its in-memory sorted DiaryIndex and
// the DiaryPage of one day. Every change of the file goes through here (Save
// day, or a DiaryRecordWriter for the commands that write single records),
// so the index stays current. Plain code: messages are raised by string id
// through a DiaryReporter.
//
// Changes reach the file as a whole: a writer gathers its record writes and
// its close() replaces the file by a temporary one holding them (flushed,
// then renamed over it), so a program killed during a save leaves the old
// file or the new one. The bytes are those record writes in place gave. A
// torn last record (the file is not a whole number of records long) that a
// new record would overwrite is first appended to a file of the diary's
// name with the extension ".$DX", and the user is told once (message 812).
//
// Years go through the two-digit window (89-99 are 1989-1999, 00-88 are
// 2000-2088): a record of 2026 is written "26/..." and its index entry sorts
// after those of 1999; dates outside the window are never written. A file
// of more than 1024 records is read up to its 1024th record; the records
// after it are neither shown nor ever written, so they stay as they are.
#pragma once

#include "organiser/diary/diary_record.h"
#include "platform/os/file.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace organiser {

inline constexpr int kMaxDiaryRecords = 1024;
inline constexpr int kDiaryIndexSlots = kMaxDiaryRecords + 1;
inline constexpr int kDiaryPageLines = 18;
inline constexpr const char* kDefaultDiaryFile = "KESTREL.$D$";

// Message ids of the store's string table.
inline constexpr int kMsgDiaryOpenError = 712;  // "Error Opening Diary File!"
inline constexpr int kMsgDiaryChanged = 714;    // Yes/No/Cancel
inline constexpr int kMsgDiaryFull = 715;
inline constexpr int kMsgMoreThan18 = 808;
inline constexpr int kMsgTornRecordKept = 812;  // followed by the file name
inline constexpr int kMsgDayChangedElsewhere = 813;
inline constexpr const char* kTornRecordExtension = ".$DX";

enum class MessageButtons { Ok, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

// How the store reaches the user and the windows that show its data.
class DiaryReporter {
public:
    virtual ~DiaryReporter() = default;
    // Shows message `stringId` with the given buttons; returns the answer.
    virtual Answer message(int stringId, MessageButtons buttons) = 0;
    // The day was saved: the page reloads at its next painting, the
    // calendar and monthly summary repaint, today's alarms are rebuilt when
    // it is today in the default diary.
    virtual void daySaved(int /*day*/, int /*month*/, int /*year*/) {}
    // Shows message `stringId` (OK button) with `fileName` on a line of its
    // own below it.
    virtual void notice(int stringId, const std::string& fileName)
    {
        (void)fileName;
        message(stringId, MessageButtons::Ok);
    }
};

struct DiaryIndex {
    std::array<DiaryIndexEntry, kDiaryIndexSlots> slots{};
    int recordCount = 0;  // occupied slots 0 .. recordCount - 1

    void clear();
    void sort();
    // Occupied slots.
    std::span<const DiaryIndexEntry> occupied() const { return {slots.data(), static_cast<std::size_t>(recordCount)}; }
    // The sorted entries of one date (empty when there are none).
    std::span<const DiaryIndexEntry> entriesOn(int day, int month, int year) const;
    // Slot of the first entry of the date, or -1.
    int firstSlotOn(int day, int month, int year) const;
    // Slot holding record `recordNumber`, or -1.
    int slotOfRecord(int recordNumber) const;
};

struct DiaryPage {
    int day = 0;
    int month = 0;
    int year = 0;
    std::array<DiaryLine, kDiaryPageLines> lines;
    int loadedCount = 0;                               // lines 0 .. loadedCount - 1 came from the file
    int firstSlot = -1;                                // index slot of the first loaded line
    std::array<int, kDiaryPageLines> recordNumbers{};  // of the loaded lines
    char modifiedFlags[kDiaryPageLines];               // "1" changed, blank not

    DiaryPage() { clearModified(); }
    void clearModified() { std::memset(modifiedFlags, ' ', sizeof modifiedFlags); }
    void markModified(int line) { modifiedFlags[line] = '1'; }
    bool isModified(int line) const { return modifiedFlags[line] == '1'; }
    bool anyModified() const;
};

class DiaryRecordWriter;

class DiaryStore {
public:
    explicit DiaryStore(DiaryReporter& reporter);

    // The open diary ("KESTREL.$D$" at first). The index is not rebuilt.
    void setFileName(std::string name);
    const std::string& fileName() const { return m_fileName; }
    // Whether the open diary is the default one (name without its
    // extension "KESTREL").
    bool isDefaultDiary() const;
    // Where a torn last record of the open diary is kept: its name with the
    // extension ".$DX".
    std::string tornRecordFileName() const;
    // First character of the after-noon text of the national formats.
    void setPmCharacter(char pm) { m_pmCharacter = pm; }

    // Reads the whole file into the index (empty for a missing file).
    void buildIndex();
    const DiaryIndex& index() const { return m_index; }

    // Fills the page with the entries of a date (at most 18, the earliest).
    void loadDay(int day, int month, int year);
    DiaryPage& page() { return m_page; }
    const DiaryPage& page() const { return m_page; }
    // Writes the changed lines of the page; reports its errors itself.
    // False when the file could not be opened or written (message 712
    // shown); the diary being full (message 715) is not such a failure.
    bool saveDay();
    // Before leaving or reloading the page: true when the calling action is
    // to be abandoned. `validateCurrentLine` is asked after "Yes".
    bool askToSave(const std::function<bool()>& validateCurrentLine);
    // Set by Save day, which has read the page back from the file: the
    // window repaints its lines.
    bool reloadPending() const { return m_reloadPending; }
    void clearReloadPending() { m_reloadPending = false; }
    // Commands that wrote single records ask the page to be read again.
    void requestReload() { m_reloadPending = true; }
    // Where the store's messages and saves are reported; the commands that
    // write single records report through it too.
    DiaryReporter& reporter() { return m_reporter; }

    // Whether the index matches the file. After a read failure it does not,
    // and nothing is written until the index is rebuilt.
    bool indexValid() const { return m_indexValid; }

private:
    friend class DiaryRecordWriter;

    // The records of the shown day as the file holds them, in page order.
    std::string dayRecords(const std::string& bytes, int day, int month, int year) const;

    DiaryReporter& m_reporter;
    std::string m_fileName = kDefaultDiaryFile;
    char m_pmCharacter = 'p';  // of the built-in after-noon text "pm"
    DiaryIndex m_index;
    DiaryPage m_page;
    bool m_reloadPending = false;
    bool m_indexValid = true;
    // The file the index was built from. Another program (kssync, a second
    // kestrel) may replace the diary; a writer that finds another file
    // rebuilds the index before it writes anything.
    platform::FileStamp m_builtFrom;
    std::string m_pageRecords;  // the loaded day's records, as loaded
};

// One write operation on the diary file: opened (read/write, created when
// missing) and read by the constructor; the writes go to the file together
// when close() (or the destructor) replaces it, and the index is sorted
// again. Slot numbers stay valid until then. When the file cannot be
// replaced, nothing of the operation reaches it and the index is as it was
// before the writer opened.
class DiaryRecordWriter {
public:
    // Shows message 712 when the file cannot be opened. When the file is
    // no longer the one the index was built from, the index is rebuilt
    // from it first (indexRebuilt() tells).
    explicit DiaryRecordWriter(DiaryStore& store);
    ~DiaryRecordWriter();
    DiaryRecordWriter(const DiaryRecordWriter&) = delete;
    DiaryRecordWriter& operator=(const DiaryRecordWriter&) = delete;

    bool isOpen() const;
    bool indexRebuilt() const { return m_indexRebuilt; }
    // ... and the records of the day the store's page shows changed with it.
    bool shownDayChanged() const { return m_shownDayChanged; }
    // A slot for a new record of that date: a free record first, else a new
    // record at the end of the file; -1 when the diary is full or the year
    // is outside 1989-2088 (no message). Write the slot next.
    int allocate(int day, int month, int year);
    // Writes `line` with that date over the slot's record and refreshes the
    // slot. False (nothing changed in the index) when the write failed.
    bool write(int slot, int day, int month, int year, const DiaryLine& line);
    // Writes the free form over the slot's record and marks the slot free.
    bool freeRecord(int slot);
    // Reads the line of the slot's record (graphic escapes decoded).
    bool read(int slot, DiaryLine& line);
    // Writes the file, closes it and sorts the index; false (nothing
    // written, the index as before) when the file could not be written.
    bool close();

private:
    bool writeRecord(int recordNumber, const DiaryRecord& record);

    DiaryStore& m_store;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_indexRebuilt = false;
    bool m_shownDayChanged = false;
    int m_pendingSlot = -1;     // allocated and not yet written
    bool m_pendingNew = false;  // ... as a new record at the end
};

}  // namespace organiser
