// The two kinds of archive the utilities show: the diary archive ("*.$DA")
// and the to-do archive ("*.$TA"), with what the line table, the sort and
// the report need to know of each. Plain code: no window system.
#pragma once

#include <cstddef>
#include <string_view>

#include "foundation/archive/archive_layout.h"

namespace utilities {

enum class ArchiveKind { Diary, ToDo };

struct ArchiveKindInfo {
    ArchiveKind kind;
    std::string_view pattern;
    std::string_view extension;
    std::string_view defaultFile;
    std::size_t width;           // characters of a line before CR LF
    std::size_t stride;          // a line in the table: width and a spare zero byte
    std::size_t stampColumn;     // the blank before the archive stamp
    std::size_t escapedColumns;  // columns written with graphic escapes
    std::string_view clipPrefix;
};

inline constexpr ArchiveKindInfo kDiaryArchive{
    ArchiveKind::Diary,
    "*.$DA",
    ".$DA",
    "KESTREL.$DA",
    foundation::archive::diary::kWidth,
    foundation::archive::diary::kWidth + 1,
    foundation::archive::diary::kStamp,
    foundation::archive::diary::kStamp,
    "KestrelD",
};

inline constexpr ArchiveKindInfo kToDoArchive{
    ArchiveKind::ToDo,
    "*.$TA",
    ".$TA",
    "KESTREL.$TA",
    foundation::archive::todo::kWidth,
    foundation::archive::todo::kWidth + 1,
    foundation::archive::todo::kStamp,
    foundation::archive::todo::kStamp,
    "KestrelT",
};

static_assert(kDiaryArchive.stride == 242 && kToDoArchive.stride == 222);

inline const ArchiveKindInfo& kindInfo(ArchiveKind kind)
{
    return kind == ArchiveKind::Diary ? kDiaryArchive : kToDoArchive;
}

// The largest file a viewer loads, and the largest line table.
inline constexpr std::size_t kMaxArchiveBytes = 65535;

}  // namespace utilities
