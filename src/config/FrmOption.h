#pragma once
// The options dialog: the behaviour switches of this run. Every control
// writes its switch the moment it is clicked, so the next message already
// follows it. Closing only hides the dialog; its controls keep their state
// for the whole run and are never saved, but for "Mostrar hora", "Guardar
// registros" and "Notificaciones de escritorio", which the main window keeps
// in the settings file. The widget view
// draws this state and forwards the user's clicks.

#include "irc/OptionSwitches.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

namespace quibra::config {

class FrmOption : public QObject {
    Q_OBJECT
public:
    enum class Tab { Mensajes = 0, Privados = 1, General = 2 };
    // The check boxes, by their control names.
    enum class Check { Check1, Check2, Check3, Check4, Check5, Check6, Check7, Check8, Check9, Check10, Check11,
                       Check12, Check13, MostrarHora, GuardarRegistros, Notificaciones };
    static constexpr int kCheckCount = 16;
    // The groups of option buttons, by their control names.
    enum class Group { VerPriv, PubPriv, Donde, Fuente, Option1 };
    static constexpr int kGroupCount = 5;

    static QString caption() { return QStringLiteral("Opciones"); }
    static QString tabCaption(Tab tab);
    static QString checkCaption(Check check);
    static QStringList groupCaptions(Group group);
    static Tab tabOf(Check check);
    static Tab tabOf(Group group);
    static QString fontFrameCaption() { return QStringLiteral("Tamaño de fuente"); }
    static QString styleLabelCaption() { return QStringLiteral("Estilo  escritura:"); }
    static QString mediaFrameCaption() { return QStringLiteral("Media Player"); }

    // The controls start as the switches stand (the defaults of a new run).
    explicit FrmOption(irc::OptionSwitches& options, QObject* parent = nullptr);

    bool isTicked(Check check) const { return ticked_[index(check)]; }
    // A click on a check box that leaves it ticked (or not).
    void setTicked(Check check, bool ticked);

    // The chosen button of a group, -1 when none is.
    int selected(Group group) const { return selected_[index(group)]; }
    // Room choices are enabled only while their check box is ticked.
    bool isEnabled(Group group) const;
    // A click on button `button` of a group.
    void choose(Group group, int button);

    // Where the current title is published (0 main room, 1 secondary rooms, 2 all).
    int Donde() const { return selected(Group::Donde); }

    // The volume slider (0 to 100) and its label.
    int Slider1() const { return slider_; }
    QString volumeCaption() const { return volumeCaption_; }
    // The user moved the slider: the main window's volume bar follows.
    void sliderMoved(int value);
    // The main window's volume bar changed: the slider follows it.
    void setVolumeFromBar(int value);

    Tab currentTab() const { return tab_; }
    void setCurrentTab(Tab tab);

    bool isVisible() const { return visible_; }
    // "Opciones" of the menu "Herramientas".
    void show();
    // The close box only hides the dialog.
    void close();

signals:
    // A control's state changed.
    void changed();
    void visibleChanged(bool visible);
    // The slider asks the main window's volume bar for this value.
    void volumeRequested(int value);

private:
    static constexpr int index(Check check) { return int(check); }
    static constexpr int index(Group group) { return int(group); }
    void writeSwitch(Check check, bool ticked);

    irc::OptionSwitches& options_;
    std::array<bool, kCheckCount> ticked_{};
    std::array<int, kGroupCount> selected_{};
    int slider_ = 50;
    QString volumeCaption_;
    Tab tab_ = Tab::Privados;
    bool visible_ = false;
};

}  // namespace quibra::config
