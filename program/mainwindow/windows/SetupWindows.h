#pragma once
// The windows the set-up commands open over the main window: the movement display,
// name, missing rounds and competitors, the board-set sizes, the next match's length,
// the numbering scheme and the competitor map, the movement wizard, the sections
// window in its three modes with the dialogs it opens, and the main window's
// services the sections window calls back (movement files, printing).

#include "program/competition/windows/SectionDialogs.h"
#include "program/foundation/windows/EventBoundWindow.h"
#include "program/mainwindow/MovementCommands.h"
#include "program/mainwindow/MovementDialogs.h"
#include "program/wizards/MovementWizardHost.h"

#include <memory>

class QWidget;

namespace qm {

class MainState;
class cCompetition;
class frmChooseBoards;
class frmMissing;
class frmMissingRounds;
class frmMovementDisplay;
class frmMovementWizard;
class frmSeatAssignments;
class frmSections;
struct UiContext;

class MainMovementDialogs : public MovementDialogs {
public:
    MainMovementDialogs(UiContext& ui, MainState& state, QWidget* owner);
    ~MainMovementDialogs() override;

    void ShowBoardSetSizes(cMovement& movement) override;
    bool MissingRounds(int section) override;
    bool MissingCompetitors() override;
    std::optional<QString> MovementName() override;
    std::optional<int> MatchLength(int boards) override;
    void ShowMovementDisplay(int section) override;
    void SeedFromRanking(cMovement& movement) override;
    std::optional<bool> NumberingScheme() override;
    void CheckMapping(cCompetitorMap& map, int section) override;

private:
    UiContext& ui_;
    MainState& state_;
    QWidget* owner_;
    EventBoundWindow<frmMovementDisplay> display_;
};

// The movement wizard over the current event, for Movement > Wizard and for the
// sections window's popup. The movement card is saved through the main window's
// movement file dialog.
class MainMovementWizard : public MovementWizard, public MovementWizardHost {
public:
    MainMovementWizard(UiContext& ui, MainState& state, QWidget* owner);
    ~MainMovementWizard() override;

    std::shared_ptr<cMovement> RunWizard(int section, bool swiss) override;
    std::optional<cTeamMovementInitialiser> RunTeamsWizard(const cTeamMovementInitialiser& draw, int session,
                                                           int section, int totalBoards, bool namesOnly) override;
    // The wizard over the current event, set up for a section and page. Within one
    // event it is the same window each time, so its pages keep their values from one
    // use to the next; it goes when the event ends.
    frmMovementWizard& Prepare(int section, int tab);
    // The movement the last wizard made; null when none was made.
    std::shared_ptr<cMovement> NewMovement() const;

    QString GetMovementFileName() override;
    QString DefaultMovementDirectory() const override;
    QString ChooseFile(const FileRequest& request) override;
    // The outside movement wizard among the program's components.
    std::unique_ptr<JeanieWizard> CreateJeanieWizard() override;

private:
    UiContext& ui_;
    MainState& state_;
    QWidget* owner_;
    EventBoundWindow<frmMovementWizard> window_;
};

// The dialogs the sections window opens: the board choice, the movement display, the
// missing players and rounds, the movement wizard and the seat assignments.
class ProgramSectionDialogs : public SectionDialogs {
public:
    ProgramSectionDialogs(UiContext& ui, MainState& state, QWidget* owner);
    ~ProgramSectionDialogs() override;

    QDialog& PrepareBoardChoice(MovementView& movement, int section, int session) override;
    QDialog& PrepareMovementDisplay(int section) override;
    QDialog& PrepareMissingPlayers() override;
    QDialog& PrepareMissingRounds(int section) override;
    QDialog& PrepareMovementWizard(int section, int tab) override;
    QDialog& PrepareSeatAssignments(int section, int session) override;

    bool Cancelled() const override;
    int FirstBoard() const override;
    int boxNo() const override;
    MovementPtr NewMovement() const override;
    std::shared_ptr<cCompetitorMap> CompMap() const override;

private:
    // Raises: the board choice is made over the program's own movements only.
    [[noreturn]] static QDialog& NoBoardChoice();

    UiContext& ui_;
    MainState& state_;
    QWidget* owner_;
    EventBoundWindow<frmMovementDisplay> display_;
    EventBoundWindow<frmMissingRounds> missingRounds_;
    EventBoundWindow<frmMissing> missing_;
    EventBoundWindow<frmChooseBoards> boards_;
    EventBoundWindow<frmSeatAssignments> seats_;
    QDialog* last_ = nullptr;  // the dialog last prepared
    MainMovementWizard wizard_;
};

class MainSectionsWindow : public SectionsWindow, public SectionsWindowHooks {
public:
    MainSectionsWindow(UiContext& ui, MainState& state, QWidget* owner);
    ~MainSectionsWindow() override;

    std::optional<cIntegerList> ChooseSeveral(const QString& caption) override;
    std::optional<int> ChooseOne(const QString& caption) override;
    std::optional<cIntegerList> Review(bool swissPairs, int session, bool force) override;

    QString GetMovementFileName(bool save, int section) override;
    void PrintTravellersForSection(int section) override;
    void PrintTableCardsForSection(int section) override;
    bool ConnectedToBridgematePro() const override;

    // The window as last shown; null before the first.
    frmSections* window() const { return window_.get(); }

private:
    // A fresh window over the current event.
    frmSections& Window();
    // Shows it modally; the sections chosen, none when cancelled.
    std::optional<cIntegerList> Run();

    UiContext& ui_;
    MainState& state_;
    QWidget* owner_;
    ProgramSectionDialogs dialogs_;
    EventBoundWindow<frmSections> window_;
};

}  // namespace qm
