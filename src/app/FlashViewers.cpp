/*
 * Runs the "Abrir Flash" flow. mnuswf_Click asks for an address in an input box filled with the
 * last one remembered. answered checks the address, stores it in settings_.Flash, and either opens
 * a viewer through the launcher or reports the launcher's problem. A later viewerFailed signal
 * from the launcher reaches the same tell, so every problem ends in one warning box titled
 * kBoxTitle.
 */
#include "app/FlashViewers.h"

namespace quibra::app {

using Problem = platform::FlashViewerLauncher::Problem;

const QString FlashViewers::kPrompt =
    QStringLiteral("Introduce Url de archivo que deses reproducir.\r\nEl Cliente recordara este archivo.");
const QString FlashViewers::kPromptTitle = QStringLiteral("Open Url");
const QString FlashViewers::kBoxTitle = QStringLiteral("Abrir Flash");
const QString FlashViewers::kRefused =
    QStringLiteral("Solo se pueden abrir archivos locales y direcciones http:// o https://");
const QString FlashViewers::kViewerMissing =
    QStringLiteral("No se puede abrir Flash: falta el visor de Flash (quibra-flash, con Qt WebEngine).");
const QString FlashViewers::kRuffleMissing =
    QStringLiteral("No se puede abrir Flash: faltan los archivos de Ruffle, el reproductor del visor de Flash.");
const QString FlashViewers::kViewerFailed = QStringLiteral("El visor de Flash se cerro por un error.");

// Removes each unquoted 't' (the time-zone field) from the locale's long time format. For example,
// "HH:mm:ss (t)" becomes "HH:mm:ss ()", then "HH:mm:ss " once "()" is removed, and "HH:mm:ss"
// after simplified().
QString timeOfDayText(const QTime& time, const QLocale& locale)
{
    // The locale's long format names the time zone ("t"); the old caption never did.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (const QChar c : format) {
        // The quote character itself is still kept; only the state flips, so literal text between
        // quotes passes through untouched, including any 't' in it.
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        kept += c;
    }
    // A zone written in parentheses leaves an empty "()" behind; simplified() then collapses the
    // spaces left around it.
    kept.remove(QStringLiteral("()"));
    return locale.toString(time, kept.simplified());
}

FlashViewers::FlashViewers(platform::Dialogs& dialogs, platform::Clock& clock, config::UserSettings& settings,
                           std::function<void()> saveSettings, QLocale locale, QObject* parent)
    : QObject(parent),
      dialogs_(dialogs),
      clock_(clock),
      settings_(settings),
      saveSettings_(std::move(saveSettings)),
      locale_(std::move(locale))
{
}

void FlashViewers::setLauncher(platform::FlashViewerLauncher* launcher)
{
    // Unhooking the previous launcher keeps a replaced one from still raising boxes here.
    if (launcher_)
        disconnect(launcher_, nullptr, this, nullptr);
    launcher_ = launcher;
    if (launcher_)
        connect(launcher_, &platform::FlashViewerLauncher::viewerFailed, this, &FlashViewers::tell);
}

void FlashViewers::mnuswf_Click()
{
    // The answer arrives later through the callback, not as a return value.
    dialogs_.inputBox(kPrompt, kPromptTitle, settings_.Flash, [this](const QString& answer) { answered(answer); });
}

void FlashViewers::answered(const QString& answer)
{
    // An empty answer changes nothing, not even the saved settings.
    if (answer.isEmpty())
        return;
    // Only a local file or a web address: nothing that would run in the page.
    QUrl movie;
    // The check also fills movie with the parsed address that the viewer is opened with.
    if (!platform::isFlashMovieAddress(answer, &movie)) {
        box(kRefused);
        return;
    }
    // Remembered once the check passes, even if the viewer then cannot open.
    settings_.Flash = answer;
    // Having no launcher is reported the same way as a missing viewer.
    const Problem problem = launcher_ ? launcher_->problem() : Problem::ViewerMissing;
    if (problem != Problem::None) {
        tell(problem);
    } else {
        const QString caption = QStringLiteral("Visor de Flash ") + timeOfDayText(clock_.now().time(), locale_);
        // opened_ counts only viewers that actually opened; a refused open is reported as a
        // missing viewer.
        if (launcher_->openViewer(caption, movie))
            ++opened_;
        else
            tell(Problem::ViewerMissing);
    }
    // The settings are saved after every accepted address, whatever the launcher did.
    if (saveSettings_)
        saveSettings_();
}

void FlashViewers::tell(Problem problem)
{
    switch (problem) {
    case Problem::None:
        return;
    case Problem::ViewerMissing:
        box(kViewerMissing);
        return;
    case Problem::RuffleMissing:
        box(kRuffleMissing);
        return;
    case Problem::ViewerFailed:
        box(kViewerFailed);
        return;
    }
}

void FlashViewers::box(const QString& text)
{
    dialogs_.messageBox({text, kBoxTitle, platform::BoxIcon::Warning, platform::BoxButtons::Ok});
}

}  // namespace quibra::app
