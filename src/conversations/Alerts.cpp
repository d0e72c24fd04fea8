/*
 * Runs small desktop alerts that slide up from the bottom-right corner of the work area, wait,
 * slide back down and then go away. Alerts gives each new FrmAlert the lowest free slot, which
 * sets how high it stops. The alert's rising and falling timers move it and emit changed for its
 * view. When it has fallen it gives its slot back, and Alerts deletes it on a later turn of the
 * event loop. A click opens the link or asks the host for a private window or the invited room,
 * and onDone runs at most once.
 */
#include "conversations/Alerts.h"

#include <QUrl>

#include <algorithm>

namespace quibra::conversations {

namespace {

int bottomOf(const QRect& area)
{
    return area.y() + area.height();
}

}  // namespace

FrmAlert::FrmAlert(Alerts& table, int slot, const QString& body, const QString& title, const QString& link,
                   std::function<void()> onDone)
    : QObject(&table),
      table_(table),
      slot_(slot),
      body_(body),
      title_(title),
      link_(link),
      onDone_(std::move(onDone)),
      rising_(table.clock_.createTimer()),
      falling_(table.clock_.createTimer())
{
    connect(rising_.get(), &platform::Timer::timeout, this, &FrmAlert::risingTick);
    connect(falling_.get(), &platform::Timer::timeout, this, &FrmAlert::fallingTick);
}

FrmAlert::~FrmAlert() = default;

void FrmAlert::start()
{
    const QRect area = table_.desktop_.workArea();
    // Starts right-aligned in the work area with its top at the work area's bottom, just out of
    // view.
    left_ = area.x() + area.width() - kWidth;
    top_ = bottomOf(area);
    visible_ = true;
    topmost_ = true;
    rising_->start(kTickMs);
}

// The stopping point depends on the slot: slot 1 stops one kHeight above the bottom and slot 2 two
// heights above it, so each slot has its own band.
void FrmAlert::risingTick()
{
    // The work area is asked each tick: panels may come and go meanwhile.
    const int target = bottomOf(table_.desktop_.workArea()) - slot_ * kHeight;
    if (top_ > target) {
        // Stops exactly in place, so stacked alerts touch without overlapping.
        top_ = std::max(top_ - kStep, target);
        emit changed();
        return;
    }
    // Once in place, count_ is decremented each tick, and the fall starts when it reaches zero.
    if (--count_ > 0)
        return;
    rising_->stop();
    falling_->start(kTickMs);
}

void FrmAlert::fallingTick()
{
    const int bottom = bottomOf(table_.desktop_.workArea());
    top_ += kStep;
    // Hiding the alert, as close does, ends the fall at the next tick.
    if (top_ < bottom && visible_) {
        top_ += kStep;
        emit changed();
        return;
    }
    falling_->stop();
    topmost_ = false;
    // The slot is free before the caller continues, which may show the next alert.
    table_.fallen(this);
    hide();
    emit gone();
}

void FrmAlert::hide()
{
    visible_ = false;
    emit changed();
    finishWait();
}

void FrmAlert::finishWait()
{
    if (!onDone_)
        return;
    // Taken out first: the caller's next steps may show further alerts.
    std::function<void()> done = std::move(onDone_);
    // Setting it to null also keeps a second call, such as the one after close in click, from
    // running it again.
    onDone_ = nullptr;
    done();
}

void FrmAlert::click()
{
    clicked_ = true;
    // The host calls below may lead to this alert being deleted; self then becomes null and the
    // later member calls are skipped.
    QPointer<FrmAlert> self(this);
    const QString address = Alerts::addressToOpen(link_);
    if (!address.isEmpty()) {
        table_.desktop_.openAddress(address);
    } else if (linkOnly_) {
        // Nothing but the link.
    } else if (title_.contains(QStringLiteral("Privado Con :"))) {
        // Takes everything after the first 14 characters, the length of "Privado Con : ".
        table_.host_.showPrivateWindow(QStringLiteral("Privado Con : ") + title_.mid(14));
    } else if (title_.contains(QStringLiteral("Invitacion"))) {
        const QString room = body_.toLower();
        // The room is sent lower-cased with a "#" in front, once trimmed and once as written.
        table_.host_.moveToInvitedRoom(QStringLiteral("#") + room.trimmed(), QStringLiteral("#") + room);
        if (self)
            close();
    }
    if (self)
        finishWait();
}

void FrmAlert::close()
{
    if (visible_)
        hide();
}

Alerts::Alerts(AlertHost& host, platform::Clock& clock, platform::Desktop& desktop, QObject* parent)
    : QObject(parent), host_(host), clock_(clock), desktop_(desktop)
{
}

Alerts::~Alerts()
{
    // QPointer gives null for alerts already deleted, so those are skipped.
    for (const QPointer<FrmAlert>& alert : alerts_)
        delete alert.data();
}

FrmAlert* Alerts::ShowAlert(const QString& body, const QString& title, const QString& link,
                            std::function<void()> onDone)
{
    // The lowest free slot, so a new alert never covers one still showing.
    int slot = 1;
    // With slots 1 and 3 taken, the new alert gets slot 2.
    while (slots_.count(slot))
        ++slot;
    slots_.insert(slot);
    auto* alert = new FrmAlert(*this, slot, body, title, link, std::move(onDone));
    alerts_.emplace_back(alert);
    alert->start();
    emit opened(alert);
    return alert;
}

std::vector<FrmAlert*> Alerts::alerts() const
{
    std::vector<FrmAlert*> alive;
    for (const QPointer<FrmAlert>& alert : alerts_) {
        // alerts_ may still hold pointers to deleted alerts until fallen's deferred cleanup runs.
        if (alert)
            alive.push_back(alert);
    }
    return alive;
}

void Alerts::fallen(FrmAlert* alert)
{
    slots_.erase(alert->slot());
    // Destroyed once its own timer handler has returned.
    QPointer<FrmAlert> doomed(alert);
    clock_.singleShot(0, this, [this, doomed] {
        // Also drops any entries whose alert has been deleted meanwhile.
        std::erase_if(alerts_, [&](const QPointer<FrmAlert>& a) { return !a || a == doomed; });
        delete doomed.data();
    });
}

QString Alerts::addressToOpen(const QString& link)
{
    QString address = link.trimmed();
    if (address.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        address = QStringLiteral("https://") + address;
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return {};
    return address;
}

}  // namespace quibra::conversations
