/*
 * Works in two directions around one contract record: a cell's text is split into the record's
 * fields, and a filled record is checked and scored. Both share the same numbering, suits 0 to 4
 * as clubs, diamonds, hearts, spades, no trumps and declarers 0 to 3 as N, S, E, W, so the letter
 * tables in the two functions must keep the same order. Level 0 and suit or declarer -1 mean not
 * known, which the scoring function answers with a message and the field to focus.
 */
#include "program/entry/ScoreCalculation.h"

#include "platform/Numbers.h"
#include "program/entry/ScoreText.h"
#include "program/foundation/FigureReaders.h"
#include "program/scoring/Contract.h"

#include <cmath>

namespace qm {

namespace {

// True for an empty text as well, so the caller tests for that first.
bool AllDigits(const QString& text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The tricks the whole outcome text stands for, blanks aside: "=" (just made), a sign
// and the over- or undertricks ("+1", "-2"), or the tricks made ("9"); false for
// anything else ("=5", "+", "-1x2+", "9.5").
bool TricksMade(const QString& typed, int required, int& tricks)
{
    // Blanks do not count, but one between two digits leaves two numbers ("1 0"), not 10.
    if (SplitsDigits(typed))
        return false;
    QString outcome = typed;
    outcome.remove(QLatin1Char(' '));
    if (outcome == QStringLiteral("=")) {
        tricks = required;
        return true;
    }
    const bool signed_ = outcome.startsWith(QLatin1Char('+')) || outcome.startsWith(QLatin1Char('-'));
    const QString digits = signed_ ? outcome.mid(1) : outcome;
    if (digits.isEmpty() || digits.size() > 2 || !AllDigits(digits))
        return false;
    const int count = digits.toInt();
    // At level 4, where 10 tricks are required, "+1" gives 11, "-2" gives 8 and "9" gives 9. The
    // total can fall outside 0 to 13 here; the caller checks the range.
    tricks = !signed_ ? count : outcome.startsWith(QLatin1Char('+')) ? required + count : required - count;
    return true;
}

// Removes the character it returns. An exhausted text gives a null character, which matches no
// digit or letter, so the parser needs no length test before each step.
QChar TakeFront(QString& text)
{
    if (text.isEmpty())
        return QChar();
    const QChar c = text.at(0);
    text.remove(0, 1);
    return c;
}

}  // namespace

// An index outside 0 to 3 gives an empty text instead of reading past the table.
QString VulnerabilityLetter(int vulnerability)
{
    static const char* const kLetters[] = {"L", "N", "E", "G"};
    if (vulnerability < 0 || vulnerability > 3)
        return QString();
    return QLatin1String(kLetters[vulnerability]);
}

int VulnerabilityIndex(const QString& letter)
{
    const qsizetype index = QStringLiteral("LNEG").indexOf(letter);
    // The length test matters because indexOf also finds longer runs: "NE" would otherwise give 1.
    return letter.size() == 1 ? static_cast<int>(index) : -1;
}

// Fields are checked in turn and the first bad one ends the call with ok left unset. The contract
// is taken by reference because a blank outcome is written back as "=", so the caller sees what
// was scored.
CalculatorScore ScoreCalculatorContract(CalculatorContract& contract)
{
    CalculatorScore result;
    if (contract.level < 1 || contract.level > 7) {
        result.message = QStringLiteral("Level not specified");
        result.focus = CalculatorFocus::Level;
        return result;
    }
    if (contract.suit < 0 || contract.suit > 4) {
        result.message = QStringLiteral("Suit not specified");
        result.focus = CalculatorFocus::Suit;
        return result;
    }
    if (contract.declarer < 0 || contract.declarer > 3) {
        result.message = QStringLiteral("Declarer not specified");
        result.focus = CalculatorFocus::Declarer;
        return result;
    }

    const int required = contract.level + 6;
    if (contract.outcome.trimmed().isEmpty())
        contract.outcome = QStringLiteral("=");
    int tricks = 0;
    // A well-formed text can still be impossible: "+1" at level 7 makes 14 tricks, and "-8" at
    // level 1 makes -1.
    if (!TricksMade(contract.outcome.trimmed(), required, tricks) || tricks < 0 || tricks > 13) {
        result.message = QStringLiteral("Illegal or impossible result.");
        result.focus = CalculatorFocus::Outcome;
        return result;
    }

    static const char* const kSuitLetters[] = {"c", "d", "h", "s", "n"};
    static const char* const kDeclarers[] = {"N", "S", "E", "W"};
    cContract scored;
    // The checks above keep both table indexes in range. The last argument is the total of tricks
    // made, not the over- or undertricks.
    scored.SetDetails(static_cast<qint16>(contract.level), QLatin1String(kSuitLetters[contract.suit]), contract.doubled,
                      contract.redoubled, QLatin1String(kDeclarers[contract.declarer]), static_cast<qint16>(tricks));
    result.ok = true;
    result.contractAndResult = scored.ScoreAsString();
    result.score = scored.ScoreForVulnerability(VulnerabilityLetter(contract.vulnerability));
    result.message = QStringLiteral("NS Score: ") + QString::number(result.score);
    return result;
}

// Reads the cell from the front, each step removing what it used. "4S*N+1" gives level 4, suit 3,
// doubled, declarer 0 and outcome "+1". Nothing is reported as wrong: a part that cannot be read
// is left unset for the scoring function to ask for. An empty cell leaves level and suit as they
// were, but clears the doubling, declarer and outcome.
void PresetFromCell(CalculatorContract& contract, const QString& cell)
{
    QString text = cell.toUpper();
    text.remove(QLatin1Char(' '));

    // Level, then the denomination after a good level.
    bool good = false;
    if (!text.isEmpty()) {
        const QChar level = TakeFront(text);
        if (level >= QLatin1Char('1') && level <= QLatin1Char('7')) {
            contract.level = level.unicode() - u'0';
            const QChar suit = TakeFront(text);
            const int index = suit.isNull() ? -1 : static_cast<int>(QStringLiteral("CDHSN").indexOf(suit));
            if (index >= 0) {
                contract.suit = index;
                // No trumps may be written N or NT; a T left in place would stand where the
                // doubling or declarer is looked for.
                if (index == 4 && text.startsWith(QLatin1Char('T')))
                    text.remove(0, 1);
                good = true;
            } else {
                contract.suit = -1;
            }
        } else {
            contract.level = 0;
        }
    }

    // Doubling, whatever came before.
    if (text.startsWith(QLatin1Char('D'))) {
        contract.doubled = true;
        contract.redoubled = false;
        text.remove(0, 1);
    } else if (text.startsWith(QLatin1Char('R'))) {
        contract.doubled = false;
        contract.redoubled = true;
        text.remove(0, 1);
    } else if (text.startsWith(QLatin1String("**"))) {
        // Two stars are tested before one, otherwise the second star would stay in front of the
        // declarer.
        contract.doubled = false;
        contract.redoubled = true;
        text.remove(0, 2);
    } else if (text.startsWith(QLatin1Char('*'))) {
        contract.doubled = true;
        contract.redoubled = false;
        text.remove(0, 1);
    } else {
        contract.doubled = false;
        contract.redoubled = false;
    }
    // Declarer and result are read only after a good level and suit and with text remaining, which
    // front() and back() below rely on.
    good = good && !text.isEmpty();

    // Declarer: at the front of what remains, else at its end.
    contract.declarer = -1;
    // Cleared before the early return, so an outcome from an earlier cell cannot survive.
    contract.outcome.clear();
    if (!good)
        return;
    const QString seats = QStringLiteral("NSEW");
    if (seats.contains(text.front())) {
        contract.declarer = static_cast<int>(seats.indexOf(text.front()));
        // Both orders are accepted: "N+1" and "+1N" each leave "+1" for the result.
        text.remove(0, 1);
    } else if (seats.contains(text.back())) {
        contract.declarer = static_cast<int>(seats.indexOf(text.back()));
        text.chop(1);
    }

    // Result: "=", or an optional sign and the tricks (1 to 13 or a digit 2 to 9).
    if (text.startsWith(QLatin1Char('='))) {
        contract.outcome = QStringLiteral("=");
        return;
    }
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')))
        contract.outcome = TakeFront(text);
    const QChar digit = TakeFront(text);
    if (digit == QLatin1Char('1')) {
        // Appending keeps a sign taken just before. A 1 may be followed by one more digit from 0
        // to 3, so "+10" is read whole.
        contract.outcome += digit;
        if (!text.isEmpty() && text.front() >= QLatin1Char('0') && text.front() <= QLatin1Char('3'))
            contract.outcome += TakeFront(text);
    } else if (digit >= QLatin1Char('2') && digit <= QLatin1Char('9')) {
        contract.outcome += digit;
    }
}

}  // namespace qm
