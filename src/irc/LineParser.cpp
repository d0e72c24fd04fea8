/*
 * Splits received lines by fixed positions that count from 1, with 0 meaning not found. The room
 * helpers pass such a position to QString::mid, which counts from 0, so they start just past the
 * '#'.
 */
#include "irc/LineParser.h"

#include "common/Text.h"

namespace quibra::irc {

using namespace quibra::text;

ParsedLine parseLine(const QString& line)
{
    ParsedLine p;
    p.line = line;
    if (!line.startsWith(u':')) {
        p.shape = ParsedLine::Shape::NoPrefix;
        return p;
    }
    const int s = instr1(line, u' ');
    if (s == 0) {
        p.shape = ParsedLine::Shape::NoBlank;
        return p;
    }
    int b = instr1(line, u'!');
    // A '!' after the first blank belongs to the parameters, so a prefix without one, such as a
    // server name, gives its whole text up to the blank.
    if (b == 0 || b > s)
        b = s;
    // For ":bob!u@h PRIVMSG #x :hi", s is 9 and b is 5, giving LineNick "bob", LineRest "PRIVMSG
    // #x :hi", LineCommand "PRIVMSG" and LineParams "#x :hi".
    p.LineNick = mid1(line, 2, b - 2);
    p.LineRest = mid1(line, s + 1);

    const int t = instr1(p.LineRest, u' ');
    if (t == 0) {
        p.shape = ParsedLine::Shape::NoParams;
        return p;
    }
    p.LineCommand = left(p.LineRest, t - 1);
    p.LineParams = mid1(p.LineRest, t + 1);

    // The sender's host, never past the blank that ends the prefix (a short
    // host would otherwise take the command with it).
    const QString prefix = left(line, s - 1);
    const int at = instr1(prefix, u'@');
    const QString host = at == 0 ? prefix : mid1(prefix, at + 1);
    const int v = instr1(host, QStringLiteral("virtual"));
    // Without "virtual" in the host this keeps the host's first six characters; with it,
    // everything up to and including that word, so "ab.virtual.x" gives "ab.virtual".
    p.LineVirtualIp = left(host, v == 0 ? 6 : v + 6);

    if (contains(line, QStringLiteral("JOIN")) || contains(line, QStringLiteral("PART"))) {
        const int hash = instr1(line, u'#');
        p.LineChannel = hash == 0 ? line : mid1(line, hash + 1);
    }
    p.shape = ParsedLine::Shape::Full;
    return p;
}

QString processParam(const QString& msg)
{
    if (msg.startsWith(u':'))
        return msg.mid(1);
    const int blank = instr1(msg, u' ');
    if (blank >= 2)
        return left(msg, blank - 1);
    return msg;
}

QString processRest(const QString& msg)
{
    if (msg.startsWith(u':'))
        return {};
    const int blank = instr1(msg, u' ');
    if (blank == 0)
        return {};
    return mid1(msg, blank + 1);
}

std::optional<QString> IdentificaChannel(const QString& nDatos)
{
    const int hash = instr1(nDatos, u'#');
    const int colon = instr1(nDatos, u':');
    // For "353 me = #room :a b", hash is 10 and colon 16, giving four characters from index 10:
    // "room"; the 2 leaves out the '#' and the blank before the ':'.
    const int length = colon - hash - 2;
    if (length < 0)
        return std::nullopt;
    return nDatos.mid(hash, length);
}

std::optional<QString> QuikChannel(const QString& nDatos)
{
    const int hash = instr1(nDatos, u'#');
    const int blank = instr1(nDatos, u' ');
    const int length = blank - hash - 1;
    if (length < 0)
        return std::nullopt;
    return nDatos.mid(hash, length);
}

CleanNick stripNickPrefixes(const QString& name)
{
    qsizetype i = 0;
    while (i < name.size() && (name.at(i) == u'@' || name.at(i) == u'+'))
        ++i;
    return {name.mid(i), i > 0};
}

CleanNick nickclean(const QString& msg)
{
    if (msg.startsWith(u'@') || msg.startsWith(u'+'))
        return {msg.mid(1), true};
    return {msg, false};
}

}  // namespace quibra::irc
