// The desktop opens web pages only. An address built from what a server or a
// user wrote ("Perfil de:" runs the nick into the profile address) must never
// reach the desktop as a local file, a script or a bare word.
#include "platform/Desktop.h"
#include "platform/qt/QtDesktop.h"
#include "support/QtPrinters.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

using namespace quibra;

namespace {

// Stands in for the desktop's handlers: records every address Qt would have opened.
class OpenedRecorder : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl& url) { opened.append(url.toString()); }
};

// Every scheme a hostile address could use, and none at all.
const char* const kSchemes[] = {"http", "https", "file", "javascript", "data", "ftp", "irc", "smb", "mailto", ""};

struct AddressCase {
    const char* name;
    QString address;
    QString opens;  // empty: nothing is opened
};

TEST(OpenAddress, OnlyWebAddressesReachTheDesktop)
{
    const AddressCase cases[] = {
        {"http", "http://example.com/perfil?nick=pepe", "http://example.com/perfil?nick=pepe"},
        {"https", "https://example.com/", "https://example.com/"},
        {"scheme in capitals", "HTTPS://Example.com/x", "https://example.com/x"},
        {"www address goes as https", "www.example.com/perfil", "https://www.example.com/perfil"},
        {"www in capitals", "WWW.example.com", "https://www.example.com"},
        {"blanks around", "  http://example.com/  ", "http://example.com/"},
        {"nick with brackets in the query", "http://example.com/perfil?nick=[pepe]^",
         "http://example.com/perfil?nick=[pepe]%5E"},
        {"local file", "file:///etc/passwd", ""},
        {"local file in capitals", "FILE:///etc/passwd", ""},
        {"script", "javascript:alert(1)", ""},
        {"data", "data:text/html,<script>alert(1)</script>", ""},
        {"other scheme", "ftp://example.com/", ""},
        {"bare nick (no profile address)", "pepe", ""},
        {"bare host", "example.com", ""},
        {"absolute path", "/etc/passwd", ""},
        {"home path", "~/.bashrc", ""},
        {"web scheme without a host", "http:///etc/passwd", ""},
        {"web scheme alone", "https://", ""},
        {"empty", "", ""},
    };
    OpenedRecorder recorder;
    for (const char* scheme : kSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    platform::qt::QtDesktop desktop;
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.name);
        QUrl url;
        EXPECT_EQ(platform::isOpenableAddress(c.address, &url), !c.opens.isEmpty());
        recorder.opened.clear();
        desktop.openAddress(c.address);
        EXPECT_EQ(recorder.opened, c.opens.isEmpty() ? QStringList() : QStringList{c.opens});
        if (!c.opens.isEmpty()) {
            EXPECT_EQ(url.toString(), c.opens);
        }
    }
    for (const char* scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

}  // namespace

#include "test_open_address.moc"
