#pragma once
// Received text in widgets: shown as typed, on one line, never as markup.

#include <QString>

namespace quibra::ui {

// A received text for a list cell or a label.
QString shownPlain(const QString& text);

// A received text for a tooltip. Qt shows a tooltip that looks like markup
// as rich text (which may load the files it names), so such a text is
// escaped and kept as typed, blanks and all.
QString plainToolTip(const QString& text);

}  // namespace quibra::ui
