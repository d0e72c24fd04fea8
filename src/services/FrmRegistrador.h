#pragma once
// The registration window: register the nick with an e-mail address,
// confirm it, change its password, and register a room. Every button sends
// one fixed line to a service with the box's text as typed.

#include "services/ServiceHost.h"

#include <QObject>
#include <QString>

#include <array>

namespace quibra::services {

class FrmRegistrador : public QObject {
    Q_OBJECT
public:
    // The editable boxes (Text4 holds the room instructions).
    enum class Box { Text1, Text2, Text3, Text5, Text6, Text7, Text8 };

    // The two instruction texts, with their CR LF line breaks and lone CR.
    static QString nickInstructions();
    static QString roomInstructions();

    explicit FrmRegistrador(ServiceHost& host, QObject* parent = nullptr);

    // The window's load: the instructions filled, the boxes empty.
    void Form_Load();

    QString Instruciones() const { return instruciones_; }
    QString Text4() const { return text4_; }
    QString box(Box which) const { return boxes_[size_t(which)]; }
    void setBox(Box which, const QString& text);

    // "Registrar", or Enter in Text1 (the view keeps the key out of the box).
    void registrarClicked() { RegistraUsers(box(Box::Text1)); }
    // "Confirma".
    void confirmaClicked() { ConfirmaUsers(box(Box::Text3)); }
    // "Cambiar Pass".
    void cambiarPassClicked() { CambiaPass(box(Box::Text2)); }
    // "Registrar Sala": room name Text5, password Text6, "Session." Text7, description Text8.
    void registrarSalaClicked()
    {
        RegistraSala(box(Box::Text6), box(Box::Text5), box(Box::Text7), box(Box::Text8));
    }

    // The main window's operations these buttons use.
    void RegistraUsers(const QString& ResgisterMeta);
    void ConfirmaUsers(const QString& ConfirmaMeta);
    void CambiaPass(const QString& PassMeta);
    void RegistraSala(const QString& PassMeta, const QString& SalaMeta, const QString& SessionMeta,
                      const QString& DescripcionMeta);

signals:
    void changed();

private:
    ServiceHost& host_;
    QString instruciones_;
    QString text4_;
    std::array<QString, 7> boxes_;
};

}  // namespace quibra::services
