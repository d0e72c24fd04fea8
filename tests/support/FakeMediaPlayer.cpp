/*
 * Stores the values the test reports and emits the matching signal, so the client sees each change
 * as a signal.
 */
#include "support/FakeMediaPlayer.h"

namespace quibra::test {

void FakeMediaPlayer::setUrl(const QString& address)
{
    // A new address resets position and duration to zero, so values from the previous item do not
    // carry over.
    url_ = address;
    urls.append(address);
    position_ = 0;
    duration_ = 0;
}

void FakeMediaPlayer::reportState(int state)
{
    state_ = state;
    emit playStateChanged(state);
}

void FakeMediaPlayer::setDuration(double seconds)
{
    duration_ = seconds;
    emit durationChanged(seconds);
}

void FakeMediaPlayer::advanceTo(double seconds)
{
    position_ = seconds;
    emit positionChanged(seconds);
}

}  // namespace quibra::test
