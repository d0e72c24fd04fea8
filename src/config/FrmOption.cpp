/*
 * Holds the options dialog's control state and writes it through to the shared OptionSwitches.
 * Static tables give the captions, the buttons of each group and the tab of each control. The
 * constructor copies the switches into ticked_ and selected_, and setTicked and choose update both
 * the array and the switch before emitting changed. The slider and the main window's volume bar
 * stay in step: sliderMoved asks the bar through volumeRequested, while setVolumeFromBar follows
 * the bar without asking back.
 */
#include "config/FrmOption.h"

#include <algorithm>

namespace quibra::config {

namespace {

// For 50 this gives "Volumen 50%".
QString volumeText(int value)
{
    return QStringLiteral("Volumen ") + QString::number(value) + QStringLiteral("%");
}

}  // namespace

QString FrmOption::tabCaption(Tab tab)
{
    switch (tab) {
    case Tab::Mensajes:
        return QStringLiteral("Mensajes");
    case Tab::Privados:
        return QStringLiteral("Privados");
    case Tab::General:
        return QStringLiteral("General");
    }
    // Reached only for a value outside the enumerators, which gets an empty caption.
    return {};
}

QString FrmOption::checkCaption(Check check)
{
    switch (check) {
    case Check::Check1:
        return QStringLiteral("Mostrar  movimiento de usuarios. (Entradas / Salidas)");
    case Check::Check2:
        return QStringLiteral("Barra de desplazamiento.");
    case Check::Check3:
        return QStringLiteral("Antiflood de mensajes publicos.");
    case Check::Check4:
        return QStringLiteral("Leer privados en ventana de chat.");
    case Check::Check5:
        return QStringLiteral("Publicar mensajes privados");
    case Check::Check6:
        return QStringLiteral("Permitir Ventanas Privadas.");
    case Check::Check7:
        return QStringLiteral("Permitir Invitaciones");
    case Check::Check8:
        return QStringLiteral("Publicar lo que escucho");
    case Check::Check9:
        return QStringLiteral("Mostrar lo que escucho en Messenger");
    case Check::Check10:
        return QStringLiteral("Separar Mensajes");
    case Check::Check11:
        return QStringLiteral("Molestar al que use mayusculas");
    case Check::Check12:
        return QStringLiteral("Alerta de Mensajes Privados");
    case Check::Check13:
        return QStringLiteral("Alerta Privados en Chat");
    case Check::MostrarHora:
        return QStringLiteral("Mostrar hora");
    case Check::GuardarRegistros:
        return QStringLiteral("Guardar registros");
    case Check::Notificaciones:
        return QStringLiteral("Notificaciones de escritorio");
    }
    return {};
}

QStringList FrmOption::groupCaptions(Group group)
{
    switch (group) {
    case Group::VerPriv:
    case Group::PubPriv:
        return {QStringLiteral("Sala Principal"), QStringLiteral("Solo Salas Secundarias"),
                QStringLiteral("Todas Las Salas")};
    case Group::Donde:
        return {QStringLiteral("Sala Principal"), QStringLiteral("Salas Secundarias"),
                QStringLiteral("Todas las salas")};
    // The font buttons read "1" to "8"; choose maps button i to size i + 1, and their count bounds
    // the buttons choose accepts.
    case Group::Fuente: {
        QStringList sizes;
        for (int size = 1; size <= 8; ++size)
            sizes.append(QString::number(size));
        return sizes;
    }
    case Group::Option1:
        return {QStringLiteral("Normal"), QStringLiteral("Mayuscula Inicial"), QStringLiteral("Minuscula")};
    }
    return {};
}

// Each of the 16 checks has a tab: five on Privados, six on Mensajes and five on General.
FrmOption::Tab FrmOption::tabOf(Check check)
{
    switch (check) {
    case Check::Check4:
    case Check::Check5:
    case Check::Check6:
    case Check::Check12:
    case Check::Check13:
        return Tab::Privados;
    case Check::Check1:
    case Check::Check2:
    case Check::Check3:
    case Check::Check10:
    case Check::MostrarHora:
    case Check::GuardarRegistros:
        return Tab::Mensajes;
    case Check::Check7:
    case Check::Check8:
    case Check::Check9:
    case Check::Check11:
    case Check::Notificaciones:
        return Tab::General;
    }
    return Tab::General;
}

FrmOption::Tab FrmOption::tabOf(Group group)
{
    switch (group) {
    case Group::VerPriv:
    case Group::PubPriv:
        return Tab::Privados;
    case Group::Fuente:
    case Group::Option1:
        return Tab::Mensajes;
    case Group::Donde:
        return Tab::General;
    }
    return Tab::General;
}

// volumeCaption_ can be built from slider_ in the initializer list because slider_ is declared
// first and already holds its default of 50.
FrmOption::FrmOption(irc::OptionSwitches& options, QObject* parent)
    : QObject(parent), options_(options), volumeCaption_(volumeText(slider_))
{
    const irc::OptionSwitches& o = options_;
    auto set = [this](Check check, bool ticked) { ticked_[index(check)] = ticked; };
    set(Check::Check1, o.ShowUserMovement);
    set(Check::Check2, o.AutoScroll);
    set(Check::Check3, o.PublicAntiflood);
    set(Check::Check4, o.ReadPrivatesInChat);
    set(Check::Check5, o.PublishPrivates);
    set(Check::Check6, o.AllowPrivateWindows);
    set(Check::Check7, o.AllowInvitations);
    set(Check::Check8, o.PublishListening);
    set(Check::Check9, o.ShowInMessenger);
    set(Check::Check10, o.SeparateMessages != 0);
    set(Check::Check11, o.ComplainAboutCapitals);
    set(Check::Check12, o.PrivateAlert);
    set(Check::Check13, o.AlertPrivatesInChat);
    set(Check::MostrarHora, o.ShowTime);
    set(Check::GuardarRegistros, o.SaveLogs);
    set(Check::Notificaciones, o.DesktopNotifications);
    selected_[index(Group::VerPriv)] = o.VerPriv;
    selected_[index(Group::PubPriv)] = o.PubPriv;
    selected_[index(Group::Donde)] = o.Donde;
    // FontSize becomes a button index clamped to the eight buttons: 3 gives button 2, 12 gives 7
    // and 0 gives 0.
    selected_[index(Group::Fuente)] = std::clamp(o.FontSize, 1, 8) - 1;
    // The writing style starts with no button chosen.
    selected_[index(Group::Option1)] = -1;
}

// Maps each check to its single switch; within this class setTicked is the only caller.
void FrmOption::writeSwitch(Check check, bool ticked)
{
    irc::OptionSwitches& o = options_;
    switch (check) {
    case Check::Check1:
        o.ShowUserMovement = ticked;
        break;
    case Check::Check2:
        o.AutoScroll = ticked;
        break;
    case Check::Check3:
        o.PublicAntiflood = ticked;
        break;
    case Check::Check4:
        o.ReadPrivatesInChat = ticked;
        break;
    case Check::Check5:
        o.PublishPrivates = ticked;
        break;
    case Check::Check6:
        o.AllowPrivateWindows = ticked;
        break;
    case Check::Check7:
        o.AllowInvitations = ticked;
        break;
    case Check::Check8:
        o.PublishListening = ticked;
        break;
    case Check::Check9:
        o.ShowInMessenger = ticked;
        break;
    case Check::Check10:
        // Used as a table border width, so 1 rather than a flag.
        o.SeparateMessages = ticked ? 1 : 0;
        break;
    case Check::Check11:
        o.ComplainAboutCapitals = ticked;
        break;
    case Check::Check12:
        o.PrivateAlert = ticked;
        break;
    case Check::Check13:
        o.AlertPrivatesInChat = ticked;
        break;
    case Check::MostrarHora:
        o.ShowTime = ticked;
        break;
    case Check::GuardarRegistros:
        o.SaveLogs = ticked;
        break;
    case Check::Notificaciones:
        o.DesktopNotifications = ticked;
        break;
    }
}

void FrmOption::setTicked(Check check, bool ticked)
{
    // There is no enabling check for boxes; ticking Check4, Check5 or Check8 changes whether its
    // room group accepts clicks.
    ticked_[index(check)] = ticked;
    writeSwitch(check, ticked);
    emit changed();
}

bool FrmOption::isEnabled(Group group) const
{
    // VerPriv follows Check4, PubPriv Check5 and Donde Check8; the font and style groups are
    // always enabled.
    switch (group) {
    case Group::VerPriv:
        return isTicked(Check::Check4);
    case Group::PubPriv:
        return isTicked(Check::Check5);
    case Group::Donde:
        return isTicked(Check::Check8);
    case Group::Fuente:
    case Group::Option1:
        return true;
    }
    return true;
}

void FrmOption::choose(Group group, int button)
{
    // Out-of-range buttons and clicks on a disabled group are ignored and emit nothing; the bound
    // is the group's caption count, 3 or 8.
    if (button < 0 || button >= groupCaptions(group).size() || !isEnabled(group))
        return;
    selected_[index(group)] = button;
    irc::OptionSwitches& o = options_;
    switch (group) {
    case Group::VerPriv:
        o.VerPriv = button;
        break;
    case Group::PubPriv:
        o.PubPriv = button;
        break;
    case Group::Donde:
        o.Donde = button;
        break;
    case Group::Fuente:
        // Buttons count from 0 but sizes from 1: button 2 stores size 3.
        o.FontSize = button + 1;
        break;
    case Group::Option1:
        // WritingStyle is written only here; the constructor starts this group at -1 whatever it
        // holds.
        o.WritingStyle = button;
        break;
    }
    emit changed();
}

void FrmOption::sliderMoved(int value)
{
    // The value is clamped to 0..100, so 150 gives 100, and volumeRequested is emitted even when
    // the value is unchanged.
    slider_ = std::clamp(value, 0, 100);
    volumeCaption_ = volumeText(slider_);
    emit changed();
    emit volumeRequested(slider_);
}

void FrmOption::setVolumeFromBar(int value)
{
    const int clamped = std::clamp(value, 0, 100);
    // An unchanged value returns early and this method never emits volumeRequested, so the bar's
    // change is not sent back to it.
    if (clamped == slider_)
        return;
    slider_ = clamped;
    // The label stays in step with the slider whoever moved it.
    volumeCaption_ = volumeText(slider_);
    emit changed();
}

void FrmOption::setCurrentTab(Tab tab)
{
    // changed is emitted only on a real tab change.
    if (tab_ == tab)
        return;
    tab_ = tab;
    emit changed();
}

void FrmOption::show()
{
    // Shown again while open, it comes to the front.
    visible_ = true;
    emit visibleChanged(true);
}

void FrmOption::close()
{
    // Closing a hidden dialog emits nothing, unlike show, which always emits.
    if (!visible_)
        return;
    visible_ = false;
    emit visibleChanged(false);
}

}  // namespace quibra::config
