// Build index, Load day, Save day, Ask to save and the single-record writer
// of the diary store.
#include "organiser/diary/diary_store.h"

#include "foundation/symbols/graphic_symbols.h"
#include "organiser/diary/dates.h"
#include "platform/os/file.h"
#include "platform/os/sound.h"

#include <algorithm>
#include <cstring>

namespace organiser {

namespace {

constexpr std::int64_t kRecordSize = DiaryRecord::kSize;
constexpr std::size_t kDescriptionOffset = DiaryRecord::kLineOffset + line_pos::kDescription;

// Glyph pairs appear only in the description; escaping stops at its end so
// a pair can never spill into the completion and day marks.
void encodeRecord(DiaryRecord& record)
{
    foundation::encodeGraphicEscapes(record.bytes + kDescriptionOffset, line_pos::kDescriptionLength);
}

void decodeRecord(DiaryRecord& record)
{
    foundation::decodeGraphicEscapes(record.bytes + kDescriptionOffset, line_pos::kDescriptionLength);
}

}  // namespace

// ---- index ---------------------------------------------------------------

void DiaryIndex::clear()
{
    slots.fill(DiaryIndexEntry{});
    recordCount = 0;
}

void DiaryIndex::sort()
{
    // Stable, so entries of equal keys keep the order of their records.
    std::stable_sort(slots.begin(), slots.begin() + recordCount, indexKeyLess);
}

std::span<const DiaryIndexEntry> DiaryIndex::entriesOn(int day, int month, int year) const
{
    const int first = firstSlotOn(day, month, year);
    if (first < 0)
        return {};
    int last = first;
    while (last + 1 < recordCount && slots[last + 1].sameDate(day, month, year))
        ++last;
    return {slots.data() + first, static_cast<std::size_t>(last - first + 1)};
}

int DiaryIndex::firstSlotOn(int day, int month, int year) const
{
    if (!yearInWindow(year))
        return -1;
    DiaryIndexEntry key;
    key.year = static_cast<std::uint8_t>(year - 1900);
    key.month = static_cast<std::uint8_t>(month);
    key.day = static_cast<std::uint8_t>(day);
    key.startHour = 0;
    key.startMinute = 0;
    const auto begin = slots.begin();
    const auto it = std::lower_bound(begin, begin + recordCount, key, indexKeyLess);
    if (it == begin + recordCount || !it->sameDate(day, month, year))
        return -1;
    return static_cast<int>(it - begin);
}

int DiaryIndex::slotOfRecord(int recordNumber) const
{
    for (int i = 0; i < recordCount; ++i)
        if (slots[i].recordNumber() == recordNumber)
            return i;
    return -1;
}

bool DiaryPage::anyModified() const
{
    return std::any_of(std::begin(modifiedFlags), std::end(modifiedFlags), [](char c) { return c == '1'; });
}

// ---- store ---------------------------------------------------------------

DiaryStore::DiaryStore(DiaryReporter& reporter) : m_reporter(reporter) {}

void DiaryStore::setFileName(std::string name) { m_fileName = std::move(name); }

bool DiaryStore::isDefaultDiary() const
{
    const std::string_view name = m_fileName;
    return name.size() > 4 && name.substr(0, name.size() - 4) == "KESTREL";
}

void DiaryStore::buildIndex()
{
    m_index.clear();
    m_indexValid = true;
    m_builtFrom = {};

    platform::File file;
    const platform::FileStatus status = file.open(m_fileName, platform::OpenMode::Existing, platform::Access::Read);
    if (status == platform::FileStatus::NotFound)
        return;
    if (status != platform::FileStatus::Ok) {
        m_indexValid = false;
        m_reporter.message(kMsgDiaryOpenError, MessageButtons::Ok);
        return;
    }
    // Only 1024 records have a slot. Records past them are never read and,
    // since new records are only ever placed in a slot, never written: a
    // longer file keeps its tail untouched.
    const std::int64_t records = std::min<std::int64_t>(file.size() / kRecordSize, kMaxDiaryRecords);
    DiaryRecord record;
    for (int n = 0; n < records; ++n) {
        if (file.read(record.bytes, kRecordSize) != kRecordSize) {
            // The index would not match the file: better none than one that
            // lets a save overwrite records it never saw.
            m_index.clear();
            m_indexValid = false;
            file.close();
            m_reporter.message(kMsgDiaryOpenError, MessageButtons::Ok);
            return;
        }
        DiaryIndexEntry& entry = m_index.slots[n];
        fillIndexEntry(entry, record, m_pmCharacter);
        entry.setRecordNumber(n);
    }
    m_index.recordCount = static_cast<int>(records);
    m_builtFrom = file.stamp();
    file.close();
    m_index.sort();
}

std::string DiaryStore::dayRecords(const std::string& bytes, int day, int month, int year) const
{
    std::string out;
    const auto entries = m_index.entriesOn(day, month, year);
    const std::size_t count = std::min<std::size_t>(entries.size(), kDiaryPageLines);
    for (std::size_t i = 0; i < count; ++i) {
        const int n = entries[i].recordNumber();
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(n & 0xFF);
        const std::size_t offset = static_cast<std::size_t>(n) * kRecordSize;
        if (offset + kRecordSize <= bytes.size())
            out.append(bytes, offset, kRecordSize);
    }
    return out;
}

void DiaryStore::loadDay(int day, int month, int year)
{
    // Another program may have replaced the file since the index was
    // built: the page is read through a fresh index then.
    if (m_indexValid && platform::fileStamp(m_fileName) != m_builtFrom)
        buildIndex();
    m_page = DiaryPage{};
    m_pageRecords.clear();
    m_page.day = day;
    m_page.month = month;
    m_page.year = year;
    m_reloadPending = false;

    const int first = m_index.firstSlotOn(day, month, year);
    if (first < 0)
        return;
    const auto entries = m_index.entriesOn(day, month, year);
    int count = static_cast<int>(entries.size());
    if (count > kDiaryPageLines) {
        m_reporter.message(kMsgMoreThan18, MessageButtons::Ok);
        count = kDiaryPageLines;
    }

    platform::File file;
    if (file.open(m_fileName, platform::OpenMode::Existing, platform::Access::Read) != platform::FileStatus::Ok) {
        m_reporter.message(kMsgDiaryOpenError, MessageButtons::Ok);
        return;
    }
    DiaryRecord record;
    std::string loaded;
    for (int i = 0; i < count; ++i) {
        const int recordNumber = entries[i].recordNumber();
        if (!file.seek(recordNumber * kRecordSize) || file.read(record.bytes, kRecordSize) != kRecordSize) {
            // A page that misses some of its lines must not be saved over
            // the day: show the error and leave the page empty.
            file.close();
            m_page.lines.fill(DiaryLine{});
            m_page.loadedCount = 0;
            m_reporter.message(kMsgDiaryOpenError, MessageButtons::Ok);
            return;
        }
        loaded += static_cast<char>(recordNumber >> 8);
        loaded += static_cast<char>(recordNumber & 0xFF);
        loaded.append(record.bytes, kRecordSize);
        decodeRecord(record);
        m_page.lines[i] = record.line();
        m_page.recordNumbers[i] = recordNumber;
    }
    file.close();
    m_pageRecords = loaded;
    m_page.loadedCount = count;
    m_page.firstSlot = first;
}

bool DiaryStore::saveDay()
{
    if (!m_page.anyModified())
        return true;
    // A date the two-digit year cannot hold cannot be written without
    // turning into another year; the calendar never shows one.
    if (!yearInWindow(m_page.year) || !isValidDate(m_page.day, m_page.month, m_page.year)) {
        platform::alarm(platform::AlarmKind::Warning);
        return false;
    }

    DiaryRecordWriter writer(*this);
    if (!writer.isOpen())
        return false;
    // The file changed underneath the page: the lines typed stay on the
    // page, but they are not written over entries this page never showed.
    if (writer.shownDayChanged()) {
        m_reporter.message(kMsgDayChangedElsewhere, MessageButtons::Ok);
        return false;
    }

    const int d = m_page.day, m = m_page.month, y = m_page.year;
    // The lines reach the file together when the writer closes; should that
    // fail, every line keeps its flag.
    char flags[kDiaryPageLines];
    std::memcpy(flags, m_page.modifiedFlags, sizeof flags);
    bool ok = true;       // stop at the first failure
    bool failed = false;  // a write failed (its message is shown)
    bool full = false;    // no record left for the next new line
    for (int i = 0; i < m_page.loadedCount && ok; ++i) {
        if (!m_page.isModified(i))
            continue;
        // Found by record number: the slot of the load may have moved if
        // another write sorted the index since.
        const int slot = m_index.slotOfRecord(m_page.recordNumbers[i]);
        if (slot >= 0)
            ok = writer.write(slot, d, m, y, m_page.lines[i]);
        if (ok)
            m_page.modifiedFlags[i] = ' ';
    }
    failed = !ok;
    for (int i = m_page.loadedCount; i < kDiaryPageLines && ok; ++i) {
        const DiaryLine& line = m_page.lines[i];
        if (!m_page.isModified(i))
            continue;
        if (line.text[line_pos::kDescription] == ' ' && line.dayMark() == ' ')
            continue;
        const int slot = writer.allocate(d, m, y);
        if (slot < 0) {
            // Lines written so far stay written.
            full = true;
            break;
        }
        ok = writer.write(slot, d, m, y, line);
        failed = !ok;
        if (ok)
            m_page.modifiedFlags[i] = ' ';
    }
    if (!writer.close()) {
        m_reporter.message(kMsgDiaryOpenError, MessageButtons::Ok);
        std::memcpy(m_page.modifiedFlags, flags, sizeof flags);
        failed = true;
    } else if (full) {
        m_reporter.message(kMsgDiaryFull, MessageButtons::Ok);
    }
    if (failed) {
        // The lines not written keep their flags, so nothing typed is lost.
        return false;
    }
    // The page is read back at once, so its lines map onto the records just
    // written (a second save can never store a new line twice); the window
    // repaints from it.
    loadDay(d, m, y);
    m_reloadPending = true;
    m_reporter.daySaved(d, m, y);
    return true;
}

bool DiaryStore::askToSave(const std::function<bool()>& validateCurrentLine)
{
    if (!m_page.anyModified())
        return false;
    switch (m_reporter.message(kMsgDiaryChanged, MessageButtons::YesNoCancel)) {
    case Answer::Yes:
        if (validateCurrentLine && !validateCurrentLine())
            return true;
        // A save that could not reach the file keeps the changes and the
        // page: dropping them here would lose the user's typing.
        if (!saveDay())
            return true;
        break;
    case Answer::No: break;
    default: return true;
    }
    m_page.clearModified();
    return false;
}

// ---- single-record writer ------------------------------------------------

struct DiaryRecordWriter::Impl {
    platform::File file;
    std::string bytes;  // the whole file, as the writes leave it
    bool changed = false;
    std::string torn;   // a torn last record a new record went over
    DiaryIndex before;  // the index when the writer opened
};

namespace {

bool readWhole(platform::File& file, std::string& bytes)
{
    const std::int64_t size = file.size();
    if (size < 0)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::int64_t got = file.read(bytes.data() + done, bytes.size() - done);
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// Appends `bytes` to the file `name` and flushes it.
bool appendTo(const std::string& name, std::string_view bytes)
{
    platform::File file;
    if (file.open(name, platform::OpenMode::OpenOrCreate, platform::Access::ReadWrite) != platform::FileStatus::Ok)
        return false;
    const bool appended = file.append(bytes);
    return file.close() && appended;
}

}  // namespace

std::string DiaryStore::tornRecordFileName() const
{
    const std::size_t dot = m_fileName.rfind('.');
    return (dot == std::string::npos ? m_fileName : m_fileName.substr(0, dot)) + kTornRecordExtension;
}

DiaryRecordWriter::DiaryRecordWriter(DiaryStore& store) : m_store(store), m_impl(std::make_unique<Impl>())
{
    platform::File& file = m_impl->file;
    if (!m_store.m_indexValid ||
        file.open(m_store.m_fileName, platform::OpenMode::OpenOrCreate, platform::Access::ReadWrite) !=
            platform::FileStatus::Ok ||
        !readWhole(file, m_impl->bytes)) {
        file.close();
        m_store.m_reporter.message(kMsgDiaryOpenError, MessageButtons::Ok);
        return;
    }
    const platform::FileStamp now = file.stamp();
    if (now != m_store.m_builtFrom) {
        // Another program wrote the diary since the index was built: the
        // index is built again from the file as it now is.
        DiaryIndex& index = m_store.m_index;
        index.clear();
        const std::size_t records = std::min<std::size_t>(m_impl->bytes.size() / kRecordSize, kMaxDiaryRecords);
        DiaryRecord record;
        for (std::size_t n = 0; n < records; ++n) {
            std::memcpy(record.bytes, m_impl->bytes.data() + n * kRecordSize, kRecordSize);
            fillIndexEntry(index.slots[n], record, m_store.m_pmCharacter);
            index.slots[n].setRecordNumber(static_cast<int>(n));
        }
        index.recordCount = static_cast<int>(records);
        index.sort();
        m_store.m_builtFrom = now;
        m_indexRebuilt = true;
        const DiaryPage& page = m_store.m_page;
        m_shownDayChanged = m_store.m_pageRecords != m_store.dayRecords(m_impl->bytes, page.day, page.month, page.year);
    }
    m_impl->before = m_store.m_index;
}

DiaryRecordWriter::~DiaryRecordWriter() { close(); }

bool DiaryRecordWriter::isOpen() const { return m_impl->file.isOpen(); }

int DiaryRecordWriter::allocate(int day, int month, int year)
{
    if (!isOpen() || !yearInWindow(year))
        return -1;
    DiaryIndex& index = m_store.m_index;
    int slot = 0;
    while (slot < kDiaryIndexSlots && index.slots[slot].isDate())
        ++slot;
    if (slot >= kMaxDiaryRecords)
        return -1;
    DiaryIndexEntry& entry = index.slots[slot];
    m_pendingSlot = slot;
    m_pendingNew = entry.isUnused();
    if (m_pendingNew) {
        entry = DiaryIndexEntry{};
        entry.setRecordNumber(slot);
        index.recordCount = slot + 1;
    }
    entry.year = static_cast<std::uint8_t>(year - 1900);
    entry.month = static_cast<std::uint8_t>(month);
    entry.day = static_cast<std::uint8_t>(day);
    return slot;
}

bool DiaryRecordWriter::writeRecord(int recordNumber, const DiaryRecord& record)
{
    if (!isOpen() || recordNumber < 0)
        return false;
    std::string& bytes = m_impl->bytes;
    const std::size_t offset = static_cast<std::size_t>(recordNumber) * kRecordSize;
    // The bytes after the last whole record are a torn record: a record
    // written there would go over them, so they are kept aside first.
    const std::size_t whole = bytes.size() / kRecordSize * kRecordSize;
    if (offset == whole && bytes.size() > whole) {
        m_impl->torn += bytes.substr(whole);
        bytes.resize(whole);
    }
    if (bytes.size() < offset + kRecordSize)
        bytes.resize(offset + kRecordSize, '\0');
    bytes.replace(offset, kRecordSize, record.bytes, kRecordSize);
    m_impl->changed = true;
    return true;
}

bool DiaryRecordWriter::write(int slot, int day, int month, int year, const DiaryLine& line)
{
    DiaryIndex& index = m_store.m_index;
    if (slot < 0 || slot >= index.recordCount)
        return false;
    DiaryIndexEntry& entry = index.slots[slot];
    DiaryRecord record;
    record.setDate(day, month, year);
    record.setLine(line);
    encodeRecord(record);
    const bool pending = slot == m_pendingSlot;
    m_pendingSlot = -1;
    if (!writeRecord(entry.recordNumber(), record)) {
        // An allocated slot whose record never reached the file goes back
        // to what it was; an existing record keeps its entry.
        if (pending && m_pendingNew) {
            entry = DiaryIndexEntry{};
            index.recordCount = slot;
        } else if (pending) {
            entry.year = DiaryIndexEntry::kFree;
        }
        m_store.m_reporter.message(kMsgDiaryOpenError, MessageButtons::Ok);
        close();
        return false;
    }
    fillIndexEntry(entry, record, m_store.m_pmCharacter);
    return true;
}

bool DiaryRecordWriter::freeRecord(int slot)
{
    DiaryIndex& index = m_store.m_index;
    if (slot < 0 || slot >= index.recordCount)
        return false;
    if (!writeRecord(index.slots[slot].recordNumber(), DiaryRecord::freeForm()))
        return false;
    index.slots[slot].year = DiaryIndexEntry::kFree;
    return true;
}

bool DiaryRecordWriter::read(int slot, DiaryLine& line)
{
    const DiaryIndex& index = m_store.m_index;
    if (!isOpen() || slot < 0 || slot >= index.recordCount)
        return false;
    const std::size_t offset = static_cast<std::size_t>(index.slots[slot].recordNumber()) * kRecordSize;
    if (offset + kRecordSize > m_impl->bytes.size())
        return false;
    DiaryRecord record;
    std::memcpy(record.bytes, m_impl->bytes.data() + offset, kRecordSize);
    decodeRecord(record);
    line = record.line();
    return true;
}

bool DiaryRecordWriter::close()
{
    if (!isOpen())
        return true;
    Impl& impl = *m_impl;
    bool ok = true;
    if (impl.changed) {
        // The torn bytes are safe in their own file before the diary that
        // held them is replaced.
        const std::string kept = m_store.tornRecordFileName();
        const bool tornKept = impl.torn.empty() || appendTo(kept, impl.torn);
        ok = tornKept && impl.file.replaceContents(impl.bytes) == platform::FileStatus::Ok;
        if (ok)
            m_store.m_builtFrom = impl.file.isOpen() ? impl.file.stamp() : platform::fileStamp(m_store.m_fileName);
        if (ok && !impl.torn.empty())
            m_store.m_reporter.notice(kMsgTornRecordKept, kept);
    }
    ok = impl.file.close() && ok;
    if (!ok)
        m_store.m_index = impl.before;
    impl.changed = false;
    impl.torn.clear();
    m_store.m_index.sort();
    return ok;
}

}  // namespace organiser
