#!/usr/bin/env bash
# scripts/check-folder-gateway over a small tree of its own: every form of a file
# operation by name planted in program/wireless fails it and is named; the same forms in
# the gateway's own files, in comments and in strings do not. So does a line telling of
# a set-aside written by anyone but the gateway, and an append to a file of the folder by
# anyone but the exchange's log.
set -euo pipefail
source "$(dirname "$0")/CheckTestTree.sh" check_folder_gateway_test check-folder-gateway
mkdir -p program/wireless wirelessdb program/foundation
cat > program/wireless/Clean.cpp <<'CPP'
#include "program/foundation/SharedFolder.h"
#include <QDir>
// QFile::remove(path) and std::rename(a, b) are what the gateway stands for.
void Clean(qm::SharedFolder& folder, QDir dir)
{
    folder.remove(QStringLiteral("tpInfo.xml"));  // "unlink(" in a string: "QFile f;"
    s_.folder->rename(from, to, &why);
    const QByteArray name = QFile::encodeName(dir.filePath(QStringLiteral("x")));
    const QStringList names = dir.entryList();
    unreadable_.remove(name);
    // The gateway says "Kept as" and why it "could not be set aside"; the log appends.
}
CPP
printf '%s\n' 'void Log() { SharedFolderFile file(path, SharedFolderFile::Access::kAppend); }' \
  > program/wireless/TrickpostLog.cpp
printf '%s\n' 'QString Why() { return QStringLiteral(", and it could not be set aside: "); }' \
  > program/foundation/SetAside.cpp
for gateway in program/wireless/SharedFolderFile.cpp wirelessdb/FolderVfs.cpp; do
  printf '#include <fcntl.h>\nint f() { return ::open("x", O_RDONLY) + ::unlink("y"); }\n' > "$gateway"
done
git add -A

"$check" --root "$tree" >/dev/null || fail "a clean tree was refused"

forms=(
  '#include <fcntl.h>'
  'int fd = ::open(name, O_RDONLY);'
  'int fd = open(name, O_RDONLY);'
  'int fd = ::openat(dirfd, name, O_RDONLY);'
  'FILE* f = std::fopen(name, "r");'
  'std::rename(from, to);'
  '::rename(from, to);'
  'QFile::rename(from, to);'
  '::unlink(name);'
  'unlinkat(dirfd, name, 0);'
  'std::remove(name);'
  'QFile::remove(path);'
  'QFile file(path);'
  'QSaveFile file(path);'
  'QTemporaryFile file(pattern);'
  'QDir().mkpath(folder);'
  'QDir(folder).removeRecursively();'
  'const QDir dir(folder); dir.remove(name);'
  '::chmod(name, 0660);'
  '::symlink(target, name);'
  '::lstat(name, &info);'
  'std::filesystem::remove(path);'
  'std::ofstream out(path);'
  'db.setDatabaseName(path);'
)
for form in "${forms[@]}"; do
  for file in program/wireless/Planted.cpp wirelessdb/Planted.cpp program/foundation/SetAside.cpp; do
    plant_refused "$form" "$file"
    [[ "$file" == program/foundation/SetAside.cpp ]] && printf 'bool SetAside() { return true; }\n' > "$file" && git add "$file"
  done
done
# The line of a set-aside is the gateway's (SetAside.cpp gives its words), and only the
# log appends.
printf '%s\n' 'QString Why() { return QStringLiteral(", and it could not be set aside: "); }' \
  > program/foundation/SetAside.cpp
git add program/foundation/SetAside.cpp
told=(
  'WriteLogLine(QStringLiteral("File ") + name + QStringLiteral(" refused: ") + why + QStringLiteral(". Kept as ") + kept);'
  'return reason + QStringLiteral(", and it could not be set aside: ") + why;'
  'SharedFolderFile file(auditFile_, SharedFolderFile::Access::kAppend);'
)
for form in "${told[@]}"; do
  plant_refused "$form" program/wireless/Planted.cpp
done
plant_refused "${told[0]}" program/wireless/TrickpostLog.cpp
# A source of another folder is not the check's business.
printf 'void Other() { QFile::remove(path); }\n' > program/foundation/Other.cpp
git add program/foundation/Other.cpp
"$check" --root "$tree" >/dev/null || fail "a source outside the wireless folders was refused"
echo "check_folder_gateway_test: passed"
