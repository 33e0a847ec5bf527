/*
 * Wraps the competition's teams in adapters that pass the scoring run's calls on to the real team.
 * The session list and the lookup by competitor number both go through ForTeam, so a team keeps
 * one adapter however it is reached.
 */
#include "program/scoring/TeamsForScoring.h"

#include "program/competition/Competition.h"
#include "program/competition/Team.h"

#include <algorithm>

namespace qm {

int TeamForScoring::TeamNo() const
{
    return team_->TeamNo();
}

void TeamForScoring::ScoreUp(cIntegerList& threesomes)
{
    team_->ScoreUp(threesomes);
}

void TeamForScoring::ResolveRRTie(ScoringTeam& other, int session)
{
    team_->ResolveRRTie(other.TeamNo(), session);
}

CompetitorPtr TeamForScoring::ScoringMember(int session)
{
    return team_->ScoringMember(session);
}

void TeamForScoring::ClearAdjustments()
{
    team_->ClearAdjustments();
}

bool TeamForScoring::ApplyAdjustment(const AdjustmentDetails& details)
{
    return team_->ApplyAdjustment(details.Kind, details.Amount, details.Position);
}

ScoringTeam* CompetitionTeamsForScoring::ForTeam(const std::shared_ptr<CompetitionTeam>& team)
{
    // A team not met before gets a null entry from the lookup, which the next step fills; later
    // calls find the same adapter.
    std::unique_ptr<TeamForScoring>& adapter = adapters_[team.get()];
    if (!adapter)
        adapter = std::make_unique<TeamForScoring>(team);
    return adapter.get();
}

std::vector<ScoringTeam*> CompetitionTeamsForScoring::TeamsInSession(int session, int section)
{
    std::vector<std::shared_ptr<CompetitionTeam>> teams;
    // Section 0 takes the competition's own teams without looking at the session; otherwise the
    // team's number must belong to that section in that session.
    for (const TeamPtr& team : competition_.AllTeams)
        if (auto own = std::dynamic_pointer_cast<CompetitionTeam>(team))
            if (section == 0 || competition_.GetPlayersSection(own->TeamNo(), session) == section)
                teams.push_back(own);
    std::stable_sort(teams.begin(), teams.end(),
                     [](const auto& a, const auto& b) { return a->TeamNo() < b->TeamNo(); });
    std::vector<ScoringTeam*> list;
    for (const auto& team : teams)
        list.push_back(ForTeam(team));
    return list;
}

ScoringTeam* CompetitionTeamsForScoring::FindTeamContaining(int competitorNumber)
{
    auto own = std::dynamic_pointer_cast<CompetitionTeam>(competition_.FindTeamContaining(competitorNumber));
    return own ? ForTeam(own) : nullptr;
}

bool CompetitionTeamsForScoring::MatchPlay(int session) const
{
    // Section 1 answers for the whole session, and a session without a movement there counts as
    // not match play.
    const MovementPtr movement = competition_.GetMovement(1, session);
    return movement && movement->MatchPlay();
}

}  // namespace qm
