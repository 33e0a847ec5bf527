// Posting a scored competition to the club's membership store.
#include "program/competition/Competition.h"
#include "program/competition/Result.h"

#include "platform/Error.h"
#include "platform/Interaction.h"

namespace qm {

namespace {

// Puts the results container's session back however the posting ends.
class SessionKeeper {
public:
    explicit SessionKeeper(cResult& result) : result_(result), session_(result.CurrentSession()) {}
    // Runs on early returns and on exceptions alike, so an error thrown by WriteResultsToDatabase
    // still leaves the caller's session selected.
    ~SessionKeeper() { result_.SetCurrentSession(session_); }
    SessionKeeper(const SessionKeeper&) = delete;
    SessionKeeper& operator=(const SessionKeeper&) = delete;

private:
    // Held by reference, so a keeper must not outlive the container; as a local in its member
    // functions it cannot.
    cResult& result_;
    int session_;
};

// Flattens one competitor into the record that the membership store takes. Null award entries are
// skipped, so the posted list can be shorter than the competitor's own.
ResultPosting PostingOf(cCompetitor& c, bool handicapped)
{
    ResultPosting r;
    r.id1 = c.Player1ID();
    r.name1 = c.Player1Name;
    r.id2 = c.Player2ID();
    r.name2 = c.Player2Name;
    const cRankingData& ranking = c.RankingRecord(-1);
    r.scoreExcludingHandicap = ranking.ExcludingHandicap;
    r.rankingScore = ranking.RankingScore();
    for (const MasterPointAwardPtr& award : c.MasterPointAwards.items())
        if (award)
            r.awards.push_back({award->SessionNo, award->Points, award->Colour});
    // Without handicapping the competitor's ParScore is ignored and -1.0 is posted in its place.
    r.parScore = handicapped ? c.ParScore : -1.0;
    return r;
}

}  // namespace

// True once two boards in the section filter have more than one result each. Boards with 3, 1 and
// 2 results pass at the third: the single result fails the first test, so the short-circuit leaves
// the count alone. Callers select the session first.
bool cResult::Scorable() const
{
    int boards = 0;
    const BoardCollectionPtr all = BoardsInSession(false, false, -1, SectionFilter);
    for (const BoardPtr& entry : *all)
        if (entry->TimesPlayed(SectionFilter) > 1 && ++boards >= 2)
            return true;
    return false;
}

// Asks without prompting whether UpdateDatabase would find something to post. Both apply the same
// conditions and session search, so a change to one belongs in the other. It is not const because
// the search moves the current session.
bool cResult::PostsToDatabase()
{
    const Membership* membership = services_.membership;
    if (!membership || !membership->DatabaseMode() || !competition().RecordInDatabase)
        return false;
    SessionKeeper keep(*this);
    for (int session = competition().NumberOfSessions(); session >= 1; --session) {
        SetCurrentSession(session);
        if (Scorable())
            return true;
    }
    return false;
}

// Without a store in database mode it returns silently, and likewise when no session is scorable;
// only the competition's own opt-out is reported.
void cResult::UpdateDatabase(Prompter& prompter)
{
    Membership* membership = services_.membership;
    if (!membership || !membership->DatabaseMode())
        return;
    if (!competition().RecordInDatabase) {
        prompter.ask(QStringLiteral("No Database Update"),
                     QStringLiteral("This competition was marked not to be stored in the database."),
                     MsgIcon::Information);
        return;
    }
    SessionKeeper keep(*this);
    // Searches from the last session back: if only sessions 1 and 2 of 3 are scorable, session 2
    // is used. The return after the write limits this to one posting, and the session stays
    // selected during it because the write reads CurrentSession().
    for (int session = competition().NumberOfSessions(); session >= 1; --session) {
        SetCurrentSession(session);
        if (Scorable()) {
            WriteResultsToDatabase(*membership, prompter);
            return;
        }
    }
}

void cResult::WriteResultsToDatabase(Membership& membership, Prompter& prompter)
{
    cCompetition& c = competition();
    // The club database knows a competition by its name and date, and a posting
    // replaces the one it holds under them: an unnamed event would replace any other
    // unnamed event of the day.
    if (c.Name().trimmed().isEmpty())
        throw Error::User(QStringLiteral("cResult"),
                          QStringLiteral("This competition has no name, so the club database cannot tell it from "
                                         "another competition of the same day. Name it (Competition > Competition "
                                         "Name) and save again."));
    CompetitionPosting posting;
    posting.name = c.Name();
    posting.date = c.compDate();
    posting.individual = c.Individual();
    posting.scoring = static_cast<qint16>(Scoring());
    posting.impCalculation = static_cast<qint16>(IMPCalculationMethod());
    posting.swiss = c.IsSwiss();
    posting.masterPointsLevel = static_cast<qint16>(MasterPointsLevel);
    posting.tablesInPlay = static_cast<qint16>(c.TablesInPlay(CurrentSession(), SectionFilter, true));
    posting.rankings = Mitchell() ? 2 : 1;
    posting.governingBody = c.GoverningBodyAcronym;
    posting.colour = static_cast<qint16>(DefaultMasterPointsColour);
    posting.includeInHandicaps = c.IncludeInHandicaps;
    posting.teams = static_cast<qint16>(c.NumberOfTeams(CurrentSession(), 0));

    const qint32 id = membership.SetCompetition(posting);
    if (id < 1) {
        // Cleared before the throw, so later calls stop at the opt-out check instead of trying the
        // store again. This sits outside the try block because there is no valid id to abandon.
        c.RecordInDatabase = false;
        throw Error::User(QStringLiteral("cResult"),
                          QStringLiteral("The membership database components are not installed on this computer"));
    }
    try {
        std::vector<const CompetitorPool*> pools{&GetPool(false)};
        // Both directions can share one pool. Comparing addresses keeps its competitors from being
        // posted twice.
        if (&GetPool(true) != pools.front())
            pools.push_back(&GetPool(true));
        for (const CompetitorPool* pool : pools)
            for (const CompetitorPtr& competitor : *pool)
                membership.UpdateResult(id, PostingOf(*competitor, c.IsHandicapped));
        // Inside the try block, so a failure while finishing also abandons the update. The success
        // messages come after it, where an error can no longer trigger the abandon.
        membership.EndResultUpdate(id);
    } catch (...) {
        membership.AbandonResultUpdate(id);
        throw;
    }
    if (c.IncludeInHandicaps)
        prompter.ask(QStringLiteral("Database Updated"),
                     QStringLiteral("Results successfully added to (or updated in) your membership database and marked "
                                    "as avaliable to be included in future handicap calculations."),
                     MsgIcon::Information);
    else
        prompter.ask(QStringLiteral("Database Updated"),
                     QStringLiteral("Results successfully added to (or updated in) your membership database.\r\n\r\n"
                                    "Note: this result is marked as NOT to be included in future handicap "
                                    "calculations."),
                     MsgIcon::Information);
}

}  // namespace qm
