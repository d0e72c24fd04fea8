#pragma once
// The user's option switches for this run (not saved). The options dialog
// writes them; the handlers read them at the moment of use.

namespace quibra::irc {

struct OptionSwitches {
    bool AllowPrivateWindows = true;
    bool ReadPrivatesInChat = false;
    bool PublishPrivates = false;
    bool PublicAntiflood = false;
    bool PrivateAlert = true;
    bool ShowUserMovement = true;
    bool AutoScroll = true;
    bool AllowInvitations = false;
    int FontSize = 4;
    int SeparateMessages = 0;
    int WritingStyle = 0;
    bool PublishListening = false;
    bool ShowInMessenger = false;
    // "Mostrar hora": every shown message starts with the time (kept in the settings file).
    bool ShowTime = false;
    // "Guardar registros": every shown message goes to its window's log file (kept in the settings file).
    bool SaveLogs = false;
    // Desktop notifications of mentions and private messages (kept in the settings file).
    bool DesktopNotifications = true;

    // Controls of the options dialog that are read directly.
    bool ComplainAboutCapitals = false;  // "Molestar al que use mayusculas"
    bool AlertPrivatesInChat = true;     // "Alerta Privados en Chat"
    int VerPriv = 0;                     // 0 main room, 1 secondary rooms, 2 all rooms
    int PubPriv = 0;
    // Where the current title is published ("Donde"; same numbering).
    int Donde = 0;
    // "Activar Contestadora" of the answering machine.
    bool AnsweringMachineOn = false;
};

// Whether a room-choice group (VerPriv, PubPriv, Donde) selects the main room / the secondary rooms.
inline bool selectsMainRoom(int group) { return group == 0 || group == 2; }
inline bool selectsSecondaryRooms(int group) { return group == 1 || group == 2; }

}  // namespace quibra::irc
