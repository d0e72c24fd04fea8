/*
 * Drives the memo window through real Qt widgets and checks what it shows and which lines reach
 * the service. QtViewHost records the lines sent and the views saved, and it hands the tool a real
 * QtHtmlView so the browser's text can be read. The MemoWindow fixture builds FrmMemoTool on that
 * host, wraps the tool's HTML widget in a MemoToolView, loads, then shows. Tests feed service
 * replies through ProcesaMemo, click buttons and compare host.sent. The last fixture opens the
 * window from the main window's Archivo menu, with a client connected.
 */
#include "platform/qt/QtHtmlView.h"
#include "services/FrmMemoTool.h"
#include "services/RecordingServiceHost.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"
#include "ui/MainWindowView.h"
#include "ui/MemoToolView.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace quibra;
using services::FrmMemoTool;

namespace {

// The memo view is the real one, so what the user sees can be checked.
struct QtViewHost : test::RecordingServiceHost {
    // Ownership of the made view goes to the caller; qtViews keeps only raw pointers to each view
    // made.
    std::unique_ptr<platform::HtmlView> makeView() override
    {
        auto made = std::make_unique<platform::qt::QtHtmlView>();
        qtViews.append(made.get());
        return made;
    }
    QList<platform::qt::QtHtmlView*> qtViews;
};

struct MemoWindow : ::testing::Test {
    QtViewHost host;
    // The tool takes the host by reference, so it is declared after the host: it is built after it
    // and destroyed before it.
    FrmMemoTool tool{host};
    // QPointer turns null if Qt deletes the window first, so the destructor's delete then does
    // nothing.
    QPointer<ui::MemoToolView> view;

    MemoWindow()
    {
        // The cast holds only because the tool's view came from QtViewHost::makeView. load runs
        // before show, which is why the first test sees exactly one LIST request.
        auto& html = static_cast<platform::qt::QtHtmlView&>(tool.view());
        // The HTML widget goes into the window, where the first test finds it as the child named
        // DHTML.
        view = new ui::MemoToolView(tool, html.widget());
        tool.load();
        view->show();
    }
    ~MemoWindow() override { delete view.data(); }

    // Finds a descendant by object name; when it is missing, the test gets a non-fatal failure and
    // the helper returns null.
    template <class W>
    W* child(const QString& name) const
    {
        W* w = view->findChild<W*>(name);
        if (!w)
            ADD_FAILURE() << "no " << name.toStdString();
        return w;
    }
    QPushButton* button(const char* name) const { return child<QPushButton>(QString::fromLatin1(name)); }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // ASSERT_TRUE here leaves only this helper, not the calling test.
    void doubleClickRow(int row)
    {
        QTreeWidget* list = view->list();
        QCoreApplication::processEvents();  // the list lays its rows out late
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        ASSERT_TRUE(rect.isValid());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Collects the text of column c from every top-level row, in list order.
    QStringList column(int c) const
    {
        QStringList out;
        for (int i = 0; i < view->list()->topLevelItemCount(); ++i)
            out.append(view->list()->topLevelItem(i)->text(c));
        return out;
    }
};

TEST_F(MemoWindow, ShowsTheCaptionsColumnsAndColourBoxes)
{
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Memos"));
    EXPECT_FALSE(view->windowFlags() & Qt::WindowMaximizeButtonHint);
    // Object name and expected caption for each button.
    const std::pair<const char*, const char*> buttons[] = {
        {"cmdVerMemos", "Ver Memos"}, {"cmdRedactar", "Redactar"},   {"cmdGuardar", "Guardar"},
        {"cmdBorrarTodos", "Borrar Todos"}, {"cmdEnviar", "Enviar"}, {"cmdNegrita", "Negrita"},
        {"cmdItalica", "Italica"},   {"cmdSubrayada", "Subrayada"}, {"cmdBorrar", "Borrar"},
        {"cmdResponder", "Responder"},
    };
    for (const auto& [name, caption] : buttons) {
        SCOPED_TRACE(name);
        if (QPushButton* b = button(name)) {
            EXPECT_EQ(b->text(), QString::fromUtf8(caption));
        }
    }
    QStringList headers;
    for (int c = 0; c < view->list()->columnCount(); ++c)
        headers.append(view->list()->headerItem()->text(c));
    // The list has exactly these four columns, in this order.
    EXPECT_EQ(headers, (QStringList{"Remitente", "Num", "Hora", "Fecha"}));
    QStringList labels;
    for (QLabel* label : view->findChildren<QLabel*>())
        labels.append(label->text());
    for (const char* text : {"Para:", "Canal:", "Remitente", "Numero:", "Hora", "Fecha"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    for (const char* name : {"TxtTo", "TxtRoom", "TxtRemitente", "txtNums", "TxtHora", "txtFecha"})
        child<QLineEdit>(QString::fromLatin1(name));
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("TxtHora"))->alignment(), Qt::AlignCenter);
    EXPECT_FALSE(child<QPlainTextEdit>(QStringLiteral("Text1"))->isVisible());
    EXPECT_NE(child<QWidget>(QStringLiteral("DHTML")), nullptr);
    // The compose frame shows at start.
    EXPECT_EQ(view->frames()->currentWidget(), view->composeFrame());

    // One entry per colour box, in box order: box 0 has no style sheet, every other box's style
    // sheet must contain its hex colour.
    const char* colors[] = {nullptr,   "#000000", "#000080", "#008000", "#ff0000", "#800000", "#800080", "#ffa500",
                            "#ffff00", "#008080", "#00ffff", "#0000ff", "#ff00ff", "#c0c0c0", "#808080"};
    for (int i = 0; i < FrmMemoTool::kColorBoxes; ++i) {
        SCOPED_TRACE(i);
        QPushButton* box = button(QStringLiteral("mcolor(%1)").arg(i).toLatin1().constData());
        ASSERT_NE(box, nullptr);
        if (!colors[i])
            EXPECT_TRUE(box->styleSheet().isEmpty());
        else
            EXPECT_TRUE(box->styleSheet().contains(QString::fromLatin1(colors[i]))) << box->styleSheet().toStdString();
    }
    // The only line sent is the LIST that load asked for in the fixture.
    EXPECT_EQ(host.sent, QStringList{QStringLiteral("PRIVMSG MeMO LIST")});
}

TEST_F(MemoWindow, ReadingDeletingAndAnsweringThroughTheButtons)
{
    // One reply may carry several memos, each as number, sender, time, date and zone. For example,
    // "14 Juan 13:00:00 02/02/2024 CEST" becomes the second row. The time and date columns keep a
    // leading blank.
    tool.ProcesaMemo(QStringLiteral("prueba :* 3  Pepito 12:30:45 01/02/2024 CET 14 Juan 13:00:00 02/02/2024 CEST"));
    tool.ProcesaMemo(QStringLiteral("prueba :* 20 Eva 08:00:00 03/02/2024 CET"));
    EXPECT_EQ(column(0), (QStringList{"Pepito", "Juan", "Eva"}));
    EXPECT_EQ(column(1), (QStringList{"3", "14", "20"}));
    EXPECT_EQ(column(2), (QStringList{" 12:30:45", " 13:00:00", " 08:00:00"}));
    EXPECT_EQ(column(3), (QStringList{" 01/02/2024", " 02/02/2024", " 03/02/2024"}));
    EXPECT_FALSE(view->list()->topLevelItem(0)->icon(0).isNull());

    host.sent.clear();
    // Double-clicking row 1 (Juan) asks for memo 14 and switches to the read frame with its sender
    // and number filled in.
    doubleClickRow(1);
    EXPECT_EQ(host.sent, QStringList{QStringLiteral("PRIVMSG MeMO :READ 14")});
    EXPECT_EQ(view->frames()->currentWidget(), view->readFrame());
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("TxtRemitente"))->text(), QStringLiteral("Juan"));
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtNums"))->text(), QStringLiteral("14"));
    // After the read, the rows' UserRole values are 1 and 2.
    EXPECT_EQ(view->list()->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 2);
    EXPECT_EQ(view->list()->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 1);

    // The answer shows as text, markup and all; our own codes become styles.
    tool.ProcesaMemo(QStringLiteral("prueba :<script>alert(1)</script><img src=\"http://x/y.gif\"> ") + QChar(2) +
                     QStringLiteral("hola") + QChar(2));
    auto* browser = qobject_cast<QTextBrowser*>(child<QWidget>(QStringLiteral("DHTML")));
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("<script>alert(1)</script><img src=\"http://x/y.gif\"> hola")))
        << browser->toPlainText().toStdString();
    // The hidden Text1 box holds the same text as the tool's Text1.
    EXPECT_EQ(child<QPlainTextEdit>(QStringLiteral("Text1"))->toPlainText(), tool.Text1());

    host.sent.clear();
    // Borrar sends DEL with whatever txtNums holds. With 14, that row goes; with "tres", the line
    // is still sent but no row matches, so the list stays.
    click(button("cmdBorrar"));
    EXPECT_EQ(column(1), (QStringList{"3", "20"}));
    QLineEdit* nums = child<QLineEdit>(QStringLiteral("txtNums"));
    nums->clear();
    QTest::keyClicks(nums, QStringLiteral("tres"));
    click(button("cmdBorrar"));
    EXPECT_EQ(column(1), (QStringList{"3", "20"}));
    EXPECT_EQ(host.sent, (QStringList{"PRIVMSG MeMO :DEL 14", "PRIVMSG MeMO :DEL tres"}));

    // Guardar hands the tool's own view to the host to save.
    click(button("cmdGuardar"));
    ASSERT_EQ(host.savedViews.size(), 1);
    EXPECT_EQ(host.savedViews[0], &tool.view());

    // Responder goes back to the compose frame and addresses the reply to the sender of the memo
    // being read.
    click(button("cmdResponder"));
    EXPECT_EQ(view->frames()->currentWidget(), view->composeFrame());
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("TxtTo"))->text(), QStringLiteral("Juan"));

    host.sent.clear();
    click(button("cmdBorrarTodos"));
    EXPECT_EQ(host.sent, (QStringList{"PRIVMSG MeMO :DEL 3", "PRIVMSG MeMO :DEL 20"}));
    EXPECT_EQ(view->list()->topLevelItemCount(), 0);

    host.sent.clear();
    click(button("cmdVerMemos"));
    EXPECT_EQ(host.sent, QStringList{QStringLiteral("PRIVMSG MeMO LIST")});
}

// Builds a message with colour and style codes and checks each exact line that Enviar sends.
TEST_F(MemoWindow, ComposingWithStylesAndColoursSendsTheCodes)
{
    const QString C = QString(QChar(3));
    QLineEdit* to = child<QLineEdit>(QStringLiteral("TxtTo"));
    QTest::keyClicks(to, QStringLiteral("ana"));
    QPlainTextEdit* msg = view->messageBox();
    msg->setFocus();
    QTest::keyClicks(msg, QStringLiteral("holamundo"));
    // "holamundo" has 9 characters; 5 steps left leave the caret after "hola".
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(msg, Qt::Key_Left);
    // Box i inserts QChar(3) and then i+1 as two digits: box 0 gives "01", box 14 gives "15".
    click(button("mcolor(0)"));
    EXPECT_EQ(msg->toPlainText(), QStringLiteral("hola") + C + QStringLiteral("01mundo"));
    // The caret stays after the code, so the next box follows it.
    click(button("mcolor(14)"));
    EXPECT_EQ(msg->toPlainText(), QStringLiteral("hola") + C + QStringLiteral("01") + C + QStringLiteral("15mundo"));

    // A toggled style button shows "-" and sets that style on the message box font; an untoggled
    // one keeps its caption.
    click(button("cmdNegrita"));
    click(button("cmdSubrayada"));
    EXPECT_EQ(button("cmdNegrita")->text(), QStringLiteral("-"));
    EXPECT_EQ(button("cmdItalica")->text(), QStringLiteral("Italica"));
    EXPECT_TRUE(msg->font().bold());
    EXPECT_TRUE(msg->font().underline());
    EXPECT_FALSE(msg->font().italic());

    host.sent.clear();
    // The first Enviar has an empty room, so the line is "SEND ana " and the text. The second,
    // with TxtRoom set to "sala", puts "#sala " after the nick. Both carry QChar(2) and QChar(31)
    // ahead of the text.
    click(button("cmdEnviar"));
    const QString codes = QString(QChar(2)) + QChar(31);
    const QString text = QStringLiteral("hola") + C + QStringLiteral("01") + C + QStringLiteral("15mundo");
    QTest::keyClicks(child<QLineEdit>(QStringLiteral("TxtRoom")), QStringLiteral("sala"));
    click(button("cmdEnviar"));
    EXPECT_EQ(host.sent, (QStringList{QStringLiteral("PRIVMSG MeMO :SEND ana ") + codes + text,
                                      QStringLiteral("PRIVMSG MeMO :SEND ana #sala ") + codes + text}));

    // The service's confirmation lands in the message box.
    tool.ProcesaMemo(QStringLiteral("prueba :Mensaje enviado"));
    // The confirmation replaces the message box text and names the recipient from TxtTo.
    EXPECT_EQ(msg->toPlainText(), QStringLiteral("Tu mensaje a sido enviado a ana"));
}

// "Archivo > Memos" in the main window: only while connected.
struct MainWindowMemos : ::testing::Test, test::ClientWorld<> {
    ui::MainWindowView window{frm, nullptr};

    // Looks in the menu bar for the menu titled Archivo, with mnemonic ampersands removed, then
    // for its entry Memos; returns null if either is missing.
    QAction* memosEntry()
    {
        for (QAction* menu : window.menuBar()->actions()) {
            if (menu->text().remove(u'&') != QStringLiteral("Archivo"))
                continue;
            for (QAction* a : menu->menu()->actions()) {
                if (a->text() == QStringLiteral("Memos"))
                    return a;
            }
        }
        return nullptr;
    }
    // The memo window is found by its object name; this returns null until the window has first
    // been opened.
    ui::MemoToolView* memoWindow() { return window.findChild<ui::MemoToolView*>(QStringLiteral("frmMemoTool")); }
};

// The entry is enabled even before connecting, but triggering it then opens nothing. Once
// connected, a memo from MeMO is stored even with the window closed. Opening the window empties
// that list and sends LIST. Triggering again while the window is open sends nothing more; after it
// is closed, opening sends LIST a second time.
TEST_F(MainWindowMemos, OpensOnlyWhileConnectedAndLoadsOnEachOpening)
{
    window.show();
    QAction* memos = memosEntry();
    ASSERT_NE(memos, nullptr);
    EXPECT_TRUE(memos->isEnabled());
    memos->trigger();
    EXPECT_EQ(memoWindow(), nullptr);

    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    receive(QStringLiteral(":MeMO!s@h PRIVMSG pepe :* 1  Pepito 12:30:45 01/02/2024 CET"));
    EXPECT_EQ(frm.memoTool().ListView1().size(), 1);  // kept even with the window closed
    memos->trigger();
    ASSERT_NE(memoWindow(), nullptr);
    EXPECT_TRUE(memoWindow()->isVisible());
    EXPECT_TRUE(frm.memoTool().ListView1().isEmpty());  // emptied, then asked for
    EXPECT_EQ(sent().filter(QStringLiteral("MeMO")), QStringList{QStringLiteral("PRIVMSG MeMO LIST")});

    receive(QStringLiteral(":MeMO!s@h PRIVMSG pepe :* 1  Pepito 12:30:45 01/02/2024 CET"));
    EXPECT_EQ(memoWindow()->list()->topLevelItemCount(), 1);
    memos->trigger();  // already open: nothing asked again
    EXPECT_EQ(sent().filter(QStringLiteral("MeMO")).size(), 1);
    memoWindow()->close();
    memos->trigger();
    EXPECT_EQ(sent().filter(QStringLiteral("MeMO")).size(), 2);
}

}  // namespace
