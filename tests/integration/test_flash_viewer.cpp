// The Flash viewer for real: Qt WebEngine, Ruffle as the build fetched it,
// and a tiny movie made here. The window's menu follows the movie; its page
// loads nothing but Ruffle and the movie; "Abrir Flash" opens one viewer
// program per use, each a window of its own on a real X server.
#include "flash/FlashServer.h"
#include "flash/FlashWindow.h"
#include "platform/qt/ProcessFlashLauncher.h"
#include "support/DesktopSession.h"
#include "support/QtPrinters.h"
#include "support/TinyHttpServer.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

using namespace quibra;
using flash::FlashWindow;
using platform::FlashViewerLauncher;
using platform::qt::ProcessFlashLauncher;

namespace {

// The web engine wants its settings before the application object exists.
[[maybe_unused]] const bool kWebEnginePrepared = (flash::prepareWebEngine(), true);

// Both paths are fixed when the test is built. They point at the viewer program and the Ruffle
// directory that the build provides.
const QString kViewer = QStringLiteral(QUIBRA_FLASH_BINARY);
const QString kRuffle = QStringLiteral(QUIBRA_RUFFLE_DIR);
// Starting the web engine and compiling Ruffle takes seconds (more under the sanitizers).
constexpr int kLoadMs = 60000;

// The smallest movie that plays: an uncompressed header ("FWS", version,
// file length, the stage as a RECT of 15-bit fields, frame rate, one frame),
// a background colour, one ShowFrame and the End tag.
QByteArray tinyMovie()
{
    // Builds a short-form SWF tag header as one little-endian 16-bit word: the tag code in the
    // upper 10 bits and the data length in the lower 6. SetBackgroundColor (code 9) with 3 bytes
    // gives 9<<6|3 = 0x0243, written as 43 02. The short form only holds lengths below 63, which
    // every tag here respects.
    auto tag = [](int code, const QByteArray& data) {
        QByteArray t(2, '\0');
        qToLittleEndian<quint16>(static_cast<quint16>(code << 6 | data.size()), t.data());
        return t + data;
    };
    // Nbits = 15, then 0, 11000, 0, 8000 twips (550 x 400 pixels).
    QByteArray bits;
    // Appends the low `width` bits of `value` as '0'/'1' characters, most significant first. For
    // example, put(15, 5) adds "01111".
    auto put = [&bits](quint32 value, int width) {
        for (int i = width - 1; i >= 0; --i)
            bits.append((value >> i) & 1 ? '1' : '0');
    };
    // 5 bits of Nbits plus four 15-bit fields make 65 bits, padded to 72, which is a 9-byte RECT.
    put(15, 5);
    for (quint32 v : {0u, 11000u, 0u, 8000u})
        put(v, 15);
    while (bits.size() % 8)
        bits.append('0');
    QByteArray rect;
    // Each group of 8 characters is read in base 2 to give one byte of the RECT.
    for (qsizetype i = 0; i < bits.size(); i += 8)
        rect.append(static_cast<char>(bits.mid(i, 8).toUInt(nullptr, 2)));

    QByteArray body = rect;
    body += QByteArray::fromHex("000c");  // 12 frames a second (8.8 fixed point)
    body += QByteArray::fromHex("0100");  // one frame
    body += tag(9, QByteArray::fromHex("c02020"));  // SetBackgroundColor
    body += tag(1, {});                             // ShowFrame
    body += tag(0, {});                             // End
    // The signature "FWS" is followed by the version byte 10.
    QByteArray movie = "FWS";
    movie.append(char(10));
    QByteArray length(4, '\0');
    // The stored length covers the whole file: the 8 header bytes (3 signature, 1 version, 4
    // length) plus the body.
    qToLittleEndian<quint32>(static_cast<quint32>(8 + body.size()), length.data());
    return movie + length + body;
}

// Runs `script` in the page and waits for its value (the page's own world).
QVariant evaluate(QWebEnginePage* page, const QString& script, int timeoutMs = 10000)
{
    QVariant result;
    bool done = false;
    // runJavaScript answers through a callback, so the result is captured here and polled for. If
    // the callback has not run by the timeout, an invalid QVariant is returned.
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    test::waitFor([&] { return done; }, timeoutMs);
    return result;
}

class FlashViewerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own temporary folder with a fresh peli.swf. A failed ASSERT in SetUp
        // skips the test body.
        ASSERT_TRUE(dir_.isValid());
        movie_ = dir_.filePath(QStringLiteral("peli.swf"));
        QFile file(movie_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tinyMovie());
    }

    // Waits until the menu entry reads `caption`; explains a failure.
    ::testing::AssertionResult menuReads(FlashWindow& window, const QString& caption, int timeoutMs = kLoadMs)
    {
        // The menu caption is what the test watches to follow the movie. On a timeout, the message
        // reports both the caption and what the page says about the movie, so a stuck load can be
        // told apart from a menu that never updated.
        if (test::waitFor([&] { return window.playStopAction()->text() == caption; }, timeoutMs))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the menu reads \"" << window.playStopAction()->text().toStdString()
                                             << "\", the page says \"" << window.movieState().toStdString() << "\"";
    }

    // The expression reaches the player element, the first child of #stage, and asks its ruffle()
    // handle whether the movie plays.
    static const char* isPlaying() { return "document.querySelector('#stage').firstChild.ruffle().isPlaying"; }

    QTemporaryDir dir_;
    QString movie_;
};

TEST_F(FlashViewerWindow, ALoadedMovieMakesTheMenuReadStopAndTheEntryPausesAndResumesIt)
{
    FlashWindow window(QStringLiteral("Visor de Flash 21:04:09"), kRuffle, QUrl::fromLocalFile(movie_));
    // Nothing else in the test makes sense unless the window reports that it is serving, so this
    // is an ASSERT.
    ASSERT_TRUE(window.serving());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Visor de Flash 21:04:09"));
    // The menu as the user knows it: "Archivo" with Play, a separator and Cerrar.
    const QList<QAction*> menus = window.menuBar()->actions();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus.first()->text(), QStringLiteral("Archivo"));
    const QList<QAction*> entries = menus.first()->menu()->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]->objectName(), QStringLiteral("mnurep"));
    EXPECT_EQ(entries[0]->text(), QStringLiteral("Play"));
    EXPECT_TRUE(entries[1]->isSeparator());
    EXPECT_EQ(entries[2]->objectName(), QStringLiteral("mclose"));
    EXPECT_EQ(entries[2]->text(), QStringLiteral("Cerrar"));

    window.show();
    // Showing the window starts the load. "Stop" shows up only once the movie has loaded, within
    // the long kLoadMs.
    ASSERT_TRUE(menuReads(window, QStringLiteral("Stop")));
    EXPECT_EQ(window.movieState(), QStringLiteral("loaded"));
    QWebEnginePage* page = window.view()->page();
    EXPECT_EQ(evaluate(page, QString::fromLatin1(isPlaying())), QVariant(true));

    // "Stop" stops the movie and the entry reads "Play"; "Play" plays it again.
    window.playStopAction()->trigger();
    EXPECT_EQ(window.playStopAction()->text(), QStringLiteral("Play"));
    EXPECT_TRUE(test::waitFor([&] { return evaluate(page, QString::fromLatin1(isPlaying())) == QVariant(false); }));
    window.playStopAction()->trigger();
    EXPECT_EQ(window.playStopAction()->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(test::waitFor([&] { return evaluate(page, QString::fromLatin1(isPlaying())) == QVariant(true); }));

    // The player fills the window and follows its size.
    for (const QSize size : {QSize(700, 520), QSize(420, 300)}) {
        window.resize(size);
        const int viewWidth = window.view()->width();
        EXPECT_TRUE(test::waitFor([&] {
            const QVariant width = evaluate(page, QStringLiteral("document.querySelector('#stage').firstChild.clientWidth"));
            // The player must be exactly as wide as the view. The view must fill nearly all of the
            // window, within 20 pixels.
            return width.toInt() == viewWidth && viewWidth > size.width() - 20;
        })) << "window " << size.width() << " wide, view " << viewWidth;
    }

    // "Cerrar" closes the window.
    entries[2]->trigger();
    // entries[2] is the "Cerrar" entry checked above. Triggering it must hide the window at once.
    EXPECT_FALSE(window.isVisible());
}

TEST_F(FlashViewerWindow, AMovieOnTheWebComesThroughTheViewerAndThePageReachesNothingElse)
{
    test::TinyHttpServer web;
    ASSERT_TRUE(web.listen());
    // The movie is served from an HTTP address instead of a file, so the page's access to the web
    // can be checked.
    web.setResponse("/juegos/peli.swf", test::TinyHttpServer::ok(tinyMovie(), "application/x-shockwave-flash"));

    FlashWindow window(QStringLiteral("Visor de Flash 21:05:00"), kRuffle, web.url(QStringLiteral("/juegos/peli.swf")));
    window.show();
    ASSERT_TRUE(menuReads(window, QStringLiteral("Stop")));
    // The movie is asked for exactly once while loading.
    EXPECT_EQ(web.requestCount("/juegos/peli.swf"), 1);

    // A script in the page tries the web, the loopback and the disk; only its own files answer.
    QWebEnginePage* page = window.view()->page();
    // Each probe writes its outcome into window.probe: its own stylesheet, a web address, a file
    // on disk, and an image that is fired and forgotten. The script ends with `true`, so evaluate
    // confirms it ran before the fetches settle.
    const QString probe = QStringLiteral(
        "window.probe = {};"
        "fetch('player.css').then(r => { probe.own = r.ok; }, () => { probe.own = false; });"
        "fetch('%1').then(() => { probe.web = 'read'; }, () => { probe.web = 'refused'; });"
        "fetch('file:///etc/hostname').then(() => { probe.disk = 'read'; }, () => { probe.disk = 'refused'; });"
        "new Image().src = '%2';"
        "true")
        .arg(web.url(QStringLiteral("/espia")).toString(), web.url(QStringLiteral("/espia.png")).toString());
    ASSERT_EQ(evaluate(page, probe), QVariant(true));
    // Waits until all three fetches have settled, either fulfilled or rejected.
    ASSERT_TRUE(test::waitFor([&] {
        return evaluate(page, QStringLiteral("probe.own !== undefined && probe.web !== undefined && "
                                             "probe.disk !== undefined")) == QVariant(true);
    }));
    EXPECT_EQ(evaluate(page, QStringLiteral("probe.own")), QVariant(true));
    EXPECT_EQ(evaluate(page, QStringLiteral("probe.web")), QVariant(QStringLiteral("refused")));
    EXPECT_EQ(evaluate(page, QStringLiteral("probe.disk")), QVariant(QStringLiteral("refused")));
    // Give the image its chance to be asked for.
    test::waitFor([] { return false; }, 1000);
    // The server's full request log must be just the movie. Neither /espia nor /espia.png may have
    // arrived.
    EXPECT_EQ(web.requests(), QList<QByteArray>{"/juegos/peli.swf"});
}

TEST(FlashServer, ServesOnlyThePageRuffleAndTheMovieUnderItsOwnPath)
{
    QTemporaryDir dir;
    const QString movie = dir.filePath(QStringLiteral("peli.swf"));
    QFile file(movie);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(tinyMovie());
    file.close();
    QFile secret(dir.filePath(QStringLiteral("secreto.js")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("no");
    secret.close();

    flash::FlashServer server(kRuffle, QUrl::fromLocalFile(movie));
    ASSERT_TRUE(server.start());
    const QUrl base = server.baseUrl();
    // The same address with a different 32-hex-digit first path segment must not be served.
    QUrl otherToken = base;
    otherToken.setPath(QStringLiteral("/0123456789abcdef0123456789abcdef/player.html"));

    struct Case {
        QUrl url;
        int status;
        QByteArray type;
    };
    // Three addresses must be served with their exact content types. All others must give 404: a
    // traversal with encoded dots, an encoded slash, another file under ruffle/, and the movie's
    // own file name, since the movie is reachable only as "movie".
    const Case cases[] = {
        {server.pageUrl(), 200, "text/html; charset=utf-8"},
        {base.resolved(QUrl(QStringLiteral("ruffle/ruffle.js"))), 200, "text/javascript; charset=utf-8"},
        {base.resolved(QUrl(QStringLiteral("movie"))), 200, "application/x-shockwave-flash"},
        {otherToken, 404, {}},
        {QUrl(base.toString() + QStringLiteral("ruffle/%2e%2e/%2e%2e/") + QFileInfo(secret).absoluteFilePath()), 404, {}},
        {QUrl(base.toString() + QStringLiteral("ruffle/..%2fsecreto.js")), 404, {}},
        {base.resolved(QUrl(QStringLiteral("ruffle/VERSION"))), 404, {}},
        {base.resolved(QUrl(QStringLiteral("peli.swf"))), 404, {}},
    };
    QNetworkAccessManager network;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        // The unique_ptr owns each reply and deletes it at the end of its iteration.
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(c.url)));
        ASSERT_TRUE(test::waitFor([&] { return reply->isFinished(); }));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), c.status);
        // The content type is only checked on the cases that must succeed.
        if (c.status == 200) {
            EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), c.type);
        }
    }
}

// The viewer program as the client starts it.
class FlashViewerProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        movie_ = dir_.filePath(QStringLiteral("peli.swf"));
        QFile file(movie_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tinyMovie());
    }

    // A stand-in viewer: a script ending with `code`.
    QString fakeViewer(int code)
    {
        const QString path = dir_.filePath(QStringLiteral("viewer-%1").arg(code));
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit " + QByteArray::number(code) + "\n");
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        return path;
    }

    QTemporaryDir dir_;
    QString movie_;
};

TEST_F(FlashViewerProgram, WhatIsMissingIsToldBeforeStarting)
{
    // "vacio" is never created. A Ruffle list that starts with a missing directory must still pass
    // if a later entry holds Ruffle, and fail if it has nothing else.
    const QString empty = dir_.filePath(QStringLiteral("vacio"));
    struct Case {
        const char* name;
        QString viewer;
        QStringList ruffle;
        FlashViewerLauncher::Problem problem;
    };
    const Case cases[] = {
        {"all there", kViewer, {empty, kRuffle}, FlashViewerLauncher::Problem::None},
        {"no viewer program", dir_.filePath(QStringLiteral("quibra-flash")), {kRuffle},
         FlashViewerLauncher::Problem::ViewerMissing},
        {"the viewer is not a program", movie_, {kRuffle}, FlashViewerLauncher::Problem::ViewerMissing},
        {"no Ruffle", kViewer, {empty}, FlashViewerLauncher::Problem::RuffleMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessFlashLauncher launcher(c.viewer, c.ruffle);
        EXPECT_EQ(launcher.problem(), c.problem);
    }
}

TEST_F(FlashViewerProgram, AViewerThatEndsBadlyIsReported)
{
    // An empty ruffle/ruffle.js gives the launcher a Ruffle folder that exists, so only the fake
    // viewer's exit code decides what gets reported.
    QDir(dir_.path()).mkdir(QStringLiteral("ruffle"));
    QFile ruffle(dir_.filePath(QStringLiteral("ruffle/ruffle.js")));
    ASSERT_TRUE(ruffle.open(QIODevice::WriteOnly));
    ruffle.close();
    struct Case {
        int exitCode;
        QList<FlashViewerLauncher::Problem> reported;
    };
    // Exit 0 reports nothing. Exit 1 is a failed viewer. The launcher's own kRuffleMissingExit
    // code is reported as missing Ruffle.
    const Case cases[] = {
        {0, {}},
        {1, {FlashViewerLauncher::Problem::ViewerFailed}},
        {ProcessFlashLauncher::kRuffleMissingExit, {FlashViewerLauncher::Problem::RuffleMissing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exitCode);
        ProcessFlashLauncher launcher(fakeViewer(c.exitCode), {dir_.filePath(QStringLiteral("ruffle"))});
        QList<FlashViewerLauncher::Problem> reported;
        QObject::connect(&launcher, &FlashViewerLauncher::viewerFailed,
                         [&](FlashViewerLauncher::Problem p) { reported.append(p); });
        ASSERT_TRUE(launcher.openViewer(QStringLiteral("Visor de Flash 1"), QUrl::fromLocalFile(movie_)));
        // The viewer has ended once the launcher counts no running viewers. The report comes after
        // that.
        ASSERT_TRUE(test::waitFor([&] { return launcher.running() == 0; }));
        // When nothing should be reported, a 300 ms grace period still catches a late signal
        // without slowing the test. Otherwise the wait is up to 5 seconds.
        test::waitFor([&] { return !reported.isEmpty(); }, c.reported.isEmpty() ? 300 : 5000);
        EXPECT_EQ(reported, c.reported);
    }
}

TEST_F(FlashViewerProgram, TheViewerRefusesOtherAddressesAndSaysWhenRuffleIsMissing)
{
    struct Case {
        QStringList arguments;
        int exitCode;
    };
    // The real viewer exits with 2 for a javascript: or ftp: address or for no movie at all. With
    // --ruffle pointing at a folder without Ruffle, it exits with the launcher's
    // kRuffleMissingExit.
    const Case cases[] = {
        {{QStringLiteral("--"), QStringLiteral("javascript:alert(1)")}, 2},
        {{QStringLiteral("--"), QStringLiteral("ftp://juegos.example/a.swf")}, 2},
        {{}, 2},
        {{QStringLiteral("--ruffle"), dir_.path(), QStringLiteral("--"), movie_}, ProcessFlashLauncher::kRuffleMissingExit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QProcess viewer;
        viewer.start(kViewer, c.arguments);
        ASSERT_TRUE(viewer.waitForFinished(30000));
        EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(viewer.exitCode(), c.exitCode) << viewer.readAllStandardError().toStdString();
    }
}

TEST_F(FlashViewerProgram, EveryUseIsOneMoreWindowWithItsCaptionAndAllEndWithTheClient)
{
    test::DesktopSession desktop;
    ASSERT_TRUE(desktop.start()) << desktop.error().toStdString();
    // The viewers go to the test's X server.
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("DISPLAY", desktop.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    auto launcher = std::make_unique<ProcessFlashLauncher>(kViewer, QStringList{kRuffle});
    ASSERT_EQ(launcher->problem(), FlashViewerLauncher::Problem::None);
    EXPECT_TRUE(launcher->openViewer(QStringLiteral("Visor de Flash 21:04:09"), QUrl::fromLocalFile(movie_)));
    EXPECT_TRUE(launcher->openViewer(QStringLiteral("Visor de Flash 21:04:16"), QUrl::fromLocalFile(movie_)));
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", platform);

    for (const QString& caption : {QStringLiteral("Visor de Flash 21:04:09"), QStringLiteral("Visor de Flash 21:04:16")}) {
        SCOPED_TRACE(caption.toStdString());
        // Each caption must show up as a window within the load time, and exactly once. A
        // duplicate window would mean a single use opened two viewers.
        EXPECT_FALSE(desktop.waitForWindow(caption, kLoadMs).id.isEmpty()) << desktop.describeWindows().toStdString();
        EXPECT_EQ(desktop.windowsTitled(caption).size(), 1);
    }
    EXPECT_EQ(launcher->running(), 2);

    // The client ends: its viewers go with it.
    launcher.reset();
    EXPECT_TRUE(test::waitFor([&] { return desktop.windows().isEmpty(); }, 10000))
        << desktop.describeWindows().toStdString();
}

}  // namespace
