#pragma once
// The favourite rooms window: the current room, "Agrega", the list of
// favourites and "Remover". The list shows each entry's room name; the
// stored line with its server and port stays in the logic. Closing the
// window unloads it: the next opening reads the list file again.

#include "services/FrmFavoritos.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quibra::ui {

class FavoritosView : public QDialog {
    Q_OBJECT
public:
    explicit FavoritosView(services::FrmFavoritos& logic, QWidget* parent = nullptr);

    QLineEdit* Text1() const { return Text1_; }
    QPushButton* Agrega() const { return Agrega_; }
    QListWidget* lstCanales() const { return lstCanales_; }
    QPushButton* Remover() const { return Remover_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refreshText1();
    void refreshList();

    QPointer<services::FrmFavoritos> logic_;
    QLineEdit* Text1_ = nullptr;
    QPushButton* Agrega_ = nullptr;
    QListWidget* lstCanales_ = nullptr;
    QPushButton* Remover_ = nullptr;
};

}  // namespace quibra::ui
