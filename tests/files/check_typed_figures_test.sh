#!/usr/bin/env bash
# scripts/check-typed-figures over a small tree of its own: a key-deleting filter called
# from a window or defined anywhere (the foundation's text helpers included), or a change
# handler writing its own box, or a number read with from_chars in a window, fails it and
# is named; a mention in a comment or a string, a window showing its model's copy of a box
# and a folder named pending do not.
set -euo pipefail
source "$(dirname "$0")/CheckTestTree.sh" check_typed_figures_test check-typed-figures
mkdir -p program/foundation program/names/windows selectors components/picker
printf 'void TidyPairNamesBox(EditBox& box);\n' > program/foundation/TextFilters.h
printf 'void TidyPairNamesBox(EditBox& box) { box.SetText(ProperCaseName(box.Text())); }\n' \
  > program/foundation/TextFilters.cpp
cat > program/names/windows/Clean.cpp <<'CPP'
// FilterNumberBox is not called here: the count is read when the box is left.
void Window::Build()
{
    connect(box_, &QLineEdit::textChanged, this, [this] { Show(); });
}
void Window::Show()
{
    if (box_->text() != model_.text)
        box_->setText(model_.text);
    other_->setText("FilterNumberBox(");
}
CPP
git add -A

"$check" --root "$tree" >/dev/null || fail "a clean tree was refused"

# Each forbidden filter, called from any of the three folders, is named.
for filter in FilterNumberBox FilterNumberCell KeepAllowedChars DeleteFrom FilterLeadBox CompetitorNoFromBox; do
  for folder in program/names/windows selectors components/picker; do
    mkdir -p "$folder"
    printf 'void Box::Changed()\n{\n    %s (box);\n}\n' "$filter" > "$folder/Planted.cpp"
    git add "$folder/Planted.cpp"
    if said=$("$check" --root "$tree" 2>&1); then fail "$filter in $folder passed"; fi
    [[ "$said" == *"$folder/Planted.cpp:3: names $filter"* ]] || fail "$filter in $folder was not named: $said"
    git rm -q -f "$folder/Planted.cpp"
  done
done

# A filter brought back into the foundation's text helpers, declared or defined, is named.
cp program/foundation/TextFilters.h program/foundation/TextFilters.h.kept
cp program/foundation/TextFilters.cpp program/foundation/TextFilters.cpp.kept
printf 'double FilterNumberBox(EditBox& box);\n' >> program/foundation/TextFilters.h
printf 'void KeepAllowedChars (EditBox& box) {}\n' >> program/foundation/TextFilters.cpp
if said=$("$check" --root "$tree" 2>&1); then fail "a filter defined in TextFilters passed"; fi
[[ "$said" == *"TextFilters.h:2: names FilterNumberBox"* ]] || fail "the declared filter was not named: $said"
[[ "$said" == *"TextFilters.cpp:2: names KeepAllowedChars"* ]] || fail "the defined filter was not named: $said"
mv program/foundation/TextFilters.h.kept program/foundation/TextFilters.h
mv program/foundation/TextFilters.cpp.kept program/foundation/TextFilters.cpp
"$check" --root "$tree" >/dev/null || fail "the tree was refused once the plants were gone"

# A number read with std::from_chars in a window, under any spelling of the call, is named
# (an optimised build leaves no symbol of it); in model code it is not.
mkdir -p program/scoring
printf 'int Parse(const std::string& s) { int v = 0; std::from_chars(s.data(), s.data() + s.size(), v); return v; }\n' \
  > program/scoring/Stored.cpp
git add program/scoring/Stored.cpp
for call in 'std::from_chars (b, e, v);' 'using std::from_chars; from_chars(b, e, v);'; do
  for folder in program/names/windows selectors components/picker; do
    mkdir -p "$folder"
    printf 'int Box::Read()\n{\n    int v = 0; %s return v;\n}\n' "$call" > "$folder/Planted.cpp"
    git add "$folder/Planted.cpp"
    if said=$("$check" --root "$tree" 2>&1); then fail "from_chars in $folder passed"; fi
    [[ "$said" == *"$folder/Planted.cpp:3: reads a number with from_chars"* ]] || fail "from_chars in $folder was not named: $said"
    git rm -q -f "$folder/Planted.cpp"
  done
done
"$check" --root "$tree" >/dev/null || fail "from_chars in model code was refused"

# A change handler that writes its own box, in the lambda or in a member it calls.
cat > program/names/windows/Rewrites.cpp <<'CPP'
void Window::Build()
{
    connect(tbWeeks, &QLineEdit::textChanged, this, [this] { WeeksChanged(); });
    connect(Amount, &QLineEdit::textEdited, this, [this](const QString& text) {
        Amount->setText(text.mid(1));
    });
}
void Window::WeeksChanged()
{
    tbWeeks->clear();
}
CPP
git add program/names/windows/Rewrites.cpp
if said=$("$check" --root "$tree" 2>&1); then fail "a change handler writing its own box passed"; fi
[[ "$said" == *"Rewrites.cpp:3: the change handler of tbWeeks"* ]] || fail "the member's write was not named: $said"
[[ "$said" == *"Rewrites.cpp:4: the change handler of Amount"* ]] || fail "the lambda's write was not named: $said"

# A box followed by textEdited, which only keys send, is named; in a comment it is not.
mkdir -p selectors
cat > selectors/Keys.cpp <<'CPP'
// Once connect(box_, &QLineEdit::textEdited, ...): now textChanged.
void Box::Build()
{
    connect(box_, &QLineEdit::textEdited, this, [this](const QString& text) { model_.text = text; });
}
CPP
git add selectors/Keys.cpp
if said=$("$check" --root "$tree" 2>&1); then fail "a box followed by textEdited passed"; fi
[[ "$said" == *"Keys.cpp:4: follows a box by textEdited"* ]] || fail "the textEdited connection was not named: $said"
[[ "$said" != *"Keys.cpp:1:"* ]] || fail "a comment was named: $said"
git rm -q -f selectors/Keys.cpp

# A folder named pending is listed and does not fail the check.
said=$("$check" --root "$tree" --pending program/names 2>&1) || fail "a pending folder failed the check"
[[ "$said" == *"pending in program/names/"*"Rewrites.cpp:3"* ]] || fail "the pending finding was not listed: $said"
echo "check_typed_figures_test: passed"
