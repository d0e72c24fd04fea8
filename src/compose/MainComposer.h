#pragma once
// The main window's composing controls: style buttons, colour pickers, the
// "Mix" colour cycling, the random-colour modes, the colour grid and the
// ornaments. Sending itself belongs to the main window.

#include "compose/Composer.h"
#include "compose/OrnamentsInUse.h"
#include "config/UserSettings.h"
#include "platform/Clock.h"

#include <QObject>

#include <memory>

namespace quibra::compose {

class MainComposer : public QObject {
    Q_OBJECT
public:
    enum class RandomMode { Words, Letters, Normal };
    static constexpr int kCycleIntervalMs = 100;

    explicit MainComposer(platform::Clock& clock, QObject* parent = nullptr);

    StyleCodes& codes() { return codes_; }
    const StyleCodes& codes() const { return codes_; }
    Ornaments ornaments() const;

    // Re-applies the saved styles and ornament colours.
    void ReConfigura(const config::UserSettings& settings);
    // After a sent room message: ornaments and picker positions into the settings.
    void storeAfterSending(config::UserSettings& settings) const;

    // Style buttons; each click stores its code in `settings` (the caller saves).
    void toggleBold(config::UserSettings& settings);
    void toggleUnderline(config::UserSettings& settings);
    void toggleItalic(config::UserSettings& settings);
    QString boldCaption() const { return codes_.Bold.isEmpty() ? QStringLiteral("N") : QStringLiteral("-"); }
    QString underlineCaption() const { return codes_.Underline.isEmpty() ? QStringLiteral("S") : QStringLiteral("-"); }
    QString italicCaption() const { return codes_.Italic.isEmpty() ? QStringLiteral("I") : QStringLiteral("-"); }

    // Pickers: entries 1..17, 0 when none is selected.
    void chooseFore(int entry);
    void chooseBack(int entry);
    int foreEntry() const { return foreEntry_; }
    int backEntry() const { return backEntry_; }

    // "Mix" buttons and their 100 ms cycling.
    void toggleForeMix();
    void toggleBackMix();
    QString foreMixCaption() const { return foreCycling_ ? QStringLiteral("Stop") : QStringLiteral("Mix"); }
    QString backMixCaption() const { return backCycling_ ? QStringLiteral("Stop") : QStringLiteral("Mix"); }
    void Timer3_Timer();

    RandomMode randomMode() const { return randomMode_; }
    void setRandomMode(RandomMode mode);
    // The typed text as the random-colour mode sends it.
    QString applyRandomMode(const QString& typed) const;

    // The colour grid of the "Colores" menu.
    bool gridShown() const { return gridShown_; }
    void toggleGrid();
    QString gridMenuCaption() const
    {
        return gridShown_ ? QStringLiteral("Ocultar Colores") : QStringLiteral("Insertar Colores");
    }

    // The ornaments and their colours in use: the ornament editor writes
    // them, messages are dressed with them. codes().LeftColor and RightColor
    // follow them.
    OrnamentsInUse& ornamentsInUse() { return ornaments_; }
    const OrnamentsInUse& ornamentsInUse() const { return ornaments_; }
    void setOrnamentTexts(const QString& left, const QString& right) { ornaments_.setTexts(left, right); }
    void setLeftColorChoice(int v) { ornaments_.setLeftChoice(v); }
    void setRightColorChoice(int v) { ornaments_.setRightChoice(v); }
    QString leftOrnament() const { return ornaments_.left(); }
    QString rightOrnament() const { return ornaments_.right(); }

signals:
    void changed();

private:
    void updateTimer();

    StyleCodes codes_;
    int foreEntry_ = 0;
    int backEntry_ = 0;
    bool foreCycling_ = false;
    bool backCycling_ = false;
    qint16 foreCounter_ = 0;
    qint16 backCounter_ = 0;
    RandomMode randomMode_ = RandomMode::Normal;
    bool gridShown_ = false;
    OrnamentsInUse ornaments_;
    std::unique_ptr<platform::Timer> timer_;
};

}  // namespace quibra::compose
