/*
 * Turns a span's single number into the last session it covers and into the words that name it in
 * headings and board counts. The competition is asked for its number of sessions at each call, so
 * one span can be made before the length of the event is known. Each wording rests on LastSession,
 * directly or through IsWholeEvent, so titles and counts agree on what is final.
 */
#include "program/reports/ReportSpan.h"

#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/scoring/Board.h"

#include <algorithm>

namespace qm {

namespace {

QString Sessions(int n)
{
    return QString::number(n) + (n == 1 ? QStringLiteral(" session") : QStringLiteral(" sessions"));
}

}  // namespace

int ReportSpan::LastSession(const cCompetition& competition) const
{
    const int sessions = competition.NumberOfSessions();
    // 0 means every session; a number past the end is cut back, so 5 in an event of 3 sessions
    // gives 3.
    return through_ <= 0 ? sessions : std::min(through_, sessions);
}

bool ReportSpan::IsWholeEvent(const cCompetition& competition) const
{
    return LastSession(competition) >= competition.NumberOfSessions();
}

QString ReportSpan::AfterBoards(const cCompetition& competition) const
{
    const int sessions = competition.NumberOfSessions();
    if (sessions <= 1)
        return QString();
    // StandingsAfter(2) in an event of 2 sessions counts as the whole event too and reads ", both
    // sessions".
    if (IsWholeEvent(competition))
        return sessions == 2 ? QStringLiteral(", both sessions") : QStringLiteral(", all ") + Sessions(sessions);
    return QStringLiteral(" after ") + Sessions(LastSession(competition));
}

QString ReportSpan::FigureTitle(const cCompetition& competition, const QString& figure) const
{
    if (IsWholeEvent(competition))
        return QStringLiteral("Final ") + figure;
    // Raises only the first letter: "percentage" becomes "Percentage after 2 sessions".
    return figure.left(1).toUpper() + figure.mid(1) + QStringLiteral(" after ") + Sessions(LastSession(competition));
}

QString ReportSpan::RankingTitle(const cCompetition& competition) const
{
    if (competition.NumberOfSessions() <= 1)
        return QString();
    return QStringLiteral("Ranking after ") + Sessions(LastSession(competition));
}

int LastSessionHoldingResults(const cResult& result)
{
    int last = 0;
    // The highest number wins whatever the order of the boards: with sessions 1 and 3 scored and 2
    // empty the result is 3.
    const BoardCollectionPtr boards = result.BoardsInSession(false, true, -1, 0);
    for (const BoardPtr& board : *boards)
        if (board->ScoreLines(0) > 0)
            last = std::max(last, board->SessionNo());
    return last;
}

}  // namespace qm
