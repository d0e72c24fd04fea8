#pragma once
// The network's service nicks that the service windows talk to.

#include <QString>

namespace quibra::services {

// Nick registration, identification and the services' status replies.
inline const QString kNickService = QStringLiteral("nick");
// Room registration.
inline const QString kRoomService = QStringLiteral("creg");
// Memos.
inline const QString kMemoService = QStringLiteral("MeMO");
// The room bot the founder identification talks to unless the user names another.
inline const QString kDefaultRoomBot = QStringLiteral("CHaN");

// Whether `nick` is the service `service` (nicks ignore letter case on IRC).
bool isService(const QString& nick, const QString& service);

}  // namespace quibra::services
