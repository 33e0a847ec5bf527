// Swiss pairs movements: the generator behind the wizard's Swiss page, the
// queries on the triple table and on who sat out, and whether two teams met.
//
// Every table of a Swiss pairs match keeps its two pairs: NS 2t - 1, EW 2t. In a
// one-round match each table group plays one board set; when the players must not
// play the boards they set up, the match is cut into rounds and the sets circulate
// round the group, each table passing its boards to the previous one.
#include "program/movements/GeneratorSupport.h"
#include "program/movements/Movement.h"
#include "program/movements/WizardSettings.h"

#include "program/competition/Sections.h"
#include "program/foundation/Keys.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace qm {

namespace {

using movegen::Refusal;
using movegen::Wrap;

int SwissHalfEven(double value)
{
    return RoundToInt16(value, kMovementSource);
}

// How a match cut into rounds shares its boards out over a table group.
struct SwissRounds {
    int rounds = 0;        // rounds of the match
    int sets = 0;          // board sets circulating in a group
    int boardsPerSet = 0;  // boards in each of them
};

// Refuses, before anything is built, a group the boards cannot circulate round:
// sets that do not divide the group would give a table its own set or the same set
// twice, and fewer sets than rounds bring a set back to a table.
SwissRounds PlanSkipOwnBoards(const SwissWizardSettings& s)
{
    const int g = s.GroupSize;
    if (g < 1)
        throw Refusal(QStringLiteral("Table groupings not set"));
    // A triple table plays its boards a third at a time within one round; boards
    // that move on round by round would leave its pairs' parts of the match unknown.
    if (s.Triple)
        throw Refusal(
            QStringLiteral("The last table cannot be a triple when players don't play the boards they "
                           "themselves set up."));
    const int perRow = SwissHalfEven(s.TwoRows ? g / 2.0 : double(g));
    const QString cannot = QStringLiteral("%1 boards per match cannot be shared out among groups of %2 tables.")
                               .arg(s.BoardsPerMatch)
                               .arg(g);
    if (perRow < 2)
        throw Refusal(cannot);
    const int step = SwissHalfEven(double(s.BoardsPerMatch) / perRow);
    if (step < 1)
        throw Refusal(cannot);
    const int sets = SwissHalfEven(double(s.BoardsPerMatch) / step);
    if (sets < perRow || g % sets != 0)
        throw Refusal(cannot);
    return SwissRounds{perRow - 1, sets, SwissHalfEven(double(s.BoardsPerMatch) / sets)};
}

}  // namespace

void cMovement::MakeSwissPairsMovement(const SwissWizardSettings& settings)
{
    if (settings.Tables < 1)
        throw Refusal(QStringLiteral("A Swiss pairs movement needs at least one table."));
    const bool skip = settings.SkipOwnBoards;
    const int g = settings.GroupSize;
    // Work out the rounds first: a refusal leaves nothing half-built.
    const SwissRounds plan = skip ? PlanSkipOwnBoards(settings) : SwissRounds{1, 1, settings.BoardsPerMatch};
    if (!skip && g < 1 && settings.Usage != SwissBoardUsage::CommonSet)
        throw Refusal(QStringLiteral("Table groupings not set"));

    // A match whose boards circulate round the group counts every set of the group
    // in its total (value 2): the match is all the group's boards, not one set's.
    swissFlags_ = static_cast<qint16>((settings.Triple ? 5 : 1) | (skip ? 2 : 0));
    // A table plays one set a round.
    boardSetsPerRound_ = 1;
    sharedBoardsKnown_ = false;
    boardsPerBox_ = ToInt16(settings.HighestBoard, kMovementSource);
    tableGroupSize_ = ToInt16(g, kMovementSource);
    maxRoundsPerTable_ = ToInt16(plan.rounds, kMovementSource);
    const int tables = settings.Tables;
    tables_.assign(static_cast<size_t>(std::max(tables, 0)), TableRecord{});

    // The sets of a group run from base to base + sets - 1 of the group's box.
    const qint16 groupSize = ToInt16(g >= 1 ? g : std::max(tables, 1), kMovementSource);
    int base = 1;
    int box = 0;
    int previousGroup = 1;
    const int setsPerBox = std::max(settings.HighestBoard / std::max(plan.boardsPerSet, 1), 1);
    for (int t = 1; t <= tables; ++t) {
        SetRoundsAtTable(t, plan.rounds);
        TableRecord& table = TableAt(t);
        const int group = BlockNumber(ToInt16(t, kMovementSource), groupSize);
        const int first = FirstOfBlock(ToInt16(group, kMovementSource), groupSize);
        const int p = t - first + 1;
        if (group != previousGroup) {
            previousGroup = group;
            if (settings.Usage == SwissBoardUsage::SingleBox) {
                base += plan.sets;
                const bool fits =
                    skip ? (base + plan.sets - 1) * plan.boardsPerSet <= settings.HighestBoard : base <= setsPerBox;
                if (!fits) {
                    base = 1;
                    ++box;
                }
            }
        }
        table.BoxNo = ToInt16(settings.Usage == SwissBoardUsage::BoxPerGroup ? group - 1 : box, kMovementSource);
        CheckBoardBox(table.BoxNo, kMovementSource);
        for (int r = 1; r <= plan.rounds; ++r) {
            table.NS.set(r, ToInt16(2 * t - 1, kMovementSource));
            table.EW.set(r, ToInt16(2 * t, kMovementSource));
            // The set a table plays in a round is the one the next table of its group
            // played the round before: with the sets dividing the group, the table at
            // p plays set p + r, never set p, the one dealt there.
            table.BoardSet.set(r, ToInt16(skip ? Wrap(p + r, plan.sets) + base - 1 : base, kMovementSource));
        }
        if (!skip)
            continue;
        table.NSInstructions = u'#' + QString::number(t) + u'N';
        table.EWInstructions = u'#' + QString::number(t) + u'E';
        table.BoardInstructions = p > plan.sets ? QStringLiteral("#=") + QString::number(t - plan.sets)
                                                : u'#' + QString::number(first - 1 + Wrap(p - 1, plan.sets));
    }

    BuildBoardSetGroups(26);
    for (int k = 1; k <= NumberOfBoardSetGroups(); ++k)
        SetGroupBps(k, plan.boardsPerSet);
    MakeBoardRangeTable();
    if (usesSwissTriples())
        SetSwissTripleInstructions();
}

// ---- The triple table ----

void cMovement::getTriplesPairs(int& ns, int& ew, int& third) const
{
    if (!usesSwissTriples())
        return;
    const TableRecord& table = Table(MaxTableNo());
    ns = CompetitorNoForSeat(table.NS.at(1), false, false);
    ew = CompetitorNoForSeat(table.EW.at(1), true, false);
    third = SwissTriplesPair(true);
}

int cMovement::CompWasAtTriplesTable(const cCompetitorID& id) const
{
    if (!usesSwissTriples() || MaxTableNo() < 1)
        return -1;
    int ns = 0;
    int ew = 0;
    int third = 0;
    getTriplesPairs(ns, ew, third);
    const int number = id.SectionAndNumber();
    if (number != ns && number != ew && number != third)
        return -1;
    // Each pair meets each of the others over a third of the match: every round's
    // boards count, not only the first round's.
    const int t = MaxTableNo();
    int boards = 0;
    for (int r = 1; r <= RoundsFromSlots(t); ++r)
        boards += CardRoundBoards(Table(t), r).Count();
    return (boards + 2) / 3;
}

bool cMovement::SatOutInRound(const cCompetitorID& id, int round) const
{
    // A competitor the seating left out has no movement number.
    if (MovementNoFor(id.SectionAndNumber(), id.EW(), true) == 0)
        return true;
    SeatFound found;
    const int table = FindTableFor(id.SectionAndNumber(), id.EW(), round, found, true);
    if (table == 0)
        return true;
    const bool opponentEW = found.seat == QStringLiteral("NS") || found.seat == QStringLiteral("North")
                            || found.seat == QStringLiteral("South");
    return IsMissing(found.opponent, opponentEW);
}

bool cMovement::TeamsHavePlayed(int teamA, int teamB) const
{
    for (const TableRecord& table : tables_)
        if (table.TeamsAtTable.Contains(ToInt16(teamA, kMovementSource))
            && table.TeamsAtTable.Contains(ToInt16(teamB, kMovementSource)))
            return true;
    return false;
}

std::optional<bool> cMovement::SeatsTeam(int team) const
{
    if (!IsTeamsMatchPlay())
        return std::nullopt;
    bool anyTeam = false;
    for (const TableRecord& table : tables_)
        for (const OneBased<TeamPair>* side : {&table.NSTeamPair, &table.EWTeamPair})
            for (int r = 1; r <= side->size(); ++r) {
                const int seated = side->at(r).Team;
                if (seated == team)
                    return true;
                anyTeam = anyTeam || seated != 0;
            }
    // A movement read without its team pairs says nothing about who plays.
    return anyTeam ? std::optional<bool>(false) : std::nullopt;
}

std::vector<int> cMovement::TeamsSeated() const
{
    std::vector<int> teams;
    if (pairsPerTeam_ < 1)
        return teams;
    for (const TableRecord& table : tables_)
        for (const OneBased<TeamPair>* side : {&table.NSTeamPair, &table.EWTeamPair})
            for (int r = 1; r <= side->size(); ++r)
                if (side->at(r).Team != 0)
                    teams.push_back(side->at(r).Team);
    std::sort(teams.begin(), teams.end());
    teams.erase(std::unique(teams.begin(), teams.end()), teams.end());
    return teams;
}

bool cMovement::SeatsTeamInThreesome(int team) const
{
    for (int t = 1; t <= MaxTableNo(); ++t) {
        if (!IsTeamsThreesome(t, false))
            continue;
        const TableRecord& table = Table(t);
        for (const OneBased<TeamPair>* side : {&table.NSTeamPair, &table.EWTeamPair})
            for (int r = 1; r <= side->size(); ++r)
                if (side->at(r).Team == team)
                    return true;
    }
    return false;
}

}  // namespace qm
