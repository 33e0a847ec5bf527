#pragma once
// The director's adjustments: points awarded or fined on a competitor's total, a
// board struck out of a competitor's score, or a competitor's score on one board
// overruled. One list per event, kept in the order the adjustments were made, stored
// in the results file, applied by the scoring run and worded for the results.

#include "program/competition/Competitor.h"
#include "program/competition/ResultNeighbours.h"
#include "program/scoring/ScoringDriver.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace qm {

class BinaryReader;
class BinaryWriter;
class cBoard;
class cResult;

// Kinds of adjustment.
namespace adjustkind {
inline constexpr qint32 kMarked = -1;  // to be removed; never stored
inline constexpr qint32 kTotal = 0;
inline constexpr qint32 kDiscount = 1;
inline constexpr qint32 kOverrule = 2;
}  // namespace adjustkind

class cAdjustmentDetails {
public:
    qint32 AdjustmentType = adjustkind::kTotal;
    qint16 SectionAndNumber = 0;
    bool IsEW = false;
    bool AppliesToPartner = false;
    qint16 SessionNumber = 1;
    qint16 BoardNumber = 0;  // 0 for a total adjustment
    double AdjustmentAmount = 0;
    QString Reason;
    QString ErrorMessage;  // why the last application failed; never stored

    // The adjustment counts for the competitor (its own, or its partner's on the board).
    bool AppliesTo(cResult& results, const cCompetitor& competitor) const;
    // The wording shown to the director and in the results; "" for an unknown kind.
    QString ReasonString(cResult& results, bool includeTeam) const;

    void Archive(BinaryWriter& out, int version) const;
    // Reads one record; forcedMitchell splits the old single-number form.
    void Restore(BinaryReader& in, int version, bool forcedMitchell);

    // The board box the competitor played in the adjustment's session; kUnknownBox
    // when the movements do not place the competitor.
    static constexpr int kUnknownBox = -1;
    int Box(const cResult& results) const;
    // The adjusted board in that box; null when it does not exist.
    cBoard* FindBoard(cResult& results) const;
    // The competitor's partner on the adjusted board; null when there is none.
    CompetitorPtr Partner(cResult& results) const;
};

using AdjustmentPtr = std::shared_ptr<cAdjustmentDetails>;

class cAdjustments : public DirectorAdjustments {
public:
    // The results container (with its competition) is attached once both exist.
    cAdjustments() = default;
    explicit cAdjustments(cResult& results) : results_(&results) {}
    void Attach(cResult& results) { results_ = &results; }

    // ---- The list (positions from 1) ----
    void Clear() override { list_.clear(); }
    int Count() const override { return static_cast<int>(list_.size()); }
    // The adjustment itself, so a change to it changes the list; null outside the list.
    cAdjustmentDetails* Adjustment(int position) const;
    // Copies the fields of the adjustment and returns its kind; -1 (nothing copied)
    // outside the list. competitor may come back null when it no longer exists.
    qint32 GetAdjustmentDetails(int position, CompetitorPtr& competitor, bool& appliesToPartner, int& board,
                                int& session, double& amount, QString& reason) const;
    // Overwrites the adjustment at position, or appends a new one when there is none.
    void AddOrUpdate(int position, qint32 kind, const cCompetitor& competitor, bool appliesToPartner, int board,
                     int session, double amount, const QString& reason);
    void DeleteItem(int position);

    // ---- What the scoring run asks ----
    AdjustmentDetails GetAdjustment(int position) const;
    bool IsInSection(int position, int section) const;
    // Applies the adjustment to the session being scored; a failure is kept for
    // AppliedOK and ErrorString.
    void ApplyAdjustment(int position, int top);
    bool AppliedOK(int position) const;
    QString ErrorString(int position) const;
    // The adjustment is among the figures of a ranking list of the session: its own
    // list holds that session's adjustments, the standings after it (cumulative) those
    // of it and every session before. Each run applies its own session's only.
    bool InListOf(int position, int session, bool cumulative) const;

    // ---- Wording ----
    // The wording with the team shown; "" outside the list.
    QString Reason(int position) const;
    QString ReasonString(const cAdjustmentDetails* adjustment, bool includeTeam) const;
    // The wording the arguments would have, without changing the list.
    QString AsString(qint32 kind, const cCompetitor& competitor, bool appliesToPartner, int board, int session,
                     double amount, const QString& reason) const;

    // ---- Other services ----
    bool AwardsExistFor(int board, int session, int first, int second) const override;
    // Removes the adjustments of a competitor whose results are being deleted.
    void DeleteAllAdjustmentsFor(int number, bool isEW, int session);
    // Renumbers the adjustments of the map's section; those without a new number go.
    void ProcessMapping(const cCompetitorMap& map) override;
    std::vector<TotalAdjustmentEntry> TotalAdjustments() const override;
    // The sum of the total adjustments of the session (-1 every session) that apply to
    // the competitor, a whole number; "" when it is 0.
    QString P2PAdjustmentStringFor(const cCompetitor& competitor, int session) const;

    // ---- Results file ----
    void Archive(BinaryWriter& out, int version) const;
    // Appends the stored list. A file that ends before the list leaves it as it is; a
    // damaged record raises and leaves it as it was.
    void Restore(BinaryReader& in, int version, QStringList& warnings);

private:
    cResult& results() const;
    static cAdjustmentDetails Filled(qint32 kind, const cCompetitor& competitor, bool appliesToPartner, int board,
                                     int session, double amount, const QString& reason);
    void RemoveMarkedAdjustments();

    cResult* results_ = nullptr;
    std::vector<AdjustmentPtr> list_;
};

}  // namespace qm
