#include "irc/NickRules.h"

#include "irc/ConnectionState.h"

#include <QStringList>

#include <algorithm>

namespace quibra::irc {

namespace {

bool isNickSpecial(char16_t c)
{
    // [ ] \ ` _ ^ { | } and "-", as RFC 2812 allows.
    return c == u'[' || c == u']' || c == u'\\' || c == u'`' || c == u'_' || c == u'^' || c == u'{' ||
           c == u'|' || c == u'}' || c == u'-';
}

bool isAsciiAlnum(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// `base` shortened so that `suffix` fits after it within `maxLength` (no limit when 0).
QString fitted(const QString& base, const QString& suffix, int maxLength)
{
    if (maxLength <= 0)
        return base + suffix;
    const int room = std::max(0, maxLength - int(suffix.size()));
    return base.left(room) + suffix;
}

}  // namespace

int nickLengthLimit(const ConnectionState& state)
{
    return state.NickLength > 0 ? state.NickLength : kDefaultNickLength;
}

QString guestNick(int maxLength, quint32 number)
{
    const QString digits = QStringLiteral("%1").arg(number % 10000, 4, 10, QLatin1Char('0'));
    // At least one letter: a nick may not start with a digit.
    const int limit = std::max(maxLength, 5);
    return fitted(QStringLiteral("Invitado"), digits, limit);
}

QString validNickCharacters(const QString& nick)
{
    const QString decomposed = nick.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (QChar ch : decomposed) {
        const char16_t c = ch.unicode();
        if (!isAsciiAlnum(c) && !isNickSpecial(c))
            continue;  // accents (now separate marks), blanks and the rest
        if (out.isEmpty() && ((c >= u'0' && c <= u'9') || c == u'-'))
            continue;
        out.append(ch);
    }
    return out;
}

QString fallbackNick(const QString& base, int attempt, bool erroneous, int maxLength)
{
    const QString suffix = attempt > 0 ? QString::number(attempt) : QString();
    if (!erroneous)
        return fitted(base, suffix, maxLength);
    QString valid = validNickCharacters(base);
    if (valid.isEmpty())
        valid = QStringLiteral("Invitado");
    return fitted(valid, suffix, maxLength > 0 ? maxLength : kDefaultNickLength);
}

int advertisedNickLength(const QString& isupportParams)
{
    int length = 0;
    for (const QString& token : isupportParams.split(u' ', Qt::SkipEmptyParts)) {
        if (token.startsWith(u':'))
            break;  // the trailing "are supported by this server"
        for (const char* key : {"NICKLEN=", "MAXNICKLEN="}) {
            if (!token.startsWith(QLatin1String(key)))
                continue;
            bool ok = false;
            const int n = token.mid(int(qstrlen(key))).toInt(&ok);
            // NICKLEN wins over MAXNICKLEN when both are there.
            if (ok && n > 0 && n <= 512 && (length == 0 || key[0] == 'N'))
                length = n;
        }
    }
    return length;
}

}  // namespace quibra::irc
