// Reading a card file into the index, reading single cards, and the changes:
// additions at the end, replacements and deletions that move the later
// cards, the header; each one file replacement.
#include "minibase/cardfile/card_store.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/symbols/graphic_symbols.h"
#include "platform/core/strings.h"
#include "platform/os/file.h"

namespace minibase {
namespace {

std::string padded(std::string_view text, std::size_t width)
{
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

// The text of string `id` with each "%ld" or "%d" replaced by the next of
// `numbers`.
std::string withNumbers(int id, std::initializer_list<std::int64_t> numbers)
{
    // The mini-base loads at most 255 characters of a string.
    const std::string format = platform::loadString(id, 255).value_or(std::string());
    std::string text;
    auto next = numbers.begin();
    for (std::size_t k = 0; k < format.size(); ++k) {
        for (std::string_view conversion : {"%ld", "%d"}) {
            if (format.compare(k, conversion.size(), conversion) == 0 && next != numbers.end()) {
                text += std::to_string(*next++);
                k += conversion.size();
                break;
            }
        }
        if (k < format.size())
            text += format[k];
    }
    return text;
}

// Reads the whole of an open file.
bool readAll(platform::File& file, std::string& data)
{
    std::int64_t size = file.size();
    if (size < 0)
        return false;
    data.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    file.seek(0);
    while (done < data.size()) {
        // The file is read in pieces of at most 32000 bytes.
        std::size_t piece = std::min<std::size_t>(32000, data.size() - done);
        std::int64_t got = file.read(data.data() + done, piece);
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// Applies `convert` to each line of a record's text on its own: an escape
// never takes a line's "|" as its second byte, so a line ending in the
// first code of a cut pair, or in a plain 0xFE, cannot pull the next line
// into it.
template <class Convert>
void eachField(char* bytes, std::size_t length, Convert convert)
{
    std::size_t start = 0;
    for (std::size_t k = 0; k <= length; ++k) {
        if (k == length || bytes[k] == '|') {
            convert(bytes + start, k - start);
            start = k + 1;
        }
    }
}

// The same for the text part of the header: each 8-character heading on
// its own, then the layout and the blanks after the headings.
template <class Convert>
void eachHeaderField(char* header, Convert convert)
{
    for (int i = 0; i < kCardLines; ++i)
        convert(header + i * kHeadingWidth, static_cast<std::size_t>(kHeadingWidth));
    convert(header + kLayoutOffset, static_cast<std::size_t>(kHeaderTextSize - kLayoutOffset));
}

}  // namespace

CardStore::CardStore(CardReporter& reporter) : m_reporter(reporter) { resetTables(); }

void CardStore::resetTables()
{
    m_loaded = false;
    m_cardCount = 0;
    m_additions = 0;
    m_fileSize = 0;
    m_headings.fill(std::string(kHeadingWidth, ' '));
    m_layout = std::string(kDefaultLayout);
    m_index.clear();
    m_sorted.clear();
    m_shortHeader = false;
    m_openTail = false;
    m_cutShort = false;
}

bool CardStore::readFile(int viewLine)
{
    if (!platform::fileExists(m_fileName))
        return false;
    m_reporter.progress(CardTexts::kReading);
    platform::File file;
    if (!openForUpdate(file))
        return false;
    std::string data;
    try {
        data.reserve(static_cast<std::size_t>(std::max<std::int64_t>(file.size(), 0)));
    } catch (const std::bad_alloc&) {
        m_reporter.errorPanel(withNumbers(CardTexts::kBufferSizeError, {file.size()}));
        return false;
    }
    bool ok = readAll(file, data);
    file.close();
    // From here the previous tables are gone: a failure leaves no file.
    resetTables();
    if (!ok) {
        m_reporter.message(CardTexts::kOpenError);
        return false;
    }

    m_reporter.progress(CardTexts::kFormingKeys);
    if (!data.empty() && data.back() == kEndMark)
        data.pop_back();
    m_reporter.waitPointer(true);

    // The header, with its escapes turned back into glyph pairs. A file
    // shorter than its header keeps blanks for what is missing and holds
    // no cards; the header is written whole before the first card.
    std::string header = padded(data, kHeaderTextSize);
    eachHeaderField(header.data(), [](char* b, std::size_t n) { foundation::decodeGraphicEscapes(b, n); });
    for (int i = 0; i < kCardLines; ++i)
        m_headings[i] = header.substr(i * kHeadingWidth, kHeadingWidth);
    std::string layout = header.substr(kLayoutOffset, kLayoutSize);
    m_layout = layout == std::string(kLayoutSize, ' ') ? std::string(kDefaultLayout) : layout;
    m_shortHeader = data.size() < static_cast<std::size_t>(kHeaderSize);
    m_fileSize = static_cast<std::int64_t>(data.size());

    // One entry per record. Records are walked by their line ends, so a
    // damaged file can never hold more cards than the index has room for;
    // a last record without a line end still counts as a card.
    std::size_t pos = kHeaderSize;
    try {
        while (pos < data.size()) {
            std::size_t lf = data.find('\n', pos);
            std::size_t end = lf == std::string::npos ? data.size() : lf + 1;
            // The index holds 16-bit record numbers and 32-bit offsets: a
            // file beyond that is shown up to its limit and never changed.
            if (m_index.size() >= kIndexCapacity || end > kMaxOffset) {
                m_cutShort = true;
                break;
            }
            IndexEntry e;
            e.offset = static_cast<std::uint32_t>(pos);
            e.recordNumber = static_cast<std::uint16_t>(m_index.size());
            e.key = formKeyFromRecord(std::string_view(data).substr(pos, end - pos), viewLine);
            m_index.push_back(e);
            m_openTail = lf == std::string::npos;
            pos = end;
        }
        m_cardCount = static_cast<int>(m_index.size());
        IndexEntry endEntry{};
        endEntry.key.fill(' ');
        endEntry.offset = static_cast<std::uint32_t>(std::max<std::size_t>(pos, kHeaderSize));
        endEntry.recordNumber = static_cast<std::uint16_t>(m_cardCount);
        m_index.push_back(endEntry);
        m_index.reserve(m_index.size() + kSpareEntries);
        m_sorted.resize(m_cardCount);
        for (int i = 0; i < m_cardCount; ++i)
            m_sorted[i] = static_cast<std::uint16_t>(i);
        m_sorted.reserve(m_cardCount + kSpareEntries);
    } catch (const std::bad_alloc&) {
        m_reporter.waitPointer(false);
        m_reporter.errorPanel(
            withNumbers(CardTexts::kIndexSizeError, {static_cast<std::int64_t>(sizeof(IndexEntry)), m_cardCount}));
        resetTables();
        return false;
    }

    m_reporter.progress(CardTexts::kSortingKeys);
    m_viewLine = viewLine;
    sort();
    m_loaded = true;
    m_reporter.waitPointer(false);
    if (m_cutShort)
        m_reporter.message(CardTexts::kTooLarge);
    return true;
}

void CardStore::sort()
{
    sortByKey(m_sorted, m_cardCount, [this](std::uint16_t ref) { return m_index[ref].key.data(); });
}

int CardStore::positionOf(int fileIndex) const
{
    for (int p = 0; p < m_cardCount; ++p)
        if (m_sorted[p] == fileIndex)
            return p;
    return -1;
}

std::uint32_t CardStore::cardLength(int fileIndex) const
{
    return m_index[fileIndex + 1].offset - m_index[fileIndex].offset;
}

CardLines CardStore::readCard(int fileIndex)
{
    CardLines lines;
    lines.fill(std::string(kLineWidth, ' '));
    if (!m_loaded || fileIndex < 0 || fileIndex >= m_cardCount)
        return lines;
    platform::File file;
    if (!openForUpdate(file))
        return lines;
    std::string text(cardLength(fileIndex), '\0');
    file.seek(m_index[fileIndex].offset);
    std::int64_t got = file.read(text.data(), text.size());
    file.close();
    text.resize(static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
    // The closing "|", CR and LF are not part of the lines.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    if (!text.empty() && text.back() == '|')
        text.pop_back();
    eachField(text.data(), text.size(), [](char* b, std::size_t n) { foundation::decodeGraphicEscapes(b, n); });
    return distribute(text);
}

CardLines CardStore::distribute(std::string_view text)
{
    CardLines lines;
    lines.fill(std::string(kLineWidth, ' '));
    int line = 0;
    int col = 0;
    for (std::size_t k = 0; k < text.size() && line < kCardLines; ++k) {
        char c = text[k];
        if (c == '|') {
            ++line;
            col = 0;
            continue;
        }
        lines[line][col++] = c;
        // A full line moves on by itself unless a "|" follows anyway.
        if (col == kLineWidth && !(k + 1 < text.size() && text[k + 1] == '|')) {
            ++line;
            col = 0;
        }
    }
    return lines;
}

std::string CardStore::buildRecord(const CardLines& lines)
{
    std::string record;
    for (const std::string& line : lines) {
        std::string text = padded(line, kLineWidth);
        std::size_t last = text.find_last_not_of(' ');
        record.append(text, 0, last == std::string::npos ? 0 : last + 1);
        record += '|';
    }
    record += "\r\n";
    return record;
}

namespace {
// The record as written: the text part (all but the last "|", CR, LF) in
// escape form.
std::string fileForm(std::string record)
{
    eachField(record.data(), record.size() - 3, [](char* b, std::size_t n) { foundation::encodeGraphicEscapes(b, n); });
    return record;
}
}  // namespace

// Opens the current file for reading and writing, creating it when
// missing, with exclusive access; message 329 when that fails.
bool CardStore::openForUpdate(platform::File& file)
{
    if (file.open(m_fileName, platform::OpenMode::OpenOrCreate, platform::Access::ReadWrite) !=
        platform::FileStatus::Ok) {
        m_reporter.message(CardTexts::kOpenError);
        return false;
    }
    m_reporter.openedForUpdate(m_fileName);
    return true;
}

// A file read only up to the index's limit is never changed: the records
// past the limit would be lost or moved over.
bool CardStore::changeable()
{
    if (!m_loaded)
        return false;
    if (m_cutShort) {
        m_reporter.message(CardTexts::kTooLarge);
        return false;
    }
    return true;
}

namespace {
// Writes `bytes` over `data` at `offset`, as a write at that position of
// the file would (growing it, with zeros for a gap).
void writeOver(std::string& data, std::size_t offset, std::string_view bytes)
{
    if (data.size() < offset + bytes.size())
        data.resize(offset + bytes.size(), '\0');
    data.replace(offset, bytes.size(), bytes);
}
}  // namespace

// One change of the file: it is read whole under its lock, `change` forms
// the new bytes (those the record writes in place always gave), and a
// temporary file holding them replaces the file, so a program killed
// half-way leaves the old file or the new one, never a mixture. Message 329
// when the file cannot be read or replaced, or no longer holds what was
// read from it; the file is then as it was.
bool CardStore::updateFile(const std::function<void(std::string&)>& change)
{
    platform::File file;
    if (!openForUpdate(file))
        return false;
    std::string data;
    bool ok = readAll(file, data) && static_cast<std::int64_t>(data.size()) >= m_fileSize;
    if (ok) {
        change(data);
        ok = file.replaceContents(data) == platform::FileStatus::Ok;
    }
    if (!file.close() || !ok) {
        m_reporter.message(CardTexts::kOpenError);
        return false;
    }
    return true;
}

// Moves every card after `fileIndex` by `delta` bytes within `data` and
// gives it its new size: the end of the last indexed card, moved.
void CardStore::moveLaterCards(std::string& data, int fileIndex, std::int64_t delta) const
{
    if (delta == 0)
        return;
    std::uint32_t from = m_index[fileIndex + 1].offset;
    std::uint32_t to = m_index[m_cardCount].offset;
    std::string later = data.substr(from, to - from);
    writeOver(data, static_cast<std::size_t>(from + delta), later);
    if (delta < 0)
        data.resize(static_cast<std::size_t>(to + delta));
}

void CardStore::shiftLaterEntries(int fileIndex, std::int64_t delta)
{
    for (int k = fileIndex + 1; k <= m_cardCount; ++k)
        m_index[k].offset = static_cast<std::uint32_t>(m_index[k].offset + delta);
    m_fileSize += delta;
}

std::string CardStore::headerBytes(const LineHeadings& headings) const
{
    std::string header(kHeaderTextSize, ' ');
    for (int i = 0; i < kCardLines; ++i)
        header.replace(i * kHeadingWidth, kHeadingWidth, padded(headings[i], kHeadingWidth));
    header.replace(kLayoutOffset, kLayoutSize, padded(m_layout, kLayoutSize));
    eachHeaderField(header.data(), [](char* b, std::size_t n) { foundation::encodeGraphicEscapes(b, n); });
    header += "|\r\n";
    return header;
}

int CardStore::addCard(const CardLines& lines)
{
    if (!changeable())
        return -1;
    if (m_cardCount >= kMaxCards) {
        m_reporter.warningBeep();
        return -1;
    }
    std::string record = buildRecord(lines);
    std::string written = fileForm(record);
    std::uint32_t end = m_index[m_cardCount].offset;
    // A damaged file is mended first, in the same replacement: a header
    // shorter than 183 bytes is written whole, and a last record without
    // its line end gets one (its bytes stay as they are), so the new card
    // is never glued to it.
    std::string lineEnd;
    const bool shortHeader = m_shortHeader;
    const bool openTail = m_openTail && m_cardCount > 0;
    const std::string header = shortHeader ? headerBytes(m_headings) : std::string();
    if (!updateFile([&](std::string& data) {
            if (shortHeader)
                writeOver(data, 0, header);
            if (openTail) {
                lineEnd = data[end - 1] == '\r' ? "\n" : "\r\n";
                writeOver(data, end, lineEnd);
            }
            // This also replaces a trailing Ctrl-Z.
            writeOver(data, end + lineEnd.size(), written);
        }))
        return -1;
    if (shortHeader) {
        m_shortHeader = false;
        m_fileSize = std::max<std::int64_t>(m_fileSize, kHeaderSize);
    }
    if (openTail) {
        m_openTail = false;
        end += static_cast<std::uint32_t>(lineEnd.size());
    }
    ++m_additions;
    int n = m_cardCount++;
    IndexEntry& e = m_index[n];
    e.offset = end;
    e.recordNumber = static_cast<std::uint16_t>(n);
    e.key = formKeyFromLine(padded(lines[m_viewLine - 1], kLineWidth));
    IndexEntry endEntry{};
    endEntry.key.fill(' ');
    endEntry.offset = static_cast<std::uint32_t>(end + record.size());
    endEntry.recordNumber = static_cast<std::uint16_t>(m_cardCount);
    m_index.push_back(endEntry);
    m_fileSize = std::max<std::int64_t>(m_fileSize, endEntry.offset);
    m_sorted.push_back(static_cast<std::uint16_t>(n));
    sort();
    if (m_additions >= kRereadAfterAdditions)
        readFile(m_viewLine);  // renews the spare entries
    return positionOf(n);
}

int CardStore::replaceCard(int fileIndex, const CardLines& lines)
{
    if (fileIndex < 0 || fileIndex >= m_cardCount || !changeable())
        return -1;
    std::string record = buildRecord(lines);
    std::string written = fileForm(record);
    std::int64_t delta = static_cast<std::int64_t>(record.size()) - cardLength(fileIndex);
    const std::uint32_t offset = m_index[fileIndex].offset;
    if (!updateFile([&](std::string& data) {
            moveLaterCards(data, fileIndex, delta);
            writeOver(data, offset, written);
        }))
        return -1;
    shiftLaterEntries(fileIndex, delta);
    if (fileIndex == m_cardCount - 1)
        m_openTail = false;
    m_index[fileIndex].key = formKeyFromLine(padded(lines[m_viewLine - 1], kLineWidth));
    sort();
    return positionOf(fileIndex);
}

bool CardStore::deleteCard(int fileIndex)
{
    if (fileIndex < 0 || fileIndex >= m_cardCount || !changeable())
        return false;
    // Browsing and editing always address a current card, so the last one
    // stays.
    if (m_cardCount <= 1) {
        m_reporter.warningBeep();
        return false;
    }
    std::int64_t delta = -static_cast<std::int64_t>(cardLength(fileIndex));
    if (!updateFile([&](std::string& data) { moveLaterCards(data, fileIndex, delta); }))
        return false;
    shiftLaterEntries(fileIndex, delta);
    if (fileIndex == m_cardCount - 1)
        m_openTail = false;
    m_index.erase(m_index.begin() + fileIndex);
    --m_cardCount;
    for (int k = fileIndex; k <= m_cardCount; ++k)
        m_index[k].recordNumber = static_cast<std::uint16_t>(k);
    m_sorted.resize(m_cardCount);
    for (int i = 0; i < m_cardCount; ++i)
        m_sorted[i] = static_cast<std::uint16_t>(i);
    --m_additions;
    sort();
    return true;
}

bool CardStore::writeHeader(const LineHeadings& headings)
{
    if (!changeable())
        return false;
    const std::string header = headerBytes(headings);
    if (!updateFile([&](std::string& data) { writeOver(data, 0, header); }))
        return false;
    for (int i = 0; i < kCardLines; ++i)
        m_headings[i] = padded(headings[i], kHeadingWidth);
    m_shortHeader = false;
    m_fileSize = std::max<std::int64_t>(m_fileSize, kHeaderSize);
    return true;
}

bool CardStore::saveLayout(std::string_view layout)
{
    if (!changeable())
        return false;
    m_layout = padded(layout, kLayoutSize);
    if (m_shortHeader)
        return writeHeader(m_headings);
    return updateFile([&](std::string& data) { writeOver(data, kLayoutOffset, m_layout); });
}

bool CardStore::createFile(std::string_view name)
{
    if (platform::fileExists(name)) {
        m_reporter.message(CardTexts::kNameInUse);
        return false;
    }
    std::string bytes(kHeaderTextSize, ' ');
    bytes += "|\r\n";
    bytes += " | | | | | | | |\r\n";
    // Written whole or not at all, as every change is.
    if (platform::replaceWholeFile(name, bytes) != platform::FileStatus::Ok) {
        m_reporter.message(CardTexts::kOpenError);
        return false;
    }
    m_fileName = name;
    return readFile(1);
}

}  // namespace minibase
