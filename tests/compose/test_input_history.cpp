// Input history: walking up and down, the line being typed and edited
// recalls kept during a walk, and the bound of 100 lines.
#include "compose/InputHistory.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra;
using compose::InputHistory;

namespace {

// One key of a walk and what the box shows after it ("=" : the box is left as it was).
struct Step {
    char key;         // 'U' Up, 'D' Down, 'T' the user types: the box becomes `text`
    QString text;     // what the box shows afterwards (for 'T', what was typed)
};

struct Case {
    const char* name;
    QStringList sent;
    std::vector<Step> steps;
};

TEST(InputHistory, Walks)
{
    const QStringList three = {QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres")};
    const Case cases[] = {
        {"up walks back, down forward to the line being typed",
         three,
         {{'T', "escribiendo"}, {'U', "tres"}, {'U', "dos"}, {'D', "tres"}, {'D', "escribiendo"}}},
        {"past the oldest and the newest nothing changes",
         three,
         {{'U', "tres"}, {'U', "dos"}, {'U', "uno"}, {'U', "="}, {'D', "dos"}, {'D', "tres"}, {'D', ""}, {'D', "="}}},
        {"an edited recall keeps its edit during the walk",
         three,
         {{'T', "a medias"}, {'U', "tres"}, {'U', "dos"}, {'T', "dos y medio"}, {'U', "uno"}, {'D', "dos y medio"},
          {'D', "tres"}, {'D', "a medias"}}},
        {"the typed line is kept even when it is empty",
         three,
         {{'U', "tres"}, {'D', ""}}},
        {"nothing sent: up does nothing", {}, {{'T', "hola"}, {'U', "="}, {'D', "="}}},
        {"empty lines and a repeat of the newest are not kept",
         {QStringLiteral("hola"), QString(), QStringLiteral("hola"), QStringLiteral("adios"), QStringLiteral("hola")},
         {{'U', "hola"}, {'U', "adios"}, {'U', "hola"}, {'U', "="}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputHistory history;
        for (const QString& line : c.sent)
            history.add(line);
        QString box;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "step " << i);
            const Step& step = c.steps[i];
            if (step.key == 'T') {
                box = step.text;
                continue;
            }
            const std::optional<QString> shown = step.key == 'U' ? history.older(box) : history.newer(box);
            if (step.text == QStringLiteral("=")) {
                EXPECT_FALSE(shown.has_value());
                continue;
            }
            ASSERT_TRUE(shown.has_value());
            EXPECT_EQ(*shown, step.text);
            box = *shown;
        }
    }
}

TEST(InputHistory, SendingEndsTheWalkAndDropsItsEdits)
{
    InputHistory history;
    history.add(QStringLiteral("uno"));
    history.add(QStringLiteral("dos"));
    ASSERT_EQ(history.older(QStringLiteral("borrador")), QStringLiteral("dos"));
    ASSERT_EQ(history.older(QStringLiteral("dos editado")), QStringLiteral("uno"));
    history.add(QStringLiteral("uno"));
    EXPECT_FALSE(history.walking());
    // The stored lines are as sent; the edit and the draft are gone.
    EXPECT_EQ(history.lines(), (QStringList{QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("uno")}));
    EXPECT_EQ(history.older(QString()), QStringLiteral("uno"));
    EXPECT_EQ(history.older(QStringLiteral("uno")), QStringLiteral("dos"));
    EXPECT_EQ(history.newer(QStringLiteral("dos")), QStringLiteral("uno"));
    EXPECT_EQ(history.newer(QStringLiteral("uno")), QString());
}

TEST(InputHistory, KeepsTheLastHundredLines)
{
    InputHistory history;
    for (int i = 1; i <= 250; ++i)
        history.add(QString::number(i));
    ASSERT_EQ(history.count(), InputHistory::kDefaultMaxLines);
    EXPECT_EQ(history.lines().first(), QStringLiteral("151"));
    EXPECT_EQ(history.lines().last(), QStringLiteral("250"));
    // Walking to the far end reaches exactly the oldest kept line.
    QString box;
    int steps = 0;
    while (const std::optional<QString> older = history.older(box)) {
        box = *older;
        ++steps;
    }
    EXPECT_EQ(steps, 100);
    EXPECT_EQ(box, QStringLiteral("151"));
}

}  // namespace
