/*
 * Implements three widgets that share one media::MediaView: a player panel with a title screen and
 * a position slider, a row of transport buttons with title, volume and hide button, and a play
 * list. Each constructor connects the logic's change signals to refresh methods and calls them
 * once, so the widgets match the logic before any signal arrives; user actions go back through the
 * logic's methods. Guards stop feedback loops: the position refresh leaves the bar alone while the
 * user holds it, and the play list's refreshing_ flag stops rows it sets itself from being sent
 * back as selections. Pop-up menus are built anew on each showing and delete themselves on close.
 */
#include "ui/MediaPlayerView.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace quibra::ui {

namespace {

// Splits a packed 0xRRGGBB value into its three 8-bit channels, ignoring any bits above 24; for
// example 0x123456 gives red 18, green 52, blue 86.
QColor rgb(unsigned value)
{
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

}  // namespace

MediaPlayerView::MediaPlayerView(media::MediaView& logic, QWidget* parent) : QWidget(parent), logic_(logic)
{
    setObjectName(QStringLiteral("MediaPlayer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Sound only: the screen names what is loaded.
    screen_ = new QLabel;
    screen_->setObjectName(QStringLiteral("WMP"));
    screen_->setTextFormat(Qt::PlainText);
    screen_->setAlignment(Qt::AlignCenter);
    screen_->setWordWrap(true);
    // A QLabel paints no background unless asked, so without this the black Window colour of the
    // palette would never show.
    screen_->setAutoFillBackground(true);
    QPalette screenColours = screen_->palette();
    screenColours.setColor(QPalette::Window, Qt::black);
    screenColours.setColor(QPalette::WindowText, Qt::white);
    screen_->setPalette(screenColours);
    // Stretch 1 gives the screen all spare height while the slider keeps its natural height.
    layout->addWidget(screen_, 1);

    ctrlPos_ = new QSlider(Qt::Horizontal);
    ctrlPos_->setObjectName(QStringLiteral("CtrlPos"));
    // Only a starting range; refreshPosition replaces the maximum with the logic's.
    ctrlPos_->setRange(0, 100);
    // Dragging or clicking the bar moves the player; the player's reports move the bar.
    connect(ctrlPos_, &QSlider::actionTriggered, this,
            [this] { logic_.positionDragged(ctrlPos_->sliderPosition()); });
    layout->addWidget(ctrlPos_);

    // The formatted duration and position, kept out of sight.
    duration_ = new QLabel(this);
    duration_->setObjectName(QStringLiteral("Media0"));
    duration_->hide();
    position_ = new QLabel(this);
    position_->setObjectName(QStringLiteral("Media1"));
    position_->hide();

    connect(&logic_, &media::MediaView::positionChanged, this, &MediaPlayerView::refreshPosition);
    connect(&logic_, &media::MediaView::selectionChanged, this, &MediaPlayerView::refreshScreen);
    connect(&logic_, &media::MediaView::playListChanged, this, &MediaPlayerView::refreshScreen);
    refreshPosition();
    refreshScreen();
}

void MediaPlayerView::refreshPosition()
{
    // The enabled state and the captions update even during a drag; only the bar's range and value
    // wait.
    ctrlPos_->setEnabled(logic_.positionEnabled());
    duration_->setText(logic_.durationCaption());
    position_->setText(logic_.positionCaption());
    // The user's drag wins over the player's report.
    if (ctrlPos_->isSliderDown())
        return;
    // A negative maximum from the logic becomes 0 so the range never inverts; setValue then clamps
    // the value into 0..maximum.
    ctrlPos_->setMaximum(std::max(0, logic_.positionMaximum()));
    ctrlPos_->setValue(logic_.positionValue());
}

void MediaPlayerView::refreshScreen()
{
    const int index = logic_.selectedIndex();
    // Any index outside the list, including -1 for no selection, blanks the screen instead of
    // reading past the list.
    screen_->setText(index >= 0 && index < logic_.playList().size() ? media::entryTitle(logic_.playList().at(index))
                                                                    : QString());
}

MediaControlsView::MediaControlsView(media::MediaView& logic, QWidget* parent) : QWidget(parent), logic_(logic)
{
    setObjectName(QStringLiteral("MediaControls"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    // One row per transport button: object name, caption, tool tip and the MediaView member to
    // call; adding a button means adding a row to the table below.
    struct Button {
        const char* name;
        const char* caption;
        const char* tip;
        void (media::MediaView::*action)();
    };
    const Button buttons[] = {
        {"Command13", "Open", "Abrir Archivos / Open Media Files", &media::MediaView::openClicked},
        {"Command12", "Play", "Reproducir / Play", &media::MediaView::playClicked},
        {"Command8", "Pause", "Pausar / Pause", &media::MediaView::pauseClicked},
        {"Command9", "Stop", "Detener / Stop", &media::MediaView::stopClicked},
        {"Command10", "<<", "Anterior / Back", &media::MediaView::previousClicked},
        {"Command11", ">>", "Siguiente / Foward", &media::MediaView::nextClicked},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption));
        button->setObjectName(QString::fromLatin1(b.name));
        button->setToolTip(QString::fromLatin1(b.tip));
        button->setFocusPolicy(Qt::NoFocus);
        // Narrow padding: six buttons share the row with the title and the volume.
        button->setProperty("compact", true);
        // The member pointer is captured by value, and the logic as context object removes the
        // connection if the logic is destroyed first.
        connect(button, &QPushButton::clicked, &logic_, [this, action = b.action] { (logic_.*action)(); });
        row->addWidget(button);
    }

    currentTitle_ = new QLineEdit;
    currentTitle_->setObjectName(QStringLiteral("CurrentTitle"));
    currentTitle_->setReadOnly(true);
    currentTitle_->setFocusPolicy(Qt::NoFocus);
    currentTitle_->setAlignment(Qt::AlignCenter);
    currentTitle_->setToolTip(QStringLiteral("Titulo /Tittle"));
    QFont bold = currentTitle_->font();
    bold.setBold(true);
    currentTitle_->setFont(bold);
    // Stretch 1 lets the title take the row's spare width; the buttons and the capped volume bar
    // keep theirs.
    row->addWidget(currentTitle_, 1);

    ctrlVol_ = new QSlider(Qt::Horizontal);
    ctrlVol_->setObjectName(QStringLiteral("CtrlVol"));
    ctrlVol_->setRange(0, 100);
    // Set before the valueChanged connection, so this starting value is not sent back to the logic
    // as a user change.
    ctrlVol_->setValue(logic_.volume());
    ctrlVol_->setMaximumWidth(100);
    connect(ctrlVol_, &QSlider::valueChanged, &logic_, &media::MediaView::volumeBarChanged);
    // setValue only emits valueChanged when the value differs, so the round trip between bar and
    // logic stops once both agree.
    connect(&logic_, &media::MediaView::volumeChanged, ctrlVol_, &QSlider::setValue);
    row->addWidget(ctrlVol_);

    mediaClose_ = new QPushButton(QStringLiteral("x"));
    mediaClose_->setObjectName(QStringLiteral("MediaClose"));
    mediaClose_->setToolTip(QStringLiteral("Ocultar Media Player / Hide Media Player"));
    mediaClose_->setFocusPolicy(Qt::NoFocus);
    mediaClose_->setProperty("compact", true);
    // Starting state only; later changes arrive through closeEnabledChanged below.
    mediaClose_->setEnabled(logic_.closeEnabled());
    connect(mediaClose_, &QPushButton::clicked, &logic_, &media::MediaView::hideClicked);
    connect(&logic_, &media::MediaView::closeEnabledChanged, mediaClose_, &QPushButton::setEnabled);
    row->addWidget(mediaClose_);

    connect(&logic_, &media::MediaView::titleChanged, this, &MediaControlsView::refreshTitle);
    connect(&logic_, &media::MediaView::openMenuRequested, this, &MediaControlsView::showOpenMenu);
    refreshTitle();
}

QPushButton* MediaControlsView::button(const QString& controlName) const
{
    return findChild<QPushButton*>(controlName);
}

void MediaControlsView::refreshTitle()
{
    currentTitle_->setText(logic_.titleText());
    // setText leaves the caret at the end, which would scroll a long title to its tail; moving it
    // to 0 shows the beginning.
    currentTitle_->setCursorPosition(0);
    QPalette colours = currentTitle_->palette();
    // The background comes from the logic's packed colour, while the text stays white whatever
    // that colour is.
    colours.setColor(QPalette::Base, rgb(logic_.titleBackground()));
    colours.setColor(QPalette::Text, Qt::white);
    currentTitle_->setPalette(colours);
}

void MediaControlsView::showOpenMenu()
{
    auto* menu = new QMenu(QStringLiteral("Media"), this);
    menu->setObjectName(QStringLiteral("MMda"));
    // The menu deletes itself once closed, and the QPointer in openMenu_ then reads null rather
    // than dangling.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(QStringLiteral("Open Url")), &QAction::triggered, &logic_, &media::MediaView::openUrl);
    connect(menu->addAction(QStringLiteral("Abrir Flash")), &QAction::triggered, &logic_,
            &media::MediaView::openFlash);
    connect(menu->addAction(QStringLiteral("Open Media")), &QAction::triggered, &logic_,
            &media::MediaView::openMedia);
    openMenu_ = menu;
    QPushButton* open = button(QStringLiteral("Command13"));
    // Opens just under the Open button's bottom-left corner; if no button named Command13 is
    // found, it opens at the mouse cursor instead.
    menu->popup(open ? open->mapToGlobal(QPoint(0, open->height())) : QCursor::pos());
}

PlayListView::PlayListView(media::MediaView& logic, QWidget* parent) : QListWidget(parent), logic_(logic)
{
    setObjectName(QStringLiteral("PlayList"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideRight);
    // Mouse events land on the viewport, not the list itself, so the filter must sit there to see
    // them.
    viewport()->installEventFilter(this);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        // Rows set by refresh code and the -1 sent when the list is cleared are ignored; only a
        // real user choice reaches selectEntry.
        if (!refreshing_ && row >= 0)
            logic_.selectEntry(row);
    });
    connect(&logic_, &media::MediaView::playListChanged, this, &PlayListView::refreshEntries);
    connect(&logic_, &media::MediaView::selectionChanged, this, &PlayListView::refreshSelection);
    refreshEntries();
}

void PlayListView::refreshEntries()
{
    // clear() and addItems() change the current row, which refreshing_ keeps from being reported;
    // the selection is then put back from the logic.
    refreshing_ = true;
    clear();
    addItems(logic_.titles());
    refreshing_ = false;
    refreshSelection();
}

void PlayListView::refreshSelection()
{
    refreshing_ = true;
    const int index = logic_.selectedIndex();
    // An out-of-range index, such as -1 or one past a shortened list, clears the current row
    // instead of pointing at a wrong entry.
    if (index >= 0 && index < count())
        setCurrentRow(index);
    else
        setCurrentRow(-1);
    refreshing_ = false;
}

bool PlayListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport()) {
        // The right button never changes the selection (that would play the
        // entry); its release opens the pop-up for the selected one.
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            return true;
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            // The logic decides whether a pop-up is due; the release is consumed either way.
            if (logic_.playListReleased(true))
                showPopup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
        // Dropped so the default context-menu handling cannot open a second menu beside this one.
        if (event->type() == QEvent::ContextMenu)
            return true;
    }
    return QListWidget::eventFilter(watched, event);
}

void PlayListView::showPopup(const QPoint& at)
{
    auto* menu = new QMenu(QStringLiteral("Media"), this);
    menu->setObjectName(QStringLiteral("mmpop"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A title's "&" is shown, not taken for a shortcut mark.
    QString caption = logic_.removeCaption();
    connect(menu->addAction(caption.replace(u'&', QStringLiteral("&&"))), &QAction::triggered, &logic_, &media::MediaView::removeClicked);
    connect(menu->addAction(QStringLiteral("Remover Todos")), &QAction::triggered, &logic_,
            &media::MediaView::removeAllClicked);
    menu->addSeparator();
    // Goes to this view's own signal rather than to the logic, for whoever owns the view to act
    // on.
    connect(menu->addAction(QStringLiteral("Mostrar Usuarios")), &QAction::triggered, this,
            &PlayListView::showUsersRequested);
    popup_ = menu;
    menu->popup(at);
}

}  // namespace quibra::ui
