/*
 * Builds the control-code strings for outgoing messages: colour codes from picker entries and grid
 * cells, case styles, per-word and per-letter colour cycling, ornament framing and the markup of
 * the user's local copies. Each colour code is the colour character followed by a number, and
 * decorateRoomMessage combines the style codes with ApplyCaseStyle's output between the two
 * ornaments.
 */
#include "compose/Composer.h"

#include <QStringList>

namespace quibra::compose {

namespace {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The colour numbers of the random modes: 1..15 without 8 and 9.
int nextRandomColor(int n)
{
    // Steps one place with wrap-around, skipping 8 and 9: 7 gives 10, and 15 gives 1.
    ++n;
    if (n > 15)
        n = 1;
    if (n == 8)
        n = 9;
    if (n == 9)
        n = 10;
    return n;
}

QString colorCode(int n)
{
    return QString(kColorChar) + twoDigits(n);
}

}  // namespace

QString foreColorCode(int entry)
{
    if (entry < 1 || entry > 16)
        return {};
    // Picker entries are one above the colour number: entry 1 gives code 00, and entry 16 gives
    // 15.
    return QString(kColorChar) + twoDigits(entry - 1);
}

QString backColorCode(int entry)
{
    if (entry < 1 || entry > 16)
        return {};
    // The background form has no leading zero: entry 3 gives the colour character, "0," and "2".
    return QString(kColorChar) + QStringLiteral("0,") + QString::number(entry - 1);
}

QString ApplyCaseStyle(const QString& text, int style)
{
    switch (style) {
    case 0: return text;
    case 2: return text.toLower();
    case 1: {
        QStringList pieces = text.toLower().split(u' ');
        for (QString& piece : pieces) {
            if (!piece.isEmpty())
                piece[0] = piece[0].toUpper();
        }
        // Splitting on single blanks keeps runs of blanks, so "hELLO  wORLD" becomes "Hello
        // World"; only the leading and trailing blanks are then cut.
        QString joined = pieces.join(u' ');
        qsizetype b = 0, e = joined.size();
        while (b < e && joined.at(b) == u' ')
            ++b;
        while (e > b && joined.at(e - 1) == u' ')
            --e;
        return joined.mid(b, e - b);
    }
    default: return {};
    }
}

QString ColorizeWords(const QString& text)
{
    QString out;
    int n = 1;
    for (const QString& piece : text.split(u' ')) {
        // n starts at 1, so the first code added is 02, and it follows the first word.
        n = nextRandomColor(n);
        out += piece + colorCode(n) + u' ';
    }
    return out;
}

QString ColorizeLetters(const QString& text)
{
    QString out;
    int n = 0;
    // The loop runs once past the last character to append one more code with the last colour
    // used.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool hasChar = i < text.size();
        if (hasChar)
            n = nextRandomColor(n);
        out += colorCode(n);
        if (hasChar)
            out += text.at(i);
    }
    return out;
}

QString decorateRoomMessage(const QString& says, const Ornaments& o, const QString& bold, const QString& underline,
                            const QString& italic, const QString& foreColor, const QString& backColor, int writingStyle)
{
    const QString reset(kResetChar);
    const QString left = o.leftColor + o.left + reset;
    // The style codes come before the colours, and the reset closes them all before the right
    // ornament.
    const QString middle = bold + underline + italic + backColor + foreColor + ApplyCaseStyle(says, writingStyle) + reset;
    const QString right = reset + o.rightColor + o.right + reset;
    return left + middle + right;
}

QString localCopy(const QString& nick, const QString& decorated, int fontSize, CopyView view)
{
    const QString fs = QString::number(fontSize);
    QString out = QStringLiteral("<font size=") + fs + QStringLiteral(" fase=arial color=Navy><b> ") + nick +
                  QStringLiteral(" </font> : </b>") + decorated;
    if (view == CopyView::Main)
        out += QStringLiteral("</font> ");
    out += QStringLiteral("<font size=") + fs + QStringLiteral(" fase=arial>");
    return out;
}

QString privateCopyTable(const QString& nick, const QString& text)
{
    const QString c01 = QString(kColorChar) + QStringLiteral("01");
    return QStringLiteral("<table border='1' width=100% bordercolor='Black'><tr><td>") + c01 + nick +
           QStringLiteral(" ") + c01 + QStringLiteral(" : ") + text + QStringLiteral("</font></td></tr></table>");
}

QString mention(const QString& nick)
{
    const QString c(kColorChar);
    return c + QStringLiteral("04 (]") + c + QStringLiteral("07 ") + nick + QStringLiteral(" ") + c +
           QStringLiteral("04[)") + c + QStringLiteral("01 ");
}

QString gridCellCode(int cell)
{
    return colorCode(cell);
}

}  // namespace quibra::compose
