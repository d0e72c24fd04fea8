// Nick completion: the word before the caret, letter case ignored, cycling in
// list order, ": " at the start of a line, and nicks full of IRC's odd
// characters matched character for character.
#include "compose/NickCompleter.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra;
using compose::NickCompleter;

namespace {

const QStringList kNicks = {
    QStringLiteral("Pepe"),      QStringLiteral("pedro"),    QStringLiteral("Ana"),
    QStringLiteral("[Pepa]"),    QStringLiteral("{Pepa}"),   QStringLiteral("\\o/"),
    QStringLiteral("`tilde"),    QStringLiteral("^caret"),   QStringLiteral("a|b"),
    QStringLiteral("Ángel"),     QStringLiteral("Pepe"),     QStringLiteral("p-e_p"),
};

// `|` in `typed` marks the caret; Tab is pressed `presses` times.
struct Case {
    const char* name;
    QString typed;
    int presses;
    QString expected;  // with `|` at the caret; empty: nothing completed
    bool forward = true;
};

TEST(NickCompleter, Table)
{
    const Case cases[] = {
        {"first match at line start gets ': '", "pe|", 1, "Pepe: |"},
        {"case ignored both ways", "PED|", 1, "pedro: |"},
        {"second Tab: next match in list order", "pe|", 2, "pedro: |"},
        {"the duplicate entry is one match; cycling wraps", "pe|", 3, "Pepe: |"},
        {"Shift+Tab starts from the last match", "pe|", 1, "pedro: |", false},
        {"hyphen and underscore", "p-|", 1, "p-e_p: |"},
        {"mid-line: no colon, the rest kept", "hola pe| que tal", 1, "hola Pepe| que tal"},
        {"mid-line cycling keeps the rest", "hola pe| que tal", 2, "hola pedro| que tal"},
        {"word after punctuation", "hola,an|", 1, "hola,Ana|"},
        {"square bracket literally", "[p|", 1, "[Pepa]: |"},
        {"brace is not a bracket", "{P|", 1, "{Pepa}: |"},
        {"backslash", "\\|", 1, "\\o/: |"},
        {"backquote", "x `t|", 1, "x `tilde|"},
        {"caret", "^|", 1, "^caret: |"},
        {"pipe inside the nick", "A|", 2, "a|b: |"},
        {"accented letters fold too", "á|", 1, "Ángel: |"},
        {"no match", "zz|", 1, ""},
        {"empty word", "hola |", 1, ""},
        {"caret at the start", "|pe", 1, ""},
        {"a whole nick with one match stays itself", "Ana|", 2, "Ana: |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int caret = int(c.typed.indexOf(u'|'));  // typed texts hold one '|', the caret
        QString text = c.typed;
        text.remove(caret, 1);
        NickCompleter completer;
        std::optional<NickCompleter::Result> result;
        int at = caret;
        for (int i = 0; i < c.presses; ++i) {
            result = completer.complete(text, at, kNicks, c.forward);
            if (!result)
                break;
            text = result->text;
            at = result->cursor;
        }
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(result.has_value());
            continue;
        }
        ASSERT_TRUE(result.has_value());
        QString shown = result->text;
        shown.insert(result->cursor, u'|');
        EXPECT_EQ(shown, c.expected);
    }
}

TEST(NickCompleter, TypingBetweenTabsStartsAfresh)
{
    NickCompleter completer;
    auto first = completer.complete(QStringLiteral("pe"), 2, kNicks);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, QStringLiteral("Pepe: "));
    // The user typed more: the word is now "Pepe: h"'s last word, "h", no match.
    EXPECT_FALSE(completer.complete(QStringLiteral("Pepe: h"), 7, kNicks));
    // Back to a fresh word: the cycle starts from its first match again.
    auto again = completer.complete(QStringLiteral("Pepe: pe"), 8, kNicks);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text, QStringLiteral("Pepe: Pepe"));
}

TEST(NickCompleter, CycleKeepsItsMatchesWhileTheListChanges)
{
    NickCompleter completer;
    auto first = completer.complete(QStringLiteral("an"), 2, {QStringLiteral("Ana"), QStringLiteral("Andres")});
    ASSERT_TRUE(first);
    // Ana left between the presses: the cycle still walks what it found.
    auto second = completer.complete(first->text, first->cursor, {QStringLiteral("Andres")});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text, QStringLiteral("Andres: "));
}

}  // namespace
