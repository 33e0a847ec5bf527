#!/usr/bin/env bash
# scripts/check-team-sections over a small tree of its own: a team's number split with
# the competitors' rule anywhere in the program fails it and is named; the team rule's
# own fallback, pairs' numbers, comments and the tests do not.
set -euo pipefail
source "$(dirname "$0")/CheckTestTree.sh" check_team_sections_test check-team-sections
mkdir -p program/competition program/scoring tests/competition
cat > program/competition/CompetitionTeams.cpp <<'CPP'
int cCompetition::GetTeamsSection(int teamNumber, int session) const
{
    if (!uniqueNumbers_)
        return GetPlayersSection(teamNumber, session);
    return 1;
}
CPP
cat > program/scoring/Clean.cpp <<'CPP'
// Not GetPlayersSection(team->TeamNo(), session): a team's section is GetTeamsSection's.
void Clean(const qm::cCompetition& c, const Line& line, int team)
{
    const int pairs = c.GetPlayersSection(line.NS(), session);
    const int teams = c.GetTeamsSection(team, session);
    const QString said = QStringLiteral("GetPlayersSection(team, 1)");
}
CPP
printf 'void Test() { c.GetPlayersSection(team->TeamNo(), 1); }\n' > tests/competition/test_x.cpp
git add -A

"$check" --root "$tree" >/dev/null || fail "a clean tree was refused"

forms=(
  'const int s = c.GetPlayersSection(team->TeamNo(), session);'
  'competition_->GetMovement(competition_->GetPlayersSection(teamNo_, s), s);'
  'if (GetPlayersSection(match.Teams[0], SessionNo) == SectionNo) return;'
  'c.SplitOutSectionAndNumber(teamNumber, session, section, within);'
  'FindSectionOfUniqueNumber(opposingTeam, 1, section, within);'
  'c.GetPlayersSection(TeamOf(pair)->TeamNo(),'
)
plant_each_refused "program/scoring/Planted.cpp program/competition/Planted.h" "${forms[@]}"
echo "check_team_sections_test: passed"
