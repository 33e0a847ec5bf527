#pragma once
// The main window: the program's frame. It shows the main window's state
// (MainState): the caption, the menu bar from its model, the header buttons and
// the club-database label, and runs its start-up and closing. The panes and the
// commands join as their subsystems land.

#include "platform/ui/UiContext.h"
#include "program/mainwindow/MainPanes.h"
#include "program/mainwindow/MainState.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace qm {

class PaneWindows;
class ProgramContext;
class ResultPanes;
struct MenuItem;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(UiContext& ui, ProgramContext& program, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainState& state() { return state_; }
    MainPanes& panes() { return *mainPanes_; }
    ResultPanes* resultPanes() const { return resultPanes_; }

    // Runs the start-up with the command line (the arguments after the program's
    // name). False when the program is to end at once; the window has then been
    // closed.
    bool StartUp(const QStringList& arguments);

    // Shows the state again: caption, menus, header.
    void Refresh();

    // The shown menu item or menu of that name; nullptr when there is none.
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;
    QPushButton* handicapsButton() const { return handicaps_; }
    QLabel* databaseActiveLabel() const { return databaseActive_; }
    QPushButton* scoreUpButton() const { return scoreUp_; }
    QTimer* pollTimer() const { return pollTimer_; }

public slots:
    void mnuExit_Click();
    // The "&Result" button: rescores and refreshes the panes.
    void ScoreUp_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a command's body under the guard: a failure is shown titled with the command.
    template <class F>
    bool command(const QString& title, F&& body);
    // Creates what the model holds and the menu lacks, then copies every item's state.
    void SyncMenu(QMenu* menu, const MenuItem& model, QStringList path);
    void SyncItem(QAction* action, const MenuItem& model, const QStringList& path);
    QAction* Create(QMenu* parentMenu, const MenuItem& model);
    void ConnectPaneCommands();
    // The File menu's results-file commands, the reader's board-conflict window and the poll timer.
    void ConnectFileCommands();
    // A View tick: "mnuViewBoards", "mnuViewGrid" or "mnuViewPositions".
    void ToggleView(const QString& name);

    UiContext& ui_;
    MainState state_;
    std::map<QString, QAction*> actions_;
    std::map<QString, QMenu*> menus_;
    QLabel* databaseActive_ = nullptr;
    QPushButton* handicaps_ = nullptr;
    QPushButton* doDataEntry_ = nullptr;
    QPushButton* scoreUp_ = nullptr;
    QTimer* pollTimer_ = nullptr;
    std::unique_ptr<PaneWindows> paneWindows_;
    std::unique_ptr<MainPanes> mainPanes_;
    ResultPanes* resultPanes_ = nullptr;
};

}  // namespace qm
