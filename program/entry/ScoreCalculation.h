#pragma once
// The sums behind the Score Calculator: the contract as its buttons show it, the
// North-South score of that contract, and the reading of a result cell's text into
// the buttons. The dialog (windows/ScoreCalculator.h) only moves values between its
// controls and these.

#include <QString>
#include <QtGlobal>

namespace qm {

// What the calculator's buttons show. -1 (0 for the level) means none selected.
struct CalculatorContract {
    int level = 0;  // 1 to 7
    int suit = -1;  // 0 clubs, 1 diamonds, 2 hearts, 3 spades, 4 no trumps
    bool doubled = false;
    bool redoubled = false;  // wins over doubled
    int declarer = -1;       // 0 North, 1 South, 2 East, 3 West
    int vulnerability = -1;  // 0 love all, 1 North-South, 2 East-West, 3 game all
    QString outcome;         // "=", "+1", "-2", "9" or "" (just made)
};

// The control a refused score sends the focus to.
enum class CalculatorFocus { None, Level, Suit, Declarer, Outcome };

struct CalculatorScore {
    bool ok = false;
    QString message;  // "NS Score: 420", or why there is no score
    CalculatorFocus focus = CalculatorFocus::None;
    qint16 score = 0;
    QString contractAndResult;  // "4S= N"
};

// Scores the contract. An empty outcome counts as just made and becomes "=" (the
// only change made to the contract).
CalculatorScore ScoreCalculatorContract(CalculatorContract& contract);

// Sets the buttons from a result cell ("2D*W+1", "4s*n-1", "P"). Parts the text does
// not reach are left as they are; see the dialog for what a bad text clears.
void PresetFromCell(CalculatorContract& contract, const QString& cell);

// "L", "N", "E", "G" for vulnerability 0 to 3, "" for none; and back (-1 for another letter).
QString VulnerabilityLetter(int vulnerability);
int VulnerabilityIndex(const QString& letter);

}  // namespace qm
