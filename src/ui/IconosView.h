#pragma once
// The emoticon picker's window (" Iconos"): the emoticons five to a row; a
// click inserts the code under the pointer into the main message box, at its
// caret and in place of its selection.

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <vector>

class QLineEdit;
class QSvgRenderer;

namespace quibra::ui {

// The picture of the emoticons, with a highlight square under the pointer.
class IconGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCell = 32;  // 481 twips at 96 dpi
    static constexpr int kRows = 9;

    explicit IconGrid(QWidget* parent = nullptr);
    ~IconGrid() override;
    QSize sizeHint() const override;
    // True when the bundled picture of emoticon `n` could be drawn.
    bool hasPicture(int n) const;

signals:
    void cellClicked(int cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::vector<QSvgRenderer*> pictures_;
    int hover_ = -1;
};

class IconosView : public QDialog {
    Q_OBJECT
public:
    // `messageBox` is the main window's message box.
    IconosView(QLineEdit* messageBox, QWidget* parent = nullptr);

    IconGrid* picture() const { return grid_; }

private:
    QPointer<QLineEdit> messageBox_;
    IconGrid* grid_ = nullptr;
};

}  // namespace quibra::ui
