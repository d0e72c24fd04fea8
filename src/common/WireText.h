#pragma once
// How text crosses the wire: received lines are UTF-8 when they are valid
// UTF-8 and Windows-1252 otherwise; sent lines are UTF-8.

#include <QByteArray>
#include <QString>

namespace quibra::text {

enum class WireCharset { Utf8, Cp1252 };

QString decodeWireLine(QByteArrayView line, WireCharset fallback = WireCharset::Cp1252);

// Encodes one outgoing line. CR, LF and NUL cannot be part of a line: they
// become blanks so that nothing a user or a peer typed can start a new command.
QByteArray encodeWireLine(const QString& line, WireCharset charset = WireCharset::Utf8);

// The longest head of `line` that takes at most `maxBytes` bytes in UTF-8,
// cut between characters; `line` itself when it fits.
QString fitUtf8(const QString& line, qsizetype maxBytes);

}  // namespace quibra::text
