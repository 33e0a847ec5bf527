#!/usr/bin/env bash
# scripts/check-includes over a small tree of its own: an include that reaches upwards
# fails it, in angle brackets, written from the file's own folder or in a new file not
# yet added to git; an untracked build folder of any name inside the tree does not.
set -euo pipefail
source "$(dirname "$0")/CheckTestTree.sh" check_includes_test check-includes
mkdir -p program/foundation program/names/windows program/competition platform/ui
echo '#pragma once' > program/foundation/Text.h
echo '#pragma once' > program/competition/Event.h
echo '#pragma once' > program/names/windows/NamesWindow.h
echo '#pragma once' > platform/ui/Form.h
printf '#include "Text.h"\n' > program/foundation/Beside.cpp
printf '#include "../foundation/Text.h"\n' > program/competition/Relative.cpp
printf '#include "program/foundation/Text.h"\n#include <QtCore/QString>\n' > program/names/Names.cpp
git add -A

"$check" --root "$tree" >/dev/null || fail "a clean tree was refused"

# An IDE's build folder: generated sources in folders the table does not know.
mkdir -p cmake-build-debug/program/names_autogen out/whatever
echo '#include "program/mainwindow/Main.h"' > cmake-build-debug/program/names_autogen/moc.cpp
echo '#include <program/mainwindow/Main.h>' > out/whatever/gen.cpp
"$check" --root "$tree" >/dev/null || fail "an untracked build folder failed the check"

# An include that reaches where the file may not, in each form, is refused and named;
# a file not yet added to git is read as well. Each case is taken away before the next.
refused() {  # file, include, what the case is, "added" when git tracks the file
  printf '#include %s\n' "$2" > "$1"
  if [[ "${4:-}" == added ]]; then git add "$1"; fi
  if said=$("$check" --root "$tree" 2>&1); then fail "$3 passed"; fi
  [[ "$said" == *"$1:1:"* ]] || fail "$3 was not named: $said"
  git rm -q --cached --ignore-unmatch "$1"
  rm "$1"
}
for form in '<program/competition/Event.h>' '"program/competition/Event.h"'; do
  printf '#include %s\n' "$form" > program/names/Upward.cpp
  git add program/names/Upward.cpp
  if said=$("$check" --root "$tree" 2>&1); then fail "#include $form from names passed"; fi
  [[ "$said" == *"program/names/Upward.cpp:1:"* ]] || fail "#include $form was not named"
  git rm -q -f program/names/Upward.cpp
done
refused program/names/New.cpp '"program/competition/Event.h"' "an upward include in a file not yet added"
refused program/names/Names.h '"windows/NamesWindow.h"' "a window included from the model's own folder" added
refused program/names/Names.h '"../competition/Event.h"' "an upward include relative to the file" added
refused platform/Seam.cpp '"ui/Form.h"' "a Qt form included from the seams' own folder" added
"$check" --root "$tree" >/dev/null || fail "the tree was not clean again"

# A new source in a folder the table does not know is named too.
mkdir -p program/newfolder
echo '#pragma once' > program/newfolder/Thing.h
said=$("$check" --root "$tree" 2>&1) && fail "a new file in an unknown folder passed"
[[ "$said" == *"program/newfolder/Thing.h"* ]] || fail "the unknown new file was not named: $said"
rm -r program/newfolder

# A build folder inside one of the tree's folders, known by its CMakeCache.txt.
mkdir -p program/build/program/names_autogen
touch program/build/CMakeCache.txt
echo '#include "program/mainwindow/Main.h"' > program/build/program/names_autogen/moc.cpp
"$check" --root "$tree" >/dev/null || fail "a build folder inside program/ failed the check"
echo "check_includes_test: passed"
