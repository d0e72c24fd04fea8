// The skin's style reads some of Fusion's standard icons only when they are
// first drawn: they must still be Fusion's own pictures, at every size.
#include "ui/Skin.h"

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>

#include <gtest/gtest.h>

#include <memory>

using namespace quibra;

namespace {

TEST(Skin, DeferredStandardIconsAreFusionsOwnPictures)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    ui::applySkin(*app);
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);

    QLineEdit box;
    QStyleOptionFrame option;
    option.initFrom(&box);
    struct Case {
        QStyle::StandardPixmap which;
        bool withOption;
    };
    for (const Case& c : {Case{QStyle::SP_ToolBarHorizontalExtensionButton, true},
                          Case{QStyle::SP_ToolBarVerticalExtensionButton, false},
                          Case{QStyle::SP_LineEditClearButton, true}, Case{QStyle::SP_LineEditClearButton, false},
                          Case{QStyle::SP_DialogOkButton, false}, Case{QStyle::SP_ArrowBack, true}}) {
        SCOPED_TRACE(testing::Message() << "icon " << int(c.which) << (c.withOption ? " with" : " without")
                                        << " an option");
        const QStyleOption* opt = c.withOption ? &option : nullptr;
        const QIcon ours = QApplication::style()->standardIcon(c.which, opt, &box);
        const QIcon theirs = fusion->standardIcon(c.which, opt, &box);
        EXPECT_FALSE(ours.isNull());
        // A copy that is changed gets its own engine: still the same picture.
        QIcon copy = ours;
        QPixmap mark(8, 8);
        mark.fill(Qt::red);
        copy.addPixmap(mark, QIcon::Disabled);
        for (int side : {16, 32}) {
            const QImage expected = theirs.pixmap(side).toImage();
            ASSERT_FALSE(expected.isNull());
            EXPECT_EQ(ours.pixmap(side).toImage(), expected) << side;
            EXPECT_EQ(ours.actualSize(QSize(side, side)), theirs.actualSize(QSize(side, side))) << side;
            EXPECT_EQ(copy.pixmap(side).toImage(), expected) << side;
            // For a screen of twice the density.
            EXPECT_EQ(ours.pixmap(QSize(side, side), 2.0).toImage(), theirs.pixmap(QSize(side, side), 2.0).toImage())
                << side;
        }
    }
}

}  // namespace
