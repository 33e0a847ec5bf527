/*
 * Adapts the competition's teams to the interfaces the scoring run calls. The collection makes an
 * adapter the first time a team is asked for and hands out raw pointers that it keeps owning, so
 * callers must not delete them or use them after it is gone.
 */
#pragma once
// The competition's teams as the scoring run sees them.

#include "program/scoring/ScoringDriver.h"

#include <map>
#include <memory>
#include <vector>

namespace qm {

class cCompetition;
class CompetitionTeam;

class TeamForScoring : public ScoringTeam {
public:
    explicit TeamForScoring(std::shared_ptr<CompetitionTeam> team) : team_(std::move(team)) {}
    int TeamNo() const override;
    void ScoreUp(cIntegerList& threesomes) override;
    void ResolveRRTie(ScoringTeam& other, int session) override;
    CompetitorPtr ScoringMember(int session) override;
    void ClearAdjustments() override;
    bool ApplyAdjustment(const AdjustmentDetails& details) override;

private:
    std::shared_ptr<CompetitionTeam> team_;
};

// Teams the competition did not make itself (other team factories) are left out.
class CompetitionTeamsForScoring : public ScoringTeams {
public:
    explicit CompetitionTeamsForScoring(cCompetition& competition) : competition_(competition) {}
    std::vector<ScoringTeam*> TeamsInSession(int session, int section) override;
    ScoringTeam* FindTeamContaining(int competitorNumber) override;
    bool MatchPlay(int session) const override;

private:
    ScoringTeam* ForTeam(const std::shared_ptr<CompetitionTeam>& team);

    cCompetition& competition_;
    // Each adapter shares ownership of its team, so the address used as key cannot pass to another
    // team while the entry exists.
    std::map<const CompetitionTeam*, std::unique_ptr<TeamForScoring>> adapters_;
};

}  // namespace qm
