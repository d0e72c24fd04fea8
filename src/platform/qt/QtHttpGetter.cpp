/*
 * Fetches one http or https address per get call and hands the result to a callback as an
 * HttpAnswer. A shared State collects the body across readyRead signals and caps it at maxBytes.
 * Either the Content-Length header or the bytes read can hit the cap; the reply is then aborted
 * and the body dropped. The finished handler reads any remaining bytes, builds the answer and
 * calls the callback, which is skipped once a given context object is destroyed. Refused addresses
 * are also answered on a later event-loop turn.
 */
#include "platform/qt/QtHttpGetter.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace quibra::platform::qt {

QtHttpGetter::QtHttpGetter(QObject* parent) : QObject(parent) {}

QtHttpGetter::~QtHttpGetter() = default;

void QtHttpGetter::get(const QUrl& url, qint64 maxBytes, QObject* context,
                       std::function<void(const HttpAnswer&)> done)
{
    // A null context means no guard, so its callback always runs; a non-null one is watched
    // through QPointer, and the answer is dropped once that object is gone.
    const bool guarded = context != nullptr;
    QPointer<QObject> owner(context);
    auto finish = [guarded, owner, done = std::move(done)](const HttpAnswer& answer) {
        if ((!guarded || owner) && done)
            done(answer);
    };
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        HttpAnswer refused;
        refused.error = QStringLiteral("not an http or https address");
        // Answered later, like every other answer.
        QTimer::singleShot(0, this, [finish, refused] { finish(refused); });
        return;
    }
    QNetworkRequest request(url);
    // Redirects stay on http(s) and never go from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(kTimeoutMs);
    // Made on the first fetch: most runs never fetch anything.
    if (!network_)
        network_ = new QNetworkAccessManager(this);
    QNetworkReply* reply = network_->get(request);

    struct State {
        QByteArray body;
        bool tooLarge = false;
    };
    auto state = std::make_shared<State>();
    // Marks the fetch too large, frees what was read and aborts. Abort makes the reply finish, so
    // the finished handler still runs and reports tooLarge.
    auto overflow = [state, reply] {
        state->tooLarge = true;
        state->body.clear();
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, maxBytes, overflow] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            overflow();
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply, state, maxBytes, overflow] {
        if (state->tooLarge)
            return;
        // Reads at most one byte past the cap: with maxBytes 100 and 60 held, it asks for up to
        // 41, so going over is detected without buffering more.
        state->body += reply->read(maxBytes + 1 - state->body.size());
        if (state->body.size() > maxBytes)
            overflow();
    });
    connect(reply, &QNetworkReply::finished, this, [reply, state, maxBytes, overflow, finish] {
        reply->deleteLater();
        if (!state->tooLarge && reply->bytesAvailable() > 0) {
            state->body += reply->read(maxBytes + 1 - state->body.size());
            if (state->body.size() > maxBytes)
                overflow();
        }
        HttpAnswer answer;
        answer.tooLarge = state->tooLarge;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Qt names HTTP/2; it keeps the version of an HTTP/1.x status line to itself.
        if (reply->attribute(QNetworkRequest::Http2WasUsedAttribute).toBool())
            answer.version = QStringLiteral("2");
        // An abort for size also leaves an error on the reply, so tooLarge is checked first, and
        // the error text stays empty in that case.
        answer.complete = !state->tooLarge && reply->error() == QNetworkReply::NoError;
        if (answer.complete)
            answer.body = std::move(state->body);
        else if (!state->tooLarge)
            answer.error = reply->errorString();
        finish(answer);
    });
}

}  // namespace quibra::platform::qt
