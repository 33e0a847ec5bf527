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

int DigitOf(QChar c)
{
    return c.unicode() - u'0';
}

bool IsSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool OneOf(QChar c, const char* set)
{
    return !c.isNull() && QLatin1String(set).contains(c);
}

// A signed score keeps at most the digits whose value stays within the largest score.
constexpr int kLargestTypedScore = 7600;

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

void cTextBoxContents::ApplyResultFilter(const CompetitionView& competition)
{
    RemoveAllWhitespace();
    while (!Text.isEmpty()) {
        const QChar first = At(1);
        if (first == QLatin1Char('A') || first == QLatin1Char('a')) {
            ForceUpperCase();
            ParseAwardString(competition);
            return;
        }
        if (OneOf(first, ".PNXpnx")) {
            DeleteFrom(2);
            return;
        }
        if (first == QLatin1Char('+') || first == QLatin1Char('-')) {
            int number = 0;
            for (int i = 2; i <= Text.size(); ++i) {
                const QChar c = At(i);
                if (!IsDigit(c)) {
                    DeleteFrom(i);
                    return;
                }
                number = number * 10 + DigitOf(c);
                if (number > kLargestTypedScore) {
                    DeleteFrom(i);
                    return;
                }
            }
            return;
        }
        if (IsDigit(first))
            break;
        DeleteAt(1);
    }

    if (Text.size() >= 2 && IsDigit(At(1))) {
        if (IsDigit(At(2)))
            FilterNumericResult();
        else if (OneOf(At(1), "1234567"))
            ApplyTextResultFilter();
        // Otherwise a contract with a level that does not exist ("8CN="): it stays
        // as typed for the line's check to refuse. Deleting the level would leave
        // the declarer's letter behind, read as a code of its own (N, not played).
    }
}

// An all-digit result is either a numeric contract code (level 1 to 7, denomination
// 1 to 5, an optional 7 or 9, declarer 2, 4, 6 or 8, tricks below 14) or a score of
// at most 7600.
void cTextBoxContents::FilterNumericResult()
{
    if (Text.isEmpty() || !IsDigit(At(1)))
        return;
    qint32 number = DigitOf(At(1));
    bool candidate = number >= 1 && number <= 7;
    bool extraDigit = false;
    int firstTrickDigit = 0;
    for (int i = 2; i <= Text.size(); ++i) {
        const QChar c = At(i);
        // A letter after the digits ("10NTN=") stays: cutting it off would leave a
        // number the director never meant, and the line's check refuses the text.
        if (!IsDigit(c))
            return;
        const int digit = DigitOf(c);
        number = number * 10 + digit;
        if (candidate) {
            const int k = extraDigit ? i - 1 : i;
            if (k < 2 || k > 5) {
                DeleteFrom(i);
                return;
            }
            if (k == 2) {
                candidate = digit >= 1 && digit <= 5;
            } else if (k == 3) {
                if (!extraDigit && (digit == 7 || digit == 9))
                    extraDigit = true;
                else
                    candidate = digit == 2 || digit == 4 || digit == 6 || digit == 8;
            } else if (k == 4) {
                firstTrickDigit = digit;
            } else if (firstTrickDigit * 10 + digit >= 14) {
                candidate = false;
            }
        }
        if (!candidate && number > kLargestTypedScore) {
            DeleteFrom(i);
            return;
        }
    }
}

// Only what cannot change the result is deleted as it is typed: a level that is not
// followed by a suit, a second declarer or doubling mark, anything after "=". Every
// digit, sign and unknown character stays, so that a count of tricks no contract can
// take, or a letter that means nothing here, is refused with the line instead of
// being read as a different result ("7NE+1" never becomes seven no trumps by East
// making one trick).
void cTextBoxContents::ApplyTextResultFilter()
{
    while (!Text.isEmpty() && !OneOf(At(1), "1234567"))
        DeleteAt(1);
    if (Text.size() < 2)
        return;
    const QChar denomination = At(2).toUpper();
    if (!OneOf(denomination, "CDHSN")) {
        DeleteFrom(2);
        return;
    }

    const int start = denomination == QLatin1Char('N') && At(3).toUpper() == QLatin1Char('T') ? 4 : 3;
    int i = start;
    // Deleting a character between a number and a digit (a pasted "3NTN1N2" or
    // "2SD-*0") joins them: the number is read again from its start, so what is kept
    // is what the filter keeps when it sees the joined text.
    const auto deleteRejoining = [&] {
        DeleteAt(i);
        if (!IsDigit(At(i)))
            return;
        while (i > start && IsDigit(At(i - 1)))
            --i;
        if (i > start && OneOf(At(i - 1), "+-"))
            --i;
    };
    bool declarerKept = false;
    bool doublingKept = false;
    bool justMade = false;
    while (i <= Text.size()) {
        QChar c = At(i).toUpper();
        if (c == QLatin1Char('X')) {
            // Doubled written as at the table; shown in the program's own mark.
            ReplaceAt(i, QLatin1Char('*'));
            c = QLatin1Char('*');
        }
        if (OneOf(c, "NSEW")) {
            if (declarerKept) {
                deleteRejoining();
            } else {
                declarerKept = true;
                ++i;
            }
        } else if (OneOf(c, "DR*")) {
            if (doublingKept) {
                deleteRejoining();
            } else {
                doublingKept = true;
                // "**" (or "XX") is one mark: redoubled.
                if (c == QLatin1Char('*') && OneOf(At(i + 1), "*Xx")) {
                    ReplaceAt(i + 1, QLatin1Char('*'));
                    i += 2;
                } else {
                    ++i;
                }
            }
        } else if (justMade) {
            deleteRejoining();
        } else if (c == QLatin1Char('=')) {
            justMade = true;
            ++i;
        } else if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            i = KeepNumber(i + 1);
        } else {
            // Tricks made, and anything else, stay for the line's check to read.
            ++i;
        }
    }
}

int cTextBoxContents::KeepNumber(int position)
{
    while (At(position) == QLatin1Char('0'))
        DeleteAt(position);
    while (IsDigit(At(position)))
        ++position;
    return position;
}

void cTextBoxContents::ReplaceAt(int i, QChar c)
{
    if (i < 1 || i > Text.size() || Text.at(i - 1) == c)
        return;
    Text[i - 1] = c;
    changed_ = true;
}

// ---- Awards ----------------------------------------------------------------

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
