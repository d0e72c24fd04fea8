/*
 * Writes an ngIRCd configuration into the server's folder and returns the command line that starts
 * the server on that file. An empty list means a file could not be written. When enableTls was
 * called, it also picks a second free port and adds an [SSL] section with the certificate, key and
 * that port.
 */
#include "support/NgircdServer.h"

namespace quibra::test {

QStringList NgircdServer::prepare()
{
    // Reset on each call, so a run without TLS reports port 0 through tlsPort and otherPorts.
    tlsPort_ = 0;
    QString tls;
    if (!certificateFile_.isEmpty()) {
        // The free port just found is still free: ask until another comes.
        for (int i = 0; i < 50 && (tlsPort_ == 0 || tlsPort_ == port()); ++i)
            tlsPort_ = freePort(false);
        tls = QStringLiteral("[SSL]\nCertFile = %1\nKeyFile = %2\nPorts = %3\n")
                  .arg(certificateFile_, keyFile_)
                  .arg(tlsPort_);
    }
    // MaxConnectionsIP and MaxJoins of 0 lift those limits, so many test clients can share one
    // loopback address and join any number of channels.
    const QString conf = QStringLiteral("[Global]\n"
                                        "Name = %1\n"
                                        "Info = Quibra test server\n"
                                        "AdminInfo1 = Quibra tests\n"
                                        "AdminEMail = tests@quibra.invalid\n"
                                        "Listen = 127.0.0.1\n"
                                        "Ports = %2\n"
                                        "MotdPhrase = \"Bienvenido al servidor de pruebas\"\n"
                                        "[Limits]\n"
                                        "MaxConnectionsIP = 0\n"
                                        "MaxJoins = 0\n"
                                        "PingTimeout = %3\n"
                                        "PongTimeout = 20\n"
                                        "[Options]\n"
                                        "PAM = no\n"
                                        "Ident = no\n"
                                        "DNS = no\n")
                             .arg(serverName())
                             .arg(port())
                             .arg(pingTimeout_) +
                         tls;
    // A failed write yields an empty list instead of a command.
    if (!writeFile(QStringLiteral("ngircd.conf"), conf.toUtf8()))
        return {};
    // -n keeps ngIRCd in the foreground, attached to the process that started it.
    return {QStringLiteral(QUIBRA_NGIRCD), QStringLiteral("-n"), QStringLiteral("-f"),
            filePath(QStringLiteral("ngircd.conf"))};
}

}  // namespace quibra::test
