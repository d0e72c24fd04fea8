#pragma once
// The state shared by the client's windows for the whole run.

#include "irc/ConnectionState.h"

namespace quibra::app {

struct ChatSession {
    irc::ConnectionState connection;
};

}  // namespace quibra::app
