/*
 * Holds the ornament editor's state and actions. The palettes and colour bars feed OrnamentsInUse,
 * and the stored pairs live in list_, which is loaded from and saved to the list file through
 * config::LoadList and SaveList. Selecting an entry, by click or by the cycle timer, parses it
 * back into the ornaments in use. Colour bar changes update the settings at once but write them
 * through a single-shot timer, which saveSettingsNow, aceptarClicked and the destructor flush.
 */
#include "compose/FrmAdornos.h"

#include "config/ListFile.h"
#include "config/SettingsStore.h"

#include <array>

namespace quibra::compose {

namespace {

const QString kLeftOpen = QStringLiteral("[IZQ]");
const QString kLeftClose = QStringLiteral("[/IZQ]");
const QString kRightOpen = QStringLiteral("[DER]");
const QString kRightClose = QStringLiteral("[/DER]");

// The text between the first `open` and the first `close` after it; nothing
// when either is missing or nothing lies between them.
std::optional<QString> between(const QString& entry, const QString& open, const QString& close)
{
    const qsizetype start = entry.indexOf(open);
    if (start < 0)
        return std::nullopt;
    const qsizetype from = start + open.size();
    const qsizetype end = entry.indexOf(close, from);
    // end is -1 when close is missing and equals from when nothing lies between the tags, so both
    // cases give nothing.
    if (end <= from)
        return std::nullopt;
    return entry.mid(from, end - from);
}

}  // namespace

int paletteCell(int x, int y, int side)
{
    if (side <= 0 || x < 0 || y < 0)
        return -1;
    // e.g. side 20 at (45, 70) gives column 2 and row 3, so cell 14.
    const int column = x / side;
    const int row = y / side;
    if (column > 3 || row > 3)
        return -1;
    return 4 * row + column;
}

QString paletteCode(Palette palette, int cell)
{
    if (cell < 0 || cell >= kPaletteCells)
        return {};
    if (palette == Palette::Fore)
        return QString(kColorChar) + QStringLiteral("%1").arg(cell, 2, 10, QLatin1Char('0'));
    return QString(kColorChar) + QStringLiteral("0,") + QString::number(cell);
}

unsigned ornamentPreviewColor(int choice)
{
    static constexpr std::array<unsigned, 17> kColors = {
        0xE0E0E0, 0x000000, 0x000080, 0x008000, 0xFF0000, 0x800000, 0x800080, 0xC04000, 0xFFFF00,
        0x00FF00, 0x00C0C0, 0x00FFFF, 0x0000FF, 0xFF00FF, 0xC0C0C0, 0x808080, 0x000000,
    };
    // A choice outside the table's 17 entries gives 0x000000.
    if (choice < 0 || choice >= int(kColors.size()))
        return 0x000000;
    return kColors[std::size_t(choice)];
}

QString storedPairEntry(const QString& leftColor, const QString& left, const QString& rightColor,
                        const QString& right)
{
    return kLeftOpen + leftColor + left + kLeftClose + kRightOpen + rightColor + right + kRightClose;
}

std::optional<StoredPair> parseStoredPair(const QString& entry)
{
    const std::optional<QString> left = between(entry, kLeftOpen, kLeftClose);
    if (!left)
        return std::nullopt;
    // The left part decides whether the entry holds a pair; a missing right part just leaves the
    // right ornament unchanged.
    return StoredPair{*left, between(entry, kRightOpen, kRightClose)};
}

FrmAdornos::FrmAdornos(OrnamentsInUse& inUse, platform::Clock& clock, platform::Dialogs& dialogs,
                       config::SettingsStore& settings, QString listPath,
                       std::function<void(const QString&)> preview, QObject* parent)
    : QObject(parent),
      inUse_(inUse),
      dialogs_(dialogs),
      settings_(settings),
      listPath_(std::move(listPath)),
      preview_(std::move(preview)),
      cycleTimer_(clock.createTimer()),
      saveTimer_(clock.createTimer())
{
    connect(cycleTimer_.get(), &platform::Timer::timeout, this, &FrmAdornos::Timer1_Timer);
    // Single shot: one change starts one delayed save, which writes the settings as they are when
    // it fires.
    saveTimer_->setSingleShot(true);
    connect(saveTimer_.get(), &platform::Timer::timeout, this, [this] { settings_.SaveSettings(); });
}

FrmAdornos::~FrmAdornos()
{
    // Flushes a save still waiting, so the last bar position reaches the file.
    if (saveTimer_->isActive())
        settings_.SaveSettings();
}

void FrmAdornos::Form_Load()
{
    // Clearing first keeps a second load from doubling the list; the selection is reset because
    // its index no longer refers to a loaded entry.
    list_.clear();
    selected_ = -1;
    config::LoadList(list_, listPath_, dialogs_);
    emit listChanged();
    emit selectionChanged();
}

void FrmAdornos::HScroll1_Change(int choice)
{
    // When OrnamentsInUse reports false, the setting is not touched and no save is scheduled.
    if (!inUse_.setLeftChoice(choice))
        return;
    settings_.settings().ColorIzquierdo = QString::number(choice);
    colorChanged();
}

void FrmAdornos::HScroll2_Change(int choice)
{
    if (!inUse_.setRightChoice(choice))
        return;
    settings_.settings().ColorDerecho = QString::number(choice);
    colorChanged();
}

void FrmAdornos::colorChanged()
{
    // Dragging a bar changes it many times a second; the file is written once
    // the half second is over, with whatever the bar says then.
    if (!saveTimer_->isActive())
        saveTimer_->start(kColorSaveDelayMs);
}

bool FrmAdornos::colorSavePending() const
{
    return saveTimer_->isActive();
}

void FrmAdornos::saveSettingsNow()
{
    // Stopping first keeps the timer from writing the same settings a second time.
    saveTimer_->stop();
    settings_.SaveSettings();
}

void FrmAdornos::setText1(const QString& text)
{
    // Setting the same text emits nothing.
    if (text == text1_)
        return;
    text1_ = text;
    emit text1Changed();
}

void FrmAdornos::izquierdoClicked()
{
    inUse_.setLeft(text1_);
}

void FrmAdornos::derechoClicked()
{
    inUse_.setRight(text1_);
}

void FrmAdornos::limpiarClicked()
{
    inUse_.setTexts(QString(), QString());
}

void FrmAdornos::previewClicked()
{
    if (preview_)
        preview_(inUse_.left() + previewText() + inUse_.right() + QStringLiteral("<br>"));
}

void FrmAdornos::almacenarClicked()
{
    const QString entry = storedPairEntry(inUse_.leftColor(), inUse_.left(), inUse_.rightColor(), inUse_.right());
    // An entry the file cannot hold would make every later save of the list fail.
    const QString problem = config::listEntryProblem(entry);
    if (!problem.isEmpty()) {
        dialogs_.messageBox({problem, QStringLiteral("Error"), platform::BoxIcon::Critical});
        return;
    }
    list_.append(entry);
    emit listChanged();
    config::SaveList(list_, listPath_, dialogs_);
}

void FrmAdornos::removerClicked()
{
    // Removal uses the remembered index, which starts at 0, not the selection. The selection then
    // moves down by one when it lay after the removed entry, or is cleared when it was that entry.
    if (list_.isEmpty() || remembered_ < 0 || remembered_ >= list_.size())
        return;
    list_.removeAt(remembered_);
    if (selected_ == remembered_)
        selected_ = -1;
    else if (selected_ > remembered_)
        --selected_;
    emit listChanged();
    emit selectionChanged();
    // Written at once: a removed pair must not come back at the next start.
    config::SaveList(list_, listPath_, dialogs_);
}

void FrmAdornos::selectEntry(int index)
{
    if (index < 0 || index >= list_.size())
        return;
    selected_ = index;
    remembered_ = index;
    // An entry that fails to parse still becomes the selection but leaves the ornaments in use as
    // they are.
    if (const std::optional<StoredPair> pair = parseStoredPair(list_.at(index))) {
        inUse_.setLeft(pair->left);
        if (pair->right)
            inUse_.setRight(*pair->right);
    }
    emit selectionChanged();
}

bool FrmAdornos::cycling() const
{
    return cycleTimer_->isActive();
}

void FrmAdornos::randomClicked()
{
    if (cycling())
        cycleTimer_->stop();
    else
        cycleTimer_->start(kCycleIntervalMs);
    emit randomChanged();
}

void FrmAdornos::Timer1_Timer()
{
    // Fewer than two entries give nothing to cycle through.
    if (list_.size() < 2)
        return;
    // After the last entry, or with no selection (-1), the next step selects entry 0.
    if (selected_ >= list_.size() - 1)
        selected_ = -1;
    selectEntry(selected_ + 1);
}

void FrmAdornos::aceptarClicked()
{
    config::UserSettings& s = settings_.settings();
    s.AdornoIzquierdo = inUse_.left();
    s.AdornoDerecho = inUse_.right();
    // Saving at once also cancels any colour save still pending.
    saveSettingsNow();
    emit hideRequested();
}

}  // namespace quibra::compose
