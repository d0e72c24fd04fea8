#include "ui/Skin.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

#include <functional>
#include <utility>

// Resources of a static library must be registered by hand.
static void initSkinResources()
{
    Q_INIT_RESOURCE(skin);
}

namespace quibra::ui {

namespace {

// An icon read the first time it is drawn or measured. Reading a picture file
// makes Qt load every image format plugin it has, with their libraries.
class DeferredIcon final : public QIconEngine {
public:
    explicit DeferredIcon(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new DeferredIcon(*this); }

private:
    QIcon& icon()
    {
        if (make_)
            icon_ = std::exchange(make_, nullptr)();
        return icon_;
    }

    std::function<QIcon()> make_;
    QIcon icon_;
};

// Fusion, with the menu bar's overflow arrow and the find box's clear
// button read only when first drawn: neither shows in a chat at rest.
class SkinStyle final : public QProxyStyle {
public:
    SkinStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        // Files whatever the option says; no other icon is deferred.
        if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton
            && which != SP_LineEditClearButton)
            return QProxyStyle::standardIcon(which, option, widget);
        QPointer<QStyle> base(baseStyle());
        QPointer<QWidget> owner(const_cast<QWidget*>(widget));
        return QIcon(new DeferredIcon([base, which, owner] {
            return base ? base->standardIcon(which, nullptr, owner.data()) : QIcon();
        }));
    }
};

}  // namespace

void applySkin(QApplication& application)
{
    initSkinResources();
    application.setStyle(new SkinStyle);
    QFile file(QStringLiteral(":/skin/quibra.qss"));
    if (file.open(QIODevice::ReadOnly))
        application.setStyleSheet(QString::fromUtf8(file.readAll()));
}

}  // namespace quibra::ui
