/*
 * Fixed tables of the typed codes that the renderer swaps for images. There are 44 emoticon codes,
 * and the position of each is its image number. There are 65 picture codes built from their
 * numbers. Both lists are function-local statics, built on first call and then returned by
 * reference.
 */
#include "display/EmoticonCodes.h"

namespace quibra::display {

const QStringList& emoticonCodes()
{
    // Earlier codes are replaced first, so ":)" takes the start of ":)?" before that longer code
    // is ever tried.
    static const QStringList codes = {
        QStringLiteral(":)"),   QStringLiteral(":D"),   QStringLiteral(":O"),  QStringLiteral(":o"),
        QStringLiteral(":p"),   QStringLiteral(";)"),   QStringLiteral(":("),  QStringLiteral(":|"),
        QStringLiteral(":\u00b4("), QStringLiteral(":$"), QStringLiteral("(H)"), QStringLiteral(":@"),
        QStringLiteral(":-@"),  QStringLiteral(":s"),   QStringLiteral("o:"),  QStringLiteral(">o"),
        QStringLiteral("b)"),   QStringLiteral("<t>"),  QStringLiteral("&)"),  QStringLiteral(":%"),
        QStringLiteral("\u00ac\u00ac"), QStringLiteral("(#)"), QStringLiteral(":="), QStringLiteral("(/)"),
        QStringLiteral(":["),   QStringLiteral("[@"),   QStringLiteral("x)"),  QStringLiteral("ZzZ"),
        QStringLiteral(":{}"),  QStringLiteral("8)"),   QStringLiteral(":)?"), QStringLiteral(">:b"),
        QStringLiteral("@-"),   QStringLiteral("#("),   QStringLiteral("(0)"), QStringLiteral(":9"),
        QStringLiteral("@@"),   QStringLiteral("|)"),   QStringLiteral("#/"),  QStringLiteral("XxX"),
        QStringLiteral("c()"),  QStringLiteral("@*"),   QStringLiteral("@="),  QStringLiteral("()"),
    };
    return codes;
}

const QStringList& pictureCodes()
{
    static const QStringList codes = [] {
        QStringList list;
        // A leading zero below 10 keeps every code at "//" plus exactly two digits: 7 gives "//07"
        // and 42 gives "//42".
        for (int n = 0; n <= 64; ++n)
            list.append(n < 10 ? QStringLiteral("//0%1").arg(n) : QStringLiteral("//%1").arg(n));
        return list;
    }();
    return codes;
}

}  // namespace quibra::display
