#include "app/Promotion.h"

#include "common/WireText.h"
#include "platform/Desktop.h"

#include <QVersionNumber>

namespace quibra::app {

namespace {

// False when the notice is broken (the whole step stops).
bool readField(const QString& body, QLatin1String open, QLatin1String close, QString& out)
{
    const qsizetype start = body.indexOf(open);
    if (start < 0)
        return true;
    const qsizetype from = start + open.size();
    const qsizetype end = body.indexOf(close, from);
    if (end < 0 || end == from)
        return false;
    out = body.mid(from, end - from);
    return true;
}

// HTTP/1.1 or later; a platform that does not tell the version is believed.
bool recentEnough(const QString& version)
{
    if (version.isEmpty())
        return true;
    const QVersionNumber v = QVersionNumber::fromString(version);
    return !v.isNull() && v >= QVersionNumber(1, 1);
}

}  // namespace

std::optional<PromotionNotice> Verificacion(const QString& body)
{
    PromotionNotice notice;
    if (!readField(body, QLatin1String("<promo>"), QLatin1String("</promo>"), notice.heading) ||
        !readField(body, QLatin1String("<msg>"), QLatin1String("</msg>"), notice.message) ||
        !readField(body, QLatin1String("<url>"), QLatin1String("</url>"), notice.address))
        return std::nullopt;
    if (notice.heading.isEmpty())
        return std::nullopt;
    // The address comes from the web: only a web address may be opened by a click.
    if (!platform::isOpenableAddress(notice.address))
        notice.address.clear();
    return notice;
}

QUrl promotionAddress(const QString& setting)
{
    const QString text = setting.trimmed();
    if (text.isEmpty())
        return {};
    QUrl url;
    if (text.contains(QStringLiteral("://"))) {
        url = QUrl(text, QUrl::StrictMode);
    } else {
        // Only a host (and maybe a port): nothing else may follow it.
        if (text.contains(u'/') || text.contains(u'?') || text.contains(u'#') || text.contains(u'@'))
            return {};
        url = QUrl(QStringLiteral("http://") + text, QUrl::StrictMode);
        if (url.isValid() && url.port() < 0)
            url.setPort(80);
    }
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return {};
    if (url.path().isEmpty() || url.path() == u"/")
        url.setPath(Promotion::noticePath());
    return url;
}

Promotion::Promotion(platform::Clock& clock, Actions actions, QObject* parent)
    : QObject(parent), clock_(clock), actions_(std::move(actions))
{
}

void Promotion::Actualizaciones(int seconds)
{
    if (scheduled_)
        return;
    scheduled_ = true;
    // A timer continuation: the client goes on meanwhile.
    clock_.singleShot(qMax(0, seconds) * 1000, this, [this] { ask(); });
}

void Promotion::ask()
{
    if (!getter_ || !actions_.address)
        return;
    const QUrl url = promotionAddress(actions_.address());
    if (url.isEmpty())
        return;
    asked_ = true;
    getter_->get(url, kMaxBodyBytes, this, [this](const platform::HttpAnswer& answer) { answered(answer); });
}

void Promotion::answered(const platform::HttpAnswer& answer)
{
    // Only a whole answer counts: a first block, a cut or oversize body says nothing.
    if (!answer.complete || answer.tooLarge || answer.status != 200 || !recentEnough(answer.version) ||
        answer.body.size() > kMaxBodyBytes) {
        emit settled(false);
        return;
    }
    const std::optional<PromotionNotice> notice =
        Verificacion(text::decodeWireLine(answer.body, text::WireCharset::Cp1252));
    if (notice && actions_.show)
        actions_.show(*notice);
    emit settled(notice.has_value());
}

}  // namespace quibra::app
