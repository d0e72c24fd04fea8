#pragma once
// The game window "Tetris": the board, the size and level combos, the
// buttons, the piece picture and the score. It draws game::TetrisGame and
// turns clicks, combo choices and typed characters into its actions.

#include "game/TetrisGame.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace quibra::ui {

// The board (`Campo`): 20-pixel cells with curved corners, or the logo
// before the first Play. Repaints only the cells that changed.
class TetrisBoard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCell = 20;    // 300 twips
    static constexpr int kFrame = 2;    // the 60 twips around the cells, halved

    explicit TetrisBoard(const game::TetrisGame& game, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Marks the cells that differ from what was last drawn.
    void refresh();
    // Paints the whole board (also used offscreen).
    void paintBoard(QPainter& painter, const QRect& area) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect cellRect(int index) const;
    void paintLogo(QPainter& painter) const;

    const game::TetrisGame& game_;
    std::vector<game::Cell> shown_;
    bool logoShown_ = true;
    int shownRows_ = 0;
    int shownColumns_ = 0;
};

// `Picture1`: the falling piece's kind.
class TetrisPiecePicture : public QWidget {
    Q_OBJECT
public:
    explicit TetrisPiecePicture(const game::TetrisGame& game, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {52, 52}; }
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const game::TetrisGame& game_;
    int shownKind_ = 0;
};

class TetrisView : public QWidget {
    Q_OBJECT
public:
    explicit TetrisView(game::TetrisGame& game, QWidget* parent = nullptr);

    TetrisBoard* Campo() const { return Campo_; }
    TetrisPiecePicture* Picture1() const { return Picture1_; }
    QComboBox* Num1() const { return Num1_; }
    QComboBox* Num2() const { return Num2_; }
    QComboBox* Nivel() const { return Nivel_; }
    QPushButton* Inicio() const { return Inicio_; }
    QPushButton* Pause() const { return Pause_; }
    QPushButton* CReset() const { return CReset_; }
    QPushButton* Salir() const { return Salir_; }
    QPushButton* Izquierdo() const { return Izquierdo_; }
    QPushButton* Derecho() const { return Derecho_; }
    QPushButton* Rotary() const { return Rotary_; }
    QPushButton* BajaRapido() const { return BajaRapido_; }
    QLineEdit* Text1() const { return Text1_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    void showGame();

    QPointer<game::TetrisGame> game_;
    TetrisBoard* Campo_ = nullptr;
    TetrisPiecePicture* Picture1_ = nullptr;
    QComboBox* Num1_ = nullptr;
    QComboBox* Num2_ = nullptr;
    QComboBox* Nivel_ = nullptr;
    QPushButton* Inicio_ = nullptr;
    QPushButton* Pause_ = nullptr;
    QPushButton* CReset_ = nullptr;
    QPushButton* Salir_ = nullptr;
    QPushButton* Izquierdo_ = nullptr;
    QPushButton* Derecho_ = nullptr;
    QPushButton* Rotary_ = nullptr;
    QPushButton* BajaRapido_ = nullptr;
    QLineEdit* Text1_ = nullptr;
};

}  // namespace quibra::ui
