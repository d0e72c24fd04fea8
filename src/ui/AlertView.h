#pragma once
// A pop-up alert as the user sees it: a small frameless toast that stays
// above other windows while shown, follows its alert's position, and forwards
// a click anywhere (and its close button) to the alert. It goes away when the
// alert has fallen.

#include "conversations/Alerts.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace quibra::ui {

class AlertView : public QWidget {
    Q_OBJECT
public:
    explicit AlertView(conversations::FrmAlert& logic, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QLabel* bodyLabel() const { return body_; }
    QLabel* linkLabel() const { return link_; }
    QToolButton* closeButton() const { return close_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();

    QPointer<conversations::FrmAlert> logic_;
    QLabel* title_ = nullptr;
    QLabel* body_ = nullptr;
    QLabel* link_ = nullptr;
    QToolButton* close_ = nullptr;
};

}  // namespace quibra::ui
