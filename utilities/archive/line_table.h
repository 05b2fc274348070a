// The viewer's line table: the lines of one archive file, each `width`
// characters blank-padded in a slot of `stride` bytes whose last byte is
// a spare zero, the whole table one run of N x stride bytes (position p is
// line p / stride, column p % stride). Reading a file into it, the bytes a
// save writes back, the search over the run and the clipboard form of a
// line. Plain code: no window system.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utilities/archive/archive_kind.h"

namespace utilities {

enum class TableLoad {
    Loaded,   // at least one line
    NoLines,  // no CR in the data (an empty file too): the table is empty
    TooBig,   // more than 65535 bytes, or a table that would be larger
};

class LineTable {
public:
    explicit LineTable(const ArchiveKindInfo& kind) : m_kind(&kind) {}

    const ArchiveKindInfo& kind() const { return *m_kind; }

    // Builds the table from a file's bytes: one line per CR; each line
    // skips any CR and LF bytes before it and takes the bytes up to the
    // next CR or LF, its first `width` of them; graphic escapes become
    // their glyph pairs. The table is empty unless the result is Loaded.
    TableLoad load(std::string_view data);
    void clear();

    int count() const { return static_cast<int>(m_lines.size() / m_kind->stride); }
    bool empty() const { return m_lines.empty(); }
    // Line i, `width` characters.
    std::string_view line(int i) const;
    // The whole run of count() x stride bytes.
    std::string_view run() const { return m_lines; }

    // What a save writes: every line in table order as `width` characters
    // with the glyph pairs of its escaped columns in their escape form and
    // CR LF, then whatever `current` (the file as it is now) holds beyond
    // the bytes the loaded lines stood for (lines appended since the load,
    // an end-of-file mark), so a save never loses what it did not show.
    std::string saveBytes(std::string_view current) const;
    // After a save of saveBytes: the file now starts with the lines as
    // written, so a later save takes what follows them.
    void markSaved() { m_consumed = static_cast<std::size_t>(count()) * (m_kind->width + 2); }

    // The first position p >= from with p + length < count() x stride
    // where `text` matches the run, a-z matched without regard to case.
    std::optional<std::size_t> find(std::string_view text, std::size_t from) const;
    // Find next: from `from` to the end, then once more from the start.
    std::optional<std::size_t> findWrapping(std::string_view text, std::size_t from) const;

    // The clipboard text of line i: the kind's prefix and the fields the
    // diary page or the to-do list paste, 240 characters in all.
    std::string clipText(int i) const;

    // Puts the lines into the order given (a permutation of 0..count()-1).
    void reorder(const std::vector<int>& order);

private:
    const ArchiveKindInfo* m_kind;
    std::string m_lines;
    // How many bytes of the loaded file the lines stand for: up to the
    // last CR and an LF right after it.
    std::size_t m_consumed = 0;
};

// The clipboard text's length (its NUL is not part of it).
inline constexpr std::size_t kClipTextLength = 240;

}  // namespace utilities
