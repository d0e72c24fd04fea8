#include "ui/PrivateWindowView.h"

#include "ui/ConversationMenus.h"
#include "ui/MessageInput.h"
#include "ui/PlainText.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace quibra::ui {

using conversations::FrmPrivado;

PrivateWindowView::PrivateWindowView(FrmPrivado& logic, QWidget* chatView, QWidget* parent)
    : QMainWindow(parent), logic_(&logic), chatView_(chatView)
{
    setObjectName(QStringLiteral("frmPrivado"));
    // A window of its own even when a parent keeps it alive.
    setWindowFlag(Qt::Window, true);
    resize(520, 420);
    setMinimumSize(360, 260);

    buildMenus();
    setCentralWidget(buildCentral());

    connect(&logic, &FrmPrivado::captionChanged, this, &PrivateWindowView::refreshCaption);
    connect(&logic, &FrmPrivado::text1Changed, this, &PrivateWindowView::refreshInput);
    connect(&logic, &FrmPrivado::showRequested, this, &PrivateWindowView::bringUp);
    connect(&logic, &FrmPrivado::closed, this, [this] {
        hide();
        deleteLater();
    });
    refreshCaption();
    refreshInput();
}

void PrivateWindowView::buildMenus()
{
    addArchivoMenu(
        menuBar(),
        [this] {
            if (logic_)
                logic_->save();
        },
        [this] {
            if (logic_)
                logic_->close();
        });
}

QWidget* PrivateWindowView::buildCentral()
{
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    header_ = new QLabel;
    header_->setObjectName(QStringLiteral("privateHeader"));
    header_->setTextFormat(Qt::PlainText);
    layout->addWidget(header_);

    if (!chatView_)
        chatView_ = new QWidget;
    chatView_->setObjectName(QStringLiteral("DHTMLEdit1"));
    layout->addWidget(chatView_, 1);

    auto* inputRow = new QHBoxLayout;
    inputRow->setSpacing(6);
    input_ = new MessageInput;
    input_->setObjectName(QStringLiteral("Text1"));
    input_->setToolTip(FrmPrivado::inputToolTip());
    send_ = new QPushButton(QStringLiteral("Send"));
    send_->setObjectName(QStringLiteral("Command1"));
    send_->setToolTip(FrmPrivado::sendToolTip());
    send_->setAutoDefault(false);
    send_->setFocusPolicy(Qt::NoFocus);
    inputRow->addWidget(input_, 1);
    inputRow->addWidget(send_);
    layout->addLayout(inputRow);

    connect(input_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (logic_)
            logic_->setText1(text);
    });
    connect(input_, &QLineEdit::returnPressed, this, &PrivateWindowView::sendTyped);
    connect(send_, &QPushButton::clicked, this, &PrivateWindowView::sendTyped);
    setFocusProxy(input_);
    return central;
}

void PrivateWindowView::sendTyped()
{
    if (!logic_)
        return;
    logic_->setText1(input_->text());
    logic_->sendClicked();
    input_->setFocus();
}

void PrivateWindowView::refreshCaption()
{
    if (!logic_)
        return;
    setWindowTitle(logic_->caption());
    header_->setText(shownPlain(logic_->nick()));
}

void PrivateWindowView::refreshInput()
{
    if (logic_ && input_->text() != logic_->Text1())
        input_->setText(logic_->Text1());
}

void PrivateWindowView::bringUp(bool activate)
{
    // An arriving message shows the window without taking the keyboard away.
    setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    if (isMinimized())
        showNormal();
    else
        show();
    if (activate) {
        raise();
        activateWindow();
        input_->setFocus();
    }
}

void PrivateWindowView::closeEvent(QCloseEvent* event)
{
    // The close box closes the conversation like "Cerrar" does.
    if (logic_ && !logic_->isClosed())
        logic_->close();
    event->accept();
}

}  // namespace quibra::ui
