#pragma once
// Web addresses in chat text: "http://", "https://" and "www." words, found
// the way a reader sees them. Pure functions of the text; the chat view calls
// them while drawing, so what a view keeps as its source never changes.

#include <QString>
#include <QStringView>

#include <vector>

namespace quibra::display {

struct FoundLink {
    qsizetype from = 0;    // where the address starts in the text
    qsizetype length = 0;  // how many characters it takes
    QString address;       // what a click opens: "www." words get "http://"
};

// Whether `text` may hold an address at all: a cheap test before findLinks.
bool mayHoldLink(QStringView text);

// The addresses in `text`, in order. An address starts a word (a formatting
// code's colour digits before it do not count as a word); it ends at a blank,
// a control character (every formatting code), a quote or an angle bracket,
// and loses the punctuation that closes a sentence after it, and a closing
// bracket it did not open.
std::vector<FoundLink> findLinks(QStringView text);

}  // namespace quibra::display
