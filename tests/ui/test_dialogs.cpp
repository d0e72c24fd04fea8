// The Qt dialog boxes show what they are given as plain text: a box's text
// or a prompt may carry what the server sent.
#include "platform/qt/QtDialogs.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

using namespace quibra;
using platform::BoxAnswer;

namespace {

// Qt::mightBeRichText takes each entry for rich text, and the test asserts this first, so a case
// that stopped looking like markup would fail instead of passing without testing anything.
const char* const kMarkedTexts[] = {
    "<b>negrita</b>",
    "<script>alert(1)</script>",
    "<img src=x onerror=alert(1)>",
    "texto <i>con</i> marcas &amp; entidades",
};

// Returns the first visible top-level widget of type Dialog, or null. It can only find a box
// because the dialog calls return while the box is still shown.
template <typename Dialog>
Dialog* shownDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible())
            return d;
    }
    return nullptr;
}

// Matches the text exactly, so a label whose text had been converted or escaped is not found.
QLabel* labelShowing(QWidget* dialog, const QString& text)
{
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

// Delivers pending deferred deletes, so a box closed through deleteLater is destroyed and its
// QPointer turns null.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(QtDialogs, MessageBoxesAndPromptsShowMarkupAsWritten)
{
    platform::qt::QtDialogs dialogs;
    for (const char* raw : kMarkedTexts) {
        SCOPED_TRACE(raw);
        const QString text = QString::fromUtf8(raw);
        // What Qt would otherwise take for rich text.
        ASSERT_TRUE(Qt::mightBeRichText(text));

        std::optional<BoxAnswer> answer;
        dialogs.messageBox({text, QStringLiteral("Mensaje"), platform::BoxIcon::Critical, platform::BoxButtons::Ok},
                           [&](BoxAnswer a) { answer = a; });
        QPointer<QMessageBox> box = shownDialog<QMessageBox>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        QLabel* shown = labelShowing(box, text);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->textFormat(), Qt::PlainText);
        // Clicking Ok runs the callback before click returns, which is why answer is checked
        // straight away.
        box->button(QMessageBox::Ok)->click();
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(*answer == BoxAnswer::Ok);
        settle();
        EXPECT_TRUE(box.isNull());

        std::optional<QString> typed;
        dialogs.inputBox(text, QStringLiteral("Pregunta"), QStringLiteral("valor"),
                         [&](const QString& value) { typed = value; });
        QPointer<QInputDialog> input = shownDialog<QInputDialog>();
        ASSERT_NE(input, nullptr);
        QLabel* prompt = labelShowing(input, text);
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->textFormat(), Qt::PlainText);
        // Accepting hands the default value back unchanged to the callback.
        input->accept();
        EXPECT_EQ(typed, QStringLiteral("valor"));
        settle();
        EXPECT_TRUE(input.isNull());
    }
}

}  // namespace
