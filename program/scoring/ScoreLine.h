#pragma once
// cScoreLine: one line of a board's traveller: the competitors at one table (two
// pairs, or four players in an individual event), the contract and lead as typed,
// North-South's score or the director's award, and the per-seat results of the
// board's scoring. Seat 1 is North-South (North), 2 East-West (East), 3 South and
// 4 West. A line writes and reads its results-file record and writes itself as a
// TRAVELLER_LINE of the results export.

#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Text.h"
#include "program/scoring/WeightedScores.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <memory>

namespace qm {

class BinaryReader;
class BinaryWriter;
class RestoredTexts;
struct ScoringEnv;

// Relation codes of ComparePlayers.
namespace relation {
inline constexpr int kNoneInCommon = 1;
inline constexpr int kSameTable = 4;
inline constexpr int kSwapped = 6;
}  // namespace relation

// What comparing competitors needs of the event: asked once for all the lines of a board.
struct LineSeating {
    bool individual = false;
    bool split = false;  // North-South and East-West numbered apart
};

// Export targets of CheckValidFor.
inline constexpr int kExportEcats = 1;

// What scoring reads of every line of a pairs event fills the line's first 64 bytes,
// and a line starts a cache line: a large field's lines each cost scoring one cache
// line, not two.
class alignas(64) cScoreLine {
    // The event, the competitors and session (a line's section), the score, the
    // seats' codes and results.
    const ScoringEnv* env_;
    qint16 ns_ = 0;
    qint16 nsScore_ = 0;

public:
    qint16 SessionNo = 0;
    qint16 EW = 0;

private:
    std::array<qint16, 4> awards_;
    std::array<qint16, 4> resultTypes_{};
    std::array<double, 4> competitorScores_{};

public:
    // The seats of an individual event's other two players.
    qint16 SouthPlayer = 0;
    qint16 WestPlayer = 0;

    explicit cScoreLine(const ScoringEnv& env);

    bool DeletedFromBridgemate = false;
    QString ContractEtc;
    QString LeadCard;
    qint32 OrderOfPlay = 0;
    bool IsNew = true;

    qint16 NS() const { return ns_; }
    void SetNS(qint16 number) { ns_ = number; }
    // The number in seat 1 to 4; any other seat raises "Invalid seat no.".
    qint16 PlayerInSeat(int seat) const
    {
        switch (seat) {
        case 1:
            return ns_;
        case 2:
            return EW;
        case 3:
            return SouthPlayer;
        case 4:
            return WestPlayer;
        default:
            ThrowInvalidSeat();
        }
    }

    qint16 NSScore() const { return nsScore_; }
    // Stores a score or score code and brings the seats' award codes into line.
    void SetNSScore(qint16 value);

    // The per-seat members are inline: scoring asks them for every seat of every line.
    qint16 Award(int seat) const { return awards_[SeatIndex(seat)]; }
    void SetAward(int seat, qint16 code);
    std::array<qint16, 4> getAwardArray() const { return awards_; }
    int PlayerAwardType(int seat) const { return ScoreKind(Award(seat)); }

    double CompetitorScore(int seat) const { return competitorScores_[SeatIndex(seat)]; }
    void SetCompetitorScore(int seat, double score) { competitorScores_[SeatIndex(seat)] = score; }
    qint16 ResultType(int seat) const { return resultTypes_[SeatIndex(seat)]; }
    void SetResultType(int seat, qint16 type) { resultTypes_[SeatIndex(seat)] = type; }

    // The summed differences, made whole (halves to even).
    qint32 PointsDifference(int seat) const;
    // The summed comparison weights; whoever posts the count makes it whole.
    double IMPScoreCount(int seat) const;
    void ResetIMPTotals();
    // Adds the IMPs, the difference and the weight. The count is kept unrounded, so
    // the fractions of a split result add up to one comparison (two halves are 1, not
    // 0 + 0); a count that made whole no longer fits 16 bits raises overflow.
    void UpdateIMPScore(int seat, double imps, double difference, double weight);
    void DecrementComparisonCount(int seat);

    // False for the not-played scores -103 and -109.
    bool ContainsResults() const { return !IsNotPlayedScore(nsScore_); }
    int Section() const;
    bool IsInSection(int section) const { return section == 0 || Section() == section; }
    bool AllSameSection() const;
    QString ContractDetails() const;
    void CheckValidFor(int exportType) const;
    // Whether a seat that played holds a score off the whole numbers. Inline: scoring
    // asks of every line; whole scores, by far the most, are told without a call.
    bool ContainsFractionalScores() const
    {
        // Adding and taking away 1.5 x 2^52 rounds a double to a whole number, so a
        // score that comes back unchanged is whole; any other goes the long way.
        constexpr double kRoundingShift = 6755399441055744.0;
        bool whole = true;
        for (const double score : competitorScores_)
            whole = whole && (score + kRoundingShift) - kRoundingShift == score;
        return !whole && ContainsFractionalScoresSlowly();
    }

    // ---- Weighted scores ----
    static qint16 WeightedScoreIndexToPPV(int index);
    static int WeightedScorePPVToIndex(qint16 code);
    // The set behind the seat's weighted code; nullptr when the code is not weighted.
    cWeightedScores* GetWeightedScoresForSeat(int seat) const;
    cWeightedScores& GetOrCreateWeightedScoresForAward(qint16 award, qint16 boardNo);
    bool IsNaturalOwnerOfWeightedScore(int seat) const;
    void RefreshWeightedScoreSets();

    // ---- Competitors ----
    static LineSeating SeatingOf(const ScoringEnv& env);
    LineSeating Seating() const { return SeatingOf(*env_); }
    int ComparePlayers(int ns, int ew, int south, int west, bool allowAnyOrder) const
    {
        return ComparePlayers(ns, ew, south, west, allowAnyOrder, Seating());
    }
    // Inline for pairs: reading a board compares every line with every earlier one.
    int ComparePlayers(int ns, int ew, int south, int west, bool allowAnyOrder, LineSeating seating) const
    {
        if (seating.individual)
            return CompareIndividuals(ns, ew, south, west, allowAnyOrder, seating);
        if (ns == ns_ && ew == EW)
            return relation::kSameTable;
        if (allowAnyOrder && !seating.split && ns == EW && ew == ns_)
            return relation::kSwapped;
        if (ns >= 1 && (ns == ns_ || (!seating.split && ns == EW)))
            return 2;
        if (ew >= 1 && (ew == EW || (!seating.split && ew == ns_)))
            return 3;
        return relation::kNoneInCommon;
    }
    int SeatOfCompetitor(int number, bool isEW) const { return SeatOfCompetitor(number, isEW, Seating()); }
    int SeatOfCompetitor(int number, bool isEW, LineSeating seating) const;
    bool Contains(int number, bool isEW) const { return SeatOfCompetitor(number, isEW) >= 1; }

    // ---- Files and export ----
    void Archive(BinaryWriter& out, int formatNumber);
    // Reads a record; on any failure the line is left as it was.
    // With texts, the contract and lead card share the characters of equal texts read
    // before them.
    void Recover(BinaryReader& in, int formatNumber, qint16 boardNo, QStringList& warnings,
                 RestoredTexts* texts = nullptr);
    // The same into a line just made, in place: a file's many lines are not each read
    // aside and moved. On a failure the line is left part read, and the warnings part
    // given.
    void RecoverFresh(BinaryReader& in, int formatNumber, qint16 boardNo, QStringList& warnings,
                      RestoredTexts* texts = nullptr);
    // Appends the TRAVELLER_LINE element (CR LF line ends) to out.
    void OutputP2PTravellerInfo(QString& out, int section, int boxNo, int boardNo, const QString& indent,
                                const QString& teamDirection) const;
    // Appends the seat's part of an award line's CONTRACT text ("A60", "X", "/4S= N",
    // "=420", a weighted split); the exports call it seat by seat.
    void AppendAwardText(int seat, QString& text) const;

    const ScoringEnv& Env() const { return *env_; }

private:
    // Seats 1 to 4; any other raises subscript out of range.
    static size_t SeatIndex(int seat)
    {
        if (seat < 1 || seat > 4) [[unlikely]]
            ThrowSeatOutOfRange();
        return static_cast<size_t>(seat - 1);
    }
    [[noreturn]] static void ThrowSeatOutOfRange();
    bool ContainsFractionalScoresSlowly() const;
    [[noreturn]] static void ThrowInvalidSeat();
    int MaxSeat() const;
    bool SplitNumbering() const;
    // The same for the seats up to maxSeat, as the reader knows it.
    void RefreshWeightedScoreSets(int maxSeat);
    int CompareIndividuals(int ns, int ew, int south, int west, bool allowAnyOrder, LineSeating seating) const;
    int NorthSouthPercentage() const;

    std::array<std::shared_ptr<cWeightedScores>, 4> weighted_{};
    std::array<double, 4> pointsDifference_{};
    std::array<double, 4> comparisonCount_{};
};

using ScoreLinePtr = std::shared_ptr<cScoreLine>;

}  // namespace qm
