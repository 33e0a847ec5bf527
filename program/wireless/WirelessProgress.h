#pragma once
// The progress of a connected wireless session as the progress window shows it: one row
// per table of the database, one column per round, each cell coloured by how far the
// table has got and showing the boards still to score. The model never writes to the
// database; it notes each cell's round status in the section's movement of session 1
// and redraws only when something changed, or at least every two minutes.

#include "wirelessdb/CompetitionState.h"
#include "wirelessdb/TableOwnership.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qm {

class Clock;
class Tabulink;
class Trace;
class cCompetition;

// The table owners as last written for the app; none without the app's exchange, and
// then every update redraws.
using ProgressOwners = std::optional<std::vector<bmTableOwnership>>;

enum class ProgressColour { kHeading, kNoPlay, kNotStarted, kInProgress, kCompleted, kOwned, kNotOwned };

struct ProgressCell {
    QString text;
    ProgressColour colour = ProgressColour::kNoPlay;
};

class WirelessProgress {
public:
    explicit WirelessProgress(const Clock& clock, const Trace* trace = nullptr);

    bool hasBeenInitialised() const { return initialised_; }
    // Takes a new state from the connected database's movement rows, lays out the grid
    // ("Tbl", "Rd1"...; the table names red) and updates it. The round statuses go to
    // the movements of session 1 in the competition.
    void Initialise(Tabulink& bm, cCompetition& competition, const ProgressOwners& owners = std::nullopt);
    // Marks the database's results in the state; redraws when the scores to come or the
    // owners changed, or two minute boundaries have passed since the last redraw. True
    // when redrawn.
    bool Update(Tabulink& bm, cCompetition& competition, bool verbose, const ProgressOwners& owners = std::nullopt);
    // 9999 without a state.
    qint16 getResultsStillToCome() const;

    // Rows: the heading and one per table; columns: the names and one per round.
    int rows() const { return static_cast<int>(cells_.size()); }
    int columns() const { return cells_.empty() ? 0 : static_cast<int>(cells_.front().size()); }
    const ProgressCell& cell(int row, int column) const;
    // How often the grid was redrawn since it was made.
    int redraws() const { return redraws_; }
    // The results the poll took in and did not store (one that would give a competitor
    // a second line on its board), each as the report that names it, in the order
    // they came; kept for the rest of the run.
    void NoteNotStored(const QString& report) { notStored_ << report; }
    const QStringList& NotStored() const { return notStored_; }

private:
    void Redraw(Tabulink& bm, cCompetition& competition, bool verbose);
    void TraceIf(bool verbose, const QString& text) const;

    const Clock& clock_;
    const Trace* trace_;
    bool initialised_ = false;
    std::optional<bmCompState> state_;
    QDateTime lastRedraw_;
    ProgressOwners owners_;
    std::vector<std::vector<ProgressCell>> cells_;
    int redraws_ = 0;
    QStringList notStored_;
};

}  // namespace qm
