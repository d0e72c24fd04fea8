#pragma once
// "Quien es": what the server told about a user.

#include "irc/IrcContext.h"

#include <QDialog>

class QLabel;
class QListWidget;

namespace quibra::ui {

class WhoisDialog : public QDialog {
    Q_OBJECT
public:
    explicit WhoisDialog(QWidget* parent = nullptr);
    void showResult(const irc::ReplyEvents::Whois& result);

    QString realName() const;
    QStringList rooms() const;

private:
    QLabel* realName_;
    QLabel* server_;
    QLabel* userHost_;
    QLabel* registered_;
    QListWidget* rooms_;
};

}  // namespace quibra::ui
