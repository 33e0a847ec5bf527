// The pieces both score cards use.

#include "program/reports/ScoreCardParts.h"

#include "platform/Numbers.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/competition/Standings.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Text.h"
#include "program/reports/Report.h"
#include "program/reports/ReportTeamMemberInfo.h"
#include "program/reports/ReportSpan.h"
#include "program/reports/ReportText.h"
#include "program/scoring/Board.h"
#include "program/scoring/BoardIndex.h"
#include "program/scoring/ResultEntryData.h"

#include <QLocale>

#include <optional>

namespace qm::scorecard {

// Walks one session at a time: BOF positions the index on the session's first board and NextBoard
// advances until AtEOF. A null board is passed over without ending the walk. Session numbers run
// from 1 to sessions, which SessionRows relies on when it starts from 0.
std::vector<const cBoard*> EventBoards(const ScoringEnv& env, int sessions, bool scoredOnly)
{
    std::vector<const cBoard*> boards;
    cBoardIndex index(env);
    for (int session = 1; session <= sessions; ++session)
        for (cBoard* board = index.BOF(session, false, 0, 0, 0, false); !index.AtEOF(); board = index.NextBoard())
            if (board && (!scoredOnly || board->ScoredUp()))
                boards.push_back(board);
    return boards;
}

SessionRows::SessionRows(const std::vector<const cBoard*>& boards)
{
    // One board from another session than the first is enough to set the flag. With an empty list
    // the loop body does not run, so front() is not called on an empty vector.
    for (const cBoard* board : boards)
        several_ = several_ || board->SessionNo != boards.front()->SessionNo;
}

void SessionRows::Before(cReport& report, const cBoard& board, int width)
{
    // last_ starts at 0, which is no session's number, so the first board also gets its title row.
    // Boards of sessions 1, 1, 2 give a row before the first and the third. The boards must come
    // grouped by session, or a title would be repeated.
    if (!several_ || board.SessionNo == last_)
        return;
    last_ = board.SessionNo;
    report.Print(QStringLiteral("<tr><td colspan=") + QString::number(width) + QStringLiteral("><b>")
                     + SessionTitle(board.SessionNo, false) + QStringLiteral("</b></td></tr>"),
                 true);
}

// Compares the competitor's number with those seated on the line and returns the side; partner is
// reset first, so it is 0 on each path that finds nobody.
int SeatOn(const cCompetition& competition, const cBoard& board, int line, const cCompetitor& who, int& partner)
{
    const int n = who.SectionAndNumber;
    const int north = board.NSPair(line), east = board.EWPair(line);
    const int south = board.SouthPlayer(line), west = board.WestPlayer(line);
    const bool individual = competition.Individual();
    partner = 0;
    if (north == 0 || east == 0 || (individual && (south == 0 || west == 0)) || IsNotPlayedScore(board.NSScore(line)))
        return 0;
    // Here the competitor's own direction decides which side is compared, so an East-West pair 5
    // is not found on a line where 5 is the North-South number.
    if (competition.ForcedMitchell())
        return who.IsEW ? (east == n ? 2 : 0) : (north == n ? 1 : 0);
    // Each entry holds a player's number, the side it sits on and its partner's number. With North
    // 3, East 7, South 12 and West 9 in an individual event, player 12 matches the third entry and
    // gets side 1 and partner 3.
    const int seats[4][3] = {{north, 1, south}, {east, 2, west}, {south, 1, north}, {west, 2, east}};
    // In a pairs event only the first two entries are compared, as North and East carry the pair
    // numbers there.
    for (int s = 0; s < (individual ? 4 : 2); ++s)
        if (seats[s][0] == n) {
            partner = individual ? seats[s][2] : 0;
            return seats[s][1];
        }
    return 0;
}

CompetitorPtr FillMember(cResult& result, const cCompetition& competition, const cBoard& board, int line, int seat,
                         cReportTeamMemberInfo& member)
{
    const bool ns = seat == 1;
    member.WhereSat = static_cast<qint16>(seat);
    // The opponents are taken from the other side of the line, and ns doubles as the flag that
    // they sit East-West.
    member.Opponent = result.MakeSureCompetitorExists(ns ? board.EWPair(line) : board.NSPair(line), ns);
    const CompetitorPtr secondOpponent = competition.Individual() ? result.MakeSureCompetitorExists(
                                             ns ? board.WestPlayer(line) : board.SouthPlayer(line), ns)
                                                                  : CompetitorPtr();
    // A line without result data is allowed: the contract stays empty and the points become 0.
    const std::optional<cResultEntryData> row = board.GetResultData(line, 0, true);
    member.ContractEtc = row ? row->OriginalContract() : QString();
    const qint16 score = board.NSScore(line);
    // Only multiples of 10 are real scores that change sign for East-West: 420 becomes -420. Other
    // values are codes and must keep their sign, or AwardText would no longer recognise -102.
    member.Score = QString::number(ns || !IsMultipleOf10(score) ? score : -score);
    member.SetPoints(row ? (ns ? row->OriginalNSPts : row->OriginalEWPts).toDouble() : 0.0);
    return secondOpponent;
}

QString Number(double value)
{
    // The shortest form gives just the digits needed to read the same value back, so 60.0 prints
    // as 60 and 62.5 as 62.5.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString AwardText(const cCompetition& competition, const cCompetitor& who, const cBoard& board, const QString& score,
                  QString& pointsCell)
{
    constexpr int kScoreCardAwardCode = -102;
    bool number = false;
    // Text that is not a number, or is another number, is an ordinary score. It is returned
    // escaped and pointsCell keeps what the caller put there, as it also does for an award type
    // the switch does not list.
    if (score.toInt(&number) != kScoreCardAwardCode || !number)
        return HtmlText(score);
    // The card runs over every session: the award is the one of the board's own session.
    const int session = board.SessionNo;
    const int boardNo = board.boardNo;
    const QString awardPoints =
        FormatScoreValue(competition, who.Points(boardNo, session), false, true, competition.RoundingDecimals());
    switch (who.GetAwardType(boardNo, session)) {
    case -1:
        pointsCell = QStringLiteral("&nbsp;");
        return QStringLiteral("&nbsp;");
    case 1:
        pointsCell = awardPoints;
        return QStringLiteral("Award");
    case 2:
        pointsCell = awardPoints;
        return QString::number(who.PercentageAward(boardNo, session)) + QLatin1Char('%');
    case 4: {
        pointsCell = awardPoints;
        const int type = who.ResultType(boardNo, session);
        return type == 10150 ? QStringLiteral("A-") : type == 10152 ? QStringLiteral("A+") : QStringLiteral("Av.");
    }
    case 5:
        pointsCell = awardPoints;
        return QStringLiteral("Wgt.");
    default:
        return HtmlText(score);
    }
}

CardFigures FiguresOver(const ReportSpan& span, const cCompetition& competition, cCompetitor& who)
{
    // The braces fill CardFigures by position: score, boards, exact percentage, handicapped
    // percentage. Reordering the struct's fields would silently mix up the figures.
    if (span.IsWholeEvent(competition))
        return {who.MainScore(-1), who.BoardsPlayed(true), who.ExactEventPercentage(), who.EventPercentage(true)};
    // The standings after the session shown, as the page beside the card ranks them.
    const int last = span.LastSession(competition);
    return {MainScoreToSession(who, last), BoardsPlayedToSession(who, last), who.ExactPercentage(-1),
            who.Percentage(-1, true)};
}

void ClosingParagraph(cReport& report, const cCompetition& competition, cCompetitor& who)
{
    const CardFigures figures = FiguresOver(report.CardSpan(), competition, who);
    const double score = figures.score;
    const ExactPoints& percentage = figures.percentage;
    // The possible total is worked back from the score and the percentage: 150 at 62.5 % gives 150
    // * 100 / 62.5 = 240. A percentage of zero would make this a division by zero.
    QString text = QStringLiteral("<p>Scored ") + Number(score);
    // At 0 % there is no possible total to name: the sentence leaves it out.
    if (!percentage.IsZero())
        text += QStringLiteral(" of a possible ") + Number(RoundHalfEven(score * 100 / percentage.ToDouble()));
    report.Print(text + QStringLiteral(" off ") + QString::number(figures.boards) + QStringLiteral(" boards")
                     + report.CardSpan().AfterBoards(competition) + QStringLiteral(".  ")
                     + report.CardSpan().FigureTitle(competition, QStringLiteral("percentage")) + QStringLiteral(": ")
                     + percentage.FixedText(2) + QLatin1Char('%'),
                 true);
    // The handicapped figure is a plain double, so it is converted to ExactPoints first and then
    // printed with two decimals like the percentage before it.
    if (competition.IsHandicapped)
        report.Print(QStringLiteral(" = ") + ExactPoints::OfDecimal(figures.handicapped).FixedText(2)
                         + QStringLiteral("% with handicap."),
                     true);
    report.Print(QStringLiteral("</p>"), true);
}

QString HeadingTitle(const cCompetition& competition)
{
    return competition.GetDescriptiveName(true, false) + QStringLiteral(", ")
           + OrdinalDate(competition.compDate(), false);
}

}  // namespace qm::scorecard
