#pragma once
// The main window: the program's frame. For now it carries the title and the File
// menu; the panes and the commands join as their subsystems land.

#include "platform/ui/UiContext.h"

#include <QMainWindow>
#include <QString>

class QAction;

namespace qm {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // initialFile: the results file named on the command line ("" for none).
    explicit MainWindow(UiContext& ui, const QString& initialFile = QString(), QWidget* parent = nullptr);

    const QString& initialFile() const { return initialFile_; }
    QAction* exitAction() const { return exit_; }

private slots:
    void mnuExit_Click();

private:
    // Runs a command's body under the guard: a failure is shown titled with the command.
    template <class F>
    bool command(const QString& title, F&& body);

    UiContext& ui_;
    QString initialFile_;
    QAction* exit_ = nullptr;
};

}  // namespace qm
