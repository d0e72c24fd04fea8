#pragma once
// processCommand: takes each received line apart and runs the one handler
// its command word or numeric selects.

#include "irc/IrcContext.h"
#include "irc/LineParser.h"

#include <QHash>
#include <QString>

#include <functional>

namespace quibra::irc {

using LineHandler = void (*)(IrcContext&, ParsedLine&);

struct DispatchRow {
    const char* word;
    LineHandler handler;
};

class CommandDispatcher {
public:
    explicit CommandDispatcher(IrcContext& context);

    void processCommand(const QString& line);

    // Handlers of other subsystems join the table at start (membership events).
    using ExternalHandler = std::function<void(ParsedLine&)>;
    void setHandler(const QString& word, ExternalHandler handler);

    // The table in the order the words are tested.
    static const QList<DispatchRow>& table();

private:
    void answerPing(const QString& line);
    static void showUnhandled(IrcContext& context, const ParsedLine& p);

    IrcContext& context_;
    QHash<QString, LineHandler> handlers_;
    QHash<QString, ExternalHandler> external_;
};

}  // namespace quibra::irc
