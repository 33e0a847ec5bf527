// The personal score card of a pair or a player in a pairs or individual event: every
// scored board the competitor has a line on, whom it met, the contract and score,
// the points with their percentage or the IMPs, the other table's result when every
// board was played twice, the totals and, for match points, the closing paragraph.

#include "platform/Numbers.h"
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Text.h"
#include "program/reports/Report.h"
#include "program/reports/ReportTeamMemberInfo.h"
#include "program/reports/ReportText.h"
#include "program/reports/ScoreCardColumns.h"
#include "program/scoring/Board.h"
#include "program/scoring/BoardIndex.h"
#include "program/scoring/ResultEntryData.h"

#include <QLocale>

#include <vector>

namespace qm {
namespace {

constexpr int kScoreCardAwardScore = -102;
const QString kScoreCardNbsp = QStringLiteral("&nbsp;");

QString ScoreCardNumber(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Writes one competitor's card into the report's open file.
class CompetitorScoreCardWriter {
public:
    CompetitorScoreCardWriter(cReport& report, cResult& result, cCompetition& competition, const CompetitorPtr& self,
                              std::vector<const cBoard*> boards)
        : report_(report), result_(result), competition_(competition), self_(self), boards_(std::move(boards))
    {
        member_.Competitor = self;
    }

    void Write(bool pageBreak)
    {
        ChooseColumns();
        Heading(pageBreak);
        for (const cBoard* board : boards_)
            if (board->HasParticipated(self_->SectionAndNumber, self_->IsEW))
                BoardRow(*board);
        TotalsRow();
        report_.Print(QStringLiteral("</table>"), true);
        if (static_cast<int>(result_.BasicScoringMethod()) == 0)
            ClosingParagraph();
    }

private:
    void ChooseColumns()
    {
        ScoreCardEvent event;
        event.individual = competition_.Individual();
        event.mitchell = result_.Mitchell();
        event.basicScoringMethod = static_cast<int>(result_.BasicScoringMethod());
        event.everyBoardTwoLines = true;
        for (const cBoard* board : boards_)
            if (board->HasParticipated(self_->SectionAndNumber, self_->IsEW) && board->ScoreLines(0) != 2) {
                event.everyBoardTwoLines = false;
                break;
            }
        columns_ = ScoreCardColumns::Choose(event);
    }

    void Heading(bool pageBreak)
    {
        report_.Print((pageBreak ? QStringLiteral("<h1 style=\"page-break-before:always\">") : QStringLiteral("<h1>"))
                          + competition_.GetDescriptiveName(true, true) + QStringLiteral("</h1>"),
                      true);
        report_.Print(QStringLiteral("<table border=1>"), true);
        const QString label = competition_.Individual() ? QStringLiteral("Player ") : QStringLiteral("Pair ");
        report_.Print(columns_.CompetitorHeadingRow(label + self_->IDString(0) + QStringLiteral(": ")
                                                    + self_->Name(false, false, false))
                          + columns_.ColumnHeadingRow(1),
                      false);
    }

    // Where the competitor sat on line i (0 not at all, 1 North-South, 2 East-West),
    // with its partner's number in an individual event.
    int SeatOn(const cBoard& board, int i, int& partner) const
    {
        const int n = self_->SectionAndNumber;
        const int north = board.NSPair(i), east = board.EWPair(i);
        const int south = board.SouthPlayer(i), west = board.WestPlayer(i);
        const bool individual = competition_.Individual();
        partner = 0;
        if (north == 0 || east == 0 || (individual && (south == 0 || west == 0)) || IsNotPlayedScore(board.NSScore(i)))
            return 0;
        if (competition_.ForcedMitchell())
            return self_->IsEW ? (east == n ? 2 : 0) : (north == n ? 1 : 0);
        const int seats[4][3] = {{north, 1, south}, {east, 2, west}, {south, 1, north}, {west, 2, east}};
        for (int s = 0; s < (individual ? 4 : 2); ++s)
            if (seats[s][0] == n) {
                partner = individual ? seats[s][2] : 0;
                return seats[s][1];
            }
        return 0;
    }

    void FillLine(const cBoard& board, int i, int seat, int partner)
    {
        const bool ns = seat == 1;
        member_.WhereSat = static_cast<qint16>(seat);
        member_.Opponent = result_.MakeSureCompetitorExists(ns ? board.EWPair(i) : board.NSPair(i), ns);
        secondOpponent_ = competition_.Individual()
                              ? result_.MakeSureCompetitorExists(ns ? board.WestPlayer(i) : board.SouthPlayer(i), ns)
                              : CompetitorPtr();
        partner_ = partner != 0 ? result_.MakeSureCompetitorExists(partner, !ns) : CompetitorPtr();
        const std::optional<cResultEntryData> row = board.GetResultData(i, 0, true);
        member_.ContractEtc = row ? row->OriginalContract() : QString();
        const qint16 score = board.NSScore(i);
        member_.Score = QString::number(ns || !IsMultipleOf10(score) ? score : -score);
        member_.SetPoints(row ? (ns ? row->OriginalNSPts : row->OriginalEWPts).toDouble() : 0.0);
        if (columns_.impPair) {
            boardImps_ = static_cast<qint16>(RoundHalfEven(member_.Points()));
            imps_.Add(boardImps_);
        }
    }

    void BoardRow(const cBoard& board)
    {
        member_.NewBoard();
        boardImps_ = 0;
        int otherLine = 0;
        if (columns_.otherTable) {
            otherLine = board.ScoreLineContaining(self_->SectionAndNumber, self_->IsEW) == 1 ? 2 : 1;
            if (otherLine > board.ScoreLines(0))
                otherLine = 0;
        }
        for (int i = 1; i <= board.ScoreLines(0); ++i) {
            int partner = 0;
            if (const int seat = SeatOn(board, i, partner))
                FillLine(board, i, seat, partner);
        }
        if (!member_.PlayedThisBoard()) {
            report_.Print(QStringLiteral("<tr><td>") + board.BoardDisplayString() + QStringLiteral("</td><td colspan=")
                              + QString::number(columns_.TotalWidth(1) - 1) + QStringLiteral(">Not Played</td>"),
                          true);
        } else {
            LeadCells(board);
            ResultCells(board);
            TrailCells(board, otherLine);
        }
        report_.Print(QStringLiteral("</tr>"), true);
    }

    void LeadCells(const cBoard& board)
    {
        QString row = QStringLiteral("<tr><td>") + board.BoardDisplayString() + QStringLiteral("</td>");
        if (columns_.seat) {
            QString seat = board.CompSeatString(*self_);
            if (seat != lastSeat_)
                lastSeat_ = seat;
            else if (member_.Opponent && member_.Opponent->IDAndName() == lastOpponents_)
                seat.clear();
            row += QStringLiteral("<td>") + HtmlText(seat) + QStringLiteral("</td>");
        }
        if (columns_.partner) {
            QString partner = partner_ ? partner_->IDAndName() : QString();
            if (partner == lastPartner_)
                partner.clear();
            else
                lastPartner_ = partner;
            report_.Print(row + QStringLiteral("<td>") + HtmlText(partner) + QStringLiteral("</td>"), true);
            row.clear();
        }
        QString opponents;
        if (member_.Opponent)
            opponents =
                member_.Opponent->IDAndName()
                + (competition_.Individual() && secondOpponent_ ? QStringLiteral(" & ") + secondOpponent_->IDAndName()
                                                                : QString());
        if (opponents == lastOpponents_)
            opponents.clear();
        else
            lastOpponents_ = opponents;
        report_.Print(row + QStringLiteral("<td>") + (member_.Opponent ? HtmlText(opponents) : kScoreCardNbsp)
                          + QStringLiteral("</td>"),
                      true);
    }

    // The score cell's text and, for an award, the award's points.
    QString ScoreText(const cBoard& board, QString& pointsCell) const
    {
        bool number = false;
        if (member_.Score.toInt(&number) != kScoreCardAwardScore || !number)
            return HtmlText(member_.Score);
        const int session = result_.CurrentSession();
        const int boardNo = board.boardNo;
        const QString awardPoints = FormatScoreValue(competition_, self_->Points(boardNo, session), false, true,
                                                     competition_.RoundingDecimals());
        switch (self_->GetAwardType(boardNo)) {
        case -1:
            pointsCell = kScoreCardNbsp;
            return kScoreCardNbsp;
        case 1:
            pointsCell = awardPoints;
            return QStringLiteral("Award");
        case 2:
            pointsCell = awardPoints;
            return QString::number(self_->PercentageAward(boardNo)) + QLatin1Char('%');
        case 4: {
            pointsCell = awardPoints;
            const int type = self_->ResultType(boardNo, session);
            return type == 10150 ? QStringLiteral("A-") : type == 10152 ? QStringLiteral("A+") : QStringLiteral("Av.");
        }
        case 5:
            pointsCell = awardPoints;
            return QStringLiteral("Wgt.");
        default:
            return HtmlText(member_.Score);
        }
    }

    void ResultCells(const cBoard& board)
    {
        QString pointsCell =
            FormatScoreValue(competition_, member_.Points(), false, static_cast<int>(result_.BasicScoringMethod()) != 0,
                             competition_.RoundingDecimals());
        const QString score = ScoreText(board, pointsCell);
        QString row = QStringLiteral("<td>") + HtmlText(member_.ContractEtc)
                      + QStringLiteral("</td><td align=\"right\">") + score + QStringLiteral("</td>");
        if (columns_.pointsAndPercent)
            row += QStringLiteral("<td align=\"right\">") + pointsCell + QStringLiteral("</td><td align=\"center\">")
                   + report_.PercentOfTopText(pointsCell, board.SessionNo) + QStringLiteral("</td>");
        report_.Print(row, false);
    }

    void TrailCells(const cBoard& board, int otherLine)
    {
        if (columns_.otherTable) {
            if (otherLine == 0) {
                report_.Print(QStringLiteral("<td>&nbsp;</td><td>&nbsp;</td>"), false);
            } else {
                const int score = board.NSScore(otherLine);
                report_.Print(QStringLiteral("<td>") + HtmlText(board.ContractInformation(otherLine))
                                  + QStringLiteral("</td><td>")
                                  + QString::number(board.SatNS(self_->SectionAndNumber) ? score : -score)
                                  + QStringLiteral("</td>"),
                              false);
            }
        }
        if (columns_.impPair)
            report_.PrintIMPCells(boardImps_);
        if (columns_.victoryPoints)
            report_.Print(QStringLiteral("<td>&nbsp;</td>"), true);
    }

    void TotalsRow()
    {
        QString row = QStringLiteral("<tr><td colspan=") + QString::number(columns_.Lead())
                      + QStringLiteral("></td><td colspan=") + QString::number(columns_.otherTable ? 4 : 2)
                      + QStringLiteral(" align=\"right\">")
                      + (columns_.impPair ? QStringLiteral("<b>Totals:</b>") : QString()) + QStringLiteral("</td>");
        if (columns_.pointsAndPercent)
            row += QStringLiteral("<td align=\"right\">") + ScoreCardNumber(self_->MainScore(-1))
                   + QStringLiteral("</td><td align=\"center\">")
                   + QString::number(self_->Percentage(-1, false), 'f', 2) + QStringLiteral("%</td>");
        if (columns_.impPair)
            row += QStringLiteral("<td align=\"right\">")
                   + FormatScoreValue(competition_, imps_.IMPFor(), false, false, competition_.RoundingDecimals())
                   + QStringLiteral("</td><td align=\"right\">")
                   + FormatScoreValue(competition_, imps_.IMPAgainst(), false, false, competition_.RoundingDecimals())
                   + QStringLiteral("</td>");
        report_.Print(row, true);
        report_.Print(QStringLiteral("</tr>"), true);
    }

    // At 0 % there is no possible total to name: the sentence leaves it out.
    void ClosingParagraph()
    {
        const double score = self_->MainScore(-1);
        const double percentage = self_->Percentage(-1, false);
        QString text = QStringLiteral("<p>Scored ") + ScoreCardNumber(score);
        if (percentage != 0)
            text += QStringLiteral(" of a possible ") + ScoreCardNumber(RoundHalfEven(score * 100 / percentage));
        report_.Print(text + QStringLiteral(" off ") + QString::number(self_->BoardsPlayed(true))
                          + QStringLiteral(" boards.  Final percentage: ") + QString::number(percentage, 'f', 2)
                          + QLatin1Char('%'),
                      true);
        if (competition_.IsHandicapped)
            report_.Print(QStringLiteral(" = ") + QString::number(self_->Percentage(-1, true), 'f', 2)
                              + QStringLiteral("% with handicap."),
                          true);
        report_.Print(QStringLiteral("</p>"), true);
    }

    cReport& report_;
    cResult& result_;
    cCompetition& competition_;
    CompetitorPtr self_;
    std::vector<const cBoard*> boards_;
    ScoreCardColumns columns_;
    cReportTeamMemberInfo member_;
    CompetitorPtr secondOpponent_;
    CompetitorPtr partner_;
    cIMPScore imps_;
    qint16 boardImps_ = 0;
    QString lastSeat_;
    QString lastPartner_;
    QString lastOpponents_;
};

}  // namespace

void cReport::CompetitorScoreCard(const CompetitorPtr& competitor, bool pageBreak)
{
    std::vector<const cBoard*> boards;
    cBoardIndex index(Env());
    for (int session = 1; session <= competition_.NumberOfSessions(); ++session)
        for (cBoard* board = index.BOF(session, false, 0, 0, 0, false); !index.AtEOF(); board = index.NextBoard())
            if (board && board->ScoredUp())
                boards.push_back(board);
    CompetitorScoreCardWriter(*this, result_, competition_, competitor, std::move(boards)).Write(pageBreak);
}

}  // namespace qm
