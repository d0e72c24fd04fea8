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
    if (isAscii(line))
        return QString::fromLatin1(line);
    if (fallback == WireCharset::Utf8)
        return QString::fromUtf8(line);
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

}  // namespace quibra::text
