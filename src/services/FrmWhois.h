#pragma once
// "Quien es": what the server told about one user, and joining one of the
// rooms it listed. The window draws these boxes and forwards clicks.

#include "irc/IrcContext.h"
#include "services/ServiceHost.h"

#include <QObject>
#include <QStringList>

namespace quibra::services {

class FrmWhois : public QObject {
    Q_OBJECT
public:
    explicit FrmWhois(ServiceHost& host, QObject* parent = nullptr);

    QString caption() const { return caption_; }
    QString Text1() const { return text1_; }  // "Cliente:": the real name
    QString Text3() const { return text3_; }  // "Servidor:"
    QString Text4() const { return text4_; }  // "Ip:"
    QString Text5() const { return text5_; }  // "Estado:"
    // "Canales:": the rooms, without "#", "@" or "+".
    const QStringList& List1() const { return list1_; }

    // "Ip:" keeps what follows the user name: the part from the first blank on.
    void setText4(const QString& text);
    // The rooms separated by "|": each piece, trimmed, becomes an entry of List1.
    void setText2(const QString& rooms);

    // The end of a whois: the boxes take its fields and the window shows.
    void showWhois(const irc::ReplyEvents::Whois& result);

    // A click on a room of List1 joins it.
    void List1_Click(int index);

signals:
    void changed();
    void showRequested();

private:
    ServiceHost& host_;
    QString caption_;
    QString text1_;
    QString text3_;
    QString text4_;
    QString text5_ = QStringLiteral("No Disponible");
    QStringList list1_;
};

}  // namespace quibra::services
