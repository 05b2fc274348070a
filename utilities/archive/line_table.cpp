// Reading, writing, searching and copying the lines of an archive.
#include "utilities/archive/line_table.h"

#include <algorithm>
#include <cstring>

#include "foundation/symbols/graphic_symbols.h"

namespace utilities {

namespace {

namespace diary = foundation::archive::diary;
namespace todo = foundation::archive::todo;

// Holds an archive as one block of equal slots, each a decoded line padded to the width and a zero
// byte. load fills the block and notes in m_consumed how much of the file it stands for; line,
// find and reorder work on the block by stride, and saveBytes turns it back into file text,
// followed by whatever the file has gained since.
constexpr char kCR = '\r';
constexpr char kLF = '\n';

// Only a to z are folded; accented letters match only themselves.
unsigned char folded(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c; }

// The DayMark letter of the mark word of a diary line.
char dayMarkOf(std::string_view mark)
{
    if (mark == "NHol")
        return 'N';
    if (mark == "PHol")
        return 'H';
    // The trailing blank counts, as the whole mark field is compared.
    if (mark == "Out ")
        return 'T';
    return ' ';
}

}  // namespace

TableLoad LineTable::load(std::string_view data)
{
    clear();
    if (data.size() > kMaxArchiveBytes)
        return TableLoad::TooBig;
    // Slots are counted by CR, but the loop below skips runs of line ends. "A", an empty line and
    // "B" give three slots: A, B and a blank one.
    const std::size_t lines = static_cast<std::size_t>(std::count(data.begin(), data.end(), kCR));
    if (lines == 0)
        return TableLoad::NoLines;
    const std::size_t width = m_kind->width, stride = m_kind->stride;
    // Short lines grow to a full slot, so a small file can still be too big: 270 diary lines take
    // 65340 bytes, 271 take 65582.
    if (lines * stride > kMaxArchiveBytes)
        return TableLoad::TooBig;
    // The blanks pad short lines; longer ones are cut to the width in the copy.
    m_lines.assign(lines * stride, ' ');
    std::size_t p = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        char* slot = m_lines.data() + i * stride;
        slot[width] = '\0';
        while (p < data.size() && (data[p] == kCR || data[p] == kLF))
            ++p;
        const std::size_t start = p;
        while (p < data.size() && data[p] != kCR && data[p] != kLF)
            ++p;
        std::memcpy(slot, data.data() + start, std::min(p - start, width));
        foundation::decodeGraphicEscapes(slot, width);
    }
    const std::size_t lastCR = data.rfind(kCR);
    // For "AB", CR, LF the last CR is at 2 and 4 bytes are consumed; without the LF, 3.
    m_consumed = lastCR + 1 < data.size() && data[lastCR + 1] == kLF ? lastCR + 2 : lastCR + 1;
    return TableLoad::Loaded;
}

void LineTable::clear()
{
    m_lines.clear();
    m_consumed = 0;
}

std::string_view LineTable::line(int i) const
{
    // The view returned below points into m_lines and is void after a load, clear or reorder.
    if (i < 0 || i >= count())
        return {};
    return std::string_view(m_lines).substr(static_cast<std::size_t>(i) * m_kind->stride, m_kind->width);
}

// current is the file as it is now. With two diary lines loaded (486 bytes) and 729 bytes in
// current, the last 243 are appended.
std::string LineTable::saveBytes(std::string_view current) const
{
    std::string out;
    out.reserve(m_lines.size() + 2 * static_cast<std::size_t>(count()) + current.size());
    for (int i = 0; i < count(); ++i) {
        std::string text(line(i));
        foundation::encodeGraphicEscapes(text.data(), m_kind->escapedColumns);
        out += text;
        out += "\r\n";
    }
    // The file may have grown since it was loaded (the main program
    // appends); its start is what the table was read from.
    if (current.size() > m_consumed)
        out += current.substr(m_consumed);
    return out;
}

std::optional<std::size_t> LineTable::find(std::string_view text, std::size_t from) const
{
    if (text.empty())
        return std::nullopt;
    const std::size_t n = m_lines.size(), length = text.size();
    // Hits are offsets into the block: divided by the stride they give the line, the remainder the
    // column. The zero byte between slots keeps ordinary text from matching across two lines.
    for (std::size_t p = from; p + length < n; ++p) {
        std::size_t k = 0;
        while (k < length &&
               folded(static_cast<unsigned char>(m_lines[p + k])) == folded(static_cast<unsigned char>(text[k])))
            ++k;
        if (k == length)
            return p;
    }
    return std::nullopt;
}

std::optional<std::size_t> LineTable::findWrapping(std::string_view text, std::size_t from) const
{
    if (const auto hit = find(text, from))
        return hit;
    // A search from 0 has already covered the table, so it is not repeated.
    return from == 0 ? std::nullopt : find(text, 0);
}

std::string LineTable::clipText(int i) const
{
    std::string out(kClipTextLength, ' ');
    const std::string_view l = line(i);
    if (l.empty())
        return {};
    // The prefix takes 8 characters, so each record position moves up by 8: the DayMark from 200
    // to 208.
    std::memcpy(out.data(), m_kind->clipPrefix.data(), m_kind->clipPrefix.size());
    if (m_kind->kind == ArchiveKind::Diary) {
        // The DiaryLine's positions 0-198, then its DayMark at 200.
        l.substr(diary::kDiaryLine, diary::kDiaryLineLength).copy(out.data() + 8, diary::kDiaryLineLength);
        out[208] = dayMarkOf(l.substr(diary::kMark, diary::kMarkLength));
    } else {
        // The ToDoRecord's priority, date and description.
        l.substr(todo::kPriority, todo::kPriorityLength).copy(out.data() + 8, todo::kPriorityLength);
        l.substr(todo::kDate, todo::kDateLength).copy(out.data() + 10, todo::kDateLength);
        l.substr(todo::kDescription, foundation::archive::kDescriptionLength)
            .copy(out.data() + 18, foundation::archive::kDescriptionLength);
    }
    return out;
}

void LineTable::reorder(const std::vector<int>& order)
{
    // Row i takes old line order[i]: {2, 0, 1} puts the third line first. Only the size is
    // checked, so a repeated index would double one line and lose another.
    if (order.size() != static_cast<std::size_t>(count()))
        return;
    const std::size_t stride = m_kind->stride;
    std::string sorted;
    sorted.reserve(m_lines.size());
    for (int i : order)
        sorted.append(m_lines, static_cast<std::size_t>(i) * stride, stride);
    m_lines = std::move(sorted);
}

}  // namespace utilities
