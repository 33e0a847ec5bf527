/*
 * Converts director-assigned scores to award codes and back, and turns a score with its code into
 * display text. AwardedScoreToCode and CodeToAwardedScore mirror each other for each scoring
 * method, so a change to a branch in one needs the matching change in the other.
 * AssignedScoreRefusal returns its reason as text instead of throwing, so it can be asked before
 * encoding. ScoreText chooses its form by the ScoreKind of the code.
 */
#include "program/foundation/ScoreCodes.h"

#include "program/foundation/CompetitionView.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <cmath>

namespace qm {

namespace {

const QString kScoreCodesSource = QStringLiteral("Globals");
// Shared by the error in AwardedScoreToCode and the text of AssignedScoreRefusal, so both read the
// same.
const QString kNegativeAtPairs = QStringLiteral("Negative awards not allowed at pairs");
// Assigned scores beyond these would take codes of another meaning.
constexpr int kMostImpAward = 4999;
// Both limits end at kAssignedLast: 20000 + 9999 and, for negative IMPs, 25000 + 4999 are each
// 29999.
constexpr int kMostAward = 9999;

QString AverageText(qint16 code)
{
    switch (code) {
    case award::kAverageMinus:
        return QStringLiteral("A-");
    case award::kAverage:
        return QStringLiteral("Av.");
    case award::kAveragePlus:
        return QStringLiteral("A+");
    default:
        return QString();
    }
}

QString Bracketed(double score)
{
    return u'(' + NumberText(score) + u')';
}

}  // namespace

qint16 PercentToAverageCode(qint16 code)
{
    if (ScoreKind(code) != kKindPercentage)
        return code;
    const int percent = code - award::kPercentZero;
    if (percent < 45)
        return award::kAverageMinus;
    if (percent < 55)
        return award::kAverage;
    return award::kAveragePlus;
}

qint16 AwardedScoreToCode(const CompetitionView& competition, int score)
{
    return AwardedScoreToCode(competition.Scoring(), score);
}

qint16 AwardedScoreToCode(ScoringMethod scoring, int score)
{
    // Zero and positive scores encode alike under every method (620 becomes 20620), so only
    // negative ones reach the switch.
    if (score >= 0)
        return ToInt16(qint64(award::kAssignedFirst) + score, kScoreCodesSource);
    switch (scoring) {
    case ScoringMethod::kMatchPoints:
        throw Error::User(kScoreCodesSource, kNegativeAtPairs);
    case ScoringMethod::kImps:
        // Negative IMPs count up from 25000: -30 becomes 25030. The 64-bit arithmetic lets ToInt16
        // see the true value, where an int could overflow first.
        return ToInt16(qint64(25000) - score, kScoreCodesSource);
    case ScoringMethod::kAggregate:
        // The last digit carries the sign: -50 gives 20050, and setting the lowest bit makes it
        // 20051. This relies on a multiple of 10, which AssignedScoreRefusal checks and this
        // function does not.
        return ToInt16((qint64(award::kAssignedFirst) - score) | 1, kScoreCodesSource);
    default:
        return 0;
    }
}

qint16 CodeToAwardedScore(const CompetitionView& competition, qint16 code)
{
    return CodeToAwardedScore(competition.Scoring(), code);
}

qint16 CodeToAwardedScore(ScoringMethod scoring, qint16 code)
{
    // In 16 bits, as everywhere: a code far from the assigned range overflows.
    const int x = code - award::kAssignedFirst;
    switch (scoring) {
    case ScoringMethod::kMatchPoints:
        return ToInt16(x, kScoreCodesSource);
    case ScoringMethod::kImps:
        // 20030 gives 30, while 25030 gives 25000 - 25030 = -30.
        return ToInt16(code <= 25000 ? x : 25000 - code, kScoreCodesSource);
    case ScoringMethod::kAggregate: {
        if (x % 10 == 0)
            return ToInt16(x, kScoreCodesSource);
        // 20051 gives x = 51, whose odd unit marks a negative score: floor(5.1) is 5, and the
        // result is -50.
        const int tens = static_cast<int>(std::floor(x / 10.0));
        return ToInt16(-qint64(tens) * 10, kScoreCodesSource);
    }
    default:
        return 0;
    }
}

QString AssignedScoreRefusal(ScoringMethod scoring, int score)
{
    const int most = scoring == ScoringMethod::kImps ? kMostImpAward : kMostAward;
    // The range is tested first, so -10000 under match points gets the range message, not the one
    // about negative awards.
    if (score > most || score < -most)
        return QStringLiteral("An assigned score is at most ") + QString::number(most);
    if (scoring == ScoringMethod::kAggregate && !IsMultipleOf10(score))
        return QStringLiteral("At aggregate scoring an assigned score is a multiple of 10");
    if (scoring == ScoringMethod::kMatchPoints && score < 0)
        return kNegativeAtPairs;
    return {};
}

bool IsMultipleOf10(int score)
{
    return score % 10 == 0;
}

bool NearlyEqual(double a, double b)
{
    return std::fabs(a - b) < 0.00001;
}

bool IsWholeNumber(double x)
{
    return NearlyEqual(RoundToInt16(x, kScoreCodesSource), x);
}

QString ScoreText(const CompetitionView& competition, double score, qint16 code, QString& sideText,
                  bool bracketAggregate)
{
    const double rounded = RoundHalfEven(score, competition.RoundingDecimals());
    // Cleared before the switch, so text left from an earlier call can't survive in the branches
    // that don't set it.
    sideText.clear();
    const bool bracketed = bracketAggregate && competition.Scoring() == ScoringMethod::kAggregate;
    switch (ScoreKind(code)) {
    case kKindBridgeScore:
        return NumberText(rounded);
    case kKindAssigned:
        return Bracketed(rounded);
    case kKindPercentage:
        if (bracketed)
            return Bracketed(rounded);
        // IMPs show a percentage award as the nearest average: 10060 reads "A+" here but "60%"
        // under match points.
        if (competition.Scoring() == ScoringMethod::kImps)
            return AverageText(PercentToAverageCode(code));
        return QString::number(code - award::kPercentZero) + u'%';
    case kKindAverage:
        if (bracketed)
            return Bracketed(rounded);
        if (competition.Scoring() == ScoringMethod::kMatchPoints)
            sideText = NumberText(rounded);
        return AverageText(code);
    case kKindWeighted:
        return FixedText(RoundHalfEven(rounded, 1), 1) + u'w';
    default:
        return QString();
    }
}

QString ScoreGridText(const CompetitionView& competition, double score, qint16 code, bool bracketAggregate)
{
    QString sideText;
    return ScoreText(competition, score, code, sideText, bracketAggregate);
}

QString FormatScoreValue(const CompetitionView& competition, double value, bool blankZero, bool html, int decimals)
{
    if (decimals < 0)
        decimals = competition.RoundingDecimals();
    const double rounded = RoundHalfEven(value, decimals);
    // Tested after rounding, so 0.004 at two decimals counts as zero and is blanked.
    if (blankZero && std::fabs(rounded) < 0.00001)
        return html ? QStringLiteral("&nbsp;") : QString();
    if (decimals == 0)
        return NumberText(rounded);
    if (rounded == std::trunc(rounded)) {
        const QString whole = NumberText(rounded);
        // The blanks stand in for the decimal point and the decimals: at two decimals "12" gets
        // three, the length of ".50".
        return html ? whole : whole + QString(decimals + 1, u' ');
    }
    return FixedText(rounded, decimals);
}

QString ScoreFormatPattern(const CompetitionView& competition)
{
    const int decimals = competition.RoundingDecimals();
    return QStringLiteral("0.") + QString(decimals > 0 ? decimals : 0, u'0');
}

ScoreWord ScoreCodeWord(const QString& text)
{
    QString word = text.toUpper();
    word.remove(QLatin1Char(' '));
    word.remove(QLatin1Char('\t'));
    if (word == QStringLiteral("N") || word == QStringLiteral("NP") || word == QStringLiteral("NOTPLAYED"))
        return ScoreWord::NotPlayed;
    if (word == QStringLiteral("P") || word == QStringLiteral("PASS") || word == QStringLiteral("PASSEDOUT"))
        return ScoreWord::PassedOut;
    if (word == QStringLiteral("X"))
        return ScoreWord::RoundNotPlayed;
    return ScoreWord::None;
}

}  // namespace qm
