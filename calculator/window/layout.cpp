// The keypad hit test.
#include "calculator/window/layout.h"

#include "calculator/engine/keys.h"

namespace calculator::layout {

// Finds column and row separately, which works because a face's x range depends only on its column
// and its y range only on its row. Point (100, 60) falls in x 86..118 and y 54..70, so row 2,
// column 2, key 13.
int hitTest(int x, int y)
{
    int column = -1;
    int row = -1;
    for (int c = 0; c < kKeyColumns; ++c) {
        const Box face = keyFace(0, c);
        if (x >= face.x0 && x <= face.x1)
            column = c;
    }
    for (int r = 0; r < kKeyRows; ++r) {
        const Box face = keyFace(r, 0);
        if (y >= face.y0 && y <= face.y1)
            row = r;
    }
    // A point outside every column range or every row range keeps a -1 and is turned away before
    // keyCode sees it.
    if (row < 0 || column < 0)
        return 0;
    return keyCode(row, column);
}

}  // namespace calculator::layout
