#pragma once
// The platform services the logic objects use, handed around as one bundle.

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/SecretStore.h"
#include "platform/Socket.h"

namespace quibra::app {

struct Services {
    platform::Socket& socket;
    platform::Clock& clock;
    platform::Dialogs& dialogs;
    platform::Desktop& desktop;
    platform::SecretStore& secrets;
};

}  // namespace quibra::app
