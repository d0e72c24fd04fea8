/*
 * Builds a non-modal, fixed-size dialog that mirrors an FrmFavoritos object. The read-only box and
 * the list are rebuilt from the logic whenever it emits text1Changed or listChanged. Button
 * presses and list clicks go back to it as plain calls. The logic is held through a QPointer, so
 * every forwarded call and refresh is skipped once that object is gone. Closing hides the window
 * and reports closed() to the logic; a later showRequested brings the same window back to the
 * front.
 */
#include "ui/FavoritosView.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quibra::ui {

using services::FrmFavoritos;

// The logic arrives by reference but is kept as a QPointer. Every connection uses this view as its
// context, so the connections end when the view is destroyed.
FavoritosView::FavoritosView(FrmFavoritos& logic, QWidget* parent) : QDialog(parent), logic_(&logic)
{
    setObjectName(QStringLiteral("frmFavoritos"));
    setWindowTitle(logic.caption());
    // CustomizeWindowHint drops the default decorations, leaving only the title and the close
    // button, with no minimize or maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    // SetFixedSize makes the dialog take its layout's size hint and forbids resizing, so the
    // window's size follows from the list's fixed 240x200 plus the margins and the top row.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* top = new QHBoxLayout;
    Text1_ = new QLineEdit;
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setReadOnly(true);
    // The box only displays the logic's text, so Tab never stops on it.
    Text1_->setFocusPolicy(Qt::NoFocus);
    Text1_->setStyleSheet(QStringLiteral("color: grey;"));
    Agrega_ = new QPushButton(QStringLiteral("Agrega"));
    Agrega_->setObjectName(QStringLiteral("Agrega"));
    Agrega_->setToolTip(QStringLiteral("Agregar/Add"));
    // In a QDialog an auto-default button becomes the default when it gets focus, and Enter would
    // press it; turning that off keeps Enter from adding or removing by accident.
    Agrega_->setAutoDefault(false);
    top->addWidget(Text1_, 1);
    top->addWidget(Agrega_);
    layout->addLayout(top);

    lstCanales_ = new QListWidget;
    lstCanales_->setObjectName(QStringLiteral("lstCanales"));
    lstCanales_->setToolTip(QStringLiteral("Tus Canales Favoritos/Your Favorite Channels"));
    lstCanales_->setFixedSize(240, 200);
    layout->addWidget(lstCanales_);

    Remover_ = new QPushButton(QStringLiteral("Remover"));
    Remover_->setObjectName(QStringLiteral("Remover"));
    Remover_->setToolTip(QStringLiteral("Remover/Remove"));
    Remover_->setAutoDefault(false);
    layout->addWidget(Remover_);

    connect(Agrega_, &QPushButton::clicked, this, [this] {
        if (logic_)
            logic_->Agrega_Click();
    });
    connect(Remover_, &QPushButton::clicked, this, [this] {
        if (logic_)
            logic_->Remover_Click();
    });
    // The logic works by row index, so the clicked item is turned into its row in the list.
    connect(lstCanales_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (logic_)
            logic_->lstCanales_Click(lstCanales_->row(item));
    });
    connect(&logic, &FrmFavoritos::text1Changed, this, &FavoritosView::refreshText1);
    connect(&logic, &FrmFavoritos::listChanged, this, &FavoritosView::refreshList);
    connect(&logic, &FrmFavoritos::showRequested, this, [this] {
        show();
        raise();
        activateWindow();
    });
    // The logic may already hold text and entries before this view exists, so both are copied in
    // once here.
    refreshText1();
    refreshList();
}

void FavoritosView::refreshText1()
{
    if (logic_)
        Text1_->setText(logic_->Text1());
}

void FavoritosView::refreshList()
{
    if (!logic_)
        return;
    // The whole list is rebuilt on each change, so any selection in the widget is lost.
    lstCanales_->clear();
    // The room name only: the server and port markers stay out of sight.
    for (const QString& entry : logic_->lstCanales()) {
        auto* item = new QListWidgetItem(services::favouriteCaption(entry), lstCanales_);
        // The full stored line rides along in Qt::UserRole, while the visible text is only the
        // caption.
        item->setData(Qt::UserRole, entry);
    }
}

void FavoritosView::closeEvent(QCloseEvent* event)
{
    // Hiding and ignoring the event keeps this dialog alive, so the main window's findChild finds
    // the same window on the next opening.
    hide();
    event->ignore();
    if (logic_)
        logic_->closed();
}

}  // namespace quibra::ui
