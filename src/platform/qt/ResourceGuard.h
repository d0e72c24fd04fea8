#pragma once
// One answer for every rich text of the program about resources it names.

#include <QUrl>
#include <QVariant>

namespace quibra::platform::qt {

// What a document gets for `name` when nobody else supplied it: a blank
// pixel for everything but Qt's compiled-in resources. Never an empty answer:
// Qt's image painter would then open the name as a file itself.
QVariant guardedResource(const QUrl& name);

// Makes guardedResource the default resource provider of every QTextDocument.
//
// Qt asks a document's loadResource() first and a provider only when that
// gave nothing, and a document without a loader of its own (a label's, a
// tooltip's) reads local file names itself before any provider is asked. So
// this is the last line only: the chat views answer every name from their own
// loader, and labels and tooltips never take received text as rich text.
void installResourceGuard();

}  // namespace quibra::platform::qt
