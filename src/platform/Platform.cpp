// Home of the interfaces' meta-objects.
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/FlashViewer.h"
#include "platform/HtmlView.h"
#include "platform/Socket.h"
