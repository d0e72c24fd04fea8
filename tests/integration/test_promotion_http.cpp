// The promotion notice fetched by Qt's network access from a loopback HTTP
// server: only a complete answer of status 200 counts, a notice split over
// two blocks shows, a body past 64 KiB shows nothing.
#include "app/Promotion.h"
#include "platform/qt/QtHttpGetter.h"
#include "support/FakeClock.h"
#include "support/QtPrinters.h"
#include "support/TinyHttpServer.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <optional>

using namespace quibra;
using app::Promotion;
using app::PromotionNotice;
using test::TinyHttpServer;
using Response = TinyHttpServer::Response;

namespace {

// The path Promotion asks for; the test server's answers are keyed by it.
const QByteArray kPath = "/ClientePictures/PublicidadIRC.txt";

// The server is declared before promotion, so promotion's address callback can read the port, and
// promotion is destroyed before the server.
struct PromotionHttp : ::testing::Test {
    TinyHttpServer server;
    platform::qt::QtHttpGetter getter;
    test::FakeClock clock;
    QList<PromotionNotice> shown;
    std::optional<bool> settled;
    Promotion promotion{clock,
                        {[this] { return QStringLiteral("127.0.0.1:%1").arg(server.port()); },
                         [this](const PromotionNotice& n) { shown.append(n); }}};

    PromotionHttp()
    {
        // The getter and the settled hook are set up before any test asks, so no answer can go
        // unrecorded.
        promotion.setGetter(&getter);
        QObject::connect(&promotion, &Promotion::settled, [this](bool s) { settled = s; });
    }
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    // Closes the splash early, lets the 20 s go by, and waits for the answer.
    bool ask()
    {
        promotion.Actualizaciones();
        // The fake clock lets the 20 s pass at once; only the network wait uses real time, up to
        // 10 s.
        clock.advance(20000);
        return test::waitFor([this] { return settled.has_value(); }, 10000);
    }
};

Response notice(const QByteArray& body)
{
    // Status 200 with a text/plain body.
    return TinyHttpServer::ok(body, "text/plain");
}

TEST_F(PromotionHttp, TheNoticeShowsWithItsThreeFields)
{
    // The three tags are on separate CRLF lines, and each one fills one field of the notice.
    server.setResponse(kPath, notice("<promo>Oferta</promo>\r\n<msg>Nuevo Quibra</msg>\r\n<url>https://q.example.org</url>"));
    ASSERT_TRUE(ask());
    // Exactly one request, and only for kPath.
    EXPECT_EQ(server.requests(), QList<QByteArray>{kPath});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], (PromotionNotice{"Oferta", "Nuevo Quibra", "https://q.example.org"}));
}

TEST_F(PromotionHttp, TheServersCases)
{
    struct Case {
        const char* what;
        Response response;
        // An empty optional means nothing may be shown, though settled must still fire.
        std::optional<PromotionNotice> shows;
    };
    Response split = notice("<promo>Oferta</promo><msg>En dos partes</msg>");
    // The first block carries 3 bytes, "<pr", so no tag is whole until the second block arrives
    // 200 ms later.
    split.splitAt = 3;  // the tags come in the second block
    split.splitDelayMs = 200;
    // "<promo>Oferta</promo>" is 21 bytes, so this body is 21 + 71680 bytes and has no
    // Content-Length. The limit has to be enforced while reading.
    Response unsized = notice("<promo>Oferta</promo>" + QByteArray(70 * 1024, 'x'));
    unsized.sendLength = false;
    Response notFound = notice("<promo>Oferta</promo>");
    notFound.status = 404;
    const Case cases[] = {
        {"missing <msg>: an empty message", notice("<promo>Oferta</promo>"), PromotionNotice{"Oferta", "", ""}},
        {"an empty message", notice("<promo>Oferta</promo><msg></msg>"), std::nullopt},
        {"split over two blocks", split, PromotionNotice{"Oferta", "En dos partes", ""}},
        {"a body of exactly 64 KiB", notice("<promo>Oferta</promo>" + QByteArray(64 * 1024 - 21, ' ')),
         PromotionNotice{"Oferta", "", ""}},
        {"a body past 64 KiB", notice("<promo>Oferta</promo>" + QByteArray(64 * 1024, ' ')), std::nullopt},
        {"past 64 KiB with no length told", unsized, std::nullopt},
        {"a non-web address", notice("<promo>Oferta</promo><url>file:///etc/passwd</url>"),
         PromotionNotice{"Oferta", "", ""}},
        {"status 404", notFound, std::nullopt},
    };
    // Each case gets its own server and Promotion, so request counts cannot mix; the getter and
    // the clock are shared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TinyHttpServer one;
        ASSERT_TRUE(one.listen());
        one.setResponse(kPath, c.response);
        QList<PromotionNotice> seen;
        std::optional<bool> done;
        Promotion p{clock, {[&one] { return QStringLiteral("http://127.0.0.1:%1").arg(one.port()); },
                            [&seen](const PromotionNotice& n) { seen.append(n); }}};
        p.setGetter(&getter);
        QObject::connect(&p, &Promotion::settled, [&done](bool s) { done = s; });
        p.Actualizaciones(0);
        // Fires the timers that are already due without moving the clock forward.
        clock.runDue();
        ASSERT_TRUE(test::waitFor([&done] { return done.has_value(); }, 10000));
        // One request per case, even where the answer is refused: no retries.
        EXPECT_EQ(one.requestCount(kPath), 1);
        if (c.shows) {
            ASSERT_EQ(seen.size(), 1);
            EXPECT_EQ(seen[0], *c.shows);
        } else {
            EXPECT_TRUE(seen.isEmpty());
        }
    }
}

// Qt keeps an HTTP/1.x status line's version to itself (Qt 6.4 has no reply
// attribute for it, only one for HTTP/2), so an HTTP/1.0 answer cannot be told
// from an HTTP/1.1 one: the getter reports no version, and the rule against
// 1.0 holds only where a platform says it (see the unit tests).
TEST_F(PromotionHttp, AnHttp10AnswerCarriesNoVersionThroughQt)
{
    Response old = notice("<promo>Oferta</promo>");
    // With no length, the HTTP/1.0 body ends when the connection closes, yet the answer still
    // counts as complete.
    old.version = "HTTP/1.0";
    old.sendLength = false;
    server.setResponse(kPath, old);
    std::optional<platform::HttpAnswer> answer;
    QObject context;
    // Calls the getter directly, with the same body limit Promotion uses and a context object for
    // the callback.
    getter.get(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(QString::fromLatin1(kPath))),
               Promotion::kMaxBodyBytes, &context, [&answer](const platform::HttpAnswer& a) { answer = a; });
    ASSERT_TRUE(test::waitFor([&answer] { return answer.has_value(); }, 10000));
    EXPECT_TRUE(answer->complete);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->version, QString());
    EXPECT_EQ(answer->body, QByteArray("<promo>Oferta</promo>"));
}

TEST_F(PromotionHttp, AskedOnceAndNeverWithoutAnAddress)
{
    server.setResponse(kPath, notice("<promo>Oferta</promo>"));
    ASSERT_TRUE(ask());
    // A second call after the first has settled opens no new connection, even after 60 s of fake
    // time; the 300 ms real wait gives a stray request time to arrive.
    promotion.Actualizaciones();
    clock.advance(60000);
    test::waitFor([] { return false; }, 300);
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(shown.size(), 1);

    // An empty address means nothing is ever asked, so the server's count stays at 1.
    Promotion none{clock, {[] { return QString(); }, [this](const PromotionNotice& n) { shown.append(n); }}};
    none.setGetter(&getter);
    none.Actualizaciones();
    clock.advance(20000);
    test::waitFor([] { return false; }, 300);
    EXPECT_FALSE(none.asked());
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(PromotionHttp, TheGetterRefusesOtherSchemesAndAnswersAfterwards)
{
    std::optional<platform::HttpAnswer> answer;
    QObject context;
    getter.get(QUrl(QStringLiteral("file:///etc/passwd")), 1024, &context,
               [&answer](const platform::HttpAnswer& a) { answer = a; });
    // Even a refused scheme is answered later through the event loop, never inside get itself.
    EXPECT_FALSE(answer.has_value()) << "never inside the call";
    ASSERT_TRUE(test::waitFor([&answer] { return answer.has_value(); }));
    // The refusal arrives as an incomplete answer with an empty body.
    EXPECT_FALSE(answer->complete);
    EXPECT_TRUE(answer->body.isEmpty());
}

}  // namespace
