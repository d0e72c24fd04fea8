#pragma once
// How an outgoing message is dressed: styles, colours, ornaments and the
// writing style. Pure functions; sending and showing are the caller's.

#include <QString>

namespace quibra::compose {

inline constexpr QChar kColorChar = QChar(3);
inline constexpr QChar kBoldChar = QChar(2);
inline constexpr QChar kUnderlineChar = QChar(31);
inline constexpr QChar kItalicChar = QChar(22);
inline constexpr QChar kResetChar = QChar(15);

// The codes of outgoing room messages, in their fixed order.
struct StyleCodes {
    QString Bold;
    QString Underline;
    QString BackColor;
    QString ForeColor;
    QString LeftColor;
    QString RightColor;
    QString Italic;
};

// The colour pickers hold 17 entries (1..17); entry 17 carries no code.
inline constexpr int kPickerEntries = 17;
QString foreColorCode(int entry);
QString backColorCode(int entry);

// 0 as typed, 1 initial capitals, 2 lower case; anything else gives "".
QString ApplyCaseStyle(const QString& text, int style);
QString ColorizeWords(const QString& text);
QString ColorizeLetters(const QString& text);

struct Ornaments {
    QString left;
    QString right;
    QString leftColor;   // colour code of the left ornament
    QString rightColor;  // colour code of the right ornament
};

// The decorated text RoomMsg sends (before trimming) and shows.
QString decorateRoomMessage(const QString& says, const Ornaments& ornaments, const QString& bold,
                            const QString& underline, const QString& italic, const QString& foreColor,
                            const QString& backColor, int writingStyle);

enum class CopyView { Main, Room };
// The local copy of the user's own room message.
QString localCopy(const QString& nick, const QString& decorated, int fontSize, CopyView view);

// The copy of a sent private message shown in the chat views.
QString privateCopyTable(const QString& nick, const QString& text);

// "Mencionar": what is appended to the input box for `nick`.
QString mention(const QString& nick);

// The code a colour-grid cell (0..15) inserts.
QString gridCellCode(int cell);

}  // namespace quibra::compose
