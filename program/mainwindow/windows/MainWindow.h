#pragma once
// The main window: the program's frame. It shows the main window's state
// (MainState): the caption, the menu bar from its model, the header buttons and
// the club-database label, and runs its start-up and closing. It connects the
// panes and the windows the commands open.

#include "platform/ui/UiContext.h"
#include "program/foundation/windows/EventBoundWindow.h"
#include "program/mainwindow/EventPrintMasterPoints.h"
#include "program/mainwindow/MainPanes.h"
#include "program/mainwindow/PrintCommand.h"
#include "program/mainwindow/windows/MainPrintWindows.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/PaneViews.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace qm {

class NamesWindowsEvent;

class AdjustmentsWindow;
class EnterResultsWindow;
class HeaderRow;
class PaneWindows;
class P2PCommands;
class ProgramOptionsDialog;
class MainWirelessWindows;
class WirelessMenuCommands;
class P2PInfoWindows;
class ReturnsCommands;
class ReturnsWindows;
class ForceLogoffWindows;
class UnlockTableCommand;
class ReportCommands;
class ReportWindows;
class ProgramContext;
class ResultPanes;
class ScoreCalculatorHost;
class ScoreTextParser;
class frmAskBPS;
struct MenuItem;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(UiContext& ui, ProgramContext& program, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainState& state() { return state_; }
    MainPanes& panes() { return *mainPanes_; }
    // The wireless commands without a session of their own and their windows.
    WirelessMenuCommands& wirelessCommands() { return *wireless_; }
    MainWirelessWindows& wirelessWindows() { return *wirelessWindows_; }
    MainPrintWindows& printWindows() { return *printWindows_; }
    ResultPanes* resultPanes() const { return resultPanes_; }

    // Runs the start-up with the command line (the arguments after the program's
    // name). False when the program is to end at once; the window has then been
    // closed. What start-up says and asks once the window is up comes after the
    // window's first paint.
    bool StartUp(const QStringList& arguments);

    // Shows the state again: caption, menus, header.
    void Refresh();

    // The shown menu item or menu of that name; nullptr when there is none.
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;
    QPushButton* handicapsButton() const { return handicaps_; }
    QPushButton* namesButton() const { return getPairNames_; }
    QLabel* databaseActiveLabel() const { return databaseActive_; }
    QPushButton* scoreUpButton() const { return scoreUp_; }
    QPushButton* dataEntryButton() const { return doDataEntry_; }
    // The result entry window once it has been opened, else null.
    EnterResultsWindow* resultEntry() const { return entry_.get(); }
    // The director's adjustments once they have been shown, else null.
    AdjustmentsWindow* adjustments() const { return adjustments_.get(); }
    QTimer* pollTimer() const { return pollTimer_; }
    // One tick of the poll timer: the autosave and the wireless poll, the progress window
    // of a connected session, then the window's state.
    void PollTick();
    HeaderRow* header() const { return header_; }

public slots:
    // The "&Result" button: rescores and refreshes the panes.
    void ScoreUp_Click();
    // "More &Scores" and "Input &Results": asks for the boards per set when nothing
    // tells them, then opens result entry at the first incomplete board.
    void DoDataEntry_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Windows;
    // Runs a command's body under the guard: a failure is shown titled with the command.
    template <class F>
    bool command(const QString& title, F&& body);
    // Creates what the model holds and the menu lacks, then copies every item's state.
    void SyncMenu(QMenu* menu, const MenuItem& model);
    void SyncItem(QAction* action, const MenuItem& model);
    // An item's action runs whatever command the menu model has registered for it.
    QAction* Create(QMenu* parentMenu, const MenuItem& model);
    // The window's own command: Exit.
    void RegisterWindowCommands();
    // Runs the item's registered command under the guard, then shows the state again.
    void RunCommand(const QString& item);
    // The header buttons, the board list's double-click and the board list's entry.
    void ConnectPaneCommands();
    // The reader's board-conflict window and the poll timer.
    void ConnectFileCommands();
    // The boards-per-set question: nothing when cancelled, 0 for Unknown.
    std::optional<int> AskBoardsPerSet();
    // Result entry over the current session at its first incomplete board.
    void OpenResultEntryAtFirstIncomplete();
    // The director's adjustments over the current event, shown without waiting.
    void ShowAdjustments();
    // Result entry at a board of the current session (from the board list).
    void OpenResultEntry(int board);
    void DropStaleResultEntry();
    // The entry window when it is open over the current event, else null.
    EnterResultsWindow* OpenResultEntryWindow() const;
    // Shows the entry window over the current event, initialised for the current
    // session; a window over another event is replaced.
    EnterResultsWindow& ShowResultEntry();
    // Repaints on what the event notifier says; comes forward when entry finishes.
    void Subscribe();
    // One repaint once the current work is done, however many changes it made: a
    // command that types a whole evening's results changes the file once a line.
    void RefreshSoon();
    void ShowMainWindow();
    // The window's first paint after start-up: what start-up left for then follows once
    // the paint is done.
    void FirstPainted();
    // The entry window and its calculator go (hidden now, deleted once back in the loop).
    void DropResultEntry();

    UiContext& ui_;
    // The event and club members the names windows open over; the state's windows
    // reach it, so it outlives the state.
    std::unique_ptr<NamesWindowsEvent> namesEvent_;
    MainState state_;
    std::map<QString, QAction*> actions_;
    std::map<QString, QMenu*> menus_;
    HeaderRow* header_ = nullptr;
    QWidget* headerStrip_ = nullptr;  // the header's row, scrolling where the screen is too narrow
    QLabel* databaseActive_ = nullptr;
    QPushButton* handicaps_ = nullptr;
    QPushButton* getPairNames_ = nullptr;
    QPushButton* doDataEntry_ = nullptr;
    QPushButton* scoreUp_ = nullptr;
    QTimer* pollTimer_ = nullptr;
    std::unique_ptr<PaneWindows> paneWindows_;
    std::unique_ptr<MainPanes> mainPanes_;
    std::unique_ptr<ReportWindows> reportWindows_;
    std::unique_ptr<ReportCommands> reports_;
    std::unique_ptr<P2PInfoWindows> p2pWindows_;
    std::unique_ptr<P2PCommands> p2p_;
    ProgramOptionsDialog* options_ = nullptr;  // the state owns it
    std::unique_ptr<ReturnsWindows> returnsWindows_;
    std::unique_ptr<ReturnsCommands> returns_;
    std::unique_ptr<ForceLogoffWindows> forceLogoffWindows_;
    std::unique_ptr<UnlockTableCommand> unlockTable_;
    std::unique_ptr<MainPrintWindows> printWindows_;
    std::unique_ptr<PrintCommand> print_;
    MainWirelessWindows* wirelessWindows_ = nullptr;  // the wireless commands own it
    std::unique_ptr<WirelessMenuCommands> wireless_;
    EventPrintMasterPoints masterPointsForPrinting_{state_.program};
    ResultPanes* resultPanes_ = nullptr;
    PaneVisibility shownPanes_;
    bool refreshPending_ = false;
    bool awaitingFirstPaint_ = false;  // start-up's remainder waits for the first paint
    frmAskBPS* askBps_ = nullptr;
    // The entry window and its Score Calculator, with the score texts of the event
    // they were built over (expired once that event is gone).
    std::weak_ptr<ScoreTextParser> entryEvent_;
    std::unique_ptr<ScoreCalculatorHost> calculator_;
    std::unique_ptr<EnterResultsWindow> entry_;
    // The adjustments window and the score texts of the event it was built over.
    std::weak_ptr<ScoreTextParser> adjustmentsEvent_;
    EventBoundWindow<AdjustmentsWindow> adjustments_;
};

}  // namespace qm
