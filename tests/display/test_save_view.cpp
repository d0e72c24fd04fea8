/*
 * Checks display::saveView, which asks the dialogs for a file name under the title "Guardar" and
 * writes the view's HTML source as UTF-8 followed by one CR LF. SaveFixture gives each test a
 * fresh temporary folder, a scripted FakeDialogs and a SourceOnlyView, so the expected bytes are
 * just source.toUtf8() plus "\r\n". An answer must be queued in dialogs.fileAnswers before each
 * call; an empty queue stands for a cancelled dialog. The cases cover how the extension is chosen,
 * truncation on overwrite, cancelling, a failed write reported in a box, and sources large enough
 * to be encoded in slices.
 */
#include "display/SaveView.h"
#include "platform/HtmlView.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quibra;

namespace {

// A view that only holds its source.
class SourceOnlyView final : public platform::HtmlView {
public:
    // The view hands saveView back exactly the string the test stored; the other overrides do
    // nothing because these tests look only at the written file and the dialogs used.
    void setDocumentHtml(const QString& html) override { source = html; }
    QString documentHtml() const override { return source; }
    bool execScript(const QString&, const QString&) override { return false; }
    void scrollTo(int, int) override {}
    void highlightLast() override {}
    QString source;
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that was never created reads as "<missing>", so it fails the comparison visibly
    // instead of matching an empty expectation.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct SaveFixture : ::testing::Test {
    QTemporaryDir dir;
    test::FakeDialogs dialogs;
    SourceOnlyView view;

    QString path(const QString& name) const { return dir.filePath(name); }
};

struct Named {
    const char* name;
    QString chosen;
    QString written;
};

TEST_F(SaveFixture, WritesTheSourceAndCrLfUnderTheChosenName)
{
    // The source has a Latin-1 letter, a character outside the BMP (a surrogate pair in QString)
    // and inner LFs, so the check covers UTF-8 encoding and shows the inner LFs are written as
    // they are; only one CR LF is appended.
    view.source = QStringLiteral("<b>ma\u00f1ana</b> \U0001F600\n<i>x</i>\n");
    const Named cases[] = {
        {"no extension gets .htm", "chat", "chat.htm"},
        {"html kept", "chat.HTML", "chat.HTML"},
        {"other extension kept", "log.txt", "log.txt"},
        {"dot only in the folder", "sub.d/chat", "sub.d/chat.htm"},
    };
    // "sub.d/chat" needs this folder to exist; that case shows that a dot in a folder name is not
    // taken as an extension, so ".htm" is still added.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub.d")));
    for (const Named& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.fileAnswers.push_back(path(c.chosen));
        display::saveView(view, dialogs);
        EXPECT_EQ(readAll(path(c.written)), view.source.toUtf8() + "\r\n");
    }
    // Four saves give four dialog titles, and no box because every write succeeded.
    EXPECT_EQ(dialogs.fileTitles, QStringList(4, QStringLiteral("Guardar")));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(SaveFixture, OverwritesAnOlderLongerFileWhole)
{
    const QString file = path(QStringLiteral("old.htm"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(10000, 'z'));
    }
    view.source = QStringLiteral("nuevo");
    dialogs.fileAnswers.push_back(file);
    display::saveView(view, dialogs);
    // The old file held 10000 bytes and now holds exactly the 7 bytes "nuevo\r\n", so it was
    // truncated, and the folder listing shows no second file left beside it.
    EXPECT_EQ(readAll(file), QByteArray("nuevo\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.htm")});
}

TEST_F(SaveFixture, CancelledDialogWritesNothing)
{
    view.source = QStringLiteral("x");
    display::saveView(view, dialogs);  // no answer scripted: cancelled
    EXPECT_EQ(dialogs.fileTitles, QStringList{QStringLiteral("Guardar")});
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(SaveFixture, FailedWriteIsReported)
{
    // The parent folders do not exist, so the write fails; the box text is the message, a newline,
    // then the full path.
    const QString file = path(QStringLiteral("no/such/folder/chat.htm"));
    view.source = QStringLiteral("x");
    dialogs.fileAnswers.push_back(file);
    display::saveView(view, dialogs);
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("No se pudo guardar el archivo.\n") + file);
    EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Guardar"));
}

TEST_F(SaveFixture, LargeSourceKeepsCharactersSplitAcrossEncodingSlices)
{
    // A surrogate pair straddling the encoder's 1 Mi-character slices.
    QString source(1 << 20, u'a');
    // Index 1048575 ends the first 1048576-character slice; the high surrogate sits there and its
    // low surrogate lands at index 1048576, starting the next slice.
    source[(1 << 20) - 1] = QChar(0xD83D);
    source += QChar(0xDE00);
    source += QStringLiteral("fin");
    view.source = source;
    const QString file = path(QStringLiteral("big.htm"));
    dialogs.fileAnswers.push_back(file);
    display::saveView(view, dialogs);
    EXPECT_EQ(readAll(file), source.toUtf8() + "\r\n");
}

}  // namespace
