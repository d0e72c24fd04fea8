#pragma once
// Windows-1252, the code page of the client's files and of old networks.
// Every byte value maps to one character and back, so files round-trip exactly
// (the five bytes the code page leaves undefined map to U+0081 and friends).

#include <QByteArray>
#include <QString>

namespace quibra::text {

QString fromCp1252(QByteArrayView bytes);
// Characters outside the code page become '?'.
QByteArray toCp1252(const QString& text);

}  // namespace quibra::text
