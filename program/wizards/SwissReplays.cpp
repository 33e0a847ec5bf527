/*
 * Builds the replay history by walking earlier sessions and adding boards to one table of counts,
 * keyed by two competitor numbers. AddSession treats each pooled competitor as a member of a
 * triple table, a sit-out in round 1 or an ordinary player, and passes the boards on to AddSitOut
 * or AddReplays. A sit-out goes under the competitor's number and 0, which is also what
 * GetReplayCount looks up for a null competitor. Counts add up across calls, so a recount has to
 * start with Clear.
 */
#include "program/wizards/SwissReplays.h"

#include "program/foundation/Trace.h"
#include "program/movements/SwissMovementQueries.h"
#include "platform/Numbers.h"

#include <QRegularExpression>
#include <algorithm>

namespace qm {

namespace {

const QString kSwissReplaysSource = QStringLiteral("frmSeatAssignments");

int SwissRecordedBoards(const cCompetitor& c, int session)
{
    // A competitor with no entry for the session counts as having recorded 0 boards, so AddSession
    // finds no meetings for it.
    if (session < 1 || session >= static_cast<int>(c.SessionScores.size()))
        return 0;
    return c.SessionScores[static_cast<size_t>(session)].BoardCount();
}

}  // namespace

// The larger number fills the upper 16 bits, so both orders give one key: 7 and 12 give 12 * 65536
// + 7 = 786439.
quint32 SwissReplays::HashKey(int a, int b)
{
    const auto high = static_cast<quint16>(std::max(a, b));
    const auto low = static_cast<quint16>(std::min(a, b));
    return (quint32(high) << 16) | low;
}

QString SwissReplays::Key(int a, int b)
{
    return QStringLiteral("R%1V%2").arg(std::max(a, b)).arg(std::min(a, b));
}

void SwissReplays::AddReplays(int a, int b, int count)
{
    const quint32 key = HashKey(a, b);
    const auto found = counts_.constFind(key);
    const qint16 before = found == counts_.constEnd() ? 0 : *found;
    counts_.insert(key, Add16(before, ToInt16(count, kSwissReplaysSource), kSwissReplaysSource));
}

qint16 SwissReplays::Replays(const QString& key) const
{
    // "R12V7" looks up 12 and 7, while "R7V12" gives 0. At most five digits keep toInt from
    // overflowing, and the limit of 32767 below keeps both numbers within HashKey's 16-bit halves.
    static const QRegularExpression pattern(QStringLiteral("^R(\\d{1,5})V(\\d{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(key);
    if (!match.hasMatch())
        return 0;
    const int a = match.captured(1).toInt();
    const int b = match.captured(2).toInt();
    // Only the key as it is written names a count: the larger number first.
    if (a < b || a > 32767)
        return 0;
    return counts_.value(HashKey(a, b), 0);
}

qint16 SwissReplays::GetReplayCount(const cCompetitor* a, const cCompetitor* b) const
{
    return counts_.value(HashKey(a ? a->SectionAndNumber : 0, b ? b->SectionAndNumber : 0), 0);
}

void SwissReplays::AddSitOut(cCompetitor& competitor, int boards)
{
    // Booked first, so an overflow raised here leaves SwissSitOutCount as it was.
    AddReplays(competitor.SectionAndNumber, 0, boards);
    competitor.SwissSitOutCount =
        Add16(competitor.SwissSitOutCount, ToInt16(boards, kSwissReplaysSource), kSwissReplaysSource);
}

void SwissReplays::AddSession(const SwissMovementQueries& movement, const std::vector<CompetitorPtr>& pool, int session,
                              const Trace* trace)
{
    if (trace)
        trace->TraceLine(QStringLiteral("Checking sit-outs in session ") + QString::number(session));
    bool tripleCounted = false;
    for (const CompetitorPtr& c : pool) {
        const cCompetitorID id = c->GetID();
        const int atTriple = movement.CompWasAtTriplesTable(id);
        if (atTriple < 0) {
            if (movement.SatOutInRound(id, 1)) {
                const int table = std::max(movement.TableFor(c->SectionAndNumber, c->IsEW, 1), 1);
                AddSitOut(*c, movement.BoardCountAtTable(table, 1));
                continue;
            }
            // Each meeting is counted once, from the lower-numbered side. A record that
            // stops short of the movement's boards met nobody on the rest.
            const int recorded = SwissRecordedBoards(*c, session);
            const int last = std::min(movement.HighestBoard(), recorded);
            for (int board = std::max(movement.FirstBoardNo(), 1); board <= last; ++board) {
                const int opponent = c->Opponents(board, session);
                if (opponent > c->SectionAndNumber)
                    AddReplays(c->SectionAndNumber, opponent, 1);
            }
            continue;
        }
        if (trace)
            trace->TraceLine(QStringLiteral("  Comp=") + c->IDAndName() + QStringLiteral(": was at triple table"));
        // A member that sat out 0 boards adds nothing here but can still set off the count of the
        // triple's meetings below.
        if (atTriple > 0)
            AddSitOut(*c, atTriple);
        if (tripleCounted)
            continue;
        // Set at the first triple member found, since each further member would add the same three
        // meetings again.
        tripleCounted = true;
        int first = 0;
        int second = 0;
        int third = 0;
        movement.getTriplesPairs(first, second, third);
        // Each two of the three pairs are credited with a third of the table's boards: 24 boards
        // give 8 per meeting.
        const int boards = RoundToInt16(movement.BoardCountAtTable(1, 1) / 3.0, kSwissReplaysSource);
        AddReplays(first, second, boards);
        AddReplays(second, third, boards);
        AddReplays(third, first, boards);
    }
}

}  // namespace qm
