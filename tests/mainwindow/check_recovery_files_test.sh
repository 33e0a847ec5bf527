#!/usr/bin/env bash
# The check that only the recovery store touches the files it keeps: it passes the tree,
# and fails a main-window file that removes, renames or writes a file itself, while
# string edits of the same names pass.
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-recovery-files"
"$script" >/dev/null
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/program/mainwindow"
planted="$root/program/mainwindow/Planted.cpp"
for road in 'QFile::remove(autosave);' 'QFile::rename(autosave, aside);' '::unlinkat(AT_FDCWD, name, 0);' \
            'WriteFileAtomically(path, bytes);' 'QDir(folder).removeRecursively();' 'std::rename(a, b);'; do
  printf 'void Road() { %s }\n' "$road" > "$planted"
  if "$script" --root "$root" >/dev/null; then
    echo "not caught: $road"; exit 1
  fi
done
printf 'void Caption() { caption.remove(QLatin1Char(0x26)); text.remove(0, 1); }\n' > "$planted"
"$script" --root "$root" >/dev/null || { echo "a string edit was taken for a file operation"; exit 1; }
echo "check-recovery-files: every planted road caught"
