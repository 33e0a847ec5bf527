#!/usr/bin/env bash
# scripts/check-writes over a small tree of its own: a source of installer/, the
# desktop's file types or the settings store that opens a file for writing itself fails
# it, named by line; the writer itself, other folders, comments and texts do not. The
# calls by name (a removal, a rename, a folder made, a tool run) are planted in objects by
# check_symbols_test.py.
set -euo pipefail
source "$(dirname "$0")/CheckTestTree.sh" check_writes_test check-writes
mkdir -p installer/windows platform program/files
printf '// file.open(QIODevice::WriteOnly) in a comment\nconst char* kScript = "O_WRONLY";\n' > installer/Run.cpp
printf 'int fd = ::openat(dir, name, O_WRONLY | O_CREAT);\n' > platform/TreeWriter.cpp
printf 'file.open(QIODevice::WriteOnly);\n' > program/files/Writer.cpp
printf 'file.open(QIODevice::ReadOnly);\n' > platform/XdgFileTypes.cpp
git add -A

"$check" --root "$tree" >/dev/null || fail "a clean tree was refused: $("$check" --root "$tree" 2>&1)"

cases=(
  'installer/Run.cpp|file.open(QIODevice::WriteOnly);'
  'installer/windows/Window.cpp|out.open(QIODevice::Append | QIODevice::Text);'
  'platform/XdgFileTypes.cpp|cache.open(QIODevice::ReadWrite);'
  'platform/Settings.cpp|int fd = ::open(name, O_RDWR);'
  'installer/Run.cpp|int fd = ::creat_like(name, O_CREAT, 0644);'
  'platform/XdgFileTypes.cpp|cache.open(QFile::WriteOnly);'
  'platform/XdgFileTypes.cpp|cache.open(QIODeviceBase::WriteOnly | QIODeviceBase::Truncate);'
  'platform/XdgFileTypes.cpp|cache.open(QIODeviceBase::OpenModeFlag::NewOnly);'
  'platform/XdgFileTypes.cpp|int fd = creat(name, 0644);'
  'platform/XdgFileTypes.cpp|FILE* f = fopen(name, "wb");'
  'platform/Settings.cpp|FILE* f = ::fdopen(fd, "r+");'
)
for c in "${cases[@]}"; do
  file=${c%%|*} line=${c#*|}
  cp "$file" "$tree/saved" 2>/dev/null || : >"$tree/saved"
  printf '%s\n' "$line" >>"$file"
  git add "$file"
  if said=$("$check" --root "$tree" 2>&1); then fail "$line in $file passed"; fi
  [[ "$said" == *"$file:"* ]] || fail "$line in $file was not named: $said"
  if [[ -s "$tree/saved" ]]; then cp "$tree/saved" "$file"; else git rm -qf "$file"; fi
  git add -A
done
echo "check_writes_test: passed"
