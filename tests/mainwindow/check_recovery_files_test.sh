#!/usr/bin/env bash
# The text check of what symbols cannot show of the recovery files' rule: it passes the
# tree and the store's own write, and fails a file that writes a whole file through a
# file store (a virtual call): one of the main window, the save's own included, and one
# of the store's folder (program/recovery) that is not the store or its way to the disc,
# or one named as they are in another folder; the file operations by name are planted in
# objects by tests/files/check_symbols_test.py.
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-recovery-files"
"$script" >/dev/null
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/program/mainwindow" "$root/program/recovery"
planted="$root/program/mainwindow/Planted.cpp"
for road in 'mainwindow/Planted|fileStore->WriteWhole(autosave, bytes);' 'mainwindow/Planted|store.WriteWhole(path, bytes);' \
  'mainwindow/FileCommands|fileStore->WriteWhole(fileName, bytes);' 'mainwindow/RecoveryStore|store.WriteWhole(path, bytes);' \
  'recovery/Planted|store.WriteWhole(path, bytes);' 'recovery/AutosaveRecovery|fileStore->WriteWhole(autosave, bytes);'; do
  printf 'void Road() { %s }\n' "${road#*|}" > "$root/program/${road%%|*}.cpp"
  if "$script" --root "$root" >/dev/null; then
    echo "not caught: $road"; exit 1
  fi
  rm "$root/program/${road%%|*}.cpp"
done
printf 'void Road() { store.WriteWhole(path, bytes); }\n' > "$root/program/recovery/RecoveryStore.cpp"
"$script" --root "$root" >/dev/null || { echo "the store's own write was refused"; exit 1; }
rm "$root/program/recovery/RecoveryStore.cpp"
printf 'void Caption() { caption.remove(QLatin1Char(0x26)); }\n' > "$planted"
"$script" --root "$root" >/dev/null || { echo "a string edit was refused"; exit 1; }
echo "check-recovery-files: every planted road caught"
