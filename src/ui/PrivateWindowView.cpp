/*
 * Lays out a private conversation window around a FrmPrivado: a plain-text header with the nick,
 * the chat view, and the shared input row from ConversationWindowView. The constructor connects
 * FrmPrivado's caption, text and show signals to the refresh and bring-up methods. It then runs
 * both refreshes once so the window starts in step.
 */
#include "ui/PrivateWindowView.h"

#include "ui/PlainText.h"
#include "ui/WindowFront.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quibra::ui {

using conversations::FrmPrivado;

PrivateWindowView::PrivateWindowView(FrmPrivado& logic, QWidget* chatView, QWidget* parent)
    : ConversationWindowView(logic, chatView, parent), logic_(&logic)
{
    setObjectName(QStringLiteral("frmPrivado"));
    resize(520, 420);
    setMinimumSize(360, 260);

    setCentralWidget(buildCentral());

    connect(&logic, &FrmPrivado::captionChanged, this, &PrivateWindowView::refreshCaption);
    connect(&logic, &FrmPrivado::text1Changed, this, &PrivateWindowView::refreshInput);
    connect(&logic, &FrmPrivado::showRequested, this, &PrivateWindowView::bringUp);
    refreshCaption();
    refreshInput();
}

QWidget* PrivateWindowView::buildCentral()
{
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    header_ = new QLabel;
    header_->setObjectName(QStringLiteral("privateHeader"));
    // Plain text format, so a nick that looks like markup is shown as typed.
    header_->setTextFormat(Qt::PlainText);
    layout->addWidget(header_);
    layout->addWidget(chatView(), 1);

    // Enter and "Send" both send; the box keeps the focus either way.
    layout->addLayout(buildInputRow(
        {.inputName = QStringLiteral("Text1"), .inputToolTip = FrmPrivado::inputToolTip(),
         .sendCaption = QStringLiteral("Send"), .sendName = QStringLiteral("Command1"),
         .sendToolTip = FrmPrivado::sendToolTip()},
        {.text = [this] { return logic_->Text1(); },
         .setText = [this](const QString& text) { logic_->setText1(text); },
         .enter = [this] { logic_->sendClicked(); },
         .send =
             [this] {
                 logic_->sendClicked();
                 inputBox()->setFocus();
             },
         .nicks = [this] { return QStringList{logic_->nick()}; }}));
    return central;
}

void PrivateWindowView::refreshCaption()
{
    if (!logic_)
        return;
    setWindowTitle(logic_->caption());
    header_->setText(shownPlain(logic_->nick()));
}

void PrivateWindowView::bringUp(bool activate)
{
    // An arriving message shows the window without taking the keyboard away.
    setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    bringToFront(*this, activate);
    if (activate)
        inputBox()->setFocus();
}

}  // namespace quibra::ui
