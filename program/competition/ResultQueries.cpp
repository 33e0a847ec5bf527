// The results container's queries across its competitors and boards: seats, the
// weighted-score walk, competitor sets, movement completion, what scoring records
// per session, and the ranking lines of the scoring app.
#include "program/competition/Competition.h"
#include "program/competition/CompetitorMap.h"
#include "program/competition/RankingData.h"
#include "program/competition/Result.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/Keys.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <QLocale>
#include <algorithm>

namespace qm {

namespace {
const QString kResultQueriesSource = QStringLiteral("cResult");

// Gives the two sides of one number different keys by adding 1 for East-West and 0 otherwise, so a
// North-South and an East-West competitor with the same number can share a set.
QString SetKey(const cCompetitor& c)
{
    return NumberKey(c.SectionAndNumber, c.IsEW ? 1 : 0);
}
}  // namespace

// ---- Competitor sets ---------------------------------------------------------------------

void CompetitorSet::insertSorted(const CompetitorPtr& competitor)
{
    // The key list is kept in upper case, so the new key must be folded the same way before it is
    // looked up.
    const QString key = SetKey(*competitor).toUpper();
    if (keys_.contains(key))
        throw Error::Runtime(err::KeyAlreadyExists, QStringLiteral("Collection"));
    // Starting at the end means a competitor that sorts after every member is appended, and an
    // empty set takes it at position 0.
    size_t at = items_.size();
    for (size_t i = 0; i < items_.size(); ++i) {
        const cCompetitor& member = *items_[i];
        // Order is by number, with North-South before East-West on the same number. Adding 5
        // North-South to 4, 5 East-West, 6 stops at 5 East-West and goes in before it. Adding 5
        // East-West to 4, 5 North-South, 6 passes its partner number and stops at 6.
        if (member.SectionAndNumber > competitor->SectionAndNumber
            || (member.SectionAndNumber == competitor->SectionAndNumber && member.IsEW)) {
            at = i;
            break;
        }
    }
    // items_ and keys_ are updated together, but keys_ is in order of arrival, so an index into
    // one does not serve for the other.
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), competitor);
    keys_.append(key);
}

// Filters both pools through MatchesCriteria. Unsorted, the set keeps pool order, with all the
// North-South matches before the East-West ones; sorted, the two sides are interleaved by number.
CompetitorSet cResult::GetCompetitorSet(quint8 flags, int pole, int section, int session, bool sorted) const
{
    CompetitorSet set;
    auto take = [&](const CompetitorPool& pool) {
        for (const CompetitorPtr& c : pool) {
            if (!c->MatchesCriteria(flags, pole, section, session))
                continue;
            if (sorted)
                set.insertSorted(c);
            else
                set.append(c);
        }
    };
    take(northSouth_);
    // Pole 1 leaves the East-West pool out altogether, whatever its members would match.
    if (pole != 1)
        take(eastWest_);
    return set;
}

// Takes the competitors through MakeSureCompetitorExists, skipping any id that yields none. Two
// ids that lead to the same number and side raise the duplicate key error from insertSorted.
CompetitorSet cResult::CompSetFromIDSet(const CompetitorIDCollection& ids)
{
    CompetitorSet set;
    for (const cCompetitorID& id : ids)
        if (CompetitorPtr c = MakeSureCompetitorExists(id.SectionAndNumber(), id.EW()))
            set.insertSorted(c);
    return set;
}

// Compares numbers with the section split off, since the combined number would rank by section as
// well. Gives 0 when no competitor matches the section in the current session.
int cResult::HighestKnownCompetitorNo(int section) const
{
    int highest = 0;
    for (const CompetitorPtr& c : GetCompetitorSet(0, 0, section, currentSession_, false)) {
        int inSection = 0;
        int number = 0;
        competition().SplitOutSectionAndNumber(c->SectionAndNumber, currentSession_, inSection, number);
        highest = std::max(highest, number);
    }
    return highest;
}

bool cResult::RealResultsFor(int competitorNumber, bool ew) const
{
    const CompetitorPtr c = GetCompetitor(competitorNumber, ew);
    return c && c->HasPlayed(currentSession_, false);
}

void cResult::SetDefaultNames()
{
    for (CompetitorPool* pool : {&northSouth_, &eastWest_})
        for (const CompetitorPtr& c : *pool)
            c->SetDefaultNames();
}

// Overwrites every ParScore, including one set by hand. Without a membership service the options
// are null and are passed on as such.
void cResult::DefaultHandicapsForAll()
{
    const EvenwrightSettings* options = services_.membership ? services_.membership->EvenwrightOptions() : nullptr;
    for (CompetitorPool* pool : {&northSouth_, &eastWest_})
        for (const CompetitorPtr& c : *pool)
            c->ParScore = c->GetDefaultInitialHandicap(options, -1, -1);
    // The window is optional, so the handicaps are replaced even when there is none to tell that
    // the file has changed.
    if (services_.window)
        services_.window->SetFileChanged();
}

// ---- Seats and scores ----------------------------------------------------------------------

int cResult::MaxSeatNo() const
{
    return competition().Individual() ? 4 : 2;
}

// Seats 1 and 2 stand for a whole pair unless the event is for individuals, where they are single
// players. Seats 3 and 4 lie within MaxSeatNo only for individuals, so they need no such choice.
QString cResult::SeatName(int seat) const
{
    const bool individual = competition().Individual();
    switch (seat) {
    case 1:
        return individual ? QStringLiteral("N") : QStringLiteral("NS");
    case 2:
        return individual ? QStringLiteral("E") : QStringLiteral("EW");
    case 3:
        return QStringLiteral("S");
    case 4:
        return QStringLiteral("W");
    default:
        return QStringLiteral("?");
    }
}

void cResult::NoteScoreWithoutCompetitor(int competitorNumber, bool ew, int board) const
{
    AddAnomaly(QStringLiteral("No competitor %1 to take its score on board %2")
                   .arg(competition().CompetitorIDString(competitorNumber, ew, 0, QString()))
                   .arg(board),
               30);
}

void cResult::SetCompetitorPole(int competitorNumber, bool ew, int session, int pole)
{
    if (cCompetitor* c = FindCompetitor(competitorNumber, ew))
        c->SetPole(session, pole);
}

void cResult::SetOpponents(int competitorNumber, bool ew, int board, int opposingTeam)
{
    cCompetitor* c = FindCompetitor(competitorNumber, ew);
    if (!c)
        return;
    // Only the program's own Error is absorbed here; any other exception still reaches the caller.
    try {
        c->SetOpponents(board, currentSession_, opposingTeam);
    } catch (const Error&) {
        // As with the score card: scoring goes on with the other seats.
    }
}

// An empty result covers a competitor that does not exist, so callers must not read it as a score
// of zero.
std::optional<double> cResult::CompetitorPoints(int competitorNumber, bool ew, int board) const
{
    const cCompetitor* c = FindCompetitor(competitorNumber, ew);
    if (!c)
        return std::nullopt;
    return c->Points(board, currentSession_);
}

void cResult::AddAnomaly(const QString& text, int seriousness) const
{
    if (services_.anomalies)
        services_.anomalies->AddItem(text, static_cast<qint16>(seriousness));
}

// The first non-zero count becomes the reference for both pools. Counts of 24, 0 and 24 agree
// because 0 is skipped, while 24 and 22 do not. When nobody has played the answer is true.
bool cResult::CheckAllPlayedTheSame(bool allSessions) const
{
    int reference = 0;
    for (const CompetitorPool* pool : {&northSouth_, &eastWest_}) {
        for (const CompetitorPtr& c : *pool) {
            const int boards = c->BoardsPlayed(allSessions);
            if (boards == 0)
                continue;
            if (reference == 0)
                reference = boards;
            else if (boards != reference)
                return false;
        }
    }
    return true;
}

int cResult::MaxBoardsPlayed(bool allSessions) const
{
    int most = 0;
    for (const CompetitorPool* pool : {&northSouth_, &eastWest_})
        for (const CompetitorPtr& c : *pool)
            most = std::max(most, c->BoardsPlayed(allSessions));
    return most;
}

// Answers whether the given session has awards, and reports through the two flags whether awards
// of either kind were met. The flags are cleared first, so they are also valid when master points
// do not apply.
bool cResult::HaveSessionMPs(int session, bool& anySessionAwards, bool& anyOverallAwards) const
{
    anySessionAwards = false;
    anyOverallAwards = false;
    if (!competition().ValidMasterPointsIn(session, 0) || MasterPointsLevel == 0)
        return false;
    bool sessionAward = false;
    for (const CompetitorPtr& c : northSouth_) {
        for (const MasterPointAwardPtr& award : c->MasterPointAwards) {
            // Session numbers from 1 up mark a session award; anything lower is counted as an
            // overall award.
            if (award->SessionNo >= 1) {
                anySessionAwards = true;
                if (award->SessionNo == session) {
                    // Once this session's award and an overall award have both been seen, both
                    // flags and the result are true and nothing further can change them, so the
                    // walk may stop. The test below does the same for awards met in the other
                    // order.
                    if (anyOverallAwards)
                        return true;
                    sessionAward = true;
                }
            } else {
                anyOverallAwards = true;
                if (sessionAward)
                    return true;
            }
        }
    }
    return sessionAward;
}

// ---- The weighted-score walk ---------------------------------------------------------------

void cResult::ResetWsIndex()
{
    // The walk runs over its own list of the current session's boards. Boards added later, or a
    // change of session, are not seen until the next reset.
    wsBoards_.clear();
    for (const BoardPtr& b : *AllBoards)
        if (b->SessionNo() == currentSession_)
            wsBoards_.push_back(b);
    // Pairs compare box first and then board, so board 12 of box 1 comes before board 1 of box 2.
    std::stable_sort(wsBoards_.begin(), wsBoards_.end(), [](const BoardPtr& a, const BoardPtr& b) {
        return std::pair(a->boxNo(), a->boardNo()) < std::pair(b->boxNo(), b->boardNo());
    });
    // Every walk starts at the first line: one left part-way (the printed results stop
    // at the block they print) must not hide the sets before where it stopped.
    wsBoard_ = 0;
    wsLine_ = 1;
    // Seat 0 lies before the first seat: NextWs steps forward before it looks, so its first look
    // is at seat 1.
    wsSeat_ = 0;
}

bool cResult::NextWs()
{
    const int seats = MaxSeatNo();
    while (wsBoard_ < wsBoards_.size()) {
        const ResultBoard& board = *wsBoards_[wsBoard_];
        while (wsLine_ <= board.ScoreLines(0)) {
            while (wsSeat_ < seats) {
                // Stepping before the test is what keeps a repeated call from finding the same
                // score again.
                ++wsSeat_;
                if (board.GetWeightedScoreByIndex(wsLine_, wsSeat_))
                    return true;
            }
            wsSeat_ = 0;
            ++wsLine_;
        }
        ++wsBoard_;
        wsLine_ = 1;
        wsSeat_ = 0;
    }
    return false;
}

// Meant to follow a NextWs that returned true. Past the end it gives null; straight after a reset
// the position is seat 0, which is not a real seat.
cWeightedScores* cResult::GetWs() const
{
    if (wsBoard_ >= wsBoards_.size())
        return nullptr;
    return wsBoards_[wsBoard_]->GetWeightedScoreByIndex(wsLine_, wsSeat_);
}

// ---- A movement change -------------------------------------------------------------------

void cResult::ProcessMapping(cCompetitorMap& map)
{
    const cCompetition& c = competition();
    // The identities must be copied before any are blanked below. If 3 becomes 5 and 5 becomes 3,
    // both sets of names are read from this snapshot, as the competitors themselves no longer hold
    // them.
    map.SnapshotIdentities(*this);
    // Names follow each old competitor to its new number: first every old number
    // gives its names up, then each old competitor's names go to the competitor it
    // became (made when missing). An old number nobody moves onto stays unnamed.
    for (const cCompetitorID& old : map.Competitors)
        if (const CompetitorPtr competitor = GetCompetitor(old.SectionAndNumber(), old.EW() && c.ForcedMitchell())) {
            // An empty identity clears the competitor's names. The side counts only under a forced
            // Mitchell; otherwise the lookup is made on the North-South side.
            std::optional<cIdentity> blank;
            competitor->SetIdentity(blank);
        }
    for (const cCompetitorID& old : map.Competitors) {
        const cCompetitorID* mapped = map.MappingFor(old);
        // A competitor mapped to nothing, or to a number below 1, has no new place, so its names
        // are not handed on.
        if (!mapped || mapped->SectionAndNumber() < 1)
            continue;
        std::optional<cIdentity> identity = map.SnapshotOf(old);
        MakeSureCompetitorExists(mapped->SectionAndNumber(), mapped->EW() && c.ForcedMitchell())->SetIdentity(identity);
    }
    // Boards and adjustments refer to competitors by number too, so they must go through the same
    // map or scores would stay with the old numbers.
    for (const BoardPtr& board : *AllBoards)
        board->ProcessMapping(map);
    if (services_.adjustments)
        services_.adjustments->ProcessMapping(map);
    MarkChanged();
}

// ---- Movement completion -------------------------------------------------------------------

bool cResult::MovementCompleted(int section, int session, bool& previousThreesomesIncomplete) const
{
    if (!CompletionCheck(section, session, false))
        return false;
    // A section added after the first session had no three-team tables before it.
    const cCompetition& c = competition();
    // In a teams event the check above passes over this session's three-team tables, and those of
    // the session before are examined here. Testing for a movement first matters because
    // CompletionCheck raises an error without one.
    if (c.IsTeams() && session > 1 && section <= c.NumberOfSections(session - 1) && c.GetMovement(section, session - 1)
        && !CompletionCheck(section, session - 1, true))
        previousThreesomesIncomplete = true;
    return true;
}

// Looks for the first board at a table and round that has neither a score line nor an award, and
// returns false there. A movement with no tables to check counts as complete.
bool cResult::CompletionCheck(int section, int session, bool threesomeTables) const
{
    const MovementPtr movement = competition().GetMovement(section, session);
    if (!movement)
        throw Error::Runtime(err::ObjectNotSet, kResultQueriesSource);
    const bool teams = competition().IsTeams();
    for (int table = 1; table <= movement->MaxTableNo(); ++table) {
        // In a teams event only one kind of table is checked per call. In other events
        // threesomeTables has no effect and every table is checked.
        if (teams && movement->IsTeamsThreesome(table) != threesomeTables)
            continue;
        const int box = movement->BoxNoAtTable(table);
        for (int round = 1; round <= movement->RoundsAtTable(table); ++round) {
            int ns = 0;
            int ew = 0;
            int south = 0;
            int west = 0;
            // A round with no card information for this table has nothing to be scored, so it does
            // not hold up completion.
            if (!movement->GetTableCardInfo(table, round, ns, ew, south, west))
                continue;
            const cIntegerList boards = movement->BoardsAtTable(table, round);
            for (int boardNo : boards.items()) {
                const BoardPtr board = AllBoards->find(BoardKey(boardNo, box, session));
                // A board missing from AllBoards is treated like one without the line: it still
                // needs an award to count as done.
                if (board && board->HoldsLineFor(ns, ew))
                    continue;
                if (services_.adjustments && services_.adjustments->AwardsExistFor(boardNo, session, ns, ew))
                    continue;
                return false;
            }
        }
    }
    return true;
}

// ---- What scoring records per session -------------------------------------------------------

void cResult::ResetSessionScoringInfo(int sessions)
{
    // The extra entry lets a session number be used directly as the index: 3 sessions give 4
    // entries, with entry 0 unused. Earlier information is discarded, and a negative count leaves
    // just entry 0.
    sessionInfo_.assign(static_cast<size_t>(std::max(sessions, 0)) + 1, SessionScoringInfo{});
}

const SessionScoringInfo& cResult::SessionInfo(int session) const
{
    // Entry 0 exists but belongs to no session, so it is refused along with numbers past the end.
    if (session < 1 || session >= static_cast<int>(sessionInfo_.size()))
        throw Error::Runtime(err::SubscriptOutOfRange, kResultQueriesSource);
    return sessionInfo_[static_cast<size_t>(session)];
}

SessionScoringInfo& cResult::SessionInfo(int session)
{
    // Shares the range check of the const version. Casting the const away is allowed because this
    // object is not const here.
    return const_cast<SessionScoringInfo&>(std::as_const(*this).SessionInfo(session));
}

// The size less one leaves out the unused entry 0. In a 3-session event with information for 2
// sessions there are 3 entries, giving 2. Before any reset the result is -1, and loops from 1 do
// not run.
int cResult::ScoredSessions() const
{
    // A run before the last session leaves the later sessions without their information.
    return std::min(int(competition().NumberOfSessions()), static_cast<int>(sessionInfo_.size()) - 1);
}

// A scored session answers from what its run recorded, a later one from RanksAsMitchell, and a
// number outside the event from the layout now in use.
bool cResult::MitchellIn(int session) const
{
    if (session >= 1 && session <= ScoredSessions())
        return SessionInfo(session).Mitchell;
    // A later session is not yet ranked while an earlier one is shown: it takes the
    // layout its own run will give it, not the shown session's.
    if (session >= 1 && session <= competition().NumberOfSessions())
        return RanksAsMitchell(session);
    return Mitchell();
}

bool cResult::RanksAsMitchell(int session) const
{
    const cCompetition& c = competition();
    // This must come first: a forced Mitchell holds for later sessions too, which the next test
    // would turn down.
    if (c.ForcedMitchell())
        return true;
    if (c.IsTeams() || c.IsSwissPairs() || session > 1)
        return false;
    // A single competitor for whom PolesPlayedUpToSession gives 3 rules the layout out. An empty
    // pool leaves it in.
    for (const CompetitorPtr& competitor : GetPool(false))
        if (competitor->PolesPlayedUpToSession(session) == 3)
            return false;
    return true;
}

// Collects each competitor's event standing and, when the last session is not the current one,
// ranks those who played it. Competitors without a record are missing from the map; those who did
// not play the last session are in it but are not ranked here.
std::map<const cCompetitor*, RankingDataPtr> cResult::PlacedEventStandings()
{
    const cCompetition& c = competition();
    const int last = c.NumberOfSessions();
    std::map<const cCompetitor*, RankingDataPtr> placed;
    // Placing afresh leaves the run's own note of a head-to-head decision alone.
    bool headToHeadDecided = false;
    const HeadToHead headToHead{BasicScoringMethod(), &headToHeadDecided};
    for (const bool ew : {false, true}) {
        // Only a forced Mitchell ranks East-West apart, and each side is then placed in a field of
        // its own.
        if (ew && !c.ForcedMitchell())
            break;
        std::vector<cRankingData*> field;
        for (const CompetitorPtr& competitor : GetPool(ew)) {
            RankingDataPtr record = competitor->EventStandings();
            if (!record)
                continue;
            // The size is tested before HasPlayed, so a competitor whose record stops short of the
            // last session counts as not having played it.
            const bool playedLast =
                static_cast<int>(competitor->SessionScores.size()) > last && competitor->HasPlayed(last, true);
            if (last != CurrentSession() && playedLast)
                field.push_back(record.get());
            // Moving the pointer into the map does not move the record, so the address stored in
            // field stays valid while the map holds it.
            placed[competitor.get()] = std::move(record);
        }
        // Both sets of positions are filled, with and without the tie-break, as readers may ask
        // for either.
        if (!field.empty())
            for (const bool useTieBreak : {true, false})
                RankRecords(field, useTieBreak, headToHead);
    }
    return placed;
}

// Session -1 asks about the whole event, where one scored session with fractional scores is
// enough. Any other number must have its information or SessionInfo raises an error.
bool cResult::IncludesFractionalScores(int session) const
{
    if (session != -1)
        return SessionInfo(session).IncludesFractionalScores;
    for (int s = 1; s <= ScoredSessions(); ++s)
        if (SessionInfo(s).IncludesFractionalScores)
            return true;
    return false;
}

// For session -1 each scored session must hold the flag. The sessions are not compared with one
// another, and with none scored the answer is true.
bool cResult::AllPlayedTheSame(int session) const
{
    if (session != -1)
        return SessionInfo(session).AllPlayedTheSame;
    for (int s = 1; s <= ScoredSessions(); ++s)
        if (!SessionInfo(s).AllPlayedTheSame)
            return false;
    return true;
}

int cResult::TopForSession(int session) const
{
    if (session < 1)
        throw Error::Runtime(err::SubscriptOutOfRange, kResultQueriesSource);
    // A session for which no top has been stored gives 0 and no error; only numbers below 1 are
    // refused.
    return session < static_cast<int>(tops_.size()) ? tops_[static_cast<size_t>(session)] : 0;
}

void cResult::SetTopForSession(int session, int top)
{
    if (session < 1)
        throw Error::Runtime(err::SubscriptOutOfRange, kResultQueriesSource);
    // Converted before the vector grows, so an error raised here leaves tops_ as it was.
    const qint16 value = ToInt16(top, kResultQueriesSource);
    // Sessions skipped over are filled with 0. Storing session 3 first makes 4 entries, and
    // sessions 1 and 2 then read as 0.
    if (session >= static_cast<int>(tops_.size()))
        tops_.resize(static_cast<size_t>(session) + 1, 0);
    tops_[static_cast<size_t>(session)] = value;
}

// The tie-break choice applies to overall lists alone; a session list is the same either way. The
// pointer may be null, and callers have to test it.
std::shared_ptr<RankingPool> cResult::RankingList(int session, bool overall, bool isEW, bool withTieBreak) const
{
    const SessionScoringInfo& info = SessionInfo(session);
    if (!overall)
        return isEW ? info.SessionRankingEW : info.SessionRanking;
    if (withTieBreak)
        return isEW ? info.OverallRankingEW : info.OverallRanking;
    return isEW ? info.OverallRankingNoTieBreakEW : info.OverallRankingNoTieBreak;
}

std::optional<std::vector<cRankingListStrings>> cResult::GetRankingListStrings(bool ew)
{
    const cCompetition& c = competition();
    // A run up to an earlier session (the one the director shows) has not ranked the
    // last session: there is no ranking of the event to give yet.
    if (ScoredSessions() < c.NumberOfSessions())
        return std::nullopt;
    // The list is already in ranking order, and the lines below keep that order.
    const std::shared_ptr<RankingPool> list = RankingList(c.NumberOfSessions(), true, ew, true);
    if (!list)
        return std::nullopt;
    // Shown to the director, so in the desktop's number format.
    const QLocale locale;
    std::vector<cRankingListStrings> lines;
    for (const CompetitorPtr& comp : *list) {
        cRankingListStrings line;
        const RankingDataPtr event = comp->RankingScore(-1);
        line.Rank = QString::number(event->Position(true));
        // Competitors sharing a place are marked, so two in third place both show "3=".
        if (event->NumberOnThisScore(true) > 1)
            line.Rank += u'=';
        // Match points show a whole percentage, and an exact half goes to the even number: 62.5
        // gives 62%, 63.5 gives 64%. Other methods show at most two decimals without trailing
        // zeros, so 12.50 appears as 12.5.
        if (scoring_ == ScoringMethod::kMatchPoints) {
            const double percentage = comp->Percentage(currentSession_, c.IsHandicapped);
            line.Score = locale.toString(RoundHalfEven(percentage, 0), 'f', 0) + u'%';
        } else {
            const double score = RoundHalfEven(comp->IMPEquivalentOver24Boards(true), 2);
            line.Score = locale.toString(score, 'g', QLocale::FloatingPointShortest);
        }
        line.CompetitorNo = comp->IDString(2);
        if (c.IsTeams()) {
            line.Names = comp->TeamName(false, true);
            // A competitor with a team shows the team's number, such as T4, in place of the
            // identifier set above, which remains when there is no team.
            if (const TeamPtr team = comp->Team())
                line.CompetitorNo = QStringLiteral("T") + QString::number(team->TeamNo());
        } else {
            line.Names = comp->Name(false, false, true);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace qm
