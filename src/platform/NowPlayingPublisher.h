#pragma once
// The desktop's now-playing channel: where the now-playing record goes
// (media::musicRecord lays it out). Delivering never reports a failure;
// with nowhere to deliver it does nothing.

#include <QString>

namespace quibra::platform {

class NowPlayingPublisher {
public:
    virtual ~NowPlayingPublisher() = default;
    virtual void publish(const QString& record) = 0;
};

}  // namespace quibra::platform
