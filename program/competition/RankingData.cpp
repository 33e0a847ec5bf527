// Ranking records, match results and master-point awards.
#include "program/competition/RankingData.h"

#include "platform/Numbers.h"
#include "program/foundation/Keys.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace qm {

namespace {
// Scores reach this file as doubles built by addition, so closeness within this margin stands in
// for equality. CompareScore, LevelWith and Rank share it and must agree on what counts as level.
constexpr double kScoreTolerance = 1e-5;

// Strata count from 1 and the vector from 0, hence the shift by one. A stratum outside the vector
// reads 0, so callers need not know how far it has grown.
qint16 ReadStratum(const std::vector<qint16>& values, int stratum)
{
    if (stratum < 1 || stratum > static_cast<int>(values.size()))
        return 0;
    return values[static_cast<size_t>(stratum - 1)];
}

// The vector grows on demand and fills the gap with zeros: writing stratum 3 into an empty vector
// leaves 0, 0, value. A stratum below 1 is dropped, as it has no slot.
void WriteStratum(std::vector<qint16>& values, int stratum, qint16 value)
{
    if (stratum < 1)
        return;
    if (stratum > static_cast<int>(values.size()))
        values.resize(static_cast<size_t>(stratum), 0);
    values[static_cast<size_t>(stratum - 1)] = value;
}
}  // namespace

QString GeneralNumberText(double value)
{
    // The trip through 15 significant digits drops the binary tail of a computed double, so a sum
    // held as 0.30000000000000004 shows as 0.3.
    return NumberText(ParseNumberC(QString::number(value, 'g', 15)));
}

qint16 cMatchResult::TotalIMP() const
{
    // The difference is taken in 64 bits so that neither it nor its doubling can wrap before
    // ToInt16 checks the range. With 20 plus and 8 minus the result is 12, or 24 in a short
    // threesome.
    const qint64 net = qint64(IMPPlus) - IMPMinus;
    return ToInt16(ShortThreesome ? net * 2 : net, QStringLiteral("cMatchResult"));
}

std::shared_ptr<cMatchResult> cMatchResult::Clone() const
{
    auto copy = std::make_shared<cMatchResult>(*this);
    // A clone does not know whether it was drawn until ScoreMatches runs on it again.
    copy->IsDraw = false;
    return copy;
}

void cMatchResult::AddIMP(qint16 imps)
{
    // IMPMinus is kept as a positive size, so a loss is subtracted from it: with IMPMinus at 3,
    // adding -5 makes it 8. Zero takes the second branch and changes nothing.
    if (imps >= 1)
        IMPPlus = Add16(IMPPlus, imps, QStringLiteral("cMatchResult"));
    else
        IMPMinus = Sub16(IMPMinus, imps, QStringLiteral("cMatchResult"));
}

// Rebuilds the totals from zero on each call, so a record can be scored again after its matches
// change. It also writes VPScore, IsDraw and both threesome flags back into each match. Without
// match results the session's totals are 0.
void cRankingData::ScoreMatches(bool threesome, bool shortThreesome, double startScore, const cRankingData* previous,
                                const MatchScoring& how)
{
    TieBreakerScore = 0;
    double vpTotal = 0;
    double impTotal = 0;
    if (MatchResults) {
        for (const MatchResultPtr& match : *MatchResults) {
            // The flags must be set before TotalIMP is called below, because it doubles the net
            // according to ShortThreesome.
            match->Threesome = threesome;
            match->ShortThreesome = shortThreesome;
            const qint16 net = match->TotalIMP();
            match->VPScore = how.vpScore ? how.vpScore(net, match->MatchLength, threesome) : 0;
            impTotal += net;
            vpTotal += match->VPScore;
            if (how.rankOnVPs) {
                match->IsDraw =
                    how.vpScoreForDraw && match->VPScore == how.vpScoreForDraw(match->MatchLength, threesome);
                if (how.vpInEarlierSessions)
                    TieBreakerScore += how.vpInEarlierSessions(match->OpposingTeam);
            } else {
                match->IsDraw = net == 0;
                if (how.impInEarlierSessions)
                    TieBreakerScore += how.impInEarlierSessions(match->OpposingTeam);
            }
        }
    }
    if (how.rankOnVPs) {
        ExcludingHandicap = vpTotal;
        // This replaces the sum gathered in the loop: on VPs in a first session, the IMPs are what
        // separates level teams.
        if (how.firstSession)
            TieBreakerScore = impTotal;
    } else {
        ExcludingHandicap = impTotal;
    }
    // The running total carries forward in ExcludingHandicap, while startScore enters the ranking
    // score alone. With 14 this session, 30 before and a start of 2, ExcludingHandicap is 44 and
    // the ranking score 46.
    if (previous)
        ExcludingHandicap += previous->ExcludingHandicap;
    rankingScore_ = startScore + ExcludingHandicap;
}

qint32 cRankingData::TotalIMP(int opponent) const
{
    qint32 total = 0;
    if (MatchResults)
        for (const MatchResultPtr& match : *MatchResults)
            if (opponent == 0 || match->OpposingTeam == opponent)
                total += match->TotalIMP();
    return total;
}

qint32 cRankingData::TotalVP(int opponent) const
{
    qint32 total = 0;
    if (MatchResults)
        for (const MatchResultPtr& match : *MatchResults)
            if (opponent == 0 || match->OpposingTeam == opponent)
                total += match->VPScore;
    return total;
}

bool cRankingData::BeatTeam(int team) const
{
    if (!MatchResults)
        return false;
    // The key has to be built with section 0, as the collection's keys are. A team that was not
    // met has no entry and counts as not beaten.
    const MatchResultPtr* match = MatchResults->find(NumberKey(team, 0));
    return match && (*match)->TotalIMP() >= 1;
}

void cRankingData::Copy(const cRankingData& source)
{
    // Copying a record onto itself would swap its matches for clones and so lose their IsDraw
    // marks.
    if (&source == this)
        return;
    std::shared_ptr<MatchResultCollection> matches;
    if (source.MatchResults) {
        matches = std::make_shared<MatchResultCollection>();
        for (int i = 0; i < source.MatchResults->size(); ++i)
            matches->add(source.MatchResults->keyAt(i), source.MatchResults->items()[static_cast<size_t>(i)]->Clone());
    }
    *this = source;
    // The assignment above left both records sharing one collection. Putting the clones in its
    // place keeps later scoring of one record from altering the other's matches.
    MatchResults = std::move(matches);
}

std::shared_ptr<cRankingData> cRankingData::Clone() const
{
    // Going through NewRankingRecord gives the clone the same cache-line placement as other
    // records, which a plain make_shared would not promise.
    RankingDataPtr copy = NewRankingRecord();
    copy->Copy(*this);
    return copy;
}

void cRankingData::Blank()
{
    rankingScore_ = 0;
    TieBreakerScore = 0;
    ExcludingHandicap = 0;
    ExactPercentage = ExactPoints();
    position_[0] = position_[1] = 0;
    ties_[0] = ties_[1] = 1;
    ScoresRecorded = 0;
    IMPWithTiers = 0;
    VPWithTiers = 0;
    if (MatchResults)
        MatchResults.reset();
    if (!MatchesWon.isNull())
        MatchesWon = QString();
    if (!ThreesomesWon.isNull())
        ThreesomesWon = QString();
    // The flag sits with the frequently used fields, so testing it avoids reading the two vectors
    // at the end of the record.
    if (hasStrata_) {
        positionInStratum_ = {};
        tiesInStratum_ = {};
        hasStrata_ = false;
    }
}

namespace {
constexpr std::align_val_t kCacheLine{64};

// Hands out blocks that start a cache line.
template <typename T>
struct LineAllocator {
    using value_type = T;

    // allocate_shared rebinds the allocator to its own internal block type, which is why the
    // template needs the converting constructor and the comparison across types.
    LineAllocator() = default;
    template <typename U>
    explicit LineAllocator(const LineAllocator<U>&) noexcept
    {}

    T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kCacheLine)); }
    // Memory obtained with an explicit alignment must be released with the same alignment, so this
    // has to change together with allocate.
    void deallocate(T* p, size_t) noexcept { ::operator delete(p, kCacheLine); }

    template <typename U>
    bool operator==(const LineAllocator<U>&) const noexcept
    {
        // The allocator holds no state, so a block from one instance can be freed through another.
        return true;
    }
};
}  // namespace

RankingDataPtr NewRankingRecord()
{
    // The record and its reference counts share one allocation, and the 64-byte boundary is that
    // of the whole block.
    return std::allocate_shared<cRankingData>(LineAllocator<cRankingData>());
}

qint16 cRankingData::PositionInStratum(int stratum) const
{
    return ReadStratum(positionInStratum_, stratum);
}

void cRankingData::SetPositionInStratum(int stratum, qint16 position)
{
    // Blank clears the strata only when this flag is set, so a write that skipped it would leave
    // old places behind.
    hasStrata_ = true;
    WriteStratum(positionInStratum_, stratum, position);
}

qint16 cRankingData::TiesInStratum(int stratum) const
{
    return ReadStratum(tiesInStratum_, stratum);
}

void cRankingData::SetTiesInStratum(int stratum, qint16 ties)
{
    hasStrata_ = true;
    WriteStratum(tiesInStratum_, stratum, ties);
}

bool cRankingData::LevelWith(const cRankingData& other) const
{
    return std::abs(rankingScore_ - other.rankingScore_) < kScoreTolerance && TieBreakerScore == other.TieBreakerScore;
}

// Being level within a tolerance is not transitive: 0 and 0.000008 are level, as are 0.000008 and
// 0.000016, but 0 and 0.000016 are not. This therefore cannot serve as a sort comparator, and Rank
// forms bands instead.
int cRankingData::CompareScore(const cRankingData* other, bool useTieBreak, const HeadToHead& headToHead) const
{
    if (!other)
        return 1;
    if (std::abs(rankingScore_ - other->rankingScore_) >= kScoreTolerance)
        return rankingScore_ > other->rankingScore_ ? 1 : 2;
    if (!useTieBreak)
        return 0;
    if (TieBreakerScore != other->TieBreakerScore)
        return TieBreakerScore > other->TieBreakerScore ? 1 : 2;
    auto decided = [&](int mine, int theirs) {
        if (headToHead.someRankedOnHeadToHead)
            *headToHead.someRankedOnHeadToHead = true;
        return mine > theirs ? 1 : 2;
    };
    const BasicScoring method = headToHead.basicScoringMethod;
    // On VPs the VP totals are compared first and the IMP totals only if those are equal. On IMPs
    // the VP totals are ignored, and other methods stay level here.
    if (method == BasicScoring::kTeamsVps && VPWithTiers != other->VPWithTiers)
        return decided(VPWithTiers, other->VPWithTiers);
    if ((method == BasicScoring::kTeamsImps || method == BasicScoring::kTeamsVps)
        && IMPWithTiers != other->IMPWithTiers)
        return decided(IMPWithTiers, other->IMPWithTiers);
    return 0;
}

namespace {
// NaN sorts below every number, so the orders below stay strict weak orders.
double Ordered(double value)
{
    return std::isnan(value) ? -std::numeric_limits<double>::infinity() : value;
}

// The tie-break values that order the records of one score band, best first.
struct TieKey {
    double tieBreak = 0;
    int vp = 0;
    int imp = 0;

    // The defaulted comparison goes through the fields in declaration order, so their order is the
    // tie-break priority. Reordering them would change the rankings.
    auto operator<=>(const TieKey&) const = default;
};

TieKey KeyOf(const cRankingData& record, bool useTieBreak, BasicScoring method)
{
    // Equal empty keys make the whole band one tie when tie-breaks are off.
    if (!useTieBreak)
        return {};
    // A total that the scoring method does not use is entered as 0, so it cannot split a tie.
    return {Ordered(record.TieBreakerScore), method == BasicScoring::kTeamsVps ? record.VPWithTiers : 0,
            method == BasicScoring::kTeamsImps || method == BasicScoring::kTeamsVps ? record.IMPWithTiers : 0};
}
}  // namespace

std::vector<size_t> RankRecords(const std::vector<cRankingData*>& records, bool useTieBreak,
                                const HeadToHead& headToHead)
{
    return RankingOrder(records).Rank(useTieBreak, headToHead);
}

RankingOrder::RankingOrder(std::vector<cRankingData*> records) : records_(std::move(records))
{
    Sort();
}

RankingOrder::RankingOrder(std::vector<cRankingData*> records, const RankingOrder& same) : records_(std::move(records))
{
    // The sizes are compared first because the stored indexes are then used on this object's
    // records. Scores must match exactly, without the tolerance, for the sorted copy to be valid.
    const bool sameScores = records_.size() == same.records_.size()
                            && std::all_of(same.scored_.begin(), same.scored_.end(), [&](const Scored& s) {
                                   return Ordered(records_[s.index]->RankingScore()) == s.score;
                               });
    if (sameScores)
        scored_ = same.scored_;
    else
        Sort();
}

void RankingOrder::Sort()
{
    scored_.reserve(records_.size());
    for (size_t i = 0; i < records_.size(); ++i)
        scored_.push_back(Scored{Ordered(records_[i]->RankingScore()), i});
    std::sort(scored_.begin(), scored_.end(), [](const Scored& a, const Scored& b) {
        // std::sort is not stable, so the index settles equal scores in arrival order. Exact
        // comparison keeps the ordering consistent; the tolerance is applied later, in Rank.
        return a.score != b.score ? a.score > b.score : a.index < b.index;
    });
}

// Ranking scores come from the sort made at construction, so a score changed since then is not
// seen, whereas tie-break values are read afresh. Though const, it writes positions and tie counts
// through the record pointers.
std::vector<size_t> RankingOrder::Rank(bool useTieBreak, const HeadToHead& headToHead) const
{
    const QString source = QStringLiteral("cResult");
    const BasicScoring method = headToHead.basicScoringMethod;
    const std::vector<cRankingData*>& records = records_;
    const std::vector<Scored>& scored = scored_;
    std::vector<size_t> order(records.size());
    // The record at `at` shares the place of the first of its tie.
    auto place = [&](size_t at, size_t tieFirst, size_t ties) {
        cRankingData& record = *records[order[at]];
        record.SetPosition(useTieBreak, ToInt16(qint64(tieFirst) + 1, source));
        record.SetNumberOnThisScore(useTieBreak, ToInt16(qint64(ties), source));
    };
    auto key = [&](size_t at) { return KeyOf(*records[order[at]], useTieBreak, method); };
    for (size_t first = 0; first < scored.size();) {
        const double best = scored[first].score;
        size_t end = first + 1;
        // Each score is measured against the band's best, not its neighbour. Of 50.000012,
        // 50.000005 and 50.000000 the first two form a band; the third is 0.000012 below the best
        // and starts the next.
        while (end < scored.size() && best - scored[end].score < kScoreTolerance)
            ++end;
        for (size_t i = first; i < end; ++i)
            order[i] = scored[i].index;
        if (end == first + 1) {
            place(first, first, 1);
            first = end;
            continue;
        }
        const auto bandBegin = order.begin() + static_cast<std::ptrdiff_t>(first);
        const auto bandEnd = order.begin() + static_cast<std::ptrdiff_t>(end);
        // Most bands are level throughout (always without tie-breaks): one tie in
        // arrival order.
        const TieKey firstKey = key(first);
        size_t level = first + 1;
        while (level < end && key(level) == firstKey)
            ++level;
        if (level == end) {
            // Within the band the indexes still follow exact score, so a later record ahead by
            // 0.000004 would precede an earlier one. Sorting by index restores arrival order.
            std::sort(bandBegin, bandEnd);
            for (size_t i = first; i < end; ++i)
                place(i, first, end - first);
            first = end;
            continue;
        }
        std::sort(bandBegin, bandEnd, [&](size_t a, size_t b) {
            const TieKey ka = KeyOf(*records[a], useTieBreak, method);
            const TieKey kb = KeyOf(*records[b], useTieBreak, method);
            return ka != kb ? ka > kb : a < b;
        });
        for (size_t tie = first; tie < end;) {
            const TieKey tied = key(tie);
            size_t next = tie + 1;
            while (next < end && key(next) == tied)
                ++next;
            // Neighbouring ties with the same tie-break score can differ only in their VP or IMP
            // totals, so head-to-head separated them.
            if (next < end && key(next).tieBreak == tied.tieBreak && headToHead.someRankedOnHeadToHead)
                *headToHead.someRankedOnHeadToHead = true;
            // For a band starting at offset 2 with keys A, B, B, the first record gets position 3
            // with count 1, and the other two share position 4 with count 2.
            for (size_t i = tie; i < next; ++i)
                place(i, tie, next - tie);
            tie = next;
        }
        first = end;
    }
    return order;
}

}  // namespace qm
