// Filling the fixed-width texts of a cell: padded, cut, and cleared by an
// empty text (whose view may carry no storage at all).
#include <gtest/gtest.h>

#include <string>

#include "minispread/sheet/cell.h"

namespace minispread {
namespace {

TEST(Cell, TextsArePaddedCutOrCleared)
{
    struct Row {
        const char* name;
        std::string_view text;
        std::string value;
        std::string formula;
    };
    const Row rows[] = {
        {"NullView", std::string_view{}, "        ", std::string(30, ' ')},
        {"EmptyText", "", "        ", std::string(30, ' ')},
        {"Short", "12", "12      ", "12" + std::string(28, ' ')},
        {"Long", "123456789", "12345678", "123456789" + std::string(21, ' ')},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Cell cell;
        cell.setValue("XXXXXXXX");
        cell.setFormula(std::string(30, 'F'));
        cell.setValue(r.text);
        cell.setFormula(r.text);
        EXPECT_EQ(cell.value(), r.value);
        EXPECT_EQ(cell.formula(), r.formula);
    }
}

}  // namespace
}  // namespace minispread
