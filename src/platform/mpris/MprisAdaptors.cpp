/*
 * Gives the two D-Bus adaptors their behaviour. The root adaptor lists fixed URI schemes and MIME
 * types. The player adaptor forwards each property read and each control call to the publisher
 * that owns it.
 */
#include "platform/mpris/MprisAdaptors.h"

#include "platform/mpris/MprisPublisher.h"

namespace quibra::platform::mpris {

// The publisher becomes the parent, so registering the publisher with ExportAdaptors exposes this
// interface.
RootAdaptor::RootAdaptor(MprisPublisher* publisher) : QDBusAbstractAdaptor(publisher) {}

QStringList RootAdaptor::SupportedUriSchemes() const
{
    return {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https")};
}

QStringList RootAdaptor::SupportedMimeTypes() const
{
    return {QStringLiteral("audio/mpeg"), QStringLiteral("audio/x-wav"), QStringLiteral("audio/ogg"),
            QStringLiteral("video/mpeg")};
}

PlayerAdaptor::PlayerAdaptor(MprisPublisher* publisher) : QDBusAbstractAdaptor(publisher), publisher_(publisher)
{
    // Properties change through PropertiesChanged, sent by the publisher.
    setAutoRelaySignals(false);
}

QString PlayerAdaptor::PlaybackStatus() const
{
    return publisher_->playbackStatus();
}

QVariantMap PlayerAdaptor::Metadata() const
{
    return publisher_->metadata();
}

bool PlayerAdaptor::CanControl() const
{
    return publisher_->canControl();
}

// Every command goes through MprisPublisher::command, which drops it when no control handler is
// set.
void PlayerAdaptor::Next()
{
    publisher_->command(MprisPublisher::Command::Next);
}

void PlayerAdaptor::Previous()
{
    publisher_->command(MprisPublisher::Command::Previous);
}

void PlayerAdaptor::Pause()
{
    publisher_->command(MprisPublisher::Command::Pause);
}

void PlayerAdaptor::PlayPause()
{
    publisher_->command(MprisPublisher::Command::PlayPause);
}

void PlayerAdaptor::Stop()
{
    publisher_->command(MprisPublisher::Command::Stop);
}

void PlayerAdaptor::Play()
{
    publisher_->command(MprisPublisher::Command::Play);
}

}  // namespace quibra::platform::mpris
