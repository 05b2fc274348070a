// The ArchiveSortOrder of the two viewers (`DiaryASort`, `ToDoASort`): its
// codes, the check of a stored value, the key of each field and the sort
// of a line table by up to three (diary) or four (to-do) levels. Plain
// code: no window system.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "utilities/archive/archive_kind.h"
#include "utilities/archive/line_table.h"

namespace utilities {

// Field codes of a diary archive level.
enum class DiaryField : char { DiaryDate = '0', Description = '1', ArchiveDate = '2', None = '3' };
// Field codes of a to-do archive level.
enum class ToDoField : char { Priority = '0', ToDoDate = '1', Description = '2', ArchiveDate = '3', None = '4' };

struct SortRules {
    std::size_t levels;  // 3 or 4
    char noneCode;       // "3" or "4"
    std::string_view defaultOrder;
};

inline constexpr SortRules kDiarySortRules{3, '3', "033"};
inline constexpr SortRules kToDoSortRules{4, '4', "1444"};
const SortRules& sortRules(ArchiveKind kind);

// Whether `order` is one the sort dialog can make: the kind's number of
// codes, each a field or None, the first never None and nothing but None
// after a None.
bool validSortOrder(ArchiveKind kind, std::string_view order);
// A stored order, or the default when it is not a valid one.
std::string sortOrderOrDefault(ArchiveKind kind, std::string_view stored);

// What the keys need of the settings: the month names (their first three
// letters name a month in the lines) and the national date order of the
// to-do dates ("0" M-D-Y, "1" D-M-Y, else Y-M-D).
struct SortContext {
    std::array<std::string, 12> monthNames{};
    char dateOrder = '2';
};

// The bytes one field of a line compares by (unsigned, no case folding).
std::string sortKey(ArchiveKind kind, char field, std::string_view line, const SortContext& context);

// Sorts the table by the levels of `order`, most significant first; lines
// equal on every level keep their order.
void sortLines(LineTable& table, std::string_view order, const SortContext& context);

}  // namespace utilities
