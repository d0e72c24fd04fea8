#pragma once
// processCommand: takes each received line apart and runs the one handler
// its command word or numeric selects.

#include "irc/IrcContext.h"
#include "irc/LineParser.h"

#include <QHash>
#include <QString>


namespace quibra::irc {

using LineHandler = void (*)(IrcContext&, const ParsedLine&);

struct DispatchRow {
    const char* word;
    LineHandler handler;
};

class CommandDispatcher {
public:
    explicit CommandDispatcher(IrcContext& context);

    void processCommand(const QString& line);

    // Every received word and numeric the client handles, with its handler.
    static const QList<DispatchRow>& table();

private:
    void answerPing(const QString& line);
    static void showUnhandled(IrcContext& context, const ParsedLine& p);

    IrcContext& context_;
    QHash<QString, LineHandler> handlers_;
};

}  // namespace quibra::irc
