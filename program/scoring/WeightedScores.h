#pragma once
// cWeightedScores: one weighted (split) score of a score line: lines of a weight in
// whole percent, the result as typed and its North-South score (101 while no
// result is entered). Here: its storage, its results-file piece and its texts; the
// scoring of the lines belongs to the board scoring.

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

namespace qm {

class BinaryReader;
class BinaryWriter;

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

    // The results-file piece: the line count, then each line's weight, score and
    // result text. Recover leaves the object as it was when the piece is damaged.
    void Save(BinaryWriter& out, int fileVersion) const;
    void Recover(BinaryReader& in, int fileVersion);

private:
    std::vector<WeightedLine> lines_;
    quint16 scoredSeats_ = 0;  // bit 2^seat
};

}  // namespace qm
