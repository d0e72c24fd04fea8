#pragma once
// What a real ngIRCd sends a client, recorded once from the test server so
// that unit tests can be fed true server lines without a server.
//
// The files in tests/support/bursts/ were written by record_bursts
// (tests/support/bursts/record_bursts.cpp) against NgircdServer running
// ngIRCd 26.1 (Debian 12): "ana" joins #sala first, then "pepe" registers and
// joins #sala. Their first line names the server version; lines starting with
// '#' are such notes and are not part of the burst.

#include <QByteArray>

namespace quibra::test {

// pepe's registration: 001 to 005, the LUSERS replies, the MOTD and 376.
QByteArray ngircdWelcome();
// pepe's JOIN #sala: the JOIN echo, 353 (with @ana) and 366.
QByteArray ngircdJoin();

// The burst in tests/support/bursts/<name>.irc, each line ended with CR LF;
// an empty array when the file cannot be read.
QByteArray recordedBurst(const char* name);

}  // namespace quibra::test
