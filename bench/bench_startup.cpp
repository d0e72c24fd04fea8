// Start-up time of the whole program: from starting the process to the main
// window shown, and to the first room message rendered after connecting to a
// loopback server (started with a link, so the splash count is skipped).
//
//   build/bench/bench_startup [runs]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

// For each run, starts a loopback server, launches the client with a link to it, and records when
// the client prints its two timing markers; medians over all runs are printed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // At least one run; the default is 5, and an argument of 0 or non-numeric text becomes 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> shown, firstMessage;
    for (int run = 0; run < runs; ++run) {
        QTcpServer server;
        // Port 0 lets the system pick a free port, which serverPort() puts into the link.
        server.listen(QHostAddress::LocalHost, 0);
        QTcpSocket* peer = nullptr;
        QByteArray got;
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            peer = server.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, [&] {
                got += peer->readAll();
                // Bytes accumulate in got; once a USER line has arrived the server answers once,
                // and the "#done" appended to got stops later reads from answering again.
                if (got.contains("USER ") && !got.contains("#done")) {
                    got += "#done";
                    // A welcome, a join to #bench and one room message with a colour code, which
                    // is what the client's first-message marker waits for.
                    peer->write(":irc.bench 001 bench :Welcome\r\n:bench!~b@h JOIN :#bench\r\n"
                                ":ana!~a@h.virtual PRIVMSG #bench :hola :) \x03" "04que tal\r\n");
                }
            });
        });

        // A fresh temporary folder is passed as the client's files each run and removed when the
        // run ends.
        QTemporaryDir files;
        QProcess client;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUIBRA_FILES"), files.path());
        env.insert(QStringLiteral("QUIBRA_REPORT_TIMING"), QStringLiteral("1"));
        client.setProcessEnvironment(env);
        QElapsedTimer clock;
        double tShown = -1, tFirst = -1;
        QObject::connect(&client, &QProcess::readyReadStandardOutput, [&] {
            const QByteArray out = client.readAllStandardOutput();
            // Times count from just before the client starts and are taken when output is read, so
            // they include the delay of the output pipe.
            const double now = double(clock.nsecsElapsed()) / 1e6;
            // Only the first sighting of each marker is kept.
            if (out.contains("window shown") && tShown < 0)
                tShown = now;
            if (out.contains("first message") && tFirst < 0)
                tFirst = now;
        });
        clock.start();
        // The client is looked for relative to this program's own folder.
        client.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/quibra"),
                     {QStringLiteral("irc://127.0.0.1:%1/bench?nick=bench").arg(server.serverPort())});
        QElapsedTimer limit;
        limit.start();
        // Waits up to 20 seconds for the first message, handling events in slices of up to 50 ms.
        while (tFirst < 0 && limit.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // The client is killed in every case; a run that never printed a marker adds no time for
        // it.
        client.kill();
        client.waitForFinished(3000);
        if (tShown >= 0)
            shown.push_back(tShown);
        if (tFirst >= 0)
            firstMessage.push_back(tFirst);
    }
    auto median = [](std::vector<double> v) {
        if (v.empty())
            return -1.0;
        std::sort(v.begin(), v.end());
        // For an even count this takes the upper middle value, index 2 of 4; with no values it
        // returns -1, printed as -1.
        return v[v.size() / 2];
    };
    std::printf("runs                       %d\n", runs);
    std::printf("window shown ms (median)   %.0f\n", median(shown));
    std::printf("first message ms (median)  %.0f\n", median(firstMessage));
    return 0;
}
