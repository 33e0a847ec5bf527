#pragma once
// cWeightedScores: one weighted (split) score of a score line: lines of a weight in
// whole percent, the result as typed and its North-South score (101 while no
// result is entered; the entry reads the text). Here: its storage, the weights kept at a total of 100, its
// results-file piece and its texts; the scoring of the lines belongs to the board
// scoring.

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

namespace qm {

class BinaryReader;
class BinaryWriter;
class cScoreLine;

struct WeightedLine {
    qint16 Percent = 100;
    QString ResultString;
    qint16 Score = 101;
    std::array<double, 4> CompetitionPoints{};  // seats 1 to 4
};

class cWeightedScores {
public:
    cWeightedScores() { ClearArray(); }

    qint16 boardNo = 0;

    // Back to one line of 100% with no result.
    void ClearArray();
    qint16 LineCount() const { return static_cast<qint16>(lines_.size()); }
    // Lines 1..LineCount; a line outside them is a subscript error.
    const WeightedLine& Line(int line) const;
    WeightedLine& Line(int line);
    // Appends a line as given (weights are the caller's business).
    void AddLine(qint16 percent, const QString& resultString, qint16 score);
    // A new object with this one's board number and lines (not its scored seats).
    cWeightedScores Clone() const;
    void CopyFrom(const cWeightedScores& source);

    // ---- Weights and results ----
    qint16 Percent(int line) const { return Line(line).Percent; }
    double WeightAsFraction(int line) const { return Line(line).Percent / 100.0; }
    // Sets the line's weight (at most MaxPercentForLine) and rebalances the lines
    // after it so the weights total 100: the last line takes what is left, a line is
    // appended for a remainder, lines left without a share are dropped.
    void SetPercent(int line, qint16 value);
    // 100 less the weights of the lines before it; raises "Percentages in rows 1 to
    // k exceed 99%" when lines 1 to k already leave less than 1.
    qint16 MaxPercentForLine(int line) const;
    const QString& ResultString(int line) const { return Line(line).ResultString; }
    // Stores the text as typed and the North-South score the entry's score reader made
    // of it on boardNo (101 when it read none).
    void SetResult(int line, const QString& text, qint16 score);
    qint16 Score(int line) const { return Line(line).Score; }

    // ---- Scoring ----
    // The weight (Percent / 100) of the first line with that score; 0 when none has it.
    double FrequencyOf(qint16 score) const;
    // One line of 100% holding the score.
    void SingleScoreDummy(qint16 score);
    // Forgets which seats have been scored.
    void PrepareForScoring() { scoredSeats_ = 0; }
    // Lines 1..LineCount, seats 1 to 4; others are a subscript error.
    double CompetitionPoints(int line, int seat) const;
    // Stores the points and marks the seat as scored.
    void SetCompetitionPoints(int line, int seat, double points);
    // The line's share of the seat's score: Percent x points / 100.
    double FactoredScore(int line, int seat) const;
    // The seat's points have been stored since PrepareForScoring.
    bool SeatScored(int seat) const;

    // False while some line has no result (score 101).
    bool Complete() const;
    // "4S=(60%) 3NT+1(40%)".
    QString P2PString() const;
    // The breakdown of the seats' scores from this split on the line: a table in
    // HTML, else tab-separated rows; CR LF line ends.
    QString Report(const cScoreLine& line, bool html) const;
    // The printed traveller keeps no room for a breakdown: prints nothing, gives 0.
    qint16 PrintReport(double x, double y) const;

    // The results-file piece: the line count, then each line's weight, score and
    // result text. Recover leaves the object as it was when the piece is damaged.
    void Save(BinaryWriter& out, int fileVersion) const;
    void Recover(BinaryReader& in, int fileVersion);

private:
    std::vector<WeightedLine> lines_;
    quint16 scoredSeats_ = 0;  // bit 2^seat
};

}  // namespace qm
