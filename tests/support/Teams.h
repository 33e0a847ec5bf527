#pragma once
// Real teams for tests: a team of a competition with a given number, member pairs
// and name, and a team's members as a plain list.

#include "program/competition/Competition.h"
#include "program/competition/Team.h"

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

}  // namespace qm
