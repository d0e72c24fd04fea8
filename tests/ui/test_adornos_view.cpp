// The ornament editor and the emoticon picker on screen: the palettes and
// buttons clicked, the bars moved, the list clicked, "Aceptar" hiding; the
// picker's cells inserting their codes into the main message box at its caret.
#include "app/FrmMain.h"
#include "common/FilesFolder.h"
#include "compose/FrmAdornos.h"
#include "config/SettingsStore.h"
#include "support/ClientWorld.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeSecretStore.h"
#include "support/QtPrinters.h"
#include "ui/AdornosView.h"
#include "ui/ComposerBar.h"
#include "ui/IconosView.h"
#include "ui/MainWindowView.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quibra;

namespace {

// IRC control codes: QChar(3) starts a colour and QChar(15) resets all formatting.
const QString C(QChar(3));
const QString R(QChar(15));
// Cell sizes come from the grids themselves, so the click points below stay on the intended cells
// if a size changes.
constexpr int kPaletteCell = ui::ColorGrid::kCell;
constexpr int kIconCell = ui::IconGrid::kCell;

// Pixel centre of a cell in a grid of square cells of side pixels, with column giving x. For
// example, row 2, column 1, side 20 gives (30, 50).
QPoint cellCentre(int row, int column, int side)
{
    return {column * side + side / 2, row * side + side / 2};
}

// Members are built in declaration order. The temporary folder and secret store must exist before
// the settings store, and every part that FrmAdornos takes must exist before it, with the view
// last. Every HTML string the editor previews is appended to previews.
struct EditorWindow : ::testing::Test {
    QTemporaryDir dir;
    test::FakeClock clock;
    test::FakeDialogs dialogs;
    test::FakeSecretStore secrets;
    config::SettingsStore settings{dir.filePath(QStringLiteral("settings")), secrets};
    compose::OrnamentsInUse inUse;
    QStringList previews;
    compose::FrmAdornos logic{inUse, clock, dialogs, settings, dir.filePath(compose::FrmAdornos::listFileName()),
                              [this](const QString& html) { previews.append(html); }};
    ui::AdornosView view{logic};

    // Form_Load runs before show, and showing the logic form is what makes the view visible.
    EditorWindow()
    {
        logic.Form_Load();
        logic.show();
    }
};

TEST_F(EditorWindow, CaptionsAndTooltips)
{
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Adornos"));
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(view.Picture1()->toolTip(), QStringLiteral("Color de fuente/Font color"));
    EXPECT_EQ(view.Picture2()->toolTip(), QStringLiteral("Color de fondo/Background color"));
    EXPECT_EQ(view.izquierdo()->toolTip(), QStringLiteral("Aplicar adorno isquierdo/Apply left ornament"));
    EXPECT_EQ(view.derecho()->toolTip(), QStringLiteral("Aplicar dorno Derecho/Apply right ornament"));
    EXPECT_EQ(view.AdornoI()->toolTip(), QStringLiteral("Tu dorno isquierdo/Your left ornament"));
    EXPECT_EQ(view.AdornoD()->toolTip(), QStringLiteral("Tu adorno Derecho/Your ight ornament"));
    EXPECT_EQ(view.random()->text(), QStringLiteral("Random On"));
    EXPECT_EQ(view.remover()->text(), QStringLiteral("Remover Adorno"));
    EXPECT_EQ(view.List1()->toolTip(), QStringLiteral("Tus adornos/Your Ornaments"));
    EXPECT_EQ(view.HScroll1()->maximum(), 16);
    // Only the horizontal bits of the alignment are compared, so a vertical alignment flag does
    // not affect the test.
    EXPECT_EQ(view.AdornoI()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
}

TEST_F(EditorWindow, PalettesInsertAtTheCaretAndButtonsApply)
{
    // After typing "ab", the caret is moved back to position 1 so the palette code goes between
    // the two letters rather than at the end.
    QTest::keyClicks(view.Text1(), QStringLiteral("ab"));
    // Caret between a and b: row 2, column 1 of the left palette.
    QTextCursor cursor = view.Text1()->textCursor();
    cursor.setPosition(1);
    view.Text1()->setTextCursor(cursor);
    QTest::mouseClick(view.Picture1(), Qt::LeftButton, {}, cellCentre(2, 1, kPaletteCell));
    // The left palette's cell at row 2, column 1 inserts QChar(3) and "09". The logic form's Text1
    // follows the box.
    EXPECT_EQ(view.Text1()->toPlainText(), "a" + C + "09b");
    EXPECT_EQ(logic.Text1(), "a" + C + "09b");
    // The b selected: the right palette's code takes its place.
    cursor = view.Text1()->textCursor();
    cursor.movePosition(QTextCursor::End);
    // Moving left with KeepAnchor from the end selects the final "b". The right palette's code
    // then replaces it, giving its "0,9" form.
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
    view.Text1()->setTextCursor(cursor);
    QTest::mouseClick(view.Picture2(), Qt::LeftButton, {}, cellCentre(2, 1, kPaletteCell));
    EXPECT_EQ(logic.Text1(), "a" + C + "09" + C + "0,9");
    // Outside the 4 x 4 cells nothing is inserted.
    QTest::mouseClick(view.Picture1(), Qt::LeftButton, {}, QPoint(4 * kPaletteCell + 1, 1));

    // The applied left ornament is the whole Text1, unchanged by the click outside the palette.
    QTest::mouseClick(view.izquierdo(), Qt::LeftButton);
    EXPECT_EQ(view.AdornoI()->text(), "a" + C + "09" + C + "0,9");
    EXPECT_EQ(inUse.left(), "a" + C + "09" + C + "0,9");
    view.Text1()->setPlainText(QStringLiteral("}"));
    QTest::mouseClick(view.derecho(), Qt::LeftButton);
    EXPECT_EQ(inUse.right(), QStringLiteral("}"));

    // Typing into the ornament boxes changes the ornaments in use.
    view.AdornoD()->setFocus();
    // end(false) puts the caret at the end without selecting, so the typed brace is appended to
    // the right ornament and gives "}}".
    view.AdornoD()->end(false);
    QTest::keyClicks(view.AdornoD(), QStringLiteral("}"));
    EXPECT_EQ(inUse.right(), QStringLiteral("}}"));

    QTest::mouseClick(view.preview(), Qt::LeftButton);
    // The preview joins the left ornament, the sample words and the right ornament, and ends with
    // an HTML line break.
    EXPECT_EQ(previews, QStringList{"a" + C + "09" + C + "0,9 Tu adorno }}<br>"});
    QTest::mouseClick(view.limpiar(), Qt::LeftButton);
    EXPECT_EQ(view.AdornoI()->text(), QString());
    EXPECT_EQ(view.AdornoD()->text(), QString());
}

TEST_F(EditorWindow, BarsSetTheCodesAndThePreviewColours)
{
    // Bar value 4 gives the left colour code QChar(3) plus "04" and draws the left box's text in
    // pure red.
    view.HScroll1()->setValue(4);
    EXPECT_EQ(inUse.leftColor(), C + "04");
    EXPECT_EQ(view.AdornoI()->palette().color(QPalette::Text), QColor(255, 0, 0));
    // A click on the bar's right arrow: one step.
    QTest::mouseClick(view.HScroll2(), Qt::LeftButton, {},
                      QPoint(view.HScroll2()->width() - 3, view.HScroll2()->height() / 2));
    // The arrow click moves the right bar by one step, to choice 1, which draws black text.
    EXPECT_EQ(inUse.rightChoice(), 1);
    EXPECT_EQ(view.AdornoD()->palette().color(QPalette::Text), QColor(0, 0, 0));
    view.HScroll2()->setValue(10);
    EXPECT_EQ(view.AdornoD()->palette().color(QPalette::Text), QColor(0, 192, 192));
    // Moving the bar stores the right colour in the settings straight away, as the two-digit "10",
    // without Aceptar.
    EXPECT_EQ(settings.settings().ColorDerecho, QStringLiteral("10"));
    // Another part of the program moving a bar moves the view's bar.
    inUse.setLeftChoice(16);
    // The view also follows changes made to the in-use ornaments by other code, not only its own
    // bars.
    EXPECT_EQ(view.HScroll1()->value(), 16);
}

TEST_F(EditorWindow, StoredPairsListRandomRemoverAndAceptar)
{
    inUse.setTexts(QStringLiteral("("), QStringLiteral(")"));
    // The first pair has no colour; the second is stored after the left bar is set to 4, so its
    // left side carries the colour code.
    QTest::mouseClick(view.almacenar(), Qt::LeftButton);
    inUse.setTexts(QStringLiteral("{"), QStringLiteral("}"));
    view.HScroll1()->setValue(4);
    QTest::mouseClick(view.almacenar(), Qt::LeftButton);
    ASSERT_EQ(view.List1()->count(), 2);
    // The codes are not drawn in the list.
    EXPECT_EQ(view.List1()->item(1)->text(), QStringLiteral("[IZQ]04{[/IZQ][DER]}[/DER]"));

    // Clicks the middle of item 0 inside the list's viewport, where list items take their clicks,
    // and loads that pair into both boxes.
    QTest::mouseClick(view.List1()->viewport(), Qt::LeftButton, {},
                      view.List1()->visualItemRect(view.List1()->item(0)).center());
    EXPECT_EQ(view.AdornoI()->text(), QStringLiteral("("));
    EXPECT_EQ(view.AdornoD()->text(), QStringLiteral(")"));

    QTest::mouseClick(view.random(), Qt::LeftButton);
    EXPECT_EQ(view.random()->text(), QStringLiteral("Random Off"));
    // With random on, one cycle interval on the fake clock moves the selection to the next stored
    // pair, row 1, and applies its coloured left side.
    clock.advance(compose::FrmAdornos::kCycleIntervalMs);
    EXPECT_EQ(view.List1()->currentRow(), 1);
    EXPECT_EQ(view.AdornoI()->text(), C + "04{");
    QTest::mouseClick(view.random(), Qt::LeftButton);
    EXPECT_EQ(view.random()->text(), QStringLiteral("Random On"));

    // Remover deletes the selected pair, row 1 here, from both the widget and the logic's list.
    QTest::mouseClick(view.remover(), Qt::LeftButton);
    EXPECT_EQ(view.List1()->count(), 1);
    EXPECT_EQ(logic.List1().size(), 1);

    QTest::mouseClick(view.aceptar(), Qt::LeftButton);
    EXPECT_FALSE(view.isVisible());
    // Aceptar hides the window and saves the left ornament in use, which is still the pair the
    // random cycle applied.
    EXPECT_EQ(settings.settings().AdornoIzquierdo, C + "04{");
    // Shown again: the same window with the same state.
    logic.show();
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(view.List1()->count(), 1);
}

// Finds the Herramientas menu by its text with '&' mnemonic marks removed, then returns the entry
// with exactly the given text, or null when either is missing.
QAction* herramientasEntry(QMenuBar* bar, const QString& text)
{
    for (QAction* menu : bar->actions()) {
        if (menu->text().remove(u'&') != QStringLiteral("Herramientas"))
            continue;
        for (QAction* a : menu->menu()->actions())
            if (a->text() == text)
                return a;
    }
    return nullptr;
}

// The fixture deletes the stored ornament list from the Files folder first, so a list saved by an
// earlier test in the same run does not carry over.
struct ToolsFromTheMainWindow : ::testing::Test, test::ClientWorld<> {
    ui::MainWindowView window{frm, nullptr};
    ToolsFromTheMainWindow()
    {
        QFile::remove(filesPath(compose::FrmAdornos::listFileName()));
        window.show();
    }
};

TEST_F(ToolsFromTheMainWindow, IconosInsertsTheCodeAtTheMessageBoxCaret)
{
    QAction* entry = herramientasEntry(window.menuBar(), QStringLiteral("Iconos"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    auto* picker = window.findChild<ui::IconosView*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->windowTitle(), QStringLiteral(" Iconos"));
    ui::IconGrid* grid = picker->picture();
    // The grid is five cells wide, and emoticons are numbered row by row: row r, column c is
    // number 5r + c.
    EXPECT_EQ(grid->width(), 5 * kIconCell);
    // Every emoticon has its bundled picture.
    for (int n = 0; n < 44; ++n)
        EXPECT_TRUE(grid->hasPicture(n)) << n;

    QLineEdit* box = window.composerBar()->messageBox();
    box->setText(QStringLiteral("hola mundo"));
    box->setCursorPosition(4);
    // Row 0, column 1 is emoticon 1. Its code ":D" goes in at caret 4, between "hola" and "
    // mundo".
    QTest::mouseClick(grid, Qt::LeftButton, {}, cellCentre(0, 1, kIconCell));
    EXPECT_EQ(box->text(), QStringLiteral("hola:D mundo"));
    // A selection is replaced: row 1, column 2 is emoticon 07.
    box->setSelection(7, 5);
    QTest::mouseClick(grid, Qt::LeftButton, {}, cellCentre(1, 2, kIconCell));
    EXPECT_EQ(box->text(), QStringLiteral("hola:D :|"));
    // Row 8, column 3 is the last emoticon; column 4 holds none.
    box->setCursorPosition(0);
    // Row 8, column 3 is number 43, the last of the 44 cells checked above; column 4 would be
    // number 44, which has no emoticon, so the second click changes nothing.
    QTest::mouseClick(grid, Qt::LeftButton, {}, cellCentre(8, 3, kIconCell));
    QTest::mouseClick(grid, Qt::LeftButton, {}, cellCentre(8, 4, kIconCell));
    EXPECT_EQ(box->text(), QStringLiteral("()hola:D :|"));

    // Opened again: the same window.
    entry->trigger();
    // Triggering the entry again reuses the existing picker instead of creating a second one.
    EXPECT_EQ(window.findChildren<ui::IconosView*>().size(), 1);
}

TEST_F(ToolsFromTheMainWindow, AdornosDressesWhatTheMessageBoxSends)
{
    QAction* entry = herramientasEntry(window.menuBar(), QStringLiteral("Adornos"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    auto* editor = window.findChild<ui::AdornosView*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());

    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    // Row 1, column 0 of the left palette gives QChar(3) plus "04". A '*' is typed after it, and
    // the result becomes the left ornament.
    QTest::mouseClick(editor->Picture1(), Qt::LeftButton, {}, cellCentre(1, 0, kPaletteCell));
    QTest::keyClicks(editor->Text1(), QStringLiteral("*"));
    QTest::mouseClick(editor->izquierdo(), Qt::LeftButton);
    QTest::mouseClick(editor->aceptar(), Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());

    socket.clearSent();
    QLineEdit* box = window.composerBar()->messageBox();
    box->setText(QStringLiteral("hola"));
    QTest::mouseClick(window.composerBar()->sendButton(), Qt::LeftButton);
    // The sent line starts with the left ornament, then has the typed text between QChar(15) reset
    // codes, with the trailing resets shown. The right ornament was never set.
    EXPECT_EQ(socket.sentLines(), QStringList{"PRIVMSG #sala :" + C + "04*" + R + "hola" + R + R + R});

    entry->trigger();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(window.findChildren<ui::AdornosView*>().size(), 1);
}

}  // namespace
