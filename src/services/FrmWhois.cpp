#include "services/FrmWhois.h"

namespace quibra::services {

FrmWhois::FrmWhois(ServiceHost& host, QObject* parent) : QObject(parent), host_(host) {}

void FrmWhois::setText4(const QString& text)
{
    // "user host" shows as " host". A text without a blank is kept whole
    // rather than lost.
    const int blank = text.indexOf(u' ');
    text4_ = blank < 0 ? text : text.mid(blank);
    emit changed();
}

void FrmWhois::setText2(const QString& rooms)
{
    // The server's list ends in a blank, which leaves an empty last piece: not a room.
    for (const QString& piece : rooms.split(u'|')) {
        const QString room = piece.trimmed();
        if (!room.isEmpty())
            list1_.append(room);
    }
    emit changed();
}

void FrmWhois::showWhois(const irc::ReplyEvents::Whois& result)
{
    list1_.clear();
    text1_ = result.WhoRealName;
    // Filled on every whois, also when the rooms are the same as the last
    // one's: the list was just emptied.
    setText2(result.WhoChannels);
    text3_ = result.WhoServer;
    setText4(result.WhoUserHost);
    text5_ = result.WhoRegistered;
    caption_ = QStringLiteral("Quien es ") + result.WhoNick;
    emit changed();
    emit showRequested();
}

void FrmWhois::List1_Click(int index)
{
    if (index < 0 || index >= list1_.size())
        return;
    host_.send(QStringLiteral("JOIN #") + list1_.at(index).toLower());
}

}  // namespace quibra::services
