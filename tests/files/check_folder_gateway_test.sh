#!/usr/bin/env bash
# scripts/check-folder-gateway over a small tree of its own: what symbols cannot show of
# the wireless folder's rule. An ATTACH in SQL text, a line telling of a set-aside written
# by anyone but the gateway, and an append to a file of the folder by anyone but the
# exchange's log fail it and are named; the same words in comments, in the gateway's
# texts and in other folders do not. The file operations by name are planted in objects
# by check_symbols_test.py.
set -euo pipefail
source "$(dirname "$0")/CheckTestTree.sh" check_folder_gateway_test check-folder-gateway
mkdir -p program/wireless wirelessdb program/foundation
cat > program/wireless/Clean.cpp <<'CPP'
#include "program/foundation/SharedFolder.h"
// An ATTACH would open a second database; the gateway says "Kept as"; the log appends.
void Clean(qm::SharedFolder& folder)
{
    folder.remove(QStringLiteral("tpInfo.xml"));
    const QString sql = QStringLiteral("SELECT * FROM Attachments");
}
CPP
printf '%s\n' 'void Log() { SharedFolderFile file(path, SharedFolderFile::Access::kAppend); }' \
  > program/wireless/TrickpostLog.cpp
printf '%s\n' 'QString Why() { return QStringLiteral(", and it could not be set aside: "); }' \
  > program/foundation/SetAside.cpp
printf '%s\n' 'int Mode(Access a) { switch (a) { case Access::kAppend: return O_APPEND; } return 0; }' \
  > program/wireless/SharedFolderFile.cpp
git add -A

"$check" --root "$tree" >/dev/null || fail "a clean tree was refused"

forms=(
  'query.exec(QStringLiteral("ATTACH DATABASE ? AS other"));'
  'query.exec(QStringLiteral("attach \x27file:x.bws?vfs=unix\x27 as o"));'
  'WriteLogLine(QStringLiteral("File ") + name + QStringLiteral(" refused: ") + why + QStringLiteral(". Kept as ") + kept);'
  'return reason + QStringLiteral(", and it could not be set aside: ") + why;'
  'SharedFolderFile file(auditFile_, SharedFolderFile::Access::kAppend);'
)
for form in "${forms[@]}"; do
  for file in program/wireless/Planted.cpp wirelessdb/Planted.cpp; do
    plant_refused "$form" "$file"
  done
done
plant_refused "${forms[2]}" program/wireless/TrickpostLog.cpp
# A source of another folder is not the check's business.
printf 'void Other() { q.exec(QStringLiteral("ATTACH DATABASE x AS y")); }\n' > program/foundation/Other.cpp
git add program/foundation/Other.cpp
"$check" --root "$tree" >/dev/null || fail "a source outside the wireless folders was refused"
echo "check_folder_gateway_test: passed"
