/*
 * Keeps one traveller line's score, seat award codes and weighted-score sets in step, totals its
 * comparisons, and turns the line into file records and export text. The award codes drive the
 * rest: SetNSScore and SetAward change them, and RefreshWeightedScoreSets then makes or drops the
 * sets they name. Archive and RecoverFresh must visit the same fields in the same order under the
 * same format numbers, because the record has no markers of its own. Totals have to be cleared
 * with ResetIMPTotals before UpdateIMPScore adds a new round of comparisons. In the export,
 * AppendAwardText builds one text seat by seat, so its result depends on what the earlier seats
 * added.
 */
#include "program/scoring/ScoreLine.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Archive.h"
#include "program/foundation/AwardText.h"
#include "program/foundation/Keys.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Text.h"
#include "program/foundation/Xml.h"
#include "program/scoring/Contract.h"
#include "program/scoring/ScoringNeighbours.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

const QString kScoreLineSource = QStringLiteral("cScoreLine");

// Pads to at least two digits and never cuts: 5 gives "05", 60 gives "60".
QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A comparison count, kept unrounded, must still fit 16 bits once made whole.
double CheckedCount(double count)
{
    // Called for its range check alone. The rounded value is dropped, so that fractions of a
    // comparison are not lost from the running count.
    RoundToInt16(count, kScoreLineSource);
    return count;
}

}  // namespace

cScoreLine::cScoreLine(const ScoringEnv& env) : env_(&env)
{
    // awards_ is the one array of the class without an initialiser, so its codes would be
    // indeterminate until this fill.
    awards_.fill(award::kPlayed);
}

void cScoreLine::ThrowSeatOutOfRange()
{
    throw Error::Runtime(err::SubscriptOutOfRange, kScoreLineSource);
}

void cScoreLine::ThrowInvalidSeat()
{
    throw Error::User(kScoreLineSource, QStringLiteral("Invalid seat no."));
}

int cScoreLine::MaxSeat() const
{
    return env_->MaxSeatNo();
}

bool cScoreLine::SplitNumbering() const
{
    return env_->competition->ForcedMitchell();
}

// The three cases treat existing awards differently. A not-played score overwrites them, the
// awarded code keeps those already given, and an ordinary score wipes them back to played. The
// sets are refreshed last because each case can take away the final use of a weighted code.
void cScoreLine::SetNSScore(qint16 value)
{
    nsScore_ = value;
    const int maxSeat = MaxSeat();
    if (IsNotPlayedScore(value)) {
        for (int seat = 1; seat <= maxSeat; ++seat)
            awards_[SeatIndex(seat)] = award::kDidNotPlay;
        // Both not-played codes are folded into one here, so the value read back may differ from
        // the one passed in.
        nsScore_ = nsscore::kNotPlayed;
    } else if (value == nsscore::kAwarded) {
        // Only seats still marked as played change. A line with seat 1 on 60 per cent and seat 2
        // untouched ends with seat 1 at 60 per cent and seat 2 as did not play, so awards may be
        // set before the score code.
        for (int seat = 1; seat <= maxSeat; ++seat)
            if (awards_[SeatIndex(seat)] == award::kPlayed)
                awards_[SeatIndex(seat)] = award::kDidNotPlay;
    } else {
        for (int seat = 1; seat <= maxSeat; ++seat)
            awards_[SeatIndex(seat)] = award::kPlayed;
    }
    RefreshWeightedScoreSets();
}

// Leaves nsScore_ alone: the caller stores the awarded score code itself. A weighted code gets an
// empty set at once, and a set that no seat names any longer is let go together with its contents.
void cScoreLine::SetAward(int seat, qint16 code)
{
    awards_[SeatIndex(seat)] = code;
    RefreshWeightedScoreSets();
}

qint32 cScoreLine::PointsDifference(int seat) const
{
    return RoundToInt32(pointsDifference_[SeatIndex(seat)], kScoreLineSource);
}

double cScoreLine::IMPScoreCount(int seat) const
{
    return comparisonCount_[SeatIndex(seat)];
}

// Stops at the highest seat in use, since the totals of the other seats start at zero.
void cScoreLine::ResetIMPTotals()
{
    for (int seat = 1; seat <= MaxSeat(); ++seat) {
        const size_t i = SeatIndex(seat);
        competitorScores_[i] = 0;
        pointsDifference_[i] = 0;
        comparisonCount_[i] = 0;
    }
}

// Called once for each comparison or part of one. Two halves of a split result, each with weight
// 0.5, leave the count at 1.
void cScoreLine::UpdateIMPScore(int seat, double imps, double difference, double weight)
{
    const size_t i = SeatIndex(seat);
    competitorScores_[i] += imps;
    pointsDifference_[i] += difference;
    comparisonCount_[i] = CheckedCount(comparisonCount_[i] + weight);
}

void cScoreLine::DecrementComparisonCount(int seat)
{
    const size_t i = SeatIndex(seat);
    comparisonCount_[i] = CheckedCount(comparisonCount_[i] - 1);
}

int cScoreLine::Section() const
{
    return env_->competition->GetPlayersSection(ns_, SessionNo);
}

// North's section is the yardstick. In a pairs event seats 1 and 2 settle the matter, and South
// and West are looked up only for individuals, where those seats hold players.
bool cScoreLine::AllSameSection() const
{
    const cCompetition& competition = *env_->competition;
    const int section = competition.GetPlayersSection(ns_, SessionNo);
    if (competition.GetPlayersSection(EW, SessionNo) != section)
        return false;
    if (competition.Individual())
        return competition.GetPlayersSection(SouthPlayer, SessionNo) == section
               && competition.GetPlayersSection(WestPlayer, SessionNo) == section;
    return true;
}

QString cScoreLine::ContractDetails() const
{
    // Typed contract text is returned unless the score code says awarded. An award line is
    // described from the codes of all four seats instead, whatever was typed.
    if (nsScore_ != nsscore::kAwarded)
        return ContractEtc;
    return AwardsToString(*env_->competition, std::span<const qint16>(awards_.data(), awards_.size()),
                          QStringLiteral("Awarded"));
}

void cScoreLine::CheckValidFor(int exportType) const
{
    // Award codes are looked at only on an awarded line and only for this one target, so other
    // exports pass without a look at the seats. The first weighted seat raises the error.
    if (exportType != kExportEcats || nsScore_ != nsscore::kAwarded)
        return;
    for (int seat = 1; seat <= MaxSeat(); ++seat)
        if (ScoreKind(Award(seat)) == kKindWeighted)
            throw Error::User(kScoreLineSource, QStringLiteral("eCats interface does not support weighted scores."));
}

bool cScoreLine::ContainsFractionalScoresSlowly() const
{
    for (size_t i = 0; i < awards_.size(); ++i) {
        // The inline test that leads here ignores award codes, so a seat that did not play may
        // have sent the line this way. Its score is passed over before it can count as fractional.
        const double score = competitorScores_[i];
        if (awards_[i] == award::kDidNotPlay)
            continue;
        // Whole scores, by far the most, are told by a conversion alone.
        if (std::abs(score) < 1e15 && score == static_cast<double>(static_cast<qint64>(score)))
            continue;
        // The tolerance absorbs arithmetic noise: 3.999995 is 0.000005 from 4 and counts as whole,
        // while 12.5 is 0.5 away and counts as fractional. Scores of 1e15 and more skip the
        // conversion above, which would be undefined for a value too large for 64 bits.
        if (std::abs(score - std::round(score)) >= 0.00001)
            return true;
    }
    return false;
}

// ---- Weighted scores -------------------------------------------------------

qint16 cScoreLine::WeightedScoreIndexToPPV(int index)
{
    // Indexes count from 1, so index 3 becomes kWeightedFirst + 2. WeightedScorePPVToIndex is the
    // inverse and turns that code back into 3.
    if (index < 1 || index > 4)
        throw Error::User(kScoreLineSource,
                          QStringLiteral("Illegal index %1 passed to WeightedScoreIndexToPPV").arg(index));
    return static_cast<qint16>(award::kWeightedFirst + index - 1);
}

// Returns -1 for a code that is not weighted, which callers must test before subtracting 1 to
// reach a slot of weighted_.
int cScoreLine::WeightedScorePPVToIndex(qint16 code)
{
    if (code < award::kWeightedFirst || code > award::kWeightedLast)
        return -1;
    return code - award::kWeightedFirst + 1;
}

// The line keeps ownership, so the pointer must not be held across a change of award or score,
// which may drop the set. Seats that share a code get the same set.
cWeightedScores* cScoreLine::GetWeightedScoresForSeat(int seat) const
{
    const int index = WeightedScorePPVToIndex(Award(seat));
    return index < 0 ? nullptr : weighted_[static_cast<size_t>(index - 1)].get();
}

// Reaches a set by its code, whether or not a seat holds that code yet. The code must be given to
// a seat before the next refresh, or the set is dropped with whatever was put in it.
cWeightedScores& cScoreLine::GetOrCreateWeightedScoresForAward(qint16 award, qint16 boardNo)
{
    const int index = WeightedScorePPVToIndex(award);
    if (index < 0)
        throw Error::User(kScoreLineSource,
                          QStringLiteral("Illegal index %1 passed to WeightedScoreIndexToPPV").arg(index));
    auto& set = weighted_[static_cast<size_t>(index - 1)];
    if (!set)
        set = std::make_shared<cWeightedScores>();
    // Setting the award code makes the set before anyone knows the board.
    if (set->boardNo < 1)
        set->boardNo = boardNo;
    return *set;
}

// Each seat has one weighted code it owns by position: seat 2 owns kWeightedFirst + 1. A seat that
// shares another seat's split therefore answers false.
bool cScoreLine::IsNaturalOwnerOfWeightedScore(int seat) const
{
    return Award(seat) == WeightedScoreIndexToPPV(seat);
}

void cScoreLine::RefreshWeightedScoreSets()
{
    RefreshWeightedScoreSets(MaxSeat());
}

void cScoreLine::RefreshWeightedScoreSets(int maxSeat)
{
    // Asked of every line read and written: one pass over the seats' codes.
    std::array<bool, 4> used{};
    for (int seat = 1; seat <= maxSeat; ++seat) {
        const int index = awards_[SeatIndex(seat)] - award::kWeightedFirst;
        // This index counts from 0, unlike the one from WeightedScorePPVToIndex, and codes of
        // other kinds fall outside 0 to 3.
        if (index >= 0 && index < 4)
            used[static_cast<size_t>(index)] = true;
    }
    // A set still in use keeps its contents. A copied line shares its sets with the line it came
    // from, so letting go here ends only this line's hold.
    for (size_t i = 0; i < weighted_.size(); ++i) {
        auto& set = weighted_[i];
        if (!used[i])
            set.reset();
        else if (!set)
            set = std::make_shared<cWeightedScores>();
    }
}

// ---- Competitors -----------------------------------------------------------

LineSeating cScoreLine::SeatingOf(const ScoringEnv& env)
{
    return LineSeating{env.competition->Individual(), env.competition->ForcedMitchell()};
}

// With split numbering the same number can stand for two competitors, so the side has to match.
// For a line of 5 against 12, number 12 asked as North-South gives 0 when split and seat 2 when
// not. Zero means not at this table, and numbers below 1 never match an empty seat.
int cScoreLine::SeatOfCompetitor(int number, bool isEW, LineSeating seating) const
{
    if (number < 1)
        return 0;
    if (number == ns_ && !(seating.split && isEW))
        return 1;
    if (number == EW && (!seating.split || isEW))
        return 2;
    if (seating.individual) {
        if (number == SouthPlayer)
            return 3;
        if (number == WestPlayer)
            return 4;
    }
    return 0;
}

// Tries the closest relation first: the same seats, then the same four players in other seats,
// then a single player in common. The codes 13, 15, 14 and 16 say which of the given North, East,
// South or West was found, and the first one found wins.
int cScoreLine::CompareIndividuals(int ns, int ew, int south, int west, bool allowAnyOrder, LineSeating seating) const
{
    auto contains = [&](int number, bool isEW) { return SeatOfCompetitor(number, isEW, seating) >= 1; };
    if (ns == ns_ && ew == EW && south == SouthPlayer && west == WestPlayer)
        return relation::kSameTable;
    if (allowAnyOrder) {
        // Sorting makes seat order irrelevant: 7, 2, 5, 9 and 9, 7, 2, 5 both become 2, 5, 7, 9. A
        // repeated number, such as several empty seats at 0, rules the match out.
        std::array<int, 4> given{ns, ew, south, west};
        std::array<int, 4> mine{ns_, EW, SouthPlayer, WestPlayer};
        std::sort(given.begin(), given.end());
        std::sort(mine.begin(), mine.end());
        if (std::adjacent_find(given.begin(), given.end()) == given.end() && given == mine)
            return relation::kSwapped;
    }
    if (contains(ns, false))
        return 13;
    if (contains(ew, true))
        return 15;
    if (contains(south, false))
        return 14;
    if (contains(west, true))
        return 16;
    return relation::kNoneInCommon;
}

// ---- Results file ----------------------------------------------------------

void cScoreLine::Archive(BinaryWriter& out, int formatNumber)
{
    // The record does not say which sets follow it. The reader works that out from the award
    // codes, so the sets have to agree with the codes before they are written.
    RefreshWeightedScoreSets();
    const bool anyWeighted =
        std::any_of(weighted_.begin(), weighted_.end(), [](const auto& s) { return s != nullptr; });
    // Raised before the first byte goes out, so a refused line leaves nothing half written.
    if (formatNumber < 8 && anyWeighted)
        throw Error::User(kScoreLineSource, QStringLiteral("Cannot save weighted scores in old format save file."));

    const bool individual = env_->competition->Individual();
    ArchiveInteger(out, ns_);
    ArchiveInteger(out, EW);
    if (individual) {
        ArchiveInteger(out, SouthPlayer);
        ArchiveInteger(out, WestPlayer);
    }
    ArchiveInteger(out, nsScore_);
    if (formatNumber >= 1)
        ArchiveString(out, ContractEtc);
    if (formatNumber >= 16)
        ArchiveString(out, LeadCard);
    if (nsScore_ == nsscore::kAwarded)
        for (int seat = 1; seat <= MaxSeat(); ++seat)
            ArchiveInteger(out, awards_[SeatIndex(seat)]);
    if (formatNumber >= 2)
        out.writeI32(OrderOfPlay);
    if (formatNumber >= 8)
        for (const auto& set : weighted_)
            if (set)
                set->Save(out, formatNumber);
}

void cScoreLine::Recover(BinaryReader& in, int formatNumber, qint16 boardNo, QStringList& warnings,
                         RestoredTexts* texts)
{
    // Everything is read into a separate line and moved over only on success, and the warnings are
    // passed on after that. Members the record does not hold, such as SessionNo and the seats'
    // results, come back at their defaults, so the caller has to set them again.
    cScoreLine line(*env_);
    QStringList newWarnings;
    line.RecoverFresh(in, formatNumber, boardNo, newWarnings, texts);
    *this = std::move(line);
    warnings << newWarnings;
}

void cScoreLine::RecoverFresh(BinaryReader& in, int formatNumber, qint16 boardNo, QStringList& warnings,
                              RestoredTexts* texts)
{
    // Expects a line just constructed, because fields missing from an older format are left at
    // their initial values rather than cleared.
    const bool individual = env_->competition->Individual();
    const bool split = SplitNumbering();
    const int maxSeat = MaxSeat();

    ns_ = RestoreInteger(in);
    EW = RestoreInteger(in);
    if (formatNumber < 12)
        SplitThousandFlag(EW, split);
    if (individual) {
        SouthPlayer = RestoreInteger(in);
        WestPlayer = RestoreInteger(in);
        if (formatNumber < 12)
            SplitThousandFlag(WestPlayer, split);
    }
    nsScore_ = RestoreInteger(in);
    if (formatNumber >= 1)
        ContractEtc = texts ? texts->Restore(in) : RestoreString(in);
    if (formatNumber >= 16)
        LeadCard = texts ? texts->Restore(in) : RestoreString(in);

    bool codesStored = true;
    // Formats before 4 used other negative score codes, translated here before anything tests the
    // score. From format 4 on the stored value is taken as it stands.
    if (formatNumber < 4) {
        switch (nsScore_) {
        case -9:
            nsScore_ = nsscore::kNotPlayedToo;
            break;
        case -3:
            nsScore_ = nsscore::kNotPlayed;
            break;
        case -2:
            nsScore_ = nsscore::kAwarded;
            break;
        // This old code meant an average for the whole line and had no seat codes behind it.
        // Clearing codesStored stops the loop below from taking the following bytes for awards.
        case -1:
            awards_.fill(static_cast<qint16>(award::kPercentZero + 50));
            nsScore_ = nsscore::kAwarded;
            codesStored = false;
            break;
        default:
            break;
        }
    }
    if (IsNotPlayedScore(nsScore_)) {
        nsScore_ = nsscore::kNotPlayed;
        awards_.fill(award::kDidNotPlay);
    } else if (nsScore_ == nsscore::kAwarded && codesStored) {
        for (int seat = 1; seat <= 4; ++seat) {
            qint16& code = awards_[SeatIndex(seat)];
            // Seats beyond the event's highest have no code in the record, so nothing may be read
            // for them.
            if (seat > maxSeat) {
                code = award::kDidNotPlay;
                continue;
            }
            code = RestoreInteger(in);
            // As a percentage this code would mean 200 per cent. It is read as a plain average
            // instead.
            if (code == award::kPercentZero + 200)
                code = award::kAverage;
        }
    }
    if (formatNumber >= 2)
        OrderOfPlay = in.readI32();

    // Only an award names weighted scores: any other line has no sets to read.
    const bool awarded = nsScore_ == nsscore::kAwarded;
    if (awarded)
        RefreshWeightedScoreSets(maxSeat);
    for (int index = 1; awarded && index <= 4; ++index) {
        auto& set = weighted_[static_cast<size_t>(index - 1)];
        if (!set)
            continue;
        if (formatNumber < 8)
            throw Error::User(
                kScoreLineSource,
                QStringLiteral("File format error - Board %1 weighted scores in old format file.").arg(boardNo));
        set->Recover(in, formatNumber);
        set->boardNo = boardNo;
        // The set has been read in full by now, so the reader stands at the next one even when
        // this one is rejected. Each seat naming it becomes an average, and the refresh after the
        // loop then drops the set.
        if (!set->Complete()) {
            warnings << QStringLiteral("Incomplete weighted scores on board %1 have been replaced with averages")
                            .arg(boardNo);
            const qint16 code = WeightedScoreIndexToPPV(index);
            for (qint16& seatCode : awards_)
                if (seatCode == code)
                    seatCode = award::kAverage;
        }
    }
    if (awarded)
        RefreshWeightedScoreSets(maxSeat);
}

// ---- Results export --------------------------------------------------------

void cScoreLine::AppendAwardText(int seat, QString& text) const
{
    // An individual's South and West add nothing when they only repeat North and East.
    if (seat >= 3 && Award(4) == Award(2) && Award(3) == Award(1))
        return;
    // Seat 1 opens the text and later seats add to it: 60 per cent followed by 40 per cent gives
    // "A60" and then "A6040".
    const qint16 code = Award(seat);
    switch (ScoreKind(code)) {
    case kKindDidNotPlay:
        if (seat == 1)
            text += QLatin1Char('X');
        break;
    case kKindBridgeScore: {
        cContract contract;
        contract.SetScoreAsString(ContractEtc);
        if (!text.isEmpty())
            text += QLatin1Char('/');
        text += contract.ToString();
        break;
    }
    case kKindAssigned:
        text += QLatin1Char('=') + QString::number(CodeToAwardedScore(*env_->competition, code));
        break;
    case kKindPercentage:
        if (seat == 1)
            text += QLatin1Char('A');
        text += TwoDigits(code - award::kPercentZero);
        break;
    case kKindAverage:
        if (seat == 1)
            text += QLatin1Char('A');
        text += code == award::kAverageMinus ? QStringLiteral("40")
                : code == award::kAverage    ? QStringLiteral("50")
                                             : QStringLiteral("60");
        break;
    case kKindWeighted:
        // Neighbouring seats that share one weighted set show it once.
        if (seat > 1 && Award(seat - 1) == code)
            break;
        if (const cWeightedScores* set = GetWeightedScoresForSeat(seat))
            text += set->P2PString();
        break;
    default:
        break;
    }
}

// Gives North-South's share as a whole number. The export writes it beside 100 minus itself, so 60
// becomes "A6040".
int cScoreLine::NorthSouthPercentage() const
{
    const qint16 code = Award(1);
    int p = 0;
    if (ScoreKind(code) == kKindPercentage) {
        p = code - award::kPercentZero;
    } else if (ScoreKind(code) == kKindWeighted && env_->results->BasicScoringMethod() == BasicScoring::kMatchPoints) {
        const double total = CompetitorScore(1) + CompetitorScore(2);
        // Scores of 30 and 10 give 75. The clamp keeps both halves to two digits and keeps a share
        // of nothing from falling into the fallback below.
        if (total > 0)
            p = std::clamp(static_cast<int>(RoundHalfEven(100 * CompetitorScore(1) / total)), 1, 99);
    }
    // Without a usable percentage only the direction of the result is told: 60 when North-South
    // scored more, 40 when less and 50 when level.
    if (p < 1) {
        if (CompetitorScore(1) > CompetitorScore(2))
            p = 60;
        else if (CompetitorScore(1) < CompetitorScore(2))
            p = 40;
        else
            p = 50;
    }
    return p;
}

void cScoreLine::OutputP2PTravellerInfo(QString& out, int section, int boxNo, int boardNo, const QString& indent,
                                        const QString& teamDirection) const
{
    // Both tests come before the opening tag, so a line that is left out adds nothing to the text.
    // Section 0 takes in all sections.
    if (IsNotPlayedScore(nsScore_))
        return;
    if (section != 0 && section != Section())
        return;

    const QString crlf = QStringLiteral("\r\n");
    auto element = [&](const char* tag, const QString& value) {
        out += indent + QStringLiteral("  ") + XmlElement(QString::fromLatin1(tag), value) + crlf;
    };
    const cCompetition& competition = *env_->competition;
    auto id = [&](int number, bool ew) { return competition.CompetitorIDString(number, ew, 0, QString()); };

    out += indent + QStringLiteral("<TRAVELLER_LINE>") + crlf;
    if (!teamDirection.isEmpty())
        element("DIRECTION", teamDirection);
    if (competition.Individual()) {
        element("N_PLAYER_NUMBER", id(ns_, false));
        element("S_PLAYER_NUMBER", id(SouthPlayer, false));
        element("E_PLAYER_NUMBER", id(EW, false));
        element("W_PLAYER_NUMBER", id(WestPlayer, false));
    } else {
        element("NS_PAIR_NUMBER", id(ns_, false));
        element("EW_PAIR_NUMBER", id(EW, true));
    }

    if (nsScore_ != nsscore::kAwarded) {
        if (!ContractEtc.isEmpty()) {
            cContract contract;
            contract.SetScoreAsString(ContractEtc);
            // A passed-out board has no declarer, lead or tricks to give, so those elements are
            // left out. With no contract typed, the score stands alone.
            if (contract.PassedOut()) {
                element("CONTRACT", QStringLiteral("PO"));
            } else {
                element("CONTRACT", contract.Contract());
                element("PLAYED_BY", contract.Declarer());
                if (!LeadCard.isEmpty())
                    element("LEAD", LeadCard);
                element("TRICKS", QString::number(contract.TricksMade()));
            }
        }
        element("SCORE", QString::number(nsScore_));
    } else {
        QString awardText;
        AppendAwardText(1, awardText);
        AppendAwardText(2, awardText);
        if (competition.Individual()) {
            AppendAwardText(3, awardText);
            AppendAwardText(4, awardText);
        }
        element("CONTRACT", awardText);
        const int p = NorthSouthPercentage();
        element("SCORE", QLatin1Char('A') + TwoDigits(p) + TwoDigits(100 - p));
    }

    const BasicScoring method = env_->results->BasicScoringMethod();
    const int decimals = competition.RoundingDecimals();
    auto points = [&](int seat) { return NumberText(RoundHalfEven(CompetitorScore(seat), decimals)); };
    // Other methods, aggregate among them, write no points elements.
    if (method == BasicScoring::kMatchPoints) {
        element("NS_MATCH_POINTS", points(1));
        element("EW_MATCH_POINTS", points(2));
    } else if (method == BasicScoring::kPairsImps) {
        element("NS_BUTLER_POINTS", points(1));
        element("EW_BUTLER_POINTS", points(2));
    } else if (method == BasicScoring::kTeamsImps || method == BasicScoring::kTeamsVps) {
        element("NS_CROSS_IMP_POINTS", points(1));
        element("EW_CROSS_IMP_POINTS", points(2));
    }

    if (env_->playRecords && env_->playRecords->IncludePlayData()) {
        // The record is stored under the line's combined North-South number.
        const QString lin = TrimBlanks(env_->playRecords->GetLinData(SessionNo, boxNo, boardNo, ns_));
        if (!lin.isEmpty())
            element("LIN_DATA", lin);
    }
    out += indent + QStringLiteral("</TRAVELLER_LINE>") + crlf;
}

}  // namespace qm
