#pragma once
// The main window's composing controls: style buttons, the message box,
// "Enviar" with its "Colores" menu, the two colour pickers with their "Mix"
// buttons, and the colour grid.

#include "app/FrmMain.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QToolButton;

namespace quibra::ui {

class ColorGrid;

class ComposerBar : public QWidget {
    Q_OBJECT
public:
    explicit ComposerBar(app::FrmMain& logic, QWidget* parent = nullptr);

    QLineEdit* messageBox() const { return message_; }
    QPushButton* sendButton() const { return send_; }
    QToolButton* boldButton() const { return bold_; }
    QToolButton* underlineButton() const { return underline_; }
    QToolButton* italicButton() const { return italic_; }
    QComboBox* forePicker() const { return fore_; }
    QComboBox* backPicker() const { return back_; }
    QMenu* colorsMenu() const { return colors_; }
    ColorGrid* grid() const { return grid_; }

    // Appends the mention of `nick` to the message box.
    void mention(const QString& nick);

private:
    void sendNow();
    void refresh();

    app::FrmMain& logic_;
    QLineEdit* message_ = nullptr;
    QPushButton* send_ = nullptr;
    QToolButton* bold_ = nullptr;
    QToolButton* underline_ = nullptr;
    QToolButton* italic_ = nullptr;
    QToolButton* foreMix_ = nullptr;
    QToolButton* backMix_ = nullptr;
    QComboBox* fore_ = nullptr;
    QComboBox* back_ = nullptr;
    QMenu* colors_ = nullptr;
    QAction* gridAction_ = nullptr;
    QList<QAction*> randomActions_;
    ColorGrid* grid_ = nullptr;
};

// The 4 x 4 colour grid: a click inserts the cell's colour code.
class ColorGrid : public QWidget {
    Q_OBJECT
public:
    explicit ColorGrid(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {4 * kCell, 4 * kCell}; }
    static constexpr int kCell = 17;  // 255 twips at 96 dpi

signals:
    void cellClicked(int cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int cellAt(const QPoint& p) const;
    int hover_ = -1;
};

}  // namespace quibra::ui
