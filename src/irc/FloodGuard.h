#pragma once
// The flood check of main-room messages: a sender who repeats their own
// previous message (letter case ignored) is flooding.

#include <QHash>
#include <QString>

namespace quibra::irc {

class FloodGuard {
public:
    static constexpr qsizetype kMaxSenders = 4096;

    // Records `text` as the latest message of `nick`; true when it repeats
    // the one before it.
    bool isRepeat(const QString& nick, const QString& text);

private:
    QHash<QString, QString> last_;  // folded nick -> previous text
};

}  // namespace quibra::irc
