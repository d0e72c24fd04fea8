/*
 * Keeps the main window's composing state and emits changed from every setter so the window can
 * redraw. That state is the style codes, the two picker entries, the Mix cycling and the random
 * mode. ReConfigura reads the state from the user settings, and the style toggles and
 * storeAfterSending write it back; the caller saves. A platform timer drives Timer3_Timer while
 * any cycling is on. The ornament object's own changed signal keeps the ornament colour codes in
 * StyleCodes current.
 */
#include "compose/MainComposer.h"

namespace quibra::compose {

MainComposer::MainComposer(platform::Clock& clock, QObject* parent) : QObject(parent), timer_(clock.createTimer())
{
    connect(timer_.get(), &platform::Timer::timeout, this, &MainComposer::Timer3_Timer);
    // Copying the colours on every ornament change keeps codes_.LeftColor and RightColor equal to
    // the bars, without any setter having to do it.
    connect(&ornaments_, &OrnamentsInUse::changed, this, [this] {
        codes_.LeftColor = ornaments_.leftColor();
        codes_.RightColor = ornaments_.rightColor();
        emit changed();
    });
}

Ornaments MainComposer::ornaments() const
{
    return ornaments_.ornaments();
}

void MainComposer::ReConfigura(const config::UserSettings& s)
{
    bool ok = false;
    // A setting that is not a number leaves the bar where it is; a number outside 0..16 is refused
    // by the ornament object.
    const int left = s.ColorIzquierdo.trimmed().toInt(&ok);
    if (ok)
        setLeftColorChoice(left);
    const int right = s.ColorDerecho.trimmed().toInt(&ok);
    if (ok)
        setRightColorChoice(right);
    codes_.Bold = s.Bold;
    codes_.Underline = s.Under;
    codes_.Italic = s.Ital;
    // Only entries 1..kPickerEntries are taken, so a saved 0 leaves the current picker untouched.
    if (s.ColorCentral >= 1 && s.ColorCentral <= kPickerEntries)
        chooseFore(s.ColorCentral);
    if (s.ColorFondo >= 1 && s.ColorFondo <= kPickerEntries)
        chooseBack(s.ColorFondo);
    ornaments_.setTexts(s.AdornoIzquierdo, s.AdornoDerecho);
    emit changed();
}

void MainComposer::storeAfterSending(config::UserSettings& s) const
{
    s.AdornoIzquierdo = ornaments_.left();
    s.AdornoDerecho = ornaments_.right();
    // An entry of 0, as a Mix pass leaves between rounds, does not overwrite the saved colour.
    if (foreEntry_ > 0)
        s.ColorCentral = qint16(foreEntry_);
    if (backEntry_ > 0)
        s.ColorFondo = qint16(backEntry_);
}

void MainComposer::toggleBold(config::UserSettings& s)
{
    codes_.Bold = codes_.Bold.isEmpty() ? QString(kBoldChar) : QString();
    s.Bold = codes_.Bold;
    emit changed();
}

void MainComposer::toggleUnderline(config::UserSettings& s)
{
    codes_.Underline = codes_.Underline.isEmpty() ? QString(kUnderlineChar) : QString();
    s.Under = codes_.Underline;
    emit changed();
}

void MainComposer::toggleItalic(config::UserSettings& s)
{
    codes_.Italic = codes_.Italic.isEmpty() ? QString(kItalicChar) : QString();
    s.Ital = codes_.Italic;
    emit changed();
}

void MainComposer::chooseFore(int entry)
{
    if (entry < 1 || entry > kPickerEntries)
        return;
    foreEntry_ = entry;
    codes_.ForeColor = foreColorCode(entry);
    emit changed();
}

void MainComposer::chooseBack(int entry)
{
    if (entry < 1 || entry > kPickerEntries)
        return;
    backEntry_ = entry;
    codes_.BackColor = backColorCode(entry);
    emit changed();
}

void MainComposer::toggleForeMix()
{
    foreCycling_ = !foreCycling_;
    updateTimer();
    emit changed();
}

void MainComposer::toggleBackMix()
{
    backCycling_ = !backCycling_;
    updateTimer();
    emit changed();
}

void MainComposer::updateTimer()
{
    // The timer runs only while some cycling is on.
    if (foreCycling_ || backCycling_) {
        // start is called only on an idle timer, so turning on the second cycling does not restart
        // the one already ticking.
        if (!timer_->isActive())
            timer_->start(kCycleIntervalMs);
    } else {
        timer_->stop();
    }
}

void MainComposer::Timer3_Timer()
{
    // Entries 1..15, then one tick with nothing selected.
    auto step = [](qint16& counter, bool cycling, auto select, auto unselect) {
        if (!cycling)
            return;
        // Worked round: counter 14 becomes 15 and selects entry 15. On the next tick 16 > 15
        // resets it to 0 and clears the selection, and the tick after gives entry 1 again, so one
        // round lasts 16 ticks.
        ++counter;
        if (counter > 15) {
            counter = 0;
            unselect();
            return;
        }
        select(counter);
    };
    step(foreCounter_, foreCycling_, [this](int n) { chooseFore(n); }, [this] { foreEntry_ = 0; emit changed(); });
    step(backCounter_, backCycling_, [this](int n) { chooseBack(n); }, [this] { backEntry_ = 0; emit changed(); });
}

void MainComposer::setRandomMode(RandomMode mode)
{
    randomMode_ = mode;
    emit changed();
}

QString MainComposer::applyRandomMode(const QString& typed) const
{
    switch (randomMode_) {
    case RandomMode::Words: return ColorizeWords(typed);
    case RandomMode::Letters: return ColorizeLetters(typed);
    case RandomMode::Normal: break;
    }
    return typed;
}

void MainComposer::toggleGrid()
{
    gridShown_ = !gridShown_;
    emit changed();
}

}  // namespace quibra::compose
