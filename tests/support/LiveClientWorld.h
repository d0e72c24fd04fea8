#pragma once
// The wired client over the real socket and clock, for tests against a server
// on loopback (they link quibra_platform_qt).

#include "platform/qt/QtClock.h"
#include "platform/qt/QtSocket.h"
#include "support/ClientWorld.h"

namespace quibra::test {

template <class ViewT = FakeHtmlView>
using LiveClientWorld = ClientWorld<platform::qt::QtSocket, platform::qt::QtClock, ViewT>;

}  // namespace quibra::test
