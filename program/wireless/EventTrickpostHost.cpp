/*
 * Answers the exchange's questions from the live competition and results, asking them anew at each
 * call. Only the movement adapters are kept, in movements_, one for each section and session asked
 * for. Movement checks the numbers, finds the current movement and hands out its adapter, which
 * translates seats, boards and competitors into the exchange's terms. For unfinished rounds the
 * adapter turns back to the host's Expected, which a derived class supplies.
 */
#include "program/wireless/EventTrickpostHost.h"

#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/competition/Neighbours.h"
#include "program/movements/Movement.h"
#include "program/scoring/Board.h"
#include "program/scoring/BoardIndex.h"
#include "program/scoring/ExpectedResult.h"

#include <algorithm>
#include <array>

namespace qm {

// A movement of the competition as the exchange's files read it. The movement
// instructions, winners, shared boards and progress are a full movement's; a movement
// of another kind gives none of them.
class EventTrickpostHost::MovementAdapter : public TrickpostMovement {
public:
    MovementAdapter(MovementView& movement, const EventTrickpostHost& host)
        : view_(movement), full_(dynamic_cast<cMovement*>(&movement)), host_(host)
    {}
    const MovementView* movement() const { return &view_; }

    QString MovementName() const override { return view_.MovementName(); }
    bool ForcedMitchell() const override { return view_.ForcedMitchell(); }
    // A movement that is not full counts as having two winners.
    int NumberOfWinners() const override { return full_ ? full_->NumberOfWinners() : 2; }
    int MaxTableNo() const override { return view_.MaxTableNo(); }
    int RoundsAtTable(int table) const override { return view_.RoundsAtTable(table); }
    QString MovementInstructions(int table, int which) const override
    {
        if (!full_)
            return QString();
        // Zero selects the board instructions; any other value is passed on to choose among the
        // remaining ones.
        return which == 0 ? full_->BoardMovementInstructions(table) : full_->ExpandMovementInstructions(table, which);
    }
    int AtTable(int table, int round, int seat) const override
    {
        std::array<int, 4> seats{};
        view_.GetTableCardInfo(table, round, seats[0], seats[1], seats[2], seats[3]);
        // Seats count from 1 and the array from 0, so seat 3 reads seats[2]. A seat out of range
        // is pulled to the nearest end: 0 reads the first and 7 the fourth.
        return seats[static_cast<size_t>(std::clamp(seat, 1, 4) - 1)];
    }
    QString BoardsAtTable(int table, int round) const override
    {
        return view_.BoardsAtTable(table, round).ToPrettyString();
    }
    bool usingSharedBoards(int table, int round) const override
    {
        return full_ && full_->usingSharedBoards(table, round);
    }
    int GetFirstIncompleteRoundAtTable(int table) const override
    {
        static const ExpectedResults kNoneExpected;
        // Asked for at each call, so a list the session gains or replaces later is used without a
        // new adapter. With no list, the empty one stands in because the movement takes a
        // reference.
        const ExpectedResults* expected = host_.Expected();
        return full_ ? full_->GetFirstIncompleteRoundAtTable(table, expected ? *expected : kNoneExpected) : 1;
    }
    std::vector<TrickpostSeatedCompetitor> AllCompetitorsInMovement() const override
    {
        CompetitorIDCollection collection;
        if (full_)
            collection = full_->AllCompetitorsInMovement();
        else
            view_.AddCompetitorsToCollection(collection);
        std::vector<TrickpostSeatedCompetitor> seated;
        for (const cCompetitorID& id : collection.items())
            seated.push_back({id.SectionAndNumber(), id.EW()});
        return seated;
    }

private:
    MovementView& view_;
    cMovement* full_;
    const EventTrickpostHost& host_;
};

EventTrickpostHost::EventTrickpostHost(cCompetition& competition, cResult& results, const ScoringEnv& env,
                                       Membership* membership)
    : competition_(competition), results_(results), env_(env), membership_(membership)
{}

// Defined here, where MovementAdapter is complete: the map's unique_ptr cannot delete a type that
// is only declared, as it is in the header.
EventTrickpostHost::~EventTrickpostHost() = default;

QDate EventTrickpostHost::CompetitionDate() const
{
    return competition_.compDate();
}

QString EventTrickpostHost::CompetitionName() const
{
    return competition_.Name();
}

qint16 EventTrickpostHost::CurrentSession() const
{
    return competition_.CurrentSession();
}

qint16 EventTrickpostHost::NumberOfSections() const
{
    return competition_.NumberOfSections(competition_.CurrentSession());
}

bool EventTrickpostHost::Individual() const
{
    return competition_.Individual();
}

bool EventTrickpostHost::Teams() const
{
    return competition_.IsTeams();
}

bool EventTrickpostHost::ForcedMitchell() const
{
    return competition_.ForcedMitchell();
}

bool EventTrickpostHost::Swiss() const
{
    return competition_.IsSwiss();
}

bool EventTrickpostHost::SwissLastRound() const
{
    return competition_.SwissLastRound;
}

ScoringMethod EventTrickpostHost::Scoring() const
{
    return results_.Scoring();
}

int EventTrickpostHost::IMPCalculationMethod() const
{
    return results_.IMPCalculationMethod();
}

const TrickpostMovement* EventTrickpostHost::Movement(int section, int session) const
{
    // The session is tested first, so the section count is asked only for a session that exists.
    if (section < 1 || session < 1 || session > competition_.NumberOfSessions()
        || section > competition_.NumberOfSections(static_cast<qint16>(session))) {
        return nullptr;
    }
    MovementView* movement = competition_.GetMovement(section, session).get();
    auto& adapter = movements_[{section, session}];
    if (!movement) {
        adapter.reset();
        return nullptr;
    }
    // An adapter holds a reference to its movement, so one made for a different object is
    // replaced. While the movement stays the same, repeated calls return the same pointer. The
    // host owns it, and a later call for this section and session may destroy it if the movement
    // has changed or gone.
    if (!adapter || adapter->movement() != movement)
        adapter = std::make_unique<MovementAdapter>(*movement, *this);
    return adapter.get();
}

int EventTrickpostHost::TeamContaining(int competitorNumber) const
{
    const TeamPtr team = competition_.FindTeamContaining(competitorNumber);
    // Zero means that no team contains the competitor.
    return team ? team->TeamNo() : 0;
}

std::optional<std::array<TrickpostPlayer, 2>> EventTrickpostHost::CompetitorPlayers(int number, bool ew) const
{
    const CompetitorPtr competitor = results_.GetCompetitor(number, ew);
    if (!competitor)
        return std::nullopt;
    // The flag given to EBUNumber picks the player: false for the first, true for the second.
    return std::array<TrickpostPlayer, 2>{
        TrickpostPlayer{competitor->Player1ID(), competitor->EBUNumber(false), competitor->Player1Name},
        TrickpostPlayer{competitor->Player2ID(), competitor->EBUNumber(true), competitor->Player2Name}};
}

std::vector<cBoard*> EventTrickpostHost::CurrentSessionBoards()
{
    std::vector<cBoard*> boards;
    cBoardIndex index(env_);
    for (cBoard* board = index.BOF(CurrentSession(), false, 0, 0, 0, false); !index.AtEOF();
         board = index.NextBoard()) {
        // A null board is skipped and does not end the walk; only AtEOF does that.
        if (!board)
            continue;
        boards.push_back(board);
    }
    return boards;
}

std::optional<std::vector<cRankingListStrings>> EventTrickpostHost::RankingList(bool ew)
{
    return results_.GetRankingListStrings(ew);
}

}  // namespace qm
