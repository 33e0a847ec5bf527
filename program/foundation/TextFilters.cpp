#include "program/foundation/TextFilters.h"

#include "program/foundation/CompetitionView.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Text.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace qm {

namespace {

bool IsCapital(QChar ch)
{
    return ch >= u'A' && ch <= u'Z';
}
bool IsPlainDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

// Upper case character by character, so the positions stay those of the text.
QString UpperEachChar(const QString& text)
{
    QString out = text;
    for (QChar& ch : out)
        ch = ch.toUpper();
    return out;
}

// Sets the busy flag for as long as a box is being rewritten.
class BusyGuard {
public:
    explicit BusyGuard(bool& busy) : busy_(busy) { busy_ = true; }
    ~BusyGuard() { busy_ = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    bool& busy_;
};

// Puts a filtered text into the box (unless it is busy or the text is unchanged)
// and the caret at start, kept within the text.
void RewriteBox(EditBox& box, bool& busy, const QString& original, const QString& filtered, int start)
{
    if (filtered == original || busy)
        return;
    {
        BusyGuard guard(busy);
        box.SetText(filtered);
    }
    box.SetSelection(std::clamp(start, 0, static_cast<int>(filtered.size())), 0);
}

// The entry's value: a leading section letter adds its thousands, and with the
// direction flag an East-West entry is negative.
double EntryValue(const QString& filtered, double value, int flags)
{
    if (!filtered.isEmpty() && IsCapital(filtered[0]))
        value += 1000.0 * (filtered[0].unicode() - u'A');
    if ((flags & numberfilter::kDirection) && (filtered.endsWith(QLatin1String("EW")) || filtered.endsWith(u'E')))
        value = -value;
    return value;
}

}  // namespace

void ShiftSelectionLeft(int& selStart, int& selEnd, int position)
{
    if (selStart >= position)
        --selStart;
    if (selEnd >= position)
        --selEnd;
}

void ShiftSelectionRight(int& selStart, int& selEnd, int position)
{
    if (selStart >= position)
        ++selStart;
    if (selEnd >= position)
        ++selEnd;
}

QString FilterNumberText(const QString& text, double& value, int& selStart, int& selEnd, int flags, double highest,
                         qint16 sectionCount, qint16 fixedSection, qint16* sectionNumber)
{
    using namespace numberfilter;
    const QString upper = UpperEachChar(text);
    const QString placementLetter = fixedSection >= 1 ? SectionLetter(fixedSection) : QStringLiteral("A");
    if ((flags & kSectionLetter) && sectionNumber)
        *sectionNumber = 0;

    QString result;
    double number = 0;
    double sign = 1;
    double divisor = 1;
    bool letterPlaced = false;
    bool percentSeen = false;
    bool pointSeen = false;

    for (int i = 1; i <= upper.size(); ++i) {
        const QChar ch = upper[i - 1];
        bool kept = false;
        if (percentSeen) {
            // nothing is kept after a percent sign
        } else if (IsPlainDigit(ch)) {
            if (!letterPlaced && sectionCount > 0) {
                result += placementLetter;
                letterPlaced = true;
                ShiftSelectionRight(selStart, selEnd, i);
            }
            const int digit = ch.unicode() - u'0';
            if (!(highest > 0 && number > highest)) {
                const double next = pointSeen ? number + digit / divisor : number * 10 + digit;
                if (!(highest > 0 && next > highest)) {
                    kept = true;
                    number = next;
                    if (pointSeen)
                        divisor *= 10;
                }
            }
        } else if (ch == u'.') {
            if ((flags & kDecimalPoint) && !pointSeen) {
                kept = true;
                pointSeen = true;
                divisor = 10;
            }
        } else if (ch == u'+') {
            kept = result.isEmpty();
        } else if (ch == u'-') {
            if (result.isEmpty() && (flags & kMinus)) {
                kept = true;
                sign = -1;
            }
        } else if (ch == u'%') {
            if (flags & kPercent) {
                kept = true;
                percentSeen = true;
            }
        } else if (IsCapital(ch) && result.isEmpty()) {
            const int index = ch.unicode() - u'A' + 1;
            if (flags & kSectionLetter) {
                kept = true;
                if (sectionNumber)
                    *sectionNumber = static_cast<qint16>(index);
            } else if (fixedSection >= 1) {
                result += placementLetter;
                letterPlaced = true;
                continue;  // the typed letter's place is taken by the fixed section's
            } else if (index <= sectionCount) {
                kept = true;
                letterPlaced = true;
            }
        } else if (IsCapital(ch)) {
            if ((flags & kDirection) && number > 0 && IsPlainDigit(result.back())) {
                if (ch == u'N') {
                    result += QLatin1String("NS");
                    continue;
                }
                if (ch == u'E') {
                    result += QLatin1String("EW");
                    continue;
                }
            }
        }
        if (kept)
            result += ch;
        else
            ShiftSelectionLeft(selStart, selEnd, i);
    }
    if ((flags & kAppendPercent) && !result.isEmpty() && !percentSeen)
        result += u'%';
    value = sign * number;
    return result;
}

double FilterNumberBox(EditBox& box, bool& busy, int flags, double highest, qint16 sectionCount, qint16 fixedSection,
                       qint16* sectionNumber)
{
    int start = box.SelStart();
    int end = start + box.SelLength();
    const QString text = box.Text();
    double value = 0;
    const QString filtered =
        FilterNumberText(text, value, start, end, flags, highest, sectionCount, fixedSection, sectionNumber);
    RewriteBox(box, busy, text, filtered, start);
    return EntryValue(filtered, value, flags);
}

double FilterNumberCell(GridCells& grid, int row, int column, int flags, double highest, qint16 sectionCount)
{
    const QString text = grid.CellText(row, column);
    int start = 0;
    int end = 0;
    double value = 0;
    const QString filtered = FilterNumberText(text, value, start, end, flags, highest, sectionCount, 0, nullptr);
    if (filtered != text)
        grid.SetCellText(row, column, filtered);
    return EntryValue(filtered, value, flags);
}

void KeepAllowedChars(EditBox& box, bool& busy, const QString& allowed, Qt::CaseSensitivity comparison)
{
    if (busy)
        return;
    int start = box.SelStart();
    int end = start + box.SelLength();
    const QString text = box.Text();
    QString kept;
    for (int i = 1; i <= text.size(); ++i) {
        if (allowed.contains(text[i - 1], comparison))
            kept += text[i - 1];
        else
            ShiftSelectionLeft(start, end, i);
    }
    RewriteBox(box, busy, text, kept, start);
}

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

    if (s != text) {
        box.SetText(s);
        end = std::min(end, static_cast<int>(s.size()) + 1);
        const int length = static_cast<int>(s.size());
        const int caret = std::clamp(start - 1, 0, length);
        box.SetSelection(caret, std::clamp(end - start, 0, length - caret));
    }
}

double TextBoxNumber(const EditBox& box, double defaultValue)
{
    return TextBoxNumber(box.Text(), defaultValue);
}

qint16 CompetitorNoFromBox(const CompetitionView& competition, EditBox& box, bool& busy, bool allowDirection)
{
    const int flags = competition.ForcedMitchell() && allowDirection ? numberfilter::kDirection : 0;
    const bool unique = competition.UniqueNumbersAcrossSections();
    const double highest = unique ? 9999 : 999;
    const qint16 sections = unique ? qint16(0) : competition.SectionsInCurrentSession();
    return RoundToInt16(FilterNumberBox(box, busy, flags, highest, sections, 0), QStringLiteral("CompetitorNoFromBox"));
}

}  // namespace qm
