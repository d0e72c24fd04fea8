/*
 * Maps points on the emoticon picture to cells and cells to emoticon codes.
 */
#include "compose/FrmIcon.h"

#include "display/EmoticonCodes.h"

namespace quibra::compose {

int iconCell(int x, int y, int side)
{
    if (side <= 0 || x < 0 || y < 0)
        return -1;
    const int column = x / side;
    if (column >= kIconColumns)
        return -1;
    // Rows are not bounded here; a cell past the table's end gives an empty code from iconCode.
    return kIconColumns * (y / side) + column;
}

QString iconCode(int cell)
{
    return display::emoticonCodes().value(cell);
}

int iconCount()
{
    return int(display::emoticonCodes().size());
}

}  // namespace quibra::compose
