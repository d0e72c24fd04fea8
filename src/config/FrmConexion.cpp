/*
 * Keeps the connection dialog's state as plain fields and turns its clicks into changes of the
 * shared connection state, the settings and the saved-nick list. Form_Load fills the boxes and
 * reads the server list and "Nicks.txt". A server click shows that server's rooms, host and port,
 * and a room click fills the connection state and goes through cmdOk_Click to save the boxes and
 * connect. Saved-nick passwords go to the keyring asynchronously; each callback holds a QPointer
 * and does nothing once the dialog is gone.
 */
#include "config/FrmConexion.h"

#include "common/Text.h"
#include "config/ListFile.h"

#include <QDir>
#include <QPointer>

namespace quibra::config {

namespace {
// An entry's password part lies between these two markers; an empty pair sends Nicks_Click to the
// run copy or the keyring.
const QString kPassOpen = QStringLiteral("[PASS]");
const QString kPassClose = QStringLiteral("[/PASS]");
// The first characters of an entry: a longer nick is cut, a shorter one
// arrives with some of the spaces that follow it.
constexpr int kNickBoxChars = 15;
}  // namespace

// With the default empty password the entry ends in "[PASS][/PASS]", the form
// movePasswordsToKeyring rewrites old entries into.
QString savedNickEntry(const QString& nick, const QString& scrambledPassword)
{
    return nick + QString(kSavedNickGap, u' ') + kPassOpen + scrambledPassword + kPassClose;
}

QString savedNickName(const QString& entry)
{
    // The result is used as a 1-based position with 0 meaning absent, so the open - 1 characters
    // before "[PASS]" are the nick and the gap.
    const int open = text::instr1(entry, kPassOpen);
    if (open == 0)
        return QString();
    QString nick = text::left(entry, open - 1);
    const QString gap(kSavedNickGap, u' ');
    // Only an exact 70-space run is removed: for "Ana" plus 70 spaces, open is 74, the left 73
    // characters end in the gap and "Ana" remains; fewer spaces stay part of the nick.
    if (nick.endsWith(gap))
        nick.chop(kSavedNickGap);
    return nick;
}

FrmConexion::FrmConexion(irc::ConnectionState& connection, SettingsStore& settings, platform::Dialogs& dialogs,
                         platform::SecretStore& secrets, Actions actions, QString filesFolder, QObject* parent)
    : QObject(parent),
      connection_(connection),
      settings_(settings),
      dialogs_(dialogs),
      secrets_(secrets),
      actions_(std::move(actions)),
      folder_(std::move(filesFolder))
{
}

QString FrmConexion::nicksPath() const
{
    return QDir(folder_).filePath(QString::fromLatin1(kNicksFileName));
}

QString FrmConexion::serverListPath() const
{
    return QDir(folder_).filePath(QString::fromLatin1(kServerListFileName));
}

void FrmConexion::reloadServerList()
{
    ServerListLoad load = readServerListFile(serverListPath());
    if (load.fatal()) {
        // Ending the program here would end the chat in use over a typing slip.
        const QString where = load.fileMissing
                                  ? QStringLiteral("no se pudo abrir")
                                  : QString(QStringLiteral("tiene un error en la secci\u00f3n ") + load.fatalSection);
        dialogs_.messageBox({QStringLiteral("El archivo ") + serverListPath() + u' ' + where +
                                 QStringLiteral(".\nSe sigue usando la lista de servidores le\u00edda antes."),
                             QStringLiteral("Error en archivo!"), platform::BoxIcon::Warning});
        return;
    }
    // The notice about areas past the table's end, once per new count.
    if (load.skippedSections > 0 && load.skippedSections != servers_.skippedSections)
        reportServerListProblems(load, serverListPath(), dialogs_, actions_.quit);
    // The choice is carried by name because indices may shift in the new file; value() gives a
    // null text for an out-of-range index, which maps to -1 like a vanished name.
    const QString chosen = selectedServer_ >= 0 ? servers_.ServerNames.value(selectedServer_) : QString();
    servers_ = std::move(load);
    selectedServer_ = chosen.isNull() ? -1 : int(servers_.ServerNames.indexOf(chosen));
    if (selectedServer_ >= 0) {
        showServer(selectedServer_);
    } else {
        List2_.clear();
        cmbServer_.clear();
        Text1_.clear();
        txtPort_.clear();
        Text2_.clear();
    }
    emit changed();
}

QString FrmConexion::secretKey(const QString& nick) const
{
    return QStringLiteral("SavedNick/") + nick;
}

bool FrmConexion::Form_Load()
{
    const UserSettings& s = settings_.settings();
    // The password last: filling the nick box empties it.
    setTxtNick(s.Nick);
    setTxtAlt(s.Alterno);
    setTxtPass(s.Password);

    // On a fatal file reportServerListProblems returns true and the nick list is never read.
    servers_ = readServerListFile(serverListPath());
    const bool fatal = reportServerListProblems(servers_, serverListPath(), dialogs_, actions_.quit);
    emit changed();
    if (fatal)
        return false;

    LoadList(Nicks_, nicksPath(), dialogs_);
    movePasswordsToKeyring();
    emit changed();
    return true;
}

void FrmConexion::movePasswordsToKeyring()
{
    QPointer<FrmConexion> self(this);
    for (const QString& entry : std::as_const(Nicks_)) {
        const int open = text::instr1(entry, kPassOpen);
        // When "[/PASS]" is missing (close 0) or right after "[PASS]" the entry is skipped: open
        // 74 gives start 80, and close 80 means an empty password.
        const int close = open ? text::instr1(entry, kPassClose, open + kPassOpen.size()) : 0;
        const int start = open + kPassOpen.size();
        if (open == 0 || close - start <= 0)
            continue;
        const QString nick = savedNickName(entry);
        // XorScramble with the same key turns the stored part back into the password, as
        // Nicks_Click also does.
        const QString password = XorScramble(text::mid1(entry, start, close - start), kSavedNickPasswordKey);
        secrets_.writeSecret(secretKey(nick), password, [self, entry, nick](bool ok) {
            if (!self || !ok)
                return;  // the file keeps the old entry until the keyring takes it
            // The entry is found again by its text, since entries may have been appended
            // meanwhile; if it is gone nothing is saved.
            const qsizetype at = self->Nicks_.indexOf(entry);
            if (at < 0)
                return;
            self->Nicks_[at] = savedNickEntry(nick);
            SaveList(self->Nicks_, self->nicksPath(), self->dialogs_);
            emit self->changed();
        });
    }
}

void FrmConexion::setTxtNick(const QString& text)
{
    txtNick_ = text;
    TxtPass_.clear();
    connection_.CurrentNick = text::trimSpaces(text);
    // Each change raises the count so Nicks_Click can drop a keyring answer meant for an earlier
    // nick.
    ++nickEdits_;
    emit changed();
}

void FrmConexion::setTxtAlt(const QString& text)
{
    txtAlt_ = text;
    emit changed();
}

void FrmConexion::setTxtPass(const QString& text)
{
    TxtPass_ = text;
    emit changed();
}

bool FrmConexion::txtPortAccepts(QChar key)
{
    return (key >= u'0' && key <= u'9') || key == QChar(8);
}

void FrmConexion::setTxtPort(const QString& text)
{
    // Non-digits are dropped and four digits kept at most: "66a67" becomes "6667", "12345" becomes
    // "1234".
    QString digits;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    txtPort_ = digits.left(4);
    emit changed();
}

void FrmConexion::List1_Click(int index)
{
    // showServer indexes ServerList without checking, so the bound is checked here.
    if (index < 0 || index >= servers_.ServerList.size())
        return;
    selectedServer_ = index;
    showServer(index);
    connection_.ProfileUrl = servers_.ServerList[index].ProfileUrl;
    connection_.CurrentNick = text::trimSpaces(txtNick_);
    connection_.AlternateNick = text::trimSpaces(txtAlt_);
    emit changed();
}

void FrmConexion::showServer(int index)
{
    const ServerEntry& server = servers_.ServerList[index];
    List2_.clear();
    for (const RoomEntry& room : server.Rooms)
        List2_.append(room.Name);
    cmbServer_ = server.Host;
    Text1_ = server.Host;
    txtPort_ = QString::number(server.Port);
    Text2_ = server.ProfileUrl;
}

void FrmConexion::List2_Click(int index)
{
    if (index < 0 || index >= List2_.size())
        return;
    const QString room = List2_[index];
    irc::ConnectionState& c = connection_;
    // Secondary windows close only when the typed host differs from the server in use, so changing
    // rooms on one server keeps them.
    if (text::trimSpaces(cmbServer_) != c.CurrentServer && actions_.Cierra_Todas)
        actions_.Cierra_Todas();
    if (c.IsConnected && actions_.closeSocket)
        actions_.closeSocket();
    // Room " Amigos " gives "#amigos".
    c.CurrentChannel = QStringLiteral("#") + text::trimSpaces(room).toLower();
    c.CurrentServer = text::trimSpaces(cmbServer_);
    bool portOk = false;
    const short port = text::trimSpaces(txtPort_).toShort(&portOk);
    // A box that does not parse as a short, such as an empty one, leaves the previous port in
    // place.
    if (portOk)
        c.CurrentPort = port;
    // TLS belongs to the chosen server; a host typed by hand is plain.
    c.UseTls = selectedServer_ >= 0 && selectedServer_ < servers_.ServerList.size() &&
               servers_.ServerList[selectedServer_].UseTls &&
               servers_.ServerList[selectedServer_].Host == c.CurrentServer;
    txtChannel_ = QStringLiteral("#") + room.toLower();
    if (actions_.setMainDocument)
        actions_.setMainDocument(QStringLiteral("<font color=silver><b>Conectando [ ") + c.CurrentChannel.mid(1) +
                                 QStringLiteral(" ]</b></font></center><br>"));
    if (actions_.clearLists)
        actions_.clearLists();
    // cmdOk_Click returns while this flag is false, so choosing a room is what enables connecting.
    cmdOkEnabled_ = true;
    c.CurrentPassword = text::trimSpaces(TxtPass_);
    emit changed();
    cmdOk_Click();
    if (actions_.clearStatus)
        actions_.clearStatus();
    if (actions_.muestrausers)
        actions_.muestrausers();
}

void FrmConexion::cmdOk_Click()
{
    if (!cmdOkEnabled_)
        return;
    UserSettings& s = settings_.settings();
    s.Nick = txtNick_;
    s.Alterno = txtAlt_;
    s.Password = TxtPass_;
    settings_.SaveSettings();
    emit hideRequested();
    if (actions_.connect)
        actions_.connect();
}

void FrmConexion::Command1_Click()
{
    // The flag is cleared after one save, so each dialog object saves at most one nick.
    if (!Command1Enabled_)
        return;
    const QString entry = savedNickEntry(txtNick_);
    const QString problem = listEntryProblem(entry);
    if (!problem.isEmpty()) {
        dialogs_.messageBox({problem, QStringLiteral("Guardar Nick"), platform::BoxIcon::Warning});
        return;
    }
    const QString nick = txtNick_;
    // The run copy is stored before the keyring write so Nicks_Click still finds the password if
    // the keyring fails.
    runPasswords_.insert(nick, TxtPass_);
    QPointer<FrmConexion> self(this);
    secrets_.writeSecret(secretKey(nick), TxtPass_, [self](bool ok) {
        // Only a failure is reported, and only the first one of the run.
        if (!self || ok || self->toldKeyring_)
            return;
        self->toldKeyring_ = true;
        self->dialogs_.messageBox({QStringLiteral("El llavero del escritorio no responde: la contrase\u00f1a de este "
                                                  "nick solo se recuerda durante esta sesion."),
                                   QStringLiteral("Guardar Nick"), platform::BoxIcon::Warning});
    });
    Nicks_.append(entry);
    SaveList(Nicks_, nicksPath(), dialogs_);
    Command1Enabled_ = false;
    emit changed();
}

void FrmConexion::Nicks_Click(int index)
{
    if (index < 0 || index >= Nicks_.size())
        return;
    const QString entry = Nicks_[index];
    // "Ana" with its gap gives "Ana" and 12 spaces, trimmed for the connection state; setTxtNick
    // also empties the password box and raises nickEdits_.
    setTxtNick(text::left(entry, kNickBoxChars));
    const int open = text::instr1(entry, kPassOpen);
    if (open == 0)
        return;
    const int start = open + kPassOpen.size();
    const int close = text::instr1(entry, kPassClose, start);
    if (close == 0)
        return;
    if (close - start > 0) {
        // An old entry still holding its scrambled password.
        setTxtPass(XorScramble(text::mid1(entry, start, close - start), kSavedNickPasswordKey));
        return;
    }
    const QString nick = savedNickName(entry);
    if (runPasswords_.contains(nick)) {
        setTxtPass(runPasswords_.value(nick));
        return;
    }
    // Taken after setTxtNick above, so only a nick change after this click discards the answer.
    const int edit = nickEdits_;
    QPointer<FrmConexion> self(this);
    secrets_.readSecret(secretKey(nick), [self, edit](bool ok, const QString& value) {
        // A nick typed meanwhile owns the password box.
        if (!self || !ok || self->nickEdits_ != edit)
            return;
        self->setTxtPass(value);
    });
}

}  // namespace quibra::config
