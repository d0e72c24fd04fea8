#pragma once
// Turns one message (caller's HTML mixed with the users' formatting codes)
// into the script statement that appends it to a chat view.

#include <QString>

namespace quibra::display {

// Formatting characters inside message texts.
inline constexpr QChar kColor = QChar(3);
inline constexpr QChar kBold = QChar(2);
inline constexpr QChar kUnderline = QChar(31);
inline constexpr QChar kItalic = QChar(22);
inline constexpr QChar kReset = QChar(15);
// Codes other clients send: italic as most clients write it, strike-through,
// monospace, and a colour given as hex RRGGBB (optionally ",RRGGBB").
inline constexpr QChar kItalicAlt = QChar(29);
inline constexpr QChar kStrike = QChar(30);
inline constexpr QChar kMonospace = QChar(17);
inline constexpr QChar kHexColor = QChar(4);

struct RenderSettings {
    int FontSize = 4;           // HTML font size 1..8
    int SeparateMessages = 0;   // border width of each message's table
    QString EmoticonBaseUrl = QStringLiteral("quibra:/emoticons/");
    QString PictureBaseUrl = QStringLiteral("quibra:/pictures/");
};

// HTML colour of an IRC colour number; empty for anything unknown.
QString ColorName(int number);

// Emoticon and picture codes, colours, bold, underline, italic and reset as HTML;
// every other control character but the tab is dropped.
QString ReplaceEmoticons(const QString& text, const RenderSettings& settings);

// What a plain-text label (an alert) shows of a message: our tags, the
// formatting codes with their colour numbers and other control characters
// left out. Received angle brackets are already entities, so every '<' is ours.
QString plainText(const QString& html);

// Prepares a text for a single-quoted script string.
QString EscapeForRavude(const QString& text);

enum class ViewKind { Main, Room };

// The statement New_msg runs in the main view or in a room window's view.
QString roomViewStatement(const QString& html, const RenderSettings& settings, ViewKind kind);
// The statement New_msg runs in a private view.
QString privateViewStatement(const QString& html, const RenderSettings& settings);

// The language every statement is run in.
QString scriptLanguage();

}  // namespace quibra::display
