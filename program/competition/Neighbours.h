#pragma once
// What the competition asks of its neighbours: a section's movement, the results
// container, the master-point calculator host, the membership front end and the
// main window. Each is a narrow interface here; the subsystems that own
// them implement it.

#include "program/competition/CompetitorID.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Keys.h"
#include "program/foundation/ScoringMethods.h"
#include "program/names/Membership.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace qm {

class CompetitionTeam;
class cCompetitorMap;
class cIntegerList;
template <typename T>
class KeyedList;

// What the competition's movements are: none loaded, a movement that is not a full
// card, or full cards (every competition of two or more sessions has them).
enum class MovementKind {
    kNone = 0,
    kPartial = 1,
    kFullCards = 2,
};

// How a movement seats its competitors.
enum class SeatingFormat {
    kPairs = 0,
    kIndividual = 1,
    kTeamMatches = 2,  // teams played as matches
    kOtherTeams = 3,
};

// A board set: the boards LowBoardNo to HighBoardNo of one box.
struct cBoardRange {
    int SetNumber = 0;
    int LowBoardNo = 0;
    int HighBoardNo = 0;
    int boxNo = 0;

    int BoardsInSet() const { return HighBoardNo - LowBoardNo + 1; }
    // The range's key in a movement's board-range table: "N3S0" for set 3 of box 0.
    QString Key() const { return NumberKey(SetNumber, boxNo); }
};

// Competitor identities keyed by their collection keys, in insertion order.
using CompetitorIDCollection = KeyedList<cCompetitorID>;

class MovementView;

// A Swiss pairs field divided between two sections: the first section's movement and
// the new section's.
struct SwissFieldHalves {
    std::shared_ptr<MovementView> first;
    std::shared_ptr<MovementView> second;
};

// What boards ask of one section's movement.
class MovementQueries {
public:
    virtual ~MovementQueries() = default;
    // How many results the board should receive (the times it is played).
    virtual int ExpectedScores(int board, int box) const = 0;
    virtual int FirstBoardNo() const = 0;
    // The highest board number the movement uses in a box.
    virtual int HighestKnownBoard(int box) const = 0;
    // The table (0: none) at which the competitor (a combined number) played the board
    // in the session; round is written only when one is found.
    virtual int FindWhereBoardWasPlayed(int /*board*/, int /*session*/, int /*competitor*/, int& /*round*/) const
    {
        return 0;
    }
};

// One section's movement: who sits where and plays which boards in each round.
// Competitor numbers are combined numbers unless a member says "within the section".
class MovementView : public MovementQueries {
public:
    virtual bool ForcedMitchell() const = 0;
    virtual bool MatchPlay() const = 0;
    // A three-team round plays full-length matches rather than short ones.
    virtual bool PlaysLongThreesomes() const = 0;
    virtual int PairsPerTeam() const = 0;
    virtual void SetSessionNo(int session) = 0;
    virtual void SetSectionNo(int section) = 0;

    virtual std::shared_ptr<MovementView> Clone() const = 0;
    virtual bool IsFullMovement() const = 0;
    virtual bool ValidMovement() const = 0;
    virtual bool IsSwissPairs() const = 0;
    virtual QString MovementName() const = 0;
    virtual SeatingFormat MovementFormat() const = 0;

    // Highest number seated on a side (1 North-South, 2 East-West, 0 or 3 either); at least 1.
    virtual int MaxPlayerNo(int direction, bool flag) const = 0;
    virtual int MaxTableNo() const = 0;
    virtual int MaxRoundsPerTable() const = 0;
    virtual int MinBoardsPerOpponent() const = 0;
    // The boards of every round of the movement.
    virtual int TotalBoards() const = 0;
    virtual int TablesInPlay(bool countPartTables) const = 0;
    virtual bool InvolvesCompetitor(int number, bool ew) const = 0;
    virtual int BoxPlayedBy(int numberWithinSection, bool ew) const = 0;
    virtual cBoardRange FindBoardRange(int board, int box) const = 0;
    virtual void AddBoxNos(cIntegerList& boxes) const = 0;
    virtual void AddCompetitorsToCollection(CompetitorIDCollection& collection) const = 0;
    // The competitor numbers as readable text: "A1-7NS; 1-7EW", "9-16".
    virtual QString PlayerList() const = 0;
    // The boards the movement uses, as text; "None" when it uses none.
    virtual QString BoardsUsed() const = 0;
    // Sets the first board number and rebuilds the board ranges.
    virtual void SetFirstBoardNo(int n) = 0;
    // Sets the first box number and renumbers the boxes of the board-set groups.
    virtual void SetFirstBoxNo(int n) = 0;
    // The movement's numbers stand for the competitors the map chose for them
    // (the map's old identities are the movement numbers).
    virtual void ApplyCompetitorMapping(const cCompetitorMap& map) = 0;

    virtual std::vector<cCompetitorID> GetMissingPlayers() const = 0;
    virtual void ClearMissingPlayers() = 0;
    // Marks a competitor missing; with limits it raises rather than allow too many.
    virtual void MissingPlayer(int numberWithinSection, bool ew, bool applyLimits) = 0;
    // Renumbers the competitors as one block starting at first.
    virtual void SetContiguousBlock(int first) = 0;
    // A Swiss pairs movement's tables shared between two sections, the first the
    // larger; with keepNumbers the pairs of the second keep their competitor numbers.
    // Raises, changing nothing, when the halves cannot each be a Swiss pairs section;
    // a movement that cannot be divided gives no halves.
    virtual SwissFieldHalves SplitSwissField(bool /*keepNumbers*/) const { return {}; }

    // ---- Table cards ----
    virtual int RoundsAtTable(int table) const = 0;
    // The combined numbers of the pairs at the table in the round, and whether the
    // round is in play there.
    virtual bool GetTableCardInfo(int table, int round, int& ns, int& ew, int& south, int& west) const = 0;
    // The board numbers played at the table in the round.
    virtual cIntegerList BoardsAtTable(int table, int round) const = 0;
    virtual int BoxNoAtTable(int table) const = 0;
    // The table seats one team of a three-team round.
    virtual bool IsTeamsThreesome(int table) const = 0;
    // Match play: whether the team has a seat at some table; nullopt when the
    // movement seats no team by number.
    virtual std::optional<bool> SeatsTeam(int /*team*/) const { return std::nullopt; }
    // Match play: whether the team sits at a table of a three-team round.
    virtual bool SeatsTeamInThreesome(int /*team*/) const { return false; }
    // The team numbers of the movement's team-and-pair seats, ascending, each once;
    // empty when it seats no team by number.
    virtual std::vector<int> TeamsSeated() const { return {}; }
};

using MovementPtr = std::shared_ptr<MovementView>;

// A team of a teams event (program/competition/Team.h).
using TeamPtr = std::shared_ptr<CompetitionTeam>;

// The main window's services to the event: what the competition, its results
// container, the boards and the windows that change them tell the main window (and
// through it the result-entry window). The main window's state is the one
// implementation; an event kept apart from it (one being read) has none.
class MainWindowHooks {
public:
    virtual ~MainWindowHooks() = default;
    virtual QDate GetCompetitionDate() const = 0;
    virtual void SetCompetitionDate(const QDate& date) = 0;
    // After any change of format, sessions or sections.
    virtual void CompetitionFormatChange() = 0;
    // The event now differs from its file: changed since the last save and since the
    // last autosave.
    virtual void SetFileChanged() = 0;
    // The score-sort menu command's check mark (on while sorted by North-South pair).
    virtual void ShowScoreSortByPair(bool checked) = 0;
};

}  // namespace qm
