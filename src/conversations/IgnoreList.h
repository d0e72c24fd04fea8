#pragma once
// The nicks whose messages are dropped. In memory only, 10001 slots; a nick
// may be stored more than once and stays ignored until every copy is removed.

#include <QHash>
#include <QObject>
#include <QString>

namespace quibra::conversations {

class IgnoreList : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlots = 10001;

    explicit IgnoreList(QObject* parent = nullptr) : QObject(parent) {}

    // mode "+" ignores, "-" unignores; the own nick is never stored.
    void SetIgnore(const QString& nick, const QString& mode, const QString& currentNick);
    bool IsIgnored(const QString& nick, const QString& currentNick) const;
    int storedCount() const { return used_; }

signals:
    // A user list should mark (mode "+") or unmark ("-") this nick.
    void marked(const QString& nick, const QString& mode);

private:
    QHash<QString, int> counts_;  // folded nick -> copies stored
    int used_ = 0;
};

}  // namespace quibra::conversations
