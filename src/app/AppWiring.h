#pragma once
// Builds the client: platform implementations, logic objects and windows.

#include <QStringList>

namespace quibra::app {

int runClient(int argc, char** argv);

}  // namespace quibra::app
