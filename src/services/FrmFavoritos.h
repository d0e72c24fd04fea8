#pragma once
// The favourite rooms window: a list of room, server and port triples kept in
// "Channels.ini" (a scrambled list file). "Agrega" adds the room the client
// is in now; a click on an entry connects to that server and room at once.

#include "services/ServiceHost.h"

#include <QObject>
#include <QStringList>

#include <optional>

namespace quibra::services {

inline constexpr const char* kFavouritesFileName = "Channels.ini";
// Spaces between the room name and "<chan>" (they push the rest out of sight).
inline constexpr int kFavouriteGap = 56;

// A favourite entry: the room without its first character, 56 spaces, then
// "<chan>room</chan><srv>server</srv><port>port</port>".
QString favouriteEntry(const QString& room, const QString& server, quint16 port);

struct FavouriteTarget {
    QString room;
    QString server;
    quint16 port = 0;
};
// The room, server and port of an entry (markers in exact case). Nothing
// when a marker is missing, a field is blank, or the port is not a number
// from 1 to 65535.
std::optional<FavouriteTarget> parseFavourite(const QString& entry);

// What the list shows of an entry: the room name before the gap and the
// markers; a line without "<chan>" is shown whole.
QString favouriteCaption(const QString& entry);

class FrmFavoritos : public QObject {
    Q_OBJECT
public:
    FrmFavoritos(ServiceHost& host, QString filesFolder, QObject* parent = nullptr);

    // "Archivo > Favoritos": loads the window when it is not loaded, then shows it.
    void show();
    // Reads the list file anew, forgets the last click and fills Text1.
    void Form_Load();
    // The window was closed: the next show loads it anew.
    void closed();
    bool isLoaded() const { return loaded_; }

    QString caption() const { return QStringLiteral("Favoritos"); }
    // The current room without "#": what "Agrega" would add.
    QString Text1() const { return Text1_; }
    // The stored entries, exactly as in the file.
    QStringList lstCanales() const { return lstCanales_; }
    // The entry last clicked (0 until one is).
    int selectedIndex() const { return selected_; }
    // Room, server and port of the entry last chosen (the hidden boxes).
    QString Text2() const { return Text2_; }
    QString Text3() const { return Text3_; }
    QString Text4() const { return Text4_; }

    // The main window's room box changed.
    void roomBoxChanged();

    void Agrega_Click();
    void Remover_Click();
    // A click on an entry: connects to its server and room.
    void lstCanales_Click(int index);

signals:
    void text1Changed();
    void listChanged();
    void showRequested();

private:
    QString listPath() const;
    void save();

    ServiceHost& host_;
    QString folder_;
    bool loaded_ = false;
    QString Text1_;
    QStringList lstCanales_;
    int selected_ = 0;
    QString Text2_;
    QString Text3_;
    QString Text4_;
};

}  // namespace quibra::services
