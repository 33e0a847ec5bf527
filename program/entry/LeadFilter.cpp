/*
 * Cuts a typed lead down to at most one suit letter and one rank, in the order typed, and keeps
 * the caret beside the same characters. The box version writes back only a changed text.
 */
#include "program/entry/LeadFilter.h"

#include "program/foundation/TextFilters.h"

#include <QString>

namespace qm {

QString FilterLeadText(const QString& text, int& selStart, int& selEnd)
{
    static const QString kSuits = QStringLiteral("CDHS");
    static const QString kRanks = QStringLiteral("AKQJT198765432X");
    QString kept;
    bool haveSuit = false;
    bool haveRank = false;
    // i counts the typed characters from 1, as the caret positions are compared.
    for (int i = 1; i <= text.size(); ++i) {
        const QChar ch = text.at(i - 1).toUpper();
        if (!haveSuit && kSuits.contains(ch)) {
            haveSuit = true;
            kept += ch;
        } else if (!haveRank && kRanks.contains(ch)) {
            // "h10" gives H, then the 1 becomes "10" and the typed 0 is dropped, so text already
            // filtered comes out the same.
            haveRank = true;
            if (ch == u'T' || ch == u'1') {
                kept += QStringLiteral("10");
                ShiftSelectionRight(selStart, selEnd, i);
            } else {
                kept += ch == u'X' ? QChar(u'x') : ch;
            }
        } else {
            ShiftSelectionLeft(selStart, selEnd, i);
        }
    }
    return kept;
}

void FilterLeadBox(EditBox& box, bool& busy)
{
    const QString text = box.Text();
    int selStart = box.SelStart();
    int selEnd = selStart + box.SelLength();
    const QString kept = FilterLeadText(text, selStart, selEnd);
    if (kept == text)
        return;
    // The earlier value is restored, not false, so a caller that had already set busy keeps it
    // set.
    const bool wasBusy = busy;
    busy = true;
    box.SetText(kept);
    box.SetSelection(selStart, selEnd - selStart);
    busy = wasBusy;
}

}  // namespace qm
