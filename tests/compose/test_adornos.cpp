// The ornament editor's logic and the emoticon picker's cells: palette codes,
// the stored pairs and their file, selection of malformed entries, cycling,
// the colour bars' settings saves, "Remover Adorno" and "Aceptar".
#include "compose/FrmAdornos.h"
#include "compose/FrmIcon.h"
#include "compose/MainComposer.h"
#include "config/ListFile.h"
#include "config/SettingsStore.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeSecretStore.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace quibra;
using namespace quibra::compose;

namespace {

// A one-character string of kColorChar, prefixed to every expected colour code below.
const QString C(kColorChar);

// Reads the list through the same config reader the editor uses. A failed read fails the calling
// test.
QStringList listOnDisk(const QString& path)
{
    QStringList entries;
    EXPECT_EQ(config::readListFile(path, entries), config::ListRead::Ok);
    return entries;
}

// The settings as the file on disk holds them now.
config::UserSettings settingsOnDisk(const QString& path)
{
    config::UserSettings s;
    config::LoadSettings(path, s);
    return s;
}

// Each test gets a fresh temporary directory for the settings and list files, a fake clock that
// fires the editor's timers, and fake dialogs that record message boxes. inUse lives outside the
// editor, so it survives reopening.
struct OrnamentEditor : ::testing::Test {
    QTemporaryDir dir;
    test::FakeClock clock;
    test::FakeDialogs dialogs;
    test::FakeSecretStore secrets;
    QString settingsPath = dir.filePath(QStringLiteral("Quibra Irc.nt"));
    QString listPath = dir.filePath(FrmAdornos::listFileName());
    config::SettingsStore settings{settingsPath, secrets};
    OrnamentsInUse inUse;
    QStringList previews;
    std::optional<FrmAdornos> editor;

    void SetUp() override { open(); }
    // Emplacing first destroys any previous editor, which flushes what that editor had pending.
    // The new editor then reloads the list file as a new run would.
    void open()
    {
        editor.emplace(inUse, clock, dialogs, settings, listPath,
                       [this](const QString& html) { previews.append(html); });
        editor->Form_Load();
    }
    // Sets both ornament texts and presses the store button, which appends an entry and writes the
    // list file.
    void store(const QString& left, const QString& right)
    {
        editor->inUse().setTexts(left, right);
        editor->almacenarClicked();
    }
};

TEST(OrnamentPalettes, CellsAndTheirCodes)
{
    struct Case {
        int x, y;
        int cell;
        QString fore, back;
    };
    // Palette cells are 17 pixels square in a 4 by 4 grid, with cell = column + 4 * row. So (20,
    // 37) is column 1, row 2, cell 9. The text code is the cell in two digits; the background code
    // is "0," followed by the cell.
    const int side = 17;
    const Case cases[] = {
        {0, 0, 0, C + "00", C + "0,0"},
        {16, 16, 0, C + "00", C + "0,0"},
        {17, 0, 1, C + "01", C + "0,1"},
        // Row 2, column 1.
        {1 * side + 3, 2 * side + 3, 9, C + "09", C + "0,9"},
        {3 * side, 2 * side, 11, C + "11", C + "0,11"},
        {4 * side - 1, 4 * side - 1, 15, C + "15", C + "0,15"},
        {4 * side, 0, -1, "", ""},
        {0, 4 * side, -1, "", ""},
        {-1, 5, -1, "", ""},
    };
    // A point at 4 * side on either axis, or at a negative x, lies outside the grid and gives cell
    // -1, whose codes are empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const int cell = paletteCell(c.x, c.y, side);
        EXPECT_EQ(cell, c.cell);
        EXPECT_EQ(paletteCode(Palette::Fore, cell), c.fore);
        EXPECT_EQ(paletteCode(Palette::Back, cell), c.back);
    }
}

TEST(OrnamentPalettes, PreviewColoursOfTheBars)
{
    EXPECT_EQ(ornamentPreviewColor(0), 0xE0E0E0u);
    EXPECT_EQ(ornamentPreviewColor(7), 0xC04000u);
    EXPECT_EQ(ornamentPreviewColor(10), 0x00C0C0u);
    EXPECT_EQ(ornamentPreviewColor(15), 0x808080u);
    EXPECT_EQ(ornamentPreviewColor(16), 0x000000u);
}

TEST(IconPicker, CellsFiveToARowInTableOrder)
{
    // Icons sit five to a row in 32-pixel cells, with cell = column + 5 * row, so (64, 32) is cell
    // 7. Row 8, column 4 computes as 44, one past the last of the 44 icons, and its code is empty.
    // An x of 5 * side is past the row and gives -1.
    const int side = 32;
    EXPECT_EQ(iconCount(), 44);
    EXPECT_EQ(iconCell(0, 0, side), 0);
    EXPECT_EQ(iconCode(iconCell(0, 0, side)), QStringLiteral(":)"));
    EXPECT_EQ(iconCode(iconCell(4 * side + 5, 0, side)), QStringLiteral(":p"));
    EXPECT_EQ(iconCode(iconCell(2 * side, 1 * side, side)), QStringLiteral(":|"));
    // Row 8 holds the last four.
    EXPECT_EQ(iconCode(iconCell(3 * side, 8 * side, side)), QStringLiteral("()"));
    EXPECT_EQ(iconCell(4 * side, 8 * side, side), 44);
    EXPECT_EQ(iconCode(44), QString());
    EXPECT_EQ(iconCell(5 * side, 0, side), -1);
    EXPECT_EQ(iconCode(-1), QString());
}

TEST_F(OrnamentEditor, StoredEntriesCarryTheColourCodesAndReachTheFileScrambled)
{
    // Colour 16 on both sides: no codes at all.
    ASSERT_TRUE(inUse.setLeftChoice(16));
    ASSERT_TRUE(inUse.setRightChoice(16));
    store(QStringLiteral("<<"), QStringLiteral(">>"));
    // Colours 4 and 12.
    inUse.setLeftChoice(4);
    inUse.setRightChoice(12);
    store(QStringLiteral("\u00ab"), QStringLiteral("\u00bb"));
    // Entries keep store order. Each one is the left text between [IZQ] markers followed by the
    // right text between [DER] markers, with any colour code placed before the text inside the
    // markers.
    const QStringList expected = {QStringLiteral("[IZQ]<<[/IZQ][DER]>>[/DER]"),
                                  "[IZQ]" + C + "04\u00ab[/IZQ][DER]" + C + "12\u00bb[/DER]"};
    EXPECT_EQ(editor->List1(), expected);
    QFile file(listPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The bytes must equal what config::formatListFile makes of the same list, which checks the
    // file encoding without decoding it here.
    EXPECT_EQ(bytes, config::formatListFile(expected));
    EXPECT_FALSE(bytes.contains("[IZQ]"));  // scrambled
    // Another run reads the same pairs.
    open();
    EXPECT_EQ(editor->List1(), expected);
}

TEST_F(OrnamentEditor, AnEntryTheFileCannotHoldIsRefused)
{
    store(QStringLiteral("a"), QStringLiteral("b"));
    // This character scrambles into a line feed.
    store(QString(QChar(0x10)), QStringLiteral("b"));
    // The refused pair is not added. One message box is shown, and the file still holds only the
    // first entry.
    EXPECT_EQ(editor->List1().size(), 1);
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(listOnDisk(listPath).size(), 1);
    // The list still saves afterwards.
    store(QStringLiteral("c"), QStringLiteral("d"));
    EXPECT_EQ(listOnDisk(listPath).size(), 2);
}

TEST_F(OrnamentEditor, SelectingEntriesWellFormedOrNot)
{
    struct Case {
        const char* name;
        QString entry;
        QString left, right;  // the ornaments after selecting it, from "L" and "R"
    };
    // The left text is applied only when its [IZQ] part is closed and non-empty. The right text is
    // applied only when the left was, and its [DER] part is closed and non-empty. Otherwise the
    // ornaments keep "L" and "R". Only the first marker of each kind counts.
    const Case cases[] = {
        {"whole pair", "[IZQ]" + C + "04<[/IZQ][DER]>[/DER]", C + "04<", ">"},
        {"no right part", "[IZQ]<[/IZQ]", "<", "R"},
        {"empty right part", "[IZQ]<[/IZQ][DER][/DER]", "<", "R"},
        {"right part unclosed", "[IZQ]<[/IZQ][DER]>", "<", "R"},
        {"no markers", "hola", "L", "R"},
        {"empty left part", "[IZQ][/IZQ][DER]>[/DER]", "L", "R"},
        {"left part unclosed", "[IZQ]<[DER]>[/DER]", "L", "R"},
        {"closing before opening", "[/IZQ]x[IZQ]<", "L", "R"},
        {"opening at the very end", "abc[IZQ]", "L", "R"},
        {"empty entry", "", "L", "R"},
        {"first markers count", "[IZQ]a[/IZQ]b[/IZQ][DER]c[/DER]d[/DER]", "a", "c"},
    };
    QStringList entries;
    for (const Case& c : cases)
        entries.append(c.entry);
    // Writing the file directly skips the store button, so malformed entries reach the list.
    // Reopening then loads them.
    QFile file(listPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(config::formatListFile(entries));
    file.close();
    open();
    ASSERT_EQ(editor->List1().size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        inUse.setTexts(QStringLiteral("L"), QStringLiteral("R"));
        editor->selectEntry(i);
        // Both the remembered and the shown selection follow any in-range index, malformed entries
        // included.
        EXPECT_EQ(editor->rememberedIndex(), i);
        EXPECT_EQ(editor->selectedIndex(), i);
        EXPECT_EQ(inUse.left(), cases[i].left);
        EXPECT_EQ(inUse.right(), cases[i].right);
    }
    // An index outside the list changes nothing.
    editor->selectEntry(int(std::size(cases)));
    editor->selectEntry(-1);
    // Both 11 and -1 are ignored, so the last in-range selection, 10, stays remembered.
    EXPECT_EQ(editor->rememberedIndex(), int(std::size(cases)) - 1);
}

TEST_F(OrnamentEditor, CyclingTakesThePairsInOrderEveryHalfSecond)
{
    store(QStringLiteral("1"), QStringLiteral("a"));
    // One pair: nothing happens.
    editor->randomClicked();
    // The caption reads "Random Off" while cycling runs. With a single pair, each tick leaves the
    // texts and the selection as they were.
    EXPECT_EQ(editor->randomCaption(), QStringLiteral("Random Off"));
    inUse.setTexts(QStringLiteral("x"), QStringLiteral("y"));
    clock.advance(2000);
    EXPECT_EQ(inUse.left(), QStringLiteral("x"));
    EXPECT_EQ(editor->selectedIndex(), -1);

    store(QStringLiteral("2"), QStringLiteral("b"));
    store(QStringLiteral("3"), QStringLiteral("c"));
    QStringList seen;
    for (int i = 0; i < 5; ++i) {
        // The texts change exactly on each kCycleIntervalMs boundary: one millisecond short,
        // nothing has moved.
        clock.advance(FrmAdornos::kCycleIntervalMs - 1);
        const QString before = inUse.left();
        clock.advance(1);
        EXPECT_NE(inUse.left(), before);
        seen.append(inUse.left() + inUse.right());
    }
    // With no entry remembered, the first tick takes entry 0 and each later tick the next one,
    // wrapping after the last. After five ticks the remembered index is 1.
    EXPECT_EQ(seen, (QStringList{"1a", "2b", "3c", "1a", "2b"}));
    EXPECT_EQ(editor->rememberedIndex(), 1);

    // A click elsewhere: the cycling goes on after the clicked entry.
    editor->selectEntry(2);
    // After entry 2 is selected, the next tick moves on from it and wraps to entry 0.
    clock.advance(FrmAdornos::kCycleIntervalMs);
    EXPECT_EQ(inUse.left(), QStringLiteral("1"));

    editor->randomClicked();
    EXPECT_EQ(editor->randomCaption(), QStringLiteral("Random On"));
    // The second click stops the cycling, so no later tick moves the texts.
    clock.advance(5000);
    EXPECT_EQ(inUse.left(), QStringLiteral("1"));
}

TEST_F(OrnamentEditor, ColourBarsSaveTheSettingsAtMostEveryHalfSecond)
{
    // A drag: one step every 20 ms, the codes follow at once, the file waits.
    for (int v = 1; v <= 10; ++v) {
        editor->HScroll1_Change(v);
        EXPECT_EQ(inUse.leftColor(), C + QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(settings.settings().ColorIzquierdo, QString::number(v));
        clock.advance(20);
    }
    EXPECT_FALSE(QFile::exists(settingsPath));
    // The ten moves took 200 ms. The save comes kColorSaveDelayMs after the first move of the
    // burst, not after the last. So one millisecond before that mark there is still no file, and
    // at the mark the file holds 10.
    clock.advance(FrmAdornos::kColorSaveDelayMs - 200 - 1);
    EXPECT_FALSE(QFile::exists(settingsPath));
    clock.advance(1);
    EXPECT_EQ(settingsOnDisk(settingsPath).ColorIzquierdo, QStringLiteral("10"));
    EXPECT_FALSE(editor->colorSavePending());

    // The next drag starts a new half second; the right bar shares it.
    QFile::remove(settingsPath);
    // Colour 16 clears the right code. This move starts the delay, and the left move 100 ms later
    // joins the same pending save rather than restarting it.
    editor->HScroll2_Change(16);
    EXPECT_EQ(inUse.rightColor(), QString());
    clock.advance(100);
    editor->HScroll1_Change(3);
    clock.advance(FrmAdornos::kColorSaveDelayMs - 101);
    EXPECT_FALSE(QFile::exists(settingsPath));
    clock.advance(1);
    config::UserSettings disk = settingsOnDisk(settingsPath);
    EXPECT_EQ(disk.ColorIzquierdo, QStringLiteral("3"));
    EXPECT_EQ(disk.ColorDerecho, QStringLiteral("16"));

    // Moving to where the bar stands is no change and saves nothing.
    QFile::remove(settingsPath);
    editor->HScroll1_Change(3);
    // Neither 3, where the bar already stands, nor 17 starts a pending save.
    editor->HScroll1_Change(17);
    EXPECT_FALSE(editor->colorSavePending());
    clock.advance(5000);
    EXPECT_FALSE(QFile::exists(settingsPath));

    // The last move is saved also when the program ends within the half second.
    editor->HScroll1_Change(7);
    // Destroying the editor writes the pending colour at once.
    editor.reset();
    EXPECT_EQ(settingsOnDisk(settingsPath).ColorIzquierdo, QStringLiteral("7"));
}

TEST_F(OrnamentEditor, RemoverSavesTheListAtOnce)
{
    store(QStringLiteral("1"), QStringLiteral("a"));
    store(QStringLiteral("2"), QStringLiteral("b"));
    store(QStringLiteral("3"), QStringLiteral("c"));
    editor->selectEntry(1);
    // Removing writes the list file at once and clears the shown selection, but keeps the
    // remembered index at 1.
    editor->removerClicked();
    const QStringList left = {QStringLiteral("[IZQ]1[/IZQ][DER]a[/DER]"), QStringLiteral("[IZQ]3[/IZQ][DER]c[/DER]")};
    EXPECT_EQ(editor->List1(), left);
    EXPECT_EQ(editor->selectedIndex(), -1);
    EXPECT_EQ(listOnDisk(listPath), left);
    // The remembered index now names the entry after the removed one.
    editor->removerClicked();
    EXPECT_EQ(listOnDisk(listPath), QStringList{left.first()});
    // Past the end of the list: nothing is removed.
    editor->removerClicked();
    EXPECT_EQ(editor->List1().size(), 1);
    // The next run does not bring the removed pairs back.
    open();
    EXPECT_EQ(editor->List1(), QStringList{left.first()});
    // None of these removals and reloads showed a message box.
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(OrnamentEditor, ButtonsPreviewAndAceptar)
{
    int hides = 0;
    QObject::connect(&*editor, &FrmAdornos::hideRequested, [&hides] { ++hides; });
    // The left and right buttons copy the text box, colour code included, into the left or right
    // ornament.
    editor->setText1(C + "04(");
    editor->izquierdoClicked();
    editor->setText1(QStringLiteral(")"));
    editor->derechoClicked();
    EXPECT_EQ(editor->AdornoI(), C + "04(");
    EXPECT_EQ(editor->AdornoD(), QStringLiteral(")"));
    editor->previewClicked();
    // Preview hands the callback the left ornament, " Tu adorno ", the right ornament and a line
    // break, all in one string.
    EXPECT_EQ(previews, QStringList{C + "04( Tu adorno )<br>"});

    editor->HScroll1_Change(5);
    // The colour move just before Aceptar is still pending. Aceptar writes it along with both
    // ornaments and asks once to be hidden.
    editor->aceptarClicked();
    EXPECT_EQ(hides, 1);
    // Aceptar saved everything, the pending colour too.
    EXPECT_FALSE(editor->colorSavePending());
    const config::UserSettings disk = settingsOnDisk(settingsPath);
    EXPECT_EQ(disk.AdornoIzquierdo, C + "04(");
    EXPECT_EQ(disk.AdornoDerecho, QStringLiteral(")"));
    EXPECT_EQ(disk.ColorIzquierdo, QStringLiteral("5"));

    editor->limpiarClicked();
    EXPECT_EQ(editor->AdornoI(), QString());
    EXPECT_EQ(editor->AdornoD(), QString());
}

TEST(MainComposerOrnaments, TheComposerDressesWithTheOrnamentsInUse)
{
    test::FakeClock clock;
    MainComposer composer(clock);
    config::UserSettings s;
    s.ColorIzquierdo = QStringLiteral("0");  // the bar already stands at 0
    s.ColorDerecho = QStringLiteral("2");
    s.AdornoIzquierdo = QStringLiteral("<");
    // ReConfigura takes the ornament texts and colour choices from the settings, so choice 2 gives
    // the code "02".
    composer.ReConfigura(s);
    EXPECT_EQ(composer.codes().LeftColor, QString());
    OrnamentsInUse& inUse = composer.ornamentsInUse();
    EXPECT_EQ(inUse.left(), QStringLiteral("<"));
    EXPECT_EQ(inUse.rightColor(), C + "02");
    // What the editor changes is what the next message carries.
    inUse.setLeftChoice(9);
    inUse.setTexts(QStringLiteral("{"), QStringLiteral("}"));
    EXPECT_EQ(composer.codes().LeftColor, C + "09");
    const Ornaments o = composer.ornaments();
    EXPECT_EQ(o.left, QStringLiteral("{"));
    EXPECT_EQ(o.leftColor, C + "09");
    EXPECT_EQ(o.rightColor, C + "02");
    config::UserSettings out;
    // storeAfterSending copies the current ornament texts back into the settings.
    composer.storeAfterSending(out);
    EXPECT_EQ(out.AdornoIzquierdo, QStringLiteral("{"));
    EXPECT_EQ(out.AdornoDerecho, QStringLiteral("}"));
}

}  // namespace
