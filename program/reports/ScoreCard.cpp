// The personal score card of a pair or a player in a pairs or individual event: every
// scored board of the card's span the competitor has a line on, whom it met, the contract and score,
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
#include "program/reports/ScoreCardParts.h"
#include "program/scoring/Adjustments.h"
#include "program/scoring/Board.h"
#include "program/scoring/ResultEntryData.h"

#include <utility>
#include <vector>

namespace qm {
namespace {

// Writes one competitor's card into the report's open file.
class CompetitorScoreCardWriter {
public:
    // The report, the result, the competition and the boards are borrowed and must outlive the
    // writer; only the competitor is shared.
    CompetitorScoreCardWriter(cReport& report, cResult& result, cCompetition& competition, const CompetitorPtr& self,
                              std::vector<const cBoard*> boards)
        : report_(report), result_(result), competition_(competition), self_(self), boards_(std::move(boards))
    {
        member_.Competitor = self;
    }

    // The order matters. The boards played are gathered first because ChooseColumns inspects them,
    // and the columns are chosen before any output because cells and colspans depend on them. The
    // board rows precede the totals because FillLine sums the IMPs that TotalsRow prints. One
    // writer serves one card: the boards, the tally and the texts last shown are not reset.
    void Write(bool pageBreak)
    {
        // Each board the competitor has a line on, with that line, found once.
        for (const cBoard* board : boards_)
            if (const int line = board->ScoreLineContaining(self_->SectionAndNumber, self_->IsEW))
                played_.emplace_back(board, line);
        ChooseColumns();
        Heading(pageBreak);
        std::vector<const cBoard*> shown;
        for (const auto& [board, line] : played_)
            shown.push_back(board);
        // Receives the whole list before the first row is written, then is called ahead of each
        // board with the full width of the table.
        scorecard::SessionRows sessions(shown);
        for (const auto& [board, line] : played_) {
            sessions.Before(report_, *board, columns_.TotalWidth(1));
            BoardRow(*board, line);
        }
        // The amounts belong under the points, so a card without that column leaves the
        // adjustments out.
        if (columns_.pointsAndPercent)
            AdjustmentRows();
        TotalsRow();
        report_.Print(QStringLiteral("</table>"), true);
        if (static_cast<int>(result_.BasicScoringMethod()) == 0)
            scorecard::ClosingParagraph(report_, competition_, *self_);
    }

private:
    void ChooseColumns()
    {
        ScoreCardEvent event;
        event.individual = competition_.Individual();
        // Laid out as the standings after the last session of its span are ranked.
        event.mitchell = result_.MitchellIn(report_.CardSpan().LastSession(competition_));
        event.basicScoringMethod = static_cast<int>(result_.BasicScoringMethod());
        // Holds until a board the competitor played has a number of lines other than 2: boards
        // with 2, 2 and 3 lines make it false. Boards without a line of the competitor do not
        // count, and with no board played it stays true.
        event.everyBoardTwoLines = true;
        for (const auto& [board, line] : played_)
            if (board->ScoreLines(0) != 2) {
                event.everyBoardTwoLines = false;
                break;
            }
        columns_ = ScoreCardColumns::Choose(event);
    }

    // Opens the table that Write closes after the totals. The page break is a style of the heading
    // itself, so several cards can follow one another in one file.
    void Heading(bool pageBreak)
    {
        report_.Print((pageBreak ? QStringLiteral("<h1 style=\"page-break-before:always\">") : QStringLiteral("<h1>"))
                          + scorecard::HeadingTitle(competition_) + QStringLiteral("</h1>"),
                      true);
        report_.Print(QStringLiteral("<table border=1>"), true);
        const QString label = competition_.Individual() ? QStringLiteral("Player ") : QStringLiteral("Pair ");
        report_.Print(columns_.CompetitorHeadingRow(label + self_->IDString(0) + QStringLiteral(": ")
                                                    + self_->Name(false, false, false))
                          + columns_.ColumnHeadingRow(1),
                      false);
    }

    // Loads the current line into member_ and keeps beside it the second opponent, the partner
    // and, on an IMP pairs card, the IMPs of the board. A partner number of 0 empties partner_, so
    // the partner of an earlier board is not carried over.
    void FillLine(const cBoard& board, int i, int seat, int partner)
    {
        secondOpponent_ = scorecard::FillMember(result_, competition_, board, i, seat, member_);
        partner_ = partner != 0 ? result_.MakeSureCompetitorExists(partner, seat != 1) : CompetitorPtr();
        if (columns_.impPair) {
            // The tally takes the same whole number that the IMP cells show, so the totals row
            // agrees with the rows above it.
            boardImps_ = static_cast<qint16>(RoundHalfEven(member_.Points()));
            imps_.Add(boardImps_);
        }
    }

    // The row of a board on whose line (from 1) the competitor is.
    void BoardRow(const cBoard& board, int line)
    {
        // Sets the seat to 0, which is what marks the board as not played if SeatOn finds no seat
        // below. The points of the board before survive this call, so boardImps_ is cleared
        // separately.
        member_.NewBoard();
        boardImps_ = 0;
        int otherLine = 0;
        if (columns_.otherTable) {
            otherLine = line == 1 ? 2 : 1;
            if (otherLine > board.ScoreLines(0))
                otherLine = 0;
        }
        int partner = 0;
        if (const int seat = scorecard::SeatOn(competition_, board, line, *self_, partner))
            FillLine(board, line, seat, partner);
        if (!member_.PlayedThisBoard()) {
            // The board number takes one column, so the text spans the rest: 7 of a table 8
            // columns wide. The row is closed below for both branches.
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
            // A repeated seat is blanked only while the opponent is also the one last shown; a new
            // opponent brings the seat back. This test needs lastOpponents_ as the row before left
            // it, so the update further down must stay after it, or the seat would vanish on the
            // first board against new opponents.
            QString seat = board.CompSeatString(*self_);
            if (seat != lastSeat_)
                lastSeat_ = seat;
            else if (member_.Opponent && member_.Opponent->IDAndName() == lastOpponents_)
                seat.clear();
            row += QStringLiteral("<td>") + HtmlText(seat) + QStringLiteral("</td>");
        }
        if (columns_.partner) {
            // Only a change of partner is printed. A board without a partner counts as a change
            // and empties lastPartner_, so the same partner is named again afterwards.
            QString partner = partner_ ? partner_->IDAndName() : QString();
            if (partner == lastPartner_)
                partner.clear();
            else
                lastPartner_ = partner;
            report_.Print(row + QStringLiteral("<td>") + HtmlText(partner) + QStringLiteral("</td>"), true);
            row.clear();
        }
        // An individual event joins both opponents with " & ". Opponents repeated from the row
        // before leave an empty cell, while a board with no opponent gets "&nbsp;".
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
        report_.Print(row + QStringLiteral("<td>") + (member_.Opponent ? HtmlText(opponents) : QStringLiteral("&nbsp;"))
                          + QStringLiteral("</td>"),
                      true);
    }

    void ResultCells(const cBoard& board)
    {
        // Formatted before AwardText, which takes this text together with the score. The
        // percentage is later worked out from the text of the cell, not from the member's number.
        QString pointsCell =
            FormatScoreValue(competition_, member_.Points(), false, static_cast<int>(result_.BasicScoringMethod()) != 0,
                             competition_.RoundingDecimals());
        const QString score = scorecard::AwardText(competition_, *self_, board, member_.Score, pointsCell);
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
                // The score is held from the North-South side and turned to the competitor's: 420
                // stays 420 if it sat North-South on this board and becomes -420 if it sat
                // East-West.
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
        // Board rows have no victory points to show; the blank cell only fills the column.
        if (columns_.victoryPoints)
            report_.Print(QStringLiteral("<td>&nbsp;</td>"), true);
    }

    // The director's fines and awards on the competitor's total, each with its
    // wording and amount under the points, so that the board points and these add
    // up to the total below.
    void AdjustmentRows()
    {
        // Without an adjustment list of this class the card simply has no adjustment rows.
        const auto* list = dynamic_cast<const cAdjustments*>(result_.services().adjustments);
        if (!list)
            return;
        // Adjustments are numbered from 1, so the loop includes Count() itself.
        for (int n = 1; n <= list->Count(); ++n) {
            // A row needs an adjustment of the total that was applied, concerns this competitor
            // and lies within the card's span. On a card covering 2 sessions one of session 3 is
            // skipped, because the total below stops at session 2 as well.
            const cAdjustmentDetails* adjustment = list->Adjustment(n);
            if (!adjustment || adjustment->AdjustmentType != adjustkind::kTotal || !list->AppliedOK(n)
                || adjustment->SessionNumber > report_.CardSpan().LastSession(competition_)
                || !adjustment->AppliesTo(result_, *self_))
                continue;
            const double amount = adjustment->AdjustmentAmount;
            // Without the other table the wording spans the lead columns, the contract and the
            // score, 5 columns for a lead of 3, which puts the amount under the points. The last
            // cell fills the percentage column.
            report_.Print(
                QStringLiteral("<tr><td colspan=") + QString::number(columns_.Lead() + (columns_.otherTable ? 4 : 2))
                    + QStringLiteral(" align=\"right\">") + HtmlText(adjustment->ReasonString(result_, false))
                    + QStringLiteral("</td><td align=\"right\">") + (amount > 0 ? QStringLiteral("+") : QString())
                    + scorecard::Number(amount) + QStringLiteral("</td><td>&nbsp;</td></tr>"),
                true);
        }
    }

    void TotalsRow()
    {
        // On an IMP card with the other table, 4 columns cover the contract and score of both
        // tables, so the totals fall under the two IMP columns.
        QString row = QStringLiteral("<tr><td colspan=") + QString::number(columns_.Lead())
                      + QStringLiteral("></td><td colspan=") + QString::number(columns_.otherTable ? 4 : 2)
                      + QStringLiteral(" align=\"right\">")
                      + (columns_.impPair ? QStringLiteral("<b>Totals:</b>") : QString()) + QStringLiteral("</td>");
        if (columns_.pointsAndPercent) {
            // The total is worked out over the span and not summed from the rows. Rows and total
            // match only while the boards, the adjustments and this call all use the card's span.
            const scorecard::CardFigures figures = scorecard::FiguresOver(report_.CardSpan(), competition_, *self_);
            row += QStringLiteral("<td align=\"right\">") + scorecard::Number(figures.score)
                   + QStringLiteral("</td><td align=\"center\">") + figures.percentage.FixedText(2)
                   + QStringLiteral("%</td>");
        }
        // Unlike the points, these totals are the sum gathered in imps_ while the board rows were
        // written.
        if (columns_.impPair)
            row += QStringLiteral("<td align=\"right\">")
                   + FormatScoreValue(competition_, imps_.IMPFor(), false, false, competition_.RoundingDecimals())
                   + QStringLiteral("</td><td align=\"right\">")
                   + FormatScoreValue(competition_, imps_.IMPAgainst(), false, false, competition_.RoundingDecimals())
                   + QStringLiteral("</td>");
        report_.Print(row, true);
        report_.Print(QStringLiteral("</tr>"), true);
    }

    cReport& report_;
    cResult& result_;
    cCompetition& competition_;
    CompetitorPtr self_;
    std::vector<const cBoard*> boards_;
    // Each board with the competitor's line on it, from 1; boards without such a line are left
    // out.
    std::vector<std::pair<const cBoard*, int>> played_;
    ScoreCardColumns columns_;
    // One record reused for every board, so NewBoard must run before each row.
    cReportTeamMemberInfo member_;
    CompetitorPtr secondOpponent_;
    CompetitorPtr partner_;
    cIMPScore imps_;
    // The rounded IMPs of the current board; stays 0 for a board not played.
    qint16 boardImps_ = 0;
    // The texts last shown in the seat, partner and opponents columns, compared to blank repeats.
    // They carry on from one session to the next.
    QString lastSeat_;
    QString lastPartner_;
    QString lastOpponents_;
};

}  // namespace

// Needs UseBoards and an open HTML output beforehand, as the boards come from Env() and the writer
// prints straight into the report. The boards end at the last session of cardSpan_, so SetCardSpan
// has to be called before the card is written.
void cReport::CompetitorScoreCard(const CompetitorPtr& competitor, bool pageBreak)
{
    CompetitorScoreCardWriter(*this, result_, competition_, competitor,
                              scorecard::EventBoards(Env(), cardSpan_.LastSession(competition_), true))
        .Write(pageBreak);
}

}  // namespace qm
