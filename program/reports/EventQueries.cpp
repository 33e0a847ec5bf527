/*
 * Answers what the panes ask of the scored event by passing each question on to its competition,
 * result, strata or adjustments, with a neutral value (0, false, empty text) where strata, an
 * adjustments list or a competitor is lacking. Lists of competitors leave here as bare numbers and
 * sides, while the owning pointers stay behind in seen_. Later questions about a row or cell turn
 * number and side back into the competitor through Competitor(). That cache belongs to one event
 * object, so access runs through Event(), which empties it when the object changes. The free
 * functions work on the objects passed to them and do not touch the cache.
 */
#include "program/reports/EventQueries.h"

#include "program/competition/Competition.h"
#include "program/competition/RankingData.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/competition/TeamSpan.h"
#include "program/files/EventModel.h"
#include "program/scoring/Board.h"
#include "program/scoring/BoardIndex.h"
#include "program/competition/StrataInfo.h"

#include <algorithm>

namespace qm {

// ---- The panes' queries -------------------------------------------------------------------

EventModel& EventPaneQueries::Event() const
{
    EventModel& event = scored_.Event();
    // The cache is tied to the address of the event object. Without the clearing, a number of the
    // new event could be answered with a competitor of the former one.
    if (&event != seenEvent_) {
        seen_.clear();
        seenEvent_ = &event;
    }
    return event;
}

cCompetition& EventPaneQueries::Competition() const
{
    return Event().competition;
}

cResult& EventPaneQueries::Result() const
{
    return Event().result;
}

void EventPaneQueries::Remember(const CompetitorPtr& c) const
{
    // Side and number share one key: number 101 gives 202 for North-South and 203 for East-West. A
    // competitor handed out again replaces the entry, so the latest object is the one found.
    seen_.insert_or_assign(c->SectionAndNumber * 2 + (c->IsEW ? 1 : 0), c);
}

cCompetitor* EventPaneQueries::Competitor(int number, bool ew) const
{
    // Result() has to come before the search, because it runs the check in Event() that may empty
    // seen_. Searching first could return a competitor of an event already replaced.
    cResult& result = Result();
    auto it = seen_.find(number * 2 + (ew ? 1 : 0));
    if (it != seen_.end())
        return it->second.get();
    CompetitorPtr c = result.GetCompetitor(number, ew);
    if (!c)
        return nullptr;
    // The caller gets a raw pointer, so the entry in seen_ is what keeps the competitor alive once
    // c goes out of scope.
    Remember(c);
    return c.get();
}

bool EventPaneQueries::IsSwiss() const
{
    return Competition().IsSwiss();
}

int EventPaneQueries::NumberOfSessions() const
{
    return Competition().NumberOfSessions();
}

QString EventPaneQueries::CompetitorTitle() const
{
    return Competition().CompetitorTitle(false);
}

bool EventPaneQueries::ScoredByMatchPoints() const
{
    return Result().Scoring() == ScoringMethod::kMatchPoints;
}

int EventPaneQueries::SectionFilter() const
{
    return Result().SectionFilter;
}

int EventPaneQueries::CurrentSession() const
{
    return Result().CurrentSession();
}

bool EventPaneQueries::ForcedMitchell() const
{
    return Competition().ForcedMitchell();
}

std::vector<GridBoard> EventPaneQueries::WalkBoards(int session, bool ignoreEmergencyBoxes) const
{
    std::vector<GridBoard> boards;
    cBoardIndex index(Event().env);
    // The index carries the walk's position: BOF starts it, NextBoard moves it on, and AtEOF is
    // asked after either one before the board is used. A null board is passed over without ending
    // the walk.
    for (cBoard* b = index.BOF(session, false, 0, 0, 0, ignoreEmergencyBoxes); !index.AtEOF(); b = index.NextBoard()) {
        if (!b)
            continue;
        GridBoard g;
        g.session = b->SessionNo;
        g.box = b->boxNo;
        g.number = b->boardNo;
        // The pointer does not own the board. A GridBoard is therefore usable only as long as the
        // event keeps that board.
        g.board = b;
        const int lines = b->ScoreLines();
        g.lineSections.reserve(lines);
        for (int i = 1; i <= lines; ++i)
            g.lineSections.append(b->ScoreLine(i)->Section());
        boards.push_back(std::move(g));
    }
    return boards;
}

std::vector<GridBoard> EventPaneQueries::Boards(int session) const
{
    // Extra space is worked out only for the grid. BoardsForList shares the walk but leaves
    // extraSpace at 0.
    std::vector<GridBoard> boards = WalkBoards(session, false);
    for (GridBoard& g : boards)
        g.extraSpace = g.board->ExtraSpace();
    return boards;
}

std::vector<GridCompetitor> EventPaneQueries::Competitors(int session) const
{
    std::vector<GridCompetitor> out;
    const CompetitorSet set = Result().GetCompetitorSet(1, 0, 0, session, false);
    out.reserve(static_cast<size_t>(set.size()));
    // The set goes away at the end of this method. Remembering its members here lets the cell
    // queries that follow, IDString and ScoreForGrid, find them without asking the result again.
    for (const CompetitorPtr& c : set) {
        Remember(c);
        out.push_back(GridCompetitor{c->SectionAndNumber, c->IsEW});
    }
    return out;
}

QString EventPaneQueries::IDString(const GridCompetitor& competitor, int flags, bool) const
{
    const cCompetitor* c = Competitor(competitor.number, competitor.ew);
    return c ? c->IDString(flags) : QString();
}

QString EventPaneQueries::ScoreForGrid(const GridCompetitor& competitor, int board, int session,
                                       bool bracketAwards) const
{
    const cCompetitor* c = Competitor(competitor.number, competitor.ew);
    return c ? c->ScoreForGrid(board, session, bracketAwards) : QString();
}

std::vector<GridBoard> EventPaneQueries::BoardsForList(int session) const
{
    return WalkBoards(session, true);
}

int EventPaneQueries::FirstBoardOfBox(int session, int box) const
{
    // The qualification is needed: inside the class the plain name finds this member, which takes
    // two arguments, and hides the free function.
    return qm::FirstBoardOfBox(Event().env, session, box);
}

int EventPaneQueries::TimesPlayed(const GridBoard& board, int section) const
{
    return board.board->TimesPlayed(section);
}

bool EventPaneQueries::AllScoresPresent(const GridBoard& board, int mostLines) const
{
    return board.board->AllScoresPresent(mostLines);
}

bool EventPaneQueries::Mitchell(int session) const
{
    return Result().MitchellIn(session);
}

bool EventPaneQueries::IsTeams() const
{
    return Competition().IsTeams();
}

bool EventPaneQueries::IsIndividual() const
{
    return Competition().Individual();
}

bool EventPaneQueries::IsSwissPairs() const
{
    return Competition().IsSwissPairs();
}

bool EventPaneQueries::IsVPdSwissPairs() const
{
    return Competition().IsVPdSwissPairs();
}

BasicScoring EventPaneQueries::BasicScoringMethod() const
{
    return Result().BasicScoringMethod();
}

bool EventPaneQueries::IsHandicapped() const
{
    return Competition().IsHandicapped;
}

void EventPaneQueries::SetHandicapped(bool on)
{
    // Writes straight into the event's competition. Nothing is scored again here, so figures
    // already computed stay as they are.
    Competition().IsHandicapped = on;
}

bool EventPaneQueries::Stratified() const
{
    // The setting alone is not enough: it can be on while no strata of a scoring run are at hand,
    // and the stratum queries would then answer 0 or nothing.
    return Competition().Stratified() && scored_.Strata() != nullptr;
}

int EventPaneQueries::MaxStratum() const
{
    // The local shared pointer keeps the strata alive for the length of the call, here and in the
    // other stratum queries.
    const std::shared_ptr<StrataInfo> strata = scored_.Strata();
    return strata ? strata->MaxStratum() : 0;
}

int EventPaneQueries::CompsInStratum(int stratum) const
{
    const std::shared_ptr<StrataInfo> strata = scored_.Strata();
    return strata ? strata->CompsInStratum(stratum) : 0;
}

QString EventPaneQueries::StratumDescription(int stratum) const
{
    const std::shared_ptr<StrataInfo> strata = scored_.Strata();
    return strata ? strata->StratumDescription(stratum) : QString();
}

int EventPaneQueries::PairStratum(const RankedCompetitor& c) const
{
    const std::shared_ptr<StrataInfo> strata = scored_.Strata();
    cCompetitor* competitor = Competitor(c.number, c.ew);
    return strata && competitor ? strata->StratumOf(*competitor) : 0;
}

std::vector<RankedCompetitor> EventPaneQueries::RankingList(int session, bool cumulative, bool ew) const
{
    std::vector<RankedCompetitor> out;
    cResult& result = Result();
    // All sessions: the ranking up to the session in view.
    const int s = session < 1 ? result.CurrentSession() : session;
    // Tested on s, so a current session standing in for "all sessions" is checked too. Session 3
    // of an event of two sessions gives an empty list.
    if (s > Competition().NumberOfSessions())
        return out;
    const std::shared_ptr<RankingPool> list = result.RankingList(s, cumulative, ew, true);
    if (!list)
        return out;
    out.reserve(list->size());
    // The order of the ranking is kept, as the rows are appended in the sequence of the pool.
    for (const CompetitorPtr& c : *list) {
        Remember(c);
        out.push_back(RankedCompetitor{c->SectionAndNumber, c->IsEW});
    }
    return out;
}

std::vector<RankedCompetitor> EventPaneQueries::GetCompetitorSet(int section, int session) const
{
    cResult& result = Result();
    // A section is known only within a session: over all sessions the section of
    // the session in view counts.
    if (section > 0 && session < 1)
        session = result.CurrentSession();
    std::vector<RankedCompetitor> out;
    // Section 2 with session -1 while session 3 is in view asks for section 2 of session 3.
    // Section 0 with session -1 goes through unchanged.
    const CompetitorSet set = result.GetCompetitorSet(1, 0, section, session, false);
    out.reserve(static_cast<size_t>(set.size()));
    for (const CompetitorPtr& c : set) {
        Remember(c);
        out.push_back(RankedCompetitor{c->SectionAndNumber, c->IsEW});
    }
    return out;
}

QString RankedTeamName(const cCompetition& competition, const cCompetitor& member, int session)
{
    QString name = member.TeamName(false);
    // The withdrawal is recorded by team number, so the member's team has to be found first. A
    // member in no team gets the name without a mark.
    const TeamPtr team = competition.FindTeamContaining(member.SectionAndNumber);
    if (team && competition.TeamWithdrawnBy(team->TeamNo(), session))
        name += QStringLiteral(" (withdrawn)");
    return name;
}

QString EventPaneQueries::TeamName(const RankedCompetitor& c, int listSession) const
{
    const cCompetitor* competitor = Competitor(c.number, c.ew);
    if (!competitor)
        return QString();
    // A team is listed by its own name, never by the pair that stands for it.
    if (Event().competition.IsTeams())
        return RankedTeamName(Event().competition, *competitor,
                              listSession >= 1 ? listSession : Result().CurrentSession());
    // Full names come from the club database; guests and text mode keep the names as typed.
    const Membership* membership = Result().services().membership;
    if (membership && membership->DatabaseMode()) {
        // A full name of nothing but blanks is refused, and the row falls back on the name below.
        const QString full = competitor->Name(true, true, false);
        if (!full.trimmed().isEmpty())
            return full;
    }
    return competitor->Name(false, true, false);
}

QString EventPaneQueries::MasterPointString(const RankedCompetitor& c, bool html) const
{
    const cCompetitor* competitor = Competitor(c.number, c.ew);
    return competitor ? competitor->MasterPointString(-1, html) : QString();
}

bool EventPaneQueries::PlayedShortThreesome(const cCompetitor& competitor, int lastSession, int firstSession) const
{
    return TeamPlayedShortThreesome(Competition(), competitor, lastSession, firstSession);
}

bool TeamPlayedShortThreesome(const cCompetition& competition, const cCompetitor& competitor, int lastSession,
                              int firstSession)
{
    // Mind the argument order, last session before first: both are integers, so a swap compiles
    // unnoticed. A competitor without a team answers false.
    const auto team = competitor.Team();
    if (!team)
        return false;
    return TeamSpan(competition, lastSession).PlayedShortThreesome(*team, firstSession);
}

bool HoldsShortThreesome(const cRankingData& ranking)
{
    // One match marked as a short threesome is enough. A record without matches answers false.
    if (!ranking.MatchResults)
        return false;
    const auto& matches = ranking.MatchResults->items();
    return std::any_of(matches.begin(), matches.end(),
                       [](const MatchResultPtr& match) { return match->ShortThreesome; });
}

bool EventPaneQueries::TeamAdjustedInList(const RankedCompetitor& c, int session, bool cumulative) const
{
    const cCompetitor* competitor = Competitor(c.number, c.ew);
    const auto team = competitor ? competitor->Team() : nullptr;
    const cAdjustments* list = Event().Adjustments();
    if (!team || !list)
        return false;
    // Adjustments count from 1. Those outside this list's figures are passed over before their
    // details are fetched.
    for (int i = 1; i <= list->Count(); ++i) {
        if (!list->InListOf(i, session, cumulative))
            continue;
        const AdjustmentDetails details = list->GetAdjustment(i);
        // An adjustment names one competitor, who may be another member than c, so the teams are
        // compared and not the numbers. Adjustments of other kinds than a total do not count.
        if (details.Kind == adjustkind::kTotal && Competition().FindTeamContaining(details.SectionAndNumber) == team)
            return true;
    }
    return false;
}

bool EventPaneQueries::HaveSessionMPs(int session, bool& perSession, bool& forRanking) const
{
    // Both flags are passed on by reference for the result to fill.
    return Result().HaveSessionMPs(session, perSession, forRanking);
}

int EventPaneQueries::MasterPointsLevel() const
{
    return Result().MasterPointsLevel;
}

int EventPaneQueries::DefaultMasterPointsColour() const
{
    return Result().DefaultMasterPointsColour;
}

bool EventPaneQueries::EnoughBoardsForMasterPoints() const
{
    return Competition().EnoughBoardsForMasterPoints;
}

bool EventPaneQueries::ValidMasterPointsIn(int session, int section) const
{
    return Competition().ValidMasterPointsIn(session, section);
}

bool EventPaneQueries::SomeRankedOnHeadToHead() const
{
    return Result().SomeRankedOnHeadToHead;
}

int EventPaneQueries::AdjustmentsCount() const
{
    // An event may have no adjustments list. The count is then 0, and the three queries below
    // answer false or empty text for whatever index they get.
    const cAdjustments* list = Event().Adjustments();
    return list ? list->Count() : 0;
}

bool EventPaneQueries::AppliedOK(int index) const
{
    const cAdjustments* list = Event().Adjustments();
    return list && list->AppliedOK(index);
}

bool EventPaneQueries::InListOf(int index, int session, bool cumulative) const
{
    const cAdjustments* list = Event().Adjustments();
    return list && list->InListOf(index, session, cumulative);
}

QString EventPaneQueries::Reason(int index) const
{
    const cAdjustments* list = Event().Adjustments();
    return list ? list->Reason(index) : QString();
}

}  // namespace qm
