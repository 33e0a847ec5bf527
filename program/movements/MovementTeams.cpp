// Team movements from the teams draw: match play (two-team matches and the
// threesome), the round robin, the Thurner and the fixed four-team layout; a team
// of more than two pairs plays in blocks of tables, each block a copy of the first
// with the pair slots raised.
#include "program/movements/GeneratorSupport.h"
#include "program/movements/Movement.h"
#include "program/movements/TeamMovementInitialiser.h"

#include "program/competition/Sections.h"
#include "program/competition/Competition.h"
#include "program/competition/Team.h"
#include "program/foundation/Keys.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace qm {

namespace {

using movegen::Refusal;
using movegen::Wrap;

TeamPair Entry(int team, int pair)
{
    return TeamPair{ToInt16(team, kMovementSource), ToInt16(pair, kMovementSource)};
}

QString Code(int table, const char* suffix = "")
{
    return u'#' + QString::number(table) + QLatin1String(suffix);
}

}  // namespace

// ---- The draw ----

int cMatchInitialiser::At(const std::vector<int>& items, int position)
{
    if (position < 1 || position > static_cast<int>(items.size()))
        throw Error::Runtime(err::SubscriptOutOfRange, kMovementSource);
    return items[static_cast<size_t>(position) - 1];
}

int cMatchInitialiser::LargestTableNo() const
{
    return Tables.empty() ? 0 : *std::max_element(Tables.begin(), Tables.end());
}

int cTeamMovementInitialiser::NumberOfTeams() const
{
    std::set<int> teams;
    for (const cMatchInitialiser& match : Matches)
        teams.insert(match.Teams.begin(), match.Teams.end());
    return static_cast<int>(teams.size());
}

// ---- The entry point ----

void cMovement::MakeFromTeamMoveInitialiser(const cTeamMovementInitialiser& draw, int totalBoards)
{
    const int pairs = Competition().PairsPerTeam();
    Reset(false, true, false);
    pairsPerTeam_ = ToInt16(pairs, kMovementSource);
    sectionNo_ = ToInt16(draw.SectionNo, kMovementSource);
    sessionNo_ = ToInt16(draw.SessionNo, kMovementSource);
    boardsPerBox_ = ToInt16(draw.MaxBoardsPerBox, kMovementSource);
    boardSetsPerRound_ = 1;
    MissingRounds = 0;
    m_SkipRound = 0;
    forcedMitchell_ = pairs == 2;
    m_ArrowList.Clear();
    boardSetPlays_.clear();
    missingPlayers_.clear();
    name_ = pairs <= 2 ? QStringLiteral("Teams") : QStringLiteral("Teams of ") + QString::number(2 * pairs);
    // The director's choice of threesome matches spanning two sessions; it sizes the
    // threesome's board sets, so it is settled before they are built.
    LongThreesomes = !draw.RoundRobin && (Competition().TeamMovementOptions() & 32) != 0;
    if (!draw.RoundRobin) {
        MakeMatchPlayMovement(draw, totalBoards);
        return;
    }
    MakeTeamsMovement(draw);
    BuildBoardSetGroups(26);
    // Each team meets every other over the boards of one match.
    if (draw.BoardsPerMatch >= 1)
        SetTotalBoards(draw.BoardsPerMatch);
}

int cMovement::DrawBoardsPerMatch() const
{
    const int total = TotalBoards();
    const int setSize = ConstantSetSize();
    if (!IsTeamsWithoutMatchPlay() || setSize < 1)
        return total;
    // A round robin's draw counts a set for each team; the boards it gives are shared
    // out over the movement's sets, each rounded down. The draw is the one that gives
    // these sets again; a plain round robin has a set for each team, and its total.
    const int teams = MaxRoundsPerTable() + 1;
    const int sets = total / setSize;
    for (int perTeam = setSize; perTeam >= 1; --perTeam)
        if (perTeam * teams / sets == setSize)
            return perTeam * teams;
    return total;
}

// ---- Match play ----

void cMovement::MakeMatchPlayMovement(const cTeamMovementInitialiser& draw, int totalBoards)
{
    const cCompetition& c = Competition();
    const int pairs = pairsPerTeam_;
    const int rounds = c.DefaultRoundsPerMatch(-1);
    // A draw that gives its matches boards is played on them; boards two matches play
    // in sets of different sizes cannot be numbered.
    const bool drawnBoards = draw.BoardsPerMatch >= 1;
    if (drawnBoards)
        if (const QString twoSizes = draw.BoardsOfTwoSizes(rounds, LongThreesomes); !twoSizes.isEmpty())
            throw Refusal(twoSizes);
    int tables = 0;
    bool threesome = false;
    for (const cMatchInitialiser& match : draw.Matches) {
        tables = std::max(tables, match.LargestTableNo());
        if (match.IsTeamsThreesome()) {
            if (threesome)
                throw Refusal(QStringLiteral("You cannot have more than one threesome"));
            threesome = true;
        } else {
            // Every pair of a team needs its table; over two rounds the pairs swap
            // tables in twos, so an odd last pair would need a pair the team does
            // not have.
            const int needed = rounds == 2 && pairs % 2 != 0 ? pairs + 1 : pairs;
            for (int p = 1; p <= needed; ++p)
                if (!match.HasPosition(p) || p > pairs)
                    throw Refusal(QStringLiteral("The draw names pair %1 of a team, but the teams have %2 pairs.")
                                      .arg(p)
                                      .arg(pairs));
        }
    }
    name_ = QString::number(draw.NumberOfTeams()) + u' ' + name_ + QStringLiteral(" Match Play");
    matchPlay_ = true;
    maxRoundsPerTable_ = ToInt16(rounds, kMovementSource);
    tables_.assign(static_cast<size_t>(tables), TableRecord{});
    const int options = c.TeamMovementOptions();
    const int d = (options & 8) ? -1 : 1;
    const int d3 = (options & 16) ? -1 : 1;
    for (const cMatchInitialiser& match : draw.Matches) {
        if (match.IsTeamsThreesome())
            PlaceThreesome(match, d3);
        else
            PlaceTwoTeamMatch(match, rounds, d, (options & 1) != 0);
    }
    const std::vector<cBoardRange> ranges =
        drawnBoards ? NumberDrawnBoardSets(draw, rounds) : std::vector<cBoardRange>{};
    PairNosFromTeamPairs();
    BuildBoardSetGroups(totalBoards);
    if (!ranges.empty())
        SizeDrawnBoardSets(ranges);
}

std::vector<cBoardRange> cMovement::NumberDrawnBoardSets(const cTeamMovementInitialiser& draw, int rounds)
{
    // Each match's sets are counted in its own size: a threesome's differ from a
    // two-team match's. In the movement every block of boards gets a number of its
    // own, in board order within its box, so that the box lays each out on the
    // boards the draw shows.
    std::map<int, int> sizeAt;  // table -> its match's set size
    for (const cMatchInitialiser& match : draw.Matches) {
        const int size =
            cMatchInitialiser::MatchSetSize(draw.BoardsPerMatch, rounds, match.IsTeamsThreesome(), LongThreesomes);
        for (const int t : match.Tables)
            sizeAt[t] = size;
    }
    const auto blockOf = [&sizeAt](int t, int set) {
        const int size = sizeAt.at(t);
        return std::pair{(set - 1) * size + 1, set * size};
    };
    std::map<int, std::set<std::pair<int, int>>> blocks;  // box -> first and last boards
    for (int t = 1; t <= MaxTableNo(); ++t) {
        const TableRecord& table = Table(t);
        for (int e = 1; sizeAt.contains(t) && e <= table.BoardSet.size(); ++e)
            if (table.BoardSet.at(e) >= 1)
                blocks[table.BoxNo].insert(blockOf(t, table.BoardSet.at(e)));
    }
    std::vector<cBoardRange> ranges;
    std::map<std::tuple<int, int, int>, qint16> numbers;  // box, first, last -> set
    for (const auto& [boxNo, held] : blocks) {
        const int box = boxNo;
        qint16 set = 0;
        int board = 1;
        const auto add = [&](int first, int last) {
            cBoardRange range;
            range.SetNumber = ++set;
            range.boxNo = ToInt16(box, kMovementSource);
            range.LowBoardNo = ToInt16(first, kMovementSource);
            range.HighBoardNo = ToInt16(last, kMovementSource);
            ranges.push_back(range);
        };
        for (const auto& [first, last] : held) {
            if (first < board)
                throw Refusal(QStringLiteral("Board %1 is drawn in sets of different sizes.").arg(first));
            // Boards no match plays keep their numbers, one a set.
            for (; board < first; ++board)
                add(board, board);
            add(first, last);
            numbers[{box, first, last}] = set;
            board = last + 1;
        }
    }
    for (int t = 1; t <= MaxTableNo(); ++t) {
        TableRecord& table = TableAt(t);
        for (int e = 1; sizeAt.contains(t) && e <= table.BoardSet.size(); ++e)
            if (table.BoardSet.at(e) >= 1) {
                const auto [first, last] = blockOf(t, table.BoardSet.at(e));
                table.BoardSet.set(e, numbers.at({table.BoxNo, first, last}));
            }
    }
    return ranges;
}

void cMovement::SizeDrawnBoardSets(const std::vector<cBoardRange>& ranges)
{
    // The boards no match plays sit in a group of their own, outside every match.
    cBoardSetGroup unplayed;
    for (const cBoardRange& range : ranges) {
        const int g = GroupIndexContaining(range.SetNumber, range.boxNo);
        if (g < 0)
            unplayed.AddBoardSet(ToInt16(range.SetNumber, kMovementSource), ToInt16(range.boxNo, kMovementSource));
        else
            groups_[static_cast<size_t>(g)].BoardsPerSet = ToInt16(range.BoardsInSet(), kMovementSource);
    }
    if (unplayed.GroupSize() > 0)
        groups_.push_back(std::move(unplayed));
    MakeBoardRangeTable();
}

void cMovement::PlaceTwoTeamMatch(const cMatchInitialiser& match, int rounds, int d, bool oddNSStays)
{
    const int pairs = pairsPerTeam_;
    const int a = match.TeamNumber(1);
    const int b = match.TeamNumber(2);
    for (int p = 1; p <= pairs; ++p) {
        const int t = match.tableNo(p);
        SetRoundsAtTable(t, rounds);
        TableRecord& table = TableAt(t);
        // A match the draw puts in another box plays that box's boards.
        table.BoxNo = ToInt16(match.boxNo, kMovementSource);
        CheckBoardBox(table.BoxNo, kMovementSource);
        for (int r = 1; r <= rounds; ++r)
            table.BoardSet.set(r, ToInt16(match.BoardSet(r), kMovementSource));
        table.BoardInstructions.clear();
        table.NSInstructions.clear();
        table.EWInstructions.clear();
        const bool odd = p % 2 != 0;
        table.NSTeamPair.set(1, Entry(odd ? a : b, p));
        table.EWTeamPair.set(1, Entry(odd ? b : a, p));
        if (rounds == 1)
            continue;
        const bool nsStays = oddNSStays ? odd : !odd;
        int q = odd ? p + 1 : p - 1;
        if (rounds > 2)
            q = Wrap(p + d, pairs);
        const int u = match.tableNo(q);
        OneBased<TeamPair>& staying = nsStays ? table.NSTeamPair : table.EWTeamPair;
        OneBased<TeamPair>& moving = nsStays ? table.EWTeamPair : table.NSTeamPair;
        const char* seat = nsStays ? "N" : "E";
        (nsStays ? table.NSInstructions : table.EWInstructions) = Code(t, seat);
        (nsStays ? table.EWInstructions : table.NSInstructions) = Code(u, seat);
        for (int r = 2; r <= rounds; ++r) {
            staying.set(r, staying.at(1));
            const TeamPair before = moving.at(r - 1);
            moving.set(r, Entry(before.Team, rounds == 2 ? q : Wrap(before.Pair - d, pairs)));
        }
    }
}

void cMovement::PlaceThreesome(const cMatchInitialiser& match, int d3)
{
    const int last = RoundToInt16(pairsPerTeam_ / 2.0 - 1, kMovementSource);
    for (int g = 0; g <= last; ++g)
        for (int k = 1; k <= 3; ++k) {
            const int t = match.tableNo(3 * g + k);
            SetRoundsAtTable(t, 2);
            TableRecord& table = TableAt(t);
            const int next = Wrap(k + d3, 3);
            // The draw numbers a threesome's sets in its own box when it does not fit
            // beside the matches: in box 0 they would be the matches' sets, of another size.
            table.BoxNo = ToInt16(match.boxNo, kMovementSource);
            CheckBoardBox(table.BoxNo, kMovementSource);
            for (int r = 1; r <= 2; ++r)
                table.NSTeamPair.set(r, Entry(match.TeamNumber(k), 2 * g + 1));
            table.EWTeamPair.set(1, Entry(match.TeamNumber(Wrap(k + 2 * d3, 3)), 2 * g + 2));
            table.EWTeamPair.set(2, Entry(match.TeamNumber(next), 2 * g + 2));
            table.NSInstructions = Code(t, "N");
            table.EWInstructions = Code(match.tableNo(3 * g + next), "E");
            // Every group plays the threesome's three sets.
            table.BoardSet.set(1, ToInt16(match.BoardSet(k), kMovementSource));
            table.BoardSet.set(2, ToInt16(match.BoardSet(next), kMovementSource));
            table.BoardInstructions = Code(match.tableNo(3 * g + Wrap(k - d3, 3)));
        }
}

// ---- Round robin, Thurner and four teams ----

void cMovement::MakeTeamsMovement(const cTeamMovementInitialiser& draw)
{
    const cCompetition& c = Competition();
    const int n = static_cast<int>(c.TeamsInSection(sessionNo_, sectionNo_).size());
    // A Thurner's last team takes in the pair that would meet its own team; that
    // holds every round only for these counts.
    if (n != 4 && draw.IsThurner && n % 6 != 0 && n % 6 != 2)
        throw Refusal(QStringLiteral("A Thurner movement needs 6n or 6n+2 teams."));
    const int blocks = std::max<int>(RoundToInt16(pairsPerTeam_ / 2.0, kMovementSource), 1);
    matchPlay_ = false;
    name_ = QString::number(n) + u' ' + name_;
    tables_.assign(static_cast<size_t>(std::max(blocks * n, 0)), TableRecord{});
    maxRoundsPerTable_ = ToInt16(n - 1, kMovementSource);
    for (int t = 1; t <= MaxTableNo(); ++t)
        SetRoundsAtTable(t, n - 1);
    if (n == 4)
        MakeFourTeams();
    else if (draw.IsThurner)
        MakeThurnerMovement(n);
    else
        MakeRoundRobin(n, (c.TeamMovementOptions() & 8) ? -1 : 1);
    SeatSectionsOwnTeams(n);
    ReplicateTableBlock(blocks, n);
    PairNosFromTeamPairs();
}

// The layouts seat teams 1 to n by their place in the ring; each place is the section's
// team of that rank, which is team k itself only where the section's teams are 1 to n
// (a later section numbers its teams on from the first, or from 1001).
void cMovement::SeatSectionsOwnTeams(int n)
{
    const std::vector<TeamPtr> teams = Competition().TeamsByNumber(sessionNo_, sectionNo_);
    if (static_cast<int>(teams.size()) != n)
        return;
    const auto seat = [&teams](TeamPair entry) {
        if (entry.Team >= 1 && entry.Team <= static_cast<int>(teams.size()))
            entry.Team = ToInt16(teams[static_cast<size_t>(entry.Team) - 1]->TeamNo(), kMovementSource);
        return entry;
    };
    for (int t = 1; t <= n; ++t) {
        TableRecord& table = TableAt(t);
        for (int s = 1; s <= table.NSTeamPair.size(); ++s) {
            table.NSTeamPair.set(s, seat(table.NSTeamPair.at(s)));
            table.EWTeamPair.set(s, seat(table.EWTeamPair.at(s)));
        }
    }
}

void cMovement::MakeRoundRobin(int n, int d)
{
    name_ += QStringLiteral(" Round Robin");
    const bool even = n % 2 == 0;
    const int sets = even ? n / 2 : n;
    const int skip = even ? (n - 1) / 2 + 1 : 0;
    m_SkipRound = ToInt16(skip, kMovementSource);
    const QString tag = even ? u'X' + QString::number(skip) : QString();
    for (int t = 1; t <= n; ++t) {
        TableRecord& table = TableAt(t);
        table.NSInstructions = Code(t, "N");
        table.BoardInstructions = Code(Wrap(t + d, n)) + tag;
        table.EWInstructions = Code(Wrap(t + 2 * d, n), "E") + tag;
        int ewTeam = Wrap(t - 2 * d, n);
        int set = Wrap(t - d, sets);
        for (int r = 1; r <= n - 1; ++r) {
            if (r >= 2) {
                ewTeam = Wrap(ewTeam - (r == skip ? 3 : 2) * d, n);
                set = Wrap(set - d, sets);
            }
            table.NSTeamPair.set(r, Entry(t, 1));
            table.EWTeamPair.set(r, Entry(ewTeam, 2));
            table.BoardSet.set(r, ToInt16(set + (even && r >= skip ? sets : 0), kMovementSource));
        }
    }
}

void cMovement::MakeFourTeams()
{
    struct Layout {
        int ns[3], ew[3];
        const char *nsCode, *ewCode;
    };
    static const Layout kLayout[4] = {
        {{1, 1, 1}, {2, 3, 4}, "#1N", "EW: Round 2->Table 4 EW, R3->Table 3EW"},
        {{2, 3, 4}, {1, 1, 1}, "NS: Round 2->Table 3 NS, R3->Table 4 NS", "#2E"},
        {{3, 2, 2}, {4, 4, 3}, "NS: Round 2->Table 2 NS, R3: Stay", "EW: Round 2: Stay, R3->Table 1 EW"},
        {{4, 4, 3}, {3, 2, 2}, "NS: Round 2: Stay, Round 3->T2 NS", "EW: Round 2->T1 EW, Round 3: Stay"},
    };
    for (int t = 1; t <= 4; ++t) {
        const Layout& layout = kLayout[t - 1];
        TableRecord& table = TableAt(t);
        table.BoardInstructions = QStringLiteral("#S");
        table.NSInstructions = QString::fromLatin1(layout.nsCode);
        table.EWInstructions = QString::fromLatin1(layout.ewCode);
        for (int r = 1; r <= 3; ++r) {
            table.BoardSet.set(r, ToInt16(r, kMovementSource));
            table.NSTeamPair.set(r, Entry(layout.ns[r - 1], 1));
            table.EWTeamPair.set(r, Entry(layout.ew[r - 1], 2));
        }
    }
}

void cMovement::MakeThurnerMovement(int n)
{
    name_ += QStringLiteral(" Thurner");
    const int ring = n - 1;
    const int half = RoundToInt16(n / 2.0, kMovementSource);
    std::vector<int> startTeam(static_cast<size_t>(n) + 1);  // the EW team of each table in round 1
    startTeam[static_cast<size_t>(n)] = n;
    TableRecord& home = TableAt(n);
    home.NSInstructions = Code(n, "N");
    home.EWInstructions = QStringLiteral("EW->home table+1 (Team %1EW->table1)").arg(n - 1);
    home.BoardInstructions = QStringLiteral("Boards shared with EW's home table");
    for (int r = 1; r <= ring; ++r)
        home.NSTeamPair.set(r, Entry(n, 1));
    home.EWTeamPair.set(1, Entry(n, 2));
    for (int t = ring; t >= 1; --t) {
        startTeam[static_cast<size_t>(t)] = t % 2 == 0 ? RoundToInt16(half + 1 - t / 2.0, kMovementSource)
                                                       : Wrap(startTeam[static_cast<size_t>(t) + 1] + half, ring);
        TableRecord& table = TableAt(t);
        table.NSInstructions = Code(t, "N");
        table.BoardInstructions = Code(Wrap(t - 1, ring));
        table.EWInstructions = QStringLiteral("Team %1EW->Table %2, Team %3EW->Table %4, Other EWs->Table %5")
                                   .arg(n)
                                   .arg(Wrap(t + 2, ring))
                                   .arg(Wrap(t + 1, ring))
                                   .arg(n)
                                   .arg(Wrap(t + 1, ring));
        for (int r = 1; r <= ring; ++r) {
            table.NSTeamPair.set(r, Entry(t, 1));
            table.BoardSet.set(r, ToInt16(Wrap(t + r - 1, ring), kMovementSource));
        }
    }
    // The EW pair that starts at table t is at table t + r - 1 in round r.
    for (int t = 1; t <= ring; ++t)
        for (int r = 1; r <= ring; ++r)
            TableAt(t).EWTeamPair.set(r, Entry(startTeam[static_cast<size_t>(Wrap(t - r + 1, ring))], 2));
    // Where a ring table would meet its own team, the last team's EW pair plays there
    // and the ring's EW pair plays at the last team's table, over the same boards.
    for (int r = 1; r <= ring; ++r)
        for (int u = 1; u <= ring; ++u) {
            TableRecord& table = TableAt(u);
            if (table.EWTeamPair.at(r).Team != u)
                continue;
            home.EWTeamPair.set(r, Entry(u, 2));
            table.EWTeamPair.set(r, Entry(n, 2));
            home.BoardSet.set(r, table.BoardSet.at(r));
            break;
        }
}

// ---- Blocks of tables ----

QString cMovement::ShiftTableCode(const QString& code, int shift, int blockSize)
{
    if (code.size() < 2 || code.at(0) != u'#' || !code.at(1).isDigit())
        return code;
    int end = 1;
    while (end < code.size() && code.at(end).isDigit())
        ++end;
    QString shifted = u'#' + QString::number(code.mid(1, end - 1).toInt() + shift) + code.mid(end);
    const qsizetype plus = shifted.indexOf(u'+');
    if (plus >= 0)
        shifted = shifted.left(plus + 1)
                  + shifted.mid(plus + 1).replace(QString::number(blockSize), QString::number(blockSize + shift));
    return shifted;
}

void cMovement::ReplicateTableBlock(int blocks, int blockSize)
{
    for (int c = 1; c < blocks; ++c)
        for (int i = 1; i <= blockSize; ++i) {
            const TableRecord& first = Table(i);
            TableRecord copy = first;
            const int shift = c * blockSize;
            copy.BoardInstructions = ShiftTableCode(first.BoardInstructions, shift, blockSize);
            copy.NSInstructions = ShiftTableCode(first.NSInstructions, shift, blockSize);
            copy.EWInstructions = ShiftTableCode(first.EWInstructions, shift, blockSize);
            for (int r = 1; r <= copy.NSTeamPair.size(); ++r) {
                const TeamPair ns = first.NSTeamPair.at(r);
                const TeamPair ew = first.EWTeamPair.at(r);
                copy.NSTeamPair.set(r, Entry(ns.Team, ns.Pair + 2 * c));
                copy.EWTeamPair.set(r, Entry(ew.Team, ew.Pair + 2 * c));
            }
            TableAt(shift + i) = std::move(copy);
        }
}

}  // namespace qm
