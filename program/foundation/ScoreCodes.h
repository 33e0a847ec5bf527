#pragma once
// Award codes: the 16-bit code each seat of a score line carries beside North-South's
// bridge score, the encoding of director-assigned scores under each scoring method,
// and the texts of a competitor's board score on screen, in reports and in HTML.

#include "program/foundation/ScoringMethods.h"

#include <QString>
#include <QtGlobal>

namespace qm {

class CompetitionView;

namespace award {
inline constexpr qint16 kPercentZero = 10000;  // 10000 + p: a percentage award of p (0 to 100)
inline constexpr qint16 kPercentHundred = 10100;
inline constexpr qint16 kAverageMinus = 10150;
inline constexpr qint16 kAverage = 10151;
inline constexpr qint16 kAveragePlus = 10152;
inline constexpr qint16 kWeightedFirst = 10153;  // 10153 to 10156: weighted (split) scores
inline constexpr qint16 kWeightedLast = 10156;
inline constexpr qint16 kPlayed = 10171;  // the seat played; its bridge score counts
inline constexpr qint16 kDidNotPlay = 11000;
inline constexpr qint16 kAssignedFirst = 20000;  // 20000 to 29999: an assigned score
inline constexpr qint16 kAssignedLast = 29999;
}  // namespace award

// North-South score markers of a score line.
namespace nsscore {
inline constexpr qint16 kAwarded = -102;  // the seats' award codes carry the result
inline constexpr qint16 kNotPlayed = -103;
inline constexpr qint16 kNotPlayedToo = -109;
}  // namespace nsscore

// Kinds of award code (ScoreKind).
enum ScoreKindValue : int {
    kKindDidNotPlay = -1,
    kKindBridgeScore = 0,
    kKindAssigned = 1,
    kKindPercentage = 2,
    kKindAverage = 4,
    kKindWeighted = 5,
};

// Inline: scoring asks it for every seat of every line and every board of every card.
constexpr int ScoreKind(qint16 code)
{
    if (code == award::kPlayed)  // by far the most
        return kKindBridgeScore;
    if (code == award::kDidNotPlay)
        return kKindDidNotPlay;
    if (code >= award::kPercentZero && code <= award::kPercentHundred)
        return kKindPercentage;
    if (code >= award::kAverageMinus && code <= award::kAveragePlus)
        return kKindAverage;
    if (code >= award::kWeightedFirst && code <= award::kWeightedLast)
        return kKindWeighted;
    if (code >= award::kAssignedFirst && code <= award::kAssignedLast)
        return kKindAssigned;
    return kKindBridgeScore;
}
// A percentage code as the nearest average: below 45% average minus, below 55%
// average, else average plus. Any other code comes back unchanged.
qint16 PercentToAverageCode(qint16 code);
// The code of an assigned score under the competition's scoring method. A negative
// score under match points raises "Negative awards not allowed at pairs" (source
// "Globals"); a code beyond 16 bits raises overflow.
qint16 AwardedScoreToCode(const CompetitionView& competition, int score);
qint16 AwardedScoreToCode(ScoringMethod scoring, int score);
// The assigned score a code stands for (the inverse of AwardedScoreToCode).
qint16 CodeToAwardedScore(const CompetitionView& competition, qint16 code);
qint16 CodeToAwardedScore(ScoringMethod scoring, qint16 code);
// Why an assigned score cannot be held under the scoring method, "" when it can: one
// beyond the method's range would take a code of another meaning (under IMPs a score
// past 4999 reads as a negative one), an aggregate code tells a negative score by a
// distance from zero that is not a multiple of 10, and match points take no negative
// score. The award boxes and a change of scoring method refuse with it.
QString AssignedScoreRefusal(ScoringMethod scoring, int score);

bool IsMultipleOf10(int score);
// The two differ by less than 0.00001.
bool NearlyEqual(double a, double b);
// x is within 0.00001 of its nearest 16-bit integer (overflow when there is none).
bool IsWholeNumber(double x);

// A competitor's result on one board, rounded to the configured decimals. sideText
// receives the match points an average earned under match-point scoring, else "".
QString ScoreText(const CompetitionView& competition, double score, qint16 code, QString& sideText,
                  bool bracketAggregate);
QString ScoreGridText(const CompetitionView& competition, double score, qint16 code, bool bracketAggregate);
// A score for a table column: rounded to decimals (the configured decimals when
// negative); blankZero gives "" ("&nbsp;" with html) for zero; a whole number
// without html is followed by decimals + 1 blanks so it lines up with the others.
QString FormatScoreValue(const CompetitionView& competition, double value, bool blankZero, bool html,
                         int decimals = -1);
// "0." and one "0" per configured decimal place.
QString ScoreFormatPattern(const CompetitionView& competition);

// The words that stand for a board not played or passed out, each read whole (blanks
// and letter case aside): "N", "NP" or "Not Played"; "P", "Pass" or "Passed Out";
// "X" for a round not played. "NTS+1" or "X4SN=" is none of them.
enum class ScoreWord { None, NotPlayed, PassedOut, RoundNotPlayed };
ScoreWord ScoreCodeWord(const QString& text);

}  // namespace qm
