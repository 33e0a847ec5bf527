#pragma once
// cFrequencyTable: one seat's field on one board: every distinct score its side
// obtained, ascending, with how often it occurred (fractionally for a weighted
// result). It gives the match points of each score (with the 1/half scale and
// Neuberg factoring), the trimmed mean and the median for datums, and a result's
// cross-IMP average against the field.

#include "program/foundation/ExactPoints.h"

#include <QtGlobal>

#include <vector>

namespace qm {

class cWeightedScores;

// How a field's points counted among its own results become match points for a top,
// as cFrequencyTable::ScoreTable gives them: a field of fewer than two results to
// beat gives the average, a field smaller than the top assumes is scaled up to it
// (Neuberg), a larger one is kept as counted. Counts are in hundredths of a result
// (a split result counts its percentage), so every score comes out exact.
class cFieldScale {
public:
    // results: the field's results, in hundredths.
    cFieldScale(qint64 results, int top, bool acblScale) : k_(acblScale ? 2 : 1), top_(top), results_(results)
    {
        // Twice the results less two: the natural top on the one-per-result scale.
        const qint64 d = 2 * results - 200;
        mode_ = d < 200 ? Mode::kAverage : d >= qint64(top) * k_ * 100 ? Mode::kKept : Mode::kScaled;
        // The results the top assumes, doubled on the two-per-result scale.
        expected_ = acblScale ? qint64(top) + 1 : qint64(top) + 2;
    }
    // The count of a result, in hundredths: twice the results it beats, with the
    // results it ties (itself among them), less one.
    bool KeepsCounted() const { return mode_ == Mode::kKept; }
    // Counted points on the top's scale, exactly.
    ExactPoints operator()(qint64 counted) const
    {
        switch (mode_) {
        case Mode::kAverage:
            return ExactPoints::Ratio(top_, 2);
        case Mode::kKept:
            return ExactPoints::Ratio(counted, 100 * k_);
        case Mode::kScaled:
            break;
        }
        // points x E / A + (E / A - 1) / k, with A the results present and E those
        // the top assumes: (counted E + 100 E - (2 / k) A) / (2 A), E doubled for k = 1.
        return ExactPoints::Ratio(counted * expected_ + 100 * expected_ - (2 / k_) * results_, 2 * results_);
    }

private:
    enum class Mode { kAverage, kKept, kScaled };
    qint64 k_;
    int top_;
    qint64 results_;
    Mode mode_ = Mode::kKept;
    qint64 expected_ = 0;
};

class cFrequencyTable {
public:
    struct Entry {
        qint16 score = 0;
        double frequency = 0;
        double points = 0;  // exact, converted once
        // The frequency in hundredths of a result, and the points exactly.
        qint32 hundredths = 0;
        ExactPoints exact;
    };

    // An East-West table negates every score it is given or asked about, so it holds
    // East-West's scores.
    bool NorthOrSouth = true;
    // Match points on the scale of 1 per result beaten and a half per tie.
    bool ACBLScale = false;
    // Decimals the cross-IMP average is rounded to (0 to 4).
    int IMPDecimals = 0;

    void Clear()
    {
        entries_.clear();
        scores_.clear();
        gatheredCount_ = 0;
        taggedCount_ = 0;
    }
    // One whole result; a split result's share, in percent of a result.
    void Add(qint16 score) { AddPercent(score, 100); }
    void AddPercent(qint16 score, int percent);
    // A frequency is counted in hundredths of a result, never as a double.
    template <typename Frequency>
    void Add(qint16 score, Frequency) = delete;
    // A field of whole results is built in one go rather than added result by result:
    // each result is gathered with a tag (from 0, below the tag count given to the
    // build), then BuildFromGathered makes the gathered results the table's entries,
    // as adding each with frequency 1 would, and keeps each tag's entry.
    void Gather(qint16 score, int tag)
    {
        const auto offset = static_cast<quint16>((NorthOrSouth ? score : Oriented(score)) ^ kScoreOffset);
        if (gatheredCount_ == gathered_.size()) [[unlikely]]
            GrowGathered();
        gathered_[gatheredCount_++] = quint64(offset) << 32 | static_cast<quint32>(tag);
    }
    void BuildFromGathered(int tagCount);
    // The entry of the result gathered with that tag for the last build; -1 for a tag
    // not gathered, and once the table was cleared, added to or took another's field.
    int EntryOfTag(int tag) const
    {
        const size_t i = static_cast<size_t>(tag);
        return i < taggedCount_ ? tagEntries_[i] : -1;
    }
    // Takes the other table's field in place of its own: the same results, turned
    // round when the other table is of the opposite side. Points come with ScoreTable.
    void TakeFieldOf(const cFrequencyTable& other);
    // Fills every entry's points for the top; nothing on an empty table. With turned,
    // the points of the same field turned round (the other side's) are kept too, as
    // ScoreTable gives them to a table that took this one's field turned round: a
    // seat of the other side that shares the field reads them here instead of having
    // a copy of its own.
    void ScoreTable(int top, bool turned = false);
    // Raises "Score not found" when the score is not in the table.
    double ScoreFor(qint16 score) const;
    ExactPoints ExactScoreFor(qint16 score) const;
    // Where the score is among the entries, from 0; raises "Score not found" like
    // ScoreFor.
    int EntryIndex(qint16 score) const;
    // The points of the entry at that index, or of its mirror from the top when
    // mirrored: the entry for the same result in a table that took this one's field
    // turned round.
    double PointsAt(int index, bool mirrored) const
    {
        const size_t i = static_cast<size_t>(index);
        return entries_[mirrored ? entries_.size() - 1 - i : i].points;
    }
    // The points of the entry at that index; turned, the points the same result earns
    // in this table's field turned round (kept by ScoreTable(top, true)).
    double FieldPointsAt(int index, bool turned) const { return FieldExactAt(index, turned).ToDouble(); }
    ExactPoints FieldExactAt(int index, bool turned) const
    {
        const size_t i = static_cast<size_t>(index);
        return turned ? turnedPoints_[i] : entries_[i].exact;
    }
    // 0 when the score is not in the table.
    double FrequencyFor(qint16 score) const;
    // The mean with that many results dropped at each end (one result's worth is
    // always kept); 0 for an empty table.
    double Mean(int extremesToIgnore) const;
    double Median() const;
    // The cross-IMP average of a score (already in the table's orientation) against
    // the rest of the field; the totals of score difference and weight come back too.
    double GetFieldButlerScoreFor(qint16 score, int seat, double& pointsTotal, double& weightTotal) const;
    // The same for a weighted result whose lines hold North-South scores; sign turns
    // them to the table's side (+1 or -1). Each line's competition points for the
    // seat keep the IMPs of its last comparison.
    double GetFieldButlerScoreForWs(cWeightedScores& set, int sign, int seat, double& pointsTotal,
                                    double& weightTotal) const;
    // Each frequency becomes the running total up to and including it.
    void MakeCumulative();

    int EntryCount() const { return static_cast<int>(entries_.size()); }
    // Entries 1..EntryCount in ascending score.
    const Entry& EntryAt(int i) const { return entries_.at(static_cast<size_t>(i - 1)); }

private:
    // Flips a score's sign bit: the scores then order as unsigned numbers do.
    static constexpr quint16 kScoreOffset = 0x8000;

    qint16 Oriented(qint16 score) const;
    void GrowGathered();
    // Where the score is or would go among the entries.
    size_t Position(qint16 oriented) const;
    const Entry* Find(qint16 oriented) const;
    double TotalFrequency() const;

    std::vector<Entry> entries_;
    std::vector<qint16> scores_;  // the entries' scores again, side by side for searching
    // By entry: its result's points in the field turned round, from the last
    // ScoreTable(top, true).
    std::vector<ExactPoints> turnedPoints_;
    // Results gathered for BuildFromGathered, each as one sortable key: the score
    // (offset to count from 0) above the tag. The first gatheredCount_ are in use; the
    // space stays from one build to the next.
    std::vector<quint64> gathered_;
    size_t gatheredCount_ = 0;
    std::vector<quint64> spare_;  // room for sorting a large field's keys
    // Each tag's entry from the last BuildFromGathered, the first taggedCount_ in use.
    std::vector<int> tagEntries_;
    size_t taggedCount_ = 0;
};

}  // namespace qm
