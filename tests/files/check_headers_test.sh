#!/usr/bin/env bash
# scripts/check-headers over a small tree of its own: a program source that uses a class
# its own includes only declare fails it and is named, though its header compiles; a
# source that includes what moc makes of it compiles as in the build; a header leaning on
# what its source includes before it is named, also where a shared profile holds that.
set -euo pipefail
source "$(dirname "$0")/CheckTestTree.sh" check_headers_test check-headers
mkdir -p program/names/windows platform/ui
# A window's header that holds a timer it only declares, as a form holds its boxes.
cat >program/names/windows/NameWindow.h <<'EOF'
#pragma once
class QTimer;
struct NameWindow {
    QTimer* Timer = nullptr;
};
void Restart(NameWindow& window);
EOF
cat >program/names/windows/NameWindow.cpp <<'EOF'
#include "program/names/windows/NameWindow.h"

#include <QTimer>

void Restart(NameWindow& window)
{
    window.Timer->start();
}
EOF
# A class of the source's own, which only moc's output for the source defines.
cat >platform/ui/Relay.cpp <<'EOF'
#include <QObject>

namespace {
class Relay : public QObject {
    Q_OBJECT
signals:
    void Done();
};
}  // namespace

void Fire()
{
    Relay relay;
    emit relay.Done();
}

#include "Relay.moc"
EOF
git add -A
# Two files parse their library headers sooner than a shared profile would be made.
export JOBS=1
said=$("$check" --root "$tree" --no-profiles 2>&1) || fail "a clean tree was refused: $said"

# The source leaned on a neighbour or a precompiled header for the timer's definition.
sed -i '/<QTimer>/d' program/names/windows/NameWindow.cpp
if said=$("$check" --root "$tree" --no-profiles 2>&1); then fail "a source without its include passed"; fi
[[ "$said" == *"program/names/windows/NameWindow.cpp does not compile on its own"* ]] ||
  fail "the source without its include was not named: $said"
[[ "$said" != *"Relay.cpp"* && "$said" != *"NameWindow.h does"* ]] ||
  fail "a file that compiles was named: $said"
# A header that uses the timer whole without its include, in a source that includes the
# timer before it, or includes the header first and the timer after it: each header is
# named, whether it is checked inside its source's unit or in one of its own.
rm -rf program/names platform/ui
while IFS='|' read -r name first second; do
  mkdir -p "program/$name"
  printf '#pragma once\ninline void Start(QTimer& timer)\n{\n    timer.start();\n}\n' \
    >"program/$name/$name.h"
  printf '%s\n%s\n\nvoid Tick(QTimer& timer)\n{\n    Start(timer);\n}\n' \
    "${first/HEADER/program/$name/$name.h}" "${second/HEADER/program/$name/$name.h}" \
    >"program/$name/$name.cpp"
done <<'EOF2'
Before|#include <QTimer>|#include "HEADER"
First|#include "HEADER"|#include <QTimer>
EOF2
git add -A
if said=$("$check" --root "$tree" --no-profiles 2>&1); then fail "headers without their include passed"; fi
for name in Before First; do
  [[ "$said" == *"program/$name/$name.h does not compile on its own"* ]] ||
    fail "$name: the header was not named: $said"
done

# The same with a header of ours that many files include, which a shared profile then
# holds: a header that leans on it is still named, whether its source includes it before
# or after the header.
rm -rf program
mkdir -p program/model
# The model brings enough headers of its own (a chain of parts, one unit checks them all)
# that a source's unit takes the profile.
printf '#pragma once\nstruct Part0 {};\n' >program/model/Part0.h
for part in {1..40}; do
  printf '#pragma once\n#include "program/model/Part%s.h"\nstruct Part%s {};\n' \
    $((part - 1)) "$part" >"program/model/Part$part.h"
done
printf '#pragma once\n#include "program/model/Part40.h"\nstruct Model {\n    int size = 0;\n};\n' \
  >program/model/Model.h
while IFS='|' read -r name first second include; do
  mkdir -p "program/$name"
  printf '#pragma once\n%s\nint Size(const Model& model);\n' "$include" \
    >"program/$name/$name.h"
  printf '%s\n%s\n\nint Size(const Model& model)\n{\n    return model.size;\n}\n' \
    "${first/HEADER/program/$name/$name.h}" "${second/HEADER/program/$name/$name.h}" \
    >"program/$name/$name.cpp"
done <<'EOF2'
Before|#include "program/model/Model.h"|#include "HEADER"|
First|#include "HEADER"|#include "program/model/Model.h"|
UserA|#include "program/model/Model.h"|#include "HEADER"|#include "program/model/Model.h"
UserB|#include "HEADER"|#include "program/model/Model.h"|#include "program/model/Model.h"
EOF2
git add -A
if said=$("$check" --root "$tree" 2>&1); then fail "headers leaning on ours passed"; fi
[[ "$said" =~ \ [1-9][0-9]*\ of\ them\ holding\ headers\ of\ ours ]] ||
  fail "no profile held the header of ours: $said"
for name in Before First; do
  [[ "$said" == *"program/$name/$name.h does not compile on its own"* ]] ||
    fail "$name: the header leaning on ours was not named: $said"
done
[[ "$said" == *"2 of 50 files do not compile"* ]] || fail "a file that compiles was named: $said"
# A compiler that fails on a profile (clang 14 crashed loading some) fails no file that
# compiles alone.
sed -i 's|^#pragma once$|&\n#include "program/model/Model.h"|' program/Before/Before.h \
  program/First/First.h
printf '#!/bin/bash\n[[ " $* " != *" -include-pch "*" -fsyntax-only "* ]] || exit 139\n' \
  >"$tree/failing-cxx"
printf 'exec clang++ "$@"\n' >>"$tree/failing-cxx"
chmod +x "$tree/failing-cxx"
said=$("$check" --root "$tree" --cxx "$tree/failing-cxx" 2>&1) ||
  fail "a compiler failing on the profile failed files that compile: $said"
[[ "$said" == *", 1 of them holding headers of ours"* ]] || fail "no profile was made: $said"
echo "check_headers_test: passed"
