/*
 * Looks for seating and board faults in a movement and returns them as texts, an empty list
 * meaning that none was found. CheckMovement plays the card through round by round, recording who
 * met whom and which boards each competitor had, and then judges the meetings from that record and
 * the round-1 move codes from the card. CheckSwissRounds is separate: it compares only the board
 * sets within each group of tables.
 */
#include "tests/support/MovementChecker.h"

#include "program/competition/Competition.h"
#include "program/movements/Movement.h"

#include <QRegularExpression>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace qm {
namespace {

// A competitor as the seats hold it: the number, and the side where the side is part
// of the identity.
using Seat = std::pair<int, bool>;

// Only a seat whose side is part of its identity shows it: {7, true} reads "7EW" and {7, false}
// reads "7".
QString Name(const Seat& seat)
{
    return QString::number(seat.first) + (seat.second ? QStringLiteral("EW") : QString());
}

struct Sitting {
    int table = 0;
    std::vector<Seat> ns;  // NS, and South in an individual
    std::vector<Seat> ew;  // EW, and West
};

// Gathers its findings in members that are never cleared, so one object serves for one Run.
class Checker {
public:
    Checker(cMovement& m, const MovementCheckOptions& options) : m_(m), options_(options)
    {
        individual_ = m.Context().competition->Individual();
        // Swiss pairs triple tables are left out here, and so out of every check that walks
        // tables_.
        const cIntegerList tables = m.TableList();
        for (int t : tables.items())
            if (!m.isSwissPairsTripleTable(t))
                tables_.push_back(t);
    }

    QStringList Run()
    {
        // The longest table sets the number of rounds; CheckRound passes over the tables that have
        // finished earlier.
        int rounds = 0;
        for (int t : tables_)
            rounds = std::max(rounds, m_.RoundsAtTable(t));
        for (int r = 1; r <= rounds; ++r)
            CheckRound(r);
        // Must follow the rounds, which fill meetings_ and played_.
        CheckMeetings();
        CheckRoundOneCodes();
        return problems_;
    }

private:
    // In a forced Mitchell, NS 3 and EW 3 are different competitors, {3, false} and {3, true}.
    // Otherwise both give {3, false}, so the same number on either side is one competitor.
    Seat SeatOf(int number, bool ew) const { return {number, m_.ForcedMitchell() && ew}; }

    Sitting SittingAt(int t, int r) const
    {
        Sitting s;
        s.table = t;
        // A number below 1 fills no seat, so an absent side adds no meeting and no boards.
        auto add = [&](std::vector<Seat>& side, int number, bool ew) {
            if (number >= 1)
                side.push_back(SeatOf(number, ew));
        };
        add(s.ns, m_.NSAtTable(t, r, true), false);
        add(s.ew, m_.EWAtTable(t, r, true), true);
        if (individual_) {
            add(s.ns, m_.SAtTable(t, r, true), false);
            add(s.ew, m_.WAtTable(t, r, true), true);
        }
        return s;
    }

    void CheckRound(int r)
    {
        std::map<Seat, int> seatedAt;
        std::map<int, cIntegerList> boardsAt;
        for (int t : tables_) {
            if (r > m_.RoundsAtTable(t))
                continue;
            const Sitting s = SittingAt(t, r);
            const cIntegerList boards = m_.BoardsAtTable(t, r);
            boardsAt[t] = boards;
            for (const auto* side : {&s.ns, &s.ew})
                for (const Seat& seat : *side) {
                    // The first table found for a seat is kept, and each further one is reported
                    // against it.
                    auto [it, fresh] = seatedAt.emplace(seat, t);
                    if (!fresh)
                        problems_ << QStringLiteral("%1 is seated at tables %2 and %3 in round %4")
                                         .arg(Name(seat))
                                         .arg(it->second)
                                         .arg(t)
                                         .arg(r);
                    PlayBoards(seat, t, r, boards);
                }
            // Opponents are counted once a round, however many boards they play; partners in an
            // individual are not counted. Putting the smaller seat first makes 2 against 5 and 5
            // against 2 the same key.
            for (const Seat& a : s.ns)
                for (const Seat& b : s.ew)
                    ++meetings_[std::minmax(a, b)];
        }
        for (auto first = boardsAt.begin(); first != boardsAt.end(); ++first)
            for (auto second = std::next(first); second != boardsAt.end(); ++second) {
                const int t1 = first->first;
                const int t2 = second->first;
                // Equal board numbers clash only when both tables draw on the same box.
                if (m_.BoxNoAtTable(t1) != m_.BoxNoAtTable(t2) || !first->second.Overlaps(second->second))
                    continue;
                // Sharing is accepted when the movement flags both tables for the round and at
                // least one of them carries a sharing code.
                const bool flagged = m_.usingSharedBoards(t1, r) && m_.usingSharedBoards(t2, r);
                if (!flagged || !(MarksSharing(t1) || MarksSharing(t2)))
                    problems_
                        << QStringLiteral("tables %1 and %2 share boards in round %3 unmarked").arg(t1).arg(t2).arg(r);
            }
    }

    bool MarksSharing(int t) const
    {
        const QString code = m_.Table(t).BoardInstructions.trimmed().toUpper();
        return code.startsWith(QStringLiteral("#=")) || code.startsWith(QStringLiteral("#S"));
    }

    void PlayBoards(const Seat& seat, int t, int r, const cIntegerList& boards)
    {
        // Boards are remembered by box and number over all rounds, so board 3 of box 1 and board 3
        // of box 2 are not a replay.
        std::set<std::pair<int, int>>& played = played_[seat];
        const int box = m_.BoxNoAtTable(t);
        bool again = false;
        // The insert stands before the || so that it runs for each board. The other way round, the
        // boards after the first repeat would never be recorded.
        for (int board : boards.items())
            again = !played.insert({box, board}).second || again;
        if (again)
            problems_ << QStringLiteral("%1 replays boards at table %2 in round %3").arg(Name(seat)).arg(t).arg(r);
    }

    void CheckMeetings()
    {
        if (options_.meetings == Meetings::Any)
            return;
        for (const auto& [pair, count] : meetings_)
            if (count > 1)
                problems_
                    << QStringLiteral("%1 and %2 meet %3 times").arg(Name(pair.first), Name(pair.second)).arg(count);
        // In an individual only repeated meetings are judged, not missing ones.
        if (options_.meetings != Meetings::ExactlyOnce || individual_)
            return;
        // Taken from those who sat down at least once; a competitor who is never seated is not
        // reported here.
        std::vector<Seat> everyone;
        for (const auto& [seat, boards] : played_)
            everyone.push_back(seat);
        for (size_t i = 0; i < everyone.size(); ++i)
            for (size_t j = i + 1; j < everyone.size(); ++j) {
                const Seat& a = everyone[i];
                const Seat& b = everyone[j];
                if (m_.ForcedMitchell() && a.second == b.second)
                    continue;  // the same side never meets
                // Needs the same smaller-first order in which CheckRound stored the key.
                if (!meetings_.count(std::minmax(a, b)))
                    problems_ << QStringLiteral("%1 and %2 never meet").arg(Name(a), Name(b));
            }
    }

    // The round-1 codes: where the boards and the pairs of each table go for round 2.
    void CheckRoundOneCodes()
    {
        // The three forms exclude one another because each is anchored at both ends: "#4" names a
        // table, "#4,5" a relay between two tables, and "#4N" or "#4e" a table and side.
        static const QRegularExpression toTable(QStringLiteral("^#\\s*(\\d+)$"));
        static const QRegularExpression toRelay(QStringLiteral("^#\\s*(\\d+)\\s*,\\s*(\\d+)$"));
        static const QRegularExpression toSeat(QStringLiteral("^#\\s*(\\d+)\\s*([NE])$"),
                                               QRegularExpression::CaseInsensitiveOption);
        for (int t : tables_) {
            if (m_.RoundsAtTable(t) < 1)
                continue;
            const TableRecord& record = m_.Table(t);
            const cIntegerList boards = m_.BoardsAtTable(t, 1);
            const QString boardCode = record.BoardInstructions.trimmed();
            if (const auto match = toTable.match(boardCode); match.hasMatch() && !boards.IsEmpty()) {
                const int u = match.captured(1).toInt();
                if (!ReachesInRoundTwo(boards, u))
                    problems_
                        << QStringLiteral("the boards of table %1 do not reach table %2 in round 2").arg(t).arg(u);
            } else if (toRelay.match(boardCode).hasMatch()) {
                // Relayed boards should be out of play in round 2, so finding the whole set at
                // another table is a problem.
                for (int u : tables_)
                    if (u != t && ReachesInRoundTwo(boards, u))
                        problems_
                            << QStringLiteral("the relayed boards of table %1 reach table %2 in round 2").arg(t).arg(u);
            }
            CheckSeatCode(t, record.NSInstructions, m_.NSAtTable(t, 1, true), false, toSeat);
            CheckSeatCode(t, record.EWInstructions, m_.EWAtTable(t, 1, true), true, toSeat);
        }
    }

    bool ReachesInRoundTwo(const cIntegerList& boards, int u) const
    {
        // Checked first, so that round 2 is asked only of a table that exists and plays it. This
        // uses the movement's full table list, not tables_.
        if (!m_.TableList().Contains(static_cast<qint16>(u)) || m_.RoundsAtTable(u) < 2)
            return false;
        const cIntegerList there = m_.BoardsAtTable(u, 2);
        // One absent board is enough to say no; extra boards at the table do not matter.
        for (int board : boards.items())
            if (!there.Contains(static_cast<qint16>(board)))
                return false;
        return true;
    }

    void CheckSeatCode(int t, const QString& code, int number, bool ew, const QRegularExpression& toSeat)
    {
        const auto match = toSeat.match(code.trimmed());
        // Other instructions, and a side with nobody on it, have nothing to follow.
        if (!match.hasMatch() || number < 1)
            return;
        const int u = match.captured(1).toInt();
        bool asEW = match.captured(2).toUpper() == QStringLiteral("E");
        // When the arrow list holds round 2 the sides are swapped: "#5E" is then looked for at NS
        // of table 5, and the message names NS too.
        if (m_.m_ArrowList.Contains(2))
            asEW = !asEW;
        const bool there = m_.TableList().Contains(static_cast<qint16>(u)) && m_.RoundsAtTable(u) >= 2
                           && (asEW ? m_.EWAtTable(u, 2, true) : m_.NSAtTable(u, 2, true)) == number;
        if (!there)
            problems_ << QStringLiteral("%1 of table %2 does not arrive at table %3 %4 in round 2")
                             .arg(Name(SeatOf(number, ew)))
                             .arg(t)
                             .arg(u)
                             .arg(asEW ? QStringLiteral("EW") : QStringLiteral("NS"));
    }

    cMovement& m_;
    MovementCheckOptions options_;
    bool individual_ = false;
    std::vector<int> tables_;
    // Rounds in which two opponents met, keyed with the smaller seat first.
    std::map<std::pair<Seat, Seat>, int> meetings_;
    std::map<Seat, std::set<std::pair<int, int>>> played_;
    QStringList problems_;
};

}  // namespace

QStringList CheckMovement(cMovement& movement, const MovementCheckOptions& options)
{
    return Checker(movement, options).Run();
}

QStringList CheckSwissRounds(const cMovement& m)
{
    QStringList problems;
    const int g = m.TableGroupSize();
    const int rounds = m.MaxRoundsPerTable();
    // Only full groups are checked: with 10 tables in groups of 4, tables 9 and 10 are passed
    // over. The test of g also keeps a group size of 0 from looping for ever.
    for (int first = 1; g >= 1 && first + g - 1 <= m.MaxTableNo(); first += g) {
        std::set<int> sets;
        for (int t = first; t < first + g; ++t)
            for (int r = 1; r <= rounds; ++r)
                sets.insert(m.Table(t).BoardSet.at(r));
        // The number of different sets in the group is also the length of a row of tables.
        const int s = static_cast<int>(sets.size());
        const int low = *sets.begin();
        std::map<std::pair<int, int>, int> playedInRow;  // (row, round, set) as (row x 1000 + round, set)
        for (int t = first; t < first + g; ++t) {
            // Own sets run upwards from the lowest and start again in each row. With first = 9, s
            // = 4 and low = 3, table 14 has p = 6, so its own set is 3 + 5 % 4 = 4 and its row is
            // 5 / 4 = 1.
            const int p = t - first + 1;
            const int own = low + (p - 1) % s;
            const int row = (p - 1) / s;
            std::set<int> seen;
            for (int r = 1; r <= rounds; ++r) {
                const int set = m.Table(t).BoardSet.at(r);
                if (set == own)
                    problems << QStringLiteral("table %1 plays its own set %2 in round %3").arg(t).arg(set).arg(r);
                if (!seen.insert(set).second)
                    problems << QStringLiteral("table %1 plays set %2 again in round %3").arg(t).arg(set).arg(r);
                // Row 1 in round 3 gives 1003, which keeps rows apart while rounds stay below
                // 1000. Tables of different rows may play the same set in one round.
                auto [it, fresh] = playedInRow.emplace(std::make_pair(row * 1000 + r, set), t);
                if (!fresh)
                    problems << QStringLiteral("tables %1 and %2 of one row both play set %3 in round %4")
                                    .arg(it->second)
                                    .arg(t)
                                    .arg(set)
                                    .arg(r);
            }
        }
    }
    return problems;
}

}  // namespace qm
