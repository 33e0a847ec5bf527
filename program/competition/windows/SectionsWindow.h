#pragma once
// "Competition Sections and Movements": the sections of one session with each
// section's movement, competitors and boards. The main window uses it to choose
// one section (a click), to choose several (ticks and OK), or to review: a
// right-click on the list adds or deletes sections, loads a movement or runs the
// wizard for a section, marks missing players or rounds, chooses the boards,
// assigns competitors to seats, shows a movement or prints a section's
// travellers or table cards. In every mode a competitor seated in two sections of
// the session is warned of, and OK is refused until that is put right.
//
// The caller runs one of the set-up operations, shows the window modally and then
// reads Cancelled and ChosenSections. Every command runs guarded: a failure is
// shown in a message box titled with the command, and the window stays open.

#include "program/competition/Neighbours.h"
#include "program/foundation/IntegerList.h"
#include "program/movements/MovementHost.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace qm {

class Anomalies;
class AnomaliesWindow;
class DialogRunner;
class Prompter;
class SectionDialogs;
class SectionsWindowHooks;
class cCompetition;

struct SectionsWindowServices {
    cCompetition* competition = nullptr;
    MovementContext movementContext;  // what a movement read from a file is built with
    SectionDialogs* dialogs = nullptr;
    SectionsWindowHooks* hooks = nullptr;
    DialogRunner* runner = nullptr;
    Prompter* prompter = nullptr;
    Anomalies* anomalies = nullptr;  // the program's anomalies list
};

class frmSections : public QDialog {
    Q_OBJECT
public:
    explicit frmSections(SectionsWindowServices services, QWidget* parent = nullptr);
    ~frmSections() override;

    // True from each set-up until a section is chosen or OK is pressed.
    bool Cancelled = true;
    // The sections chosen, or changed by review commands; emptied at each set-up.
    cIntegerList ChosenSections;
    // While set, the seat assignment runs for every section once the window is shown.
    bool ForceReview = false;

    void InitToChoseOne(const QString& caption);
    void InitForMultipleChoice(const QString& caption);
    // A session below 1 is the results' current session.
    void InitForReview(bool swissPairs, int session, bool showCancel);

    // What a mouse button released over the list at pos (in the list's viewport) does.
    void ListClicked(Qt::MouseButton button, const QPoint& pos);
    // The forced review: runs once, just after the window shows, while ForceReview is
    // set; never once the window has closed.
    void TimerTick();
    // A click on the several-sections warning.
    void WhatsWrongClicked();
    // Shows a popup menu at a point of the screen; tests replace it.
    std::function<void(QMenu&, const QPoint&)> ShowPopup;

    QLabel* Prompt;
    QTreeWidget* SectionList;
    QLabel* WhatsWrong;
    QPushButton* OK;
    QPushButton* Cancel;
    QTimer* Timer1;

    QMenu* floater;
    QAction* mnuAdd;
    QAction* mnuMove;
    QAction* mnuMoveLoad;
    QAction* mnuMoveWiz;
    QAction* mnuMissing;
    QAction* mnuMissingRounds;
    QAction* mnuMoveDisplay;
    QAction* mnuPrint;
    QAction* mnuPrintTravellers;
    QAction* mnuPrintTableCards;
    QAction* mnuChangeComps;
    QAction* mnuSelectBoards;
    QAction* mnuDelete;
    QMenu* NoHitFloater;
    QAction* mnuNHAdd;
    QAction* mnuMissing2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void reject() override;

private:
    void SetUp(const QString& caption, bool swissPairs, int session, bool showCancel);
    void FillSectionList();
    void CheckCompetitorsInSeveralSections();
    // Runs the seat assignment for a section; false when the director cancelled it
    // (the window is then closed).
    bool AssignCompetitorsToSeats(int section);
    // Seats are assigned from the ranking so far, which only a later session of a
    // Swiss pairs event does.
    bool SeatAssignmentPossible() const { return swissPairs_ && sessionNo_ >= 2; }
    bool Connected() const;
    // The dialogs the list's items open are there to open.
    bool HasDialogs() const { return services_.dialogs != nullptr; }
    bool AllowChange() const;
    // The section of the selected row; 0 when no row is selected.
    int SelectedSection() const;
    // A key or keyboard menu request on the list, handled as the mouse would be; false
    // for any other event.
    bool ListKey(QEvent* event);
    void Guarded(const QString& title, const std::function<void()>& command);
    void Run(QDialog& dialog);

    void AddSection();
    void DeleteSections();
    void LoadMovement();
    void RunWizard();
    void MissingPlayers();
    void MissingRounds();
    void DisplayDetails();
    void SelectBoards();
    void ChangeCompetitors();
    void OKClicked();
    void CancelClicked();
    void HideAnomalies();

    SectionsWindowServices services_;
    cCompetition& competition_;
    int mode_ = 0;  // 0 choose one, 1 choose several, 2 review
    int sessionNo_ = 1;
    bool swissPairs_ = false;
    std::unique_ptr<AnomaliesWindow> anomaliesWindow_;
};

}  // namespace qm
