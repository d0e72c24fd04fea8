// The registration window, the founder identification, the away commands and
// the reading of the nick service's "RealName de " reply.
#include "RecordingServiceHost.h"
#include "services/AwayStatus.h"
#include "services/FrmIdentifica.h"
#include "services/FrmRegistrador.h"
#include "services/ServiceLines.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace quibra;
using services::FrmIdentifica;
using services::FrmRegistrador;
using Box = FrmRegistrador::Box;

namespace {

TEST(FrmRegistrador, TheInstructionsAreExactWithTheirLoneCarriageReturn)
{
    test::RecordingServiceHost host;
    FrmRegistrador window(host);
    int changes = 0;
    QObject::connect(&window, &FrmRegistrador::changed, [&] { ++changes; });
    // Form_Load emits changed once.
    window.Form_Load();
    EXPECT_EQ(changes, 1);
    // The texts are compared as UTF-8 bytes, so every CR LF and the lone "\r\r\n" line must match
    // exactly. The literal is split after the hex escape because a C++ hex escape would otherwise
    // swallow the following "a", which is a hex digit.
    EXPECT_EQ(window.Instruciones().toUtf8(),
              QByteArray("Pasos para registrar el nick\r\n"
                         "Primero debes conectarte al chat, de esta manera te aseguras que el nick no este en uso. \r\n"
                         "\r\r\n"
                         "Una Ves conectado al chat, Escribe tu mail valido en la caja de texto (En algunos servidores "
                         "pide que pongas contrase\xc3\xb1" "a antes del mail). El Registro varia de server al igual "
                         "que la confirmacion algunos servidores no requieresn confirmacion. \r\n"));
    EXPECT_EQ(window.Text4().toUtf8(),
              QByteArray("Pasos para registrar Una Sala\r\n"
                         "Primero debes conectarte al chat con un nick registrado, luego introduce el nombre de la sala "
                         "(Esta No debe tener espacios), la contrase\xc3\xb1" "a de usuario y, una breve descripcion "
                         "de la sala. \r\n"
                         "\r\r\n"
                         "Una Ves completados los campos pasa a Pulsar el boton de Registrar Sala . \r\n"));
    EXPECT_TRUE(host.sent.isEmpty());
}

// Each case gets a fresh host and window, sets only the listed boxes, and expects exactly one
// line.
TEST(FrmRegistrador, EachButtonSendsItsLineWithTheBoxAsTyped)
{
    struct Case {
        const char* name;
        QList<QPair<Box, QString>> boxes;
        std::function<void(FrmRegistrador&)> click;
        QString line;
    };
    // These lambdas wrap the member functions so they fit the case's std::function.
    const auto registrar = [](FrmRegistrador& w) { w.registrarClicked(); };
    const auto confirma = [](FrmRegistrador& w) { w.confirmaClicked(); };
    const auto cambiarPass = [](FrmRegistrador& w) { w.cambiarPassClicked(); };
    const auto registrarSala = [](FrmRegistrador& w) { w.registrarSalaClicked(); };
    // Boxes are sent untrimmed: register adds one blank before the mail's own leading blank. The
    // room line has two blanks before "#", then name, password, session and description joined by
    // single blanks, so empty boxes leave "#   ".
    const Case cases[] = {
        {"register with the mail untrimmed", {{Box::Text1, " pepe@correo.es "}}, registrar,
         "PRIVMSG nick :register  pepe@correo.es "},
        {"register with an empty box", {}, registrar, "PRIVMSG nick :register "},
        {"confirm", {{Box::Text3, "ABC123"}}, confirma, "PRIVMSG nick :confirm ABC123"},
        {"confirm with an empty box", {}, confirma, "PRIVMSG nick :confirm "},
        {"password", {{Box::Text2, "nueva clave"}}, cambiarPass, "PRIVMSG nick :set password nueva clave"},
        {"room: name, password, session, description, each after one blank",
         {{Box::Text5, "misala"}, {Box::Text6, "clave"}, {Box::Text7, "sesion"}, {Box::Text8, "Una sala de amigos"}},
         registrarSala, "PRIVMSG creg :registra  #misala clave sesion Una sala de amigos"},
        {"room name with blanks goes as typed",
         {{Box::Text5, "mi sala"}, {Box::Text6, "c"}, {Box::Text7, "s"}, {Box::Text8, "d"}}, registrarSala,
         "PRIVMSG creg :registra  #mi sala c s d"},
        {"room with empty boxes", {}, registrarSala, "PRIVMSG creg :registra  #   "},
        {"each button reads only its own box",
         {{Box::Text1, "mail"}, {Box::Text2, "pass"}, {Box::Text5, "sala"}}, confirma, "PRIVMSG nick :confirm "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingServiceHost host;
        FrmRegistrador window(host);
        window.Form_Load();
        for (const auto& [box, text] : c.boxes)
            window.setBox(box, text);
        c.click(window);
        EXPECT_EQ(host.sent, QStringList{c.line});
    }
}

TEST(FrmRegistrador, TheMainWindowOperationsTakeTheirArgumentsInTheirOrder)
{
    test::RecordingServiceHost host;
    FrmRegistrador window(host);
    // These operations need no Form_Load and take their values as arguments, not from the boxes.
    window.RegistraUsers(QStringLiteral("a@b.c"));
    window.ConfirmaUsers(QStringLiteral("X"));
    window.CambiaPass(QStringLiteral("p"));
    // RegistraSala takes the password before the room name, but the line puts the room first.
    window.RegistraSala(QStringLiteral("pass"), QStringLiteral("sala"), QStringLiteral("sesion"),
                        QStringLiteral("desc"));
    EXPECT_EQ(host.sent, (QStringList{"PRIVMSG nick :register a@b.c", "PRIVMSG nick :confirm X",
                                      "PRIVMSG nick :set password p",
                                      "PRIVMSG creg :registra  #sala pass sesion desc"}));
}

TEST(FrmRegistrador, LoadingAgainEmptiesTheBoxes)
{
    test::RecordingServiceHost host;
    FrmRegistrador window(host);
    window.Form_Load();
    window.setBox(Box::Text1, QStringLiteral("pepe@correo.es"));
    window.setBox(Box::Text8, QStringLiteral("desc"));
    // Loading again clears every box set before.
    window.Form_Load();
    EXPECT_EQ(window.box(Box::Text1), QString());
    EXPECT_EQ(window.box(Box::Text8), QString());
}

struct IdentificaFixture : ::testing::Test {
    test::RecordingServiceHost host;
    FrmIdentifica dialog{host};
    // What the settings file holds.
    QString fileCanal = QStringLiteral("misala");
    QString fileCanalPass = QStringLiteral("fundador");

    IdentificaFixture()
    {
        // When the dialog asks the host to reload the settings, this hook copies in the two
        // fields, standing for the settings file. The lambda reads the fields at reload time, so
        // changing them before Form_Load changes what gets loaded.
        host.onReload = [this](config::UserSettings& s) {
            s.Canal = fileCanal;
            s.CanalPass = fileCanalPass;
        };
    }
};

TEST_F(IdentificaFixture, LoadingReadsTheSettingsAgainAndShowsTheRoomAndPasswordSavedLastTime)
{
    host.userSettings.Canal = QStringLiteral("vieja");
    dialog.setText3(QStringLiteral("OtroBot"));
    // Form_Load rereads the settings once, replacing "vieja" with the file's room. It also puts
    // "CHaN" back over the bot typed earlier.
    dialog.Form_Load();
    EXPECT_EQ(host.settingsReloads, 1);
    EXPECT_EQ(dialog.Text1(), QStringLiteral("misala"));
    EXPECT_EQ(dialog.Text2(), QStringLiteral("fundador"));
    EXPECT_EQ(dialog.Text3(), QStringLiteral("CHaN"));
    EXPECT_TRUE(host.commandLines.isEmpty());
}

TEST_F(IdentificaFixture, IdentifyingGoesThroughTheCommandLineAndSavesWhatWasTyped)
{
    struct Case {
        const char* name;
        QString bot, room, password;
        QString command;
    };
    // The command is "/msg <bot> IDENTIFY #<room> <password>". Bot and room are trimmed and the
    // password is kept as typed, so the password's leading blank shows as a double blank.
    const Case cases[] = {
        {"the saved room and password", "CHaN", "misala", "fundador", "/msg CHaN IDENTIFY #misala fundador"},
        {"bot and room trimmed, the password as typed", "  Bot ", " sala  ", " clave con blancos ",
         "/msg Bot IDENTIFY #sala  clave con blancos "},
        {"empty boxes still send", "", "", "", "/msg  IDENTIFY # "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's host is shared by all cases, so its counters are reset for each case.
        host.commandLines.clear();
        host.settingsSaves = 0;
        dialog.Form_Load();
        dialog.setText3(c.bot);
        dialog.setText1(c.room);
        dialog.setText2(c.password);
        dialog.identificarmeClicked();
        EXPECT_EQ(host.commandLines, QStringList{c.command});
        EXPECT_TRUE(host.sent.isEmpty());  // only through the command line
        // The trimmed room and the untrimmed password are saved in one settings save per click.
        EXPECT_EQ(host.userSettings.Canal, c.room);
        EXPECT_EQ(host.userSettings.CanalPass, c.password);
        EXPECT_EQ(host.settingsSaves, 1);
    }
}

TEST(AwayStatus, SettingAskAndSendsOnlyANonEmptyAnswer)
{
    struct Case {
        const char* name;
        // The fake dialog answers with the queued text; with none queued, it acts as a cancel.
        std::optional<QString> answer;  // nothing: cancelled
        QStringList sent;
    };
    const Case cases[] = {
        {"an answer", QStringLiteral("comiendo, vuelvo pronto"), {"AWAY comiendo, vuelvo pronto"}},
        {"an empty answer", QString(""), {}},
        {"cancelled", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingServiceHost host;
        if (c.answer)
            host.fakeDialogs.inputAnswers.push_back(*c.answer);
        // The prompt is asked once with this text and title. Only a non-empty answer sends "AWAY "
        // followed by the answer.
        services::EstablecerEstado(host);
        EXPECT_EQ(host.fakeDialogs.inputPrompts,
                  QStringList{"Introduce tu nuevo estado.\r\nEn caso de que alquien, procure su estado este se mostrara."});
        EXPECT_EQ(host.fakeDialogs.inputTitles, QStringList{"Estado"});
        EXPECT_EQ(host.sent, c.sent);
    }
}

TEST(AwayStatus, BackSendsTheBareAwayLineWithItsBlank)
{
    test::RecordingServiceHost host;
    // Coming back sends "AWAY" with its trailing blank and no text.
    services::EstadoPresente(host);
    EXPECT_EQ(host.sent, QStringList{"AWAY "});
}

TEST(ServiceLines, TheNickBarLine)
{
    // The password is joined on with ":" only when it is non-empty.
    EXPECT_EQ(services::nickChangeLine(QStringLiteral("pepa"), QStringLiteral("clave")), QStringLiteral("NICK :pepa:clave"));
    EXPECT_EQ(services::nickChangeLine(QStringLiteral("pepa"), QString()), QStringLiteral("NICK :pepa"));
}

TEST(ServiceLines, RegisteredNickInTheNickServicesReply)
{
    // K is the character with code 3, which the case names call the colour character.
    const QString K = QString(QChar(3));
    struct Case {
        const char* name;
        QString text;
        std::optional<QString> nick;
    };
    // The reading needs "RealName de " in exactly that case, skips K and the two characters after
    // it, and stops at a K followed by a blank. A one-digit code therefore loses the nick's first
    // letter: "4pepe" gives "epe". An empty nick, or any case without such an end, gives nothing.
    const Case cases[] = {
        {"the reply", "RealName de " + K + "04pepe" + K + " esta registrado", QStringLiteral("pepe")},
        {"after other text", "Info: RealName de " + K + "12Ana_88" + K + " ", QStringLiteral("Ana_88")},
        {"a one-digit colour code eats the nick's first letter", "RealName de " + K + "4pepe" + K + " x",
         QStringLiteral("epe")},
        {"no marker", "Nombre de " + K + "04pepe" + K + " x", std::nullopt},
        {"the marker in other letter case", "realname de " + K + "04pepe" + K + " x", std::nullopt},
        {"no end marker", "RealName de " + K + "04pepe esta registrado", std::nullopt},
        {"a colour character without a blank after it is no end", "RealName de " + K + "04pepe" + K, std::nullopt},
        {"the end marker before the nick", K + " RealName de " + K + "04pepe" + K + " x", std::nullopt},
        {"an empty nick", "RealName de " + K + "04" + K + " x", std::nullopt},
        {"the end inside the colour code", "RealName de " + K + " 4pepe", std::nullopt},
        {"empty text", QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(services::registeredNickIn(c.text), c.nick);
    }
}

}  // namespace
