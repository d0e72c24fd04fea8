#pragma once
// Long messages become several lines the server takes. A server reads at most
// 512 bytes per line (its end included) and relays what we send with our
// "nick!user@host" in front, so the text of one line must leave room for both.

#include <QString>
#include <QStringList>

namespace quibra::compose {

// Bytes of `text` in UTF-8, what the wire carries.
qsizetype utf8Length(QStringView text);

// When the server has not shown us our user and host yet: room for the
// longest of each that servers commonly allow ("~" + 9 letters, 63 for the host).
inline constexpr int kUnknownUserHostLength = 74;
// No piece is made smaller than this, whatever the budget says.
inline constexpr int kMinimumPieceBytes = 32;

// Bytes one line may carry after `head` (e.g. "PRIVMSG #sala :") and before
// `tail` (e.g. the CTCP end mark), once the server adds ":nick!userHost ".
int messageTextBudget(QStringView head, QStringView tail, QStringView nick, QStringView userHost);

// Cuts `text` into pieces of at most `budgetBytes` UTF-8 bytes each: after a
// blank where there is one, never inside a character, a formatting code, an
// emoticon or a picture code. Each piece after the first starts with the codes
// that restore the colours and styles in force where the one before it ended,
// so every piece looks as it did in the whole. A text that fits comes back whole.
QStringList splitMessageText(const QString& text, int budgetBytes);

}  // namespace quibra::compose
