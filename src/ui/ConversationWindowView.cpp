/*
 * Builds the window shared by conversations. The private constructor keeps the conversation's
 * save, close and isClosed operations next to a QPointer to its logic, and every handler checks
 * that pointer before calling in. A subclass calls buildInputRow to store its InputBinding and
 * wire the box and button to it. refreshInput copies the conversation's text back into the box.
 * The close box closes the conversation if it is still open.
 */
#include "ui/ConversationWindowView.h"

#include "ui/ChatViewTools.h"
#include "ui/MessageInput.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace quibra::ui {

ConversationWindowView::ConversationWindowView(QObject& logic, QWidget* chatView, QWidget* parent,
                                               Conversation conversation)
    : QMainWindow(parent), logic_(&logic), conversation_(std::move(conversation)), chatView_(chatView)
{
    // A window of its own even when a parent keeps it alive.
    setWindowFlag(Qt::Window, true);
    // When no view is given, an empty widget is created so chatView_ is never null.
    if (!chatView_)
        chatView_ = new QWidget;
    chatView_->setObjectName(QStringLiteral("DHTMLEdit1"));
    // The result is not kept; ChatViewTools::of finds the tools again. attach does nothing for
    // views that are not text views.
    ChatViewTools::attach(chatView_);
    addArchivoMenu();
}

void ConversationWindowView::addArchivoMenu()
{
    QMenu* archivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
    QAction* save = archivo->addAction(QStringLiteral("Guardar"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, [this] {
        if (logic_)
            conversation_.save();
    });
    archivo->addSeparator();
    QAction* close = archivo->addAction(QStringLiteral("Cerrar"));
    connect(close, &QAction::triggered, this, [this] {
        if (logic_)
            conversation_.close();
    });
}

QHBoxLayout* ConversationWindowView::buildInputRow(const InputRow& row, InputBinding binding)
{
    binding_ = std::move(binding);
    auto* layout = new QHBoxLayout;
    auto* input = new MessageInput;
    if (binding_.nicks)
        input->setNickSource([this] { return logic_ ? binding_.nicks() : QStringList(); });
    input_ = input;
    input_->setObjectName(row.inputName);
    input_->setToolTip(row.inputToolTip);
    send_ = new QPushButton(row.sendCaption);
    send_->setObjectName(row.sendName);
    send_->setToolTip(row.sendToolTip);
    send_->setAutoDefault(false);
    send_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(input_, 1);
    layout->addWidget(send_);

    connect(input_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (logic_)
            binding_.setText(text);
    });
    // Enter hands over the whole box first, then calls enter and adds the line to the box's
    // history. The box keeps the focus.
    connect(input_, &QLineEdit::returnPressed, this, [this, input] {
        if (!logic_)
            return;
        const QString line = input_->text();
        binding_.setText(line);
        binding_.enter();
        input->rememberSent(line);
        input_->setFocus();
    });
    // The button takes no focus, so the box keeps it after a click.
    connect(send_, &QPushButton::clicked, this, [this, input] {
        if (!logic_)
            return;
        const QString line = input_->text();
        binding_.setText(line);
        binding_.send();
        input->rememberSent(line);
    });
    // Giving the window the focus puts it in the message box.
    setFocusProxy(input_);
    return layout;
}

void ConversationWindowView::refreshInput()
{
    // The text is written only when it differs, so typing is not disturbed by an echo of the same
    // text.
    if (logic_ && input_->text() != binding_.text())
        input_->setText(binding_.text());
}

void ConversationWindowView::closeEvent(QCloseEvent* event)
{
    // The close box closes the conversation like "Cerrar" does.
    if (logic_ && !conversation_.isClosed())
        conversation_.close();
    // The window closes whether or not the conversation was still open.
    event->accept();
}

}  // namespace quibra::ui
