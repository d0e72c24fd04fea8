/*
 * Runs a private Xvfb display, optionally with openbox, and drives the program and desktop tools
 * on it through child processes. start() must succeed first: it fills display_, which
 * displayEnvironment() hands to every later child, so runTool, startProgram and every window query
 * depend on it. Each query and each input goes through runTool, which runs one xdotool, wmctrl,
 * xprop or setxkbmap command to completion and records a failure in toolError_. start() and
 * startProgram() put their own reasons in error_ instead. The three long-lived processes are held
 * in unique_ptrs and stopped by the destructor.
 */
#include "support/DesktopSession.h"

#include "support/WaitFor.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace quibra::test {

namespace {

// A child that outlives a crashed or killed test would hold its display for
// the next run: every process started here dies with the test process.
void dieWithParent(QProcess& process)
{
    // The modifier runs in the forked child before exec, so the parent-death signal is set on the
    // child itself; SIGKILL cannot be caught, so the child ends even if it would ignore a gentler
    // signal.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// Undoes xprop's quoting. A value that does not both start and end with a double quote comes back
// unchanged. Otherwise the outer quotes go, and each backslash is dropped while the character
// after it is kept: "a\"b", six characters with its quotes, becomes a"b.
QString unquote(const QString& value)
{
    if (value.size() < 2 || !value.startsWith(u'"') || !value.endsWith(u'"'))
        return value;
    QString out;
    for (qsizetype i = 1; i + 1 < value.size(); ++i) {
        // The check i + 2 < size keeps a backslash that sits right before the closing quote as a
        // literal character, instead of skipping onto the quote.
        if (value[i] == u'\\' && i + 2 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

}  // namespace

DesktopSession::DesktopSession(WindowManager wm) : wm_(wm) {}

DesktopSession::~DesktopSession()
{
    // This is the reverse of the order of starting, so the program and the window manager end
    // before the X server they are clients of.
    stopProcess(program_);
    stopProcess(windowManager_);
    stopProcess(xserver_);
}

void DesktopSession::stopProcess(std::unique_ptr<QProcess>& process)
{
    // A process that was never created or has already ended is left alone, so the destructor works
    // whatever stage start() reached.
    if (!process || process->state() == QProcess::NotRunning)
        return;
    // SIGTERM comes first, with two seconds to exit; only then SIGKILL, with a second two-second
    // wait so the process is reaped before its QProcess goes away.
    process->terminate();
    if (!process->waitForFinished(2000)) {
        process->kill();
        process->waitForFinished(2000);
    }
}

QProcessEnvironment DesktopSession::displayEnvironment() const
{
    // Starts from the test's own environment and overrides what must point into this session;
    // display_ is still empty until start() has read the display number.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("HOME"), home_.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("QUIBRA_FILES"), files_.path());
    // The platform of a real desktop; the test itself runs offscreen.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // No session bus: the keyring and accessibility fail at once instead of
    // reaching (or autolaunching) one that outlives the test.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + home_.filePath(QStringLiteral("no-bus")));
    // These variables would let the host desktop's X authority, Wayland display, config and data
    // folders, input methods, theme, style or scaling reach the children, so each is removed; the
    // splash switch is removed too and can be set again through startProgram's settings.
    for (const char* name : {"XAUTHORITY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                             "XDG_CONFIG_DIRS", "QT_IM_MODULE", "XMODIFIERS", "QT_QPA_PLATFORMTHEME",
                             "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QUIBRA_NO_SPLASH"})
        env.remove(QString::fromLatin1(name));
    return env;
}

bool DesktopSession::start(int timeoutMs)
{
    // Fails before any process starts if a temporary folder could not be made or the runtime
    // folder cannot be created in the fresh home.
    if (!home_.isValid() || !files_.isValid() || !QDir(home_.path()).mkdir(QStringLiteral("runtime"))) {
        error_ = QStringLiteral("no temporary folders");
        return false;
    }
    // Gives the runtime folder owner-only access (mode 0700), the permission an XDG_RUNTIME_DIR is
    // expected to have.
    QFile::setPermissions(home_.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // -displayfd: the server picks a free display and writes its number to our
    // pipe once it accepts clients, so parallel runs never collide.
    xserver_ = std::make_unique<QProcess>();
    dieWithParent(*xserver_);
    xserver_->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                             QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                             QStringLiteral("tcp"), QStringLiteral("-noreset")});
    // Only the launch is awaited here; whether the server accepts clients is learnt from the
    // display number below.
    if (!xserver_->waitForStarted(5000)) {
        error_ = QStringLiteral("Xvfb does not start (scripts/deps installs it): ") + xserver_->errorString();
        return false;
    }
    // One deadline covers both the display number and the window manager's start, so timeoutMs
    // bounds the whole of start().
    QDeadlineTimer deadline(timeoutMs);
    QByteArray number;
    // Polls in 50 ms steps and appends stdout until a full line has arrived, giving up with Xvfb's
    // stderr if the deadline passes or Xvfb exits. For example, the output "42\n" makes display_
    // ":42".
    while (!number.endsWith('\n')) {
        if (deadline.hasExpired() || xserver_->state() == QProcess::NotRunning) {
            error_ = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(xserver_->readAllStandardError());
            return false;
        }
        xserver_->waitForReadyRead(50);
        number += xserver_->readAllStandardOutput();
    }
    display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    // Spanish letters (ñ, ó, ...) as real keys at the AltGr level. Without
    // them xdotool maps each one onto a spare key and back at once, and the
    // program, reading the key map late, gets the spare key's old letter.
    if (!runTool(QStringLiteral("setxkbmap"),
                 {QStringLiteral("-layout"), QStringLiteral("us"), QStringLiteral("-variant"), QStringLiteral("altgr-intl")})
             .ok) {
        error_ = QStringLiteral("no keyboard layout (scripts/deps installs setxkbmap): ") + toolError_;
        return false;
    }

    // With WindowManager::None no window manager runs, and focusWindow then sets the focus
    // directly.
    if (wm_ == WindowManager::Openbox) {
        windowManager_ = std::make_unique<QProcess>();
        dieWithParent(*windowManager_);
        // The environment carries display_, so openbox is launched only after the display number
        // is known.
        windowManager_->setProcessEnvironment(displayEnvironment());
        windowManager_->setProcessChannelMode(QProcess::MergedChannels);
        windowManager_->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!windowManager_->waitForStarted(5000)) {
            error_ = QStringLiteral("openbox does not start (scripts/deps installs it): ") + windowManager_->errorString();
            return false;
        }
        // Up once it announces itself on the root window.
        while (!runTool(QStringLiteral("wmctrl"), {QStringLiteral("-m")}).ok) {
            if (deadline.hasExpired() || windowManager_->state() == QProcess::NotRunning) {
                // toolError_ here comes from the last failed wmctrl attempt in the loop condition.
                error_ = QStringLiteral("openbox did not come up: ") + QString::fromLocal8Bit(windowManager_->readAll()) +
                         toolError_;
                return false;
            }
            QThread::msleep(20);
        }
    }
    return true;
}

bool DesktopSession::startProgram(const QString& binary, const QStringList& arguments, const QStringList& environment)
{
    // Replaces any earlier program_; the output already kept in programOutput_ is not reset.
    program_ = std::make_unique<QProcess>();
    dieWithParent(*program_);
    QProcessEnvironment env = displayEnvironment();
    // Each setting is split at its first '=': "A=b=c" sets A to "b=c", and a setting with no '='
    // sets its name to an empty value.
    for (const QString& setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    program_->setProcessEnvironment(env);
    // Merged channels let programOutput() read stdout and stderr as one stream.
    program_->setProcessChannelMode(QProcess::MergedChannels);
    program_->start(binary, arguments);
    if (!program_->waitForStarted(5000)) {
        error_ = binary + QStringLiteral(" does not start: ") + program_->errorString();
        return false;
    }
    return true;
}

bool DesktopSession::programRunning() const
{
    return program_ && program_->state() != QProcess::NotRunning;
}

QString DesktopSession::programOutput()
{
    // readAll() consumes what it returns, so each call appends to programOutput_ and returns the
    // whole output so far.
    if (program_)
        programOutput_ += program_->readAll();
    return QString::fromLocal8Bit(programOutput_);
}

bool DesktopSession::waitForProgramEnd(int timeoutMs)
{
    if (!program_)
        return false;
    // Also false when the time runs out; the program is left running then.
    const bool ended = waitFor([this] { return program_->state() == QProcess::NotRunning; }, timeoutMs);
    // The output is collected after the wait whether or not the program ended, so programOutput()
    // holds its last lines.
    programOutput();
    return ended;
}

int DesktopSession::exitCode() const
{
    // -1 when no program was started.
    return program_ ? program_->exitCode() : -1;
}

bool DesktopSession::crashed() const
{
    return program_ && program_->exitStatus() == QProcess::CrashExit;
}

DesktopSession::ToolResult DesktopSession::runTool(const QString& program, const QStringList& arguments, int timeoutMs)
{
    // A fresh QProcess for each call, run on this session's display with stdout and stderr merged
    // into result.out.
    QProcess tool;
    dieWithParent(tool);
    tool.setProcessEnvironment(displayEnvironment());
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    ToolResult result;
    // A failed launch and a run past timeoutMs both count as unfinished; the tool is then killed
    // and given a second to be reaped.
    const bool finished = tool.waitForStarted(5000) && tool.waitForFinished(timeoutMs);
    if (!finished) {
        tool.kill();
        tool.waitForFinished(1000);
    }
    result.out = tool.readAll();
    // ok needs a normal exit with code 0, so a tool that exits with code 1 yields ok false but
    // still returns its output.
    result.ok = finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    // toolError_ is overwritten on each failure and left alone on success, so lastToolError()
    // reports the most recent failure. Arguments past 80 characters are cut off, which keeps long
    // typed text short in the message.
    if (!result.ok) {
        const QString shown = arguments.join(u' ');
        toolError_ = program + u' ' + (shown.size() > 80 ? shown.left(80) + QStringLiteral("...") : shown) +
                     QStringLiteral(": ") + (finished ? QString::fromLocal8Bit(result.out) : tool.errorString());
    }
    return result;
}

QList<DesktopSession::Window> DesktopSession::windows()
{
    QList<Window> found;
    // Exit code 1 only says that nothing matched.
    const ToolResult ids = runTool(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                    QStringLiteral(".")});
    // xdotool prints one decimal id per line; the --name pattern "." matches any title of at least
    // one character, so untitled windows are left out.
    for (const QByteArray& id : ids.out.split('\n')) {
        if (id.trimmed().isEmpty())
            continue;
        const ToolResult name =
            runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::fromLatin1(id.trimmed())});
        if (!name.ok)
            continue;  // gone between the two calls
        QByteArray title = name.out;
        // Only the single line end xdotool adds is removed, so blanks inside or around the title
        // stay as they are.
        if (title.endsWith('\n'))
            title.chop(1);
        found.append({QString::fromLatin1(id.trimmed()), QString::fromUtf8(title)});
    }
    return found;
}

QList<DesktopSession::Window> DesktopSession::windowsTitled(const QString& title)
{
    QList<Window> found;
    // An exact, case-sensitive comparison of the whole title.
    for (const Window& w : windows()) {
        if (w.title == title)
            found.append(w);
    }
    return found;
}

DesktopSession::Window DesktopSession::waitForWindow(const QString& prefix, int timeoutMs)
{
    Window found;
    // Lists the windows afresh on each check and stops at the first one, in xdotool's order, whose
    // title has the prefix. When the time runs out, found keeps its empty id and title.
    waitFor(
        [&] {
            for (const Window& w : windows()) {
                if (w.title.startsWith(prefix)) {
                    found = w;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

QString DesktopSession::textProperty(const QString& windowId, const QString& property)
{
    // xprop prints `NAME = "value"` (quotes and backslashes escaped), or `NAME:  not found.`
    const ToolResult r =
        runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId, QStringLiteral("-notype"), property});
    // For example, the line WM_NAME = "a b" yields the text after " = ", which unquote turns into
    // a b. The not-found form has no " = " and yields an empty string, as does a failed run.
    const QString line = QString::fromUtf8(r.out).trimmed();
    const qsizetype at = line.indexOf(QStringLiteral(" = "));
    if (!r.ok || at < 0)
        return {};
    return unquote(line.mid(at + 3));
}

QString DesktopSession::describeWindows()
{
    // The focus lookup and the window list are each fresh tool runs; a failed focus lookup shows
    // as an empty id.
    QString text = QStringLiteral("windows on ") + display_ + QStringLiteral(" (focus ") + focusedWindow() +
                   QStringLiteral("):");
    const QList<Window> all = windows();
    if (all.isEmpty())
        text += QStringLiteral(" none");
    for (const Window& w : all)
        text += QStringLiteral("\n  ") + w.id + QStringLiteral(" \"") + w.title + u'"';
    return text;
}

bool DesktopSession::focusWindow(const QString& windowId, int timeoutMs)
{
    // A window manager decides itself who gets the keyboard: ask it.
    const QString how = wm_ == WindowManager::None ? QStringLiteral("windowfocus") : QStringLiteral("windowactivate");
    // windowactivate asks the window manager, while windowfocus sets the X input focus directly.
    if (!runTool(QStringLiteral("xdotool"), {how, windowId}).ok)
        return false;
    // A successful request is not enough; success waits until getwindowfocus reports the same id
    // string.
    return waitFor([&] { return focusedWindow() == windowId; }, timeoutMs);
}

QString DesktopSession::focusedWindow()
{
    const ToolResult r = runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
    // Empty when the query fails.
    return r.ok ? QString::fromLatin1(r.out.trimmed()) : QString();
}

bool DesktopSession::type(const QString& text, int delayMs)
{
    // The 120 s timeout allows for long texts at delayMs per character; "--" keeps a text that
    // starts with '-' from being read as an option.
    return runTool(QStringLiteral("xdotool"),
                   {QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), QStringLiteral("--"), text},
                   120000)
        .ok;
}

bool DesktopSession::key(const QString& keys)
{
    QStringList arguments = {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("--")};
    // Each blank-separated word becomes one xdotool argument, and the keys are pressed in turn 30
    // ms apart; repeated blanks produce no empty names.
    arguments += keys.split(u' ', Qt::SkipEmptyParts);
    return runTool(QStringLiteral("xdotool"), arguments).ok;
}

bool DesktopSession::closeWithWindowManager(const QString& windowId)
{
    // wmctrl asks the window manager (_NET_CLOSE_WINDOW), which sends the
    // window WM_DELETE_WINDOW, as its close button does.
    return runTool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), windowId}).ok;
}

}  // namespace quibra::test
