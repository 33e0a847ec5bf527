#pragma once
// The director's awards of one result line, without widgets: two boxes (North-South
// and East-West) or four (North, East, South, West) each holding a percentage, an
// assigned score, an average (A, A+, A-), N for no score or W for a weighted score.
// Typing is filtered as it goes, a blank partner box takes the complement, and OK
// reads the boxes into the line's four award codes, opening the weighted scores of
// each seat that owns a set. The awards window shows this state.

#include "program/foundation/TextFilters.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

namespace qm {

class CompetitionView;
class cCompetition;
class cResult;
class cScoreLine;
class cWeightedScores;

// What OK opens for a seat that owns a weighted set; false when the director cancelled.
class WeightedScoresOpener {
public:
    virtual ~WeightedScoresOpener() = default;
    virtual bool EditWeightedScores(int board, const std::array<qint16, 4>& codes, int seat,
                                    const std::array<int, 4>& competitors, cWeightedScores& set) = 0;
};

// The typing filter of an award box: blanks removed, upper case, and at match
// points "A" put before a leading sign. Every other key stays as typed; a box that
// reads as no award keeps OK disabled. imps: a leading sign starts an assigned
// score instead of an average.
void FilterAwardBox(EditBox& box, bool imps);
// The partner's award for a box's text: "A" for "A", "A-" for "A+", "A+" for "A-",
// 100 - p "%" for p "%"; "" when there is none.
QString AwardComplement(const QString& text);
// The text a box shows for a code: the assigned score, p "%", "A-", "A", "A+", "W",
// else "".
QString AwardBoxText(qint16 code, const CompetitionView& competition);
// The weighted-score code owned by box index 0 to 3; any other index raises.
qint16 WeightedScoreMarkerFor(int index);

class AwardsEntry {
public:
    AwardsEntry(const cCompetition& competition, cResult& result) : competition_(competition), result_(result) {}

    // The board, the award text typed, the competitors (South and West 0 outside an
    // individual event) and the line: the one stored for them, or a new one.
    void Initialise(int board, const QString& scoreText, int ns, int ew, int south, int west, cScoreLine& line);

    // ---- What the window shows ----
    QString caption;
    QString samePrompt;
    bool individual = false;
    bool impExample = false;  // "IMP score, eg -5" in place of "Number of pairs points, eg 10"
    int boxCount = 2;
    std::array<QString, 4> prompts;
    std::array<PlainEditBox, 4> boxes;
    bool okEnabled = true;
    bool Cancelled = false;

    // A box's text changed (the window copied it into boxes[i] first).
    void BoxChanged(int i);
    // A box entered: its text is selected, without a final "%".
    void BoxEntered(int i);
    // The code box i reads as, with the codes of the boxes before it.
    qint16 ReadBox(int i, const std::array<qint16, 4>& read) const;
    // OK: true when the dialog closes with the codes stored; false while a box is
    // invalid or a weighted window was cancelled.
    bool OK(WeightedScoresOpener& weighted);
    void Cancel() { Cancelled = true; }

    // Seat 1 to 4; any other seat raises.
    qint16 Awards(int seat) const;
    std::array<qint16, 4> AwardsArray() const { return codes_; }

private:
    void SetUpBox(int i, const QString& seatName);
    bool AllBoxesValid() const;

    const cCompetition& competition_;
    cResult& result_;
    cScoreLine* line_ = nullptr;
    int board_ = 0;
    std::array<int, 4> competitors_{};
    std::array<qint16, 4> codes_{};
    bool busy_ = false;
};

}  // namespace qm
