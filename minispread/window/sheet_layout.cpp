// The hit tests of the sheet window.
#include "minispread/window/sheet_layout.h"

namespace minispread::layout {

std::optional<ViewCell> cellAt(int x, int y)
{
    // The grid answers between the panel's letters and its lower edge,
    // in columns of 72 and rows of 20 pels.
    if (!(x > 31 && x < 460 && y >= 31 && y <= 229))
        return std::nullopt;
    return ViewCell{(x - 31) / 72, 9 - (y - 30) / 20};
}

std::optional<LineClick> lineAt(int x, int y)
{
    if (x >= 120 && x <= 182 && y >= 288 && y <= 304)
        return LineClick{LineHit::Value, (x - 118) / kCharWidth};
    if (x >= 120 && x <= 358 && y >= 268 && y <= 284)
        return LineClick{LineHit::Formula, (x - 118) / kCharWidth};
    return std::nullopt;
}

}  // namespace minispread::layout
