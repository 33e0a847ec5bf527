#!/usr/bin/env bash
# scripts/check-scoring-switch over a small tree of its own: a setter of the scoring
# method called anywhere in the program but the listed files fails it and is named; the
# one place, the results-file reader, comments, texts and the tests do not.
set -euo pipefail
source "$(dirname "$0")/CheckTestTree.sh" check_scoring_switch_test check-scoring-switch
mkdir -p program/scoring program/files program/mainwindow tests/mainwindow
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
git add -A

"$check" --root "$tree" >/dev/null || fail "a clean tree was refused"

forms=(
  'result.SetScoring(ScoringMethod::kAggregate);'
  'event_->result.SetIMPCalculationMethod(3);'
  'results_->PrivilegedSetImpCalculationMethod (method);'
  'results_->SetScoringForFormat(ScoringMethod::kImps);'
  'r.SetIMPCalculationMethodForFormat(5);'
)
plant_each_refused "program/mainwindow/Planted.cpp program/entry/Planted.h" "${forms[@]}"
echo "check_scoring_switch_test: passed"
