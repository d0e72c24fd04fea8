/*
 * Shows message, input and file dialogs over the parent window and hands the answer to a callback
 * once the dialog closes. It also wraps the system beep and the clipboard. Each dialog is created
 * on the heap, opened with open() so the call returns at once, and deletes itself on close. Its
 * finished connection uses the dialog itself as context, so the callback runs while the dialog can
 * still be read. A cancelled input or file dialog yields an empty string, the same value as an
 * empty answer.
 */
#include "platform/qt/QtDialogs.h"

#include "common/OneLine.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace quibra::platform::qt {

QtDialogs::QtDialogs(QWidget* parent) : parent_(parent) {}

void QtDialogs::messageBox(const MessageBoxRequest& request, std::function<void(BoxAnswer)> onAnswer)
{
    auto* box = new QMessageBox(parent_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // An empty title falls back to the application's display name. The input dialog below does the
    // same.
    box->setWindowTitle(request.title.isEmpty() ? QApplication::applicationDisplayName() : request.title);
    // Texts may come from the server: never let a box read them as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(text::oneLine(request.text));
    switch (request.icon) {
    case BoxIcon::None: box->setIcon(QMessageBox::NoIcon); break;
    case BoxIcon::Information: box->setIcon(QMessageBox::Information); break;
    case BoxIcon::Question: box->setIcon(QMessageBox::Question); break;
    case BoxIcon::Warning: box->setIcon(QMessageBox::Warning); break;
    case BoxIcon::Critical: box->setIcon(QMessageBox::Critical); break;
    }
    switch (request.buttons) {
    case BoxButtons::Ok: box->setStandardButtons(QMessageBox::Ok); break;
    case BoxButtons::YesNo: box->setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case BoxButtons::OkCancel: box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    }
    // Any button not listed below, or none at all, maps to Ok. A missing callback makes the answer
    // ignored.
    QObject::connect(box, &QMessageBox::finished, box, [box, onAnswer = std::move(onAnswer)](int) {
        if (!onAnswer)
            return;
        switch (box->standardButton(box->clickedButton())) {
        case QMessageBox::Yes: onAnswer(BoxAnswer::Yes); break;
        case QMessageBox::No: onAnswer(BoxAnswer::No); break;
        case QMessageBox::Cancel: onAnswer(BoxAnswer::Cancel); break;
        default: onAnswer(BoxAnswer::Ok); break;
        }
    });
    box->open();
}

void QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                         std::function<void(const QString&)> onAnswer)
{
    auto* dialog = new QInputDialog(parent_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title.isEmpty() ? QApplication::applicationDisplayName() : title);
    dialog->setLabelText(text::oneLine(prompt));
    // The prompt is shown as written, like the message boxes' texts.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dialog->setTextValue(defaultText);
    QObject::connect(dialog, &QInputDialog::finished, dialog, [dialog, onAnswer = std::move(onAnswer)](int result) {
        if (onAnswer)
            onAnswer(result == QDialog::Accepted ? dialog->textValue() : QString());
    });
    dialog->open();
}

namespace {
// Filters are written "name (*.A;*.B)"; Qt separates patterns with blanks.
QString qtFilter(QString filter)
{
    // Example: "Images (*.png;*.gif)" has its span from '(' up to, but not including, the last ')'
    // rewritten, giving "Images (*.png *.gif)". A filter without a '(' before a later ')' is
    // returned unchanged.
    const qsizetype open = filter.indexOf(u'(');
    const qsizetype close = filter.lastIndexOf(u')');
    if (open >= 0 && close > open)
        filter.replace(open, close - open, filter.mid(open, close - open).replace(u';', u' '));
    return filter;
}
}  // namespace

void QtDialogs::openFile(const QString& title, const QString& filter, std::function<void(const QString&)> onChosen)
{
    auto* dialog = new QFileDialog(parent_, title, QString(), qtFilter(filter));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Only a single existing file can be chosen.
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, onChosen = std::move(onChosen)](int result) {
        // The first selected file is passed on only when the dialog was accepted. Otherwise the
        // callback gets an empty string.
        const QStringList files = dialog->selectedFiles();
        if (onChosen)
            onChosen(result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString());
    });
    dialog->open();
}

void QtDialogs::saveFile(const QString& title, const QString& filter, const QString& suggestedName,
                         std::function<void(const QString&)> onChosen)
{
    // A file name given as the start directory becomes the preselected file.
    auto* dialog = new QFileDialog(parent_, title, suggestedName, qtFilter(filter));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The file mode stays at Qt's default, AnyFile, so a name that does not exist yet can be
    // typed.
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, onChosen = std::move(onChosen)](int result) {
        const QStringList files = dialog->selectedFiles();
        if (onChosen)
            onChosen(result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString());
    });
    dialog->open();
}

void QtDialogs::beep()
{
    QApplication::beep();
}

void QtDialogs::setClipboardText(const QString& text)
{
    QApplication::clipboard()->setText(text);
}

QString QtDialogs::clipboardText() const
{
    return QApplication::clipboard()->text();
}

}  // namespace quibra::platform::qt
