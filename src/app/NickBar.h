#pragma once
// The main window's nick-change bar: its nick and password boxes, which are
// also the main window's own nick and password boxes (the connection fills
// them, the server's confirmation of an own nick change reads them), and
// "Cambiar" / "Cancelar". The bar is hidden until asked for.

#include "irc/ConnectionState.h"

#include <QObject>
#include <QString>

#include <functional>

namespace quibra::app {

class NickBar : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(const QString& line)> send;
        std::function<void(const QString& text)> display;          // the status console
        std::function<void(const QString& nick)> setPendingNick;  // read when the server confirms
    };

    NickBar(irc::ConnectionState& connection, Hooks hooks, QObject* parent = nullptr);

    QString txtNick() const { return txtNick_; }
    QString TxtPass() const { return txtPass_; }
    // Filled by the client (a connection, the server): nothing else changes.
    void setBoxes(const QString& nick, const QString& password);
    void setNickBox(const QString& nick);

    // The user typing: a new nick empties the password box.
    void nickTyped(const QString& nick);
    void passTyped(const QString& password);

    bool isShown() const { return shown_; }
    // "Archivo > Cambiar de Nick".
    void show();
    // "Cancelar": hidden, the boxes back to what they held when it was shown.
    void cancel();
    // "Cambiar" (or Enter in the bar's boxes): asks the server for the typed nick.
    void cambiar();

signals:
    void boxesChanged();
    void shownChanged(bool shown);

private:
    void setShown(bool shown);

    irc::ConnectionState& connection_;
    Hooks hooks_;
    QString txtNick_;
    QString txtPass_;
    bool shown_ = false;
    // The boxes as the bar found them.
    QString nickBefore_;
    QString passBefore_;
};

}  // namespace quibra::app
