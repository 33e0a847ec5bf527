// quillmark-setup: installs or removes the package appended to its own file (or the
// one given with --package).
#include "installer/InstallEscapeSources.h"
#include "installer/InstallFolders.h"
#include "installer/ScriptInterpreter.h"
#include "installer/SetupSession.h"
#include "installer/UnattendedPrompter.h"
#include "installer/windows/SetupWindow.h"
#include "platform/DesktopFileTypes.h"
#include "platform/Folders.h"
#include "platform/Secrets.h"
#include "platform/Settings.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/QtServices.h"
#include "platform/ui/WidgetsApplication.h"
#include "platform/ui/WindowPlacement.h"

#include <QDir>

#include <QProcessEnvironment>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// Under QUILLMARK_HOME the types go beside its menu entries; else to the XDG homes.
qm::XdgDesktopFileTypes SetupFileTypes(const QProcessEnvironment& env)
{
    // A home that is set wins outright: with /opt/q the data go to /opt/q itself and the
    // configuration to /opt/q/config, and the XDG variables are not looked at.
    const QString home = env.value(QStringLiteral("QUILLMARK_HOME"));
    if (!home.isEmpty())
        return qm::XdgDesktopFileTypes(home, home + QStringLiteral("/config"));
    const QString user = env.value(QStringLiteral("HOME"), QDir::homePath());
    QString data = env.value(QStringLiteral("XDG_DATA_HOME"));
    QString config = env.value(QStringLiteral("XDG_CONFIG_HOME"));
    // An unset variable reads as an empty string, which is not absolute, so it takes the same
    // fallback as a relative path, which the XDG specification says to ignore. With HOME=/home/a
    // the data folder becomes /home/a/.local/share.
    if (!QDir::isAbsolutePath(data))
        data = user + QStringLiteral("/.local/share");
    if (!QDir::isAbsolutePath(config))
        config = user + QStringLiteral("/.config");
    return qm::XdgDesktopFileTypes(data, config);
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come first: the arguments and the program's own path are read through it, and the
    // widgets made below have to be destroyed before it.
    qm::WidgetsApplication app(argc, argv);
    const qm::SetupCommandLine line = qm::SetupCommandLine::Parse(app.arguments().mid(1));
    const qm::FolderMap folders = qm::FolderMap::FromEnvironment();
    qm::SettingsStore settings(folders.path(qm::Folder::UserConfig), folders.path(qm::Folder::MachineConfig));
    qm::LocalPrefixCandidates candidates(line.prefix);
    qm::InstallFolders installFolders(folders, QString(), QDir::homePath());
    qm::InstallEscapeSources sources(settings, installFolders);
    qm::SetupSession session(line, candidates, sources, QCoreApplication::applicationFilePath());
    qm::QtPrompter windowPrompter;
    qm::UnattendedPrompter unattended;
    // The cast gives both branches the one type Prompter&, so the reference binds to the chosen
    // object itself.
    qm::Prompter& prompter = line.unattended ? static_cast<qm::Prompter&>(unattended) : windowPrompter;
    qm::QtDesktopOpener opener;
    qm::QtDialogRunner dialogs;
    const qm::LinkPlaces links =
        qm::LinkPlaces::FromEnvironment(QProcessEnvironment::systemEnvironment(), ::geteuid() == 0);
    qm::XdgDesktopFileTypes fileTypes = SetupFileTypes(QProcessEnvironment::systemEnvironment());
    // Declared before the worker, which gets a bare pointer to it, so it is destroyed after the
    // worker.
    const std::unique_ptr<qm::SecretBackend> keyring = qm::MakeKeyringBackend();
    qm::ScriptInterpreter worker(
        qm::ScriptMachine{installFolders, sources, &settings, links, &fileTypes, keyring.get()});
    qm::SetupWindow window(session, worker, prompter, opener, dialogs);
    // Connected before Initialise runs, so that lines shown during the opening steps reach stderr
    // too.
    if (line.unattended) {
        // No one watches the window: its lines, the reason of a failure among them, go to stderr.
        QObject::connect(&window, &qm::SetupWindow::lineShown, [](const QString& text) {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
            std::fflush(stderr);
        });
    }
    if (window.Initialise(QStringLiteral(QUILLMARK_VERSION))) {
        // The worker and the sources were already given installFolders, so the session's prefix is
        // put into that same object before the window opens.
        installFolders.setPrefix(session.prefix());
        qm::PlaceWindow(window);
        window.exec();
    }
    for (const QString& box : unattended.asked())
        std::fprintf(stderr, "%s\n", box.toLocal8Bit().constData());
    // Also reached when Initialise returned false, so a run that ended early reports its status
    // the same way.
    return window.exitStatus();
}
