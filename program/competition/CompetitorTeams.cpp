// A pair's teams matches: its match results against each opposing team, built from
// the opponents and IMPs of its boards, and the IMP and won/drawn totals of a session.
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/competition/VpScaleChoice.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Keys.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Text.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <cstdlib>
#include <vector>

namespace qm {

namespace {

// Groups a session's boards into matches by opposing team and adds matches up into IMPs, victory
// points and won/drawn counts. DoFinalTeamsScoring rebuilds the current session's MatchResults
// from each board's Opponent and Score, so the scores must be settled before it runs. The totals
// take their matches from the record that RankingScore returns, not from that collection directly.
// Team adjustments go into TeamIMPs or into VictoryPts, depending on BasicScoringMethod, and never
// into both.
const QString kCompetitorTeamsSource = QStringLiteral("cCompetitor");

}  // namespace

const MatchResultCollection& cCompetitor::MatchResults(int session) const
{
    return Session(session).MatchResults;
}

// Compares the signed number, so for team 7 a board holding -7 is left out, although
// DoFinalTeamsScoring puts it in the same match.
cIntegerList cCompetitor::BoardsPlayedAgainstTeam(int team, int session) const
{
    const SessionData& d = Session(session);
    cIntegerList boards;
    for (int b = 1; b <= d.BoardCount(); ++b)
        if (d.Boards[static_cast<size_t>(b)].Opponent == team)
            boards.Add(static_cast<qint16>(b));
    return boards;
}

// Builds one match per opposing team in a single walk over the boards, then drops the matches in
// which no board was played by both teams. Opponents of 7, -7 and 9, with the last board not
// played, leave one match against 7 with a length of 2.
void cCompetitor::DoFinalTeamsScoring()
{
    SessionData& d = Current();
    // Started empty, or a second run would add the same IMPs and boards to the matches again.
    d.MatchResults.clear();
    cIntegerList played;  // the opposing teams of boards played
    for (int b = 1; b <= d.BoardCount(); ++b) {
        const BoardRecord& r = d.Boards[static_cast<size_t>(b)];
        const qint16 drawn = r.Opponent;
        // The sign only matters for the played test below; both signs belong to the same match and
        // share one key.
        const qint16 opponent = static_cast<qint16>(std::abs(drawn));
        if (opponent == 0)
            continue;
        const QString key = NumberKey(opponent, 0);
        MatchResultPtr* found = d.MatchResults.find(key);
        MatchResultPtr match;
        if (found) {
            match = *found;
            // Each board drawn against the team adds to the length, whether or not it was played.
            match->MatchLength = Add16(match->MatchLength, 1, kCompetitorTeamsSource);
            if (b > match->LastBoardInMatch)
                match->LastBoardInMatch = static_cast<qint16>(b);
        } else {
            match = std::make_shared<cMatchResult>();
            match->MatchLength = 1;
            match->LastBoardInMatch = static_cast<qint16>(b);
            match->OpposingTeam = opponent;
            d.MatchResults.add(key, match);
        }
        // Boards hold exact points, but a match adds up whole IMPs, so each board is rounded by
        // itself before it is added.
        match->AddIMP(RoundToInt16(r.Score.ToDouble(), kCompetitorTeamsSource));
        // Played by both teams: at this table and at one of theirs.
        if (drawn > 0 && ScoreKind(r.Code) != kKindDidNotPlay)
            played.Add(opponent);
    }
    // The teams are gathered first and removed afterwards, so that the collection does not change
    // while it is being walked.
    std::vector<qint16> unplayed;
    for (const MatchResultPtr& match : d.MatchResults)
        if (!played.Contains(match->OpposingTeam))
            unplayed.push_back(match->OpposingTeam);
    for (const qint16 team : unplayed)
        d.MatchResults.remove(NumberKey(team, 0));
}

namespace {

// The sum over the matches of the session's ranking, or over every session to the
// current one for -1.
template <typename F>
double SumOverMatches(cCompetitor& competitor, int session, int currentSession, F value)
{
    // Each inner call gets a real session number, so the recursion is one level deep. A session
    // without a ranking record, or whose record has no matches, adds 0.
    if (session == -1) {
        double total = 0;
        for (int s = 1; s <= currentSession; ++s)
            total += SumOverMatches(competitor, s, currentSession, value);
        return total;
    }
    const RankingDataPtr ranking = competitor.RankingScore(session);
    double total = 0;
    if (ranking && ranking->MatchResults)
        for (const MatchResultPtr& match : *ranking->MatchResults)
            total += value(*match);
    return total;
}

}  // namespace

double cCompetitor::TeamIMPPlus(int session)
{
    return SumOverMatches(*this, session, results_->CurrentSession(),
                          [](const cMatchResult& match) { return double(match.IMPPlus); });
}

double cCompetitor::TeamIMPMinus(int session)
{
    return SumOverMatches(*this, session, results_->CurrentSession(),
                          [](const cMatchResult& match) { return double(match.IMPMinus); });
}

// Counts matches from the ranking's text lists, reading the number before the first slash of each
// item. In teams "2/5,0/7,x" gives "1/1", with x skipped; in Swiss pairs a draw is 50, so "62,50"
// also gives "1/1". Any other number counts as won, so the lists must not hold lost matches.
QString cCompetitor::WonDrawn(int session)
{
    const RankingDataPtr ranking = RankingScore(session);
    int won = 0;
    int drawn = 0;
    if (ranking) {
        const QString joined = JoinWithSeparator(ranking->MatchesWon, ranking->ThreesomesWon, QStringLiteral(","));
        const int drawScore = competition().IsSwissPairs() ? 50 : 0;
        if (!joined.isEmpty()) {
            for (const QString& item : joined.split(u',')) {
                bool ok = false;
                const double score = item.section(u'/', 0, 0).trimmed().toDouble(&ok);
                if (!ok)
                    continue;  // not a match score: neither won nor drawn
                if (score == drawScore)
                    ++drawn;
                else
                    ++won;
            }
        }
    }
    return QString::number(won) + u'/' + QString::number(drawn);
}

// Null in a competition that is not for teams, and also when no team contains this pair, so
// callers must test it.
TeamPtr cCompetitor::Team() const
{
    const cCompetition& c = competition();
    return c.IsTeams() ? c.FindTeamContaining(SectionAndNumber) : nullptr;
}

// Falls back in steps: the team's own name, then "Team" with its number. A forced Mitchell uses
// the bare number, other movements the formatted identity. Outside teams competitions it is the
// pair's own name.
QString cCompetitor::TeamName(bool fullNames, bool) const
{
    const cCompetition& c = competition();
    if (!c.IsTeams())
        return Name(fullNames, false, false);
    const TeamPtr team = c.FindTeamContaining(SectionAndNumber);
    if (!team)
        return QStringLiteral("Unknown team");
    QString name = team->GetName(false);
    if (!name.isEmpty())
        return name;
    if (c.ForcedMitchell())
        return QStringLiteral("Team ") + QString::number(team->TeamNo());
    return QStringLiteral("Team ") + c.CompetitorIDString(team->TeamNo(), false, 0, QString());
}

double cCompetitor::TeamAdjustments(int session) const
{
    if (const TeamPtr team = Team())
        return team->SessionAdjustments(session);
    // Without a team there is nothing to adjust; the director hears of it once.
    if (Anomalies* anomalies = results_->services().anomalies) {
        // The text itself serves as the key: the pair's identity is in it, so asking for several
        // sessions finds the same item and adds no second one.
        const QString text = QStringLiteral("Pair ") + IDString(0) + QStringLiteral(" belongs to no team");
        for (const AnomalyItem& item : anomalies->Items())
            if (item.text == text)
                return 0;
        anomalies->AddItem(text, 30);
    }
    return 0;
}

// For -1 it calls itself per session instead of leaving that to SumOverMatches, because each
// session has its own adjustments to add.
double cCompetitor::TeamIMPs(int session)
{
    if (session == -1) {
        double total = 0;
        for (int s = 1; s <= results_->CurrentSession(); ++s)
            total += TeamIMPs(s);
        return total;
    }
    double total = SumOverMatches(*this, session, results_->CurrentSession(),
                                  [](const cMatchResult& match) { return double(match.TotalIMP()); });
    if (competition().IsTeams() && results_->BasicScoringMethod() == BasicScoring::kTeamsImps)
        total += TeamAdjustments(session);
    return total;
}

// Teams add up the victory points of their matches; others have their session percentage, before
// handicap, converted by the victory point service, which must then be present. For -1 the
// whole-number results of the sessions are added, so rounding happens per session and not on the
// grand total.
int cCompetitor::VictoryPts(int session)
{
    if (session == -1) {
        qint16 total = 0;
        for (int s = 1; s <= results_->CurrentSession(); ++s)
            total = Add16(total, static_cast<qint16>(VictoryPts(s)), kCompetitorTeamsSource);
        return total;
    }
    if (!competition().IsTeams()) {
        StandardVictoryPoints* vps = results_->services().victoryPoints;
        if (!vps)
            throw Error::Runtime(err::ObjectNotSet, kCompetitorTeamsSource);
        return vps->GetVPScore(Percentage(session, false), 24, false, false);
    }
    double total = SumOverMatches(*this, session, results_->CurrentSession(),
                                  [](const cMatchResult& match) { return double(match.VPScore); });
    // The adjustment is added before rounding, so its fraction counts: 12.4 with -0.5 is 11.9 and
    // ends as 12.
    if (results_->BasicScoringMethod() == BasicScoring::kTeamsVps)
        total = RoundHalfEven(total + TeamAdjustments(session));
    return RoundToInt16(total, kCompetitorTeamsSource);
}

}  // namespace qm
