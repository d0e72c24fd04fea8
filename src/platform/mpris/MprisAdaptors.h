/*
 * Declares the root and player MPRIS 2 interfaces as Qt D-Bus adaptors, whose Q_PROPERTY entries
 * become D-Bus properties. The root adaptor answers with constants and performs no actions. The
 * player adaptor reads status, metadata and control from its MprisPublisher and sends its command
 * slots there, while seeking, rate, volume and position stay fixed.
 */
#pragma once
// The two MPRIS 2 interfaces of the published player, read from MprisPublisher.

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

namespace quibra::platform::mpris {

class MprisPublisher;

class RootAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
public:
    explicit RootAdaptor(MprisPublisher* publisher);

    // Quitting and raising are refused, and no track list is offered.
    bool CanQuit() const { return false; }
    bool CanRaise() const { return false; }
    bool HasTrackList() const { return false; }
    QString Identity() const { return QStringLiteral("Quibra"); }
    QString DesktopEntry() const { return QStringLiteral("quibra"); }
    QStringList SupportedUriSchemes() const;
    QStringList SupportedMimeTypes() const;

public slots:
    // The chat client is not the desktop's to raise or end.
    void Raise() {}
    void Quit() {}
};

class PlayerAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(bool CanGoNext READ CanControl)
    Q_PROPERTY(bool CanGoPrevious READ CanControl)
    Q_PROPERTY(bool CanPlay READ CanControl)
    Q_PROPERTY(bool CanPause READ CanControl)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)
public:
    explicit PlayerAdaptor(MprisPublisher* publisher);

    QString PlaybackStatus() const;
    // Also read for MinimumRate and MaximumRate, so the rate is fixed at 1.0.
    double Rate() const { return 1.0; }
    QVariantMap Metadata() const;
    double Volume() const { return 1.0; }
    // The record carries no position.
    qlonglong Position() const { return 0; }
    bool CanSeek() const { return false; }
    // Backs CanControl, CanPlay, CanPause, CanGoNext and CanGoPrevious, so all five turn true or
    // false together, matching the five the publisher reports at once.
    bool CanControl() const;

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    // Seeking, setting a position and opening addresses are accepted and ignored, in line with
    // CanSeek being false.
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath&, qlonglong) {}
    void OpenUri(const QString&) {}

signals:
    void Seeked(qlonglong position);

private:
    // Not owned: the publisher is this adaptor's QObject parent.
    MprisPublisher* publisher_;
};

}  // namespace quibra::platform::mpris
