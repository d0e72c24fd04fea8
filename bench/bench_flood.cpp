// A 100,000-line flood through the real path: a loopback server thread writes
// the lines, the client reads them with its real socket, dispatches and
// renders them into the real chat view. Prints the total time, the longest
// stall of the event loop while the flood lasted, and memory before and after.
//
//   build/bench/bench_flood [lines]         (QT_QPA_PLATFORM=offscreen is set when missing)
//   build/bench/bench_flood names [nicks]   a names reply of that many nicks (default 20,000)
//   BENCH_LOGS=1 QUIBRA_FILES=<folder> ...   with the time shown and the log written
//                                            (=time, =logs: only one of them)

#include "app/ChatSession.h"
#include "app/FrmMain.h"
#include "platform/qt/QtClock.h"
#include "platform/qt/QtDesktop.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtHtmlView.h"
#include "platform/qt/KeychainSecretStore.h"
#include "platform/qt/QtSocket.h"
#include "ui/UserListView.h"

#include "Measure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

using quibra::bench::rssKb;

// Count PRIVMSG lines to #bench from up to 200 nicks on 50 hosts. Seed 42 makes the flood the same
// on every run. Each line has 3 to 32 words; n is 3 plus a value from 0 to 29.
std::string makeFlood(int count)
{
    QRandomGenerator rng(42);
    // The words are UTF-8 bytes, so the client has to decode multibyte characters. "ma\xc3\xb1"
    // "ana" is split into two literals because otherwise the hex escape would also take in the 'a'
    // that follows.
    const char* words[] = {"hola", "que", "tal", "amigos", "buenas", "noches", "ma\xc3\xb1" "ana",
                           "canci\xc3\xb3n", "jajaja", "saludos", "desde", "M\xc3\xa9xico", "the", "song", "is",
                           "nice", ":)", ";)", "http://example.com/x"};
    std::string out;
    // About 120 bytes per line is an estimate. The string still grows past it when needed.
    out.reserve(std::size_t(count) * 120);
    for (int i = 0; i < count; ++i) {
        out.append(":user").append(std::to_string(rng.bounded(200)));
        out.append("!~u@h").append(std::to_string(rng.bounded(50))).append(".virtual PRIVMSG #bench :");
        const int n = 3 + int(rng.bounded(30));
        for (int w = 0; w < n; ++w) {
            const int r = int(rng.bounded(100));
            // Before a word, 4 in 100 rolls add a colour code with foreground and background (0 to
            // 15 each), and 2 in 100 add bold.
            if (r < 4)
                out.append("\x03").append(std::to_string(rng.bounded(16))).append(",").append(
                    std::to_string(rng.bounded(16)));
            else if (r < 6)
                out += "\x02";
            // The size expression counts the array's 19 entries.
            out += words[rng.bounded(int(sizeof words / sizeof *words))];
            out += ' ';
        }
        out += "\r\n";
    }
    return out;
}

// A names reply the way servers send it: lines of about 400 bytes, then the end.
std::string makeNames(int count)
{
    std::string out;
    std::string line;
    for (int i = 0; i < count; ++i) {
        // Each line starts with the 353 prefix. Nick 0 gets "@", nick 1 gets "+", nick 2 gets no
        // prefix, and the pattern repeats every ten nicks.
        if (line.empty())
            line = ":irc.bench 353 bench = #bench :";
        line.append(i % 10 == 0 ? "@" : i % 10 == 1 ? "+" : "").append("nick").append(std::to_string(i)).append(" ");
        // A line is ended once it passes 400 bytes, so each one is a little over that, or at the
        // last nick. A count of 0 writes no 353 line, only the end.
        if (line.size() > 400 || i == count - 1) {
            out.append(line).append("\r\n");
            line.clear();
        }
    }
    out.append(":irc.bench 366 bench #bench :End of NAMES list\r\n");
    return out;
}

// A blocking loopback server that runs on its own thread. Its two atomics are written there and
// read by the main thread's timers; 0 means "not yet".
struct Server {
    int listenFd = -1;
    quint16 port = 0;
    std::atomic<qint64> floodStartNs{0};
    std::atomic<qint64> pongNs{0};
    std::string flood;

    bool listen()
    {
        // The address is zeroed, so the port is 0 and the system chooses one; getsockname then
        // reads it back. Backlog 1 is enough for the one client.
        listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd, 1) != 0)
            return false;
        socklen_t len = sizeof addr;
        ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        return true;
    }

    // Loops because write may take only part of the buffer. A zero or failed write ends the loop,
    // and the rest is not sent.
    static void writeAll(int fd, const std::string& s)
    {
        std::size_t at = 0;
        while (at < s.size()) {
            const ssize_t n = ::write(fd, s.data() + at, s.size() - at);
            if (n <= 0)
                return;
            at += std::size_t(n);
        }
    }

    // Order: wait for USER, then send the welcome; wait for JOIN, then echo it with an empty names
    // end; pause 300 ms; then stamp the start and send the flood. Because the stream is ordered,
    // the reply to the PING that follows the flood can only come after the client has read every
    // line before it.
    void run(const QElapsedTimer& clock)
    {
        const int fd = ::accept(listenFd, nullptr, nullptr);
        std::string got;
        char buf[65536];
        // Appends reads to got until the needle appears. Returns false when the peer closes or the
        // read fails; run ignores this result.
        auto waitFor = [&](const std::string& needle) {
            while (got.find(needle) == std::string::npos) {
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n <= 0)
                    return false;
                got.append(buf, std::size_t(n));
            }
            return true;
        };
        waitFor("USER ");
        writeAll(fd, ":irc.bench 001 bench :Welcome\r\n:irc.bench 376 bench :End of MOTD\r\n");
        waitFor("JOIN #bench");
        writeAll(fd, ":bench!~b@h JOIN :#bench\r\n:irc.bench 366 bench #bench :End of NAMES\r\n");
        ::usleep(300000);
        // Drops whatever the client sent while joining, so the PONG search starts from the flood's
        // replies only.
        got.clear();
        floodStartNs = clock.nsecsElapsed();
        // The PING goes in the same write stream, straight after the last flood line.
        flood.append("PING :flood-done\r\n");
        writeAll(fd, flood);
        waitFor("PONG :flood-done");
        // Stamped last. The watch timer on the main thread quits the loop as soon as it sees this
        // stamp.
        pongNs = clock.nsecsElapsed();
        ::close(fd);
        ::close(listenFd);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool names = argc > 1 && std::string(argv[1]) == "names";
    // "names 5000" gives 5,000 nicks, "names" alone 20,000, "50000" 50,000 lines, and no argument
    // 100,000. A non-number gives 0 through atoi.
    const int lines = names ? (argc > 2 ? std::atoi(argv[2]) : 20000) : argc > 1 ? std::atoi(argv[1]) : 100000;

    using namespace quibra;
    platform::qt::QtSocket socket;
    platform::qt::QtClock clock;
    platform::qt::QtDialogs dialogs;
    platform::qt::QtDesktop desktop;
    app::ChatSession session;
    platform::qt::QtHtmlView view;
    platform::qt::KeychainSecretStore keyring;
    // The last argument makes every further view as a QtHtmlView; the main view is the one
    // measured.
    app::FrmMain frm(session, {socket, clock, dialogs, desktop, keyring}, view,
                     [] { return std::make_unique<platform::qt::QtHtmlView>(); });
    // BENCH_LOGS=1: the same flood with "Mostrar hora" and "Guardar registros" on
    // (the log goes to $QUIBRA_FILES/Registros); =time or =logs: only that one.
    const QString logs = qEnvironmentVariable("BENCH_LOGS");
    // "1" turns on both options, "time" or "logs" only one, and any other value leaves both off.
    session.options.ShowTime = logs == QStringLiteral("1") || logs == QStringLiteral("time");
    session.options.SaveLogs = logs == QStringLiteral("1") || logs == QStringLiteral("logs");
    view.widget()->resize(800, 600);
    view.widget()->show();
    // The room's user list on screen too: a names reply lands there.
    ui::UserListView users(frm.mainRoom().list(), {QStringLiteral("Usuarios"), QStringLiteral("Ip Virtual")});
    users.resize(200, 600);
    users.show();

    Server server;
    // The flood is built before the server listens and the clock starts, so building it is not
    // timed.
    server.flood = names ? makeNames(lines) : makeFlood(lines);
    if (!server.listen()) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    // Both threads stamp with this one timer, so the server's stamps and the ticker's times can be
    // compared.
    std::thread serverThread([&] { server.run(elapsed); });

    // The longest gap between two ticks of a 1 ms timer is the longest stall.
    qint64 lastTick = 0;
    const bool showStalls = qEnvironmentVariableIsSet("BENCH_SHOW_STALLS");
    qint64 longestStallNs = 0;
    QTimer ticker;
    // A precise timer keeps the 1 ms interval, so a longer gap between ticks is time the event
    // loop was busy.
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = elapsed.nsecsElapsed();
        // Gaps count only between the flood's start and the PONG, and only once an earlier tick
        // has set lastTick. With BENCH_SHOW_STALLS set, gaps over 15 ms are printed with their
        // time from the flood's start.
        if (server.floodStartNs != 0 && server.pongNs == 0 && lastTick != 0) {
            longestStallNs = std::max(longestStallNs, now - lastTick);
            if (showStalls && now - lastTick > 15000000)
                std::fprintf(stderr, "stall %.1f ms at %.1f ms\n", double(now - lastTick) / 1e6,
                             double(lastTick - server.floodStartNs) / 1e6);
        }
        lastTick = now;
    });
    ticker.start(1);

    long rssBefore = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Read on the first 5 ms check after the flood starts, so it includes the join but little
        // of the flood.
        if (rssBefore == 0 && server.floodStartNs != 0)
            rssBefore = rssKb();
        if (server.pongNs != 0)
            app.quit();
    });
    watch.start(5);
    // Queued to the first turn of the event loop, so the connection starts inside app.exec.
    QTimer::singleShot(0, [&] {
        frm.connectToLink({QStringLiteral("127.0.0.1"), server.port, QStringLiteral("#bench"), QStringLiteral("bench")});
    });
    // A 300-second cap on the whole run.
    QTimer::singleShot(300000, &app, &QApplication::quit);
    app.exec();
    serverThread.join();

    // From the flood's first write to the server receiving the PONG.
    const double seconds = double(server.pongNs - server.floodStartNs) / 1e9;
    // Let the view finish its last turn before measuring memory.
    QCoreApplication::processEvents();
    const long rssAfter = rssKb();
    const char* unit = names ? "nicks" : "lines";
    std::printf("%-16s %d\n", unit, lines);
    std::printf("seconds          %.3f\n", seconds);
    // The padding width is 12 minus the unit's length: for "lines" that is 7 spaces, and for
    // "nicks" also 7.
    std::printf("%s/s%*s %.0f\n", unit, int(12 - std::strlen(unit)), "", lines / seconds);
    std::printf("longest stall ms %.1f\n", double(longestStallNs) / 1e6);
    std::printf("rss before MB    %.1f\n", rssBefore / 1024.0);
    std::printf("rss after MB     %.1f\n", rssAfter / 1024.0);
    // The size of the source kept by the main view after the flood.
    std::printf("source kept MB   %.1f\n", double(view.sourceMemoryBytes()) / 1048576.0);
    return 0;
}
