#pragma once

#include <QString>

namespace quibra {

// The folder with the client's settings and lists: $QUIBRA_FILES when set,
// else "Files" beside the executable.
QString filesFolder();
// A file inside that folder.
QString filesPath(const QString& fileName);

}  // namespace quibra
