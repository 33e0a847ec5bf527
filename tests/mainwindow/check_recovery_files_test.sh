#!/usr/bin/env bash
# The text check of what symbols cannot show of the recovery files' rule: it passes the
# tree, and fails a main-window file that writes a whole file through a file store (a
# virtual call), the save's own included; the file operations by name are planted in
# objects by tests/files/check_symbols_test.py.
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-recovery-files"
"$script" >/dev/null
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/program/mainwindow"
planted="$root/program/mainwindow/Planted.cpp"
for road in 'Planted|fileStore->WriteWhole(autosave, bytes);' 'Planted|store.WriteWhole(path, bytes);' \
  'FileCommands|fileStore->WriteWhole(fileName, bytes);'; do
  printf 'void Road() { %s }\n' "${road#*|}" > "$root/program/mainwindow/${road%%|*}.cpp"
  if "$script" --root "$root" >/dev/null; then
    echo "not caught: $road"; exit 1
  fi
  rm "$root/program/mainwindow/${road%%|*}.cpp"
done
printf 'void Caption() { caption.remove(QLatin1Char(0x26)); }\n' > "$planted"
"$script" --root "$root" >/dev/null || { echo "a string edit was refused"; exit 1; }
echo "check-recovery-files: every planted road caught"
