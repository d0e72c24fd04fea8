#pragma once
// What a chat view hands to Qt's HTML reader. The view never passes on what
// it was given: our own tokenizer rebuilds each fragment against an
// allow-list of exactly the tags and attributes this client's writers emit,
// with every value checked, quoted and escaped. Everything else (a stray "<",
// an unknown tag, received text that looks like an attribute) stays text, and
// no character of the text may start a new line or reorder the message, so
// what reaches the screen is what the renderer meant and nothing else.
//
// Pure functions of the text: the fuzz target runs them without a widget.

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <vector>

namespace quibra::platform::qt {

// A message's images past this many are left out: one hostile line of
// emoticons would otherwise hold the window for half a second.
inline constexpr int kMaxImagesPerMessage = 256;
// Widest frame drawn around a message (the border of its table).
inline constexpr int kMaxFrame = 20;
// Largest side an image is drawn with, whatever its tag or file says.
inline constexpr int kMaxImageSide = 512;
// Name of the anchors that stand in for images until the view gives each
// placeholder its image (Qt's reader would make every image a text frame).
// One name for all: Qt hashes every anchor-name list alike, so distinct
// names would make each format lookup walk all the earlier ones.
inline constexpr QLatin1StringView kImageAnchor{"quibra-image"};

struct MarkupImage {
    QString src;     // empty when the address is not one the view may ask for
    int width = 0;   // from the tag, at most kMaxImageSide; 0 when not given
    int height = 0;
};

struct ChatMarkup {
    QString html;                     // allow-listed HTML for Qt's reader
    std::vector<MarkupImage> images;  // one per placeholder, in order
    int frame = 0;                    // width of the frame around the message
};

// One appended fragment. Every message arrives wrapped in a table without
// cells (which Qt would drop, running the messages together) or, in private
// views, ending in a line break; both are taken off, as each message is drawn
// as a block of its own, and the table's border becomes `frame`.
ChatMarkup messageMarkup(QStringView fragment);

// A whole document (the text a view starts with). The start-up style block
// is left out: Qt never drew it, and its black would hide the main view's
// black text.
ChatMarkup documentMarkup(QStringView html);

// Whether `value`, decoded, is an address the view may fetch an image from:
// http, https and the bundled "quibra:" images; local names, "file:",
// "data:" and the rest are refused (the image keeps its place, as a
// placeholder).
bool isImageAddress(const QString& value);
// Whether `value` is a well-formed address a link may hold. A click opens
// only http and https ones (QtHtmlView); the rest stay inert links.
bool isLinkAddress(const QString& value);

}  // namespace quibra::platform::qt
