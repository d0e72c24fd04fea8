#pragma once
// The emoticon picker ("Herramientas > Iconos"): a picture of the emoticons,
// five to a row in the order of the emoticon table; a click inserts the
// code of the emoticon under the pointer into the main message box.

#include <QString>

namespace quibra::compose {

inline constexpr int kIconColumns = 5;
// The cell under (x, y) for cells `side` wide and high, numbered
// 5 x row + column; -1 left of or above the picture and right of column 4.
int iconCell(int x, int y, int side);
// The code a cell inserts: emoticon `cell` of the table; empty past the last.
QString iconCode(int cell);
// How many cells hold an emoticon.
int iconCount();

}  // namespace quibra::compose
