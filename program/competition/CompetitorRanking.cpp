// A competitor's ranking records, its place in a ranking pool, and the texts of
// the matches it won.
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/competition/Standings.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Keys.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Text.h"
#include "program/foundation/Trace.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace qm {

namespace {
const QString kCompetitorRankingSource = QStringLiteral("cCompetitor");

// A blank record: the spare one, emptied, when no one else holds it.
RankingDataPtr BlankRankingRecord(RankingDataPtr& spare)
{
    RankingDataPtr record = std::move(spare);
    if (record && record.use_count() == 1) {
        record->Blank();
        return record;
    }
    return NewRankingRecord();
}
}  // namespace

namespace {
// The record's percentage from the points as scored and the most they could be: worked
// exactly, kept as a double converted once.
void SetExactPercentage(cRankingData& record, const ExactPoints& points, qint64 maximum)
{
    record.ExactPercentage = maximum == 0 ? ExactPoints() : points * 100 / maximum;
    record.ExcludingHandicap = record.ExactPercentage.ToDouble();
}
}  // namespace

RankingDataPtr cCompetitor::RankingScore(int session)
{
    const int s = session == -1 ? results_->CurrentSession() : session;
    SessionData& d = Session(s);
    if (!d.CumulativeRanking)
        ComputeRanking(d, s);
    return session == -1 ? d.CumulativeRanking : d.SessionRanking;
}

cRankingData& cCompetitor::RankingRecord(int session)
{
    const int s = session == -1 ? results_->CurrentSession() : session;
    SessionData& d = Session(s);
    if (!d.CumulativeRanking)
        ComputeRanking(d, s);
    return session == -1 ? *d.CumulativeRanking : *d.SessionRanking;
}

template <typename VictoryPoints>
void cCompetitor::SetRankedOn(cRankingData& record, VictoryPoints victoryPoints)
{
    const cCompetition& c = competition();
    if (c.IsHandicapped) {
        if (!c.AdditiveHandicaps && ParScore <= 0)
            NoteParIgnored();
        record.SetRankingScore(HandicappedPercentage(record.ExcludingHandicap));
    } else {
        record.SetRankingScore(record.ExcludingHandicap);
    }
    if (c.IsVPdSwissPairs()) {
        record.TieBreakerScore = record.RankingScore();
        record.SetRankingScore(victoryPoints());
    }
}

bool cCompetitor::FillStandingsTo(cRankingData& record, int s, int boardsPlayed)
{
    const cCompetition& c = competition();
    if (c.IsTeams())
        record.MatchResults = std::make_shared<MatchResultCollection>();
    // The record holds the standings after s: later sessions, played or not, count
    // only in their own.
    record.ScoresRecorded = ToInt16(boardsPlayed, kCompetitorRankingSource);
    switch (results_->BasicScoringMethod()) {
    case BasicScoring::kAggregate:
    case BasicScoring::kPairsImps:
        if (record.ScoresRecorded == 0)
            return false;
        record.ExcludingHandicap = MainScoreToSession(*this, s) / record.ScoresRecorded;
        break;
    case BasicScoring::kTeamsImps:
    case BasicScoring::kTeamsVps:
        // The teams scoring fills these from the matches.
        break;
    default: {
        if (record.ScoresRecorded == 0)
            return false;
        qint64 maximum = 0;
        for (int k = 1; k <= s; ++k)
            maximum += Session(k).SessionMaximum;
        // The percentages come from the match points as scored, not as rounded for
        // showing, so that every place a percentage is printed to is right.
        SetExactPercentage(record, ExactScoreToSession(*this, s), maximum);
        break;
    }
    }
    SetRankedOn(record, [&] {
        int points = 0;
        for (int k = 1; k <= s; ++k)
            points = Add16(static_cast<qint16>(points), static_cast<qint16>(VictoryPts(k)), kCompetitorRankingSource);
        return points;
    });
    return true;
}

void cCompetitor::RankCurrentSession(int boardsPlayedBefore)
{
    const int s = results_->CurrentSession();
    ComputeRanking(Session(s), s, boardsPlayedBefore);
}

void cCompetitor::ComputeRanking(SessionData& d, int s, std::optional<int> boardsPlayedBefore)
{
    RankingDataPtr cumulative = BlankRankingRecord(d.SpareCumulativeRanking);
    RankingDataPtr own = BlankRankingRecord(d.SpareSessionRanking);
    if (competition().IsTeams())
        own->MatchResults = std::make_shared<MatchResultCollection>();
    // The session's boards are counted once, for both records.
    const int boards = BoardsPlayedInSession(s);
    own->ScoresRecorded = static_cast<qint16>(boards);
    // A session is ranked once the standings after it have a board to count.
    const int before = boardsPlayedBefore ? *boardsPlayedBefore : BoardsPlayedToSession(*this, s - 1);
    if (FillStandingsTo(*cumulative, s, before + boards)) {
        switch (results_->BasicScoringMethod()) {
        case BasicScoring::kAggregate:
        case BasicScoring::kPairsImps:
            if (own->ScoresRecorded > 0)
                own->ExcludingHandicap = MainScore(s) / own->ScoresRecorded;
            break;
        case BasicScoring::kTeamsImps:
        case BasicScoring::kTeamsVps:
            break;
        default:
            SetExactPercentage(*own, d.ExactTotal, d.SessionMaximum);
            break;
        }
        SetRankedOn(*own, [&] { return VictoryPts(s); });
    }
    d.CumulativeRanking = std::move(cumulative);
    d.SessionRanking = std::move(own);
}

RankingDataPtr cCompetitor::EventStandings()
{
    const int last = std::min<int>(competition().NumberOfSessions(), static_cast<int>(SessionScores.size()) - 1);
    if (last < 1 || last == results_->CurrentSession())
        return RankingScore(-1);
    // Worked afresh from the sessions' totals, as MainScore(-1) adds them, so that a
    // session scored again since the last one was ranked counts in both alike.
    RankingDataPtr record = NewRankingRecord();
    FillStandingsTo(*record, last, BoardsPlayedToSession(*this, last));
    return record;
}

void cCompetitor::NoteParIgnored() const
{
    Anomalies* anomalies = results_->services().anomalies;
    if (!anomalies)
        return;
    // Every ranking pass computes the records afresh; the list says it once.
    const QString text = QStringLiteral("Handicap of %1 ignored: par score %2").arg(IDString(0), NumberText(ParScore));
    const std::vector<AnomalyItem>& items = anomalies->Items();
    if (std::none_of(items.begin(), items.end(), [&text](const AnomalyItem& item) { return item.text == text; }))
        anomalies->AddItem(text, 20);
}

void cCompetitor::ClearRankingScore()
{
    SessionData& d = Current();
    d.SpareCumulativeRanking = std::move(d.CumulativeRanking);
    d.SpareSessionRanking = std::move(d.SessionRanking);
}

RankingDataPtr cCompetitor::CumulativeScoreTo(int session) const
{
    return Session(session).CumulativeRanking;
}

RankingDataPtr cCompetitor::GetSessionScore(int session, bool cumulative)
{
    RankingScore(session);
    const SessionData& d = Session(session);
    return cumulative ? d.CumulativeRanking : d.SessionRanking;
}

void cCompetitor::SetRankInPool(RankingPool& pool, bool sessionOnly, bool useTieBreaks)
{
    const int s = sessionOnly ? results_->CurrentSession() : -1;
    cRankingData& me = RankingRecord(s);
    me.SetPosition(useTieBreaks, 1);
    me.SetNumberOnThisScore(useTieBreaks, 1);
    const HeadToHead headToHead{results_->BasicScoringMethod(), &results_->SomeRankedOnHeadToHead};
    const size_t members = pool.size();
    for (size_t i = 0; i < members; ++i) {
        cCompetitor& other = *pool[i];
        switch (me.CompareScore(&other.RankingRecord(s), useTieBreaks, headToHead)) {
        case 0:
            IncrementTieCount(s, useTieBreaks);
            other.IncrementTieCount(s, useTieBreaks);
            break;
        case 1:
            pool.insert(pool.begin() + static_cast<std::ptrdiff_t>(i), shared_from_this());
            for (size_t j = i + 1; j < pool.size(); ++j)
                pool[j]->DemotePosition(s, useTieBreaks);
            return;
        default:
            DemotePosition(s, useTieBreaks);
            break;
        }
    }
    pool.push_back(shared_from_this());
}

void cCompetitor::DemotePosition(int session, bool useTieBreaks)
{
    cRankingData& r = RankingRecord(session);
    r.SetPosition(useTieBreaks, Add16(r.Position(useTieBreaks), 1, kCompetitorRankingSource));
}

void cCompetitor::IncrementTieCount(int session, bool useTieBreaks)
{
    cRankingData& r = RankingRecord(session);
    r.SetNumberOnThisScore(useTieBreaks, Add16(r.NumberOnThisScore(useTieBreaks), 1, kCompetitorRankingSource));
}

void cCompetitor::CountMatchesWon(int session)
{
    SessionData& d = Session(session);
    if (!d.SessionRanking)
        return;
    cRankingData& own = *d.SessionRanking;
    // A team's opponents are those of its matches, which hold every pair of the team;
    // the scoring pair's own boards may have met only some of them.
    cIntegerList opponents;
    if (competition().IsTeams()) {
        if (own.MatchResults)
            for (const MatchResultPtr& match : *own.MatchResults)
                if (match->OpposingTeam > 0)
                    opponents.Add(match->OpposingTeam);
    } else {
        for (int b = 1; b <= d.BoardCount(); ++b)
            if (d.Boards[static_cast<size_t>(b)].Opponent > 0)
                opponents.Add(d.Boards[static_cast<size_t>(b)].Opponent);
    }
    // A team of a three-team round has two matches, and both count. Without a match
    // this session (one not yet typed, a long threesome whose boards belong to the
    // session before, a team withdrawn) the session wins nothing, and the event to
    // date keeps what the earlier sessions won.
    const bool threesome = opponents.Count() == 3 || (competition().IsTeams() && opponents.Count() == 2);
    if (!competition().IsSwiss()) {
        QString text;
        for (qint16 opponent : opponents.items())
            text = JoinWithSeparator(text, MatchWonText(opponent), QStringLiteral(","));
        own.MatchesWon = text;
    } else if (threesome) {
        own.ThreesomesWon =
            JoinWithSeparator(MatchWonText(opponents.Item(1)), MatchWonText(opponents.Item(2)), QStringLiteral(","));
    } else if (!opponents.IsEmpty()) {
        if (opponents.Count() != 1) {
            if (const Trace* trace = results_->services().trace)
                trace->TraceLine(QStringLiteral("Illegal oppo count"));
        }
        own.MatchesWon = MatchWonText(opponents.Item(1));
    }
    if (!d.CumulativeRanking)
        return;
    cRankingData& event = *d.CumulativeRanking;
    if (session <= 1) {
        event.MatchesWon = own.MatchesWon;
        event.ThreesomesWon = own.ThreesomesWon;
        return;
    }
    const RankingDataPtr before = Session(session - 1).CumulativeRanking;
    const QString comma = QStringLiteral(",");
    event.MatchesWon = JoinWithSeparator(before ? before->MatchesWon : QString(), own.MatchesWon, comma);
    event.ThreesomesWon = JoinWithSeparator(before ? before->ThreesomesWon : QString(), own.ThreesomesWon, comma);
}

QString cCompetitor::MatchWonText(int opponent) const
{
    const cCompetition& c = competition();
    const int current = results_->CurrentSession();
    const SessionData& d = Session(current);
    if (c.IsTeams()) {
        // The team's match: every pair's IMPs together, as the ranking and the victory
        // points have it, not the scoring pair's alone.
        const cRankingData* own = d.SessionRanking.get();
        const MatchResultPtr* match =
            own && own->MatchResults ? own->MatchResults->find(NumberKey(opponent, 0)) : nullptr;
        if (!match || (*match)->TotalIMP() < 0)
            return QString();
        return QString::number((*match)->TotalIMP()) + u'/' + QString::number((*match)->MatchLength);
    }
    const CompetitorPtr other = results_->GetCompetitor(opponent, !IsEW);
    if (!other)
        return QString();
    cCompetitor& self = const_cast<cCompetitor&>(*this);
    const RankingDataPtr mine = self.RankingScore(current);
    const RankingDataPtr theirs = other->RankingScore(current);
    const HeadToHead headToHead{results_->BasicScoringMethod(), &results_->SomeRankedOnHeadToHead};
    if (mine->CompareScore(theirs.get(), true, headToHead) == 2)
        return QString();
    const double score = c.IsVPdSwissPairs() ? theirs->TieBreakerScore : theirs->RankingScore();
    int boards = 0;
    for (int b = 1; b <= d.BoardCount(); ++b)
        if (d.Boards[static_cast<size_t>(b)].Opponent == opponent
            && ScoreKind(d.Boards[static_cast<size_t>(b)].Code) != kKindDidNotPlay)
            ++boards;
    return GeneralNumberText(score) + u'/' + QString::number(boards);
}

}  // namespace qm
