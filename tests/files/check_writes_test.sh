#!/usr/bin/env bash
# scripts/check-writes over a small tree of its own: a source of installer/, the
# desktop's file types or the settings store that writes, removes, renames, chmods, makes a folder or runs a
# tool itself fails it, named by line; the writer itself, other folders, comments and
# texts do not.
set -euo pipefail
source "$(dirname "$0")/CheckTestTree.sh" check_writes_test check-writes
mkdir -p installer/windows platform program/files
printf '// QFile::remove(path) in a comment\nconst char* kScript = "chmod 700 x; rmdir y";\n' > installer/Run.cpp
printf 'QSaveFile file(path);\nQFile::remove(path);\n::rmdir(path);\n' > platform/TreeWriter.cpp
printf 'QSaveFile file(path);\n' > program/files/Writer.cpp
printf 'QProcessEnvironment env;\n' > platform/XdgFileTypes.h
# The allowed tool run of the real list must be there, or the list is stale.
printf 'QProcess process;\n' > platform/XdgFileTypes.cpp
git add -A

"$check" --root "$tree" >/dev/null || fail "a clean tree was refused: $("$check" --root "$tree" 2>&1)"

cases=(
  'installer/Run.cpp|QSaveFile out(path);'
  'installer/Run.cpp|QFile::remove(path);'
  'installer/windows/Window.cpp|QFile::rename(a, b);'
  'installer/Run.cpp|::chmod(name, 0755);'
  'installer/Run.cpp|QDir().mkpath(folder);'
  'installer/Run.cpp|QDir().rmdir(folder);'
  'installer/Run.cpp|::unlink(name);'
  'installer/Run.cpp|file.open(QIODevice::WriteOnly);'
  'installer/Run.cpp|QProcess tool;'
  'platform/XdgFileTypes.cpp|QDir().mkpath(configHome_);'
  'platform/Settings.cpp|AtomicWriter w(h.file);'
  'platform/Settings.cpp|if (QFile::rename(h.file, aside)) {'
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

# An allowance that no longer matches anything fails the check too.
printf '\n' > platform/XdgFileTypes.cpp
git add -A
if "$check" --root "$tree" >/dev/null 2>&1; then fail "a stale allowance passed"; fi
echo "check_writes_test: passed"
