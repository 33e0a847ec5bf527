/*
 * Answers a version query on the console, or creates the Qt application and lets Run build the
 * settings, the contexts and the main window and enter the event loop. Each of these objects is
 * built on the ones before it, so their order in Run matters. Errors raised on the way come back
 * to main, which shows their text in a message box and exits with 1.
 */
#include "platform/AppContext.h"
#include "platform/Guard.h"
#include "platform/Settings.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/FirstPaintExit.h"
#include "platform/ui/QtServices.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/WidgetsApplication.h"
#include "platform/ui/WindowPlacement.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/scoring/MPCalculators.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

int Run(QApplication& application)
{
    auto folders = qm::FolderMap::FromEnvironment();
    auto settings = std::make_unique<qm::SettingsStore>(folders.path(qm::Folder::UserConfig),
                                                        folders.path(qm::Folder::MachineConfig));
    // Both configuration paths had to be read from folders before this line, because folders and
    // settings are moved into the context here and are not to be used afterwards.
    qm::AppContext context(std::move(folders), std::move(settings), qm::MakeQtServices());
    qm::ProgramContext program(context);
    // The master-point calculators are found once, before any window asks for them.
    program.masterPoints = std::make_unique<qm::cMPCalculators>(context.components(), program.registry);
    qm::QtDialogRunner dialogs;
    qm::UiContext ui{context, dialogs};

    // Locals are destroyed in reverse order, so the window goes before the dialogs, program and
    // context it was built on.
    qm::MainWindow window(ui, program);
    qm::FirstPaintExit firstPaint(window);
    // StartUp gets the arguments without the program's name. When it returns false the event loop
    // is never entered and the exit code is still 0.
    if (!window.StartUp(QApplication::arguments().mid(1)))
        return 0;
    qm::OpenMainWindow(window);
    return application.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    // "--version" answers without a window (the installer's checks ask it).
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Quillmark %s\n", QUILLMARK_VERSION);
            return 0;
        }
    }
    // Created outside the try block, so it is still alive when the message box for a failed start
    // is shown.
    qm::WidgetsApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    // Windows guard their own commands; this catches what start-up itself raises.
    QString failure;
    try {
        return Run(application);
    } catch (const qm::Error& e) {
        failure = qm::GuardedFailureText(e);
    } catch (const std::exception& e) {
        failure = qm::GuardedFailureText(e);
    }
    qm::QtPrompter().ask(QStringLiteral("Quillmark"), failure, qm::MsgIcon::Critical);
    return 1;
}
