#pragma once
// A private InspIRCd 3 on a free loopback port, with a generated minimal
// configuration whose pid, log and MOTD files stay in its temporary folder.
// No DNS or ident look-ups, nicks of up to 30 characters, and flood limits a
// test client never reaches. Stopped when the object goes away.

#include "support/TestIrcServer.h"

namespace quibra::test {

class InspircdServer final : public TestIrcServer {
public:
    InspircdServer() = default;

    // The output, then the server's own log file.
    QString log() const override;

private:
    QStringList prepare() override;
};

}  // namespace quibra::test
