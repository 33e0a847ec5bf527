#include "program/entry/TextBoxContents.h"

#include "program/foundation/CompetitionView.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/TextFilters.h"

namespace qm {

namespace {

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool OneOf(QChar c, const char* set)
{
    return !c.isNull() && QLatin1String(set).contains(c);
}

// The length of the one award at position i: "A", "A+", "A-", or one or two digits
// and "%"; 0 when none (yet) starts there.
int AwardLength(const QString& text, int i)
{
    const auto at = [&](int k) { return k >= 1 && k <= text.size() ? text.at(k - 1) : QChar(); };
    if (at(i) == QLatin1Char('A'))
        return at(i + 1) == QLatin1Char('+') || at(i + 1) == QLatin1Char('-') ? 2 : 1;
    int digits = 0;
    while (digits < 2 && IsDigit(at(i + digits)))
        ++digits;
    return digits > 0 && at(i + digits) == QLatin1Char('%') ? digits + 1 : 0;
}

// Where the awards of an award text start: after the leading "A" when percentages
// follow it ("A60%/40%"), else at that "A" ("A+/A-").
int FirstAward(const QString& text)
{
    return text.size() >= 2 && IsDigit(text.at(1)) ? 2 : 1;
}

}  // namespace

void cTextBoxContents::control(EditBox& box)
{
    box_ = &box;
    Text = box.Text();
    selStart_ = box.SelStart();
    selEnd_ = selStart_ + box.SelLength();
    scan_ = 1;
    changed_ = false;
}

void cTextBoxContents::Reset(bool force)
{
    if (!(force || changed_) || !box_)
        return;
    box_->SetText(Text);
    box_->SetSelection(selStart_, selEnd_ - selStart_);
    changed_ = false;
}

void cTextBoxContents::ForceUpperCase()
{
    const QString upper = Text.toUpper();
    if (upper != Text) {
        Text = upper;
        changed_ = true;
    }
}

void cTextBoxContents::RemoveAllWhitespace()
{
    int i = 1;
    while (i <= Text.size()) {
        if (IsSpace(At(i)))
            DeleteAt(i);
        else
            ++i;
    }
}

void cTextBoxContents::Trim()
{
    while (!Text.isEmpty() && IsSpace(At(1)))
        DeleteAt(1);
    int end = static_cast<int>(Text.size());
    while (end >= 1 && IsSpace(At(end)))
        --end;
    if (end < Text.size())
        DeleteFrom(end + 1);
}

void cTextBoxContents::DeleteAt(int i)
{
    if (i < 1 || i > Text.size())
        return;
    Text.remove(i - 1, 1);
    changed_ = true;
    if (selStart_ >= i)
        --selStart_;
    if (selEnd_ >= i)
        --selEnd_;
}

void cTextBoxContents::DeleteFrom(int i)
{
    if (i < 1 || i > Text.size())
        return;
    Text.truncate(i - 1);
    changed_ = true;
    const int end = i - 1;
    if (selStart_ >= i) {
        selStart_ = end;
        selEnd_ = end;
    } else if (selEnd_ >= i) {
        selEnd_ = end;
    }
}

void cTextBoxContents::InsertBefore(int i, const QString& text)
{
    if (i < 1)
        return;
    if (i > Text.size() + 1)
        i = static_cast<int>(Text.size()) + 1;
    Text.insert(i - 1, text);
    changed_ = true;
    const int length = static_cast<int>(text.size());
    if (selStart_ >= i)
        selStart_ += length;
    if (selEnd_ >= i)
        selEnd_ += length;
}

// ---- Result cells ----------------------------------------------------------

// What is typed stays as it is typed: the line's check reads the whole text and
// either stores the one result it spells or refuses it, saying why. Deleting or
// cutting keys here would let the rest read as a result the director never typed
// ("+8000" cut to "+800", "21471" to the contract code "2147", "4SNX*" read as
// redoubled). Only what cannot change the reading is touched: blanks, the
// characters after a one-letter code (its first letter is all that is read), and
// the case and separators of an award.
void cTextBoxContents::ApplyResultFilter()
{
    RemoveAllWhitespace();
    if (Text.isEmpty())
        return;
    const QChar first = At(1);
    if (first == QLatin1Char('A') || first == QLatin1Char('a')) {
        ForceUpperCase();
        SeparateAwards();
    } else if (OneOf(first, ".PNXpnx")) {
        DeleteFrom(2);
    }
}

// ---- Awards ----------------------------------------------------------------

void cTextBoxContents::SeparateAwards()
{
    int i = FirstAward(Text);
    for (int length = AwardLength(Text, i); length > 0; length = AwardLength(Text, i)) {
        i += length;
        if (At(i) == QLatin1Char('A') || IsDigit(At(i))) {
            // The next seat's award typed straight after this one ("A+A-").
            InsertBefore(i, QStringLiteral("/"));
            ++i;
        } else if (At(i) == QLatin1Char('/')) {
            ++i;
        } else {
            return;
        }
    }
}

QString AwardTextProblem(const QString& typed, bool individual)
{
    QString text = typed.toUpper();
    text.remove(QLatin1Char(' '));
    if (text == QStringLiteral("."))
        return {};
    if (!text.startsWith(QLatin1Char('A')))
        return QStringLiteral("Illegal award");
    const int seats = individual ? 4 : 2;
    int i = FirstAward(text);
    for (int award = 1;; ++award) {
        const int length = AwardLength(text, i);
        if (length == 0) {
            // Digits still waiting for their "%", or a "/" with nothing after it.
            int digits = 0;
            while (i + digits <= text.size() && IsDigit(text.at(i + digits - 1)))
                ++digits;
            return i + digits > text.size() && digits <= 2 ? QStringLiteral("Incomplete award")
                                                           : QStringLiteral("Illegal award");
        }
        if (award > seats)
            return QStringLiteral("More awards than seats");
        i += length;
        if (i > text.size())
            return {};
        const QChar next = text.at(i - 1);
        if (next == QLatin1Char('/'))
            ++i;
        else if (next != QLatin1Char('A') && !IsDigit(next))
            return QStringLiteral("Illegal award");
    }
}

std::array<qint16, 4> cTextBoxContents::ParseAwardString(const CompetitionView& competition)
{
    std::array<qint16, 4> codes;
    codes.fill(awardentry::kUnreached);
    int position = IsDigit(At(2)) ? 2 : 1;
    codes[0] = ParseOneAward(position, false);
    if (competition.Individual()) {
        codes[1] = ParseOneAward(position, false);
        codes[2] = ParseOneAward(position, false);
        codes[3] = ParseOneAward(position, true);
    } else {
        codes[1] = ParseOneAward(position, true);
    }
    return codes;
}

qint16 cTextBoxContents::ParseOneAward(int& position, bool last)
{
    qint16 code = 0;
    if (At(position) == QLatin1Char('A')) {
        ++position;
        if (At(position) == QLatin1Char('+')) {
            code = award::kAveragePlus;
            ++position;
        } else if (At(position) == QLatin1Char('-')) {
            code = award::kAverageMinus;
            ++position;
        } else {
            code = award::kAverage;
        }
    } else if (IsDigit(At(position))) {
        int digits = 1;
        if (IsDigit(At(position + 1)))
            digits = 2;
        if (At(position + digits) == QLatin1Char('%')) {
            const int percent = Text.mid(position - 1, digits).toInt();
            code = static_cast<qint16>(award::kPercentZero + percent);
            position += digits + 1;
        }
    }

    if (position <= Text.size()) {
        if (last) {
            DeleteFrom(position);
        } else if (code != 0 && (At(position) == QLatin1Char('A') || IsDigit(At(position)))) {
            // The next seat's award typed straight after this one ("A+A-"): it is
            // that seat's, not something to drop.
            InsertBefore(position, QStringLiteral("/"));
            ++position;
        } else {
            while (position <= Text.size() && At(position) != QLatin1Char('/'))
                DeleteAt(position);
            if (position <= Text.size())
                ++position;
        }
    }
    return code;
}

}  // namespace qm
