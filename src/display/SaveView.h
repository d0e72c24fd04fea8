#pragma once
// "Guardar" of the three chat windows: the view's whole source into an HTML file.

#include <QString>

namespace quibra::platform {
class Dialogs;
class HtmlView;
}  // namespace quibra::platform

namespace quibra::display {

// Asks for a file name and writes the view's source followed by CR LF to it.
// Nothing happens when the dialog is cancelled; a failed write is reported
// with a message box. The source is read when the name arrives, so messages
// shown while the dialog was open are saved too.
void saveView(const platform::HtmlView& view, platform::Dialogs& dialogs);

// The name the file is written under: ".htm" is added when the chosen name
// has no extension.
QString withDefaultExtension(const QString& path);

// Writes `html` and CR LF as UTF-8, replacing the file only once everything
// is written. False when the file could not be written.
bool writeSavedView(const QString& path, const QString& html);

}  // namespace quibra::display
