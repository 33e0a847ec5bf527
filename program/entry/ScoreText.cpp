/*
 * Turns a score text into a North-South score, a score code or a refusal. ValidateScore tries the
 * readings in a fixed order: award, code word, plain number, and last a contract, which ParseScore
 * hands to the contract object. A plain number has to be in a table of contract scores built on
 * first use. ParseScore leaves its outcome in ContractDetails, ParsingError and the last parsed
 * board; RefusalReason reads ParsingError, so ask for the reason before another text is parsed.
 */
#include "program/entry/ScoreText.h"

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/competition/Result.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/scoring/Contract.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>

namespace qm {

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The value of the first character when it is a digit, else 0; the character is
// taken off. False when there is no character left to take.
bool TakeFirstDigit(QString& text, int& digit)
{
    // A character that is no digit reads as 0, which the caller's checks on level, suit and
    // declarer then refuse.
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    digit = IsAsciiDigit(c) ? c.unicode() - u'0' : 0;
    text.remove(0, 1);
    return true;
}

}  // namespace

const std::vector<int>& ContractScores()
{
    // Built once, on the first call, from 7 levels, 5 denominations, 3 doublings, 14 trick counts
    // and 2 vulnerabilities, 2940 results in all. The bitset drops duplicates, and its extra place
    // makes 7600 itself a valid index.
    static const std::vector<int> scores = [] {
        std::bitset<kLargestScore + 1> seen;
        cContract contract;
        for (qint16 level = 1; level <= 7; ++level) {
            for (const char* denomination : {"C", "D", "H", "S", "NT"}) {
                for (int doubling = 0; doubling <= 2; ++doubling) {
                    for (qint16 tricks = 0; tricks <= 13; ++tricks) {
                        // North is declarer throughout, so "N" below means declarer vulnerable and
                        // "L" not.
                        contract.SetDetails(level, QLatin1String(denomination), doubling == 1, doubling == 2,
                                            QStringLiteral("N"), tricks);
                        // Declarer not vulnerable, and vulnerable.
                        for (const char* vulnerability : {"L", "N"})
                            seen.set(static_cast<size_t>(
                                std::abs(contract.ScoreForVulnerability(QLatin1String(vulnerability)))));
                    }
                }
            }
        }
        std::vector<int> list;
        // Counting upwards gives the sorted list that binary_search in IsContractScore needs.
        // Starting at 1 keeps 0 out, so callers deal with a zero score themselves.
        for (int points = 1; points <= kLargestScore; ++points)
            if (seen.test(static_cast<size_t>(points)))
                list.push_back(points);
        return list;
    }();
    return scores;
}

bool IsContractScore(int points)
{
    const std::vector<int>& scores = ContractScores();
    return std::binary_search(scores.begin(), scores.end(), points);
}

bool ReadScoreNumber(const QString& text, double& value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsBlank(text.at(i)))
        ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    const qsizetype digitsStart = i;
    while (i < n && IsAsciiDigit(text.at(i)))
        ++i;
    if (i == digitsStart)
        return false;
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && IsAsciiDigit(text.at(i)))
            ++i;
    }
    const qsizetype end = i;
    while (i < n && IsBlank(text.at(i)))
        ++i;
    // Anything left over refuses the text, such as the exponent in "1e3" or the second number in
    // "5 0".
    if (i != n)
        return false;
    bool ok = false;
    const double v = ParseNumberC(text.mid(start, end - start), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool ExpandNumericResult(QString& text, qint32 typeOptions)
{
    if ((typeOptions & kPureNumericResults) == 0)
        return false;
    // A code for no tricks can spell a real score; the score is what was meant.
    bool number = false;
    const int points = text.toInt(&number);
    if (number && std::all_of(text.begin(), text.end(), IsAsciiDigit) && IsContractScore(points))
        return false;

    // The digits are taken off a copy, so that each refusal below leaves the caller's text as it
    // was.
    QString work = text;
    int level = 0;
    int suit = 0;
    int next = 0;
    int declarer = 0;
    if (!TakeFirstDigit(work, level) || level < 1 || level > 7)
        return false;
    if (!TakeFirstDigit(work, suit) || !TakeFirstDigit(work, next))
        return false;
    QString doubling;
    // No declarer is numbered 7 or 9, so the third digit tells a doubling from a declarer.
    // "217413" gives level 2, clubs, doubled, West and 13 tricks; in "2147" the 4 is already West
    // and the 7 the tricks.
    if (next == 7 || next == 9) {
        doubling = next == 7 ? QStringLiteral("*") : QStringLiteral("**");
        if (!TakeFirstDigit(work, declarer))
            return false;
    } else {
        declarer = next;
    }

    // The tricks are one or two digits; a code without them is not a result yet.
    if (work.isEmpty() || work.size() > 2 || !IsAsciiDigit(work.at(0)) || !IsAsciiDigit(work.back()))
        return false;
    const int tricks = work.toInt();
    if (tricks > 13)
        return false;
    if (suit < 1 || suit > 5)
        return false;

    QString declarerLetter;
    switch (declarer) {
    case 2:
        declarerLetter = QStringLiteral("S");
        break;
    case 4:
        declarerLetter = QStringLiteral("W");
        break;
    case 6:
        declarerLetter = QStringLiteral("E");
        break;
    case 8:
        declarerLetter = QStringLiteral("N");
        break;
    default:
        return false;
    }
    static const char* const kSuitLetters[] = {"C", "D", "H", "S", "N"};
    text = QString::number(level) + QLatin1String(kSuitLetters[suit - 1]) + doubling + declarerLetter
           + QString::number(tricks);
    return true;
}

// ---- The parser ------------------------------------------------------------

ScoreTextParser::ScoreTextParser(std::shared_ptr<cContract> contract, OptionsSource options)
    : contract_(contract ? std::move(contract) : std::make_shared<cContract>()), options_(std::move(options))
{}

ScoreTextParser::~ScoreTextParser() = default;

ScoreTextParser::OptionsSource ScoreTextParser::TypeOptionsOf(Registry& registry, const cResult& results)
{
    // The function keeps references, so the registry and the results container must outlive each
    // parser that holds it. The competition type is looked up at each call, not when the function
    // is made.
    return [&registry, &results]() { return GetTypeOptions(registry, results.CurrentCompType()); };
}

bool ScoreTextParser::ExpandNumericResult(QString& text) const
{
    return qm::ExpandNumericResult(text, options_ ? options_() : 0);
}

qint16 ScoreTextParser::ValidateScore(const QString& scoreText, QString& description, qint16 boardNo)
{
    const qint16 board = boardNo >= 1 ? boardNo : (currentBoard_ >= 1 ? currentBoard_ : qint16(1));

    const QChar first = scoreText.isEmpty() ? QChar() : scoreText.at(0).toUpper();
    if (first == QLatin1Char('A') || first == QLatin1Char('.')) {
        description = scoreText;
        return nsscore::kAwarded;
    }
    switch (ScoreCodeWord(scoreText)) {
    case ScoreWord::NotPlayed:
        description = QStringLiteral("Not Played");
        return nsscore::kNotPlayed;
    case ScoreWord::PassedOut:
        description = QStringLiteral("Passed Out");
        return 0;
    case ScoreWord::RoundNotPlayed:
        description = QStringLiteral("Not Played");
        return nsscore::kNotPlayedToo;
    case ScoreWord::None:
        break;
    }

    // A copy, because the expansion may replace it: with the digit codes on, "2147" becomes
    // "2CW7", skips the number branch and goes on to ParseScore. With them off it stays a number
    // and is refused, since no contract scores 2147.
    QString text = scoreText;
    double value = 0;
    if (ReadScoreNumber(text, value) && !ExpandNumericResult(text)) {
        description.clear();
        const double rounded = RoundHalfEven(value);
        // Beyond the largest score there is, whether typed, received or imported.
        if (std::fabs(rounded) > kLargestScore)
            return kIllegalScore;
        // The size check must come before this cast, as converting a double outside the range of
        // qint16 is undefined.
        const qint16 score = static_cast<qint16>(rounded);
        if (score != 0 && !IsContractScore(std::abs(score)))
            return kIllegalScore;
        if (score == 0)
            description = QStringLiteral("Passed Out");
        return score;
    }

    const qint16 score = ParseScore(board, text);
    // The parser's own 101 becomes 1 here, so callers have one refusal to test for; ParsingError
    // keeps the reason.
    if (score == kUnparsedContract) {
        description.clear();
        return kIllegalScore;
    }
    description = ContractDetails;
    return score;
}

QString ScoreTextParser::RefusalReason(const QString& scoreText) const
{
    // The same number test as in ValidateScore picks the branch, so a contract text, or digits
    // rewritten to one, gets the message its parse left behind.
    QString text = scoreText;
    double value = 0;
    if (!ReadScoreNumber(text, value) || ExpandNumericResult(text))
        return ParsingError;
    if (std::fabs(RoundHalfEven(value)) > kLargestScore) {
        const bool codes = options_ && (options_() & kPureNumericResults) != 0;
        return codes ? QStringLiteral("Neither a contract code nor a score of at most 7600")
                     : QStringLiteral("No score is larger than 7600");
    }
    // "425" stops at the multiple of 10, while "4200" passes that and is reported as a score no
    // contract gives.
    const int points = std::abs(static_cast<int>(RoundHalfEven(value)));
    if (points % 10 != 0)
        return QStringLiteral("A score is a multiple of 10");
    return QStringLiteral("No contract scores ") + QString::number(points);
}

qint16 ScoreTextParser::ParseScore(qint16 boardNo, const QString& scoreText)
{
    contract_->SetScoreAsString(scoreText);
    if (contract_->ParsedOK()) {
        try {
            // This can throw, so it runs before the members are set: a refused board leaves
            // lastParsedBoard_ at the last one accepted.
            const qint16 score = contract_->ScoreToNS(boardNo);
            ContractDetails = contract_->ScoreAsString();
            ParsingError.clear();
            if (boardNo >= 1)
                lastParsedBoard_ = boardNo;
            return score;
        } catch (const Error& e) {
            // A board number with no vulnerability: refused like a bad text.
            ContractDetails.clear();
            ParsingError = e.description();
            return kUnparsedContract;
        }
    }
    ContractDetails.clear();
    ParsingError = contract_->LastError();
    return kUnparsedContract;
}

bool ScoreTextParser::IsValidContractAndResult(const QString& scoreText)
{
    // This is a full parse: it replaces ContractDetails and ParsingError, and an accepted text
    // makes board 1 the last parsed board.
    ParseScore(1, scoreText);
    return ParsingError.isEmpty();
}

}  // namespace qm
