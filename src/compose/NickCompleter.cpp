/*
 * Completes the nick before the caret and steps through the matches on repeated calls. The members
 * hold the cycle: the text around the word, the matches, the index and the last result. reset
 * drops it.
 */
#include "compose/NickCompleter.h"

#include <QSet>

#include <algorithm>

namespace quibra::compose {

bool NickCompleter::isNickChar(QChar c)
{
    return c.isLetterOrNumber() || QStringView(u"[]\\`^{}|-_").contains(c);
}

void NickCompleter::reset()
{
    before_.clear();
    after_.clear();
    matches_.clear();
    index_ = -1;
    last_.reset();
}

std::optional<NickCompleter::Result> NickCompleter::complete(const QString& text, int cursor,
                                                             const QStringList& nicks, bool forward)
{
    // A call is a repeat only when text and cursor equal the last result. ((i ± 1) % n + n) % n
    // wraps both ways: with n = 3, going back from 0 gives 2.
    if (last_ && !matches_.isEmpty() && last_->text == text && last_->cursor == cursor) {
        const int n = int(matches_.size());
        return place(((forward ? index_ + 1 : index_ - 1) % n + n) % n);
    }
    reset();
    cursor = std::clamp(cursor, 0, int(text.size()));
    int start = cursor;
    // In "hola an" with the caret at 7, the word is "an", starting at 5.
    while (start > 0 && isNickChar(text[start - 1]))
        --start;
    const QString word = text.mid(start, cursor - start);
    if (word.isEmpty())
        return std::nullopt;
    // Case-insensitive, character for character: "[" never stands for "{".
    QSet<QString> seen;
    for (const QString& nick : nicks) {
        // The set drops exact duplicates only, so "Ana" and "ana" both stay.
        if (nick.startsWith(word, Qt::CaseInsensitive) && !seen.contains(nick)) {
            seen.insert(nick);
            matches_.append(nick);
        }
    }
    if (matches_.isEmpty())
        return std::nullopt;
    before_ = text.left(start);
    after_ = text.mid(cursor);
    return place(forward ? 0 : int(matches_.size()) - 1);
}

NickCompleter::Result NickCompleter::place(int index)
{
    index_ = index;
    QString inserted = matches_[index];
    // Only a word at the start of the line gets ": ". "an" becomes "Ana: " with the caret at 5,
    // while "hola an" becomes "hola Ana" with the caret at 8.
    if (before_.isEmpty())
        inserted += QStringLiteral(": ");
    Result result{before_ + inserted + after_, int(before_.size() + inserted.size())};
    last_ = result;
    return result;
}

}  // namespace quibra::compose
