#include "services/FrmFavoritos.h"

#include "common/Text.h"
#include "config/ListFile.h"

#include <QDir>

namespace quibra::services {

namespace {

const QString kChanOpen = QStringLiteral("<chan>");
const QString kChanClose = QStringLiteral("</chan>");
const QString kSrvOpen = QStringLiteral("<srv>");
const QString kSrvClose = QStringLiteral("</srv>");
const QString kPortOpen = QStringLiteral("<port>");
const QString kPortClose = QStringLiteral("</port>");

// The text between the first `open` and the next `close`, trimmed; empty
// when either marker is missing.
QString between(const QString& entry, const QString& open, const QString& close)
{
    const qsizetype start = entry.indexOf(open);
    if (start < 0)
        return QString();
    const qsizetype from = start + open.size();
    const qsizetype end = entry.indexOf(close, from);
    if (end < 0)
        return QString();
    return text::trimSpaces(entry.mid(from, end - from));
}

}  // namespace

QString favouriteEntry(const QString& room, const QString& server, quint16 port)
{
    return room.mid(1) + QString(kFavouriteGap, u' ') + kChanOpen + room + kChanClose + kSrvOpen + server +
           kSrvClose + kPortOpen + QString::number(port) + kPortClose;
}

std::optional<FavouriteTarget> parseFavourite(const QString& entry)
{
    FavouriteTarget target;
    target.room = between(entry, kChanOpen, kChanClose);
    target.server = between(entry, kSrvOpen, kSrvClose);
    const QString port = between(entry, kPortOpen, kPortClose);
    if (target.room.isEmpty() || target.server.isEmpty() || port.isEmpty())
        return std::nullopt;
    // Digits only: no sign, no blanks inside.
    for (QChar c : port) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const uint number = port.toUInt(&ok);
    if (!ok || number < 1 || number > 65535)
        return std::nullopt;
    target.port = quint16(number);
    return target;
}

QString favouriteCaption(const QString& entry)
{
    const qsizetype chan = entry.indexOf(kChanOpen);
    if (chan < 0)
        return entry;
    QString name = entry.left(chan);
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

FrmFavoritos::FrmFavoritos(ServiceHost& host, QString filesFolder, QObject* parent)
    : QObject(parent), host_(host), folder_(std::move(filesFolder))
{
}

QString FrmFavoritos::listPath() const
{
    return QDir(folder_).filePath(QString::fromLatin1(kFavouritesFileName));
}

void FrmFavoritos::show()
{
    if (!loaded_)
        Form_Load();
    emit showRequested();
}

void FrmFavoritos::Form_Load()
{
    loaded_ = true;
    selected_ = 0;
    Text2_.clear();
    Text3_.clear();
    Text4_.clear();
    lstCanales_.clear();
    config::LoadList(lstCanales_, listPath(), host_.dialogs());
    emit listChanged();
    roomBoxChanged();
}

void FrmFavoritos::closed()
{
    loaded_ = false;
}

void FrmFavoritos::roomBoxChanged()
{
    const QString room = host_.txtChannel().mid(1);
    if (room == Text1_)
        return;
    Text1_ = room;
    emit text1Changed();
}

void FrmFavoritos::save()
{
    config::SaveList(lstCanales_, listPath(), host_.dialogs());
}

void FrmFavoritos::Agrega_Click()
{
    const irc::ConnectionState& c = host_.connection();
    const QString entry = favouriteEntry(c.CurrentChannel, c.CurrentServer, quint16(c.CurrentPort));
    // An entry the file cannot hold would make every later save refuse.
    const QString problem = config::listEntryProblem(entry);
    if (!problem.isEmpty()) {
        host_.dialogs().messageBox({problem, QStringLiteral("Error"), platform::BoxIcon::Critical});
        return;
    }
    lstCanales_.append(entry);
    emit listChanged();
    save();
}

void FrmFavoritos::Remover_Click()
{
    // The remembered entry may be gone already (removed before): then there is nothing to remove.
    if (selected_ < 0 || selected_ >= lstCanales_.size())
        return;
    lstCanales_.removeAt(selected_);
    emit listChanged();
    // Saved at once, or the entry would come back at the next load.
    save();
}

void FrmFavoritos::lstCanales_Click(int index)
{
    if (index < 0 || index >= lstCanales_.size())
        return;
    selected_ = index;
    // Nothing changes unless the entry names a room, a server and a port:
    // a broken line must not end the connection in use.
    const std::optional<FavouriteTarget> target = parseFavourite(lstCanales_[index]);
    if (!target)
        return;
    Text2_ = target->room;
    Text3_ = target->server;
    Text4_ = QString::number(target->port);
    irc::ConnectionState& c = host_.connection();
    const auto [nick, alternate] = host_.conexionNicks();
    c.CurrentNick = text::trimSpaces(nick);
    c.AlternateNick = text::trimSpaces(alternate);
    // Nuevo_Canal empties the main user list.
    host_.Nuevo_Canal(target->room, target->server, target->port);
}

}  // namespace quibra::services
