#include "ui/RoomListPanel.h"
#include "support/QtPrinters.h"

#include <QHeaderView>

#include <gtest/gtest.h>

using namespace quibra;

namespace {

QStringList column(const ui::RoomListModel& model, int c)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.index(row, c).data().toString());
    return out;
}

struct RoomListPanelTest : ::testing::Test {
    ui::RoomListPanel panel;
    ui::RoomListModel& model = *panel.roomModel();

    void add(const char* room, const char* users, const char* topic = "")
    {
        model.addRow(QString::fromUtf8(room), QString::fromUtf8(users), QString::fromUtf8(topic), 6);
    }
};

// Rows keep arriving after a click on a header: each batch lands in its
// sorted place, and the row the user had selected stays selected.
TEST_F(RoomListPanelTest, ASortedListKeepsItsOrderAndSelectionWhileRowsArrive)
{
    add("musica", "30", "Rock");
    add("sala", "5", "\xc2\xa1Hola!");
    add("Amigos", "120", "charla");
    model.flush();
    EXPECT_EQ(column(model, 0), (QStringList{"musica", "sala", "Amigos"}));  // server order first

    panel.header()->sectionClicked(1);
    EXPECT_EQ(column(model, 0), (QStringList{"sala", "musica", "Amigos"}));
    panel.setCurrentIndex(model.index(1, 0));

    add("tarde", "7");
    add("noche", "200");
    add("rota", " 9 ");
    model.flush();
    EXPECT_EQ(column(model, 0), (QStringList{"sala", "tarde", "rota", "musica", "Amigos", "noche"}));
    EXPECT_EQ(column(model, 1), (QStringList{"5", "7", " 9 ", "30", "120", "200"}));  // shown as sent
    EXPECT_EQ(model.roomAt(panel.currentIndex().row()), QStringLiteral("musica"));
    EXPECT_EQ(model.topicAt(0), QStringLiteral("\u00a1Hola!"));

    // The same header again turns the order round; names ignore letter case.
    panel.header()->sectionClicked(1);
    EXPECT_EQ(model.roomAt(0), QStringLiteral("noche"));
    panel.header()->sectionClicked(0);
    EXPECT_EQ(column(model, 0), (QStringList{"Amigos", "musica", "noche", "rota", "sala", "tarde"}));
    EXPECT_EQ(model.roomAt(panel.currentIndex().row()), QStringLiteral("musica"));

    // Emptied and listed again: still sorted by name.
    model.clear();
    add("zeta", "1");
    add("beta", "2");
    model.flush();
    EXPECT_EQ(column(model, 0), (QStringList{"beta", "zeta"}));
}

// Texts are packed into shared blocks: long topics and many rows come back whole.
TEST_F(RoomListPanelTest, EveryRowComesBackWholeAcrossBlocks)
{
    const QString longTopic = QString(3000, u'\u00f1');
    for (int i = 0; i < 5000; ++i)
        model.addRow(QStringLiteral("sala%1").arg(i), QString::number(i), i % 7 ? QStringLiteral("t%1").arg(i) : longTopic,
                     i % 2 ? 5 : 6);
    EXPECT_EQ(model.rowCount(), 0);  // waiting for the batch
    model.flush();
    ASSERT_EQ(model.rowCount(), 5000);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(model.roomAt(i), QStringLiteral("sala%1").arg(i));
        ASSERT_EQ(model.index(i, 1).data().toString(), QString::number(i));
        ASSERT_EQ(model.topicAt(i), i % 7 ? QStringLiteral("t%1").arg(i) : longTopic);
    }
}

}  // namespace
