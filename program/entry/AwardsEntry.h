#pragma once
// The director's awards of one result line, without widgets: two boxes (North-South
// and East-West) or four (North, East, South, West) each holding a percentage, an
// assigned score, an average (A, A+, A-), N for no score or W for a weighted score.
// A box keeps every key typed; its whole text is read when it is left (or at OK), and
// then a partner box the director has not typed in takes the complement (or, for the
// same side's other player, the same award). OK reads the boxes into the line's four
// award codes, opening the weighted scores of each seat that owns a set. The awards
// window shows this state.

#include "program/entry/AwardText.h"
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

// One award box's whole text read: its code, or the reason it is none. Blanks and
// letter case do not count. At match points a sign alone is an average ("+" is
// A+); under IMPs a sign starts an assigned score.
struct AwardBoxReading {
    qint16 code = awardentry::kInvalidBox;
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};
AwardBoxReading ReadAwardBox(const QString& text, int box, const CompetitionView& competition, bool imps);
// The partner's award for a code: "A" for A, "A-" for A+, "A+" for A-, 100 - p "%"
// for p "%"; "" when there is none.
QString AwardComplement(qint16 code);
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
    std::array<bool, 4> boxPink{};
    bool okEnabled = true;
    QString okWhyNot;  // why OK is greyed: the first box that does not read, and why
    bool Cancelled = false;

    // A box's text changed (the window copied it into boxes[i] first): nothing is
    // rewritten, the box is marked as typed in and OK follows whether every box reads.
    void BoxChanged(int i);
    // A box left: its finished text fills the partner boxes the director has not
    // typed in.
    void BoxCommitted(int i);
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
    void CheckBoxes();
    void Fill(int partner, const QString& text);

    const cCompetition& competition_;
    cResult& result_;
    cScoreLine* line_ = nullptr;
    int board_ = 0;
    std::array<int, 4> competitors_{};
    std::array<qint16, 4> codes_{};
    std::array<QString, 4> seatNames_;
    std::array<bool, 4> typedIn_{};   // the director typed in the box
    std::array<bool, 4> filledIn_{};  // the box holds what the dialog filled in
    bool busy_ = false;
};

}  // namespace qm
