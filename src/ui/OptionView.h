#pragma once
// The options dialog as the user sees it: three tabs of check boxes, option
// buttons and the volume slider. It only draws FrmOption's state and forwards
// clicks; closing it hides it, so it keeps its state for the run.

#include "config/FrmOption.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace quibra::ui {

class OptionView : public QDialog {
    Q_OBJECT
public:
    explicit OptionView(config::FrmOption& logic, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    QCheckBox* checkBox(config::FrmOption::Check check) const { return checks_[size_t(check)]; }
    QRadioButton* optionButton(config::FrmOption::Group group, int button) const;
    QSlider* slider() const { return slider_; }
    QLabel* volumeLabel() const { return volumeLabel_; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildMensajes();
    QWidget* buildPrivados();
    QWidget* buildGeneral();
    QCheckBox* makeCheck(config::FrmOption::Check check);
    // The buttons of a group laid out in a row or a column, indented under their box.
    QWidget* makeGroup(config::FrmOption::Group group, bool row, int indent);
    void refresh();
    void showVisibility(bool visible);

    QPointer<config::FrmOption> logic_;
    QTabWidget* tabs_ = nullptr;
    std::array<QCheckBox*, config::FrmOption::kCheckCount> checks_{};
    std::array<QButtonGroup*, config::FrmOption::kGroupCount> groups_{};
    QSlider* slider_ = nullptr;
    QLabel* volumeLabel_ = nullptr;
};

}  // namespace quibra::ui
