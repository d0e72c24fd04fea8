/*
 * Shows a room's topic in a small read-only dialog driven by app::RoomListMenu. Each
 * informationRequested signal re-reads the caption and the text from the logic and brings the
 * window up. When the logic is gone, the old contents stay.
 */
#include "ui/InfoView.h"

#include "ui/PlainText.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quibra::ui {

InfoView::InfoView(app::RoomListMenu& logic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      logic_(&logic),
      box_(new QPlainTextEdit)
{
    setObjectName(QStringLiteral("frminf"));
    setModal(false);
    box_->setObjectName(QStringLiteral("Text1"));
    box_->setReadOnly(true);
    box_->setStyleSheet(QStringLiteral("background-color: #404040; color: white; font-weight: bold;"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(box_);
    // The window keeps 340x160 whatever the topic's length; longer text scrolls in the box.
    setFixedSize(340, 160);
    connect(&logic, &app::RoomListMenu::informationRequested, this, &InfoView::bringUp);
}

void InfoView::bringUp()
{
    // The refresh comes before show, so the window never appears with the previous room's topic.
    refresh();
    show();
    raise();
}

void InfoView::refresh()
{
    if (!logic_)
        return;
    // The topic is the server's text: shown as typed, never as markup.
    setWindowTitle(shownPlain(logic_->infoCaption()));
    box_->setPlainText(logic_->infoText());
}

}  // namespace quibra::ui
