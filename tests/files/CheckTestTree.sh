# Sourced by the checks' own tests: a scratch git tree of their own to plant sources in,
# and the planting of one form of code the check must refuse and name.
#   source "$(dirname "$0")/CheckTestTree.sh" <test name> <check under scripts/>
# Leaves the shell in the new tree, with $check, $tree and fail().
test_name=$1
check=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
git init -q .

fail() { echo "$test_name: $*" >&2; exit 1; }

# plant_refused FORM FILE: FORM alone in a function of FILE fails the check, which names
# FILE; FILE is gone again afterwards.
plant_refused() {
  printf '#include "x.h"\nvoid Planted()\n{\n    %s\n}\n' "$1" > "$2"
  git add "$2"
  local said
  if said=$("$check" --root "$tree" 2>&1); then fail "'$1' in $2 passed"; fi
  [[ "$said" == *"$2:"* ]] || fail "'$1' in $2 was not named: $said"
  git rm -q --cached "$2"
  rm -f "$2"
}

# plant_each_refused "FILE..." FORM...: every FORM in every FILE, each alone, fails the
# check and is named (plant_refused), with the FILE's folder made first.
plant_each_refused() {
  local files=$1 form file
  shift
  for form in "$@"; do
    for file in $files; do
      mkdir -p "$(dirname "$file")"
      plant_refused "$form" "$file"
    done
  done
}
