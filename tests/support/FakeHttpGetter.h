#pragma once
// An HTTP getter that records what it was asked and answers when the test says.

#include "platform/HttpGetter.h"

#include <QPointer>

#include <functional>
#include <vector>

namespace quibra::test {

class FakeHttpGetter final : public platform::HttpGetter {
public:
    struct Request {
        QUrl url;
        qint64 maxBytes;
        QPointer<QObject> context;
        bool hasContext;
        std::function<void(const platform::HttpAnswer&)> done;
    };

    void get(const QUrl& url, qint64 maxBytes, QObject* context,
             std::function<void(const platform::HttpAnswer&)> done) override
    {
        requests.push_back({url, maxBytes, context, context != nullptr, std::move(done)});
    }

    // Answers the oldest request not yet answered.
    void answer(const platform::HttpAnswer& answer)
    {
        Request r = std::move(requests.at(answered++));
        if ((!r.hasContext || r.context) && r.done)
            r.done(answer);
    }

    // A complete answer with this status and body.
    static platform::HttpAnswer ok(const QByteArray& body, int status = 200, const QString& version = QStringLiteral("1.1"))
    {
        platform::HttpAnswer a;
        a.complete = true;
        a.status = status;
        a.version = version;
        a.body = body;
        return a;
    }

    std::vector<Request> requests;
    std::size_t answered = 0;
};

}  // namespace quibra::test
