#pragma once
// Real teams for tests: a team of a competition with a given number, member pairs
// and name, and a team's members as a plain list.

#include "program/competition/Competition.h"
#include "program/competition/Team.h"
#include "tests/support/FakeMovement.h"

#include <QString>

#include <memory>
#include <vector>

namespace qm {

// The team's member pairs, ascending.
inline std::vector<int> MembersOf(const CompetitionTeam& team)
{
    const cIntegerList numbers = team.MemberNumbers();
    return std::vector<int>(numbers.items().begin(), numbers.items().end());
}

// Replaces the team's members (a forced-Mitchell team has none to replace).
inline void SetMembers(CompetitionTeam& team, const std::vector<int>& members)
{
    for (const int old : MembersOf(team))
        team.Remove(old);
    for (const int member : members)
        team.Add(member);
}

// A team of the competition, not yet in its list.
inline std::shared_ptr<CompetitionTeam> MakeTeam(const cCompetition& competition, int number,
                                                 const std::vector<int>& members, const QString& name = QString())
{
    auto team = std::make_shared<CompetitionTeam>(competition);
    team->SetTeamNo(number);
    SetMembers(*team, members);
    team->SetName(name);
    return team;
}

// A teams event of two sections in session 1: section A holds teams 1 to teamsA of two
// pairs, section B the teams numbered as given, with their default members (4, 5 ...
// when numbers run on across sections, 1001, 1002 ... when each section numbers from 1).
inline void TwoSectionTeams(cCompetition& competition, int teamsA, bool unique, const std::vector<int>& teamsB)
{
    competition.SetFormat(false, false, 2, teamsA);
    competition.SetUniqueNumbersAcrossSections(unique);
    competition.MakeSureSectionExists(1, 2);
    competition.SetMovement(2, 1, FakeMovement::Pairs(4, 1));
    for (const int number : teamsB) {
        std::shared_ptr<CompetitionTeam> team = competition.NewTeam();
        team->SetTeamNo(number);
        team->GetDefaultMembers();
        competition.AddTeam(team);
    }
}

}  // namespace qm
