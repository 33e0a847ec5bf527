#!/usr/bin/env bash
# scripts/check-club-database over a small tree of its own: what symbols cannot show of
# the club database's rule. Its file's name and its store's interface taken outside the
# gateway fail it and are named; the same in the gateway's own files and in comments do
# not. An SQL connection and the store made are planted in objects by
# check_symbols_test.py.
set -euo pipefail
source "$(dirname "$0")/CheckTestTree.sh" check_club_database_test check-club-database
mkdir -p program/names program/mainwindow program/wireless wirelessdb tools/ledgerhall tests/names bench
cat > program/mainwindow/Clean.cpp <<'CPP'
#include "program/names/Membership.h"
// SqliteMemberStore, kClubDatabaseFile and "ClubMembers.db" are what the gateway stands for.
void Clean(qm::Membership& members, const QString& folder)
{
    const QString file = qm::Membership::DatabaseFileIn(folder);  // not QSqlDatabase
    members.FindMember(QStringLiteral("Ann Owner"), true);
    const QString said = QStringLiteral("the store // not Store()");
}
CPP
printf '#include "program/names/SqliteMemberStore.h"\nvoid Open() { SqliteMemberStore store(folder); store.AllMembers(); }\n' \
  > program/names/Membership.cpp
printf 'inline const QString kClubDatabaseFile = QStringLiteral("ClubMembers.db");\n' > program/names/SqliteMemberStore.h
printf '#include <QSqlDatabase>\nvoid Open() { QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c); }\n' \
  > wirelessdb/Database.cpp
printf 'void Import() { ImportMemberListFile(members.Store(), file); }\n' > tools/ledgerhall/Ledgerhall.cpp
printf 'void Test() { SqliteMemberStore store(QStringLiteral("ClubMembers.db")); }\n' > tests/names/test_x.cpp
printf 'void Bench() { SqliteMemberStore store(folder); }\n' > bench/bench_x.cpp
git add -A

"$check" --root "$tree" >/dev/null || fail "a clean tree was refused"

forms=(
  'const QString file = JoinPath(folder, kClubDatabaseFile);'
  'QFile file(folder + QStringLiteral("/ClubMembers.db"));'
  'QFile file(folder + "/clubmembers.DB");'
  'MembershipStore& store = members.Store();'
  'members->Store().AllMembers();'
  'TextListStore lists(folder);'
  '#include "program/names/TextListStore.h"'
)
for form in "${forms[@]}"; do
  for file in program/mainwindow/Planted.cpp program/wireless/Planted.h wirelessdb/Planted.cpp tools/ledgerhall/Planted.cpp; do
    plant_refused "$form" "$file"
  done
done
echo "check_club_database_test: passed"
