#pragma once
// Nick completion in a message box: the word before the caret becomes the
// first nick of the window's list that starts with it (letter case ignored);
// pressing again right away gives the next one, in list order, round and
// round. A nick that starts the line gets ": " after it, the usual way of
// addressing someone.

#include <QString>
#include <QStringList>

#include <optional>

namespace quibra::compose {

class NickCompleter {
public:
    struct Result {
        QString text;
        int cursor = 0;
    };

    // Completes the word before `cursor` in `text` with `nicks` (list
    // order). When `text` and `cursor` are what the last call returned, it
    // moves on to the next match (`forward` false: the previous one) of the
    // same word instead. Nothing when the word is empty or matches no nick.
    std::optional<Result> complete(const QString& text, int cursor, const QStringList& nicks, bool forward = true);
    // Forgets the cycle: the next call starts afresh.
    void reset();

    // A character of a nick: letters, digits and []\`^{}|-_.
    static bool isNickChar(QChar c);

private:
    Result place(int index);

    // The cycle in progress.
    QString before_;  // the text before the completed word
    QString after_;   // the text after the caret
    QStringList matches_;
    int index_ = -1;
    std::optional<Result> last_;
};

}  // namespace quibra::compose
