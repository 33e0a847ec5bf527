#include "program/mainwindow/windows/MainWindow.h"

#include "platform/Guard.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace qm {

MainWindow::MainWindow(UiContext& ui, const QString& initialFile, QWidget* parent)
    : QMainWindow(parent), ui_(ui), initialFile_(initialFile)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quillmark"));
    resize(900, 600);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    exit_ = file->addAction(QStringLiteral("E&xit"));
    exit_->setObjectName(QStringLiteral("mnuExit"));
    connect(exit_, &QAction::triggered, this, &MainWindow::mnuExit_Click);
}

template <class F>
bool MainWindow::command(const QString& title, F&& body)
{
    return RunGuarded(ui_.prompter(), title, std::forward<F>(body));
}

void MainWindow::mnuExit_Click()
{
    command(QStringLiteral("Exit"), [this] { close(); });
}

}  // namespace qm
