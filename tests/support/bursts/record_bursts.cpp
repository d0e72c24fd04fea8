// Records the bursts of tests/support/bursts/ from the test ngIRCd:
//   <build>/tests/record_bursts tests/support/bursts
// "ana" joins #sala first, so that the names reply holds someone else; then
// "pepe" registers (everything up to the end of the MOTD) and joins #sala
// (everything up to the end of the names).
#include "support/NgircdServer.h"
#include "support/RawIrcClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdio>

using namespace quibra;

namespace {

QString serverVersion()
{
    QProcess ngircd;
    ngircd.start(QStringLiteral(QUIBRA_NGIRCD), {QStringLiteral("--version")});
    ngircd.waitForFinished(5000);
    return QString::fromUtf8(ngircd.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
}

bool write(const QString& path, const QString& note, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(("# " + note + u'\n').toUtf8());
    for (const QString& line : lines)
        file.write(line.toUtf8() + '\n');
    return file.flush();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    test::NgircdServer server;
    if (!server.start()) {
        std::fprintf(stderr, "ngircd: %s\n", qPrintable(server.error()));
        return 1;
    }
    test::RawIrcClient ana(QStringLiteral("ana"));
    if (!ana.connectAndRegister(server.port()))
        return 1;
    ana.sendLine(QStringLiteral("JOIN #sala"));
    if (ana.waitForLine(QStringLiteral(" 366 ")).isEmpty())
        return 1;

    test::RawIrcClient pepe(QStringLiteral("pepe"));
    if (!pepe.connectAndRegister(server.port()) || pepe.waitForLine(QStringLiteral(" 376 ")).isEmpty())
        return 1;
    const QStringList welcome = pepe.lines();
    pepe.sendLine(QStringLiteral("JOIN #sala"));
    if (pepe.waitForLine(QStringLiteral(" 366 ")).isEmpty())
        return 1;
    const QStringList join = pepe.lines().mid(welcome.size());

    const QString note = QStringLiteral("Recorded by record_bursts from ") + serverVersion();
    if (!write(out.filePath(QStringLiteral("ngircd-welcome.irc")), note, welcome) ||
        !write(out.filePath(QStringLiteral("ngircd-join.irc")), note, join))
        return 1;
    std::printf("%lld + %lld lines from %s\n", static_cast<long long>(welcome.size()),
                static_cast<long long>(join.size()), qPrintable(serverVersion()));
    return 0;
}
