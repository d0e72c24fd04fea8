#pragma once
// The media view on screen, in three places of the main window: the player
// panel of the left stack (the screen and the position bar), the row of
// media controls under the message box (buttons, scrolling title, volume,
// hide button) and the play list of the right stack. They draw
// media::MediaView's state and forward the user's actions.

#include "media/MediaView.h"

#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace quibra::ui {

// "Media Player" of the left stack.
class MediaPlayerView : public QWidget {
    Q_OBJECT
public:
    explicit MediaPlayerView(media::MediaView& logic, QWidget* parent = nullptr);

    QSlider* positionBar() const { return ctrlPos_; }
    QLabel* screen() const { return screen_; }

private:
    void refreshPosition();
    void refreshScreen();

    media::MediaView& logic_;
    QLabel* screen_ = nullptr;
    QSlider* ctrlPos_ = nullptr;
    QLabel* duration_ = nullptr;
    QLabel* position_ = nullptr;
};

// The row of media controls.
class MediaControlsView : public QWidget {
    Q_OBJECT
public:
    explicit MediaControlsView(media::MediaView& logic, QWidget* parent = nullptr);

    QPushButton* button(const QString& controlName) const;
    QLineEdit* titleBox() const { return currentTitle_; }
    QSlider* volumeBar() const { return ctrlVol_; }
    // The Open button's pop-up, last shown (null before).
    QMenu* openMenu() const { return openMenu_; }

private:
    void refreshTitle();
    void showOpenMenu();

    media::MediaView& logic_;
    QLineEdit* currentTitle_ = nullptr;
    QSlider* ctrlVol_ = nullptr;
    QPushButton* mediaClose_ = nullptr;
    QPointer<QMenu> openMenu_;
};

// "Play List" of the right stack: only the titles show.
class PlayListView : public QListWidget {
    Q_OBJECT
public:
    explicit PlayListView(media::MediaView& logic, QWidget* parent = nullptr);

    // The right-button pop-up, last shown (null before).
    QMenu* popup() const { return popup_; }

signals:
    // "Mostrar Usuarios" of the pop-up.
    void showUsersRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshEntries();
    void refreshSelection();
    void showPopup(const QPoint& at);

    media::MediaView& logic_;
    bool refreshing_ = false;
    QPointer<QMenu> popup_;
};

}  // namespace quibra::ui
