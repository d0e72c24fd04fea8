#pragma once
// The memo window: the buttons on the left, the list of memos, and below them
// the compose frame or the read frame with the memo view. Closing it only
// hides it; opening it again from the menu loads it anew.

#include "services/FrmMemoTool.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace quibra::ui {

class MemoToolView : public QDialog {
    Q_OBJECT
public:
    // `memoView` is the memo view's widget (the window takes it over); none: an empty place.
    MemoToolView(services::FrmMemoTool& logic, QWidget* memoView, QWidget* parent = nullptr);

    // The background colour of colour box `index`, as the boxes show them.
    static QColor boxColor(int index);

    QTreeWidget* list() const { return ListView1_; }
    QStackedWidget* frames() const { return frames_; }
    QWidget* composeFrame() const { return compose_; }
    QWidget* readFrame() const { return read_; }
    QPlainTextEdit* messageBox() const { return TxtMsg_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshList();
    void refreshBoxes();
    void refreshFrame();
    void refreshStyles();

    QPointer<services::FrmMemoTool> logic_;
    QTreeWidget* ListView1_ = nullptr;
    QStackedWidget* frames_ = nullptr;
    QWidget* compose_ = nullptr;
    QWidget* read_ = nullptr;
    QLineEdit* TxtTo_ = nullptr;
    QLineEdit* TxtRoom_ = nullptr;
    QPlainTextEdit* TxtMsg_ = nullptr;
    QPushButton* negrita_ = nullptr;
    QPushButton* italica_ = nullptr;
    QPushButton* subrayada_ = nullptr;
    QLineEdit* TxtRemitente_ = nullptr;
    QLineEdit* txtNums_ = nullptr;
    QLineEdit* TxtHora_ = nullptr;
    QLineEdit* txtFecha_ = nullptr;
    QPlainTextEdit* Text1_ = nullptr;
    bool updating_ = false;
};

}  // namespace quibra::ui
