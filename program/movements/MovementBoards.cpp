// Board numbers: the total spread over the groups, the first board and box, the
// board-range table, the board counts a movement allows and the texts of boards.
#include "program/movements/Movement.h"

#include "program/competition/Sections.h"
#include "program/competition/Competition.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Text.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <map>
#include <set>

namespace qm {
namespace {

// Bounds the counts that GetPossibleBoardCounts offers. SetTotalBoards does not apply it, so a
// movement may hold more.
constexpr int kMostBoards = 72;
// The longest Swiss match the wizard makes.
constexpr int kLongestSwissMatch = 20;

// The text passed in completes the sentence, so it must be a clause without a full stop. Being
// noreturn, it can guard the divisions in SetTotalBoards, and it is thrown there before any group
// has changed.
[[noreturn]] void NothingToShareAmong(const QString& what)
{
    throw Error::User(kMovementSource, QStringLiteral("Cannot set the number of boards: %1.").arg(what));
}

}  // namespace

// With bit 2 of the flags set there is one set more than the rounds a table can play; otherwise
// the whole match counts as a single set. The result is the factor between boards per set and
// total boards, in both directions.
int cMovement::SwissSetCount() const
{
    return (swissFlags_ & 2) ? maxRoundsPerTable_ + 1 : 1;
}

// The total is derived from the groups each time, not stored. A Swiss reads only its first group,
// since SetTotalBoards gives every group the same size there. Team match play counts the groups of
// one match, the first with a positive MatchID, and sums all groups if there is none.
int cMovement::TotalBoards() const
{
    if (swissFlags_ != 0)
        return groups_.empty() ? 0 : ToInt16(qint64(SwissSetCount()) * groups_.front().BoardsPerSet, kMovementSource);
    // Summed in 64 bits so that ToInt16 is given the true total, not one that has already wrapped.
    qint64 total = 0;
    if (IsTeamsMatchPlay()) {
        const auto match =
            std::find_if(groups_.begin(), groups_.end(), [](const cBoardSetGroup& g) { return g.MatchID > 0; });
        if (match != groups_.end()) {
            for (const cBoardSetGroup& group : groups_)
                if (group.MatchID == match->MatchID)
                    total += qint64(group.GroupSize()) * group.BoardsPerSet;
            return ToInt16(total, kMovementSource);
        }
    }
    for (const cBoardSetGroup& group : groups_)
        total += qint64(group.GroupSize()) * group.BoardsPerSet;
    return ToInt16(total, kMovementSource);
}

// A negative number is a request, not a count: it asks the host to show the set sizes, and is the
// value PopulateTotalBoardsList gives its "Change" entry. Otherwise n is shared out as whole
// boards per set, so the total reached can differ from n.
void cMovement::SetTotalBoards(int n)
{
    if (n < 0) {
        if (context_.host)
            context_.host->ShowBoardSetSizes(*this);
        return;
    }
    if (n == TotalBoards())
        return;
    // Every size is worked out before any group changes, so a refusal changes nothing.
    std::vector<qint16> sizes(groups_.size());
    if (swissFlags_ != 0) {
        std::fill(sizes.begin(), sizes.end(), RoundToInt16(double(n) / SwissSetCount(), kMovementSource));
    } else if (IsTeamsMatchPlay()) {
        // Here n is the length of one match, so it is divided by the rounds in a match and not by
        // the number of sets.
        const int m = Competition().DefaultRoundsPerMatch(-1);
        if (m < 1)
            NothingToShareAmong(QStringLiteral("the teams format has no rounds in a match"));
        int q = n / m;
        // In a one-round match without long threesomes, the size must be even so that the half
        // computed below is whole: n = 7 gives q = 6 and t = 3. A count that comes down to 0
        // becomes 2.
        if (m == 1 && !LongThreesomes) {
            q &= ~1;
            if (q < 1)
                q = 2;
        } else if (q < 1) {
            q = 1;
        }
        // A threesome's set is played in one round where a match plays all of its
        // rounds: the whole match's boards in long threesomes, else half of them.
        const int played = q * m;
        // With n = 24 and m = 4, q is 6 and played is 24, so a threesome's set gets 12 boards, or
        // 24 in long threesomes.
        const int t = LongThreesomes ? played : RoundToInt16(played / 2.0, kMovementSource);
        // Boards that no match plays keep their size, so that the matches' boards
        // keep their numbers.
        for (size_t i = 0; i < groups_.size(); ++i)
            sizes[i] = OutsideEveryMatch(groups_[i]) ? groups_[i].BoardsPerSet
                                                     : ToInt16(groups_[i].UsedInThreesomes() ? t : q, kMovementSource);
    } else if (groups_.size() == 2 && IsTeamsWithoutMatchPlay()) {
        const int s1 = groups_[0].GroupSize();
        const int s2 = groups_[1].GroupSize();
        if (s1 + s2 == 0)
            NothingToShareAmong(QStringLiteral("the movement has no board sets"));
        // Every set of both groups gets q boards first; the remainder is smaller than the number
        // of sets.
        const int q = n / (s1 + s2);
        int b1 = q;
        int b2 = q;
        const int total = q * (s1 + s2);
        if (total < n) {
            if (total + s1 > n) {
                if (total + s2 <= n)
                    b2 = q + 1;
            } else if (total + s2 > n || s2 < s1) {
                b1 = q + 1;
            }
        }
        sizes[0] = ToInt16(b1, kMovementSource);
        sizes[1] = ToInt16(b2, kMovementSource);
    } else {
        int sets = 0;
        for (const cBoardSetGroup& group : groups_)
            sets += group.GroupSize();
        if (sets == 0)
            NothingToShareAmong(QStringLiteral("the movement has no board sets"));
        // The division drops any remainder: 30 boards over 13 sets gives 2 each, a total of 26.
        // Fewer boards than sets gives 0, which MakeBoardRangeTable raises to 1 in the groups it
        // lays out.
        std::fill(sizes.begin(), sizes.end(), ToInt16(n / sets, kMovementSource));
    }
    for (size_t i = 0; i < groups_.size(); ++i)
        groups_[i].BoardsPerSet = sizes[i];
    // The ranges are computed from the set sizes, so they must be rebuilt after the sizes are
    // stored.
    MakeBoardRangeTable();
}

void cMovement::SetFirstBoardNo(int n)
{
    const qint16 first = ToInt16(n, kMovementSource);
    if (first == firstBoardNo_)
        return;
    firstBoardNo_ = first;
    MakeBoardRangeTable();
}

// Tables without board sets are ignored, and the result is 0 if no table has any. The found flag
// keeps that starting 0 from being taken for a real lowest box.
int cMovement::FirstBoxNo() const
{
    bool found = false;
    int lowest = 0;
    for (const TableRecord& table : tables_)
        if (!table.BoardSet.isEmpty() && (!found || table.BoxNo < lowest)) {
            lowest = table.BoxNo;
            found = true;
        }
    return lowest;
}

// Shifts every box in use by the same distance, so the gaps between boxes stay: if the lowest is 3
// and n is 5, box 7 becomes 9. Tables without board sets keep their number, as they did not count
// towards the lowest.
void cMovement::SetFirstBoxNo(int n)
{
    const qint16 d = ToInt16(qint64(n) - FirstBoxNo(), kMovementSource);
    if (d == 0)
        return;
    std::vector<qint16> boxes;
    for (const TableRecord& table : tables_) {
        boxes.push_back(table.BoardSet.isEmpty() ? table.BoxNo : Add16(table.BoxNo, d, kMovementSource));
        CheckBoardBox(boxes.back(), kMovementSource);
    }
    // The groups are shifted in a copy, and the tables' new numbers wait in a list, so an
    // exception in either step leaves tables and groups agreeing with each other.
    std::vector<cBoardSetGroup> groups = groups_;
    for (cBoardSetGroup& group : groups)
        group.AdjustAllBoxNos(d);
    for (size_t i = 0; i < tables_.size(); ++i)
        tables_[i].BoxNo = boxes[i];
    groups_ = std::move(groups);
    MakeBoardRangeTable();
}

// Numbers the boards of each box separately, starting again at firstBoardNo_. Set sizes of 3 and
// then 2 from board 1 give 1-3 and 4-5. It must run after any change to the groups, their sizes,
// the boxes or the first board.
void cMovement::MakeBoardRangeTable()
{
    KeyedList<cBoardRange> ranges;
    // A box can belong to several groups, but the inner loop already follows it through all of
    // them. Laying it out again would add the same keys twice.
    std::set<int> laidOut;
    for (const cBoardSetGroup& owner : groups_) {
        const cIntegerList boxes = owner.GetAllBoxNos();
        for (qint16 box : boxes.items()) {
            if (laidOut.count(box))
                continue;
            int low = firstBoardNo_;
            // Set numbers are taken to run from 1 without gaps; the first one that no group holds
            // for this box ends its layout.
            for (int s = 1;; ++s) {
                const int g = GroupIndexContaining(s, box);
                if (g < 0)
                    break;
                cBoardSetGroup& group = groups_[static_cast<size_t>(g)];
                // An empty set would end before it starts. The correction is written to the group
                // itself, so TotalBoards sees it too.
                if (group.BoardsPerSet == 0)
                    group.BoardsPerSet = 1;
                cBoardRange range;
                range.SetNumber = s;
                range.boxNo = box;
                range.LowBoardNo = low;
                range.HighBoardNo = ToInt16(qint64(low) + group.BoardsPerSet - 1, kMovementSource);
                ranges.add(range.Key(), range);
                laidOut.insert(box);
                low = ToInt16(qint64(range.HighBoardNo) + 1, kMovementSource);
            }
        }
    }
    // Replaced only once complete, so an exception during the build leaves the previous ranges in
    // place.
    boardRanges_ = std::move(ranges);
}

// Returns the range that holds the board in that box. With extend, a board past the end gets an
// invented range, continuing the pattern of the last range in the table, whichever box that one
// belongs to.
std::optional<cBoardRange> cMovement::FindBoardRange(int board, int box, bool extend) const
{
    for (const cBoardRange& range : boardRanges_)
        if (range.LowBoardNo <= board && board <= range.HighBoardNo && range.boxNo == box)
            return range;
    if (!extend || boardRanges_.isEmpty())
        return std::nullopt;
    const cBoardRange& last = boardRanges_.items().back();
    const int perSet = last.BoardsInSet();
    if (perSet < 1)
        return std::nullopt;
    // Rounds up to whole sets. If the last range is set 8 with boards 22-24, board 29 gives (5 +
    // 2) / 3 = 2, hence set 10 with boards 28-30.
    const int k = (board - last.HighBoardNo + perSet - 1) / perSet;
    cBoardRange range;
    range.boxNo = box;
    range.SetNumber = last.SetNumber + k;
    range.LowBoardNo = last.LowBoardNo + k * perSet;
    range.HighBoardNo = range.LowBoardNo + perSet - 1;
    return range;
}

// A miss yields a default-constructed range instead of an empty optional, and nothing is extended.
cBoardRange cMovement::FindBoardRange(int board, int box) const
{
    return FindBoardRange(board, box, false).value_or(cBoardRange{});
}

// A box of -1 means all boxes. The result is 0 when no range matches.
int cMovement::HighestKnownBoard(int box) const
{
    int highest = 0;
    for (const cBoardRange& range : boardRanges_)
        if (box == -1 || range.boxNo == box)
            highest = std::max(highest, range.HighBoardNo);
    return highest;
}

// For callers that require the range to exist: a missing one throws. The reference points into
// boardRanges_, so do not keep it across a call that rebuilds the table.
const cBoardRange& cMovement::RangeOf(int setNo, int box) const
{
    const cBoardRange* range = boardRanges_.find(NumberKey(setNo, box));
    if (!range)
        throw Error::Runtime(err::InvalidProcedureCall, kMovementSource);
    return *range;
}

int cMovement::FirstBoardOfSet(int setNo, int box) const
{
    return RangeOf(setNo, box).LowBoardNo;
}

// Weights each group's count of rounds played by its set size: 8 rounds with 3 boards a set add
// 24.
int cMovement::DurationInBoards() const
{
    qint64 boards = 0;
    for (const cBoardSetGroup& group : groups_)
        boards += qint64(group.BsRoundsPlayed().Count()) * group.BoardsPerSet;
    return ToInt16(boards, kMovementSource);
}

cIntegerList cMovement::GetPossibleBoardCounts() const
{
    cIntegerList counts;
    auto add = [&counts](int count) {
        if (count <= kMostBoards)
            counts.Add(static_cast<qint16>(count));
    };
    // A step below 1 yields no counts; a step of 0 would otherwise loop forever.
    auto multiples = [&add](int step) {
        if (step >= 1)
            for (int count = step; count <= kMostBoards; count += step)
                add(count);
    };
    // Must be tested before the general Swiss case, which would also accept these flags.
    if ((swissFlags_ & 2) != 0) {
        // Boards that circulate round the group: every set takes the same boards.
        multiples(SwissSetCount());
    } else if (swissFlags_ != 0) {
        // Every match length the wizard makes: from a board a table of the group, in
        // threes with a triple table.
        if (tableGroupSize_ != TablesInPlay(true))
            for (int count = tableGroupSize_; count <= kLongestSwissMatch; ++count)
                add(count);
        else if (usesSwissTriples())
            for (int count = 3; count <= kLongestSwissMatch; count += 3)
                add(count);
        else
            for (int count = 1; count <= kLongestSwissMatch; ++count)
                add(count);
    } else if (groups_.size() == 2 && IsTeamsWithoutMatchPlay()) {
        // The totals that sharing the boards between the two groups reaches.
        const int s1 = groups_[0].GroupSize();
        const int s2 = groups_[1].GroupSize();
        // Two groups without sets would never pass the limit, so the loop would not end. For group
        // sizes 3 and 2 it yields 5, 7, 8, 10, 12, 13 and so on.
        if (s1 + s2 >= 1)
            for (int k = 1;; ++k) {
                if (k > 1 && k * s1 + (k - 1) * s2 > kMostBoards)
                    break;
                // Skipped for k = 1, where the second group would be left with no boards.
                if (k > 1)
                    add(k * s1 + (k - 1) * s2);
                if (k * (s1 + s2) > kMostBoards)
                    break;
                add(k * (s1 + s2));
                if (k * s1 + (k + 1) * s2 > kMostBoards)
                    break;
                add(k * s1 + (k + 1) * s2);
            }
    } else if (pairsPerTeam_ < 1 || !matchPlay_) {
        int sets = 0;
        for (const cBoardSetGroup& group : groups_)
            sets += group.GroupSize();
        multiples(sets);
    } else {
        const int rounds = Competition().DefaultRoundsPerMatch(-1);
        // Mirrors the even size that SetTotalBoards forces in one-round matches: they offer 2, 4,
        // 6, while seven rounds offer 7, 14, 21.
        const int step = rounds == 1 && !LongThreesomes ? 2 : 1;
        multiples(step * rounds);
    }
    return counts;
}

// With fewer than two groups it lists the possible counts. With more it lists only the current
// total and a "Change" entry, whose -1 makes SetTotalBoards ask the host for the sizes.
BoardCountList cMovement::PopulateTotalBoardsList() const
{
    const int current = TotalBoards();
    BoardCountList list;
    int teams = 1;
    int opponents = 0;
    // The sets the boards are dealt into, each played by some of the teams: a plain
    // round robin has as many as teams, each team missing one; the four-team layout and
    // a Thurner have one a round, which every team plays.
    int shares = 1;
    if (IsTeamsWithoutMatchPlay()) {
        teams = RoundRobinTeamCount();
        opponents = teams - 1;
        int sets = 0;
        for (const cBoardSetGroup& group : groups_)
            sets += group.GroupSize();
        shares = sets >= 1 && sets < teams ? sets : teams;
    }
    if (groups_.size() < 2) {
        cIntegerList counts = GetPossibleBoardCounts();
        // A Swiss card shows the match length it holds, whichever made it.
        if (swissFlags_ != 0 && current >= 1 && current <= kMostBoards)
            counts.Add(static_cast<qint16>(current));
        // The current total may not be among the counts, so the nearest one is preselected.
        const int target = counts.NearestTo(ToInt16(current, kMovementSource));
        for (qint16 count : counts.items()) {
            QString text;
            if (opponents < 1)
                text = CountText(count, QStringLiteral("board"), QStringLiteral("boards"), true);
            else
                text = QStringLiteral("%1/%2 brds")
                           .arg(RoundToInt16(double(count) / shares, kMovementSource) * std::min(shares, opponents))
                           .arg(count);
            if (count == target)
                list.selected = static_cast<int>(list.items.size());
            list.items.push_back({text, count});
        }
        if (list.selected < 0 && !list.items.empty())
            list.selected = 0;
    } else {
        const QString text = opponents < 1 ? CountText(current, QStringLiteral("board"), QStringLiteral("boards"), true)
                                           : QStringLiteral("%1/%2 brds").arg(DurationInBoards()).arg(current);
        list.items.push_back({text, current});
        list.items.push_back({QStringLiteral("Change"), -1});
        list.selected = 0;
    }
    return list;
}

// Throws through RangeOf if the set is not laid out for the box. With the word, the text starts
// with a space.
QString cMovement::BoardSetToBoardString(int setNo, int box, bool withWord) const
{
    const cBoardRange& range = RangeOf(setNo, box);
    const QString prefix = SectionPrefix(box);
    if (range.HighBoardNo != range.LowBoardNo)
        return (withWord ? QStringLiteral(" Boards ") : QString()) + prefix + QString::number(range.LowBoardNo) + u'-'
               + QString::number(range.HighBoardNo);
    if (withWord)
        return QStringLiteral(" Board ") + prefix + QString::number(range.LowBoardNo);
    return QString::number(range.LowBoardNo);
}

QString cMovement::BoardSetString(int table, int round) const
{
    const TableRecord& record = Table(table);
    if (boardSetsPerRound_ == 2) {
        // Entries count from 1 and each round takes two in a row, so round 3 reads 5 and 6. If
        // either is absent the text is empty.
        const int i = (round - 1) * 2 + 1;
        if (!record.BoardSet.has(i) || !record.BoardSet.has(i + 1))
            return QString();
        return BoardSetToBoardString(record.BoardSet.at(i), record.BoxNo, false) + QStringLiteral(", ")
               + BoardSetToBoardString(record.BoardSet.at(i + 1), record.BoxNo, false);
    }
    if (!record.BoardSet.has(round))
        return QString();
    return BoardSetToBoardString(record.BoardSet.at(round), record.BoxNo, false);
}

QString cMovement::BoardsUsed() const
{
    if (tables_.empty())
        return QStringLiteral("None");
    // Collects the sets of all tables sharing a box, so each box gives one piece of text; the map
    // puts the boxes in ascending order.
    std::map<int, cIntegerList> setsInBox;
    for (const TableRecord& table : tables_) {
        cIntegerList& sets = setsInBox[table.BoxNo];
        for (qint16 set : table.BoardSet)
            sets.Add(set);
    }
    QStringList pieces;
    for (const auto& [box, sets] : setsInBox) {
        cIntegerList boards;
        for (qint16 set : sets.items())
            if (const cBoardRange* range = boardRanges_.find(NumberKey(set, box)))
                boards.AddAllIntegersBetween(ToInt16(range->LowBoardNo), ToInt16(range->HighBoardNo));
        pieces << SectionPrefix(box) + boards.ToPrettyString();
    }
    return pieces.join(u';');
}

// Tests the board against each set the table has in that round; with two sets a round, round 3
// uses entries 5 and 6. The caller must pass a round whose sets are entered, as there is no has()
// check here, and a set without a range throws.
bool cMovement::ValidBoardNumberFor(int table, int round, int board) const
{
    const TableRecord& record = Table(table);
    for (int k = 1; k <= boardSetsPerRound_; ++k) {
        const cBoardRange& range = RangeOf(record.BoardSet.at((round - 1) * boardSetsPerRound_ + k), record.BoxNo);
        if (range.LowBoardNo <= board && board <= range.HighBoardNo)
            return true;
    }
    return false;
}

}  // namespace qm
