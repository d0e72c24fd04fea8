// Received text outside the chat views: list cells, tooltips, labels and the
// status console show it as typed, on one line, and never as markup that
// could load a file.
#include "app/StatusConsole.h"
#include "common/OneLine.h"
#include "conversations/UserList.h"
#include "platform/qt/ResourceGuard.h"
#include "services/RecordingServiceHost.h"
#include "support/OpenWatch.h"
#include "support/QtPrinters.h"
#include "ui/RoomListPanel.h"
#include "ui/UserListView.h"
#include "ui/WhoisDialog.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace quibra;

namespace {

QPixmap solid(int w, int h)
{
    QPixmap p(w, h);
    p.fill(Qt::red);
    return p;
}

// What the tooltip on screen shows, read the way Qt reads its label's text.
QString shownToolTip()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* label = qobject_cast<QLabel*>(w);
        if (!label || w->objectName() != QLatin1StringView("qtooltip_label") || !w->isVisible())
            continue;
        if (label->textFormat() == Qt::PlainText ||
            (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text())))
            return label->text();
        QTextDocument rich;
        rich.setHtml(label->text());
        return rich.toPlainText();
    }
    return QStringLiteral("(no tooltip)");
}

// Hovers the first cell of `column` of a list view long enough for its tooltip.
QString hover(QAbstractItemView& view, int column)
{
    QToolTip::hideText();
    const QRect cell = view.visualRect(view.model()->index(0, column));
    QHelpEvent event(QEvent::ToolTip, cell.center(), view.viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(view.viewport(), &event);
    return shownToolTip();
}

struct TipCase {
    const char* name;
    QString text;  // %1: a picture's file name
};

const TipCase kTips[] = {
    {"picture", "<img src=\"%1\">"},
    {"picture in a sentence", "hola <img src='%1' width=900> y <b>negrita</b>"},
    {"escaped markup", "&lt;img src=%1&gt; & &amp;"},
    {"blanks", "  dos  espacios   y  tres  "},
    {"plain", "ana"},
};

// A tooltip fixture: a picture that rich text would read, and its folder watched.
struct ToolTipFixture : ::testing::Test {
    QTemporaryDir dir;
    QString picture = dir.filePath(QStringLiteral("secreto.png"));
    ToolTipFixture() { solid(40, 40).save(picture); }
    QString textOf(const TipCase& c) const { return QString(c.text).replace(QStringLiteral("%1"), picture); }
};

TEST_F(ToolTipFixture, UserListTooltipsArePlainText)
{
    for (const TipCase& c : kTips) {
        SCOPED_TRACE(c.name);
        const QString text = textOf(c);
        conversations::UserList list;
        list.addAll({conversations::UserEntry{text, conversations::kIconUser, conversations::kDefaultColor, text, text}});
        ui::UserListView view(list, {QStringLiteral("Nick"), QStringLiteral("Ip Virtual"), QStringLiteral("Estado")});
        view.resize(400, 200);
        view.show();
        test::OpenWatch watch(dir.path());
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(column);
            EXPECT_EQ(hover(view, column), text);
        }
        EXPECT_EQ(watch.opened(), QStringList());
    }
    QToolTip::hideText();
}

TEST_F(ToolTipFixture, RoomListTopicTooltipsArePlainText)
{
    for (const TipCase& c : kTips) {
        SCOPED_TRACE(c.name);
        const QString text = textOf(c);
        ui::RoomListPanel panel;
        panel.roomModel()->addRow(QStringLiteral("sala"), QStringLiteral("5"), text, 6);
        panel.roomModel()->flush();
        panel.resize(500, 200);
        panel.show();
        test::OpenWatch watch(dir.path());
        EXPECT_EQ(hover(panel, 2), text);
        EXPECT_EQ(watch.opened(), QStringList());
    }
    QToolTip::hideText();
}

// A separator or a bidi control in a received text never splits or reorders
// what shows it: it is a blank there.
TEST(ReceivedText, SeparatorsAndBidiControlsShowAsBlanks)
{
    const QString hostile = QStringLiteral("ana\u2029admin :\u2028hola\u202Eatse\u202C \u2066x\u2069\u000Bfin");
    const QString shown = QStringLiteral("ana admin : hola atse   x  fin");

    conversations::UserList list;
    list.addAll({conversations::UserEntry{hostile, conversations::kIconUser, conversations::kDefaultColor, hostile, hostile}});
    ui::UserListModel users(list, {QStringLiteral("Nick"), QStringLiteral("Ip Virtual"), QStringLiteral("Estado")});
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(users.index(0, column).data(Qt::DisplayRole).toString(), shown);
    }

    ui::RoomListModel rooms;
    rooms.addRow(hostile, hostile, hostile, 6);
    rooms.flush();
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(rooms.index(0, column).data(Qt::DisplayRole).toString(), shown);
    }

    test::RecordingServiceHost whoisHost;
    services::FrmWhois whoisLogic(whoisHost);
    ui::WhoisDialog whois(whoisLogic);
    whoisLogic.showWhois({hostile, hostile, hostile, hostile, hostile + QStringLiteral(" | #otra"), hostile});
    EXPECT_EQ(whois.realName(), shown);
    EXPECT_EQ(whois.rooms().value(0), shown);
    for (QLabel* label : whois.findChildren<QLabel*>()) {
        for (QChar c : label->text())
            EXPECT_FALSE(text::breaksOrReorders(c.unicode())) << label->text().toStdString();
    }
    for (QLineEdit* box : whois.findChildren<QLineEdit*>()) {
        for (QChar c : box->text())
            EXPECT_FALSE(text::breaksOrReorders(c.unicode())) << box->text().toStdString();
    }
    whois.hide();

    app::StatusConsole console;
    console.append(QStringLiteral("<ana> ") + hostile);
    EXPECT_EQ(console.lastLine(), QStringLiteral("<ana> ") + shown);
}

// Qt asks the resource provider only when nothing else gave a picture; its
// image painter would then open the name as a file of its own. With the guard
// it never does.
TEST(ResourceGuard, NamesNobodyAnsweredAreNeverOpenedAsFiles)
{
    QTemporaryDir dir;
    // What the painter would open for "quibra:/x.png": a folder "quibra:" here.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("quibra:")));
    const QString inside = dir.filePath(QStringLiteral("quibra:"));
    ASSERT_TRUE(solid(30, 30).save(inside + QStringLiteral("/x.png"), "PNG"));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());

    platform::qt::installResourceGuard();
    test::OpenWatch watch(inside);
    for (const QString& name : {QStringLiteral("quibra:/x.png"), QStringLiteral("http://127.0.0.1:9/x.png")}) {
        SCOPED_TRACE(name.toStdString());
        QTextDocument doc;
        doc.setHtml(QStringLiteral("hola <img src=\"%1\"> fin").arg(name));
        const QSizeF size = doc.documentLayout()->documentSize();
        EXPECT_LT(size.height(), 30);  // a blank pixel, not the picture
    }
    EXPECT_EQ(watch.opened(), QStringList());
    // Qt's own compiled-in resources still load.
    EXPECT_TRUE(platform::qt::guardedResource(QUrl(QStringLiteral("qrc:/qt-project.org/x.png"))).isNull());

    QTextDocument::setDefaultResourceProvider({});
    QDir::setCurrent(previous);
}

}  // namespace
