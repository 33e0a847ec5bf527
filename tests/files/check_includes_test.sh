#!/usr/bin/env bash
# scripts/check-includes over a small tree of its own: an angle-bracket include that
# reaches upwards fails it; an untracked build folder of any name inside the tree does not.
set -euo pipefail
check=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-includes
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
git init -q .
mkdir -p program/foundation program/names program/competition
echo '#pragma once' > program/foundation/Text.h
echo '#pragma once' > program/competition/Event.h
printf '#include "program/foundation/Text.h"\n#include <QtCore/QString>\n' > program/names/Names.cpp
git add -A

fail() { echo "check_includes_test: $*" >&2; exit 1; }

"$check" --root "$tree" >/dev/null || fail "a clean tree was refused"

# An IDE's build folder: generated sources in folders the table does not know.
mkdir -p cmake-build-debug/program/names_autogen out/whatever
echo '#include "program/mainwindow/Main.h"' > cmake-build-debug/program/names_autogen/moc.cpp
echo '#include <program/mainwindow/Main.h>' > out/whatever/gen.cpp
"$check" --root "$tree" >/dev/null || fail "an untracked build folder failed the check"

# The same upward include in either form is refused.
for form in '<program/competition/Event.h>' '"program/competition/Event.h"'; do
  printf '#include %s\n' "$form" > program/names/Upward.cpp
  git add program/names/Upward.cpp
  if said=$("$check" --root "$tree" 2>&1); then fail "#include $form from names passed"; fi
  [[ "$said" == *"program/names/Upward.cpp:1:"* ]] || fail "#include $form was not named"
done
echo "check_includes_test: passed"
