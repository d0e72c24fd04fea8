// The promotion notice: its fields, its address setting, when it is asked
// (once, 20 s after the splash was closed early, never without an address),
// which answers count, and the alert it becomes in the wired client.
#include "app/Promotion.h"
#include "support/ClientWorld.h"
#include "support/FakeClock.h"
#include "support/FakeHttpGetter.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra;
using app::Promotion;
using app::PromotionNotice;

namespace {

// Verificacion turns a fetched body into a notice, or into nullopt when nothing is to be shown.
TEST(PromotionNotice, Verificacion)
{
    struct Case {
        const char* what;
        QString body;
        std::optional<PromotionNotice> notice;
    };
    // Per these cases, a heading is required and must be non-empty, with exact lower-case tags. A
    // missing msg or url is allowed, but one present and empty or unclosed shows nothing. Text
    // around the tags is ignored, a javascript: or file: address is emptied while the notice
    // stays, and markup inside a field is kept literally.
    const Case cases[] = {
        {"all three fields", "x<promo>Oferta</promo><msg>Nuevo cliente</msg><url>http://q.example.org/a</url>y",
         PromotionNotice{"Oferta", "Nuevo cliente", "http://q.example.org/a"}},
        {"no <msg>: an empty message", "<promo>Oferta</promo>", PromotionNotice{"Oferta", "", ""}},
        {"an empty message shows nothing", "<promo>Oferta</promo><msg></msg>", std::nullopt},
        {"an unclosed <msg> shows nothing", "<promo>Oferta</promo><msg>hola", std::nullopt},
        {"no heading shows nothing", "<msg>hola</msg><url>http://q.example.org</url>", std::nullopt},
        {"an empty heading shows nothing", "<promo></promo><msg>hola</msg>", std::nullopt},
        {"an empty address shows nothing", "<promo>Oferta</promo><url></url>", std::nullopt},
        {"tags are exact in case", "<PROMO>Oferta</PROMO>", std::nullopt},
        {"a www. address is kept", "<promo>O</promo><url>www.example.org</url>", PromotionNotice{"O", "", "www.example.org"}},
        {"a script address is dropped", "<promo>O</promo><msg>m</msg><url>javascript:alert(1)</url>",
         PromotionNotice{"O", "m", ""}},
        {"a file address is dropped", "<promo>O</promo><url>file:///etc/passwd</url>", PromotionNotice{"O", "", ""}},
        {"markup is kept as the text it is", "<promo><b>Oferta</b></promo><msg><img src=x></msg>",
         PromotionNotice{"<b>Oferta</b>", "<img src=x>", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing optionals checks both whether a notice exists and, when it does, all three
        // fields.
        EXPECT_EQ(app::Verificacion(c.body), c.notice);
    }
}

TEST(PromotionNotice, AddressSetting)
{
    struct Case {
        QString setting;
        QString url;  // empty: nothing is asked
    };
    // A blank setting gives no URL. A bare host gets http, port 80 and the default path, and a
    // given port survives trimming. A scheme with no path or "/" gets the default path with no
    // port added, and a full https path is used as is. ftp, file, javascript, a path without
    // scheme and user info give nothing.
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"promo.example.org", "http://promo.example.org:80/ClientePictures/PublicidadIRC.txt"},
        {" promo.example.org:8080 ", "http://promo.example.org:8080/ClientePictures/PublicidadIRC.txt"},
        {"https://promo.example.org", "https://promo.example.org/ClientePictures/PublicidadIRC.txt"},
        {"http://promo.example.org/", "http://promo.example.org/ClientePictures/PublicidadIRC.txt"},
        {"https://promo.example.org/otro/aviso.txt", "https://promo.example.org/otro/aviso.txt"},
        {"ftp://promo.example.org/aviso.txt", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"promo.example.org/aviso.txt", ""},
        {"user@promo.example.org", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        EXPECT_EQ(app::promotionAddress(c.setting).toString(), c.url);
    }
}

// Promotion on a fake clock and a fake HTTP getter. Its callbacks read the setting and collect
// every notice shown.
struct PromotionFlow : ::testing::Test {
    test::FakeClock clock;
    test::FakeHttpGetter getter;
    QString setting = QStringLiteral("promo.example.org");
    QList<PromotionNotice> shown;
    // The setting lambda reads the member when called, so clearing setting after construction
    // still takes effect.
    Promotion promotion{clock, {[this] { return setting; }, [this](const PromotionNotice& n) { shown.append(n); }}};

    // The getter is only lent by pointer.
    PromotionFlow() { promotion.setGetter(&getter); }
};

TEST_F(PromotionFlow, AskedOnceTwentySecondsLater)
{
    // A second call before the delay has run out makes no extra request.
    promotion.Actualizaciones();
    promotion.Actualizaciones();
    // 19 999 ms is one short of the 20 s delay, and the next millisecond makes the request due.
    clock.advance(19999);
    EXPECT_TRUE(getter.requests.empty());
    clock.advance(1);
    ASSERT_EQ(getter.requests.size(), 1u);
    EXPECT_EQ(getter.requests[0].url.toString(),
              QStringLiteral("http://promo.example.org:80/ClientePictures/PublicidadIRC.txt"));
    // The request bounds the answer at 64 KiB.
    EXPECT_EQ(getter.requests[0].maxBytes, 64 * 1024);
    // A call after the request, even with a minute more, asks nothing more.
    promotion.Actualizaciones();
    clock.advance(60000);
    EXPECT_EQ(getter.requests.size(), 1u) << "at most one request per run";

    // The answer comes only when the fake getter replies, after all the extra calls, and it still
    // produces exactly one notice.
    getter.answer(test::FakeHttpGetter::ok("<promo>Hola</promo><msg>Mensaje</msg><url>https://q.example.org</url>"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], (PromotionNotice{"Hola", "Mensaje", "https://q.example.org"}));
}

TEST_F(PromotionFlow, NoAddressOrNoGetterAsksNothing)
{
    setting.clear();
    promotion.Actualizaciones();
    clock.advance(20000);
    EXPECT_TRUE(getter.requests.empty());
    EXPECT_FALSE(promotion.asked());

    // No getter and an empty show callback: even with delay 0 and a millisecond past, nothing is
    // asked.
    Promotion without{clock, {[] { return QStringLiteral("promo.example.org"); }, {}}};
    without.Actualizaciones(0);
    clock.advance(1);
    EXPECT_FALSE(without.asked());
}

TEST_F(PromotionFlow, OnlyACompleteAnswerWithStatus200OverHttp11OrLaterCounts)
{
    const QByteArray notice = "<promo>Hola</promo><msg>m</msg>";
    struct Case {
        const char* what;
        platform::HttpAnswer answer;
        bool shows;
    };
    // cut keeps the body but is marked incomplete, and large has no body and is marked too large.
    platform::HttpAnswer cut = test::FakeHttpGetter::ok(notice);
    cut.complete = false;
    platform::HttpAnswer large = test::FakeHttpGetter::ok({});
    large.complete = false;
    large.tooLarge = true;
    // ok() defaults to status 200 over HTTP/1.1, as the first label shows. An empty version is
    // accepted and 1.0 is refused, and only status 200 counts.
    const Case cases[] = {
        {"HTTP/1.1 200", test::FakeHttpGetter::ok(notice), true},
        {"HTTP/2 200", test::FakeHttpGetter::ok(notice, 200, QStringLiteral("2")), true},
        {"a version the platform does not tell", test::FakeHttpGetter::ok(notice, 200, QString()), true},
        {"HTTP/1.0 200", test::FakeHttpGetter::ok(notice, 200, QStringLiteral("1.0")), false},
        {"HTTP/1.1 404", test::FakeHttpGetter::ok(notice, 404), false},
        {"HTTP/1.1 204", test::FakeHttpGetter::ok(notice, 204), false},
        {"a transfer cut short", cut, false},
        {"a body over the bound", large, false},
        {"a bound body handed over anyway", test::FakeHttpGetter::ok("<promo>H</promo>" + QByteArray(64 * 1024, ' ')), false},
        {"Windows-1252 text", test::FakeHttpGetter::ok("<promo>Ni\xf1os</promo>"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        // A fresh Promotion for each case, because one asks at most once per run.
        Promotion p{clock, {[] { return QStringLiteral("h.example.org"); },
                            [this](const PromotionNotice& n) { shown.append(n); }}};
        p.setGetter(&getter);
        p.Actualizaciones(0);
        // With delay 0, runDue makes the request without moving the clock.
        clock.runDue();
        getter.answer(c.answer);
        EXPECT_EQ(shown.size(), c.shows ? 1 : 0);
    }
    // shown is cleared per case, and the Windows-1252 case is last, so its notice is the one left.
    // The expected heading is that byte read in that code page.
    EXPECT_EQ(shown.value(0).heading, QStringLiteral("Ni\u00f1os"));
}

// The notice in the wired client: an alert with its three texts, whose click
// only ever opens the web address.
struct PromotionInClient : test::ClientWorld<> {
    test::FakeHttpGetter getter;
    PromotionInClient()
    {
        // The address setting the client's promotion reads; without one, nothing would be asked.
        frm.settings().Publicidad = QStringLiteral("promo.example.org");
        frm.promotion().setGetter(&getter);
    }
    conversations::FrmAlert* showNotice(const QByteArray& body)
    {
        // Drives the whole path: start, wait 20 s, answer, then take the newest alert. Returns
        // nullptr if not exactly one request was made or no alert appeared.
        frm.promotion().Actualizaciones();
        clock.advance(20000);
        if (getter.requests.size() != 1)
            return nullptr;
        getter.answer(test::FakeHttpGetter::ok(body));
        const auto alerts = frm.alerts().alerts();
        return alerts.empty() ? nullptr : alerts.back();
    }
};

TEST(PromotionAlert, ShowsTheThreeFieldsAndTheClickOpensTheAddress)
{
    PromotionInClient w;
    conversations::FrmAlert* alert =
        w.showNotice("<promo>Oferta</promo><msg>Visitanos</msg><url>http://q.example.org/promo</url>");
    ASSERT_NE(alert, nullptr);
    // Label1 holds the heading, Label4 the message and Label2 the address.
    EXPECT_EQ(alert->Label1(), QStringLiteral("Oferta"));
    EXPECT_EQ(alert->Label4(), QStringLiteral("Visitanos"));
    EXPECT_EQ(alert->Label2(), QStringLiteral("http://q.example.org/promo"));
    alert->click();
    // desktop.opened records every address handed to the desktop to open.
    EXPECT_EQ(w.desktop.opened, QStringList{"http://q.example.org/promo"});
}

TEST(PromotionAlert, AHeadingFromTheWebNeverActsAsAnInvitation)
{
    PromotionInClient w;
    w.connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    // The current room before the click, to prove the click moves the user nowhere.
    const QString room = w.session.connection.CurrentChannel;
    conversations::FrmAlert* alert =
        w.showNotice("<promo>Invitacion</promo><msg>otra</msg><url>javascript:alert(1)</url>");
    ASSERT_NE(alert, nullptr);
    // The javascript: address was emptied, so the click has nothing to open.
    EXPECT_TRUE(alert->Label2().isEmpty());
    alert->click();
    // A heading reading "Invitacion" is only text: the click changes no channel.
    EXPECT_EQ(w.session.connection.CurrentChannel, room);
    EXPECT_TRUE(w.desktop.opened.isEmpty());
}

TEST(PromotionAlert, TheSettingIsWrittenOnlyWhenSet)
{
    config::UserSettings s;
    s.Nick = QStringLiteral("pepe");
    const QByteArray without = config::formatSettings(s);
    EXPECT_FALSE(without.contains("Publicidad"));
    // Only Nick is set, and the record still has its 17 CRLF-ended lines.
    EXPECT_EQ(without.count("\r\n"), 17) << "a file without the key is written as always";
    s.Publicidad = QStringLiteral("https://promo.example.org/aviso.txt");
    config::UserSettings read;
    config::parseSettings(config::formatSettings(s), read);
    // Formatting with Publicidad and parsing back gives equal settings.
    EXPECT_EQ(read, s);
}

}  // namespace
