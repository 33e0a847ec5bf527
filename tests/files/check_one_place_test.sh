#!/usr/bin/env bash
# scripts/check-one-place over a small tree of its own, place by place: a call around
# the place anywhere in the program fails it and is named; the place itself, the
# allowed files and lines, comments, texts and the tests do not.
#   scoring-switch: a setter of the scoring method outside the listed files;
#   team-sections: a team's number split with the competitors' rule;
#   printed-percentages: a double percentage read for printing outside the competition.
set -euo pipefail
source "$(dirname "$0")/CheckTestTree.sh" check_one_place_test check-one-place
mkdir -p program/scoring program/files program/mainwindow program/competition tests/mainwindow tests/competition \
  program/reports program/exports
printf 'void SwitchScoringMethod(cResult& r, ScoringMethod to, int m) { r.SetScoring(to); }\n' \
  > program/scoring/ScoringSwitch.cpp
printf 'void Take(EventModel& e) { e.result.SetScoring(ScoringMethod::kImps); }\n' > program/files/ResultsFile.cpp
cat > program/mainwindow/Clean.cpp <<'CPP'
// Not result.SetScoring(to): SwitchScoringMethod carries the assigned scores across.
void Store(cResult& result, ScoringMethod to)
{
    SwitchScoringMethod(result, to, 1);
    const QString said = QStringLiteral("SetIMPCalculationMethod(2)");
    commands.SetScoringMethod(to, 1);
}
CPP
printf 'void Test() { Event().result.SetScoring(ScoringMethod::kImps); }\n' > tests/mainwindow/test_x.cpp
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
cat > program/competition/CompetitorScores.cpp <<'CPP'
double cCompetitor::Percentage(int session, bool handicapped) { return ExactPercentage(session).ToDouble(); }
double ExcludingHandicap = RankingScore(-1)->ExcludingHandicap;
CPP
cat > program/reports/RankingTableColumns.cpp <<'CPP'
// Not Percentage(Session(), false): the exact percentage is printed.
QString Cell(cCompetitor* c) { return FormatRankingNumber(c->ExactPercentage(Session()), format, 2); }
QString Adjusted(cCompetitor* c) { return Number(c->Percentage(Session(), true)); }
CPP
printf 'void Test() { EXPECT_EQ(c->Percentage(1, false), 52.375); }\n' > tests/competition/test_y.cpp
git add -A

"$check" --root "$tree" >/dev/null || fail "a clean tree was refused"

switches=(
  'result.SetScoring(ScoringMethod::kAggregate);'
  'event_->result.SetIMPCalculationMethod(3);'
  'results_->PrivilegedSetImpCalculationMethod (method);'
  'results_->SetScoringForFormat(ScoringMethod::kImps);'
  'r.SetIMPCalculationMethodForFormat(5);'
)
plant_each_refused "program/mainwindow/Planted.cpp program/entry/Planted.h" "${switches[@]}"
splits=(
  'const int s = c.GetPlayersSection(team->TeamNo(), session);'
  'competition_->GetMovement(competition_->GetPlayersSection(teamNo_, s), s);'
  'if (GetPlayersSection(match.Teams[0], SessionNo) == SectionNo) return;'
  'c.SplitOutSectionAndNumber(teamNumber, session, section, within);'
  'FindSectionOfUniqueNumber(opposingTeam, 1, section, within);'
  'c.GetPlayersSection(TeamOf(pair)->TeamNo(),'
)
plant_each_refused "program/scoring/Planted.cpp program/competition/Planted.h" "${splits[@]}"
percentages=(
  'return Number(c->Percentage(Session(), false));'
  'text = Fixed(competition, r->ExcludingHandicap) + u'"'"'%'"'"';'
  'Element(in, "PERCENTAGE", GeneralNumberText(who.EventPercentage (false)));'
  'const double total = ExactScoreToSession(c, last).ToDouble();'
)
plant_each_refused "program/reports/Planted.cpp program/exports/Planted.h" "${percentages[@]}"
echo "check_one_place_test: passed"
