#include "flash/FlashWindow.h"

#include "flash/FlashServer.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cstdio>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define QUIBRA_FLASH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUIBRA_FLASH_ASAN 1
#endif
#endif
#ifdef QUIBRA_FLASH_ASAN
// In a sanitized build, Chromium inside the web engine (not instrumented)
// frees some of its objects with a size other than the one it allocated,
// which AddressSanitizer's delete reports when a page closes. Every other
// check stays on; ASAN_OPTIONS still adds to or overrides this.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

// The page's files live in this static library: their resource is linked in by hand.
static void initPageResource()
{
    Q_INIT_RESOURCE(flash);
}

namespace quibra::flash {

namespace {

// The page may not go anywhere: no link, no pop-up, no other address.
class ViewerPage final : public QWebEnginePage {
public:
    ViewerPage(QWebEngineProfile* profile, QUrl page, QObject* parent)
        : QWebEnginePage(profile, parent), page_(std::move(page))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return isMainFrame && url == page_;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override
    {
        // Ruffle's complaints, for whoever runs the viewer from a terminal or a test.
        static const bool verbose = !qEnvironmentVariableIsEmpty("QUIBRA_FLASH_LOG");
        if (verbose || level == ErrorMessageLevel)
            std::fprintf(stderr, "quibra-flash: %s (%s:%d)\n", qPrintable(message), qPrintable(source), line);
    }

private:
    QUrl page_;
};

void appendChromiumFlag(const QByteArray& flag)
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains(flag))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + flag);
}

}  // namespace

void prepareWebEngine()
{
    // Chromium refuses to start its sandbox as root; as root (containers,
    // CI) it runs without it. Everyone else keeps the sandbox.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // No background requests of Chromium's own: the page reaches nothing.
    appendChromiumFlag("--disable-background-networking");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    initPageResource();
}

FlashWindow::FlashWindow(const QString& caption, const QString& ruffleFolder, const QUrl& movie, QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(caption);
    resize(560, 440);

    QMenu* archivo = menuBar()->addMenu(QStringLiteral("Archivo"));
    archivo->setObjectName(QStringLiteral("mnuArchivo"));
    mnurep_ = archivo->addAction(QStringLiteral("Play"));
    mnurep_->setObjectName(QStringLiteral("mnurep"));
    connect(mnurep_, &QAction::triggered, this, &FlashWindow::mnurep_Click);
    archivo->addSeparator();
    QAction* mclose = archivo->addAction(QStringLiteral("Cerrar"));
    mclose->setObjectName(QStringLiteral("mclose"));
    connect(mclose, &QAction::triggered, this, &QWidget::close);

    // A profile of its own, kept in memory only: no cache, cookies or storage on disk.
    profile_ = new QWebEngineProfile(this);
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    server_ = new FlashServer(ruffleFolder, movie, this);
    const bool serving = server_->start();
    interceptor_ = new OwnServerOnly(server_->baseUrl(), this);
    profile_->setUrlRequestInterceptor(interceptor_);

    auto* page = new ViewerPage(profile_, server_->pageUrl(), this);
    page_ = page;
    QWebEngineSettings* settings = page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    // The movie starts by itself, sound included, as the old player did.
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    connect(page, &QWebEnginePage::titleChanged, this, &FlashWindow::pageTitleChanged);

    view_ = new QWebEngineView(this);
    view_->setPage(page);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    setCentralWidget(view_);
    serving_ = serving;
    if (serving_)
        view_->load(server_->pageUrl());
}

FlashWindow::~FlashWindow()
{
    // The page goes before its profile.
    delete view_;
    view_ = nullptr;
    delete page_;
    page_ = nullptr;
}

void FlashWindow::mnurep_Click()
{
    if (mnurep_->text() == QLatin1String("Play")) {
        view_->page()->runJavaScript(QStringLiteral("quibraFlash.play()"));
        mnurep_->setText(QStringLiteral("Stop"));
    } else {
        view_->page()->runJavaScript(QStringLiteral("quibraFlash.stop()"));
        mnurep_->setText(QStringLiteral("Play"));
    }
}

void FlashWindow::pageTitleChanged(const QString& title)
{
    // Before the script runs, the title is the page's address.
    if (title != QLatin1String("loading") && title != QLatin1String("loaded") && title != QLatin1String("error"))
        return;
    if (title == state_)
        return;
    state_ = title;
    // Loaded means the movie plays.
    mnurep_->setText(title == QLatin1String("loaded") ? QStringLiteral("Stop") : QStringLiteral("Play"));
    emit movieStateChanged(state_);
}

}  // namespace quibra::flash
