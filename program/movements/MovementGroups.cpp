// Board-set groups built from the tables, merged, ordered and carried as text.
#include "program/movements/Movement.h"

#include "program/competition/Competition.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <QHash>

#include <algorithm>

namespace qm {

// Turns the board sets played at the tables into groups_, and keeps the groups' rounds played and
// the board ranges in step with them. A full movement yields one group per slot of a table list,
// then joins the groups that share a set and sorts the result; any other movement gets a single
// group holding every set. Teams with two or more pairs each take the match path, which repeats
// this for each list of tables linked by shared teams and returns early. The rest of the code
// looks groups up, sizes them and carries them as text.
void cMovement::BuildBoardSetGroups(int totalBoards)
{
    groups_.clear();
    if (IsFullMovement()) {
        // Teams of one pair have no match lists; their groups are built as for any
        // other movement.
        if (IsTeamsMatchPlay() && pairsPerTeam_ >= 2) {
            BuildMatchGroups(totalBoards);
            return;
        }
        cIntegerList tables;
        tables.SetToAllIntegersUpTo(ToInt16(MaxTableNo(), kMovementSource));
        AddGroupsForTables(tables);
        MergeOverlappingGroups();
    } else {
        cBoardSetGroup group;
        for (int s = 1; s <= boardSetPlays_.size(); ++s)
            group.AddBoardSet(static_cast<qint16>(s), 0);
        groups_.push_back(std::move(group));
    }
    if (groups_.empty())
        groups_.emplace_back();
    if (groups_.front().GroupSize() == 0)
        groups_.front().AddBoardSet(1, 0);
    RebuildRoundsPlayed();
    SetTotalBoards(totalBoards);
    // The total may already be right for the new groups; their boards are laid out
    // all the same.
    MakeBoardRangeTable();
}

// Only appends, so groups_ must be empty on entry, as BuildBoardSetGroups leaves it. Rounds played
// are not rebuilt on this path: the groups keep the round numbers AddGroupsForTables gave them.
void cMovement::BuildMatchGroups(int totalBoards)
{
    if (const auto lists = MatchTableLists())
        for (const cIntegerList& tables : *lists)
            AddGroupsForTables(tables);
    MergeOverlappingGroups();
    SetTotalBoards(totalBoards);
    MakeBoardRangeTable();
}

void cMovement::AddGroupsForTables(const cIntegerList& tables)
{
    // The first table is read below to name the match, so an empty list has to stop here.
    if (tables.IsEmpty())
        return;
    int slotCount = 0;
    for (qint16 t : tables.items())
        slotCount = std::max(slotCount, Table(t).BoardSet.size());
    const TableRecord& first = Table(tables.Item(1));
    for (int e = 1; e <= slotCount; ++e) {
        cBoardSetGroup group;
        // Turns a slot into a round: slot 3 is round 3 with one set per round, and slot 4 is round
        // 2 with two. For a movement outside the match path RebuildRoundsPlayed later clears this
        // value.
        group.AddBsRoundPlayed(RoundToInt16(double(e) / boardSetsPerRound_, kMovementSource));
        if (IsTeamsMatchPlay())
            group.MatchID = first.TeamsAtTable.Smallest(0);
        // Set 0 is a slot without boards: it belongs to no group.
        for (qint16 t : tables.items()) {
            const TableRecord& table = Table(t);
            if (table.BoardSet.has(e) && table.BoardSet.at(e) != 0)
                group.AddBoardSet(table.BoardSet.at(e), table.BoxNo);
        }
        if (group.GroupSize() > 0)
            groups_.push_back(std::move(group));
    }
}

void cMovement::MergeOverlappingGroups()
{
    // The groups are taken in turn; those kept so far share no board set. A group
    // that shares sets with kept ones joins the first of them, and the others join
    // that one after it, in their order. Each set (with its box and match) names the
    // kept group that took it in, so every group is looked at once.
    auto key = [](const cBoardSetGroup& group, const cBoardSetId& id) {
        // Packs match, box and set into separate 16-bit fields, so match 2, box 1, set 5 gives
        // 8590000133. The casts to quint16 stop a negative number from spreading its sign bits
        // over the fields above it.
        return (qint64(quint16(group.MatchID)) << 32) | (qint64(quint16(id.boxNo)) << 16) | quint16(id.BoardSetNo);
    };
    std::vector<cBoardSetGroup> kept;
    std::vector<size_t> joined;  // the kept group each one joined; itself while it stands
    // Follows the joins to the group that still stands and shortens the chain on the way. With
    // joined = {0, 0, 1}, index 2 leads to 0 and afterwards points there directly.
    auto standing = [&joined](size_t i) {
        while (joined[i] != i) {
            joined[i] = joined[joined[i]];
            i = joined[i];
        }
        return i;
    };
    QHash<qint64, size_t> holder;
    std::vector<size_t> sharing;
    for (cBoardSetGroup& group : groups_) {
        sharing.clear();
        for (int i = 1; i <= group.GroupSize(); ++i) {
            // The holder may name a group that has since joined another, so its index has to go
            // through standing() before use.
            const auto it = holder.constFind(key(group, group.Item(i)));
            if (it != holder.constEnd())
                sharing.push_back(standing(*it));
        }
        std::sort(sharing.begin(), sharing.end());
        sharing.erase(std::unique(sharing.begin(), sharing.end()), sharing.end());
        // A group that shares nothing gets the index it is about to have in kept.
        const size_t into = sharing.empty() ? kept.size() : sharing.front();
        // This has to come before the push_back below, which moves the group's contents away.
        for (int i = 1; i <= group.GroupSize(); ++i)
            holder.insert(key(group, group.Item(i)), into);
        if (sharing.empty()) {
            kept.push_back(std::move(group));
            joined.push_back(into);
            continue;
        }
        kept[into].CombineWith(group);
        // With {1,2} and {3,4} kept, a group {2,3} joins the first, and then {3,4} joins it too.
        // Joined groups stay in kept so that the indexes in holder and joined remain valid; the
        // final copy leaves them out.
        for (size_t s = 1; s < sharing.size(); ++s) {
            kept[into].CombineWith(kept[sharing[s]]);
            joined[sharing[s]] = into;
        }
    }
    groups_.clear();
    for (size_t i = 0; i < kept.size(); ++i)
        if (joined[i] == i)
            groups_.push_back(std::move(kept[i]));
    SortGroupsByIntroducedRound();
}

void cMovement::SortGroupsByIntroducedRound()
{
    // Being stable, the sort leaves groups introduced in the same round in the order in which
    // merging left them.
    std::stable_sort(groups_.begin(), groups_.end(), [](const cBoardSetGroup& a, const cBoardSetGroup& b) {
        return a.IntroducedInRound() < b.IntroducedInRound();
    });
}

// Each table not yet in a list opens one and takes in the later tables that share a team with it.
// MatchList holds the 1-based list number, which is why 0 can mark a table as still free. Also
// fills TeamsAtTable, which AddGroupsForTables needs for the match number.
std::optional<std::vector<cIntegerList>> cMovement::MatchTableLists()
{
    if (pairsPerTeam_ < 2 || !matchPlay_)
        return std::nullopt;
    for (TableRecord& table : tables_) {
        table.MatchList = 0;
        table.TeamsAtTable.Clear();
        for (int s = 1; s <= table.NSTeamPair.size(); ++s) {
            table.TeamsAtTable.Add(table.NSTeamPair.at(s).Team);
            table.TeamsAtTable.Add(table.EWTeamPair.at(s).Team);
        }
    }
    matchLists_.clear();
    std::vector<cIntegerList> result;
    for (int t = 1; t <= MaxTableNo(); ++t) {
        TableRecord& table = TableAt(t);
        if (table.MatchList != 0)
            continue;
        cIntegerList match;
        match.Add(static_cast<qint16>(t));
        matchLists_.push_back(match);
        const int list = static_cast<int>(matchLists_.size());
        table.MatchList = list;
        for (int u = t + 1; u <= MaxTableNo(); ++u) {
            TableRecord& other = TableAt(u);
            if (other.TeamsAtTable.Overlaps(table.TeamsAtTable)) {
                matchLists_.back().Add(static_cast<qint16>(u));
                other.MatchList = list;
            }
        }
        result.push_back(matchLists_.back());
    }
    return result;
}

void cMovement::RebuildRoundsPlayed()
{
    // Other movements have no rounds to derive from tables, so their groups keep what they hold.
    if (!IsFullMovement())
        return;
    for (cBoardSetGroup& group : groups_)
        group.ClearRoundsPlayed();
    for (const TableRecord& table : tables_)
        for (int e = 1; e <= table.BoardSet.size(); ++e)
            for (cBoardSetGroup& group : groups_)
                if (group.Contains(table.BoardSet.at(e), table.BoxNo))
                    group.AddBsRoundPlayed(static_cast<qint16>(e));
}

int cMovement::GroupIndexContaining(int setNo, int box) const
{
    // Without this check the casts below would wrap: 65537 would be looked up as set 1.
    if (setNo < -32768 || setNo > 32767 || box < -32768 || box > 32767)
        return -1;
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].Contains(static_cast<qint16>(setNo), static_cast<qint16>(box)))
            return static_cast<int>(i);
    return -1;
}

const cBoardSetGroup* cMovement::GroupContaining(int setNo, int box) const
{
    const int i = GroupIndexContaining(setNo, box);
    // Points into groups_, so the result must not be kept across anything that rebuilds or
    // reorders the groups.
    return i < 0 ? nullptr : &groups_[static_cast<size_t>(i)];
}

QString cMovement::BoardSetGroupsText() const
{
    QStringList texts;
    for (const cBoardSetGroup& group : groups_)
        texts << group.ToString();
    return texts.join(u'|');
}

void cMovement::SetBoardSetGroupsFromText(const QString& text)
{
    std::vector<cBoardSetGroup> groups;
    // Splitting an empty text would give one empty piece and so one group; this way it gives none.
    // The groups are gathered aside, so a piece that throws leaves groups_ as it was.
    if (!text.isEmpty())
        for (const QString& piece : text.split(u'|')) {
            cBoardSetGroup group;
            group.FromString(piece);
            groups.push_back(std::move(group));
        }
    groups_ = std::move(groups);
    RebuildRoundsPlayed();
    MakeBoardRangeTable();
}

void cMovement::SetGroupBps(int group, int boardsPerSet)
{
    if (group < 1 || group > NumberOfBoardSetGroups())
        throw Error::Runtime(err::SubscriptOutOfRange, kMovementSource);
    groups_[static_cast<size_t>(group) - 1].BoardsPerSet = ToInt16(boardsPerSet, kMovementSource);
}

int cMovement::ConstantSetSize() const
{
    int size = 0;
    for (const cBoardSetGroup& group : groups_) {
        // A result of 0 means that the sizes differ or that there are no groups.
        if (size == 0)
            size = group.BoardsPerSet;
        else if (group.BoardsPerSet != size)
            return 0;
    }
    return size;
}

int cMovement::MinBoardsPerOpponent() const
{
    int smallest = 0;
    int second = 0;
    for (const cBoardSetGroup& group : groups_) {
        // Boards no match plays are played against nobody.
        if (OutsideEveryMatch(group))
            continue;
        const int size = group.BoardsPerSet;
        if (smallest == 0) {
            smallest = size;
            second = size;
        } else if (size < smallest) {
            second = smallest;
            smallest = size;
        } else if (size < second) {
            second = size;
        }
    }
    return boardSetsPerRound_ >= 2 ? smallest + second : smallest;
}

bool cMovement::OutsideEveryMatch(const cBoardSetGroup& group) const
{
    return IsTeamsMatchPlay() && group.MatchID == 0
           && std::any_of(groups_.begin(), groups_.end(), [](const cBoardSetGroup& g) { return g.MatchID > 0; });
}

int cMovement::ArchivedGroupCount() const
{
    return IsTeamsMatchPlay() ? 1 : NumberOfBoardSetGroups();
}

void cMovement::PairNosFromTeamPairs()
{
    for (int t = 1; t <= MaxTableNo(); ++t) {
        TableRecord& table = TableAt(t);
        // Writes into existing slots, so NS, EW and EWTeamPair must be at least as long as
        // NSTeamPair.
        for (int s = 1; s <= table.NSTeamPair.size(); ++s) {
            table.NS.at(s) = ToInt16(TeamPairToPairNo(table.NSTeamPair.at(s)), kMovementSource);
            table.EW.at(s) = ToInt16(TeamPairToPairNo(table.EWTeamPair.at(s)), kMovementSource);
        }
    }
}

}  // namespace qm
