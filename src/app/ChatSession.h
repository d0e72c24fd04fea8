#pragma once
// The state shared by the client's windows for the whole run.

#include "conversations/IgnoreList.h"
#include "irc/ConnectionState.h"
#include "irc/FloodGuard.h"
#include "irc/OptionSwitches.h"

#include <QString>

namespace quibra::app {

struct ChatSession {
    irc::ConnectionState connection;
    irc::OptionSwitches options;
    irc::FloodGuard flood;
    conversations::IgnoreList ignoreList;
    // Where the emoticon and picture images come from (folders ending in "/").
    QString EmoticonBaseUrl = QStringLiteral("quibra:/emoticons/");
    QString PictureBaseUrl = QStringLiteral("quibra:/pictures/");
    // The web address inside the farewell of a closed room window.
    QString FarewellAddress = QStringLiteral("http://quibra.example.org");
    // The chat background image (empty: none); its folder is an allowed image folder.
    QString ChatBackgroundUrl;
    // The server of the menu entry "Sala Zuv Ridu".
    QString ZuvRiduServer = QStringLiteral("irc.libera.chat");
    // The user-list entry the pop-up menus act on.
    QString SelectedNick;
};

}  // namespace quibra::app
