#include "ui/AlertView.h"

#include "ui/PlainText.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace quibra::ui {

using conversations::FrmAlert;

namespace {

// Dark blue around a black inner area, as the alert was laid down; softened
// with rounded corners and a lighter blue for the title so it reads on black.
constexpr auto kLook = R"(
QWidget#frmAlert { background: #000040; }
QFrame#alertInner { background: #000000; border: 1px solid #1c2f7a; border-radius: 8px; }
QLabel#Label1 { color: #5aa2ff; font-weight: bold; font-size: 11pt; }
QLabel#Label4 { color: #ffffff; font-weight: bold; }
QLabel#Label2 { color: #ff4040; }
QToolButton#alertClose { color: #9fb3e8; background: transparent; border: none; font-weight: bold; }
QToolButton#alertClose:hover { color: #ffffff; }
)";

QLabel* makeLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Received nicks and texts are shown as typed, never interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Clicks on the labels are clicks on the alert.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

AlertView::AlertView(FrmAlert& logic, QWidget* parent) : QWidget(parent), logic_(&logic)
{
    setObjectName(QStringLiteral("frmAlert"));
    setWindowTitle(FrmAlert::caption());
    // A tool window stays out of the task bar; the alert never takes the keyboard.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(FrmAlert::kWidth, FrmAlert::kHeight);
    setStyleSheet(QString::fromLatin1(kLook));
    setCursor(Qt::PointingHandCursor);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 5, 5, 5);
    auto* inner = new QFrame(this);
    inner->setObjectName(QStringLiteral("alertInner"));
    inner->setAttribute(Qt::WA_TransparentForMouseEvents);
    outer->addWidget(inner);

    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(4);
    title_ = makeLabel("Label1", inner);
    body_ = makeLabel("Label4", inner);
    link_ = makeLabel("Label2", inner);
    link_->setVisible(false);
    // Room for the close button on both sides keeps the title centred.
    title_->setContentsMargins(14, 0, 14, 0);
    layout->addWidget(title_);
    layout->addWidget(body_, 1);
    layout->addWidget(link_);

    // Above the inner frame, which lets clicks through to the window.
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("alertClose"));
    close_->setText(QStringLiteral("\u00d7"));
    close_->setToolTip(QStringLiteral("Cerrar"));
    close_->setCursor(Qt::ArrowCursor);
    close_->setFixedSize(18, 18);
    close_->move(FrmAlert::kWidth - 24, 6);
    close_->raise();
    connect(close_, &QToolButton::clicked, this, [this] {
        if (logic_)
            logic_->close();
    });

    title_->setText(shownPlain(logic.Label1()));
    body_->setText(shownPlain(logic.Label4()));
    link_->setText(shownPlain(logic.Label2()));

    connect(&logic, &FrmAlert::changed, this, &AlertView::refresh);
    connect(&logic, &FrmAlert::gone, this, [this] {
        hide();
        deleteLater();
    });
    connect(&logic, &QObject::destroyed, this, &QObject::deleteLater);
    refresh();
}

void AlertView::refresh()
{
    if (!logic_)
        return;
    const bool topmost = logic_->isTopmost();
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topmost)
        setWindowFlag(Qt::WindowStaysOnTopHint, topmost);  // hides the window; shown again below
    const QRect place = logic_->geometry();
    if (pos() != place.topLeft())
        move(place.topLeft());
    if (logic_->isVisible() && !isVisible())
        show();
    else if (!logic_->isVisible() && isVisible())
        hide();
}

void AlertView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && logic_) {
        logic_->click();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void AlertView::closeEvent(QCloseEvent* event)
{
    // The desktop's close command only hides the alert; its timers run on.
    if (logic_)
        logic_->close();
    event->ignore();
}

}  // namespace quibra::ui
