// Any text through the renderer: the statement must stay one writeln of one
// literal, and the view must read back exactly what the renderer meant.
#include "display/Renderer.h"
#include "display/WritelnStatement.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quibra::display;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    RenderSettings settings;
    for (const QString& statement : {roomViewStatement(text, settings, ViewKind::Main),
                                     roomViewStatement(text, settings, ViewKind::Room),
                                     privateViewStatement(text, settings)}) {
        const std::optional<QString> fragment = decodeWritelnStatement(statement);
        if (!fragment)
            std::abort();  // the renderer wrote something the view refuses
        for (QChar c : *fragment) {
            if (c.unicode() < 32 && c != u'\t')
                std::abort();  // a control character would be drawn as a box
        }
    }
    QString plain = text;
    plain.remove(u'\r');
    plain.remove(u'\n');
    const std::optional<QString> back =
        decodeWritelnStatement(QStringLiteral("document.writeln('") + EscapeForRavude(text) + QStringLiteral("');"));
    if (!back || *back != plain)
        std::abort();  // escaping and decoding must be inverses
    return 0;
}
