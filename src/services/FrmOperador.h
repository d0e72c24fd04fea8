#pragma once
// "Moderar Canal": a room operator's tools. Turns the buttons into MODE, KICK
// and INVITE lines for the current room and keeps the nicks made operator and
// the nicks banned while the window is loaded, so either can be undone.
//
// The window is loaded when it is shown or when another part of the client
// writes into it (the main user list fills the user box, "Sacar a :" adds a
// ban) and unloaded when the user closes it: the next load starts empty.

#include "services/ServiceHost.h"

#include <QObject>
#include <QStringList>

namespace quibra::services {

class FrmOperador : public QObject {
    Q_OBJECT
public:
    explicit FrmOperador(ServiceHost& host, QObject* parent = nullptr);

    bool isLoaded() const { return loaded_; }
    bool isShown() const { return shown_; }
    // "Opera Sala", "Operador": loads the window when needed and shows it.
    void show();
    // The user closed the window: everything in it is forgotten.
    void close();

    QString Text1() const { return text1_; }  // "Usuario:"
    QString Text2() const { return text2_; }  // "Invitar a :"
    QString Text3() const { return text3_; }  // "Canal:"
    const QStringList& List1() const { return list1_; }  // made operator
    const QStringList& List2() const { return list2_; }  // banned
    // The entry last clicked in each list: its index and its text.
    int list1Index() const { return list1Index_; }
    QString list1Text() const { return list1Text_; }
    int list2Index() const { return list2Index_; }
    QString list2Text() const { return list2Text_; }
    // The "Remover" under List2 is enabled by a click in that list.
    bool remover2Enabled() const { return remover2Enabled_; }

    // Typing the user also fills the user to invite.
    void setText1(const QString& text);
    void setText2(const QString& text);
    void setText3(const QString& text);

    void Operadores_Click();
    void Banear_Click();
    void Expulsar_Click();
    void Invitar_Click();
    void List1_Click(int index);
    void List2_Click(int index);
    // "Remover" under each list: undoes the remembered entry.
    void RemoverOperador_Click();
    void RemoverBan_Click();

    // Kicks `kicknick` out of `kickchannel`, with the long country names of a
    // few rooms shortened as the network names them.
    void Expulsa(QString kickchannel, const QString& kicknick);
    // "Sacar a :" of the main user list: kick and ban, for a room operator only.
    void SacarA(const QString& nick);
    // The command box got the focus with `text` in it; true when it held the
    // word that opens this window (the box is then emptied).
    bool commandBoxFocused(const QString& text);

signals:
    void changed();
    void showRequested();
    void closeRequested();

private:
    void ensureLoaded();
    QString room() const { return host_.connection().CurrentChannel; }

    ServiceHost& host_;
    bool loaded_ = false;
    bool shown_ = false;
    QString text1_;
    QString text2_;
    QString text3_;
    QStringList list1_;
    QStringList list2_;
    int list1Index_ = 0;
    QString list1Text_;
    int list2Index_ = 0;
    QString list2Text_;
    bool remover2Enabled_ = false;
};

}  // namespace quibra::services
