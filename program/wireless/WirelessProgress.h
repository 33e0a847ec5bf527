#pragma once
// The progress of a connected wireless session as the progress window shows it: one row
// per table of the database, one column per round, each cell coloured by how far the
// table has got and showing the boards still to score. The model never writes to the
// database; it notes each cell's round status in the section's movement of session 1
// (through RoundStatusNotes) and redraws only when something changed, or at least every
// two minutes.

#include "wirelessdb/CompetitionState.h"
#include "wirelessdb/TableOwnership.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace qm {

class Clock;
class Tabulink;
class Trace;

// What the progress asks of the connected session.
class ProgressSource {
public:
    virtual ~ProgressSource() = default;
    // A new state built from the movement rows of the database.
    virtual bmCompState getCompetitionState() = 0;
    // Marks in the state the boards that have results.
    virtual void updateCompetitionState(bmCompState& state) = 0;
    // Who owns the table; blank when no device or terminal does.
    virtual QString GetTableOwnerID(qint16 SectionNo, qint16 TableNo) = 0;
    // The table owners as last written for the app; none when there is no snapshot.
    virtual std::optional<std::vector<bmTableOwnership>> CopyTableOwners() = 0;
    // The owners differ from the previous copy (always true without one).
    virtual bool HaveTableOwnersChanged(const std::optional<std::vector<bmTableOwnership>>& previous) = 0;
};

// A session without the app: the owners come from the database, and there is never a
// snapshot, so every update redraws.
class TabulinkProgressSource : public ProgressSource {
public:
    explicit TabulinkProgressSource(Tabulink& bm) : bm_(bm) {}
    bmCompState getCompetitionState() override;
    void updateCompetitionState(bmCompState& state) override;
    QString GetTableOwnerID(qint16 SectionNo, qint16 TableNo) override;
    std::optional<std::vector<bmTableOwnership>> CopyTableOwners() override { return std::nullopt; }
    bool HaveTableOwnersChanged(const std::optional<std::vector<bmTableOwnership>>& previous) override;

private:
    Tabulink& bm_;
};

// Where the round statuses go: the movements of session 1.
class RoundStatusNotes {
public:
    virtual ~RoundStatusNotes() = default;
    // Every section's movement of session 1 back to "not started".
    virtual void InitialiseRoundStatus() = 0;
    // status: 0 no play, 1 not started, 2 under way, 3 complete.
    virtual void noteRoundStatus(qint16 SectionNo, qint16 TableNo, qint16 RoundNo, int status) = 0;
};

enum class ProgressColour { kHeading, kNoPlay, kNotStarted, kInProgress, kCompleted, kOwned, kNotOwned };

struct ProgressCell {
    QString text;
    ProgressColour colour = ProgressColour::kNoPlay;
};

class WirelessProgress {
public:
    WirelessProgress(const Clock& clock, RoundStatusNotes& notes, const Trace* trace = nullptr);

    bool hasBeenInitialised() const { return initialised_; }
    // Takes a new state from the source, lays out the grid ("Tbl", "Rd1"...; the table
    // names red) and updates it.
    void Initialise(ProgressSource& source);
    // Refreshes the state; redraws when the scores to come or the owners changed, or
    // two minute boundaries have passed since the last redraw. True when redrawn.
    bool Update(ProgressSource& source, bool verbose);
    // 9999 without a state.
    qint16 getResultsStillToCome() const;

    // Rows: the heading and one per table; columns: the names and one per round.
    int rows() const { return static_cast<int>(cells_.size()); }
    int columns() const { return cells_.empty() ? 0 : static_cast<int>(cells_.front().size()); }
    const ProgressCell& cell(int row, int column) const;
    // How often the grid was redrawn since it was made.
    int redraws() const { return redraws_; }

private:
    void Redraw(ProgressSource& source, bool verbose);
    void TraceIf(bool verbose, const QString& text) const;

    const Clock& clock_;
    RoundStatusNotes& notes_;
    const Trace* trace_;
    bool initialised_ = false;
    std::optional<bmCompState> state_;
    QDateTime lastRedraw_;
    std::optional<std::vector<bmTableOwnership>> owners_;
    std::vector<std::vector<ProgressCell>> cells_;
    int redraws_ = 0;
};

}  // namespace qm
