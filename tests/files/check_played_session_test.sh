#!/usr/bin/env bash
# scripts/check-played-session over a small tree of its own: the session shown asked for
# anywhere in the app's exchange fails it and is named; the one place's own fallback,
# comments, literals and the rest of the program do not.
set -euo pipefail
source "$(dirname "$0")/CheckTestTree.sh" check_played_session_test check-played-session
mkdir -p program/wireless
cat > program/wireless/TrickpostInterface.cpp <<'CPP'
int TrickpostInterface::PlayedSession() const
{
    const int played = s_.host->PlayedSession();
    return played >= 1 && played <= competition.NumberOfSessions() ? played : competition.CurrentSession();
}
CPP
cat > program/wireless/TrickpostClean.cpp <<'CPP'
// Not competition.CurrentSession(): the tables play PlayedSession().
void Clean() { const QString said = QStringLiteral("CurrentSession()"); const int s = PlayedSession(); }
CPP
printf 'void Poll() { const int s = event.result.CurrentSession(); }\n' > program/wireless/WirelessPoll.cpp
git add -A

"$check" --root "$tree" >/dev/null || fail "a clean tree was refused"

forms=(
  'const int session = competition.CurrentSession();'
  'for (int s = 1; s <= c.NumberOfSections(c.CurrentSession()); ++s) {}'
  'index.BOF(event.competition.CurrentSession (), false, 0, 0, 0, false);'
)
plant_each_refused "program/wireless/TrickpostPlanted.cpp program/wireless/TrickpostPlanted.h" "${forms[@]}"
echo "check_played_session_test: passed"
