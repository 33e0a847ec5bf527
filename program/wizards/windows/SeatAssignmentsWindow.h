#pragma once
// The seat-assignment window of a Swiss pairs section: the proposal for the next
// session in a grid, seated in ranking order ("Prioritise nearest scores") or by
// the fewest replays ("Prioritise fewest replays"). The sections window runs
// Initialise, shows it modally and, unless Cancelled, applies CompMap to the
// session's movement.

#include "program/wizards/SwissSeating.h"
#include "program/wizards/windows/CalculatingSeatsWindow.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace qm {

class cCompetition;
class cCompetitorMap;
class cResult;
struct UiContext;

class frmSeatAssignments : public QDialog {
    Q_OBJECT
public:
    // solver: null for the program's matcher.
    frmSeatAssignments(UiContext& ui, cResult& result, cCompetition& competition, QWidget* parent = nullptr,
                       PairingSolver* solver = nullptr);
    ~frmSeatAssignments() override;

    // Prepares the seating of the section in the session and proposes it; raises
    // when the section cannot be seated.
    void Initialise(int section, int session);

    bool Cancelled = true;
    // The folder Print writes "SeatAssignments.htm" to.
    QString HtmlFolder;
    std::shared_ptr<cCompetitorMap> CompMap;

    QRadioButton* oPriorityClosestScores;
    QRadioButton* oPriorityNewPairings;
    QTableWidget* Seats;
    // The competitors that may take the seat last clicked; shown over its cell
    // between the click and a choice (Enter or the list) or leaving the list.
    QComboBox* Choices;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* ErrMsg;
    QPushButton* PrintAssignments;
    QPushButton* OK;
    QPushButton* Cancel;

    const SwissSeating& Seating() const { return seating_; }
    // The pixel widths of the grid's columns 0 and 3.
    int TitleColumnWidth() const;
    int PlayedColumnWidth() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

public:
    // Room for the whole grid with every name readable.
    QSize sizeHint() const override;
    frmCalculatingSeats& ProgressWindow() { return progress_; }

private:
    void ReseatFrom(int table, int seat);
    void ProposeBestPairing(int table, int seat, const PairingProblem& problem);
    void ShowGrid();
    void PriorityClicked();
    void SeatClicked(int row, int column);
    void FillChoices(int row, int column);
    void ChoiceMade(int index);
    void LeaveChoices();
    void SeatsContextMenu(const QPoint& pos);
    void CheckSeatedOnce();
    void SizeColumns();
    void OKClicked();
    void PrintClicked();

    UiContext& ui_;
    cResult& result_;
    SwissSeating seating_;
    MatchingPairingSolver matcher_;
    PairingSolver& solver_;
    frmCalculatingSeats progress_;
    bool initialising_ = false;
    int choiceRow_ = 0;
    int choiceColumn_ = 0;
    std::vector<CompetitorPtr> choices_;
};

}  // namespace qm
