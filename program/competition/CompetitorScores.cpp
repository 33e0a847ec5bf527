// A competitor's score record: single boards and their awards, the session total
// with the director's adjustments, and the percentages and equivalents made from it.
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/ScoreCodes.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace qm {

namespace {
// Keeps a competitor's boards session by session and prices them into totals. Reset sizes the
// current session and marks its boards not played, after which SetBoardScore, AdjustTotal,
// DiscountBoard and Overrule fill and amend it. CalculateSpecialPercentagesAndScore must run after
// these, as it alone here turns boards and adjustments into ShownTotal, ExactTotal and
// SessionMaximum. The score, percentage and equivalent getters then read those stored values, so a
// later amendment does not show in them until the pass is run again.
const QString kCompetitorScoresSource = QStringLiteral("cCompetitor");

// Boards are numbered from 1. Slot 0 exists in the array but is no board, so it is refused here.
bool InRecord(const SessionData& d, int board)
{
    return board >= 1 && board <= d.BoardCount();
}

void CheckBoard(const SessionData& d, int board)
{
    if (!InRecord(d, board))
        throw Error::Runtime(err::SubscriptOutOfRange, kCompetitorScoresSource);
}

// Indexes without a check: the caller must have passed CheckBoard or InRecord, or be looping from
// 1 to BoardCount. A negative board would turn into a huge index in the cast.
const BoardRecord& At(const SessionData& d, int board)
{
    return d.Boards[static_cast<size_t>(board)];
}

BoardRecord& At(SessionData& d, int board)
{
    return d.Boards[static_cast<size_t>(board)];
}
}  // namespace

SessionData& cCompetitor::Current()
{
    return Session(results_->CurrentSession());
}

const SessionData& cCompetitor::Current() const
{
    return Session(results_->CurrentSession());
}

// ---- Single boards ---------------------------------------------------------------------

void cCompetitor::Reset(int boards)
{
    // Comes before Current(), so the session's record is looked up only once the number of
    // sessions is set.
    SetNumberOfSessions(competition().NumberOfSessions());
    SessionData& d = Current();
    // A rescore refills records already of the size: a plain fill, without a call.
    const size_t size = static_cast<size_t>(std::max(boards, 0)) + 1;
    // Boards start as not played, so one that is never scored stays out of the count of boards and
    // out of the session maximum.
    const BoardRecord notPlayed{.Code = award::kDidNotPlay};
    if (d.Boards.size() == size)
        std::fill(d.Boards.begin() + 1, d.Boards.end(), notPlayed);
    else
        d.Boards.assign(size, notPlayed);
    // The fill above skips slot 0 while the assign writes it, so it is set here to leave the same
    // state on both paths.
    d.Boards[0] = BoardRecord{};
    // Adjustments are wiped with the boards and must be entered again after a Reset. The totals
    // and the maximum are not touched here; they keep their earlier values until the next
    // CalculateSpecialPercentagesAndScore.
    d.AdjustmentTotal = ExactPoints();
    d.Poles = 0;
}

// Asks the competition for the teams flag on each call and hands on to the overload that takes it
// as an argument.
void cCompetitor::SetBoardScore(int board, int session, qint16 code, ExactPoints points, int opponent, int impCount,
                                qint32 pointsDifference)
{
    SetBoardScore(board, session, code, points, opponent, impCount, pointsDifference, competition().IsTeams());
}

void cCompetitor::ThrowBoardOutOfRange()
{
    throw Error::Runtime(err::SubscriptOutOfRange, kCompetitorScoresSource);
}

void cCompetitor::ThrowScoreOverflow()
{
    ThrowOverflow(kCompetitorScoresSource);
}

// In match points an average board holds its credited score only once
// CalculateSpecialPercentagesAndScore has priced it. A board outside the record throws.
double cCompetitor::Points(int board, int session) const
{
    const SessionData& d = Session(session);
    CheckBoard(d, board);
    return At(d, board).Score.ToDouble();
}

ExactPoints cCompetitor::ExactBoardPoints(int board, int session) const
{
    const SessionData& d = Session(session);
    CheckBoard(d, board);
    return At(d, board).Score;
}

// Gives the raw code of the board, not its kind; GetAwardType is the one that maps the code
// through ScoreKind.
int cCompetitor::ResultType(int board, int session) const
{
    const SessionData& d = Session(session);
    CheckBoard(d, board);
    return At(d, board).Code;
}

// A grid asks for cells that may lie outside the record. The error from Points or ResultType is
// caught, and such a cell is drawn as 0 points with the ordinary played code.
QString cCompetitor::ScoreForGrid(int board, int session, bool bracketAggregate) const
{
    double points = 0;
    qint16 code = award::kPlayed;
    try {
        points = Points(board, session);
        code = static_cast<qint16>(ResultType(board, session));
    } catch (const Error&) {
        points = 0;
        code = award::kPlayed;
    }
    return ScoreGridText(competition(), points, code, bracketAggregate);
}

int cCompetitor::GetAwardType(int board) const
{
    return GetAwardType(board, results_->CurrentSession());
}

// Unlike Points and ResultType, this answers "did not play" for a board outside the record instead
// of throwing. PercentageAward and ActualPercentAward lean on that to get past such boards without
// a check of their own.
int cCompetitor::GetAwardType(int board, int session) const
{
    const SessionData& d = Session(session);
    if (!InRecord(d, board))
        return kKindDidNotPlay;
    return ScoreKind(At(d, board).Code);
}

int cCompetitor::PercentageAward(int board) const
{
    return PercentageAward(board, results_->CurrentSession());
}

// A percentage award is stored as kPercentZero plus the percentage, so a code of kPercentZero + 45
// gives 45. Other kinds give -1, which cannot be confused with an award of 0.
int cCompetitor::PercentageAward(int board, int session) const
{
    if (GetAwardType(board, session) != kKindPercentage)
        return -1;
    return At(Session(session), board).Code - award::kPercentZero;
}

// The percentage a board is credited with, or -1 if it is neither a percentage nor an average. An
// average is 50; average minus is the lower of 40 and the competitor's own average, average plus
// the higher of 60 and that average. With an own average of 65, minus gives 40 and plus gives 65;
// with 35 they give 35 and 60.
int cCompetitor::ActualPercentAward(int board, int top) const
{
    const int kind = GetAwardType(board);
    if (kind == kKindPercentage)
        return PercentageAward(board);
    if (kind != kKindAverage)
        return -1;
    const double own = (OwnBoardAverage(top) * 100).ToDouble();
    double credited = 50;
    switch (At(Current(), board).Code) {
    case award::kAverageMinus:
        credited = own > 40 ? 40 : own;
        break;
    case award::kAveragePlus:
        credited = own < 60 ? 60 : own;
        break;
    default:
        break;
    }
    return RoundToInt16(credited, kCompetitorScoresSource);
}

// The average as a fraction of top, taken from ordinary bridge scores alone, so awarded boards
// cannot feed back into the average that prices them. Scores of 6 and 9 on a top of 12 give 15 /
// (2 * 12) = 0.625. With no ordinary board it is one half.
ExactPoints cCompetitor::OwnBoardAverage(int top) const
{
    const SessionData& d = Current();
    const ExactPoints half = ExactPoints::Ratio(1, 2);
    // A top of 0 gives no fraction: treated as having no ordinary board.
    if (top <= 0)
        return half;
    ExactPoints sum;
    qint64 count = 0;
    for (int b = 1; b <= d.BoardCount(); ++b) {
        if (ScoreKind(At(d, b).Code) == kKindBridgeScore) {
            sum += At(d, b).Score;
            ++count;
        }
    }
    return count == 0 ? half : sum / (count * top);
}

// Poles is a set of bits, so sessions are combined with OR rather than added: 1 and 2 give 3, and
// 1 and 1 stay 1. A session of -1 does not mean the whole event here; it gives 0.
int cCompetitor::PolesPlayedUpToSession(int session) const
{
    int poles = 0;
    for (int s = 1; s <= session; ++s)
        poles |= Session(s).Poles;
    return poles;
}

// For -1 the call goes through BoardsPlayed to BoardsPlayedInAllSessions, which comes back here
// with real session numbers only, so the recursion ends.
int cCompetitor::BoardsPlayedInSession(int session) const
{
    if (session == -1)
        return BoardsPlayed(true);
    const SessionData& d = Session(session);
    // Every code but "not played" counts, compared without a branch.
    qint64 count = 0;
    for (int b = 1; b <= d.BoardCount(); ++b)
        count += At(d, b).Code != award::kDidNotPlay ? 1 : 0;
    return ToInt16(count, kCompetitorScoresSource);
}

int cCompetitor::BoardsPlayed(bool allSessions) const
{
    if (!allSessions)
        return BoardsPlayedInSession(results_->CurrentSession());
    return BoardsPlayedInAllSessions(0, 0);
}

// A caller that already knows one session's count passes that session and its count, and it is not
// counted again. Sessions start at 1, so a counted of 0 matches none and all are counted afresh.
int cCompetitor::BoardsPlayedInAllSessions(int counted, int countedBoards) const
{
    qint64 count = 0;
    // Slot 0 of SessionScores is not a session, hence the -1. With 5 sessions in the competition
    // but 4 slots held, the last one read is 3.
    const int last = std::min<int>(competition().NumberOfSessions(), static_cast<int>(SessionScores.size()) - 1);
    for (int s = 1; s <= last; ++s)
        count += s == counted ? countedBoards : BoardsPlayedInSession(s);
    return ToInt16(count, kCompetitorScoresSource);
}

int cCompetitor::BoardsRecorded(int) const
{
    return std::max(Current().BoardCount(), 0);
}

// Adds to what the list already holds; it is not cleared first.
void cCompetitor::AddBoardsPlayedToList(cIntegerList& list, int session) const
{
    const SessionData& d = Session(session);
    for (int b = 1; b <= d.BoardCount(); ++b)
        if (ScoreKind(At(d, b).Code) != kKindDidNotPlay)
            list.Add(static_cast<qint16>(b));
}

// Refuses to answer outside IMP scoring, where TotalScoreDifference quietly gives 0.
int cCompetitor::ScoreDifference(int board) const
{
    if (results_->Scoring() != ScoringMethod::kImps)
        throw Error::User(kCompetitorScoresSource,
                          QStringLiteral("ScoreDifference only relevant in IMP competitions."));
    const SessionData& d = Current();
    CheckBoard(d, board);
    return ToInt16(At(d, board).ScoreDifference, kCompetitorScoresSource);
}

qint32 cCompetitor::TotalScoreDifference() const
{
    return results_->Scoring() == ScoringMethod::kImps ? Current().ScoreDifferenceTotal : 0;
}

// The number comes back with its sign. DoFinalTeamsScoring takes -7 as opponent 7, but does not
// let that board alone keep the match.
int cCompetitor::Opponents(int board, int session) const
{
    const SessionData& d = Session(session);
    CheckBoard(d, board);
    return At(d, board).Opponent;
}

void cCompetitor::SetOpponents(int board, int session, int opponent)
{
    SessionData& d = Session(session);
    CheckBoard(d, board);
    At(d, board).Opponent = ToInt16(opponent, kCompetitorScoresSource);
}

// Reads the matches, not the boards: a change made through SetOpponents shows here only after
// DoFinalTeamsScoring has rebuilt MatchResults.
void cCompetitor::AddOpponentsTo(cIntegerList& list) const
{
    for (const MatchResultPtr& match : Current().MatchResults)
        list.Add(match->OpposingTeam);
}

bool cCompetitor::PlayedInSection(int section, int session) const
{
    const cCompetition& c = competition();
    if (session != -1)
        return c.GetPlayersSection(SectionAndNumber, session) == section;
    for (int s = 1; s <= c.NumberOfSessions(); ++s)
        if (c.GetPlayersSection(SectionAndNumber, s) == section)
            return true;
    return false;
}

// In a forced Mitchell an E-W number is moved up by 1000, so 12 becomes 1012 and stays apart from
// the N-S 12. The sum is made in 64 bits so that ToInt16 sees its true value.
int cCompetitor::OldStyleCompetitorNo() const
{
    if (competition().ForcedMitchell() && IsEW)
        return ToInt16(qint64(SectionAndNumber) + 1000, kCompetitorScoresSource);
    return SectionAndNumber;
}

// Bit 8 of flags asks, in a teams competition, for the identity of the team in place of the
// pair's. The remaining flags are then dropped, as the team's number is formatted with 0.
QString cCompetitor::IDString(int flags) const
{
    const cCompetition& c = competition();
    if (c.IsTeams() && (flags & 8)) {
        const TeamPtr team = c.FindTeamContaining(SectionAndNumber);
        if (!team)
            return QStringLiteral("No Team!");
        return c.CompetitorIDString(team->TeamNo(), false, 0, QString());
    }
    return c.CompetitorIDString(SectionAndNumber, IsEW, flags, QString());
}

QString cCompetitor::IDAndName() const
{
    const QString name = Name(false, false, true);
    return name.isEmpty() ? IDString(0) : IDString(0) + QStringLiteral(": ") + name;
}

void cCompetitor::DeleteAllResults()
{
    results_->DeleteAllResultsFor(SectionAndNumber, IsEW, -1);
}

// ---- Session totals and adjustments -------------------------------------------------------

int cCompetitor::CalculateSpecialPercentagesAndScore(int top)
{
    // Prices the average boards in place, then sums what counts and returns the number of boards
    // counted. It may be repeated without drift: the totals start afresh, and the own average does
    // not read the scores written here.
    SessionData& d = Current();
    const bool matchPoints = results_->Scoring() == ScoringMethod::kMatchPoints;
    // The competitor's own average is wanted only for an average-plus or -minus board.
    std::optional<ExactPoints> own;
    // Worked out at most once, since it walks all the boards. The value holds through the loop,
    // because only average boards are rewritten and OwnBoardAverage skips them.
    auto ownAverage = [&] {
        if (!own)
            own = OwnBoardAverage(top);
        return *own;
    };
    // The adjustments enter the total but not the maximum, so they move the percentage too. If no
    // board counts, they are dropped with the rest.
    ExactPoints total = d.AdjustmentTotal;
    qint64 difference = 0;
    qint64 count = 0;
    d.ScoreDifferenceTotal = 0;
    // Held as a pointer, the boards are not looked up again after each write of a score.
    const int boards = d.BoardCount();
    BoardRecord* records = d.Boards.data();
    for (int b = 1; b <= boards; ++b) {
        BoardRecord& r = records[b];
        const qint16 code = r.Code;
        // Under other scoring methods an average keeps the score it was stored with.
        if (matchPoints && ScoreKind(code) == kKindAverage) {
            switch (code) {
            case award::kAverageMinus:
                // On a top of 12, an own average of 0.5 is capped at 0.4 and scores 4.8, while
                // 0.35 scores 4.2. Average plus mirrors this with a floor of 0.6, or 7.2.
                r.Score = std::min(ownAverage(), ExactPoints::Ratio(2, 5)) * top;
                break;
            case award::kAverage:
                r.Score = ExactPoints::Ratio(top, 2);
                break;
            default:  // average plus, the last of the average codes
                r.Score = std::max(ownAverage(), ExactPoints::Ratio(3, 5)) * top;
                break;
            }
        }
        if (ScoreKind(code) != kKindDidNotPlay) {
            total += r.Score;
            ++count;
            difference += r.ScoreDifference;
        }
    }
    if (count == 0) {
        // Nothing counts: no score and nothing to score out of, so an earlier pass's
        // maximum does not linger in the event's percentage.
        d.SessionTotal = 0;
        d.ShownTotal = ExactPoints();
        d.ExactTotal = ExactPoints();
        d.SessionMaximum = 0;
        return 0;
    }
    // Only counted boards make up the maximum: 24 boards on a top of 12 give 288. The product is
    // 64-bit and is narrowed by ToInt32.
    const qint32 maximum = ToInt32(count * top, kCompetitorScoresSource);
    const ExactPoints half = ExactPoints::Ratio(maximum, 2);
    // Rounded about the average, so a score exactly on average stays there.
    d.ShownTotal = half + (total - half).RoundedHalfEven(competition().RoundingDecimals());
    // The shown total is what MainScore reports and adds up; ExactTotal stays unrounded for
    // ExactPercentage. With a maximum of 25 and whole-number rounding, a total of 12.5 stays 12.5,
    // where rounding it directly would give 12.
    d.SessionTotal = d.ShownTotal.ToDouble();
    d.ExactTotal = total;
    d.SessionMaximum = maximum;
    d.ScoreDifferenceTotal = ToInt32(difference, kCompetitorScoresSource);
    return static_cast<int>(count);
}

// Amounts accumulate rather than replace each other, and count from the next pricing pass.
void cCompetitor::AdjustTotal(ExactPoints amount)
{
    Current().AdjustmentTotal += amount;
}

// Taking the board out lowers the maximum as well as the total at the next pass, so the percentage
// is made from the boards left. Its Opponent is kept. A board outside the record is ignored.
void cCompetitor::DiscountBoard(int board)
{
    SessionData& d = Current();
    if (!InRecord(d, board))
        return;
    BoardRecord& r = At(d, board);
    r.Code = award::kDidNotPlay;
    r.Score = ExactPoints();
    r.ScoreDifference = 0;
}

// The old score difference belonged to the replaced result, so it is cleared and no longer adds to
// ScoreDifferenceTotal.
void cCompetitor::Overrule(int board, ExactPoints points)
{
    SessionData& d = Current();
    if (!InRecord(d, board))
        return;
    BoardRecord& r = At(d, board);
    r.Code = award::kAssignedFirst;
    r.Score = points;
    r.ScoreDifference = 0;
}

namespace {
// A ranking record's percentage: the score it ranks on with handicap, else before it.
double RecordPercentage(const cRankingData& record, bool handicapped)
{
    return handicapped ? record.RankingScore() : record.ExcludingHandicap;
}
}  // namespace

double cCompetitor::MainScore(int session) const
{
    if (session != -1)
        return Session(session).SessionTotal;
    return ExactMainScore(-1).ToDouble();
}

// For -1 the rounded session totals are summed exactly, over all sessions held and not just up to
// the current one.
ExactPoints cCompetitor::ExactMainScore(int session) const
{
    if (session != -1)
        return Session(session).ShownTotal;
    ExactPoints sum;
    const int last = std::min<int>(competition().NumberOfSessions(), static_cast<int>(SessionScores.size()) - 1);
    for (int s = 1; s <= last; ++s)
        sum += SessionScores[static_cast<size_t>(s)].ShownTotal;
    return sum;
}

double cCompetitor::ScoreBeforeSession(int session) const
{
    ExactPoints sum;
    for (int s = 1; s < session; ++s)
        sum += Session(s).ShownTotal;
    return sum.ToDouble();
}

// Made from ExactTotal, so the decimals chosen for showing totals do not alter it: 150 out of 288
// is 52.08 and a fraction. A session without a maximum gives 0 and avoids the division.
ExactPoints cCompetitor::ExactPercentage(int session)
{
    if (session == -1)
        return RankingScore(-1)->ExactPercentage;
    const SessionData& d = Session(session);
    if (d.SessionMaximum == 0)
        return ExactPoints();
    return d.ExactTotal * 100 / d.SessionMaximum;
}

ExactPoints cCompetitor::ExactEventPercentage()
{
    return EventStandings()->ExactPercentage;
}

// For a single session the handicap is applied here; for -1 the ranking record already holds both
// figures.
double cCompetitor::Percentage(int session, bool handicapped)
{
    if (session == -1)
        return RecordPercentage(*RankingScore(-1), handicapped);
    const double p = ExactPercentage(session).ToDouble();
    return handicapped ? HandicappedPercentage(p) : p;
}

double cCompetitor::EventPercentage(bool handicapped)
{
    return RecordPercentage(*EventStandings(), handicapped);
}

// A par of 50 changes nothing in either form. With 55% and a par of 52, the additive form gives
// 53, held within 0 to 100, and the scaled form gives 55 * 50 / 52 = 52.88.
double cCompetitor::HandicappedPercentage(double percentage) const
{
    if (competition().AdditiveHandicaps)
        return std::clamp(percentage + 50 - ParScore, 0.0, 100.0);
    // A par of 0 or less is no handicap; RankingScore notes it.
    if (ParScore <= 0)
        return percentage;
    return percentage * 50 / ParScore;
}

qint32 cCompetitor::MaximumToCurrentSession() const
{
    qint64 sum = 0;
    for (int s = 1; s <= results_->CurrentSession(); ++s)
        sum += Session(s).SessionMaximum;
    return ToInt32(sum, kCompetitorScoresSource);
}

// Scales the current session to 24 boards: 30 over 20 boards becomes 36. With a calculation method
// outside 1 to 4 the score is returned unscaled.
double cCompetitor::IMPEquivalentOver24Boards(bool) const
{
    const int method = results_->IMPCalculationMethod();
    const double score = MainScore(results_->CurrentSession());
    if (method < 1 || method > 4)
        return score;
    const int boards = BoardsPlayed(false);
    if (boards == 0)
        return 0;
    return RoundHalfEven(score * 24 / boards, 0);
}

// Here 0 stands for the current session and -1 for the whole event, as both calls below accept -1.
// No boards gives 0 before the division.
int cCompetitor::EquivalentMatchScore(int session) const
{
    if (session == 0)
        session = results_->CurrentSession();
    const int boards = BoardsPlayedInSession(session);
    if (boards == 0)
        return 0;
    return RoundToInt16(MainScore(session) * 24 / boards, kCompetitorScoresSource);
}

}  // namespace qm
