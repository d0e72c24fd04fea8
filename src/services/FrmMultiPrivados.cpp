#include "services/FrmMultiPrivados.h"

#include "common/Text.h"

namespace quibra::services {

FrmMultiPrivados::FrmMultiPrivados(ServiceHost& host, QObject* parent)
    : QObject(parent), host_(host), Timer1_(host.clock().createTimer())
{
    connect(Timer1_.get(), &platform::Timer::timeout, this, &FrmMultiPrivados::Timer1_Timer);
}

FrmMultiPrivados::~FrmMultiPrivados() = default;

QStringList FrmMultiPrivados::Combo1Items()
{
    QStringList items;
    for (int i = 1; i <= 20; ++i)
        items.append(QString::number(i));
    return items;
}

int FrmMultiPrivados::pauseMs(const QString& text)
{
    // A pause under a second (or no number at all) would send as fast as the
    // server lets us: exactly what the pause is there to prevent.
    bool ok = false;
    const int seconds = text::trimSpaces(text).toInt(&ok);
    if (!ok || seconds < 1)
        return 1000;
    return qMin(seconds, kMaxPauseSeconds) * 1000;
}

void FrmMultiPrivados::show()
{
    if (!loaded_)
        Form_Load();
    emit showRequested();
}

void FrmMultiPrivados::Form_Load()
{
    loaded_ = true;
    // A new window's timer starts with the first interval.
    interval_ = kFirstIntervalMs;
    toRest();
    setText1(QString());
    setCombo1(QStringLiteral("10"));
    Actualiza_Usuarios();
}

void FrmMultiPrivados::closed()
{
    loaded_ = false;
    // Messages must not keep going out from a window that is gone.
    toRest();
}

void FrmMultiPrivados::setText1(const QString& text)
{
    if (Text1_ == text)
        return;
    Text1_ = text;
    emit text1Changed();
}

void FrmMultiPrivados::setCombo1(const QString& text)
{
    if (Combo1_ == text)
        return;
    Combo1_ = text;
    emit combo1Changed();
}

void FrmMultiPrivados::setTicked(int row, bool ticked)
{
    if (row < 0 || row >= rows_.size() || rows_[row].ticked == ticked)
        return;
    rows_[row].ticked = ticked;
    emit rowChanged(row);
}

bool FrmMultiPrivados::isRunning() const
{
    return Timer1_->isActive();
}

void FrmMultiPrivados::setRows(const QStringList& nicks)
{
    rows_.clear();
    rows_.reserve(nicks.size());
    for (const QString& nick : nicks)
        rows_.append({nick, false});
    emit listChanged();
}

void FrmMultiPrivados::Actualiza_Usuarios()
{
    setRows(host_.mainRoomNicks());
}

void FrmMultiPrivados::actualizarSalaPrincipalClicked()
{
    Actualiza_Usuarios();
}

void FrmMultiPrivados::actualizarTodosClicked()
{
    setRows(host_.roomWindowNicks());
}

void FrmMultiPrivados::seleccionarTodosClicked()
{
    Actualiza_Usuarios();
    for (Row& row : rows_)
        row.ticked = true;
    emit listChanged();
}

void FrmMultiPrivados::seleccionarNingunoClicked()
{
    for (Row& row : rows_)
        row.ticked = false;
    emit listChanged();
}

void FrmMultiPrivados::enviarMensajesClicked()
{
    int ticked = 0;
    for (const Row& row : std::as_const(rows_))
        ticked += row.ticked ? 1 : 0;
    if (ticked == 0)
        return;
    progressMax_ = ticked;
    // The timer keeps the interval it was last given.
    Timer1_->start(interval_);
    emit stateChanged();
}

void FrmMultiPrivados::toRest()
{
    position_ = 0;
    sendEnabled_ = true;
    Timer1_->stop();
    progressMax_ = kRestMaximum;
    progressValue_ = 0;
    emit stateChanged();
}

void FrmMultiPrivados::Timer1_Timer()
{
    // The pause as it stands now: a change during a run counts from here.
    interval_ = pauseMs(Combo1_);
    Timer1_->start(interval_);
    const int count = int(rows_.size());
    // The list was refreshed to fewer rows than the walk has passed: the
    // walk cannot go on, so the run ends instead of ticking forever.
    if (count < position_) {
        toRest();
        return;
    }
    ++position_;
    progressValue_ = qMin(position_, progressMax_);
    if (position_ > count) {
        toRest();
        return;
    }
    const Row& row = rows_[position_ - 1];
    if (row.ticked) {
        recipient_ = row.nick;
        host_.SendMsg(Text1_, recipient_);
    }
    // SendMsg may have ended the run (the window closed under it).
    if (Timer1_->isActive() && position_ <= int(rows_.size()))
        sendEnabled_ = false;
    emit stateChanged();
}

}  // namespace quibra::services
