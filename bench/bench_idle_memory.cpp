// Resident memory of the whole program once it has joined a room and gone
// quiet: the program is started with an irc:// link to a loopback server made
// here, which welcomes it and puts it in a room of about 200 people. After it
// settles, VmRSS is read from /proc, split into the heap and other anonymous
// memory against mapped files (libraries, fonts, translations).
//
// The program draws on a private Xvfb when one is installed (as a desktop
// user sees it), otherwise on the offscreen platform.
//
//   build/bench/bench_idle_memory [runs] [--binary PATH] [--settle SECONDS] [--top N]
//
// --top N prints the N largest mappings of the last run.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// The people in the room besides the client. The client itself is listed first in the names reply,
// as an operator.
constexpr int kNicks = 200;

// rss stays -1 when status cannot be read. anon and files are sums of the smaps Rss fields, in kB.
struct Sample {
    long rss = -1;   // kB
    long anon = 0;   // kB, heap and other private memory
    long files = 0;  // kB, mapped files
    // Rss summed by mapping name, so every mapping of one file adds to one entry.
    QMap<QString, long> byMapping;
};

// Waits for `done`, serving events meanwhile; false on time out.
template <typename F>
bool waitFor(F done, int ms)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

Sample sample(qint64 pid)
{
    // The status and smaps reads are independent: when smaps cannot be opened, the Sample still
    // has its VmRSS.
    Sample s;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                s.rss = line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly))
        return s;
    QString mapping;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        // A mapping header has at least five fields, and its first field is an address range
        // containing '-'. Attribute lines such as "Rss: 4 kB" have a first field ending in ':' and
        // are excluded.
        if (parts.size() >= 5 && parts[0].contains('-') && !line.endsWith(':')
            && !parts[0].endsWith(':')) {
            // The sixth field is the path or pseudo name. Headers without one are counted under
            // "[anon]".
            mapping = parts.size() >= 6 ? QString::fromUtf8(parts[5]) : QStringLiteral("[anon]");
        } else if (line.startsWith("Rss:")) {
            const long kb = parts.value(1).toLong();
            s.byMapping[mapping] += kb;
            // Paths count as files, except "/memfd:" mappings, which are anonymous memory. Pseudo
            // names such as [heap] and [stack] also go to anon.
            if (mapping.startsWith(u'/') && !mapping.startsWith(QLatin1String("/memfd:")))
                s.files += kb;
            else
                s.anon += kb;
        }
    }
    return s;
}

// A private X server, when there is one to start.
struct PrivateDisplay {
    QProcess xvfb;
    QString name;

    bool start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return false;
        // Tries display numbers 140 to 179, skipping any whose socket or lock file already exists.
        for (int n = 140; n < 180; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
                || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            // A 1280x800 screen at 24 bits. -nolisten tcp leaves only the local socket.
            xvfb.start(program, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                 QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            // If the process does not start, the search ends here without trying further numbers.
            if (!xvfb.waitForStarted(3000))
                return false;
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            // The display is ready once its socket appears. If the server has exited by then, or
            // the 5 s run out, the loop goes on to the next number.
            if (waitFor([&] { return QFile::exists(socket) || xvfb.state() == QProcess::NotRunning; }, 5000)
                && xvfb.state() == QProcess::Running) {
                name = QStringLiteral(":%1").arg(n);
                return true;
            }
        }
        return false;
    }

    ~PrivateDisplay()
    {
        if (xvfb.state() != QProcess::NotRunning) {
            // Asks the server to end, and kills it if it has not exited within 3 s.
            xvfb.terminate();
            if (!xvfb.waitForFinished(3000))
                xvfb.kill();
            xvfb.waitForFinished(1000);
        }
    }
};

// Just enough of a server: the welcome, the room with its people, and the
// answers a client asks for after joining.
class Server : public QObject {
public:
    Server()
    {
        // Port 0 lets the system choose; port() reports the port that was chosen.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* peer = server_.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, this, [this, peer] {
                // Only complete lines are answered; a partial line stays buffered until its end
                // arrives. trimmed removes the CRLF.
                while (peer->canReadLine())
                    answer(peer, peer->readLine().trimmed());
            });
        });
    }

    quint16 port() const { return server_.serverPort(); }
    bool joined() const { return joined_; }

private:
    void answer(QTcpSocket* peer, const QByteArray& line)
    {
        const QList<QByteArray> words = line.split(' ');
        const QByteArray command = words.value(0).toUpper();
        QByteArray out;
        if (command == "NICK") {
            // This nick is used in every later reply. Before any NICK arrives it is "bench".
            nick_ = words.value(1);
        } else if (command == "USER" && !welcomed_) {
            welcomed_ = true;
            // Sent only once. %1 becomes the nick. The 005 prefixes (ov)@+ match the "@" and "+"
            // used in the names below.
            for (const char* text : {"001 %1 :Welcome to the bench network %1", "002 %1 :Your host is irc.bench",
                                     "004 %1 irc.bench bench-1 iowx bklmnopstv bklov",
                                     "005 %1 CHANTYPES=# PREFIX=(ov)@+ CHANMODES=b,k,l,imnpst NETWORK=Bench "
                                     "NICKLEN=30 :are supported by this server",
                                     "375 %1 :- irc.bench Message of the Day -", "372 %1 :- loopback only",
                                     "376 %1 :End of /MOTD command."})
                out += ":irc.bench " + QByteArray(text).replace("%1", nick_) + "\r\n";
        } else if (command == "JOIN" && !joined_ && words.value(1).toLower().contains("#bench")) {
            // Handled once, and only for a target that contains "#bench" ignoring case. The reply
            // is the join echo, a topic with bold and colour codes, the topic's setter, the names
            // and their end.
            joined_ = true;
            out += ":" + nick_ + "!~b@127.0.0.1 JOIN :#bench\r\n";
            out += ":irc.bench 332 " + nick_ + " #bench :\x02" "Bench\x02 channel - \x03" "04quiet\x03 now\r\n";
            out += ":irc.bench 333 " + nick_ + " #bench ChanServ 1700000000\r\n";
            // Seeded the same on every join, so every run sees the same room: about 3 in 100
            // operators and 7 in 100 voiced.
            QRandomGenerator random(7);
            QByteArray names = "@" + nick_;
            for (int n = 0; n < kNicks; ++n) {
                const quint32 r = random.bounded(100);
                const QByteArray prefix = r < 3 ? "@" : r < 10 ? "+" : "";
                names += " " + prefix + "talker" + QByteArray::number(n);
                // The names line is sent when it passes 400 bytes or at the last nick. The first
                // line starts with the client's own "@" entry.
                if (names.size() > 400 || n == kNicks - 1) {
                    out += ":irc.bench 353 " + nick_ + " = #bench :" + names + "\r\n";
                    names.clear();
                }
            }
            out += ":irc.bench 366 " + nick_ + " #bench :End of /NAMES list.\r\n";
        } else if (command == "PING") {
            // The PING's token is echoed back in the PONG.
            out += ":irc.bench PONG irc.bench " + words.value(1) + "\r\n";
        } else if (command == "MODE" && words.size() == 2 && words.value(1).startsWith('#')) {
            // MODE with only a channel gets the modes +nt and the creation time.
            out += ":irc.bench 324 " + nick_ + " #bench +nt\r\n:irc.bench 329 " + nick_ + " #bench 1700000000\r\n";
        } else if (command == "WHO") {
            // WHO gets only the end reply, so the list it returns is empty.
            out += ":irc.bench 315 " + nick_ + " " + words.value(1) + " :End of /WHO list.\r\n";
        } else if (command == "USERHOST") {
            // Answers for the first nick given only.
            out += ":irc.bench 302 " + nick_ + " :" + words.value(1) + "=+~b@127.0.0.1\r\n";
        }
        // Commands not handled above get no reply.
        if (!out.isEmpty())
            peer->write(out);
    }

    QTcpServer server_;
    QByteArray nick_ = "bench";
    bool welcomed_ = false;
    bool joined_ = false;
};

// Takes the vector by value, so sorting leaves the caller's data alone. With an even count it
// takes the upper middle: {1,2,3,4} gives 3. Empty gives -1, which prints as -0.0 MB.
long median(std::vector<long> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 5;
    int top = 0;
    double settleSeconds = 4;
    // By default the client binary is looked up relative to this program's folder.
    QString binary = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/quibra");
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        // Any other argument is taken as the run count, at least 1. A flag without its value ends
        // up there too: "--top" alone gives toInt 0, so 1 run.
        if (args[i] == QLatin1String("--binary") && i + 1 < args.size())
            binary = args[++i];
        else if (args[i] == QLatin1String("--settle") && i + 1 < args.size())
            settleSeconds = args[++i].toDouble();
        else if (args[i] == QLatin1String("--top") && i + 1 < args.size())
            top = args[++i].toInt();
        else
            runs = std::max(1, args[i].toInt());
    }

    PrivateDisplay display;
    // One X server serves all runs; if none starts, every run uses the offscreen platform.
    const bool onX = display.start();
    std::vector<long> rss, anon, files;
    Sample last;
    for (int run = 0; run < runs; ++run) {
        // Each run gets a new server, folder and process. The folder is removed when the iteration
        // ends.
        Server server;
        QTemporaryDir files_;
        QProcess client;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (onX) {
            env.insert(QStringLiteral("DISPLAY"), display.name);
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        } else {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        // Each run gets its own empty folder for QUIBRA_FILES.
        env.insert(QStringLiteral("QUIBRA_FILES"), files_.path());
        client.setProcessEnvironment(env);
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The link carries the chosen port and the nick, so the client can join without any other
        // input.
        client.start(binary, {QStringLiteral("irc://127.0.0.1:%1/bench?nick=bench").arg(server.port())});
        if (!client.waitForStarted(5000)) {
            std::fprintf(stderr, "cannot start %s\n", qPrintable(binary));
            return 1;
        }
        // Allows 20 s to join. A run that does not join is reported and not sampled, but still
        // counts toward runs.
        if (!waitFor([&] { return server.joined(); }, 20000)) {
            std::fprintf(stderr, "run %d: the client did not join\n", run + 1);
        } else {
            QElapsedTimer settle;
            settle.start();
            // The limit is one second longer than the settle time, so the settle condition ends
            // the wait rather than the limit.
            waitFor([&] { return settle.elapsed() > settleSeconds * 1000; }, int(settleSeconds * 1000) + 1000);
            last = sample(client.processId());
            // Leaves out samples whose status read failed (-1).
            if (last.rss > 0) {
                rss.push_back(last.rss);
                anon.push_back(last.anon);
                files.push_back(last.files);
                std::printf("run %d: VmRSS %.1f MB (heap and anonymous %.1f MB, mapped files %.1f MB)\n", run + 1,
                            last.rss / 1024.0, last.anon / 1024.0, last.files / 1024.0);
                std::fflush(stdout);
            }
        }
        // Killed after sampling, whether or not it joined.
        client.kill();
        client.waitForFinished(3000);
    }
    std::printf("platform                        %s\n", onX ? "xcb on a private Xvfb" : "offscreen");
    std::printf("runs                            %d\n", runs);
    std::printf("VmRSS MB (median)               %.1f\n", median(rss) / 1024.0);
    std::printf("heap and anonymous MB (median)  %.1f\n", median(anon) / 1024.0);
    std::printf("mapped files MB (median)        %.1f\n", median(files) / 1024.0);
    if (top > 0) {
        // Uses the mappings of the most recent run that was sampled.
        std::vector<std::pair<long, QString>> largest;
        for (auto it = last.byMapping.cbegin(); it != last.byMapping.cend(); ++it)
            largest.emplace_back(it.value(), it.key());
        // Sorting through reverse iterators puts the largest first.
        std::sort(largest.rbegin(), largest.rend());
        for (int i = 0; i < top && i < int(largest.size()); ++i)
            std::printf("%8ld kB  %s\n", largest[std::size_t(i)].first, qPrintable(largest[std::size_t(i)].second));
    }
    // Exits with 1 when no run gave a sample.
    return rss.empty() ? 1 : 0;
}
