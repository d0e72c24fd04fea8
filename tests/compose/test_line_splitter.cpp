#include "compose/LineSplitter.h"
#include "support/QtPrinters.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quibra::compose;

namespace {

const QString B(QChar(2));
const QString C(QChar(3));
const QString R(QChar(15));

// The text a reader sees: every formatting code taken out.
QString visible(const QString& text)
{
    static const QRegularExpression codes(QStringLiteral("\\x03(\\d{1,2}(,\\d{1,2})?)?|\\x04([0-9A-Fa-f]{6}(,[0-9A-Fa-f]{6})?)?|"
                                                         "[\\x02\\x0f\\x11\\x16\\x1d\\x1e\\x1f]"));
    return QString(text).remove(codes);
}

QString repeated(const QString& s, int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

TEST(LineSplitter, PiecesFitAndKeepTheTextWholeAndInOrder)
{
    struct Case {
        const char* name;
        QString text;
        int budget;
        int pieces;  // 0: not checked
    };
    const Case cases[] = {
        {"a text that fits comes back whole", "hola a todos", 100, 1},
        {"words are cut after a blank", repeated("palabra ", 100), 100, 0},
        {"a word longer than a line is cut where it must", QString(1200, u'a'), 100, 12},
        {"accented letters count two bytes", repeated(QStringLiteral("canci\u00f3n ni\u00f1o "), 100), 61, 0},
        {"characters outside the basic plane are never halved", repeated(QStringLiteral("\U0001F600"), 301), 61, 0},
        {"emoticons without blanks", repeated(QStringLiteral(":)"), 400), 101, 0},
        {"picture codes without blanks", repeated(QStringLiteral("//05"), 300), 99, 0},
        {"colour codes without blanks", repeated(C + "04,12ab", 100), 50, 0},
        {"a budget below the floor is raised", QString(200, u'x'), 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList pieces = splitMessageText(c.text, c.budget);
        if (c.pieces > 0) {
            EXPECT_EQ(pieces.size(), c.pieces);
        }
        EXPECT_EQ(visible(pieces.join(QString())), visible(c.text));
        for (const QString& piece : pieces) {
            EXPECT_LE(utf8Length(piece), std::max(c.budget, kMinimumPieceBytes)) << piece.toStdString();
            EXPECT_FALSE(piece.isEmpty());
            EXPECT_FALSE(piece.back().isHighSurrogate());
            EXPECT_FALSE(piece.front().isLowSurrogate());
        }
    }
}

TEST(LineSplitter, NothingIsCutApart)
{
    // Words: every piece but the last ends with its blank.
    const QStringList words = splitMessageText(repeated("palabra ", 100), 100);
    ASSERT_GT(words.size(), 1);
    for (qsizetype i = 0; i + 1 < words.size(); ++i)
        EXPECT_TRUE(words[i].endsWith(QStringLiteral("a "))) << words[i].toStdString();

    // Emoticons: each piece holds whole codes.
    for (const QString& piece : splitMessageText(repeated(QStringLiteral(":)"), 400), 101)) {
        EXPECT_TRUE(piece.startsWith(u':') && piece.endsWith(u')')) << piece.toStdString();
        EXPECT_EQ(piece.size() % 2, 0);
    }
    for (const QString& piece : splitMessageText(repeated(QStringLiteral("//05"), 300), 99))
        EXPECT_TRUE(visible(piece).startsWith(QStringLiteral("//05")) && piece.endsWith(QStringLiteral("05")));

    // Colour codes: no number of a code ends up as text of the next piece.
    for (const QString& piece : splitMessageText(repeated(C + "04,12ab", 100), 50)) {
        EXPECT_TRUE(visible(piece).contains(QRegularExpression(QStringLiteral("^(ab)+$")))) << piece.toStdString();
        EXPECT_TRUE(piece.startsWith(C + "04,12")) << piece.toStdString();
    }
}

TEST(LineSplitter, EveryPieceStartsInTheColoursAndStylesOfTheCut)
{
    // Bold typed once at the start is bold in every piece.
    for (const QString& piece : splitMessageText(B + repeated("x ", 200), 50))
        EXPECT_TRUE(piece.startsWith(B)) << piece.toStdString();

    // A colour goes on; its number never swallows the digits that follow it.
    const QStringList digits = splitMessageText(C + "04" + QString(300, u'1'), 50);
    ASSERT_GT(digits.size(), 1);
    for (qsizetype i = 1; i < digits.size(); ++i)
        EXPECT_TRUE(digits[i].startsWith(C + "04" + B + B + "1")) << digits[i].toStdString();
    EXPECT_EQ(visible(digits.join(QString())), QString(300, u'1'));

    // A colour with a background keeps both, written with two digits each.
    const QStringList both = splitMessageText(C + "4,2" + repeated("ab ", 100), 50);
    for (qsizetype i = 1; i < both.size(); ++i)
        EXPECT_TRUE(both[i].startsWith(C + "04,02a")) << both[i].toStdString();

    // After a reset in the text, the pieces start reset too (the dress of the
    // whole line stopped there); what came after the reset goes on.
    const QStringList reset = splitMessageText(B + "uno " + R + C + "12" + repeated("dos ", 100), 60);
    ASSERT_GT(reset.size(), 2);
    for (qsizetype i = 1; i < reset.size(); ++i)
        EXPECT_TRUE(reset[i].startsWith(R + C + "12d")) << reset[i].toStdString();
}

TEST(LineSplitter, TheBudgetLeavesRoomForWhatTheServerAdds)
{
    // 512 with CR LF, the head, and ":nick!user@host " in front when relayed.
    EXPECT_EQ(messageTextBudget(u"PRIVMSG #sala :", u"", u"pepe", u"~pepe@localhost"), 510 - 15 - 22);
    // Not known yet: room for the longest usual user and host.
    EXPECT_EQ(messageTextBudget(u"PRIVMSG #sala :", u"", u"pepe", u""), 510 - 15 - (7 + kUnknownUserHostLength));
    EXPECT_EQ(messageTextBudget(u"PRIVMSG ana :\u0001ACTION ", u"\u0001", u"pepe", u"u@h"),
              510 - 21 - 1 - 10);
    EXPECT_EQ(utf8Length(QStringLiteral("a\u00f1\u20ac\U0001F600")), 1 + 2 + 3 + 4);
}

}  // namespace
