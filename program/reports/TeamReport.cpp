// The score card of a team of a teams event, and of a pair of such an event that
// plays for a team: board by board where each member sat, whom the team met, the
// contract and score each member had, its IMPs and the team's, the match totals,
// the totals over every match, the director's adjustments and the final score.
// Also the pages of a set of teams.

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/RankingData.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/competition/TeamSpan.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/reports/Report.h"
#include "program/reports/ReportTeamMemberInfo.h"
#include "program/reports/ReportText.h"
#include "program/reports/ScoreCardColumns.h"
#include "program/reports/ScoreCardParts.h"
#include "program/scoring/Adjustments.h"
#include "program/scoring/Board.h"

#include <QDir>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace qm {
namespace {

// "+3" for a number above 0; 0 and negatives as they are.
QString TeamCardSignedNumber(double value)
{
    // Only the plus has to be added, as the number's own text brings the minus: 3 gives "+3", -3
    // stays "-3".
    return (value > 0 ? QStringLiteral("+") : QString()) + GeneralNumberText(value);
}

// "Team 3: Aces", or "Team 3" without a name; section B's team 3 is B3 under section letters.
QString TeamCardTeamText(const CompetitionTeam& team)
{
    const QString name = team.GetName(true).trimmed();
    return QStringLiteral("Team ") + team.TeamIDString() + (name.isEmpty() ? QString() : QStringLiteral(": ") + name);
}

// Writes one team layout card into the report's open file. Every figure of the team
// (its matches, adjustments and final score) is read for the card's span of sessions.
class TeamScoreCardWriter {
public:
    // The team pointer is moved into team_, so an initialiser that needs the team must read the
    // member, not the parameter. The span ends at the last session of the report's card span,
    // which then bounds members, matches and adjustments alike.
    TeamScoreCardWriter(cReport& report, cResult& result, cCompetition& competition, TeamPtr team, bool teamCard,
                        bool victoryPointsOption)
        : report_(report), result_(result), competition_(competition), team_(std::move(team)), teamCard_(teamCard),
          victoryPointsOption_(victoryPointsOption), span_(competition, report.CardSpan().LastSession(competition))
    {}

    // Runs the card from top to bottom. Columns and members have to be settled before the heading,
    // because the heading's cells and every later colspan are worked out from them. The competitor
    // is used only on a pair's card; a team's card finds its own members.
    void Write(const CompetitorPtr& competitor, const std::vector<const cBoard*>& boards, bool pageBreak)
    {
        ChooseColumns();
        if (teamCard_)
            CollectMembers();
        else
            AddMember(competitor);
        Heading(pageBreak);
        std::vector<const cBoard*> shown;
        // A first pass finds the boards that will get a row, since the session rows are built from
        // that whole list. It leaves lines_ at the last board looked at, which is why the loop
        // below calls FindMembersLines again before BoardRow reads lines_.
        for (const cBoard* board : boards)
            if (board->ScoredUp() && FindMembersLines(*board))
                shown.push_back(board);
        scorecard::SessionRows sessions(shown);
        for (const cBoard* board : boards) {
            if (board->ScoredUp() && FindMembersLines(*board)) {
                sessions.Before(report_, *board, columns_.TotalWidth(Members()));
                BoardRow(*board);
            }
            // Called for boards without a row too, so a match still gets its total when its last
            // board was not scored up or no member has a line on it.
            MatchEnd(*board);
        }
        TotalsRow();
        if (columns_.matchScoring)
            AdjustmentsAndFinalScore();
        report_.Print(QStringLiteral("</table>"), true);
        if (static_cast<int>(result_.BasicScoringMethod()) == 0 && team_)
            if (const CompetitorPtr scorer = span_.Scorer(*team_, span_.LastSession()))
                scorecard::ClosingParagraph(report_, competition_, *scorer);
    }

private:
    void ChooseColumns()
    {
        ScoreCardEvent event;
        event.teams = true;
        event.individual = competition_.Individual();
        event.mitchell = result_.Mitchell();
        event.basicScoringMethod = static_cast<int>(result_.BasicScoringMethod());
        event.pairsPerTeam = competition_.PairsPerTeam();
        event.teamsScoringMethod = competition_.TeamsScoringMethod;
        event.victoryPointsOption = victoryPointsOption_;
        event.teamCard = teamCard_;
        columns_ = ScoreCardColumns::Choose(event);
    }

    // Leaves out a null competitor and one that is already a member. New members go to the end,
    // which fixes the order of their columns on the card.
    void AddMember(const CompetitorPtr& competitor)
    {
        if (!competitor)
            return;
        for (const cReportTeamMemberInfo& member : members_)
            if (member.Competitor == competitor)
                return;
        cReportTeamMemberInfo member;
        member.Competitor = competitor;
        members_.push_back(std::move(member));
    }

    // Each pair the team selected in a session of the card's span, in order of first
    // selection; a team numbered as its two pairs, those two.
    void CollectMembers()
    {
        // A team of two pairs under one number (North-South and East-West): both are
        // its members, the East-West pair second.
        if (competition_.ForcedMitchell()) {
            for (const bool eastWest : {false, true})
                AddMember(result_.MakeSureCompetitorExists(team_->TeamNo(), eastWest));
            return;
        }
        // A slot that gives 0 has nobody selected and is passed over. If session 1 has pairs 5 and
        // 6 and session 2 has 6 and 9, the members are 5, 6 and 9, and pair 6 has one set of
        // columns for both sessions.
        for (int session = 1; session <= span_.LastSession(); ++session)
            for (int slot = 1; slot <= competition_.PairsPerTeam(); ++slot)
                if (const int number = team_->PlayerSelected(session, slot))
                    AddMember(result_.MakeSureCompetitorExists(number, false));
    }

    int Members() const { return static_cast<int>(members_.size()); }
    int MemberSpan() const { return columns_.MemberSpan(Members()); }

    void Heading(bool pageBreak)
    {
        report_.Print((pageBreak ? QStringLiteral("<h1 style=\"page-break-before:always\">") : QStringLiteral("<h1>"))
                          + scorecard::HeadingTitle(competition_) + QStringLiteral("</h1>"),
                      true);
        report_.Print(QStringLiteral("<table border=1>"), true);
        QStringList names;
        for (const cReportTeamMemberInfo& member : members_)
            names << member.Competitor->Name(false, false, false);
        // A pair's card may have no team; the team's place in the heading is then an empty text.
        report_.Print(columns_.TeamHeadingRow(team_ ? TeamCardTeamText(*team_) : QString(), names)
                          + columns_.ColumnHeadingRow(Members()),
                      false);
    }

    // Each member's line on the board (0 for none); false when no member has one.
    bool FindMembersLines(const cBoard& board)
    {
        // Besides answering, this refills lines_ with one entry per member, in the order of
        // members_. FillFromLines depends on that for the same board, so the two calls belong
        // together. The loop doesn't stop at the first hit, because each member needs its entry.
        bool any = false;
        lines_.clear();
        for (const cReportTeamMemberInfo& member : members_) {
            lines_.push_back(board.ScoreLineContaining(member.Competitor->SectionAndNumber, member.Competitor->IsEW));
            any = any || lines_.back() != 0;
        }
        return any;
    }

    // Board lines in order, each member on its own line.
    void FillFromLines(const cBoard& board)
    {
        std::vector<std::pair<int, size_t>> order;
        for (size_t m = 0; m < members_.size(); ++m)
            if (lines_[m] != 0)
                order.emplace_back(lines_[m], m);
        std::sort(order.begin(), order.end());
        for (const auto& [i, m] : order) {
            cReportTeamMemberInfo& member = members_[m];
            int partner = 0;
            const int seat = scorecard::SeatOn(competition_, board, i, *member.Competitor, partner);
            // Seat 0 means no seat was found for the member on this line, so nothing is filled in
            // and the member adds no IMPs.
            if (seat == 0)
                continue;
            scorecard::FillMember(result_, competition_, board, i, seat, member);
            // An opponent without a team leaves the team found on an earlier line in place.
            if (member.Opponent)
                if (const TeamPtr team = member.Opponent->Team())
                    opponentTeam_ = team;
            if (columns_.impPair)
                AddBoardImps(member.Points());
        }
    }

    // The board's IMPs for the team, and the running tally.
    void AddBoardImps(double points)
    {
        const TeamsScoring method = competition_.TeamsScoringMethod;
        // Cross IMPs add up the members' points; the other methods let each member's points
        // replace those before. Points of 5 and then -2 leave 3 under cross IMPs and -2 otherwise.
        // Each step is rounded, halves going to the even number, so 2.5 becomes 2.
        boardImps_ =
            static_cast<qint16>(RoundHalfEven(method == TeamsScoring::kCrossImp ? boardImps_ + points : points));
        if (method == TeamsScoring::kOppositeNumber && teamCard_)
            imps_.SetTo(static_cast<qint16>(RoundHalfEven(points)));
        else
            imps_.Add(boardImps_);
    }

    void BoardRow(const cBoard& board)
    {
        // What belongs to one board is cleared before the lines are read; otherwise a board
        // without an opposing team would show the team of the board before, and the board's IMPs
        // would start from an old figure.
        for (cReportTeamMemberInfo& member : members_)
            member.NewBoard();
        opponentTeam_.reset();
        boardImps_ = 0;
        FillFromLines(board);
        // match_ changes only when a match is found, so a board without an opposing team leaves
        // the match in hand open. MatchEnd prints and closes it.
        if (team_ && opponentTeam_)
            if (const MatchResultPtr match = span_.Match(*team_, board.SessionNo, opponentTeam_->TeamNo()))
                match_ = match;
        bool someonePlayed = false;
        for (const cReportTeamMemberInfo& member : members_)
            someonePlayed = someonePlayed || member.PlayedThisBoard();
        if (someonePlayed) {
            const bool newOpponent = LeadCells(board);
            // The members share one answer on whether the opponent is new. LeadCells has already
            // stored the new name by then, so asking a second time would say no.
            for (cReportTeamMemberInfo& member : members_)
                MemberCells(board, member, newOpponent);
            if (columns_.impPair)
                report_.PrintIMPCells(boardImps_);
            // Victory points belong to a match, not to a board; the cell is left blank here and
            // filled on the Match Total row.
            if (columns_.victoryPoints)
                report_.Print(QStringLiteral("<td>&nbsp;</td>"), true);
        } else {
            // The board's own cell takes one column and the text spans the others: with 9 columns
            // in all, the colspan is 8.
            report_.Print(QStringLiteral("<tr><td>") + board.BoardDisplayString() + QStringLiteral("</td><td colspan=")
                              + QString::number(columns_.TotalWidth(Members()) - 1)
                              + QStringLiteral(">Not Played</td>"),
                          true);
        }
        report_.Print(QStringLiteral("</tr>"), true);
    }

    // The board, the seat of a pair's own card and the opposing team; true when the
    // team meets a new opponent.
    bool LeadCells(const cBoard& board)
    {
        QString row = QStringLiteral("<tr><td>") + board.BoardDisplayString() + QStringLiteral("</td>");
        // There is at least one member here, because a board gets a row only after
        // FindMembersLines has found a member's line on it.
        const cReportTeamMemberInfo& first = members_.front();
        if (columns_.seat) {
            QString seat = board.CompSeatString(*first.Competitor);
            if (seat != lastSeat_)
                lastSeat_ = seat;
            else if (first.Opponent && first.Opponent->IDAndName() == lastOpponents_)
                seat.clear();
            row += QStringLiteral("<td>") + HtmlText(seat) + QStringLiteral("</td>");
        }
        // A board without an opposing team gives an empty name, and that is remembered as well.
        // The next board against a team therefore counts as a new opponent and names the team
        // again, even if it is the same one as before.
        QString opponents = opponentTeam_ ? TeamCardTeamText(*opponentTeam_) : QString();
        const bool newOpponent = opponents != lastOpponents_;
        if (newOpponent)
            lastOpponents_ = opponents;
        else
            opponents.clear();
        report_.Print(row + QStringLiteral("<td>") + HtmlText(opponents) + QStringLiteral("</td>"), true);
        return newOpponent;
    }

    // A text shown only when it differs from the last one shown.
    static QString Changed(const QString& text, QString& last)
    {
        // The caller's memory is passed by reference and updated here. Texts NS, NS, EW in turn
        // give NS, an empty cell, EW.
        if (text == last)
            return QString();
        last = text;
        return text;
    }

    void MemberCells(const cBoard& board, cReportTeamMemberInfo& member, bool newOpponent)
    {
        // Forgetting what was last shown makes the seat and the player appear again at the start
        // of each new opponent, even when neither has changed.
        if (newOpponent) {
            member.LastSat.clear();
            member.LastPlayed.clear();
        }
        QString row;
        // Only a WhereSat of 2 is written as EW; any other value gives NS.
        if (columns_.memberSeatAndPlayer)
            row +=
                QStringLiteral("<td>")
                + HtmlText(Changed(member.WhereSat == 2 ? QStringLiteral("EW") : QStringLiteral("NS"), member.LastSat))
                + QStringLiteral("</td><td>")
                + HtmlText(Changed(member.Competitor->Name(false, false, false), member.LastPlayed))
                + QStringLiteral("</td>");
        const bool played = member.PlayedThisBoard();
        QString pointsCell = played ? FormatScoreValue(competition_, member.Points(), false,
                                                       static_cast<int>(result_.BasicScoringMethod()) != 0,
                                                       competition_.RoundingDecimals())
                                    : QStringLiteral("&nbsp;");
        // A team's card leaves an award's score empty; a pair's names the award.
        QString score;
        if (teamCard_) {
            // toInt reports through number whether the text is a whole number. A score that isn't
            // one goes out as it stands; testing the value alone would not do, as a failed
            // conversion returns 0.
            bool number = false;
            const int value = member.Score.toInt(&number);
            score = number && value == nsscore::kAwarded ? QString() : HtmlText(member.Score);
        } else {
            score = scorecard::AwardText(competition_, *member.Competitor, board, member.Score, pointsCell);
        }
        row += QStringLiteral("<td>") + HtmlText(member.ContractEtc) + QStringLiteral("</td><td align=\"right\">")
               + score + QStringLiteral("</td>");
        if (columns_.pointsAndPercent)
            row += QStringLiteral("<td align=\"right\">") + pointsCell + QStringLiteral("</td><td align=\"center\">")
                   + report_.PercentOfTopText(pointsCell, board.SessionNo) + QStringLiteral("</td>");
        report_.Print(row, false);
        if (columns_.memberImps) {
            // A member that missed the board shows no IMPs (its points are an
            // earlier board's).
            if (played)
                report_.PrintIMPCells(static_cast<int>(RoundHalfEven(member.Points())));
            else
                report_.Print(QStringLiteral("<td>&nbsp;</td><td>&nbsp;</td>"), false);
        }
    }

    // Prints the match total under the match's last board and closes the match. It does nothing
    // while no match is open, when the columns have no match scoring, or before that last board.
    // It must follow BoardRow for the same board, since BoardRow is what sets match_.
    void MatchEnd(const cBoard& board)
    {
        if (!match_ || !columns_.matchScoring || board.boardNo != match_->LastBoardInMatch)
            return;
        QString row = QStringLiteral("<tr><td colspan=") + QString::number(MemberSpan())
                      + QStringLiteral(" align=\"right\"><b>Match Total</b></td><td align=\"right\"><b>")
                      + QString::number(match_->IMPPlus) + QStringLiteral("</b></td><td align=\"right\"><b>")
                      + QString::number(match_->IMPMinus) + QStringLiteral("</b></td>");
        if (columns_.victoryPoints)
            row += QStringLiteral("<td align=\"right\"><b>") + QString::number(match_->VPScore)
                   + QStringLiteral("</b></td>");
        report_.Print(row + QStringLiteral("</tr>"), true);
        // The members start afresh for the next match only after the total has been printed.
        for (cReportTeamMemberInfo& member : members_)
            member.NewMatch();
        // With the match dropped, its total can't be printed a second time; the next board row
        // that finds a match opens it again.
        match_.reset();
    }

    // The team's matches of every session of the card's span, from the pair that
    // stands for it.
    void TallyMatches()
    {
        // The board rows have already added to this tally. It is cleared so that the totals come
        // from the match results alone and no board counts twice.
        imps_.Zeroise();
        victoryPoints_ = 0;
        if (!team_)
            return;
        for (int session = 1; session <= span_.LastSession(); ++session) {
            // A session for which the team has no data or no match results adds nothing, and the
            // sessions after it are still read.
            const RankingDataPtr data = span_.SessionData(*team_, session, false);
            if (!data || !data->MatchResults)
                continue;
            for (const MatchResultPtr& match : *data->MatchResults) {
                imps_.Add(match->IMPPlus);
                // The IMPs lost go in as a negative number: a match of 30 to 12 adds 30 and then
                // -12, so the sign tells the tally which side they belong to.
                imps_.Add(static_cast<qint16>(-match->IMPMinus));
                victoryPoints_ = static_cast<qint16>(victoryPoints_ + match->VPScore);
            }
        }
    }

    void TotalsRow()
    {
        // Has to come before the row is built, which reads imps_. AdjustmentsAndFinalScore uses
        // the same imps_ and victoryPoints_ without tallying again, so it must run after this
        // method.
        TallyMatches();
        QString row = QStringLiteral("<tr>");
        if (columns_.memberImps) {
            row += QStringLiteral("<td align=right colspan=") + QString::number(columns_.Lead())
                   + QStringLiteral("><b>Totals</b></td>");
            // Each member fills exactly its own columns: a blank over all but two, then IMPs for
            // and IMPs against. With a member width of 6 the blank spans 4.
            for (const cReportTeamMemberInfo& member : members_)
                row += QStringLiteral("<td colspan=") + QString::number(columns_.MemberWidth() - 2)
                       + QStringLiteral(">&nbsp;</td><td align=\"right\">")
                       + QString::number(member.ResultContribution.IMPFor())
                       + QStringLiteral("</td><td align=\"right\">")
                       + QString::number(member.ResultContribution.IMPAgainst()) + QStringLiteral("</td>");
        } else {
            row += QStringLiteral("<td colspan=") + QString::number(MemberSpan())
                   + QStringLiteral(" align=right><b>Total for all matches:</b></td>");
        }
        // A zero tally takes one cell across both IMP columns; any other takes a cell for each
        // side. Both ways fill two columns.
        if (columns_.impPair)
            row += imps_.IsZero() ? QStringLiteral("<td colspan=2><b>0</b></td>")
                                  : QStringLiteral("<td align=\"right\"><b>") + QString::number(imps_.IMPFor())
                                        + QStringLiteral("</b></td><td align=\"right\"><b>")
                                        + QString::number(imps_.IMPAgainst()) + QStringLiteral("</b></td>");
        if (columns_.victoryPoints)
            row += QStringLiteral("<td>&nbsp;</td>");
        report_.Print(row, true);
        report_.Print(QStringLiteral("</tr>"), true);
    }

    // The wording of an adjustment at its place in the event's list.
    QString AdjustmentReason(int position) const
    {
        // The cast gives null for a missing list as well as for one of another type, and the
        // reason is then empty. The adjustment's row is still printed with its amount handled as
        // usual.
        const auto* list = dynamic_cast<const cAdjustments*>(result_.services().adjustments);
        const cAdjustmentDetails* adjustment = list ? list->Adjustment(position) : nullptr;
        return adjustment ? adjustment->ReasonString(result_, false) : QString();
    }

    void AdjustmentsAndFinalScore()
    {
        // Under scoring method 4 adjustments count as victory points, under the others as IMPs.
        // This one test steers both the column of each adjustment and the final sums below.
        const bool vpMethod = static_cast<int>(result_.BasicScoringMethod()) == 4;
        const QString lead =
            QStringLiteral("<tr><td colspan=") + QString::number(MemberSpan()) + QStringLiteral(" align=\"right\"><b>");
        // The adjustments of the team's pairs in the card's sessions, from the event's
        // list: the team's own holds those of the session scored last alone.
        const std::vector<TotalAdjustmentEntry> adjustments =
            team_ ? span_.Adjustments(*team_) : std::vector<TotalAdjustmentEntry>();
        for (const TotalAdjustmentEntry& adjusted : adjustments) {
            const QString amount = TeamCardSignedNumber(adjusted.amount);
            QString row = lead + HtmlText(AdjustmentReason(adjusted.position)) + QStringLiteral("</b></td>");
            if (vpMethod) {
                row += QStringLiteral("<td colspan=2 align=\"center\"><b>&nbsp;</b></td>");
                if (columns_.victoryPoints)
                    row += QStringLiteral("<td align=\"right\"><b>") + amount + QStringLiteral("</b></td>");
            } else {
                row += QStringLiteral("<td colspan=2 align=\"center\"><b>") + amount + QStringLiteral("</b></td>");
            }
            report_.Print(row + QStringLiteral("</tr>"), true);
        }
        // The total is rounded once, halves to the even number, while the rows above show each
        // amount unrounded. Rounding each amount first could give another sum: two adjustments of
        // 0.5 would each become 0, but their total of 1 stays 1.
        const int adjustment = team_ ? static_cast<int>(RoundHalfEven(span_.AdjustmentsTotal(*team_))) : 0;
        // The adjustment goes into one of the two sums only. With 18 IMPs, 12 victory points and
        // an adjustment of -3, the final score is 15 IMPs and 12 points, or 18 IMPs and 9 points
        // under method 4.
        const int finalImps = imps_.IMPTotal() + (vpMethod ? 0 : adjustment);
        const int finalVps = victoryPoints_ + (vpMethod ? adjustment : 0);
        QString row = lead + report_.CardSpan().FigureTitle(competition_, QStringLiteral("Score"))
                      + QStringLiteral(":</b></td><td colspan=2 align=\"center\"><b>") + TeamCardSignedNumber(finalImps)
                      + QStringLiteral("</b></td>");
        if (columns_.victoryPoints)
            row += QStringLiteral("<td align=\"right\"><b>") + QString::number(finalVps) + QStringLiteral("</b></td>");
        report_.Print(row + QStringLiteral("</tr>"), true);
    }

    cReport& report_;
    cResult& result_;
    cCompetition& competition_;
    // Null on the card of a pair that has no team. Methods that read the team's matches,
    // adjustments or name test for this first.
    TeamPtr team_;
    bool teamCard_;
    bool victoryPointsOption_;
    TeamSpan span_;
    ScoreCardColumns columns_;
    std::vector<cReportTeamMemberInfo> members_;
    std::vector<int> lines_;  // by member, on the board in hand
    // The team met on the board in hand; cleared for each board row.
    TeamPtr opponentTeam_;
    // The match in progress. Unlike opponentTeam_ it lasts from board to board, until MatchEnd has
    // printed its total.
    MatchResultPtr match_;
    cIMPScore imps_;
    qint16 boardImps_ = 0;
    qint16 victoryPoints_ = 0;
    // This and lastOpponents_ hold what the lead cells showed last, so that a repeated text can be
    // left blank.
    QString lastSeat_;
    QString lastOpponents_;
};

}  // namespace

void cReport::TeamScoreCard(int teamNo, const CompetitorPtr& competitor, bool pageBreak)
{
    // A team number of 1 or more asks for that team's card, and the competitor is then not used to
    // find the team. A lower number asks for the competitor's own card.
    const bool teamCard = teamNo >= 1;
    TeamPtr team = teamCard ? competition_.Team(teamNo) : competitor ? competitor->Team() : TeamPtr();
    // Only a team's card insists on a team. A pair's card goes on without one, leaving out the
    // team's name, matches and adjustments.
    if (teamCard && !team)
        throw Error(kUserError, QStringLiteral("cReport"),
                    QStringLiteral("There is no team ") + QString::number(teamNo));
    // The boards run up to the same last session as the writer's own span, so the board rows and
    // the totals cover the same sessions.
    TeamScoreCardWriter(*this, result_, competition_, std::move(team), teamCard, Option(QStringLiteral("SV")))
        .Write(competitor, scorecard::EventBoards(Env(), cardSpan_.LastSession(competition_), false), pageBreak);
}

std::vector<int> cReport::TeamsOfSession() const
{
    std::vector<int> all;
    for (const TeamPtr& team : competition_.TeamsByNumber(result_.CurrentSession(), 0))
        all.push_back(team->TeamNo());
    return all;
}

void cReport::GenerateTeamsReports(const QString& folder, const std::vector<int>* teams, std::vector<QString>* files,
                                   const QString& prefix)
{
    // A null list means every team of the current session, while an empty list means no team and
    // writes nothing.
    const std::vector<int> all = teams ? std::vector<int>() : TeamsOfSession();
    for (const int teamNo : teams ? *teams : all) {
        const QString path = QDir(folder).filePath(TeamPageFileName(static_cast<qint16>(teamNo), prefix));
        // The returned name is what goes into the list of files, rather than the path asked for.
        // Pages are written in the order of the list, and a caller that passes no files list still
        // gets them all.
        const QString written = DoResultReportInSet(path, teamNo, nullptr);
        if (files)
            files->push_back(written);
    }
}

}  // namespace qm
