#pragma once
// "Quien es": what the server told about a user. Draws services::FrmWhois and
// forwards a click on one of the user's rooms.

#include "services/FrmWhois.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QListWidget;

namespace quibra::ui {

class WhoisDialog : public QDialog {
    Q_OBJECT
public:
    explicit WhoisDialog(services::FrmWhois& logic, QWidget* parent = nullptr);

    QString realName() const;
    QStringList rooms() const;
    QListWidget* roomList() const { return list1_; }
    // What the logic's request to show does.
    void bringUp();

private:
    void refresh();

    QPointer<services::FrmWhois> logic_;
    QLineEdit* text4_;
    QLineEdit* text5_;
    QLineEdit* text1_;
    QListWidget* list1_;
    QLineEdit* text3_;
};

}  // namespace quibra::ui
