/*
 * Builds one side's field of scores on a board and derives match points, datums and cross-IMPs
 * from it. Results enter singly through AddPercent, together through Gather and BuildFromGathered,
 * or from another table through TakeFieldOf. The entries and the bare scores are parallel arrays
 * in ascending order, and the searches rely on both being changed together. Points are filled in
 * by ScoreTable, so it has to run after the field is complete and before points are read. Mean,
 * Median and the IMP comparison need only the scores and frequencies.
 */
#include "program/scoring/FrequencyTable.h"

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/foundation/ImpTable.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/WeightedScores.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qm {

namespace {
const QString kFrequencyTableSource = QStringLiteral("cFrequencyTable");
// Up to this many gathered results are sorted by insertion: a board's handful is
// sorted quicker so than by counting.
constexpr size_t kInsertionSortMost = 32;

// Compares whole keys, so equal scores end up ordered by tag. It works in place and does nothing
// for fewer than two keys.
void InsertionSort(quint64* k, size_t n)
{
    for (size_t i = 1; i < n; ++i) {
        const quint64 key = k[i];
        size_t j = i;
        for (; j > 0 && k[j - 1] > key; --j)
            k[j] = k[j - 1];
        k[j] = key;
    }
}

// Sorts by the score bits alone (32 to 47), a byte at a time through spare: two
// passes over the keys whatever their order. Equal scores keep their order.
void RadixSortByScore(quint64* k, size_t n, std::vector<quint64>& spare)
{
    std::array<size_t, 256> low{};
    std::array<size_t, 256> high{};
    for (size_t i = 0; i < n; ++i) {
        // Both bytes are counted in the same pass, as the counts do not depend on the order of the
        // keys.
        ++low[(k[i] >> 32) & 0xFF];
        ++high[(k[i] >> 40) & 0xFF];
    }
    size_t lowAt = 0;
    size_t highAt = 0;
    for (size_t b = 0; b < 256; ++b) {
        // Each count gives way to the position where its byte's keys start: counts 2, 0, 3 become
        // 0, 2, 2.
        lowAt += std::exchange(low[b], lowAt);
        highAt += std::exchange(high[b], highAt);
    }
    if (spare.size() < n)
        spare.resize(n);
    // The low byte is sorted into spare first, then the high byte back into k. The second pass
    // keeps the order of keys with equal high bytes, which is what leaves the low bytes sorted
    // within them.
    for (size_t i = 0; i < n; ++i)
        spare[low[(k[i] >> 32) & 0xFF]++] = k[i];
    for (size_t i = 0; i < n; ++i)
        k[high[(spare[i] >> 40) & 0xFF]++] = spare[i];
}

}  // namespace

qint16 cFrequencyTable::Oriented(qint16 score) const
{
    // -(-32768) does not fit; no bridge score comes near it.
    return NorthOrSouth ? score : ToInt16(-qint32(score), kFrequencyTableSource);
}

size_t cFrequencyTable::Position(qint16 oriented) const
{
    // The scores below it, counted: a field's handful of distinct scores are compared
    // side by side, without the mispredicted branches of a binary search.
    const qint16* scores = scores_.data();
    const size_t n = scores_.size();
    if (n > 64)
        return static_cast<size_t>(std::lower_bound(scores, scores + n, oriented) - scores);
    size_t below = 0;
    for (size_t i = 0; i < n; ++i)
        below += scores[i] < oriented ? 1 : 0;
    return below;
}

const cFrequencyTable::Entry* cFrequencyTable::Find(qint16 oriented) const
{
    const size_t i = Position(oriented);
    // Position gives the entry count when every score is lower, so the bound is tested before the
    // score is read.
    return i < entries_.size() && scores_[i] == oriented ? &entries_[i] : nullptr;
}

void cFrequencyTable::AddPercent(qint16 score, int percent)
{
    taggedCount_ = 0;  // an entry added may move those after it
    const qint16 s = Oriented(score);
    const size_t i = Position(s);
    if (i < entries_.size() && scores_[i] == s) {
        // The frequency is worked out again from the whole-number sum, so shares of 40 and 60 make
        // exactly 1 and no rounding builds up.
        entries_[i].hundredths += percent;
        entries_[i].frequency = entries_[i].hundredths / 100.0;
        return;
    }
    const auto at = static_cast<std::ptrdiff_t>(i);
    // Both arrays get the new score at the same index, which keeps them parallel and ascending.
    entries_.insert(entries_.begin() + at, Entry{s, percent / 100.0, 0, percent, {}});
    scores_.insert(scores_.begin() + at, s);
}

void cFrequencyTable::BuildFromGathered(int tagCount)
{
    // Sorted once, the keys come in runs of equal scores: one entry a run.
    if (gatheredCount_ <= kInsertionSortMost)
        InsertionSort(gathered_.data(), gatheredCount_);
    else
        RadixSortByScore(gathered_.data(), gatheredCount_, spare_);
    // A run at most a result: the entries are written in place and cut to the runs.
    const size_t n = gatheredCount_;
    entries_.resize(n);
    scores_.resize(n);
    taggedCount_ = static_cast<size_t>(tagCount);
    if (tagEntries_.size() < taggedCount_)
        tagEntries_.resize(taggedCount_);
    std::fill_n(tagEntries_.begin(), taggedCount_, -1);
    const quint64* keys = gathered_.data();
    Entry* entries = entries_.data();
    qint16* scores = scores_.data();
    int* tagged = tagEntries_.data();
    size_t runs = 0;
    for (size_t g = 0; g < n; ++g) {
        const quint64 key = keys[g];
        // Undoes the flipped sign bit. A score of -50 was gathered as 0x7FCE and 50 as 0x8032, so
        // the negative one sorted first though the keys are unsigned.
        const auto s = static_cast<qint16>(static_cast<quint16>(key >> 32) ^ kScoreOffset);
        if (runs == 0 || scores[runs - 1] != s) {
            entries[runs] = Entry{s, 1, 0, 100, {}};
            scores[runs] = s;
            ++runs;
        } else {
            entries[runs - 1].frequency += 1;
            entries[runs - 1].hundredths += 100;
        }
        const auto tag = static_cast<quint32>(key);
        // The tag is compared as unsigned, so a negative one is refused too. The table is cleared
        // before raising because its arrays still have one slot per result, not per run.
        if (tag >= taggedCount_) {
            Clear();
            throw Error::Runtime(err::SubscriptOutOfRange, kFrequencyTableSource);
        }
        // The current run is the last one opened, so results with equal scores share an entry
        // index.
        tagged[tag] = static_cast<int>(runs - 1);
    }
    entries_.resize(runs);
    scores_.resize(runs);
    // Only the count is reset; the next Gather overwrites the old keys from the start.
    gatheredCount_ = 0;
}

void cFrequencyTable::GrowGathered()
{
    // The vector's size grows, not just its capacity, because Gather writes by index: 16 slots at
    // first, then double.
    gathered_.resize(std::max<size_t>(16, 2 * gathered_.size()));
}

void cFrequencyTable::TakeFieldOf(const cFrequencyTable& other)
{
    if (&other == this)
        return;
    // The tags pointed into the field being replaced, so EntryOfTag answers -1 from here on.
    taggedCount_ = 0;
    if (other.NorthOrSouth == NorthOrSouth) {
        entries_ = other.entries_;
        scores_ = other.scores_;
        return;
    }
    entries_.clear();
    scores_.clear();
    // Negating reverses the order, so the other field is read from its top: -100, 50, 420 becomes
    // -420, -50, 100, again ascending.
    for (auto it = other.entries_.rbegin(); it != other.entries_.rend(); ++it) {
        const qint16 s = ToInt16(-qint32(it->score), kFrequencyTableSource);
        entries_.push_back(Entry{s, it->frequency, 0, it->hundredths, {}});
        scores_.push_back(s);
    }
}

namespace {

// The match points of a field's n entries, exactly: the frequency (in hundredths) of
// the k-th from the bottom given by hundredthsAt(k) and its points written to pointsAt(k).
template <class HundredthsAt, class PointsAt>
void ScoreField(size_t n, int top, bool acblScale, HundredthsAt hundredthsAt, PointsAt pointsAt)
{
    qint64 results = 0;
    for (size_t i = 0; i < n; ++i)
        results += hundredthsAt(i);
    const cFieldScale scale(results, top, acblScale);
    // Starting one result below zero and adding each frequency before and after scoring gives
    // twice the results beaten, plus those tied, less one. Frequencies 1, 2, 1 give counts of 0,
    // 300 and 600, which for a top of 6 without ACBLScale are 0, 3 and 6 points.
    qint64 c = -100;
    for (size_t i = 0; i < n; ++i) {
        const qint64 frequency = hundredthsAt(i);
        c += frequency;
        pointsAt(i) = scale(c);
        c += frequency;
    }
}

}  // namespace

void cFrequencyTable::ScoreTable(int top, bool turned)
{
    const size_t n = entries_.size();
    if (n == 0)
        return;
    Entry* entries = entries_.data();
    ScoreField(
        n, top, ACBLScale, [entries](size_t i) { return entries[i].hundredths; },
        [entries](size_t i) -> ExactPoints& { return entries[i].exact; });
    for (size_t i = 0; i < n; ++i)
        entries[i].points = entries[i].exact.ToDouble();
    if (!turned)
        return;
    // Turned round, the field's lowest entry is this table's highest; a score that
    // cannot be turned round is refused as TakeFieldOf refuses it.
    ToInt16(-qint32(entries_.front().score), kFrequencyTableSource);
    turnedPoints_.resize(n);
    ExactPoints* points = turnedPoints_.data();
    const size_t last = n - 1;
    // The frequencies are read from the top entry down, while the points go back to the entry they
    // came from. So turnedPoints_ has the same index as entries_, and FieldExactAt needs no
    // mirroring.
    ScoreField(
        n, top, ACBLScale, [entries, last](size_t i) { return entries[last - i].hundredths; },
        [points, last](size_t i) -> ExactPoints& { return points[last - i]; });
}

double cFrequencyTable::ScoreFor(qint16 score) const
{
    return entries_[static_cast<size_t>(EntryIndex(score))].points;
}

ExactPoints cFrequencyTable::ExactScoreFor(qint16 score) const
{
    return entries_[static_cast<size_t>(EntryIndex(score))].exact;
}

int cFrequencyTable::EntryIndex(qint16 score) const
{
    const Entry* e = Find(Oriented(score));
    if (!e)
        throw Error::User(kFrequencyTableSource, QStringLiteral("Score not found"));
    // Find returns a pointer into entries_, so the distance from its start is the index.
    return static_cast<int>(e - entries_.data());
}

double cFrequencyTable::FrequencyFor(qint16 score) const
{
    const Entry* e = Find(Oriented(score));
    return e ? e->frequency : 0;
}

double cFrequencyTable::TotalFrequency() const
{
    double total = 0;
    for (const Entry& e : entries_)
        total += e.frequency;
    return total;
}

double cFrequencyTable::Mean(int extremesToIgnore) const
{
    if (entries_.empty())
        return 0;
    if (entries_.size() == 1)
        return entries_.front().score;
    const double total = TotalFrequency();
    // What is kept is centred in the field. Of 5 results with 1 ignored at each end, 3 are kept
    // and 1 skipped; of 2 results, 1 is kept and half of each end skipped.
    double keep = std::max(total - 2.0 * extremesToIgnore, 1.0);
    double skip = (total - keep) / 2;
    double sum = 0;
    double weight = 0;
    for (const Entry& e : entries_) {
        if (skip < e.frequency) {
            // An entry may count in part. With -50 twice, 100 twice and 600 once, ignoring 1 takes
            // one -50 and both 100s, so the mean is 150 / 3 = 50.
            const double take = std::min(e.frequency - skip, keep);
            skip = 0;
            if (take > 0) {
                sum += e.score * take;
                weight += take;
            }
            keep -= take;
            if (keep <= 0)
                break;
        } else {
            skip -= e.frequency;
        }
    }
    return weight == 0 ? 0 : sum / weight;
}

double cFrequencyTable::Median() const
{
    if (entries_.empty())
        return 0;
    if (entries_.size() == 1)
        return entries_.front().score;
    double half = TotalFrequency() / 2;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // Half the field ends exactly at this entry, so the median lies midway to the next score:
        // -50, 50, 100 and 200 once each give 75. The comparison allows for rounding in fractional
        // frequencies.
        if (NearlyEqual(e.frequency, half)) {
            if (i + 1 >= entries_.size())
                break;
            return Add16(e.score, entries_[i + 1].score, kFrequencyTableSource) / 2.0;
        }
        if (e.frequency > half)
            return e.score;
        half -= e.frequency;
    }
    throw Error::User(kFrequencyTableSource, QStringLiteral("Internal error calculating median"));
}

double cFrequencyTable::GetFieldButlerScoreFor(qint16 score, int seat, double& pointsTotal, double& weightTotal) const
{
    // A plain score is treated as a set of one line with sign 1, so both kinds of result share one
    // calculation.
    cWeightedScores single;
    single.SingleScoreDummy(score);
    return GetFieldButlerScoreForWs(single, 1, seat, pointsTotal, weightTotal);
}

double cFrequencyTable::GetFieldButlerScoreForWs(cWeightedScores& set, int sign, int seat, double& pointsTotal,
                                                 double& weightTotal) const
{
    pointsTotal = 0;
    weightTotal = 0;
    double impTotal = 0;
    for (int j = 1; j <= set.LineCount(); ++j) {
        const WeightedLine& line = set.Line(j);
        const qint32 own = qint32(line.Score) * sign;
        for (const Entry& e : entries_) {
            // The set's own share is taken out of the entry so that a result is not compared with
            // itself. The sign turns the entry's score back to the side the set's lines are held
            // in.
            const double others = e.frequency - set.FrequencyOf(ToInt16(qint32(e.score) * sign, kFrequencyTableSource));
            if (others <= 0)
                continue;
            // A line of 60 percent against two other results weighs 1.2.
            const double w = line.Percent * others / 100;
            const qint16 difference = ToInt16(own - e.score, kFrequencyTableSource);
            const qint16 imps = ScoreDiffToIMPs(difference);
            impTotal += imps * w;
            pointsTotal += difference * w;
            weightTotal += w;
            set.SetCompetitionPoints(j, seat, imps);
        }
    }
    // Nothing to compare with (a board played once): no IMPs either way.
    if (weightTotal == 0)
        return 0;
    return RoundHalfEven(impTotal / weightTotal, IMPDecimals);
}

// Changes only the frequency, not the hundredths. Mean, Median and the IMP comparison read the
// frequency as an entry's own count, so they belong before this call, and a second call would
// accumulate again.
void cFrequencyTable::MakeCumulative()
{
    double running = 0;
    for (Entry& e : entries_) {
        running += e.frequency;
        e.frequency = running;
    }
}

}  // namespace qm
