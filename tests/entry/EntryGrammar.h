#pragma once
// The entry grammar read again for the tests, from the rules a director is told
// (docs/USING.md), without the program's filters or score reader: what a text typed
// into a result cell stands for, and the duplicate scoring table that scores a
// contract. The typing tests hold the real window to this reading.

#include <QList>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>

namespace qm::grammar {

enum class Kind {
    Refused,  // the line is refused and the text stays in the cell
    Score,    // a North-South score or the code of a board not played
    Award,    // the awards dialog opens with the seats' codes
};

struct Reading {
    Kind kind = Kind::Refused;
    int score = 0;
    QString description;
    std::array<int, 2> awards{};  // the codes the dialog opens with, North-South and East-West
};

// What a declarer scores for a contract (level 1 to 7, strain 0 to 4 for clubs to no
// trumps, doubling 0 to 2) that takes this many tricks.
inline int DeclarerScore(int level, int strain, int doubling, int tricks, bool vulnerable)
{
    const int needed = level + 6;
    if (tricks < needed) {
        const int down = needed - tricks;
        if (doubling == 0)
            return -down * (vulnerable ? 100 : 50);
        int penalty = 0;
        for (int d = 1; d <= down; ++d) {
            if (d == 1)
                penalty += vulnerable ? 200 : 100;
            else if (d <= 3)
                penalty += vulnerable ? 300 : 200;
            else
                penalty += 300;
        }
        return -penalty * doubling;
    }
    const int perTrick = strain <= 1 ? 20 : 30;
    const int factor = doubling == 0 ? 1 : doubling == 1 ? 2 : 4;
    const int contractPoints = (strain == 4 ? 40 + 30 * (level - 1) : perTrick * level) * factor;
    const int over = tricks - needed;
    int score = contractPoints;
    score += doubling == 0 ? over * perTrick : over * (vulnerable ? 200 : 100) * doubling;
    score += contractPoints >= 100 ? (vulnerable ? 500 : 300) : 50;
    if (level == 6)
        score += vulnerable ? 750 : 500;
    if (level == 7)
        score += vulnerable ? 1500 : 1000;
    score += 50 * doubling;
    return score;
}

// Every number of points some contract and result gives one side.
inline const std::set<int>& ScoresOfTheTable()
{
    static const std::set<int> scores = [] {
        std::set<int> all;
        for (int level = 1; level <= 7; ++level)
            for (int strain = 0; strain <= 4; ++strain)
                for (int doubling = 0; doubling <= 2; ++doubling)
                    for (int tricks = 0; tricks <= 13; ++tricks)
                        for (bool vulnerable : {false, true})
                            all.insert(std::abs(DeclarerScore(level, strain, doubling, tricks, vulnerable)));
        return all;
    }();
    return scores;
}

// Board n's vulnerability: 0 none, 1 North-South, 2 East-West, 3 both.
inline int Vulnerability(int board)
{
    static const int kCycle[16] = {0, 1, 2, 3, 1, 2, 3, 0, 2, 3, 0, 1, 3, 0, 1, 2};
    return kCycle[(board - 1) % 16];
}

inline bool IsDigitChar(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A contract and result: level, strain, then doubling, declarer and result in any
// order, each once.
inline Reading ReadContract(const QString& typed, int board)
{
    Reading refused;
    const QString t = typed.toUpper();
    int i = 0;
    const auto at = [&](int k) { return k < t.size() ? t.at(k) : QChar(); };
    if (!(at(0) >= QLatin1Char('1') && at(0) <= QLatin1Char('7')))
        return refused;
    const int level = at(0).unicode() - '0';
    const int strain = QStringLiteral("CDHSN").indexOf(at(1));
    if (at(1).isNull() || strain < 0)
        return refused;
    i = 2;
    if (strain == 4 && at(i) == QLatin1Char('T'))
        ++i;
    int doubling = -1;
    QChar declarer;
    int tricks = -1;
    QString result;
    while (i < t.size()) {
        const QString two = t.mid(i, 2);
        if (two == QStringLiteral("**") || two == QStringLiteral("XX") || QStringLiteral("*DXR").contains(at(i))) {
            if (doubling >= 0)
                return refused;
            const bool twoChars = two == QStringLiteral("**") || two == QStringLiteral("XX");
            doubling = twoChars || at(i) == QLatin1Char('R') ? 2 : 1;
            i += twoChars ? 2 : 1;
        } else if (QStringLiteral("NSEW").contains(at(i))) {
            if (!declarer.isNull())
                return refused;
            declarer = at(i++);
        } else if (at(i) == QLatin1Char('=') || at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-')
                   || IsDigitChar(at(i))) {
            if (tricks >= 0)
                return refused;
            const QChar sign = at(i);
            if (!IsDigitChar(sign))
                ++i;
            long long count = 0;
            int digits = 0;
            while (sign != QLatin1Char('=') && IsDigitChar(at(i)) && digits < 9) {
                count = count * 10 + (at(i++).unicode() - '0');
                ++digits;
            }
            if (sign != QLatin1Char('=') && IsDigitChar(at(i)))
                return refused;
            if (sign == QLatin1Char('=')) {
                count = level + 6;
            } else if (digits == 0) {
                return refused;
            } else if (sign == QLatin1Char('+')) {
                count = level + 6 + count;
            } else if (sign == QLatin1Char('-')) {
                count = level + 6 - count;
            }
            if (count < 0 || count > 13)
                return refused;
            tricks = static_cast<int>(count);
        } else {
            return refused;
        }
    }
    if (declarer.isNull() || tricks < 0)
        return refused;
    doubling = std::max(doubling, 0);
    const int vulnerability = Vulnerability(board);
    const bool northSouth = declarer == QLatin1Char('N') || declarer == QLatin1Char('S');
    const bool vulnerable = vulnerability == 3 || vulnerability == (northSouth ? 1 : 2);
    const int score = DeclarerScore(level, strain, doubling, tricks, vulnerable);
    Reading reading;
    reading.kind = Kind::Score;
    reading.score = northSouth ? score : -score;
    QString text =
        QString::number(level) + (strain == 4 ? QStringLiteral("NT") : QString(QStringLiteral("CDHS")[strain]));
    text += doubling == 1 ? QStringLiteral("*") : doubling == 2 ? QStringLiteral("**") : QString();
    const int over = tricks - (level + 6);
    text += over == 0 ? QStringLiteral("=") : (over > 0 ? QStringLiteral("+") : QString()) + QString::number(over);
    reading.description = text + QLatin1Char(' ') + declarer;
    return reading;
}

// Digits only: level 1 to 7, strain 1 to 5, 7 (doubled) or 9 (redoubled) if any,
// declarer 2 South, 4 West, 6 East, 8 North, then one or two digits of tricks 0 to 13.
inline QString ContractOfCode(const QString& t)
{
    if (t.size() < 4)
        return {};
    const auto digit = [&](int k) { return t.at(k).unicode() - '0'; };
    int k = 2;
    QString doubling;
    if (digit(k) == 7 || digit(k) == 9)
        doubling = digit(k++) == 7 ? QStringLiteral("*") : QStringLiteral("**");
    if (k >= t.size())
        return {};
    const int declarer = digit(k++);
    const QString tricks = t.mid(k);
    if (digit(0) < 1 || digit(0) > 7 || digit(1) < 1 || digit(1) > 5 || tricks.isEmpty() || tricks.size() > 2
        || tricks.toInt() > 13)
        return {};
    const int seat = QList<int>{2, 4, 6, 8}.indexOf(declarer);
    if (seat < 0)
        return {};
    return QString::number(digit(0)) + QStringLiteral("CDHSN")[digit(1) - 1] + doubling + QStringLiteral("SWEN")[seat]
           + tricks;
}

// Optional sign, digits, an optional fraction: the score it rounds to, when some
// contract makes it.
inline Reading ReadNumber(const QString& t, bool digitsOnly, int board)
{
    Reading refused;
    const bool allDigits = std::all_of(t.begin(), t.end(), IsDigitChar);
    if (digitsOnly && allDigits && !ScoresOfTheTable().count(t.toInt())) {
        const QString contract = ContractOfCode(t);
        if (!contract.isEmpty())
            return ReadContract(contract, board);
    }
    // A score is one some contract and result gives, or 0 for a board passed out.
    const double value = std::nearbyint(t.toDouble());
    if (std::fabs(value) > 7600 || (value != 0 && !ScoresOfTheTable().count(std::abs(static_cast<int>(value)))))
        return refused;
    Reading reading;
    reading.kind = Kind::Score;
    reading.score = static_cast<int>(value);
    reading.description = reading.score == 0 ? QStringLiteral("Passed Out") : QString();
    return reading;
}

inline bool IsNumber(const QString& t)
{
    int i = t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-')) ? 1 : 0;
    const int digitsFrom = i;
    while (i < t.size() && IsDigitChar(t.at(i)))
        ++i;
    if (i == digitsFrom)
        return false;
    if (i < t.size() && t.at(i) == QLatin1Char('.'))
        for (++i; i < t.size() && IsDigitChar(t.at(i));)
            ++i;
    return i == t.size();
}

// An award: "A", "A+" or "A-" per side, or after the "A" one or two digits and "%"
// per side; a "/" between sides may be left out. At most two sides (pairs).
inline Reading ReadAward(const QString& typed)
{
    Reading refused;
    const QString t = typed.toUpper();
    Reading reading;
    reading.kind = Kind::Award;
    if (t == QStringLiteral("."))
        return reading;
    int i = t.size() >= 2 && IsDigitChar(t.at(1)) ? 1 : 0;
    for (int side = 0;; ++side) {
        int code = 0;
        if (i < t.size() && t.at(i) == QLatin1Char('A')) {
            ++i;
            code = 10151;
            if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
                code = t.at(i++) == QLatin1Char('+') ? 10152 : 10150;
        } else {
            int digits = 0;
            int percent = 0;
            while (i < t.size() && IsDigitChar(t.at(i)) && digits < 3) {
                percent = percent * 10 + (t.at(i++).unicode() - '0');
                ++digits;
            }
            if (digits == 0 || digits > 2 || i >= t.size() || t.at(i) != QLatin1Char('%'))
                return refused;
            ++i;
            code = 10000 + percent;
        }
        if (side >= 2)
            return refused;
        reading.awards[static_cast<size_t>(side)] = code;
        if (i == t.size())
            return reading;
        if (t.at(i) == QLatin1Char('/'))
            ++i;
        else if (t.at(i) != QLatin1Char('A') && !IsDigitChar(t.at(i)))
            return refused;
    }
}

// What a text typed into the Result cell stands for on the board. The letters of a
// board not played or passed out count only as their own words, read whole.
inline Reading Read(const QString& typed, bool digitsOnly, int board)
{
    if (typed.isEmpty())
        return {};
    const QChar first = typed.at(0).toUpper();
    if (first == QLatin1Char('.'))
        return typed == QStringLiteral(".") ? ReadAward(typed) : Reading{};
    if (first == QLatin1Char('A'))
        return ReadAward(typed);
    QString word = typed.toUpper();
    word.remove(QLatin1Char(' '));
    Reading letter;
    letter.kind = Kind::Score;
    if (word == QStringLiteral("N") || word == QStringLiteral("NP") || word == QStringLiteral("NOTPLAYED")
        || word == QStringLiteral("X")) {
        letter.score = word == QStringLiteral("X") ? -109 : -103;
        letter.description = QStringLiteral("Not Played");
        return letter;
    }
    if (word == QStringLiteral("P") || word == QStringLiteral("PASS") || word == QStringLiteral("PASSEDOUT")) {
        letter.description = QStringLiteral("Passed Out");
        return letter;
    }
    if (IsNumber(typed))
        return ReadNumber(typed, digitsOnly, board);
    return ReadContract(typed, board);
}

}  // namespace qm::grammar
