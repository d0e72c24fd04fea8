#pragma once
// The ornament editor's logic ("Herramientas > Adornos"): composing an
// ornament with the two colour palettes, the left and right ornaments in use
// and their colour bars, the stored pairs of "Adornos.ini" and their cycling.
// The window only hides; this object lives as long as the main window, so the
// cycling goes on while the window is hidden.
//
// A stored pair is "[IZQ]", the left colour code, the left ornament, "[/IZQ]",
// "[DER]", the right colour code, the right ornament, "[/DER]".

#include "compose/OrnamentsInUse.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quibra::config {
class SettingsStore;
}

namespace quibra::compose {

// The palettes: 4 x 4 cells numbered 4 x row + column.
enum class Palette { Fore, Back };
inline constexpr int kPaletteCells = 16;
// The cell under (x, y) for cells `side` wide and high; -1 outside the 4 x 4.
int paletteCell(int x, int y, int side);
// What a click on a cell inserts: the colour character and the number in two
// digits (foreground), or the colour character, "0," and the number without
// a leading zero (background behind white text). Empty outside 0..15.
QString paletteCode(Palette palette, int cell);

// The preview colour (0xRRGGBB) of a colour bar's choice 0..16.
unsigned ornamentPreviewColor(int choice);

// The entry "Almacenar Adornos" stores.
QString storedPairEntry(const QString& leftColor, const QString& left, const QString& rightColor,
                        const QString& right);
struct StoredPair {
    QString left;
    std::optional<QString> right;  // none: the right ornament stays as it is
};
// The ornaments an entry holds: the text between the first "[IZQ]" and the
// first "[/IZQ]" after it, and likewise for "[DER]". Nothing when the left
// part is missing or empty; the right part only when present and not empty.
std::optional<StoredPair> parseStoredPair(const QString& entry);

class FrmAdornos : public QObject {
    Q_OBJECT
public:
    static constexpr int kCycleIntervalMs = 500;
    // Moving a colour bar saves the settings at most this often.
    static constexpr int kColorSaveDelayMs = 500;
    static QString listFileName() { return QStringLiteral("Adornos.ini"); }
    static QString previewText() { return QStringLiteral(" Tu adorno "); }

    // `preview` appends markup to the main room's view.
    FrmAdornos(OrnamentsInUse& inUse, platform::Clock& clock, platform::Dialogs& dialogs,
               config::SettingsStore& settings, QString listPath, std::function<void(const QString&)> preview,
               QObject* parent = nullptr);
    // A colour change not yet saved is saved now.
    ~FrmAdornos() override;

    // At the main window's load: the stored pairs from the list file.
    void Form_Load();
    // "Herramientas > Adornos".
    void show() { emit showRequested(); }

    // The ornaments in use (`AdornoI`, `AdornoD`) and their bars.
    OrnamentsInUse& inUse() { return inUse_; }
    const OrnamentsInUse& inUse() const { return inUse_; }
    QString AdornoI() const { return inUse_.left(); }
    QString AdornoD() const { return inUse_.right(); }
    void setAdornoI(const QString& text) { inUse_.setLeft(text); }
    void setAdornoD(const QString& text) { inUse_.setRight(text); }
    int HScroll1() const { return inUse_.leftChoice(); }
    int HScroll2() const { return inUse_.rightChoice(); }
    // A bar moved: the style code, the preview colour and the setting; the
    // settings file is saved at most once per kColorSaveDelayMs.
    void HScroll1_Change(int choice);
    void HScroll2_Change(int choice);
    bool colorSavePending() const;

    // The composing box `Text1`, as the window's box holds it.
    QString Text1() const { return text1_; }
    void setText1(const QString& text);

    void izquierdoClicked();      // "Izquierdo": Text1 becomes the left ornament
    void derechoClicked();        // "Derecho": Text1 becomes the right ornament
    void limpiarClicked();        // "Limpiar": both ornaments emptied
    void previewClicked();        // "Preview en chat"
    void almacenarClicked();      // "Almacenar Adornos"
    void removerClicked();        // "Remover Adorno"
    void randomClicked();         // "Random On" / "Random Off"
    void aceptarClicked();        // "Aceptar"

    // The stored pairs (`List1`).
    const QStringList& List1() const { return list_; }
    // The list's selection (-1 none) and the remembered index.
    int selectedIndex() const { return selected_; }
    int rememberedIndex() const { return remembered_; }
    // An entry chosen (a click, or the cycling): it becomes the ornaments in use.
    void selectEntry(int index);

    bool cycling() const;
    QString randomCaption() const { return cycling() ? QStringLiteral("Random Off") : QStringLiteral("Random On"); }
    void Timer1_Timer();

signals:
    void text1Changed();
    void listChanged();
    void selectionChanged();
    void randomChanged();
    void showRequested();
    void hideRequested();

private:
    void colorChanged();
    void saveSettingsNow();

    OrnamentsInUse& inUse_;
    platform::Dialogs& dialogs_;
    config::SettingsStore& settings_;
    QString listPath_;
    std::function<void(const QString&)> preview_;
    QString text1_;
    QStringList list_;
    int selected_ = -1;
    int remembered_ = 0;
    std::unique_ptr<platform::Timer> cycleTimer_;
    std::unique_ptr<platform::Timer> saveTimer_;
};

}  // namespace quibra::compose
