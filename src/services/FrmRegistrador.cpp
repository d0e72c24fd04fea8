/*
 * Keeps the registration window's two instruction texts and seven editable boxes. Each button
 * reads its box and passes the text to one of four methods. Each method builds a line with a
 * helper from ServiceLines and sends it through the host.
 */
#include "services/FrmRegistrador.h"

#include "services/ServiceLines.h"

namespace quibra::services {

namespace {
// Joins the instruction lines; between two of these breaks sits a lone "\r".
const QString kBreak = QStringLiteral("\r\n");
}  // namespace

QString FrmRegistrador::nickInstructions()
{
    return QStringLiteral("Pasos para registrar el nick") + kBreak +
           QStringLiteral("Primero debes conectarte al chat, de esta manera te aseguras que el nick no este en uso. ") +
           kBreak + QStringLiteral("\r") + kBreak +
           QStringLiteral("Una Ves conectado al chat, Escribe tu mail valido en la caja de texto (En algunos servidores "
                          "pide que pongas contrase\u00f1a antes del mail). El Registro varia de server al igual que la "
                          "confirmacion algunos servidores no requieresn confirmacion. ") +
           kBreak;
}

QString FrmRegistrador::roomInstructions()
{
    return QStringLiteral("Pasos para registrar Una Sala") + kBreak +
           QStringLiteral("Primero debes conectarte al chat con un nick registrado, luego introduce el nombre de la sala "
                          "(Esta No debe tener espacios), la contrase\u00f1a de usuario y, una breve descripcion de la "
                          "sala. ") +
           kBreak + QStringLiteral("\r") + kBreak +
           QStringLiteral("Una Ves completados los campos pasa a Pulsar el boton de Registrar Sala . ") + kBreak;
}

FrmRegistrador::FrmRegistrador(ServiceHost& host, QObject* parent) : QObject(parent), host_(host)
{
}

void FrmRegistrador::Form_Load()
{
    instruciones_ = nickInstructions();
    text4_ = roomInstructions();
    // Empties all seven boxes and emits changed even when they were already empty.
    boxes_.fill(QString());
    emit changed();
}

void FrmRegistrador::setBox(Box which, const QString& text)
{
    // The enum's order is the array index, so Text5 is slot 3 because Text4 is not a box.
    QString& box = boxes_[size_t(which)];
    if (box == text)
        return;
    box = text;
    emit changed();
}

void FrmRegistrador::RegistraUsers(const QString& ResgisterMeta)
{
    // The text goes to the helper exactly as typed, with no trimming or check here.
    host_.send(registerLine(ResgisterMeta));
}

void FrmRegistrador::ConfirmaUsers(const QString& ConfirmaMeta)
{
    host_.send(confirmLine(ConfirmaMeta));
}

void FrmRegistrador::CambiaPass(const QString& PassMeta)
{
    host_.send(passwordLine(PassMeta));
}

void FrmRegistrador::RegistraSala(const QString& PassMeta, const QString& SalaMeta, const QString& SessionMeta,
                                  const QString& DescripcionMeta)
{
    // The password comes before the room name here, matching registrarSalaClicked passing Text6
    // before Text5.
    host_.send(roomRegistrationLine(PassMeta, SalaMeta, SessionMeta, DescripcionMeta));
}

}  // namespace quibra::services
