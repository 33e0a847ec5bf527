#include "platform/AppContext.h"
#include "platform/Settings.h"
#include "platform/ui/QtServices.h"
#include "program/mainwindow/windows/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    auto folders = qm::FolderMap::FromEnvironment();
    auto settings = std::make_unique<qm::SettingsStore>(folders.path(qm::Folder::UserConfig),
                                                        folders.path(qm::Folder::MachineConfig));
    qm::AppContext context(std::move(folders), std::move(settings), qm::MakeQtServices());
    qm::MainWindow window(context);
    window.show();
    return app.exec();
}
