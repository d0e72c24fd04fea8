/*
 * Turns received byte lines into text and outgoing text into byte lines. Decoding tries UTF-8 and
 * falls back to Windows-1252, encoding blanks out line-ending characters, and fitUtf8 trims text
 * to a UTF-8 byte limit.
 */
#include "common/WireText.h"

#include "common/Cp1252.h"

#include <QStringDecoder>

namespace quibra::text {

namespace {
bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}
}  // namespace

QString decodeWireLine(QByteArrayView line, WireCharset fallback)
{
    // Pure ASCII reads the same in every charset offered, so no decoder is needed.
    if (isAscii(line))
        return QString::fromLatin1(line);
    if (fallback == WireCharset::Utf8)
        return QString::fromUtf8(line);
    // Stateless strict decoding lets hasError show whether the whole line was valid UTF-8 before
    // that reading is accepted.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(line);
    if (!utf8.hasError())
        return text;
    return fromCp1252(line);
}

QByteArray encodeWireLine(const QString& line, WireCharset charset)
{
    QString clean = line;
    for (QChar& c : clean) {
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            c = u' ';
    }
    return charset == WireCharset::Utf8 ? clean.toUtf8() : toCp1252(clean);
}

QString fitUtf8(const QString& line, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < line.size();) {
        const char16_t u = line.at(i).unicode();
        qsizetype units = 1;
        qsizetype size = 3;  // also the most a lone surrogate can become
        if (u < 0x80) {
            size = 1;
        } else if (u < 0x800) {
            size = 2;
        } else if (QChar::isHighSurrogate(u) && i + 1 < line.size() && line.at(i + 1).isLowSurrogate()) {
            size = 4;
            units = 2;
        }
        // e.g. "aé€" with maxBytes 4 counts 1, then 3, and the € would make 6, so "aé" is
        // returned; a surrogate pair is kept or dropped whole.
        if (bytes + size > maxBytes)
            return line.left(i);
        bytes += size;
        i += units;
    }
    return line;
}

}  // namespace quibra::text
