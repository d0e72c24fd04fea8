// The image store against a loopback HTTP server that counts what it is
// asked, and against the bundled images.
#include "platform/qt/NetworkImageStore.h"
#include "support/QtPrinters.h"
#include "support/TinyHttpServer.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace quibra {
namespace {

using platform::qt::NetworkImageStore;
using test::TinyHttpServer;
using test::waitFor;
using Response = TinyHttpServer::Response;

constexpr qint64 kCap = NetworkImageStore::kMaxImageBytes;

QByteArray png(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // When the save fails nothing is written to the buffer, so the result is an empty array rather
    // than an image.
    return buffer.data();
}

// A 1x1 GIF89a with two frames, red then blue, 50 ms each, looping forever.
QByteArray twoFrameGif()
{
    QByteArray gif("GIF89a");
    gif += QByteArray::fromHex("0100" "0100" "80" "00" "00");  // 1x1, 2-colour table
    gif += QByteArray::fromHex("ff0000" "0000ff");             // 0 red, 1 blue
    gif += QByteArray::fromHex("21ff0b") + "NETSCAPE2.0" + QByteArray::fromHex("03010000" "00");
    // One frame is emitted per entry, in the array's order, so the first frame is red and the
    // second blue, as the animation test expects.
    for (const char* pixel : {"44", "4c"}) {  // LZW: clear, index 0 or 1, end
        gif += QByteArray::fromHex("21f904" "00" "0500" "00" "00");
        gif += QByteArray::fromHex("2c" "0000" "0000" "0100" "0100" "00");
        gif += QByteArray::fromHex(QByteArray("0202") + pixel + "01" "00");
    }
    // The ';' trailer closes the GIF stream; without it the frames are still parsed but the file
    // counts as truncated.
    gif += ';';
    return gif;
}

// Keeps the connection open after the body: only the store can end the fetch.
Response stalling(Response r)
{
    // With the socket held open the reply never finishes on its own, so the fetch can end only
    // when the store aborts it on size or time-out.
    r.hangAfterBody = true;
    return r;
}

// Each test gets a fresh cache folder, loopback server and store. ready and frames record every
// emission in order, so tests can count repeats as well as presence.
struct ImageStoreFixture : ::testing::Test {
    QTemporaryDir cacheDir;
    TinyHttpServer server;
    std::unique_ptr<NetworkImageStore> store;
    QList<QUrl> ready;
    QList<QUrl> frames;
    // The 7x5 size lets any loaded image be told apart from the placeholder just by comparing
    // sizes.
    const QByteArray imagePng = png({7, 5}, Qt::green);

    void SetUp() override
    {
        // An ASSERT in SetUp stops the test before a store is built over a missing folder or a
        // dead server.
        ASSERT_TRUE(cacheDir.isValid());
        ASSERT_TRUE(server.listen());
        store = makeStore();
    }

    // Called from SetUp and again mid-test to stand for a new run over the same cache folder. The
    // old store is destroyed by the assignment, taking its connections with it.
    std::unique_ptr<NetworkImageStore> makeStore()
    {
        auto s = std::make_unique<NetworkImageStore>(cacheDir.path());
        // The trailing slash matters. Later cases expect "/allowedx/a.png" and "/allowed/" itself
        // to be refused under this folder.
        s->setAllowedFolders({server.url(QStringLiteral("/allowed/")).toString()});
        QObject::connect(s.get(), &NetworkImageStore::imageReady, [this](const QUrl& u) { ready.append(u); });
        QObject::connect(s.get(), &NetworkImageStore::frameChanged, [this](const QUrl& u) { frames.append(u); });
        return s;
    }

    QUrl at(const char* path) const { return server.url(QString::fromLatin1(path)); }

    // Comparing cache keys tests identity with the store's placeholder pixmap, not equal pixels,
    // so a loaded image is never mistaken for it by looks.
    bool isPlaceholder(const QPixmap& p) const { return p.cacheKey() == store->placeholder().cacheKey(); }

    // Asks once, waits until the store is done with it and asks again.
    QPixmap load(const QUrl& url, int timeoutMs = 5000)
    {
        // The first call only starts the fetch and its result is dropped. Failure tests also go
        // through load, so they rely on imageReady being emitted when a fetch fails.
        store->pixmap(url);
        // On time-out this expectation fails but load still returns whatever the store then holds.
        EXPECT_TRUE(waitFor([&] { return ready.contains(url); }, timeoutMs)) << url.toString().toStdString();
        return store->pixmap(url);
    }

    // Lets replies that should never come have their chance to come.
    static void settle() { waitFor([] { return false; }, 200); }
};

// Twenty asks while loading and twenty after must all be answered from one request and one
// imageReady.
TEST_F(ImageStoreFixture, EachAddressIsFetchedOnceAndServedFromMemory)
{
    server.setResponse("/allowed/a.png", TinyHttpServer::ok(imagePng, "image/png"));
    const QUrl url = at("/allowed/a.png");

    // Every ask made before the reply lands gets the placeholder; none may start a second fetch,
    // which the count of 1 below checks.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(isPlaceholder(store->pixmap(url))) << "still loading, ask " << i;
    ASSERT_TRUE(waitFor([&] { return ready.contains(url); }));

    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(store->pixmap(url).size(), QSize(7, 5));
    // Another spelling of the same address is the same image.
    EXPECT_EQ(store->pixmap(at("/allowed/sub/../a.png#top")).size(), QSize(7, 5));
    // Waiting first gives a late duplicate request time to arrive and be counted.
    settle();
    EXPECT_EQ(server.requestCount("/allowed/a.png"), 1);
    // A total of one request also proves the "sub/../a.png#top" spelling never went out on its
    // own.
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(ready.count(url), 1);
}

// Each case runs two store lifetimes over one cache folder. One request in total means the second
// run read the disk; two mean it fetched again.
TEST_F(ImageStoreFixture, TheDiskCacheServesTheNextRunUnlessTheServerForbids)
{
    Response plain = TinyHttpServer::ok(imagePng, "image/png");
    Response noStore = plain;
    // The header is added to a copy of the plain response, so the two cases differ only in that
    // header.
    noStore.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("no-store")));
    struct Case {
        const char* name;
        const char* path;
        Response response;
        int requestsAfterTwoRuns;
    };
    const Case cases[] = {
        {"no caching headers", "/allowed/plain.png", plain, 1},
        {"no-store", "/allowed/nostore.png", noStore, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setResponse(c.path, c.response);
        EXPECT_EQ(load(at(c.path)).size(), QSize(7, 5));
        // The new store starts with an empty memory but the same disk cache. The ready list is
        // cleared because the first run's entry would otherwise satisfy load's wait at once.
        store = makeStore();
        ready.clear();
        EXPECT_EQ(load(at(c.path)).size(), QSize(7, 5));
        EXPECT_EQ(server.requestCount(c.path), c.requestsAfterTwoRuns);
    }
}

// Each case needs load to end in imageReady within 20 s; the expected outcome is then read from
// whether the placeholder came back.
TEST_F(ImageStoreFixture, ImagesOverTheCapAreAbandoned)
{
    // Padding after the PNG's end is ignored by the decoder, so size alone decides.
    auto padded = [&](qint64 size) { return imagePng + QByteArray(size - imagePng.size(), '\0'); };
    // Only the small PNG is sent, but the length header claims kCap + 1 and the socket stays open.
    // Refusing by the declared length is the only way this fetch can end in time.
    Response declaredTooBig = stalling(TinyHttpServer::ok(imagePng, "image/png"));
    declaredTooBig.declaredLength = kCap + 1;
    // No length is sent and 64 KiB past the cap arrive before the stall, so the store has to count
    // bytes as they come in.
    Response streamedTooBig = stalling(TinyHttpServer::ok(padded(kCap + 64 * 1024), "image/png"));
    streamedTooBig.sendLength = false;
    // This case checks that the cap is inclusive: a body of exactly kCap bytes with no length and
    // a normal close must still load.
    Response streamedAtCap = TinyHttpServer::ok(padded(kCap), "image/png");
    streamedAtCap.sendLength = false;

    struct Case {
        const char* name;
        const char* path;
        Response response;
        bool loads;
    };
    const Case cases[] = {
        {"declared length over the cap, body withheld", "/allowed/declared.png", declaredTooBig, false},
        {"no length, bytes pass the cap, then silence", "/allowed/streamed.png", streamedTooBig, false},
        {"exactly the cap with its length", "/allowed/at-cap.png", TinyHttpServer::ok(padded(kCap), "image/png"),
         true},
        {"exactly the cap without a length", "/allowed/at-cap-nolength.png", streamedAtCap, true},
    };
    // A long time-out: only the size cap may end the stalled fetches.
    store->setTimeout(120'000);
    // The 120 s time-out is far beyond load's 20 s wait, so a stalled fetch ended by the time-out
    // rather than the cap would fail load's expectation.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setResponse(c.path, c.response);
        const QPixmap shown = load(at(c.path), 20'000);
        EXPECT_EQ(!isPlaceholder(shown), c.loads);
        if (c.loads) {
            EXPECT_EQ(shown.size(), QSize(7, 5));
        }
    }
}

TEST_F(ImageStoreFixture, SilentServersFailAfterTheTimeOut)
{
    // answer = false has the server accept the request but never reply at all.
    Response silent;
    silent.answer = false;
    // The first 10 bytes are sent under the full declared length and the socket is held open, so
    // the body never completes.
    Response headersOnly = stalling(TinyHttpServer::ok(imagePng.left(10), "image/png"));
    headersOnly.declaredLength = imagePng.size();

    struct Case {
        const char* name;
        const char* path;
        Response response;
    };
    const Case cases[] = {
        {"never answers", "/allowed/silent.png", silent},
        {"answers part of the body, then nothing", "/allowed/partial.png", headersOnly},
    };
    // 300 ms sits well inside load's default 5 s wait, so each case has to end through the
    // time-out.
    store->setTimeout(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setResponse(c.path, c.response);
        EXPECT_TRUE(isPlaceholder(load(at(c.path))));
        // Failed for good: asking again does not fetch again.
        store->pixmap(at(c.path));
        settle();
        EXPECT_EQ(server.requestCount(c.path), 1);
    }
}

TEST_F(ImageStoreFixture, BrokenAnswersFailForGood)
{
    Response missing;
    missing.status = 404;
    missing.body = imagePng;  // an error page is never an image, whatever it holds
    // Each case must end in the placeholder after exactly one request, even though it is asked for
    // twice.
    struct Case {
        const char* name;
        const char* path;
        Response response;
    };
    const Case cases[] = {
        {"not found", "/allowed/missing.png", missing},
        {"not an image", "/allowed/text.png", TinyHttpServer::ok("hola, esto no es una imagen", "image/png")},
        {"empty", "/allowed/empty.png", TinyHttpServer::ok({}, "image/png")},
        {"cut short", "/allowed/cut.png", TinyHttpServer::ok(imagePng.left(imagePng.size() / 2), "image/png")},
        {"broken svg", "/allowed/broken.svg", TinyHttpServer::ok("<svg xmlns='http://www.w3.org/2000/svg'><g>",
                                                                  "image/svg+xml")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setResponse(c.path, c.response);
        EXPECT_TRUE(isPlaceholder(load(at(c.path))));
        store->pixmap(at(c.path));
        settle();
        EXPECT_EQ(server.requestCount(c.path), 1);
    }
}

// Every case below must be refused without any connection; this is checked through the counts at
// the end.
TEST_F(ImageStoreFixture, AddressesOutsideTheFoldersAreNeverRequested)
{
    // A second server serves the same path on another port, so a request leaking to it would
    // succeed and show up in its count.
    TinyHttpServer other;
    ASSERT_TRUE(other.listen());
    server.setResponse("/allowed/a.png", TinyHttpServer::ok(imagePng, "image/png"));
    server.setResponse("/secret/a.png", TinyHttpServer::ok(imagePng, "image/png"));
    other.setResponse("/allowed/a.png", TinyHttpServer::ok(imagePng, "image/png"));
    // The file is written into the cache folder so the file-scheme case points at a real, readable
    // PNG.
    QFile local(cacheDir.filePath(QStringLiteral("a.png")));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write(imagePng);
    local.close();

    // Reusing the allowed server's port keeps each address differing from the allowed one only in
    // the part the case names.
    const QString port = QString::number(server.port());
    struct Case {
        const char* name;
        QString url;
    };
    const Case cases[] = {
        {"other host, same server", QStringLiteral("http://localhost:%1/allowed/a.png").arg(port)},
        {"other port", other.url(QStringLiteral("/allowed/a.png")).toString()},
        {"dot-dot out of the folder", QStringLiteral("http://127.0.0.1:%1/allowed/../secret/a.png").arg(port)},
        {"encoded dot-dot", QStringLiteral("http://127.0.0.1:%1/allowed/%2e%2e/secret/a.png").arg(port)},
        {"encoded slash", QStringLiteral("http://127.0.0.1:%1/allowed/..%2Fsecret/a.png").arg(port)},
        {"encoded backslash", QStringLiteral("http://127.0.0.1:%1/allowed/..%5Csecret/a.png").arg(port)},
        {"folder name as a prefix", QStringLiteral("http://127.0.0.1:%1/allowedx/a.png").arg(port)},
        {"the folder itself", QStringLiteral("http://127.0.0.1:%1/allowed/").arg(port)},
        {"user info", QStringLiteral("http://me:pw@127.0.0.1:%1/allowed/a.png").arg(port)},
        {"https on the same port", QStringLiteral("https://127.0.0.1:%1/allowed/a.png").arg(port)},
        {"file scheme", QUrl::fromLocalFile(local.fileName()).toString()},
        {"ftp scheme", QStringLiteral("ftp://127.0.0.1:%1/allowed/a.png").arg(port)},
        {"relative address", QStringLiteral("allowed/a.png")},
        {"bundled image, folder not allowed", QStringLiteral("quibra:/emoticons/00.gif")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the immediate answer is checked here; whether any fetch started is judged from the
        // counts below.
        EXPECT_TRUE(isPlaceholder(store->pixmap(QUrl(c.url))));
    }
    // The one allowed address goes through; nothing else ever reaches a server.
    EXPECT_FALSE(isPlaceholder(load(at("/allowed/a.png"))));
    settle();
    // A connection count of 1 shows the refused addresses, such as localhost or https on this
    // port, did not even open a socket.
    EXPECT_EQ(server.requests(), QList<QByteArray>{"/allowed/a.png"});
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(other.connectionCount(), 0);
    // The list holds only the allowed address, so refused addresses emit no imageReady.
    EXPECT_EQ(ready, QList<QUrl>{at("/allowed/a.png")});
}

// Each case's first address is allowed; only the redirect target decides whether the image loads.
TEST_F(ImageStoreFixture, RedirectsAreFollowedOnlyIntoTheFolders)
{
    TinyHttpServer other;
    ASSERT_TRUE(other.listen());
    other.setResponse("/allowed/a.png", TinyHttpServer::ok(imagePng, "image/png"));
    server.setResponse("/allowed/a.png", TinyHttpServer::ok(imagePng, "image/png"));
    server.setResponse("/secret/a.png", TinyHttpServer::ok(imagePng, "image/png"));

    struct Case {
        const char* name;
        const char* from;
        QUrl to;
        bool loads;
    };
    // The relative target resolves against /allowed/r4.png to /secret/a.png.
    const Case cases[] = {
        {"into the folder", "/allowed/r1.png", at("/allowed/a.png"), true},
        {"to another port", "/allowed/r2.png", other.url(QStringLiteral("/allowed/a.png")), false},
        {"out of the folder", "/allowed/r3.png", at("/secret/a.png"), false},
        {"relative, out of the folder", "/allowed/r4.png", QUrl(QStringLiteral("../secret/a.png")), false},
        {"to a local file", "/allowed/r5.png", QUrl(QStringLiteral("file:///etc/hostname")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setResponse(c.from, TinyHttpServer::redirect(c.to));
        // Refused redirects still have to end in imageReady, or load's wait fails.
        EXPECT_EQ(!isPlaceholder(load(at(c.from))), c.loads);
    }
    settle();
    // These counts show the refused targets were never requested, not just fetched and then
    // discarded.
    EXPECT_EQ(server.requestCount("/secret/a.png"), 0);
    EXPECT_EQ(other.connectionCount(), 0);
}

TEST_F(ImageStoreFixture, AnimatedGifShowsItsFramesInTurn)
{
    server.setResponse("/allowed/anim.gif", TinyHttpServer::ok(twoFrameGif(), "image/gif"));
    const QUrl url = at("/allowed/anim.gif");
    ASSERT_FALSE(isPlaceholder(load(url)));

    QList<QRgb> seen;
    // The lambda is connected after the first frame has loaded. On each frameChanged it records
    // the top-left pixel's colour once, so seen keeps only distinct colours.
    QObject::connect(store.get(), &NetworkImageStore::frameChanged, [&](const QUrl& u) {
        const QRgb pixel = store->pixmap(u).toImage().pixel(0, 0);
        if (!seen.contains(pixel))
            seen.append(pixel);
    });
    // The frames loop forever, so both colours appear as long as frameChanged keeps firing.
    ASSERT_TRUE(waitFor([&] { return seen.size() >= 2; }));
    EXPECT_TRUE(seen.contains(qRgb(255, 0, 0)));
    EXPECT_TRUE(seen.contains(qRgb(0, 0, 255)));
    EXPECT_TRUE(frames.contains(url));
    // Playback comes from the decoded data in memory; the animation costs no further requests.
    EXPECT_EQ(server.requestCount("/allowed/anim.gif"), 1);
}

TEST_F(ImageStoreFixture, SvgFromAFolderIsDrawnAtItsOwnSize)
{
    server.setResponse("/allowed/box.svg",
                       TinyHttpServer::ok("<svg xmlns='http://www.w3.org/2000/svg' width='30' height='15'>"
                                          "<rect width='30' height='15' fill='red'/></svg>",
                                          "image/svg+xml"));
    const QPixmap shown = load(at("/allowed/box.svg"));
    ASSERT_FALSE(isPlaceholder(shown));
    // deviceIndependentSize divides out the device pixel ratio, so 30x15 from the SVG's attributes
    // holds at any ratio.
    EXPECT_EQ(shown.deviceIndependentSize().toSize(), QSize(30, 15));
}

// No folders are allowed here, so only the bundled quibra: addresses can load.
struct BundledImages : ::testing::Test {
    QTemporaryDir cacheDir;
    // cacheDir is declared before store, and members are built in declaration order, so the folder
    // exists when the store gets its path.
    NetworkImageStore store{cacheDir.path()};
    QList<QUrl> ready;

    BundledImages()
    {
        QObject::connect(&store, &NetworkImageStore::imageReady, [this](const QUrl& u) { ready.append(u); });
    }
};

TEST_F(BundledImages, EveryCodeHasItsImageAtChatSize)
{
    struct Case {
        QUrl url;
        int height;
    };
    QList<Case> cases;
    // Emoticons are numbered 00 to 43 with two zero-padded digits (arg gives "07"), while pictures
    // run from 1 to 65 without padding.
    for (int n = 0; n <= 43; ++n)
        cases.append({QUrl(QStringLiteral("quibra:/emoticons/%1.gif").arg(n, 2, 10, QLatin1Char('0'))),
                      NetworkImageStore::kEmoticonHeight});
    for (int n = 1; n <= 65; ++n)
        cases.append({QUrl(QStringLiteral("quibra:/pictures/%1.gif").arg(n)), NetworkImageStore::kPictureHeight});

    // Everything is asked for at once and the wait then counts emissions, not distinct addresses.
    for (const Case& c : cases)
        store.pixmap(c.url);
    ASSERT_TRUE(waitFor([&] { return ready.size() >= cases.size(); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        const QPixmap shown = store.pixmap(c.url);
        EXPECT_NE(shown.cacheKey(), store.placeholder().cacheKey());
        // The height is rounded because deviceIndependentSize is a QSizeF and a fractional device
        // pixel ratio can leave a fraction.
        EXPECT_EQ(qRound(shown.deviceIndependentSize().height()), c.height);
    }
}

TEST_F(BundledImages, NumbersOutsideTheTablesAndOtherFoldersShowThePlaceholder)
{
    // These are the first numbers just outside each numbered range. Each still emits imageReady,
    // as the wait for 3 shows, yet yields the placeholder.
    const QUrl missing[] = {
        QUrl(QStringLiteral("quibra:/emoticons/44.gif")),
        QUrl(QStringLiteral("quibra:/pictures/0.gif")),
        QUrl(QStringLiteral("quibra:/pictures/66.gif")),
    };
    for (const QUrl& url : missing)
        store.pixmap(url);
    ASSERT_TRUE(waitFor([&] { return ready.size() == 3; }));
    for (const QUrl& url : missing) {
        SCOPED_TRACE(url.toString().toStdString());
        EXPECT_EQ(store.pixmap(url).cacheKey(), store.placeholder().cacheKey());
    }
    // Not inside a bundled folder: refused without a look.
    for (const char* other : {"quibra:/other/1.gif", "quibra://host/emoticons/00.gif", "quibra:emoticons/00.gif"})
        EXPECT_EQ(store.pixmap(QUrl(QString::fromLatin1(other))).cacheKey(), store.placeholder().cacheKey()) << other;
}

}  // namespace
}  // namespace quibra
