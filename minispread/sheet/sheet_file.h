// The bytes of a ".$$S" sheet file. The current layout is a 9-byte header
// ("%2d %2d " of LastColumn and LastRow, then "|" CR LF), the 11-byte value
// records (8-character value text, "|", CR, LF) and the 33-byte formula
// records (30-character formula text, "|", CR, LF) of every cell of the used
// area in column-major order. The older compact layout, read only, holds
// the two indexes as plain bytes, then the bare 8-byte value texts and
// 30-byte formula texts in the same order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "minispread/sheet/cell.h"

namespace minispread {

constexpr std::size_t kHeaderBytes = 9;
constexpr std::size_t kValueRecordBytes = kValueWidth + 3;
constexpr std::size_t kFormulaRecordBytes = kFormulaWidth + 3;
static_assert(kValueRecordBytes == 11 && kFormulaRecordBytes == 33);
// The longest file a reader ever looks into: a sheet used up to Z40.
constexpr std::size_t kLargestSheetFile =
    kHeaderBytes + std::size_t(kColumns) * kRows * (kValueRecordBytes + kFormulaRecordBytes);

enum class SheetLayout { Current, Compact };

enum class ParseStatus {
    Complete,  // every record the header announces was read
    Short,     // the file ends early; the cells not read are blank
    Damaged,   // no complete header, or its indexes lie outside the grid
};

struct ParsedSheet {
    ParseStatus status = ParseStatus::Damaged;
    SheetLayout layout = SheetLayout::Current;
    int lastColumn = 0;
    int lastRow = 0;
};

// The current layout of the used area A1..(lastColumn, lastRow) of `grid`.
std::string formatSheetFile(const Grid& grid, int lastColumn, int lastRow);

// Reads either layout from `bytes` into `grid`, which the caller has
// cleared; bytes past the announced records are never looked at. A record
// whose text is cut off by the end of the file leaves its cell blank.
ParsedSheet parseSheetFile(std::string_view bytes, Grid& grid);

}  // namespace minispread
