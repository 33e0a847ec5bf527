// The scores section of cReport: one direction's final ranking as comma-separated
// lines, every board's grid text at the end of each competitor's line.

#include "platform/Numbers.h"
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/RankingData.h"
#include "program/competition/Result.h"
#include "program/reports/Report.h"
#include "program/reports/ReportText.h"
#include "program/scoring/Board.h"
#include "program/scoring/BoardIndex.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace qm {

// Prints the headings first, then one line per competitor in ranking order; direction 2 asks for
// one ranking, any other value for the other. Without a ranking the two heading lines still stand,
// with nothing after them.
void cReport::WriteScoresCSV(int direction)
{
    // Decides between one name column and two. The heading here and the rows in the loop below
    // must follow the same test, or the values slide under the wrong titles.
    const bool single = competition_.Individual() || competition_.IsTeams();
    Print(QStringLiteral("#Scores"), true);
    Print(single ? QStringLiteral("Position,Pair,Name1,Score,Played,Percent,Boards")
                 : QStringLiteral("Position,Pair,Name1,Name2,Score,Played,Percent,Boards"),
          true);
    const int lastSession = competition_.NumberOfSessions();
    // A negative setting counts as no decimals.
    const int decimals = std::max<int>(0, competition_.RoundingDecimals());
    // The board numbers are gathered once, so every competitor's line has the same boards in the
    // same order. The heading has the single title Boards for however many of these columns
    // follow.
    std::vector<int> boards;
    cBoardIndex index(Env());
    for (cBoard* board = index.BOF(-1, false, 0, 0, 0, false); !index.AtEOF(); board = index.NextBoard())
        if (board)
            boards.push_back(board->boardNo);

    const std::shared_ptr<RankingPool> list = result_.RankingList(lastSession, true, direction == 2, true);
    if (!list)
        return;
    for (const CompetitorPtr& c : *list) {
        const RankingDataPtr event = c->RankingScore(-1);
        // A competitor without ranking data gets position 0 and keeps its line.
        QString line = QString::number(event ? event->Position(true) : 0) + QLatin1Char(',') + CsvField(c->IDString(0));
        if (single)
            line += QLatin1Char(',') + CsvField(c->TeamName(false, true));
        else
            line += QLatin1Char(',') + CsvField(c->IndividualFullName(false)) + QLatin1Char(',')
                    + CsvField(c->IndividualFullName(true));
        line += QLatin1Char(',') + NumberText(c->MainScore(-1));
        line += QLatin1Char(',') + QString::number(c->BoardsPlayed(true));
        line += QLatin1Char(',') + CsvPercent(c->Percentage(-1, competition_.IsHandicapped), decimals);
        for (const int board : boards)
            line += QLatin1Char(',') + CsvField(c->ScoreForGrid(board, lastSession, false));
        Print(line, true);
    }
}

}  // namespace qm
