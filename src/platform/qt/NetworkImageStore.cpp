#include "platform/qt/NetworkImageStore.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMovie>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

// Resources of a static library are only registered when asked by name, and
// the macro cannot be used inside a namespace.
static void registerBundledImages()
{
    Q_INIT_RESOURCE(quibra_images);
}

namespace quibra::platform::qt {

namespace {

const QString kBundledScheme = QStringLiteral("quibra");
const QString kBundledEmoticons = QStringLiteral("/emoticons/");
const QString kBundledPictures = QStringLiteral("/pictures/");
const QString kBundledResourceRoot = QStringLiteral(":/quibra");

// Larger than any chat picture; keeps a small file from decoding into a huge bitmap.
constexpr int kMaxSide = 4096;
// Foreign SVGs have no chat size of their own; keep them within this height.
constexpr int kMaxSvgHeight = 256;
constexpr int kPlaceholderSide = 20;
constexpr qint64 kDiskCacheBytes = 32 * 1024 * 1024;
constexpr int kDiskFreshDays = 7;

int defaultPort(const QString& scheme)
{
    if (scheme == QLatin1String("http"))
        return 80;
    if (scheme == QLatin1String("https"))
        return 443;
    return -1;
}

bool isFetchableScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == kBundledScheme;
}

// A path is clean when no segment, once decoded, could climb out of a folder
// on some server: no dot segments left, no encoded or back slashes.
bool isCleanPath(const QUrl& url)
{
    const QString encoded = url.path(QUrl::FullyEncoded);
    if (encoded.contains(QLatin1String("%2f"), Qt::CaseInsensitive)
        || encoded.contains(QLatin1String("%5c"), Qt::CaseInsensitive)
        || encoded.contains(QLatin1String("%00")))
        return false;
    const QString decoded = url.path(QUrl::FullyDecoded);
    if (decoded.contains(QLatin1Char('\\')))
        return false;
    const auto segments = decoded.split(QLatin1Char('/'));
    return std::none_of(segments.begin(), segments.end(), [](const QString& s) {
        return s == QLatin1String(".") || s == QLatin1String("..");
    });
}

QUrl normalized(const QUrl& url)
{
    return url.adjusted(QUrl::NormalizePathSegments | QUrl::RemoveFragment);
}

qreal screenScale()
{
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

// Draws an SVG `height` logical pixels high (0: its own size, bounded) at
// the screen's pixel density.
QPixmap renderSvg(const QByteArray& data, int height)
{
    QSvgRenderer renderer(data);
    if (!renderer.isValid())
        return {};
    QSizeF natural = renderer.viewBoxF().size();
    if (natural.isEmpty())
        natural = renderer.defaultSize();
    if (natural.isEmpty())
        return {};
    if (height <= 0)
        height = std::clamp(static_cast<int>(std::lround(renderer.defaultSize().height())), 1, kMaxSvgHeight);
    const int width = std::clamp(static_cast<int>(std::lround(height * natural.width() / natural.height())), 1,
                                 4 * height);
    const qreal scale = screenScale();
    QImage image(QSize(width, height) * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, width, height));
    painter.end();
    return QPixmap::fromImage(image);
}

bool looksLikeSvg(const QByteArray& data)
{
    const QByteArray head = data.left(512).trimmed();
    return head.startsWith("<svg") || (head.startsWith("<?xml") && data.left(4096).contains("<svg"));
}

}  // namespace

NetworkImageStore::NetworkImageStore(const QString& cacheFolder, QObject* parent)
    : ImageStore(parent), cacheFolder_(cacheFolder)
{
    registerBundledImages();
    setAllowedFolders({kBundledScheme + QLatin1Char(':') + kBundledEmoticons,
                       kBundledScheme + QLatin1Char(':') + kBundledPictures});
}

// Made on the first picture from the network: the bundled ones and a chat
// without pictures never need Qt's network access.
QNetworkAccessManager* NetworkImageStore::network()
{
    if (network_)
        return network_;
    network_ = new QNetworkAccessManager(this);
    QString folder = cacheFolder_;
    if (folder.isEmpty()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (!base.isEmpty())
            folder = base + QStringLiteral("/images");
    }
    if (!folder.isEmpty()) {
        auto* cache = new QNetworkDiskCache(network_);
        cache->setCacheDirectory(folder);
        cache->setMaximumCacheSize(kDiskCacheBytes);
        network_->setCache(cache);
    }
    // Redirects are checked one by one against the allowed folders.
    network_->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    return network_;
}

NetworkImageStore::~NetworkImageStore()
{
    // Fetches still running must not call back into a half-destroyed store.
    for (auto& entry : entries_) {
        if (entry.reply) {
            entry.reply->disconnect(this);
            entry.reply->abort();
        }
    }
}

void NetworkImageStore::setAllowedFolders(const QStringList& folders)
{
    folders_.clear();
    for (const QString& text : folders) {
        QUrl url(text.trimmed(), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || url.isRelative() || !isFetchableScheme(scheme) || !url.userInfo().isEmpty()
            || (scheme != kBundledScheme && url.host().isEmpty())) {
            qWarning("Image folder refused: %s", qPrintable(text));
            continue;
        }
        url = normalized(url).adjusted(QUrl::RemoveQuery);
        if (!isCleanPath(url)) {
            qWarning("Image folder refused: %s", qPrintable(text));
            continue;
        }
        QString path = url.path(QUrl::FullyDecoded);
        if (!path.startsWith(QLatin1Char('/')))
            path.prepend(QLatin1Char('/'));
        // Without its final slash ".../emo" would also admit ".../emotions/".
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        folders_.append({scheme, url.host(), url.port(defaultPort(scheme)), path});
    }
}

std::optional<QUrl> NetworkImageStore::admit(const QUrl& url) const
{
    if (!url.isValid() || url.isRelative() || !url.userInfo().isEmpty())
        return std::nullopt;
    const QUrl key = normalized(url);
    const QString scheme = key.scheme().toLower();
    if (!isFetchableScheme(scheme) || !isCleanPath(key))
        return std::nullopt;
    const QString path = key.path(QUrl::FullyDecoded);
    const int port = key.port(defaultPort(scheme));
    for (const Folder& folder : folders_) {
        if (folder.scheme == scheme && folder.host == key.host() && folder.port == port
            && path.size() > folder.path.size() && path.startsWith(folder.path))
            return key;
    }
    return std::nullopt;
}

QPixmap NetworkImageStore::pixmap(const QUrl& url)
{
    const std::optional<QUrl> key = admit(url);
    if (!key)
        return placeholder();

    auto it = entries_.find(*key);
    if (it == entries_.end()) {
        if (entries_.size() >= kMaxEntries) {
            if (!warnedFull_)
                qWarning("Image store full (%d addresses); further images stay placeholders", kMaxEntries);
            warnedFull_ = true;
            return placeholder();
        }
        it = entries_.insert(*key, Entry{});
        it->askedAs.append(url);
        start(*key);
        return placeholder();
    }

    Entry& entry = *it;
    // Views listen for the address they asked with; a few spellings are enough.
    if (entry.askedAs.size() < 4 && !entry.askedAs.contains(url))
        entry.askedAs.append(url);
    if (entry.state != State::Ready)
        return placeholder();
    if (entry.movie)
        return entry.movie->currentPixmap();
    return entry.pixmap;
}

void NetworkImageStore::setTimeout(int milliseconds)
{
    timeoutMs_ = std::max(1, milliseconds);
}

QPixmap NetworkImageStore::placeholder() const
{
    if (placeholder_.isNull()) {
        const qreal scale = screenScale();
        QImage image(QSize(kPlaceholderSide, kPlaceholderSide) * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setDevicePixelRatio(scale);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 1));
        painter.setBrush(QColor(0xee, 0xee, 0xee));
        painter.drawRoundedRect(QRectF(1.5, 1.5, kPlaceholderSide - 3, kPlaceholderSide - 3), 4, 4);
        painter.end();
        placeholder_ = QPixmap::fromImage(image);
    }
    return placeholder_;
}

void NetworkImageStore::start(const QUrl& key)
{
    if (key.scheme().compare(kBundledScheme, Qt::CaseInsensitive) == 0)
        fetchBundled(key);
    else
        fetchNetwork(key);
}

void NetworkImageStore::fetchBundled(const QUrl& key)
{
    // The chat names bundled images "NN.gif" like the web folders do; the
    // files behind them are SVGs of the same number.
    QString path = key.path(QUrl::FullyDecoded);
    if (path.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive))
        path = path.chopped(4) + QStringLiteral(".svg");
    const int height = path.startsWith(kBundledEmoticons) ? kEmoticonHeight : kPictureHeight;
    const QString resource = kBundledResourceRoot + path;

    // Answer later, like a network fetch, so callers see one behaviour.
    QTimer::singleShot(0, this, [this, key, resource, height] {
        QFile file(resource);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxImageBytes) {
            fail(key);
            return;
        }
        finish(key, file.readAll(), height);
    });
}

void NetworkImageStore::fetchNetwork(const QUrl& key)
{
    QNetworkRequest request(key);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);

    QNetworkReply* reply = network()->get(request);
    entries_[key].reply = reply;

    // One deadline for the whole fetch: a server that trickles bytes forever
    // fails as surely as one that never answers.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(timeoutMs_);

    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
        if (admit(target))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kMaxImageBytes)
            reply->abort();
    });
    // Counted as the bytes arrive: progress signals are throttled and may
    // stay quiet while a server stalls after sending too much.
    connect(reply, &QNetworkReply::readyRead, this, [this, key, reply] {
        QByteArray& received = entries_[key].received;
        received += reply->readAll();
        if (received.size() > kMaxImageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, key, reply] { onFinished(key, reply); });
}

void NetworkImageStore::onFinished(const QUrl& key, QNetworkReply* reply)
{
    reply->deleteLater();
    auto it = entries_.find(key);
    if (it == entries_.end())
        return;
    const QByteArray data = std::exchange(it->received, {}) + reply->readAll();
    if (reply->error() != QNetworkReply::NoError || data.isEmpty() || data.size() > kMaxImageBytes) {
        fail(key);
        return;
    }
    keepOnDisk(reply);
    finish(key, data, 0);
}

void NetworkImageStore::keepOnDisk(QNetworkReply* reply)
{
    // Image folders seldom say how long their files stay valid, and without
    // that the disk copy would never be used again. Keep such copies fresh
    // for a while; a server's own expiry or "no-store" still wins.
    QAbstractNetworkCache* cache = network()->cache();
    if (!cache || reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool())
        return;
    QNetworkCacheMetaData meta = cache->metaData(reply->url());
    if (!meta.isValid() || !meta.saveToDisk() || meta.expirationDate().isValid())
        return;
    meta.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(kDiskFreshDays));
    cache->updateMetaData(meta);
}

void NetworkImageStore::finish(const QUrl& key, const QByteArray& data, int svgHeight)
{
    auto it = entries_.find(key);
    if (it == entries_.end())
        return;
    Entry& entry = *it;

    if (looksLikeSvg(data)) {
        entry.pixmap = renderSvg(data, svgHeight);
        if (entry.pixmap.isNull()) {
            fail(key);
            return;
        }
        entry.state = State::Ready;
        announceReady(key);
        return;
    }

    QBuffer probe;
    probe.setData(data);
    probe.open(QIODevice::ReadOnly);
    QImageReader reader(&probe);
    const QSize size = reader.size();
    if (!reader.canRead() || size.width() > kMaxSide || size.height() > kMaxSide) {
        fail(key);
        return;
    }

    if (reader.supportsAnimation() && reader.imageCount() != 1) {
        auto* device = new QBuffer;
        device->setData(data);
        device->open(QIODevice::ReadOnly);
        auto* movie = new QMovie(device, reader.format(), this);
        device->setParent(movie);
        if (!movie->isValid()) {
            delete movie;
            fail(key);
            return;
        }
        // One movie per address: every view showing it gets the same frame.
        entry.movie = movie;
        entry.state = State::Ready;
        connect(movie, &QMovie::frameChanged, this, [this, key] { announceFrame(key); });
        movie->start();
        announceReady(key);
        return;
    }

    const QImage image = reader.read();
    if (image.isNull()) {
        fail(key);
        return;
    }
    entry.pixmap = QPixmap::fromImage(image);
    entry.state = State::Ready;
    announceReady(key);
}

void NetworkImageStore::fail(const QUrl& key)
{
    auto it = entries_.find(key);
    if (it == entries_.end())
        return;
    // Kept as failed: the address is not asked for again this run.
    it->state = State::Failed;
    announceReady(key);
}

void NetworkImageStore::announceReady(const QUrl& key)
{
    const QList<QUrl> urls = entries_.value(key).askedAs;
    for (const QUrl& url : urls)
        emit imageReady(url);
}

void NetworkImageStore::announceFrame(const QUrl& key)
{
    const QList<QUrl> urls = entries_.value(key).askedAs;
    for (const QUrl& url : urls)
        emit frameChanged(url);
}

}  // namespace quibra::platform::qt
