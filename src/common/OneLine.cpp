#include "common/OneLine.h"

namespace quibra::text {

QString oneLine(const QString& s)
{
    // All of them are in the BMP, so code units are enough; most texts have none.
    qsizetype at = 0;
    while (at < s.size() && !breaksOrReorders(s.at(at).unicode()))
        ++at;
    if (at == s.size())
        return s;
    QString out = s;
    for (; at < out.size(); ++at) {
        if (breaksOrReorders(out.at(at).unicode()))
            out[at] = u' ';
    }
    return out;
}

}  // namespace quibra::text
