#pragma once
// The founder identification dialog: names the room bot, the room (without
// "#") and the founder's password, sends the bot an IDENTIFY through the
// command line, and remembers room and password for the next time.

#include "services/ServiceHost.h"

#include <QObject>
#include <QString>

namespace quibra::services {

class FrmIdentifica : public QObject {
    Q_OBJECT
public:
    explicit FrmIdentifica(ServiceHost& host, QObject* parent = nullptr);

    // The dialog's load: the settings read again, the room and password saved last time.
    void Form_Load();

    // "Nombre:" (the room without "#"), "Contraseña:", "Bots de Red".
    QString Text1() const { return text1_; }
    QString Text2() const { return text2_; }
    QString Text3() const { return text3_; }
    void setText1(const QString& text) { setBox(text1_, text); }
    void setText2(const QString& text) { setBox(text2_, text); }
    void setText3(const QString& text) { setBox(text3_, text); }

    // "Identificarme": the command goes out, then room and password are saved
    // (whatever the bot answers).
    void identificarmeClicked();

signals:
    void changed();

private:
    void setBox(QString& box, const QString& text);

    ServiceHost& host_;
    QString text1_;
    QString text2_;
    QString text3_;
};

}  // namespace quibra::services
