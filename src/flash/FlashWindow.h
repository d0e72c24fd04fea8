#pragma once
// One Flash viewer window: the movie fills it, and the menu "Archivo" holds
// "Play"/"Stop" (following the movie's state) and "Cerrar". The movie plays
// in Ruffle, a Flash player written for the web, inside a web view.

#include <QMainWindow>
#include <QUrl>

class QAction;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace quibra::flash {

class FlashServer;
class OwnServerOnly;

class FlashWindow final : public QMainWindow {
    Q_OBJECT
public:
    // `ruffleFolder` holds ruffle.js and its files; `movie` is a file: or
    // http/https address (the caller has checked it).
    FlashWindow(const QString& caption, const QString& ruffleFolder, const QUrl& movie, QWidget* parent = nullptr);
    ~FlashWindow() override;

    // False when the page's server got no loopback port (the page stays empty).
    bool serving() const { return serving_; }

    // The "Play"/"Stop" entry (`mnurep`).
    QAction* playStopAction() const { return mnurep_; }
    QWebEngineView* view() const { return view_; }

    // What the page reports: "loading", "loaded" or "error" (empty before it starts).
    QString movieState() const { return state_; }

signals:
    void movieStateChanged(const QString& state);

private:
    void mnurep_Click();
    void pageTitleChanged(const QString& title);

    QWebEngineProfile* profile_ = nullptr;
    QWebEnginePage* page_ = nullptr;
    FlashServer* server_ = nullptr;
    OwnServerOnly* interceptor_ = nullptr;
    QWebEngineView* view_ = nullptr;
    QAction* mnurep_ = nullptr;
    QString state_;
    bool serving_ = false;
};

// The environment the web view needs, set before the application object exists.
void prepareWebEngine();

}  // namespace quibra::flash
