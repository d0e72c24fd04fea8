/*
 * Drives the splash from a clock timer. Each timeout adds one to progress_ and emits progressed,
 * and the hundredth tick ends it through finish.
 */
#include "app/FrmInicio.h"

namespace quibra::app {

FrmInicio::FrmInicio(platform::Clock& clock, QObject* parent) : QObject(parent), timer_(clock.createTimer())
{
    connect(timer_.get(), &platform::Timer::timeout, this, &FrmInicio::tick);
}

void FrmInicio::start()
{
    timer_->start(kStepMs);
}

void FrmInicio::tick()
{
    ++progress_;
    emit progressed();
    if (progress_ >= 100)
        finish();
}

void FrmInicio::closeEarly()
{
    // Read before finish sets done_, so closedEarly follows finished only when the splash had not
    // ended yet.
    const bool early = !done_;
    finish();
    if (early)
        emit closedEarly();
}

void FrmInicio::finish()
{
    timer_->stop();
    // The timer stops first, and finished fires only once however often finish runs.
    if (done_)
        return;
    done_ = true;
    emit finished();
}

}  // namespace quibra::app
