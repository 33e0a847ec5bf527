#pragma once
// The main window's state and logic, without widgets: the program's start-up and
// the closing questions, the public folder and option fields other commands read,
// the changed flags, the current file's identity, the competition date, the
// caption and the menu bar's model. windows/MainWindow shows it.

#include "program/competition/Neighbours.h"
#include "program/competition/ResultNeighbours.h"
#include "program/files/ResultsFile.h"
#include "program/foundation/CompetitionDate.h"
#include "program/mainwindow/BusyPointer.h"
#include "program/mainwindow/CompetitionCommands.h"
#include "program/mainwindow/HeaderControls.h"
#include "program/mainwindow/MainNeighbours.h"
#include "program/mainwindow/MenuModel.h"
#include "program/mainwindow/MovementCommands.h"
#include "program/mainwindow/MovementDialogs.h"
#include "program/mainwindow/OptionsDialog.h"
#include "program/mainwindow/SectionCommands.h"
#include "program/mainwindow/SectionPrinting.h"
#include "program/mainwindow/SessionCommands.h"
#include "program/mainwindow/ToolsCommands.h"
#include "program/mainwindow/WirelessCommands.h"
#include "program/movements/MovementHost.h"
#include "program/names/NamesWindows.h"
#include "program/scoring/ScoringNeighbours.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace qm {

class CommandContext;
class MainFileCommands;
class ProgramContext;
class ProgramFilesWarningView;

class MainState : public MainWindowHooks, public ScoringDesk, public MovementHost {
public:
    explicit MainState(ProgramContext& program);
    ~MainState() override;
    MainState(const MainState&) = delete;
    MainState& operator=(const MainState&) = delete;

    ProgramContext& program;
    // Read, Save and Save As as start-up and closing use them; empty: the real
    // commands (Commands()). Tests put their fake here.
    std::unique_ptr<ResultsFileCommands> files;
    ResultsFileCommands& Files();
    // The File menu's results-file commands.
    MainFileCommands& Commands() { return *commands_; }
    // What the menu commands registered with Menus reach.
    const CommandContext& Context() const { return *context_; }

    // ---- Public fields ----
    QString DefaultDirectory;
    QString DefaultBridgeWebsDirectory;
    QString DefaultHTMLDirectory;
    QString DefaultMovementDirectory;
    QString DefaultP2PDirectory;
    QString QuillmarkDefaultDataDirectory;
    // The dealing machine's hand-record file and its PDF analysis chosen for the
    // competition; "" for none.
    QString DuplimateHandsFilePath;
    QString DuplimatePdfFilePath;
    bool AutosaveEnabled = false;
    QString AutosavePath;

    // ---- Program-wide values ----
    bool NoClubDatabase = false;
    bool ResultsChangedSinceSave = false;
    bool ResultsChangedSinceAutosave = false;
    qint16 RoundingDecimals = 4;
    qint16 IMPRoundingDecimals = 0;
    QString BridgemateProProgramPath;
    QString BridgepadProgramPath;
    QString PrintFontName;
    // The poll timer's interval.
    int TimerIntervalMs = 3000;

    // ---- The current file ----
    QString ResultsFileName;
    bool HasResultsFileName = false;
    qint16 ResultsFileVersion = kResultsFileVersion;

    // While a results file is read: the reader scores the event once it has settled
    // it, so showing its last session on the way asks for no scoring of its own
    // (one scoring, one anomalies window); the request is kept for a read that fails.
    bool ReadingResultsFile = false;
    bool SessionScoringDeferred = false;

    bool FirstTimerTick = false;
    qint16 SessionMenuItemsLoaded = 1;
    CompetitionDate Date;

    // ---- What the window shows ----
    QString Caption;
    bool HandicapsButtonVisible = false;
    // The "&Names" and "Handicaps" buttons can open their windows.
    bool NamesButtonEnabled = false;
    bool HandicapsButtonEnabled = false;
    bool DatabaseActiveLabelVisible = false;
    MenuBarModel Menus;
    HeaderControls Header{*this};
    // The dialogs of other subsystems the set-up commands show; none shown until they
    // are connected.
    std::unique_ptr<MovementDialogs> movementDialogs = std::make_unique<NoMovementDialogs>();
    // The sections window; until it is connected every choice is cancelled.
    std::unique_ptr<SectionsWindow> sectionsWindow = std::make_unique<NoSectionsWindow>();
    // The movement wizard; none until it is connected.
    std::unique_ptr<MovementWizard> movementWizard;
    // Travellers and table cards; none until they are connected.
    std::unique_ptr<SectionPrinting> sectionPrinting;
    // The windows' busy pointer, for the commands that show it; none headless.
    BusyPointer* busyPointer = nullptr;
    // The Movement menu.
    MovementCommands& Movements() { return *movements_; }
    // Puts in the dialogs and the wizard and registers the commands they make possible.
    void SetSetupWindows(std::unique_ptr<MovementDialogs> dialogs, std::unique_ptr<SectionsWindow> sections,
                         std::unique_ptr<MovementWizard> wizard, std::unique_ptr<SectionPrinting> printing = nullptr);

    // The windows of names, membership and handicaps; none shown until they are connected.
    std::unique_ptr<NamesWindows> namesWindows = std::make_unique<NoNamesWindows>();
    // The competition options dialog; none until it is connected.
    std::unique_ptr<CompetitionOptionsDialog> optionsDialog;
    // The main window's own windows the competition commands open.
    std::unique_ptr<CompetitionWindows> competitionWindows = std::make_unique<NoCompetitionWindows>();
    // The competition commands: result entry, names, handicaps, board deletion,
    // the Competition menu and the options.
    CompetitionCommands& Competition() { return *competition_; }
    // Puts in the names windows, the options dialog and the main window's own windows,
    // and registers the commands they make possible; the buttons follow.
    void SetCompetitionWindows(std::unique_ptr<NamesWindows> names, std::unique_ptr<CompetitionOptionsDialog> options,
                               std::unique_ptr<CompetitionWindows> windows);

    // The Tools, Help and Diagnostics commands: add-on programs, the club
    // database's folder, help, About, the Score Calculator and the checks.
    ToolsCommands& Tools() { return *tools_; }
    // Registers About and the Score Calculator over the window's own windows.
    void SetToolsWindows(std::unique_ptr<ToolsWindows> windows);

    // The program's version: major, minor and revision joined by ".".
    static QString VersionText();

    enum class Outcome { Run, Close };
    // The whole start-up: arguments are the command line after the program's name;
    // owner shows the Program Files warning. Close means the program ends (the file
    // named on the command line could not be read).
    // Close also when another run of the program holds the run lock (it says so).
    Outcome StartUp(const QStringList& arguments, ProgramFilesWarningView& owner);
    // What start-up writes, tidies, says and asks once the window is up: the recovery
    // record's entry of this run when the start left it owed, the trace's old archives,
    // a settings folder that cannot be written, then each auto-save set aside after a
    // run that never closed.
    void AfterShown();
    // Whether a folder may be made at the path of an auto-save folder used before: yes
    // when that folder is there or was never used; when it is away (a stick pulled), the
    // director is asked, since the folder made would hide it when it is back.
    bool MayMakeAutosaveFolder(const QString& folder);

    // The window is about to close: true when it may.
    bool QueryClose();
    // Results changed since the last save saved, or dropped at the director's word:
    // false when the close is cancelled.
    bool ResultsSavedForClose();

    // ---- Caption and menus ----
    void ResetFormCaption();
    void SetClubDatabaseMenus();
    void UpdateRecentFilesMenu();
    // The same from any source of the ten slots (slot 1 to 10 -> name, "" for empty).
    void UpdateRecentFilesMenu(const std::function<QString(int)>& slot);
    void SetSessionMenuItems();
    // After any change of format, sessions or sections: the caption, the session menu,
    // the teams-only and section-dependent items and the missing-pair caption follow.
    void CompetitionFormatChange() override;
    // After a change of the number of sections.
    void SetSectionDependentMenus();
    // After any change of a movement, and after New, Open, Merge and Recover.
    void SetMovementDependentMenus();
    // The section chosen in the selector (1 when none), within the current session's sections.
    int SelectedSection();
    // Makes the selector show the section.
    void ShowSectionInSelector(int section);
    // A section chosen in the selector: the board-count list follows its movement,
    // and results filtered by section follow the choice.
    void WhichSection_Click();
    // After the movements of these sections of the current session changed: the
    // menus follow, competitors are carried over and everything is rescored.
    void NotifyMovementChange(const cIntegerList& sections);
    // The competitors of each section's previous movement carried over to its new one
    // (one session with something entered, full cards): the map is shown for review, and
    // a competitor it leaves without a number loses its lines and adjustments. While
    // connected the wireless database follows, the poll timer off from a first tick to
    // the end. Then everything is rescored.
    void WirelessMovementsChanged(const cIntegerList& sections);
    // Shows a session: it becomes current and the panes follow.
    void mnuSessionSelect_Click(int session);
    // A key released anywhere in the window, before the focused control sees it:
    // true when it was the diagnostics key (Ctrl+Alt+D, Shift or not), which shows the
    // diagnostics menu and goes no further.
    bool KeyReleased(int key, Qt::KeyboardModifiers modifiers);
    // Ctrl+Alt+D, with or without Shift: the window keeps its press from the control too.
    static bool IsDiagnosticsKey(int key, Qt::KeyboardModifiers modifiers);

    // A new competition's file name: the competition's name and date in the results
    // folder. Separators and control characters become "-", and leading dots and
    // blanks are dropped, so that the name stays a file in that folder.
    void SetDefaultSaveFileName();

    // ---- What the competition and boards ask ----
    QDate GetCompetitionDate() const override { return Date.Get(); }
    void SetCompetitionDate(const QDate& date) override;

    // ---- What the results container and the boards ask ----
    // Board "Results &Sorted by NS pair (N player) no." shows the order.
    void ShowScoreSortByPair(bool checked) override;
    // The changes of the container, the boards, the commands and the strata, handicaps,
    // team and adjustment windows: the file is to be saved, and the window follows. An
    // event being read reaches no main window, so a read changes neither flag. Whoever
    // says so on the notifier (the wireless session) sets both flags alike.
    void SetFileChanged() override;
    ExpectedResults* ExpectedResultList() override;
    WirelessResultLink* WirelessResults() override;

    // ---- What the movements ask ----
    int GetDefaultTotalBoards() const override { return Header.GetDefaultTotalBoards(); }
    bool ConnectedToBridgematePro() const override;
    void ShowBoardSetSizes(cMovement& movement) override;

    // ---- What the set-up commands ask ----
    MovementHost& MovementsHost() { return *this; }
    MovementDialogs& Dialogs() { return *movementDialogs; }
    // The set-up dialogs are connected: the commands that open one are registered.
    bool DialogsConnected() const { return dialogsConnected_; }
    SectionsWindow& Sections() { return *sectionsWindow; }
    MovementWizard* Wizard() { return movementWizard.get(); }
    SectionPrinting* Printing() { return sectionPrinting.get(); }
    void EnableSessionDelete(bool enabled);
    // The menus follow; a connected wireless database gets the sections and the current
    // session's movements.
    void MovementSectionsChanged();
    // The session and section commands.
    SessionCommands& Sessions() { return *sessions_; }
    SectionCommands& SectionsCommands() { return *sections_; }
    // The wireless session's commands and the main window as the session sees it.
    WirelessCommands& Wireless() { return *wireless_; }
    // The menus that follow the wireless connection: the file commands and set-up only
    // while not connected, the progress, disconnect and check only while connected,
    // reconnect when there is a database to go back to; then the captions and the
    // add-sessions item.
    void SetWirelessMenuState();
    // "&Reconnect to Wireless (" and the database's name ")", and the connect item's
    // caption, by the database to reconnect to.
    void UpdateWirelessMenuCaptions();
    // The add-sessions item by the connected database's last session: enabled only
    // while the event has sessions after it.
    void CheckBridgemateSessions();
    // True when no wireless session is connected; otherwise says why results cannot be
    // loaded.
    bool CanLoadNewResults();

    // ---- What the competition commands ask ----
    NamesWindows& Names() { return *namesWindows; }
    // The names windows are connected: the commands and buttons that open one work.
    bool NamesConnected() const { return namesConnected_; }
    CompetitionOptionsDialog* OptionsDialog() { return optionsDialog.get(); }
    CompetitionWindows& Windows() { return *competitionWindows; }
    bool DatabaseMode() const;
    // The boards-per-set box shows the event's count, "?" while it is not known.
    void ShowBoardsPerSet();

    // ---- What the tools commands ask ----
    QString DataDirectory() const { return QuillmarkDefaultDataDirectory; }

private:
    // The file named at start-up read (a kept one recovered), or a new event begun;
    // false when the run is to close.
    bool ReadInitialFile(const QString& initialFile, const QString& kept, bool autosave);
    std::unique_ptr<MainFileCommands> commands_;
    std::unique_ptr<CommandContext> context_;
    std::unique_ptr<MovementCommands> movements_;
    std::unique_ptr<SessionCommands> sessions_;
    std::unique_ptr<SectionCommands> sections_;
    std::unique_ptr<CompetitionCommands> competition_;
    std::unique_ptr<ToolsCommands> tools_;
    std::unique_ptr<WirelessCommands> wireless_;
    std::unique_ptr<ToolsWindows> toolsWindows_;
    // Why the settings folder holds no run lock; said once, after start-up.
    QString settingsProblem_;
    bool dialogsConnected_ = false;
    bool namesConnected_ = false;
    // Holds the notifier's connections for as long as the state lives.
    QObject subscriber_;
    void ReadSettings();
    void MakeProgramServices();
    void SettleFolders(ProgramFilesWarningView& owner);
    void CreateAutosaveFolder();
    enum class RunStart { Fresh, AfterCrash, Refused };
    // Refused: another run holds the lock, and the director was told.
    RunStart TakeRunLock(const QString& initialFile);
    void TraceLine(const QString& text) const;
};

}  // namespace qm
