#pragma once
// The colour pickers of the composing controls: 17 entries, the sixteen
// message colours as swatches and a last entry without colour.

class QComboBox;

namespace quibra::ui {

// Entry numbers (1..17) are stored as each item's user data.
inline constexpr int kColorComboEntries = 17;

// Fills `combo` with the 17 entries and leaves nothing selected.
// `background` picks the background picker's tooltip.
void fillColorCombo(QComboBox* combo, bool background);

// The entry number (1..17) of the combo's item `index`, or 0.
int colorComboEntry(const QComboBox* combo, int index);

}  // namespace quibra::ui
