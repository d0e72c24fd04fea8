#pragma once
// The lines the registration window, the founder identification, the nick
// bar and the away commands send, and the one service answer this client
// reads (the nick service's "RealName de " line). Box texts go in as typed.

#include <QString>

#include <optional>

namespace quibra::services {

// "Registrar": register the current nick with an e-mail address.
QString registerLine(const QString& mail);
// "Confirma": the code the nick service mailed.
QString confirmLine(const QString& code);
// "Cambiar Pass": the nick's new password.
QString passwordLine(const QString& password);
// "Registrar Sala": `room` without "#".
QString roomRegistrationLine(const QString& password, const QString& room, const QString& session,
                             const QString& description);
// The founder identification, as a command for the command line: the bot
// and room name trimmed, the password as typed.
QString identifyCommand(const QString& bot, const QString& room, const QString& password);
// "Cambiar" of the nick bar.
QString nickChangeLine(const QString& nick, const QString& password);
// "Establecer Estado" with `reason`; "Estado Presente" with an empty one.
QString awayLine(const QString& reason);

// The nick that a nick service's "RealName de " line names as registered:
// "RealName de " + a 3-character colour code + nick, ended by the first
// colour character followed by a blank in the whole text. Nothing when the
// text is not such a line.
std::optional<QString> registeredNickIn(const QString& text);

}  // namespace quibra::services
