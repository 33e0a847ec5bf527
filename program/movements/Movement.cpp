/*
 * Holds a movement's basic state: creating, resetting and copying it, sizing its tables, and
 * answering questions of format, rounds and team membership. Tables are reached through the
 * checked accessors Table and TableAt, and the arrays of a table are sized together, so one slot
 * number serves for all of them. How many rounds those slots make depends on boardSetsPerRound_
 * and on the threesome and triple tables, which RoundsAtTable treats apart. The competition
 * decides whether play is individual and which team a pair belongs to, so its format must be
 * settled before tables are sized.
 */
#include "program/movements/Movement.h"

#include "program/competition/Competition.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <set>

namespace qm {

cMovement::cMovement(MovementContext context) : cMovement(context, BoardsPerBoxSetting(context.registry)) {}

cMovement::cMovement(MovementContext context, qint16 boardsPerBox) : context_(context)
{
    // Competition() dereferences this pointer without a check, so the constructor is where a
    // missing competition has to be refused.
    if (!context_.competition)
        throw Error::Runtime(err::ObjectNotSet, kMovementSource);
    Reset(true, true, true);
    pairsPerTeam_ = 0;
    LongThreesomes = false;
    firstBoardNo_ = 1;
    sectionNo_ = 1;
    sessionNo_ = 1;
    RevisionNo = 1;
    sharedBoardsKnown_ = false;
    boardsPerBox_ = boardsPerBox;
}

cCompetition& cMovement::Competition() const
{
    return *context_.competition;
}

void cMovement::SetPairsPerTeam(int value)
{
    pairsPerTeam_ = ToInt16(value, kMovementSource);
}

void cMovement::SetSessionNo(int session)
{
    sessionNo_ = ToInt16(session, kMovementSource);
}

void cMovement::SetSectionNo(int section)
{
    sectionNo_ = ToInt16(section, kMovementSource);
}

// Leaves maxRoundsPerTable_, the board ranges and the competitor mapping alone; they keep their
// former values until the caller replaces them.
void cMovement::Reset(bool clearName, bool clearForcedMitchell, bool setMatchPlay)
{
    boardSetPlays_.clear();
    tables_.clear();
    matchLists_.clear();
    SeatingSetByUser = false;
    sharedBoardsKnown_ = false;
    cBoardSetGroup first;
    first.AddBoardSet(1, 0);
    groups_ = {first};
    Barometer = false;
    swissFlags_ = 0;
    triplesPairNo_ = 0;
    ClearMissingPlayers();
    if (setMatchPlay)
        matchPlay_ = true;
    if (clearName)
        name_.clear();
    boardSetsPerRound_ = 1;
    m_ArrowList.Clear();
    m_SkipRound = 0;
    if (clearForcedMitchell)
        forcedMitchell_ = false;
    MissingRounds = 0;
}

std::shared_ptr<cMovement> cMovement::CloneMovement() const
{
    // The copy gets the same context, so both movements refer to one competition; only the
    // movement's own state is duplicated.
    auto copy = std::make_shared<cMovement>(context_);
    copy->SetSectionNo(sectionNo_);
    copy->SetSessionNo(sessionNo_);
    copy->RevisionNo = RevisionNo;
    copy->SetFirstBoardNo(firstBoardNo_);
    copy->Barometer = Barometer;
    copy->SetMovementName(name_);
    copy->MissingRounds = MissingRounds;
    copy->SetForcedMitchell(forcedMitchell_);
    copy->SetPairsPerTeam(pairsPerTeam_);
    copy->SetMatchPlay(matchPlay_);
    copy->SeatingSetByUser = SeatingSetByUser;
    copy->m_ArrowList = m_ArrowList.Clone();
    copy->m_SkipRound = m_SkipRound;
    copy->LongThreesomes = LongThreesomes;
    copy->CopyInternalsFrom(*this);
    return copy;
}

void cMovement::CopyInternalsFrom(const cMovement& source)
{
    // The shared-board flags count as unknown in the copy, so usingSharedBoards works them out
    // again on first use.
    sharedBoardsKnown_ = false;
    // The groups are copied whole: their text form keeps only the first round each is
    // played in, and a group of two boxes would lose its smallest boards per set.
    groups_.clear();
    for (const cBoardSetGroup& group : source.groups_)
        groups_.push_back(group.Clone());
    // The ranges are derived from the groups, so they are rebuilt rather than copied, and only
    // once the groups are in place.
    MakeBoardRangeTable();
    nsCompetitors_ = source.nsCompetitors_;
    ewCompetitors_ = source.ewCompetitors_;
    boardSetPlays_ = source.boardSetPlays_;
    missingPlayers_ = source.missingPlayers_;
    maxRoundsPerTable_ = source.maxRoundsPerTable_;
    tables_ = source.tables_;
    matchLists_ = source.matchLists_;
    boardsPerBox_ = source.boardsPerBox_;
    boardSetsPerRound_ = source.boardSetsPerRound_;
    swissFlags_ = source.swissFlags_;
    tableGroupSize_ = source.tableGroupSize_;
}

SeatingFormat cMovement::MovementFormat() const
{
    if (pairsPerTeam_ < 1)
        return Competition().Individual() ? SeatingFormat::kIndividual : SeatingFormat::kPairs;
    return matchPlay_ ? SeatingFormat::kTeamMatches : SeatingFormat::kOtherTeams;
}

// In teams match play an odd number of tables allows for a threesome, which takes two rounds. With
// 7 tables and a stored maximum of 1 the answer is 2; with 8 tables it stays 1. RoundsOnCard gives
// the stored figure.
int cMovement::MaxRoundsPerTable() const
{
    if (MaxTableNo() % 2 == 1 && pairsPerTeam_ >= 1 && matchPlay_ && maxRoundsPerTable_ == 1)
        return 2;
    return maxRoundsPerTable_;
}

int cMovement::RoundsAtTable(int table) const
{
    // The special tables are tested before the slots are counted: with 2 board sets a round, a
    // threesome's 2 slots would otherwise count as 1 round.
    if (IsTeamsThreesome(table, false))
        return 2;
    if (isSwissPairsTripleTable(table))
        return 3;
    return RoundsFromSlots(table);
}

int cMovement::RoundsFromSlots(int table) const
{
    // 6 slots at 2 board sets a round make 3 rounds. The division is done in double so that an
    // uneven count is rounded, not cut off.
    return RoundToInt16(double(Table(table).NS.size()) / boardSetsPerRound_, kMovementSource);
}

bool cMovement::IsTeamsThreesome(int table, bool longOnly) const
{
    if (!IsTeamsMatchPlay())
        return false;
    if (longOnly && !LongThreesomes)
        return false;
    const int tables = MaxTableNo();
    // Tests the range here so that a table number outside the movement answers false, where Table
    // would raise.
    if (table < 1 || table > tables || tables % 2 == 0)
        return false;
    const TableRecord& record = Table(table);
    // A threesome shows as two slots whose EW pairs come from different teams. The size test also
    // ensures that slots 1 and 2 exist before EW is read.
    if (record.BoardSet.size() != 2)
        return false;
    // A pair that belongs to no team does not make a threesome.
    const TeamPtr first = Competition().FindTeamContaining(record.EW.at(1));
    const TeamPtr second = Competition().FindTeamContaining(record.EW.at(2));
    return first && second && first->TeamNo() != second->TeamNo();
}

// Without forced Mitchell numbering, one number found on both sides is enough for a single winner:
// pair 5 sitting NS in one slot and EW in a later one gives 1. If the two sides stay separate the
// answer is 2, as it is for a movement without tables.
int cMovement::NumberOfWinners() const
{
    if (forcedMitchell_)
        return 2;
    std::set<int> nsSeen;
    std::set<int> ewSeen;
    for (const TableRecord& table : tables_) {
        const int slotCount = std::min(table.NS.size(), table.EW.size());
        for (int s = 1; s <= slotCount; ++s) {
            const int ns = table.NS.at(s);
            const int ew = table.EW.at(s);
            if (ewSeen.count(ns) || nsSeen.count(ew))
                return 1;
            nsSeen.insert(ns);
            ewSeen.insert(ew);
        }
    }
    return 2;
}

int cMovement::RoundRobinTeamCount() const
{
    // A table seats two pairs, so a team of p pairs fills p / 2 tables: 8 tables with 4 pairs a
    // team make 4 teams. Dividing by 2.0 keeps the half for odd sizes: 6 tables with 3 pairs a
    // team also make 4.
    if (pairsPerTeam_ >= 2 && !matchPlay_)
        return RoundToInt16(MaxTableNo() / (pairsPerTeam_ / 2.0), kMovementSource);
    return 1;
}

int cMovement::TeamBlockNeighbour(int n, int step) const
{
    const int p = pairsPerTeam_;
    if (p < 1)
        throw Error::Runtime(err::DivisionByZero, kMovementSource);
    // The remainder keeps the sign of n - 1, as the block arithmetic expects.
    const int q = (n - 1) / p;
    // With p = 4, n = 8 and step 1, q is 1 and r becomes 4, which wraps to 0 and gives 5; n = 5
    // with step -1 gives 8. Overshooting goes to the block's other end whatever the distance, so
    // the wrap is exact for steps of 1 and -1.
    int r = (n - 1) % p + step;
    if (r < 0)
        r = p - 1;
    else if (r >= p)
        r = 0;
    return p * q + r + 1;
}

int cMovement::SlotOfPairs(const TableRecord& table, int ns, int ew)
{
    const int slotCount = std::min(table.NS.size(), table.EW.size());
    for (int s = 1; s <= slotCount; ++s)
        if (table.NS.at(s) == ns && table.EW.at(s) == ew)
            return s;
    return 0;
}

int cMovement::TablesInPlay(bool ignoreMissing) const
{
    int count = 0;
    for (int t = 1; t <= MaxTableNo(); ++t)
        if (RoundsAtTable(t) > 0)
            ++count;
    // One table comes off however many competitors are marked missing.
    if (!missingPlayers_.isEmpty() && !ignoreMissing)
        --count;
    return count;
}

const TableRecord& cMovement::Table(int table) const
{
    if (table < 1 || table > MaxTableNo())
        throw Error::Runtime(err::SubscriptOutOfRange, kMovementSource);
    return tables_[static_cast<size_t>(table) - 1];
}

TableRecord& cMovement::TableAt(int table)
{
    if (table < 1 || table > MaxTableNo())
        throw Error::Runtime(err::SubscriptOutOfRange, kMovementSource);
    return tables_[static_cast<size_t>(table) - 1];
}

// Which arrays exist depends on the competition being individual and on pairsPerTeam_, so both
// must be set before this call. RoundStatus and SharedBoards are not sized here.
void cMovement::SetRoundsAtTable(int table, int slotCount)
{
    TableRecord& record = TableAt(table);
    const int n = std::max(slotCount, 1);
    record.NS.assign(n);
    record.EW.assign(n);
    record.BoardSet.assign(n);
    if (Competition().Individual()) {
        record.South.assign(n);
        record.West.assign(n);
    } else {
        record.South.clear();
        record.West.clear();
    }
    if (pairsPerTeam_ < 1) {
        record.NSTeamPair.clear();
        record.EWTeamPair.clear();
    } else {
        record.NSTeamPair.assign(n);
        record.EWTeamPair.assign(n);
    }
}

void cMovement::ResizeRoundsAtTable(int table, int slotCount)
{
    TableRecord& record = TableAt(table);
    // Refused before any array changes, so a bad count leaves the table as it was.
    // SetRoundsAtTable raises such a count to 1 instead.
    if (slotCount < 1)
        throw Error::Runtime(err::SubscriptOutOfRange, kMovementSource);
    record.NS.resize(slotCount);
    record.EW.resize(slotCount);
    record.BoardSet.resize(slotCount);
    if (Competition().Individual()) {
        record.South.resize(slotCount);
        record.West.resize(slotCount);
    }
    if (pairsPerTeam_ >= 1) {
        record.NSTeamPair.resize(slotCount);
        record.EWTeamPair.resize(slotCount);
    }
}

const cIntegerList* cMovement::MatchTables(int table) const
{
    const int list = Table(table).MatchList;
    if (list < 1 || list > static_cast<int>(matchLists_.size()))
        return nullptr;
    // Points into matchLists_, so the result must not be kept across a reset or a rebuilding of
    // the lists.
    return &matchLists_[static_cast<size_t>(list) - 1];
}

std::vector<cCompetitorID> cMovement::GetMissingPlayers() const
{
    return missingPlayers_.items();
}

int cMovement::TeamPairToPairNo(const TeamPair& teamPair) const
{
    const TeamPtr team = Competition().Team(teamPair.Team);
    if (!team)
        return 0;
    // The selection is read for the competition's current session, not for sessionNo_;
    // PairNoToTeamPair does the same in the other direction.
    return team->PlayerSelected(Competition().CurrentSession(), teamPair.Pair);
}

TeamPair cMovement::PairNoToTeamPair(int pairNo) const
{
    const TeamPtr team = Competition().FindTeamContaining(pairNo);
    // A pair in no team gives team 0 and pair 0.
    if (!team)
        return TeamPair{};
    return TeamPair{ToInt16(team->TeamNo(), kMovementSource),
                    ToInt16(team->PlayerOffset(Competition().CurrentSession(), pairNo), kMovementSource)};
}

cMovement* FullMovementOf(const cCompetition& competition, int section, int session)
{
    // The session is tested first because the section count is asked for that session, and the
    // narrowing cast then sees a number already in range.
    if (session < 1 || session > competition.NumberOfSessions() || section < 1
        || section > competition.NumberOfSections(static_cast<qint16>(session)))
        return nullptr;
    // The cast gives null for an empty pointer or another kind of movement. The caller gets a
    // plain pointer without ownership.
    return dynamic_cast<cMovement*>(competition.GetMovement(section, session).get());
}

}  // namespace qm
