// A team's match scoring: the pair that stands for the team in a session, the other
// members' IMPs merged into its matches, three-team rounds, what does not fit noted
// as anomalies, head-to-head results of level teams and the earlier sessions' totals.
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/competition/VpScaleChoice.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Text.h"
#include "platform/Numbers.h"

namespace qm {

namespace {

const QString kTeamScoringSource = QStringLiteral("cTeam");

// Sessions whose team data exist, for the running totals of earlier sessions.
template <typename F>
qint32 SumOverEarlierSessions(CompetitionTeam& team, int currentSession, F total)
{
    qint32 sum = 0;
    for (int s = 1; s < currentSession; ++s)
        if (const RankingDataPtr data = team.GetSessionScore(s, false))
            sum += total(*data);
    return sum;
}

}  // namespace

void CompetitionTeam::AddAnomaly(const QString& text, int seriousness) const
{
    if (cResult* results = Results())
        if (Anomalies* anomalies = results->services().anomalies)
            anomalies->AddItem(text, static_cast<qint16>(seriousness));
}

CompetitorPtr CompetitionTeam::ScoringMember(int session)
{
    if (Forced()) {
        // The pool's record now: one kept from before may since have left the pool
        // (names entered before the movement was set drop the pairs it does not
        // hold yet), and scoring fills the pool's own record.
        cResult* results = Results();
        if (CompetitorPtr current = results ? results->GetCompetitor(teamNo_, false) : nullptr)
            nsCompetitor_ = std::move(current);
        else
            GetDefaultMembers();
        return nsCompetitor_;
    }
    if (session < 1 || session > static_cast<int>(scoringMembers_.size()))
        return nullptr;
    return scoringMembers_[static_cast<size_t>(session) - 1];
}

void CompetitionTeam::RecordScorer(int session, const CompetitorPtr& scorer)
{
    const auto at = static_cast<size_t>(session) - 1;
    scoringMembers_[at] = scorer;
    if (heldScorers_.size() <= at)
        heldScorers_.resize(at + 1);
    heldScorers_[at] = scorer;
}

CompetitorPtr CompetitionTeam::SessionScorer(int session)
{
    // The run's own record drops the sessions after the one it scored; this one keeps them.
    if (session < 1 || session > static_cast<int>(heldScorers_.size()))
        return nullptr;
    return heldScorers_[static_cast<size_t>(session) - 1];
}

double CompetitionTeam::SessionAdjustments(int session) const
{
    if (session < 1 || session > static_cast<int>(sessionAdjustments_.size()))
        return AdjustmentsTotal();
    return sessionAdjustments_[static_cast<size_t>(session) - 1];
}

RankingDataPtr CompetitionTeam::GetSessionScore(int session, bool cumulative)
{
    if (session < 1 || session > static_cast<int>(scoringMembers_.size()))
        return nullptr;
    const CompetitorPtr& member = scoringMembers_[static_cast<size_t>(session) - 1];
    return member ? member->GetSessionScore(session, cumulative) : nullptr;
}

MatchResultPtr CompetitionTeam::GetMatchResult(int session, int opposingTeam)
{
    return MatchAgainst(GetSessionScore(session, false), opposingTeam);
}

MatchResultPtr CompetitionTeam::MatchAgainst(const RankingDataPtr& data, int opposingTeam)
{
    if (!data || !data->MatchResults)
        return nullptr;
    for (const MatchResultPtr& match : *data->MatchResults)
        if (match->OpposingTeam == opposingTeam)
            return match;
    return nullptr;
}

qint32 CompetitionTeam::VPInEarlierSessions()
{
    cResult* results = Results();
    return results ? SumOverEarlierSessions(*this, results->CurrentSession(),
                                            [](const cRankingData& data) { return data.TotalVP(0); })
                   : 0;
}

qint32 CompetitionTeam::IMPInEarlierSessions()
{
    cResult* results = Results();
    return results ? SumOverEarlierSessions(*this, results->CurrentSession(),
                                            [](const cRankingData& data) { return data.TotalIMP(0); })
                   : 0;
}

int CompetitionTeam::BoardsPlayed(int session)
{
    cIntegerList boards;
    for (const CompetitorPtr& member : GetAllMembers())
        member->AddBoardsPlayedToList(boards, session);
    return boards.Count();
}

cIntegerList CompetitionTeam::ScoreLinesOnBoard(const ResultBoard& board)
{
    cIntegerList lines;
    auto add = [&lines](int line) {
        if (line > 0)
            lines.Add(ToInt16(line, kTeamScoringSource));
    };
    if (Forced()) {
        add(board.ScoreLineContaining(teamNo_, false));
        add(board.ScoreLineContaining(teamNo_, true));
    } else {
        for (const qint16 member : members_.items())
            add(board.ScoreLineContaining(member, false));
    }
    return lines;
}

MatchScoring CompetitionTeam::HowToScoreMatches(int session) const
{
    cResult* results = Results();
    MatchScoring how;
    how.rankOnVPs = results && results->BasicScoringMethod() == BasicScoring::kTeamsVps;
    how.firstSession = session <= 1;
    if (StandardVictoryPoints* vps = results ? results->services().victoryPoints : nullptr) {
        how.vpScore = [vps](double imps, int boards, bool threesome) {
            return vps->GetVPScore(imps, boards, threesome, false);
        };
        how.vpScoreForDraw = [vps](int boards, bool threesome) {
            return vps->GetVPScoreForDraw(boards, threesome, false);
        };
    }
    const cCompetition* competition = competition_;
    auto earlier = [competition](int team, bool vps) -> double {
        auto* other = competition->Team(team).get();
        if (!other)
            return 0;
        return vps ? other->VPInEarlierSessions() : other->IMPInEarlierSessions();
    };
    how.vpInEarlierSessions = [earlier](int team) { return earlier(team, true); };
    how.impInEarlierSessions = [earlier](int team) { return earlier(team, false); };
    return how;
}

void CompetitionTeam::ScoreUp(cIntegerList& threesomeTeams)
{
    cResult* results = Results();
    if (!results)
        return;
    const std::vector<CompetitorPtr> members = GetAllMembers();
    if (members.empty())
        return;
    for (const CompetitorPtr& member : members)
        member->DoFinalTeamsScoring();
    const int s = results->CurrentSession();
    const MovementPtr movement = competition_->GetMovement(competition_->GetTeamsSection(teamNo_, s), s);
    const bool matchPlay = movement && movement->MatchPlay();

    // Later sessions are scored afresh after this one.
    scoringMembers_.resize(static_cast<size_t>(s));
    sessionAdjustments_.resize(static_cast<size_t>(s), 0);
    CompetitorPtr scorer = members.front();
    for (const CompetitorPtr& member : members) {
        if (member->MatchResults(s).size() > 0) {
            scorer = member;
            break;
        }
    }
    RecordScorer(s, scorer);

    scorer->ClearRankingScore();
    const RankingDataPtr event = scorer->RankingScore(-1);
    const RankingDataPtr own = scorer->RankingScore(s);
    for (const RankingDataPtr& data : {event, own})
        if (!data->MatchResults)
            data->MatchResults = std::make_shared<MatchResultCollection>();
    own->MatchResults->clear();
    for (const MatchResultPtr& match : scorer->MatchResults(s))
        own->MatchResults->add(NumberKey(match->OpposingTeam, 0), match->Clone());

    const int n = own->MatchResults->size();
    bool threesome = false;
    bool shortThreesome = false;
    // A match of which no board was played by both teams is none: a team of a
    // three-team round whose third team did not play meets one opponent, and plays a
    // match of two.
    if (matchPlay && n == 2) {
        threesomeTeams.Add(teamNo_);
        threesome = true;
        shortThreesome = !movement->PlaysLongThreesomes();
    } else if (matchPlay && n > 2) {
        AddAnomaly(QStringLiteral("Team ") + TeamIDString() + QStringLiteral(" had more than two ")
                       + QStringLiteral("opponents in ") + SessionTitle(s, false),
                   40);
    }

    // Every other member's IMPs join the session's matches: each match takes the
    // average of the pairs that played it, whatever the scoring method, so every pair
    // weighs the same however many pairs the team has. A pair's IMPs on a board are
    // its opponents' at that table with the sign turned, so both teams of a match
    // average the same IMPs and see one result; the larger count of any one pair
    // would give each team its own.
    struct Sum {
        qint64 plus = 0;
        qint64 minus = 0;
        int pairs = 0;
    };
    std::vector<Sum> sums;
    for (const MatchResultPtr& match : *own->MatchResults)
        sums.push_back(Sum{match->IMPPlus, match->IMPMinus, 1});
    bool sameOpponents = true;
    bool sameLengths = true;
    for (const CompetitorPtr& member : members) {
        if (member == scorer)
            continue;
        const MatchResultCollection& theirs = member->MatchResults(s);
        if (theirs.size() != n)
            sameOpponents = false;
        for (const MatchResultPtr& match : theirs) {
            const int at = own->MatchResults->indexOf(NumberKey(match->OpposingTeam, 0));
            if (at < 0) {
                sameOpponents = false;
                continue;
            }
            cMatchResult& team = *own->MatchResults->items()[static_cast<size_t>(at)];
            if (team.MatchLength != match->MatchLength)
                sameLengths = false;
            Sum& sum = sums[static_cast<size_t>(at)];
            sum.plus += match->IMPPlus;
            sum.minus += match->IMPMinus;
            ++sum.pairs;
        }
    }
    for (size_t i = 0; i < sums.size(); ++i) {
        cMatchResult& team = *own->MatchResults->items()[i];
        team.IMPPlus = RoundToInt16(static_cast<double>(sums[i].plus) / sums[i].pairs, kTeamScoringSource);
        team.IMPMinus = RoundToInt16(static_cast<double>(sums[i].minus) / sums[i].pairs, kTeamScoringSource);
    }
    // The event to date holds the same matches of the session as the session alone.
    event->MatchResults->clear();
    for (int i = 0; i < own->MatchResults->size(); ++i)
        event->MatchResults->add(own->MatchResults->keyAt(i),
                                 own->MatchResults->items()[static_cast<size_t>(i)]->Clone());
    if (!Forced() && !sameOpponents)
        AddAnomaly(QStringLiteral("Members of team ") + TeamIDString()
                       + QStringLiteral(" played different opposing teams ") + QStringLiteral(" in ")
                       + SessionTitle(s, false),
                   40);
    if (!sameLengths)
        AddAnomaly(QStringLiteral("Members of team ") + TeamIDString()
                       + QStringLiteral(" played different numbers of boards ")
                       + QStringLiteral(" against the same team in ") + SessionTitle(s, false),
                   30);

    const RankingDataPtr previous = s > 1 ? scorer->CumulativeScoreTo(s - 1) : nullptr;
    const MatchScoring how = HowToScoreMatches(s);
    // The event to date carries every session's adjustments, each once; the session
    // alone its own.
    const double adjustments = AdjustmentsTotal();
    sessionAdjustments_[static_cast<size_t>(s) - 1] = adjustments;
    double toDate = 0;
    for (const double earlier : sessionAdjustments_)
        toDate += earlier;
    event->ScoreMatches(threesome, shortThreesome, toDate, previous.get(), how);
    own->ScoreMatches(threesome, shortThreesome, adjustments, nullptr, how);
}

void CompetitionTeam::ResolveRRTie(int otherTeam, int session)
{
    auto* other = competition_->Team(otherTeam).get();
    if (!other)
        return;
    for (const bool cumulative : {true, false}) {
        const RankingDataPtr mine = GetSessionScore(session, cumulative);
        const RankingDataPtr theirs = other->GetSessionScore(session, cumulative);
        if (!mine || !theirs || !mine->LevelWith(*theirs))
            continue;
        mine->IMPWithTiers = ToInt16(qint64(mine->IMPWithTiers) + mine->TotalIMP(otherTeam), kTeamScoringSource);
        mine->VPWithTiers = ToInt16(qint64(mine->VPWithTiers) + mine->TotalVP(otherTeam), kTeamScoringSource);
    }
}

}  // namespace qm
