/*
 * Rewrites a pair's names in an edit box, carrying caret and selection through each change of
 * length, and reads a box's text as a number.
 */
#include "program/foundation/TextFilters.h"

#include "program/foundation/Text.h"

#include <algorithm>

namespace qm {

void TidyPairNamesBox(EditBox& box)
{
    const QString text = box.Text();
    if (text.isEmpty())
        return;
    // Positions are 1-based here: start is the caret's character position.
    int start = box.SelStart() + 1;
    int end = start + box.SelLength();

    QString s = LTrimBlanks(text);
    const int removed = static_cast<int>(text.size() - s.size());
    start -= removed;
    end -= removed;

    const int p = static_cast<int>(s.indexOf(QLatin1String(" and "), 0, Qt::CaseInsensitive)) + 1;
    if (p > 1) {
        // In "Ann and Bob" p is 4: position 9 (the "B") moves to 7, while 5 to 8, inside the
        // replaced word, fall back to 4.
        for (int* pos : {&start, &end}) {
            if (*pos >= p + 5)
                *pos -= 2;
            else if (*pos > p)
                *pos = p;
        }
        s.replace(p - 1, 5, QLatin1String(" & "));
    }
    if (!s.contains(u'&')) {
        qsizetype at = s.indexOf(u'+');
        if (at < 0)
            at = s.indexOf(u'7');
        if (at >= 0)
            s[at] = u'&';
    }
    s = ProperCaseName(s);

    // Unchanged text is not written back, so a change handler that calls this again comes to rest.
    if (s != text) {
        box.SetText(s);
        end = std::min(end, static_cast<int>(s.size()) + 1);
        const int length = static_cast<int>(s.size());
        // A caret among the removed leading blanks is negative here and becomes 0.
        const int caret = std::clamp(start - 1, 0, length);
        box.SetSelection(caret, std::clamp(end - start, 0, length - caret));
    }
}

double TextBoxNumber(const EditBox& box, double defaultValue)
{
    return TextBoxNumber(box.Text(), defaultValue);
}

}  // namespace qm
