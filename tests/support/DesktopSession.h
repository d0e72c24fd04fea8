#pragma once
// The real program on a real X server, driven the way a user drives it.
// Starts its own Xvfb on a free display (optionally with openbox as window
// manager), runs the program there with a fresh home and an empty Files
// folder, and offers what a user does: type, press keys, look at the
// windows' titles, ask the window manager to close a window. Everything it
// started is stopped when it goes away, and dies with the test process.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace quibra::test {

class DesktopSession {
public:
    enum class WindowManager { None, Openbox };

    struct Window {
        QString id;  // decimal X window id, as xdotool and wmctrl take it
        QString title;
    };

    explicit DesktopSession(WindowManager wm = WindowManager::None);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // The X server (and the window manager); false, with the reason in error(), when they do not come up.
    bool start(int timeoutMs = 10000);
    QString display() const { return display_; }
    QString error() const { return error_; }

    // The program, with these arguments and further "NAME=value" settings, on this display.
    bool startProgram(const QString& binary, const QStringList& arguments, const QStringList& environment = {});
    bool programRunning() const;
    // Everything the program printed so far (stdout and stderr).
    QString programOutput();
    // True once the program ended within the time; then exitCode() and crashed() tell how.
    bool waitForProgramEnd(int timeoutMs);
    int exitCode() const;
    bool crashed() const;

    // Mapped windows that have a title, as the X server holds it (_NET_WM_NAME, else WM_NAME).
    QList<Window> windows();
    // Mapped windows whose title is exactly `title`.
    QList<Window> windowsTitled(const QString& title);
    // The first mapped window whose title starts with `prefix` within the time; empty id when none.
    Window waitForWindow(const QString& prefix, int timeoutMs = 5000);
    // A window's property as text, e.g. "WM_NAME" (empty when unset).
    QString textProperty(const QString& windowId, const QString& property);
    // One line per mapped titled window, for failure messages.
    QString describeWindows();

    // Gives the window the keyboard, as a click on it would; true once it has it.
    bool focusWindow(const QString& windowId, int timeoutMs = 3000);
    QString focusedWindow();
    // Types into whatever window has the keyboard (real key events through XTEST).
    bool type(const QString& text, int delayMs = 1);
    // Presses keys by xdotool's names, e.g. "Return", "Tab", "alt+a", "Escape".
    bool key(const QString& keys);
    // Asks the window manager to close the window, as its close button does.
    bool closeWithWindowManager(const QString& windowId);

    // The last tool call that failed, with what it printed.
    QString lastToolError() const { return toolError_; }

private:
    struct ToolResult {
        bool ok = false;
        QByteArray out;
    };
    ToolResult runTool(const QString& program, const QStringList& arguments, int timeoutMs = 10000);
    QProcessEnvironment displayEnvironment() const;
    static void stopProcess(std::unique_ptr<QProcess>& process);

    WindowManager wm_;
    QTemporaryDir home_;
    QTemporaryDir files_;
    std::unique_ptr<QProcess> xserver_;
    std::unique_ptr<QProcess> windowManager_;
    std::unique_ptr<QProcess> program_;
    QString display_;
    QString error_;
    QString toolError_;
    QByteArray programOutput_;
};

}  // namespace quibra::test
