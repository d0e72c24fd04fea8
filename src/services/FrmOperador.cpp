/*
 * Turns the operator buttons into MODE, KICK and INVITE lines for the room held in the
 * connection's CurrentChannel, sent through the host. Nicks made operator go to list1_ and banned
 * nicks to list2_, so a click on an entry followed by its "Remover" sends the opposite mode.
 * ensureLoaded resets the boxes and lists the first time anything touches the window after a
 * close. close wipes the same state, so the next load starts empty.
 */
#include "services/FrmOperador.h"

namespace quibra::services {

using platform::BoxButtons;
using platform::BoxIcon;

FrmOperador::FrmOperador(ServiceHost& host, QObject* parent) : QObject(parent), host_(host) {}

void FrmOperador::ensureLoaded()
{
    if (loaded_)
        return;
    loaded_ = true;
    list1_.clear();
    list2_.clear();
    list1Index_ = 0;
    list1Text_.clear();
    list2Index_ = 0;
    list2Text_.clear();
    remover2Enabled_ = false;
    text1_.clear();
    text2_.clear();
    // The invite room box holds the current room without its first character, e.g. "#Madrid"
    // becomes "Madrid"; Invitar_Click puts the "#" back.
    text3_ = room().mid(1);
}

void FrmOperador::show()
{
    // Taken before ensureLoaded, which already fills the room box on a fresh load; only a window
    // loaded earlier needs the refresh below.
    const bool wasLoaded = loaded_;
    ensureLoaded();
    // Loaded out of sight (a click in the user list), possibly rooms ago:
    // the room to invite to is the current one when the window appears.
    if (wasLoaded && !shown_)
        text3_ = room().mid(1);
    shown_ = true;
    emit changed();
    emit showRequested();
}

void FrmOperador::close()
{
    // Closing a window that is neither loaded nor shown emits nothing.
    if (!loaded_ && !shown_)
        return;
    loaded_ = false;
    shown_ = false;
    list1_.clear();
    list2_.clear();
    text1_.clear();
    text2_.clear();
    text3_.clear();
    list1Text_.clear();
    list2Text_.clear();
    list1Index_ = list2Index_ = 0;
    remover2Enabled_ = false;
    emit changed();
    emit closeRequested();
}

void FrmOperador::setText1(const QString& text)
{
    ensureLoaded();
    // Both boxes take the typed user, so the call is skipped only when both already hold it.
    if (text1_ == text && text2_ == text)
        return;
    text1_ = text;
    text2_ = text;
    emit changed();
}

void FrmOperador::setText2(const QString& text)
{
    ensureLoaded();
    if (text2_ == text)
        return;
    text2_ = text;
    emit changed();
}

void FrmOperador::setText3(const QString& text)
{
    ensureLoaded();
    if (text3_ == text)
        return;
    text3_ = text;
    emit changed();
}

void FrmOperador::Operadores_Click()
{
    ensureLoaded();
    // The user box goes out as typed and is stored as one entry, so its Remover sends back exactly
    // the same text.
    host_.send(QStringLiteral("MODE ") + room() + QStringLiteral(" +oooo ") + text1_);
    list1_.append(text1_);
    emit changed();
}

void FrmOperador::Banear_Click()
{
    ensureLoaded();
    host_.send(QStringLiteral("MODE ") + room() + QStringLiteral(" +b ") + text1_);
    list2_.append(text1_);
    emit changed();
}

void FrmOperador::Expulsar_Click()
{
    ensureLoaded();
    // A kick leaves nothing in either list to undo.
    host_.send(QStringLiteral("KICK ") + room() + QStringLiteral(" ") + text1_);
}

void FrmOperador::Invitar_Click()
{
    ensureLoaded();
    // The invite room box has no "#", so one is added here.
    host_.send(QStringLiteral("INVITE ") + text2_ + QStringLiteral(" #") + text3_);
}

void FrmOperador::List1_Click(int index)
{
    // An index outside the list leaves the last selection as it was.
    if (index < 0 || index >= list1_.size())
        return;
    list1Index_ = index;
    list1Text_ = list1_.at(index);
    emit changed();
}

void FrmOperador::List2_Click(int index)
{
    if (index < 0 || index >= list2_.size())
        return;
    list2Index_ = index;
    list2Text_ = list2_.at(index);
    // Only the ban list enables its "Remover" button on a click.
    remover2Enabled_ = true;
    emit changed();
}

void FrmOperador::RemoverOperador_Click()
{
    // Needs an entry clicked since the last removal: the text is cleared below until the next
    // click.
    if (list1_.isEmpty() || list1Text_.isEmpty() || list1Index_ >= list1_.size())
        return;
    host_.send(QStringLiteral("MODE ") + room() + QStringLiteral(" -oooo ") + list1Text_);
    list1_.removeAt(list1Index_);
    // The entry is gone: a second click must not undo its neighbour.
    list1Index_ = 0;
    list1Text_.clear();
    emit changed();
}

void FrmOperador::RemoverBan_Click()
{
    if (list2_.isEmpty() || list2Text_.isEmpty() || list2Index_ >= list2_.size())
        return;
    host_.send(QStringLiteral("MODE ") + room() + QStringLiteral(" -b ") + list2Text_);
    list2_.removeAt(list2Index_);
    list2Index_ = 0;
    list2Text_.clear();
    emit changed();
}

void FrmOperador::Expulsa(QString kickchannel, const QString& kicknick)
{
    // Only the KICK line is shortened; the caller's room (the current room) is
    // a copy and stays as it was, so later lines still name the joined room.
    kickchannel.replace(QStringLiteral("Costa Rica"), QStringLiteral("Costa"));
    // replace acts on every occurrence, e.g. "#Costa Rica" becomes "#Costa".
    kickchannel.replace(QStringLiteral("Puerto Rico"), QStringLiteral("Puerto"));
    kickchannel.replace(QStringLiteral("Republica Dominicana"), QStringLiteral("Republica"));
    host_.send(QStringLiteral("KICK ") + kickchannel + QStringLiteral(" ") + kicknick);
}

void FrmOperador::SacarA(const QString& nick)
{
    // Checked before anything is sent, so a non-operator sends neither kick nor ban.
    if (!host_.connection().IsOperator) {
        host_.dialogs().messageBox(
            {QStringLiteral("Debes Estar en Modo de Operador."), QString(), BoxIcon::None, BoxButtons::Ok}, {});
        return;
    }
    if (nick.isEmpty())
        return;
    Expulsa(room(), nick);
    // Must come before the append: a first load empties list2_ and would drop this nick.
    ensureLoaded();
    list2_.append(nick);
    emit changed();
    // The ban names the room unshortened, unlike the kick sent above.
    host_.send(QStringLiteral("MODE ") + room() + QStringLiteral(" +b ") + nick);
}

bool FrmOperador::commandBoxFocused(const QString& text)
{
    // Both a connected socket and the exact, case-sensitive text "/SHoW OPER" are needed to open
    // the window.
    if (!host_.socketConnected() || !text.contains(QStringLiteral("/SHoW OPER")))
        return false;
    show();
    return true;
}

}  // namespace quibra::services
