#include "program/entry/AwardText.h"

#include "program/foundation/ScoreCodes.h"

namespace qm {

namespace {

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Upper case, without blanks.
QString Tidied(const QString& typed)
{
    QString text = typed.toUpper();
    text.remove(QLatin1Char(' '));
    return text;
}

// The length of the one award at position i (from 1): "A", "A+", "A-", or one or two
// digits and "%"; 0 when none (yet) starts there.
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

// The code of one award as AwardLength found it.
qint16 AwardCode(const QString& award)
{
    if (award == QStringLiteral("A+"))
        return award::kAveragePlus;
    if (award == QStringLiteral("A-"))
        return award::kAverageMinus;
    if (award == QStringLiteral("A"))
        return award::kAverage;
    return static_cast<qint16>(award::kPercentZero + award.chopped(1).toInt());
}

}  // namespace

QString AwardTextProblem(const QString& typed, bool individual)
{
    const QString text = Tidied(typed);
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

std::array<qint16, 4> ReadAwardText(const QString& typed, bool individual)
{
    const QString text = Tidied(typed);
    const int seats = individual ? 4 : 2;
    std::array<qint16, 4> codes;
    codes.fill(awardentry::kUnreached);
    for (int seat = 0; seat < seats; ++seat)
        codes[static_cast<size_t>(seat)] = 0;
    int i = FirstAward(text);
    for (int seat = 0; seat < seats; ++seat) {
        const int length = AwardLength(text, i);
        if (length == 0)
            break;
        codes[static_cast<size_t>(seat)] = AwardCode(text.mid(i - 1, length));
        i += length;
        if (i <= text.size() && text.at(i - 1) == QLatin1Char('/'))
            ++i;
    }
    return codes;
}

}  // namespace qm
