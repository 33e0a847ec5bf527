#pragma once
// The opening-lead cell of the result entry list keeps one suit letter and one
// rank as they are typed: "h10" becomes "H10", "tS" "10S", "HHK" "HK" and a small
// card is written "x".

class QString;

namespace qm {

class EditBox;

// The lead text rebuilt from the typed text; selStart and selEnd (0-based caret
// positions) follow the kept characters.
QString FilterLeadText(const QString& text, int& selStart, int& selEnd);

// Filters the box's text; the box is rewritten (with busy set meanwhile, so its
// change handler does nothing) only when the text changed.
void FilterLeadBox(EditBox& box, bool& busy);

}  // namespace qm
