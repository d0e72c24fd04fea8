#pragma once
// The connection dialog's logic: nick, alternate nick and password boxes, the
// areas and rooms of the server list, the saved nicks of "Nicks.txt", and the
// room choice that connects. Saved nicks keep "[PASS][/PASS]" in the file; their
// passwords live in the keyring.

#include "config/ServerList.h"
#include "config/SettingsStore.h"
#include "irc/ConnectionState.h"
#include "platform/Dialogs.h"
#include "platform/SecretStore.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>

namespace quibra::config {

inline constexpr const char* kNicksFileName = "Nicks.txt";
// The key of the password part of a saved-nick entry in old files.
inline constexpr quint8 kSavedNickPasswordKey = 0x5C;
// Spaces between the nick and "[PASS]" (they push the rest out of sight).
inline constexpr int kSavedNickGap = 70;

// A saved-nick entry: nick, 70 spaces, "[PASS]", the scrambled password, "[/PASS]".
QString savedNickEntry(const QString& nick, const QString& scrambledPassword = QString());
// The nick of an entry (before the gap and "[PASS]"), or a null text when it has no "[PASS]".
QString savedNickName(const QString& entry);

class FrmConexion : public QObject {
    Q_OBJECT
public:
    // What the dialog asks of the main window.
    struct Actions {
        std::function<void()> Cierra_Todas;                  // close the secondary room windows
        std::function<void()> closeSocket;                   // end the current connection
        std::function<void(const QString&)> setMainDocument; // replace the main room view's document
        std::function<void()> clearLists;                    // empty the user list and the room list
        std::function<void()> connect;                       // ConnectarChat
        std::function<void()> clearStatus;                   // empty the status console
        std::function<void()> muestrausers;                  // show the user-list panel
        std::function<void()> quit;                          // end the program (bad server list)
    };

    FrmConexion(irc::ConnectionState& connection, SettingsStore& settings, platform::Dialogs& dialogs,
                platform::SecretStore& secrets, Actions actions, QString filesFolder, QObject* parent = nullptr);

    // Fills the boxes and lists. False when the server list is unusable: the
    // fatal boxes are showing and `quit` runs once they are closed.
    bool Form_Load();
    // Opening the dialog again: the server list is read anew, so a change to
    // its file shows without a restart. The chosen area stays chosen (by its
    // name) when it is still there. A file that has become unusable keeps the
    // list read before; the user is told, and the chat goes on.
    void reloadServerList();

    QString caption() const { return QStringLiteral("Quibra Ravude Conexion"); }
    QString txtNick() const { return txtNick_; }
    QString txtAlt() const { return txtAlt_; }
    QString TxtPass() const { return TxtPass_; }
    QStringList List1() const { return servers_.ServerNames; }
    QStringList List2() const { return List2_; }
    QStringList Nicks() const { return Nicks_; }
    QString Text1() const { return Text1_; }
    QString Text2() const { return Text2_; }
    QString cmbServer() const { return cmbServer_; }
    QString txtPort() const { return txtPort_; }
    QString txtChannel() const { return txtChannel_; }
    bool cmdOkEnabled() const { return cmdOkEnabled_; }
    bool Command1Enabled() const { return Command1Enabled_; }
    int selectedServer() const { return selectedServer_; }
    const QList<ServerEntry>& serverList() const { return servers_.ServerList; }

    // Any change of the nick box empties the password box.
    void setTxtNick(const QString& text);
    void setTxtAlt(const QString& text);
    void setTxtPass(const QString& text);
    // The port box takes only digits and backspace.
    static bool txtPortAccepts(QChar key);
    void setTxtPort(const QString& text);

    void List1_Click(int index);   // a server
    void List2_Click(int index);   // a room: connects
    void cmdOk_Click();            // the connect action
    void Command1_Click();         // "Guardar Nick"
    void Nicks_Click(int index);   // a saved nick

signals:
    void changed();
    // Connecting hides the dialog.
    void hideRequested();

private:
    QString nicksPath() const;
    QString serverListPath() const;
    // The rooms, host, port and profile address of area `index` in the boxes.
    void showServer(int index);
    QString secretKey(const QString& nick) const;
    void movePasswordsToKeyring();

    irc::ConnectionState& connection_;
    SettingsStore& settings_;
    platform::Dialogs& dialogs_;
    platform::SecretStore& secrets_;
    Actions actions_;
    QString folder_;

    ServerListLoad servers_;
    int selectedServer_ = -1;
    QString txtNick_ = QStringLiteral("NickName");
    QString txtAlt_ = QStringLiteral("Nick_Alterno");
    QString TxtPass_;
    QStringList List2_;
    QStringList Nicks_;
    QString Text1_;
    QString Text2_;
    QString cmbServer_;
    QString txtPort_;
    QString txtChannel_;
    bool cmdOkEnabled_ = false;
    bool Command1Enabled_ = true;
    // Saved nicks' passwords for this run, for when the keyring cannot keep them.
    QHash<QString, QString> runPasswords_;
    bool toldKeyring_ = false;
    // Counts nick box changes, so a late keyring answer never overwrites a newer choice.
    int nickEdits_ = 0;
};

}  // namespace quibra::config
