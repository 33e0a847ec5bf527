#pragma once
// What the results container and its competitors ask of their neighbours: the
// boards of the scoring subsystem, the director's adjustments, the membership
// front end with its handicap options, the master-point calculators and the main
// window. Each is a narrow interface that the owning subsystem implements.

#include "program/foundation/ScoringMethods.h"
#include "program/foundation/TypeOptions.h"
#include "program/names/Membership.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace qm {

class BinaryReader;
class BinaryWriter;
class cCompetitor;
class cCompetitorMap;
class cWeightedScores;

// One board of one session and box with its score lines.
class ResultBoard {
public:
    virtual ~ResultBoard() = default;

    virtual int boardNo() const = 0;
    virtual int boxNo() const = 0;
    virtual int SessionNo() const = 0;
    virtual bool ContainsWeightedScores() const = 0;

    // Score lines in the section (0 = all).
    virtual int ScoreLines(int section) const = 0;
    // Score lines holding results in the section (0 = all).
    virtual int TimesPlayed(int section) const = 0;
    // Some score line lies in the section of the results container's filter.
    virtual bool WasPlayedInSection(int section) const = 0;
    // By session, box and board number.
    virtual bool CollateBefore(const ResultBoard& other) const = 0;
    // 0 by North-South pair, 1 by entry.
    virtual void SortScores(int order) = 0;
    virtual bool AnyAwards() const = 0;
    virtual void CheckValidFor(int exportTarget) const = 0;
    virtual void DeleteScoreFor(int competitorNumber, bool ew) = 0;
    // Some score line holds this North-South and East-West pair.
    virtual bool HoldsLineFor(int northSouth, int eastWest) const = 0;
    // The line (1..ScoreLines) holding the competitor in that direction; 0 when none.
    virtual int ScoreLineContaining(int number, bool ew) const = 0;
    // The weighted-score set of a line (1..ScoreLines) and seat, or nullptr.
    virtual cWeightedScores* GetWeightedScoreByIndex(int line, int seat) const = 0;
    // Renumbers the lines of the map's section through the map; a line with a
    // competitor the map does not place is deleted.
    virtual void ProcessMapping(const cCompetitorMap& map) = 0;
};

using BoardPtr = std::shared_ptr<ResultBoard>;
// Makes an empty board of that number, box and session.
using BoardFactory = std::function<BoardPtr(int board, int box, int session)>;

// The event's strata definitions, owned by the strata and handicap side; the results
// container only carries them.
class StrataDefinitions {
public:
    virtual ~StrataDefinitions() = default;
};

// An adjustment of a competitor's final score, as the event's list holds it.
struct TotalAdjustmentEntry {
    int position = 0;  // its place in the list, from 1
    int session = 1;
    int sectionAndNumber = 0;
    double amount = 0;
};

// The director's adjustments list.
class DirectorAdjustments {
public:
    virtual ~DirectorAdjustments() = default;
    virtual int Count() const = 0;
    virtual void Clear() = 0;
    virtual bool AwardsExistFor(int board, int session, int northSouth, int eastWest) const = 0;
    // Renumbers the adjustments of the map's section through the map; an adjustment
    // of a competitor the map does not place is removed.
    virtual void ProcessMapping(const cCompetitorMap& map) = 0;
    // Every adjustment of a competitor's final score, in the list's order.
    virtual std::vector<TotalAdjustmentEntry> TotalAdjustments() const = 0;
};

}  // namespace qm
