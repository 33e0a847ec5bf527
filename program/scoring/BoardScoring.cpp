// The scoring side of a board: the seats' frequency tables, match points for every
// seat of every line, the average awards once the competitors' own percentages are
// known, and the weighted-score services.
#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/ImpTable.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Seats.h"
#include "program/foundation/Text.h"
#include "program/scoring/Board.h"
#include "program/scoring/ScoringNeighbours.h"

#include <array>
#include <limits>

namespace qm {

namespace {
const QString kBoardScoringSource = QStringLiteral("cBoard");

// IMP calculation methods.
constexpr int kFieldButler = 1;
constexpr int kButlerWithoutExtremes = 3;
constexpr int kHalfwayButler = 4;
constexpr int kTeamsIMPMethod = 5;
// The direct difference of a seat whose twin's table gave no comparison.
constexpr qint16 kNoTwinDifference = -103;

// A seat's score under IMPs or aggregate as the decimal it stands for: IMPs are whole
// or rounded to at most four decimals and split by whole percentages, aggregate
// scores are bridge scores or a field's mean; six decimals hold every one.
ExactPoints OtherMethodsScore(double score)
{
    return ExactPoints::OfDecimal(RoundHalfEven(score, 6));
}

bool IsEastWestSeat(int seat)
{
    return seat % 2 == 0;
}

// +1 for a North-South seat, -1 for an East-West one.
int SeatSign(int seat)
{
    return IsEastWestSeat(seat) ? -1 : 1;
}

// The side a seat sits, as a competitor's poles count it: 1 North-South, 2 East-West.
int SeatPole(int seat)
{
    return IsEastWestSeat(seat) ? 2 : 1;
}

// An assigned award gives the director's IMPs, an average -3, 0 or +3, whatever the
// IMP method.
void AddAwardIMPs(cScoreLine& line, int seat, qint16 code, const CompetitionView& competition)
{
    const int imps = ScoreKind(code) == kKindAssigned ? CodeToAwardedScore(competition, code)
                     : code == award::kAverageMinus   ? -3
                     : code == award::kAveragePlus    ? 3
                                                      : 0;
    line.UpdateIMPScore(seat, imps, IMPsToScoreDifference(imps), 1);
}

// A played seat's bridge score counts: match points take its points at once.
static_assert(ScoreKind(award::kPlayed) == kKindBridgeScore);

// Every seat of the line played, as on most lines.
bool AllPlayed(const cScoreLine& line, int seats)
{
    for (int seat = 1; seat <= seats; ++seat)
        if (line.Award(seat) != award::kPlayed)
            return false;
    return true;
}

// The competitors by seat, as PlayerInSeat gives them; a pairs line's other two seats
// are not asked (they lie beyond the line's first cache line).
std::array<qint16, 5> SeatedPlayers(const cScoreLine& line, int seats)
{
    if (seats > 2) [[unlikely]]
        return {0, line.NS(), line.EW, line.SouthPlayer, line.WestPlayer};
    return {0, line.NS(), line.EW, 0, 0};
}

// Posts the seats' match points to their competitors' score cards, through the
// session's cards when given; the sides sat go with them, as SetPlayerSeats would
// record them.
class ScoreCardPoster {
public:
    ScoreCardPoster(cResult& results, const cScoreCards* cards, int board, const std::array<qint16, 5>& mirrors)
        : results_(results), cards_(cards && cards->Results() == &results ? cards : nullptr), board_(board),
          mirrors_(mirrors)
    {}
    // points: the seat's match points exactly, which the line shows converted once.
    Q_ALWAYS_INLINE void Post(const cScoreLine& line, int seat, const std::array<qint16, 5>& players, bool played,
                              const ExactPoints& points) const
    {
        const auto s = static_cast<size_t>(seat);
        const int opponent = players[static_cast<size_t>(mirrors_[s])];
        const int pole = played ? SeatPole(seat) : 0;
        if (cards_)
            results_.UpdateScoreCard(*cards_, players[s], IsEastWestSeat(seat), board_, line.ResultType(seat), points,
                                     opponent, pole);
        else
            results_.UpdateScoreCardLookedUp(players[s], IsEastWestSeat(seat), board_, line.ResultType(seat), points,
                                             opponent, pole);
    }

private:
    cResult& results_;
    const cScoreCards* cards_;
    int board_;
    std::array<qint16, 5> mirrors_;
};

// A board of at most this many lines, every seat of them played, is scored straight
// from its scores rather than through the seats' tables.
constexpr size_t kSmallField = 16;

// Each place's count of the scores below its own, and of those equal to it (its own
// among them): every score of the first used places against every place at once,
// with no branch on them.
struct SmallFieldPlaces {
    std::array<qint32, kSmallField> below{};
    std::array<qint32, kSmallField> equal{};
};
SmallFieldPlaces CountPlaces(const std::array<qint32, kSmallField>& scores, size_t used)
{
    SmallFieldPlaces places;
    for (size_t j = 0; j < used; ++j)
        for (size_t i = 0; i < kSmallField; ++i) {
            places.below[i] += scores[j] < scores[i] ? 1 : 0;
            places.equal[i] += scores[j] == scores[i] ? 1 : 0;
        }
    return places;
}

// The seats' tables of the board being scored. Scoring a board never scores another,
// so one set serves them all and stays in the cache from one board to the next.
std::array<cFrequencyTable, 4>& BoardScoringTables()
{
    thread_local std::array<cFrequencyTable, 4> tables;
    return tables;
}
}  // namespace

bool cBoard::ScoreUp(int top, ScoringMethod scoringMethod, int sectionFilter, const cScoreCards* cards)
{
    const int seats = env_->MaxSeatNo();
    for (const ScoreLinePtr& line : lines_)
        for (int seat = 1; seat <= 4 && line->NSScore() == nsscore::kAwarded; ++seat)
            if (line->IsNaturalOwnerOfWeightedScore(seat))
                if (cWeightedScores* set = line->GetWeightedScoresForSeat(seat))
                    set->PrepareForScoring();
    shownTables_.reset();
    awaitsAverages_ = false;
    tableCount_ = seats;
    lastTop_ = top;
    lastSectionFilter_ = sectionFilter;
    std::array<cFrequencyTable, 4>& tables = BoardScoringTables();
    // Match points read a shared field's points from seat 1's table; the IMP methods
    // ask each seat's table for its mean or median.
    const bool matchPoints = scoringMethod != ScoringMethod::kImps && scoringMethod != ScoringMethod::kAggregate;
    if (matchPoints && ScoreSmallField(top, sectionFilter, cards))
        return true;
    ContainsWeightedScores = BuildFrequencyTables(tables, sameField_, top, sectionFilter,
                                                  matchPoints ? FieldCopies::kNone : FieldCopies::kMade);
    if (scoringMethod == ScoringMethod::kImps)
        return ScoreBoardIMPs(top, sectionFilter);
    if (scoringMethod == ScoringMethod::kAggregate)
        return ScoreBoardAggregate(top, sectionFilter);

    const ScoreCardPoster poster(*env_->results, cards, boardNo, MirrorSeats());
    // The seats that share seat 1's field, and those of them turned round.
    std::array<bool, 5> fromFirst{};
    std::array<bool, 5> turned{};
    for (int seat = 1; seat <= seats; ++seat) {
        const auto s = static_cast<size_t>(seat);
        fromFirst[s] = seat == 1 || sameField_[s];
        turned[s] = tables[s - 1].NorthOrSouth != tables[0].NorthOrSouth;
    }
    for (size_t i = 0; i < lines_.size(); ++i) {
        cScoreLine& line = *lines_[i];
        if (!line.IsInSection(sectionFilter))
            continue;
        // The sides sat are recorded with the score cards, as SetPlayerSeats would.
        const bool played = line.ContainsResults();
        // The line's entry in seat 1's table when it has one; a seat of that field that
        // played, as most do, takes its points from there at once.
        const int entry = tables[0].EntryOfTag(static_cast<int>(i));
        const std::array<qint16, 5> players = SeatedPlayers(line, seats);
        for (int seat = 1; seat <= seats; ++seat) {
            const auto s = static_cast<size_t>(seat);
            ExactPoints points;
            if (entry >= 0 && fromFirst[s] && line.Award(seat) == award::kPlayed) {
                line.SetResultType(seat, award::kPlayed);
                points = tables[0].FieldExactAt(entry, turned[s]);
                line.SetCompetitorScore(seat, points.ToDouble());
            } else {
                points = ScoreMatchPointSeat(tables, line, static_cast<int>(i), seat, top);
            }
            poster.Post(line, seat, players, played, points);
        }
    }
    scored_ = true;
    return true;
}

bool cBoard::ScoreSmallField(int top, int sectionFilter, const cScoreCards* cards)
{
    const int seats = env_->MaxSeatNo();
    if (lines_.size() > kSmallField)
        return false;
    // The North-South scores by the lines' places; a place without a line of the field
    // holds a value above every score, which no count takes in.
    std::array<qint32, kSmallField> scores{};
    scores.fill(std::numeric_limits<qint32>::max());
    int results = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const cScoreLine& line = *lines_[i];
        if (!line.IsInSection(sectionFilter))
            continue;
        // A score that cannot be turned round is left to the tables, which refuse it.
        if (!AllPlayed(line, seats) || line.NSScore() == std::numeric_limits<qint16>::min())
            return false;
        scores[i] = line.NSScore();
        ++results;
    }
    // Every seat shares seat 1's field; no split score.
    sameField_.fill(false);
    for (int seat = 2; seat <= seats; ++seat)
        sameField_[static_cast<size_t>(seat)] = true;
    ContainsWeightedScores = false;
    const bool acbl = env_->competition->ACBLPairsScoring;
    const cFieldScale scale(100 * qint64(results), top, acbl);
    const ScoreCardPoster poster(*env_->results, cards, boardNo, MirrorSeats());
    const SmallFieldPlaces places = CountPlaces(scores, lines_.size());
    for (size_t i = 0; i < lines_.size(); ++i) {
        cScoreLine& line = *lines_[i];
        if (!line.IsInSection(sectionFilter))
            continue;
        const qint32 below = places.below[i];
        const qint32 equal = places.equal[i];
        const qint32 above = results - below - equal;
        // North-South's points and East-West's, as seat 1's table gives them.
        const std::array<ExactPoints, 2> points{scale(100 * qint64(2 * below + equal - 1)),
                                                scale(100 * qint64(2 * above + equal - 1))};
        const std::array<double, 2> shown{points[0].ToDouble(), points[1].ToDouble()};
        const bool played = line.ContainsResults();
        const std::array<qint16, 5> players = SeatedPlayers(line, seats);
        for (int seat = 1; seat <= seats; ++seat) {
            const size_t side = IsEastWestSeat(seat) ? 1 : 0;
            line.SetResultType(seat, award::kPlayed);
            line.SetCompetitorScore(seat, shown[side]);
            poster.Post(line, seat, players, played, points[side]);
        }
    }
    scored_ = true;
    return true;
}

std::array<qint16, 5> cBoard::MirrorSeats() const
{
    std::array<qint16, 5> mirrors{};
    const int seats = env_->MaxSeatNo();
    for (int seat = 1; seat <= seats; ++seat)
        mirrors[static_cast<size_t>(seat)] = MirrorSeatNo(*env_->competition, static_cast<qint16>(seat));
    return mirrors;
}

ExactPoints cBoard::ScoreMatchPointSeat(const std::array<cFrequencyTable, 4>& tables, cScoreLine& line, int lineIndex,
                                        int seat, int top)
{
    const ExactPoints points = MatchPointSeatPoints(tables, line, lineIndex, seat, top);
    // An average's points come once the competitor's own average is known.
    if (ScoreKind(line.Award(seat)) != kKindAverage)
        line.SetCompetitorScore(seat, points.ToDouble());
    return points;
}

ExactPoints cBoard::MatchPointSeatPoints(const std::array<cFrequencyTable, 4>& tables, cScoreLine& line, int lineIndex,
                                         int seat, int top)
{
    const qint16 code = line.Award(seat);
    line.SetResultType(seat, code);
    const cFrequencyTable& table = tables[static_cast<size_t>(seat - 1)];
    switch (ScoreKind(code)) {
    case kKindDidNotPlay:
        line.SetResultType(seat, award::kDidNotPlay);
        return ExactPoints();
    case kKindBridgeScore: {
        // A seat with seat 1's field takes the line's entry in seat 1's table and its
        // points there, turned round for the other side. A table built in one go
        // knows its lines' entries; any other looks the score up.
        const bool shared = seat == 1 || sameField_[static_cast<size_t>(seat)];
        const cFrequencyTable& field = shared ? tables[0] : table;
        int entry = field.EntryOfTag(lineIndex);
        if (entry < 0)
            entry = field.EntryIndex(line.NSScore());
        return field.FieldExactAt(entry, table.NorthOrSouth != field.NorthOrSouth);
    }
    case kKindAssigned:
        return CodeToAwardedScore(*env_->competition, code);
    case kKindPercentage:
        // Worked out wide: p x top leaves 16 bits from a top of 328.
        return ExactPoints::Ratio(qint64(code - award::kPercentZero) * top, 100);
    case kKindAverage:
        // Set once the competitor's own average is known.
        awaitsAverages_ = true;
        return ExactPoints();
    case kKindWeighted: {
        cWeightedScores* set = line.GetWeightedScoresForSeat(seat);
        if (!set)
            return ExactPoints();  // a weighted code without its split scores nothing
        // Each line's share: its percentage of its points.
        ExactPoints total;
        for (int j = 1; j <= set->LineCount(); ++j) {
            const ExactPoints points = table.ExactScoreFor(set->Line(j).Score);
            set->SetCompetitionPoints(j, seat, points.ToDouble());
            total += points * set->Line(j).Percent / 100;
        }
        return total;
    }
    default:
        return ExactPoints();
    }
}

bool cBoard::BuildFrequencyTables(std::array<cFrequencyTable, 4>& tables, std::array<bool, 5>& sameField, int top,
                                  int sectionFilter, FieldCopies copies) const
{
    const int seats = env_->MaxSeatNo();
    const bool acbl = env_->competition->ACBLPairsScoring;
    const int impDecimals = env_->competition->IMPRoundingDecimals();
    for (int seat = 1; seat <= seats; ++seat) {
        cFrequencyTable& table = tables[static_cast<size_t>(seat - 1)];
        table.Clear();
        table.NorthOrSouth = !IsEastWestSeat(seat);
        table.ACBLScale = acbl;
        table.IMPDecimals = impDecimals;
    }
    // A seat whose every line gives it a bridge score exactly when it gives seat 1 one,
    // and no split score, has seat 1's field (turned round for East-West): it is
    // copied, or read from seat 1's table, rather than built again. Seat 1's whole
    // results are gathered on the way.
    sameField.fill(false);
    for (int seat = 2; seat <= seats; ++seat)
        sameField[static_cast<size_t>(seat)] = true;
    std::array<bool, 5> split{};  // the seats with a split score on some line
    const int lineCount = static_cast<int>(lines_.size());
    for (int i = 0; i < lineCount; ++i) {
        const cScoreLine& line = *lines_[static_cast<size_t>(i)];
        if (!line.IsInSection(sectionFilter))
            continue;
        // A line every seat played gives every seat a bridge score: seat 1's field
        // takes it and no seat's field differs there.
        if (AllPlayed(line, seats)) {
            tables[0].Gather(line.NSScore(), i);
            continue;
        }
        const int first = line.PlayerAwardType(1);
        if (first == kKindBridgeScore)
            tables[0].Gather(line.NSScore(), i);
        split[1] = split[1] || first == kKindWeighted;
        for (int seat = 2; seat <= seats; ++seat) {
            const int kind = line.PlayerAwardType(seat);
            split[static_cast<size_t>(seat)] = split[static_cast<size_t>(seat)] || kind == kKindWeighted;
            if (kind == kKindWeighted || first == kKindWeighted
                || (kind == kKindBridgeScore) != (first == kKindBridgeScore))
                sameField[static_cast<size_t>(seat)] = false;
        }
    }
    // The tables built from the lines again: seat 1's when it has a split score (its
    // gathered results give way), and those of the seats with a field of their own.
    std::array<bool, 5> own{};
    own[1] = split[1];
    bool rebuilt = split[1];
    for (int seat = 2; seat <= seats; ++seat) {
        own[static_cast<size_t>(seat)] = !sameField[static_cast<size_t>(seat)];
        rebuilt = rebuilt || own[static_cast<size_t>(seat)];
    }
    if (split[1])
        tables[0].Clear();
    else
        tables[0].BuildFromGathered(lineCount);
    const bool weighted = rebuilt && BuildOwnFields(tables, own, split, sectionFilter);
    // Without copies, seat 1's table keeps the points of its field turned round for
    // the seats of the other side that share it.
    bool turned = false;
    for (int seat = 2; seat <= seats; ++seat) {
        const auto s = static_cast<size_t>(seat);
        if (!sameField[s])
            continue;
        if (copies == FieldCopies::kMade)
            tables[s - 1].TakeFieldOf(tables[0]);
        else
            turned = turned || tables[s - 1].NorthOrSouth != tables[0].NorthOrSouth;
    }
    tables[0].ScoreTable(top, turned);
    for (int seat = 2; seat <= seats; ++seat)
        tables[static_cast<size_t>(seat - 1)].ScoreTable(top);
    return weighted;
}

bool cBoard::BuildOwnFields(std::array<cFrequencyTable, 4>& tables, const std::array<bool, 5>& own,
                            const std::array<bool, 5>& split, int sectionFilter) const
{
    bool weighted = false;
    const int seats = env_->MaxSeatNo();
    const int lineCount = static_cast<int>(lines_.size());
    for (int i = 0; i < lineCount; ++i) {
        const cScoreLine& line = *lines_[static_cast<size_t>(i)];
        if (!line.IsInSection(sectionFilter))
            continue;
        for (int seat = 1; seat <= seats; ++seat) {
            if (!own[static_cast<size_t>(seat)])
                continue;
            cFrequencyTable& table = tables[static_cast<size_t>(seat - 1)];
            switch (line.PlayerAwardType(seat)) {
            case kKindBridgeScore:
                if (split[static_cast<size_t>(seat)])
                    table.Add(line.NSScore());
                else
                    table.Gather(line.NSScore(), i);
                break;
            case kKindWeighted:
                if (const cWeightedScores* set = line.GetWeightedScoresForSeat(seat)) {
                    weighted = true;
                    for (int j = 1; j <= set->LineCount(); ++j)
                        table.AddPercent(set->Line(j).Score, set->Line(j).Percent);
                }
                break;
            default:
                break;
            }
        }
    }
    for (int seat = 1; seat <= seats; ++seat)
        if (own[static_cast<size_t>(seat)] && !split[static_cast<size_t>(seat)])
            tables[static_cast<size_t>(seat - 1)].BuildFromGathered(lineCount);
    return weighted;
}

// ---- IMPs ------------------------------------------------------------------------------

bool cBoard::ScoreBoardIMPs(int, int)
{
    cResult& results = *env_->results;
    const int method = results.IMPCalculationMethod();
    const int extremes = results.ExtremesToIgnore();
    if (TimesPlayed(0) == 0) {
        scored_ = false;
        published_ = false;
        return false;
    }
    scored_ = true;
    for (const ScoreLinePtr& line : lines_)
        line->ResetIMPTotals();
    if (method == kTeamsIMPMethod)
        return ScoreTeamsBoard();

    const int seats = env_->MaxSeatNo();
    for (int seat = 1; seat <= seats; ++seat) {
        const int sign = SeatSign(seat);
        const cFrequencyTable& table = BoardScoringTables()[static_cast<size_t>(seat - 1)];
        const double mean = method == kButlerWithoutExtremes ? table.Mean(extremes)
                            : method == kHalfwayButler       ? table.Median()
                                                             : table.Mean(0);
        const qint16 datum = RoundToInt16(mean, kBoardScoringSource);
        if (seat == 1)
            datum_ = datum;
        for (const ScoreLinePtr& held : lines_) {
            cScoreLine& line = *held;
            const qint16 code = PercentToAverageCode(line.Award(seat));
            switch (ScoreKind(code)) {
            case kKindBridgeScore: {
                const qint16 own = ToInt16(qint32(line.NSScore()) * sign, kBoardScoringSource);
                if (method == kFieldButler) {
                    double points = 0;
                    double weight = 0;
                    const double imps = table.GetFieldButlerScoreFor(own, seat, points, weight);
                    line.UpdateIMPScore(seat, imps, points, weight);
                } else {
                    const qint16 difference = ToInt16(qint32(own) - datum, kBoardScoringSource);
                    line.UpdateIMPScore(seat, ScoreDiffToIMPs(difference), difference, 1);
                }
                break;
            }
            case kKindAssigned:
            case kKindAverage:
                AddAwardIMPs(line, seat, code, *env_->competition);
                break;
            case kKindWeighted: {
                cWeightedScores* set = line.GetWeightedScoresForSeat(seat);
                if (!set)
                    break;
                if (method == kFieldButler) {
                    double points = 0;
                    double weight = 0;
                    const double imps = table.GetFieldButlerScoreForWs(*set, sign, seat, points, weight);
                    line.UpdateIMPScore(seat, imps, points, weight);
                    break;
                }
                for (int j = 1; j <= set->LineCount(); ++j) {
                    const double share = set->Line(j).Percent / 100.0;
                    const qint16 difference = ToInt16(qint32(set->Line(j).Score) * sign - datum, kBoardScoringSource);
                    const qint16 imps = ScoreDiffToIMPs(difference);
                    set->SetCompetitionPoints(j, seat, imps);
                    line.UpdateIMPScore(seat, imps * share, difference * share, share);
                }
                break;
            }
            default:
                break;
            }
        }
    }
    UpdateTeamScoreCards();
    return true;
}

void cBoard::UpdateTeamScoreCards(bool withIMPTotals)
{
    cResult& results = *env_->results;
    const int seats = env_->MaxSeatNo();
    const std::array<qint16, 5> mirrors = MirrorSeats();
    for (const ScoreLinePtr& held : lines_) {
        const cScoreLine& line = *held;
        for (int seat = 1; seat <= seats; ++seat) {
            results.UpdateScoreCard(line.PlayerInSeat(seat), IsEastWestSeat(seat), boardNo, line.Award(seat),
                                    OtherMethodsScore(line.CompetitorScore(seat)),
                                    line.PlayerInSeat(mirrors[static_cast<size_t>(seat)]),
                                    withIMPTotals ? RoundToInt16(line.IMPScoreCount(seat), kBoardScoringSource) : 0,
                                    withIMPTotals ? line.PointsDifference(seat) : 0, 0);
        }
    }
}

// ---- Teams ------------------------------------------------------------------------------

bool cBoard::ScoreTeamsBoard()
{
    cResult& results = *env_->results;
    const TeamsScoring method = env_->competition->TeamsScoringMethod;
    const int seats = env_->MaxSeatNo();
    std::set<int> mixedReported;
    const std::vector<const CompetitionTeam*> seatTeams = SeatTeams();
    for (int seat = 1; seat <= seats; ++seat) {
        const int sign = SeatSign(seat);
        for (int i = 1; i <= ScoreLines(); ++i) {
            cScoreLine& line = *lines_[static_cast<size_t>(i - 1)];
            const qint16 code = PercentToAverageCode(line.Award(seat));
            double differenceTotal = 0;
            double impTotal = 0;
            qint16 opposingTeam = 0;
            qint16 directDifference = kNoTwinDifference;
            CheckTeamsOnBoard(i, seat, ToInt16(qint32(line.NSScore()) * sign, kBoardScoringSource), differenceTotal,
                              impTotal, opposingTeam, directDifference, seatTeams, mixedReported);
            results.SetOpponents(line.PlayerInSeat(seat), IsEastWestSeat(seat), boardNo, opposingTeam);
            switch (ScoreKind(code)) {
            case kKindBridgeScore:
                switch (method) {
                case TeamsScoring::kAddThenImp:
                    line.UpdateIMPScore(seat, ScoreDiffToIMPs(RoundToInt32(differenceTotal, kBoardScoringSource)),
                                        differenceTotal, 1);
                    break;
                case TeamsScoring::kOppositeNumber:
                    if (directDifference != kNoTwinDifference)
                        line.UpdateIMPScore(seat, ScoreDiffToIMPs(directDifference), directDifference, 1);
                    break;
                case TeamsScoring::kCrossImp:
                    line.UpdateIMPScore(seat, impTotal,
                                        IMPsToScoreDifference(RoundToInt32(impTotal, kBoardScoringSource)), 1);
                    break;
                }
                break;
            case kKindAssigned:
            case kKindAverage:
                AddAwardIMPs(line, seat, code, *env_->competition);
                break;
            case kKindWeighted:
                results.AddAnomaly(
                    QStringLiteral("Weighted scores currently not supported ") + QStringLiteral("at teams"), 40);
                break;
            default:
                break;
            }
        }
    }
    UpdateTeamScoreCards();
    return true;
}

std::vector<const CompetitionTeam*> cBoard::SeatTeams() const
{
    const cCompetition& competition = *env_->competition;
    const int seats = env_->MaxSeatNo();
    std::vector<const CompetitionTeam*> teams;
    teams.reserve(lines_.size() * static_cast<size_t>(seats + 1));
    for (const ScoreLinePtr& line : lines_) {
        teams.push_back(nullptr);
        for (int seat = 1; seat <= seats; ++seat)
            teams.push_back(competition.FindTeamContaining(line->PlayerInSeat(seat)).get());
    }
    return teams;
}

void cBoard::CheckTeamsOnBoard(int lineIndex, int seat, qint16 ownScore, double& differenceTotal, double& impTotal,
                               qint16& opposingTeam, qint16& directDifference,
                               const std::vector<const CompetitionTeam*>& seatTeams, std::set<int>& mixedReported)
{
    const cCompetition& competition = *env_->competition;
    cResult& results = *env_->results;
    const cScoreLine& line = *lines_[static_cast<size_t>(lineIndex - 1)];
    const size_t width = static_cast<size_t>(env_->MaxSeatNo() + 1);
    const auto teamAt = [&](int index, int at) {
        return seatTeams[static_cast<size_t>(index - 1) * width + static_cast<size_t>(at)];
    };
    const int competitor = line.PlayerInSeat(seat);
    const CompetitionTeam* team = teamAt(lineIndex, seat);
    differenceTotal = 0;
    impTotal = 0;
    opposingTeam = 0;
    directDifference = kNoTwinDifference;
    const QString board = QString::number(boardNo);
    if (!team) {
        results.AddAnomaly(QStringLiteral("Competitor ")
                               + competition.CompetitorIDString(competitor, IsEastWestSeat(seat), 0, QString())
                               + QStringLiteral(" has results for board ") + board + QStringLiteral(" but is not in ")
                               + QStringLiteral("any team"),
                           40);
        return;
    }
    const QString teamText = competition.CompetitorIDString(team->TeamNo(), false, 0, QString());
    // A pair without a twin is reported; it simply gets no comparison with a twin.
    int twin = 0;
    try {
        twin = team->Twin(QString::number(competitor));
    } catch (const Error& e) {
        results.AddAnomaly(e.description(), 40);
    }
    const int opposite = IsEastWestSeat(seat) ? seat - 1 : seat + 1;
    const int sign = SeatSign(seat);
    // The direct comparison is the table of a twin of the match's lower-numbered team,
    // so both teams compare the same two tables and see one result. When four or more
    // pairs a side rotate, one team's twins need not sit opposite the other's: the
    // higher-numbered team then finds the table by its opponents' twin, in its own seat.
    int directSeat = opposite;
    int directPair = twin;
    const int facingPair = line.PlayerInSeat(opposite);
    const CompetitionTeam* facing = teamAt(lineIndex, opposite);
    if (facing && facing != team && facing->TeamNo() < team->TeamNo()) {
        directSeat = seat;
        directPair = 0;
        try {
            directPair = facing->Twin(QString::number(facingPair));
        } catch (const Error&) {
            // Reported at that team's own seats.
        }
    }
    bool met = false;  // a table of the opposing team that played the board
    for (int j = 1; j <= ScoreLines(); ++j) {
        if (j == lineIndex)
            continue;
        const cScoreLine& other = *lines_[static_cast<size_t>(j - 1)];
        if (teamAt(j, opposite) != team)
            continue;
        const CompetitionTeam* opponents = teamAt(j, seat);
        if (!opponents) {
            results.AddAnomaly(QStringLiteral("Team ") + teamText + QStringLiteral(" played ")
                                   + QStringLiteral("against oppponents on board ") + board
                                   + QStringLiteral(" who were not in any team"),
                               40);
            opposingTeam = 0;
            continue;
        }
        if (opponents == team) {
            if (lineIndex < j)
                results.AddAnomaly(QStringLiteral("Team ") + teamText
                                       + QStringLiteral(" recorded results playing against")
                                       + QStringLiteral(" another member of the same team on board ") + board,
                                   40);
            continue;
        }
        if (opposingTeam == 0)
            opposingTeam = ToInt16(opponents->TeamNo(), kBoardScoringSource);
        if (opponents->TeamNo() != opposingTeam) {
            if (mixedReported.insert(team->TeamNo()).second)
                results.AddAnomaly(QStringLiteral("Members of team ") + teamText
                                       + QStringLiteral(" played against different opposing ")
                                       + QStringLiteral("teams on board ") + board,
                                   40);
            continue;
        }
        met = met || other.ContainsResults();
        if (ScoreKind(PercentToAverageCode(other.Award(opposite))) != kKindBridgeScore)
            continue;
        const qint16 difference = ToInt16(qint32(ownScore) - qint32(other.NSScore()) * sign, kBoardScoringSource);
        differenceTotal += difference;
        impTotal += ScoreDiffToIMPs(difference);
        if (directPair != 0 && other.PlayerInSeat(directSeat) == directPair)
            directDifference = difference;
    }
    // The opposing team's tables all typed not played: the board was drawn against
    // them but not played, which the negative number says.
    if (!met)
        opposingTeam = static_cast<qint16>(-opposingTeam);
}

// ---- Aggregate --------------------------------------------------------------------------

bool cBoard::ScoreBoardAggregate(int, int)
{
    const int seats = env_->MaxSeatNo();
    for (int seat = 1; seat <= seats; ++seat) {
        const int sign = SeatSign(seat);
        const double mean = BoardScoringTables()[static_cast<size_t>(seat - 1)].Mean(0);
        for (const ScoreLinePtr& held : lines_) {
            cScoreLine& line = *held;
            scored_ = true;
            const qint16 code = line.Award(seat);
            double score = 0;
            switch (ScoreKind(code)) {
            case kKindBridgeScore:
                score = double(line.NSScore()) * sign;
                break;
            case kKindAssigned:
                score = CodeToAwardedScore(*env_->competition, code);
                break;
            case kKindPercentage:
                score = (code - award::kPercentZero) * mean / 50;
                break;
            case kKindAverage:
                score = code == award::kAverageMinus ? mean * 4 / 5 : code == award::kAveragePlus ? mean * 6 / 5 : mean;
                break;
            case kKindWeighted:
                if (cWeightedScores* set = line.GetWeightedScoresForSeat(seat)) {
                    for (int j = 1; j <= set->LineCount(); ++j) {
                        set->SetCompetitionPoints(j, seat, double(set->Line(j).Score) * sign);
                        score += set->FactoredScore(j, seat);
                    }
                }
                break;
            default:
                // Not played: the score is left as it was.
                continue;
            }
            line.SetCompetitorScore(seat, RoundScoreToTen(score));
        }
    }
    UpdateTeamScoreCards(false);
    return scored_;
}

double cBoard::RoundScoreToTen(double x) const
{
    if (!env_->results->RoundAggregateAverages())
        return x;
    return RoundHalfEven(x / 10) * 10;
}

void cBoard::UpdateSpecialPercentages(int sectionFilter)
{
    const int seats = env_->MaxSeatNo();
    for (const ScoreLinePtr& held : lines_) {
        cScoreLine& line = *held;
        if (!line.IsInSection(sectionFilter))
            continue;
        for (int seat = 1; seat <= seats; ++seat) {
            if (line.PlayerAwardType(seat) != kKindAverage)
                continue;
            if (const std::optional<double> points =
                    env_->results->CompetitorPoints(line.PlayerInSeat(seat), IsEastWestSeat(seat), boardNo))
                line.SetCompetitorScore(seat, *points);
        }
    }
}

cWeightedScores* cBoard::GetWeightedScoreByIndex(int line, int seat) const
{
    if (seat < 1 || seat > env_->MaxSeatNo())
        return nullptr;
    const ScoreLinePtr held = ScoreLine(line);
    if (!held || !held->IsNaturalOwnerOfWeightedScore(seat))
        return nullptr;
    return held->GetWeightedScoresForSeat(seat);
}

QString cBoard::WeightedScoresSummary(bool html) const
{
    if (!ContainsWeightedScores)
        return QString();
    const bool sessions = env_->competition->NumberOfSessions() > 1;
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    if (html) {
        text = QStringLiteral("<table><tr><th>");
        if (sessions)
            text += SessionTitle(SessionNo, false) + QStringLiteral(", ");
        text += QStringLiteral("Board ") + QString::number(boardNo) + QStringLiteral("</th></tr>") + crlf;
    } else {
        text = sessions ? SessionTitle(SessionNo, false) + QStringLiteral(", Board ") : QStringLiteral("Board ");
        text += QString::number(boardNo) + crlf;
    }
    // The table row and the table stay open: the report page that asks closes them.
    const int seats = env_->MaxSeatNo();
    for (const ScoreLinePtr& held : lines_) {
        if (IsMultipleOf10(held->NSScore()))
            continue;
        for (int seat = 1; seat <= seats; ++seat) {
            if (!held->IsNaturalOwnerOfWeightedScore(seat))
                continue;
            const cWeightedScores* set = held->GetWeightedScoresForSeat(seat);
            if (!set)
                continue;
            if (html)
                text += QStringLiteral("<tr><td>") + crlf;
            text += set->Report(*held, html);
        }
    }
    return text;
}

const cFrequencyTable* cBoard::FrequencyTable(int seat) const
{
    if (seat < 1 || seat > tableCount_)
        return nullptr;
    if (!shownTables_) {
        auto tables = std::make_unique<std::array<cFrequencyTable, 4>>();
        std::array<bool, 5> sameField{};
        BuildFrequencyTables(*tables, sameField, lastTop_, lastSectionFilter_);
        shownTables_ = std::move(tables);
    }
    return &(*shownTables_)[static_cast<size_t>(seat - 1)];
}

}  // namespace qm
