/*
 * Adds and removes an event's sessions and draws the next round for teams. Both new-session
 * commands meet in AddNewSession, which makes its refusals, builds a detached copy of the last
 * session's movements, asks about unfinished play and then attaches the copy: teams settle it in
 * the wizard, other events in the sections review. Cancelling either detaches it again. The teams
 * path first makes the last session current, because the drawing methods read the current session
 * from the event. Menus and panes are told once the new session stands.
 */
#include "program/mainwindow/SessionCommands.h"

#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/competition/Competitor.h"
#include "program/competition/RankingData.h"
#include "program/competition/Result.h"
#include "program/competition/Sections.h"
#include "program/competition/Team.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/Text.h"
#include "program/mainwindow/CommandContext.h"
#include "program/mainwindow/EventScoring.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/MenuModel.h"
#include "program/mainwindow/MovementCommands.h"
#include "program/mainwindow/MovementDialogs.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/movements/Movement.h"

#include <algorithm>
#include <optional>
#include <set>

namespace qm {

namespace {

const QString kSessionCommandsBlankLine = QStringLiteral("\n\n");

// The teams as they stand before the teams wizard opens, put back when it is
// cancelled: the list, each team's name and members, and the numbering that decides
// the members. The team objects themselves stay, for whatever holds them.
class TeamsBeforeWizard {
public:
    // Copying the list keeps the same team objects, and the wizard may change their names and
    // members. The contents therefore go into separate teams, one per entry and in list order,
    // which PutBack relies on to match them by index.
    explicit TeamsBeforeWizard(cCompetition& competition)
        : competition_(competition), list_(competition.AllTeams), forced_(competition.ForcedMitchell())
    {
        for (const TeamPtr& team : list_) {
            TeamPtr copy = competition.NewTeam();
            copy->CopyNameAndMembers(*team);
            copies_.push_back(std::move(copy));
        }
    }

    // Meant to run after the new session is detached. Restoring the list drops a team the wizard
    // added and brings back one it withdrew, as the same object as before. The numbering mode goes
    // back before the members it governs, and the membership change is announced last, when list,
    // names and members agree again.
    void PutBack()
    {
        competition_.SetForcedMitchell(forced_);
        competition_.AllTeams = list_;
        for (size_t i = 0; i < copies_.size(); ++i)
            list_.items()[i]->CopyNameAndMembers(*copies_[i]);
        competition_.TeamMembershipChanged();
    }

private:
    cCompetition& competition_;
    KeyedList<TeamPtr> list_;
    bool forced_;
    std::vector<TeamPtr> copies_;
};

}  // namespace

// With 32 boards in the box, a match of 8 from board 17 followed by another 8 gives 25, since 25 +
// 8 - 1 = 32 still fits. If 9 boards are coming, the last would be 33, so the result is 1.
int SessionCommands::NextFirstBoard(int firstBoard, int playedBoards, int comingBoards, int boardsPerBox)
{
    const int next = firstBoard + playedBoards;
    return next + comingBoards - 1 > boardsPerBox ? 1 : next;
}

int SessionCommands::PlayableMatchLength(const cMovement& movement, int boardsPerMatch)
{
    if (!movement.usesSwissTriples())
        return boardsPerMatch;
    // Integer division rounds down to a multiple of 3: 8 boards become 6 and 10 become 9. A length
    // of 2 would come out as 0, so the lower bound makes it 3.
    return std::max(3, boardsPerMatch / 3 * 3);
}

// The commands keep this object and, for New Session, the menu model by reference, so both must
// outlive the registered commands.
void SessionCommands::RegisterCommands(MenuBarModel& menus)
{
    CommandRegistry& commands = menus.commands;
    // A teams event's next session is drawn in the teams wizard; a Swiss pairs
    // event's is seeded from the ranking by the movement.
    const auto addable = [this] {
        if (!context_.HasEvent())
            return false;
        const cCompetition& competition = context_.Event().competition;
        // DrawTeamsSession uses the wizard without testing it for null, and Swiss pairs are seeded
        // through the dialogs. These conditions are the preconditions of AddNewSession for the two
        // kinds of event.
        if (competition.IsTeams())
            return host_.Wizard() != nullptr;
        return !competition.IsSwissPairs() || host_.DialogsConnected();
    };
    commands.Register({QStringLiteral("mnuNewSession"), QStringLiteral("New Session"), addable,
                       [this, &menus] { NewSession(menus); }});
    // A different match length serves Swiss events, pairs or teams, however the event
    // became Swiss; in another event the item says so.
    if (host_.DialogsConnected())
        commands.Register({QStringLiteral("mnuNewSessionLength"), QStringLiteral("New Session"), addable,
                           [this] { NewSessionDifferentMatchLength(); }});
    commands.Register(
        {QStringLiteral("mnuDeleteSession"), QStringLiteral("Delete Session"), {}, [this] { DeleteSession(); }});
    RegisterSessionSelect(commands, 1);
}

// The session number is captured by value, so an item keeps its own session however the menu
// grows; session 3 registers as mnuSessionSelect3.
void SessionCommands::RegisterSessionSelect(CommandRegistry& commands, int session)
{
    commands.Register(
        {QStringLiteral("mnuSessionSelect%1").arg(session), QStringLiteral("Select Session"), {}, [this, session] {
             host_.mnuSessionSelect_Click(session);
         }});
}

void SessionCommands::NewSession(MenuBarModel& menus)
{
    menus.Item(QStringLiteral("mnuViewBoards")).checked = true;
    AddNewSession(-1);
}

void SessionCommands::NewSessionDifferentMatchLength()
{
    const cCompetition& competition = context_.Event().competition;
    if (!competition.IsSwiss()) {
        context_.NotSupported(
            QStringLiteral("A new session with a different match length is for Swiss events only.\n\n"
                           "Use New Session to add a session to this event."));
        return;
    }
    // The length offered in the dialog comes from section 1 of the last session, or is 0 when that
    // section holds no cMovement. The answer is applied to the other sections too. Cancelling adds
    // nothing.
    const auto* first =
        dynamic_cast<const cMovement*>(competition.GetMovement(1, competition.NumberOfSessions()).get());
    const std::optional<int> boards = host_.Dialogs().MatchLength(first ? first->TotalBoards() : 0);
    if (boards)
        AddNewSession(*boards);
}

// Returns the question and writes its title through the reference; title is left untouched when
// the result is empty. Missing scores in the last session take precedence over open long
// threesomes, which are reported against the session before it because they began there. The
// wireless warning comes up only if neither applies, and only while the event has one session, so
// it accompanies the step from one session to two.
QString SessionCommands::UnfinishedWarning(int last, QString& title) const
{
    const cCompetition& competition = context_.Event().competition;
    bool threesomesOpen = false;
    const bool complete = competition.SessionComplete(last, threesomesOpen);
    QString text;
    if (!complete)
        text = competition.IsSwiss()
                   ? QStringLiteral("There are still scores missing for the previous session.")
                   : QStringLiteral("There are still scores missing for the ") + SessionTitle(last, false);
    else if (threesomesOpen)
        text = QStringLiteral("There are still scores missing for long threesomes ")
               + (competition.IsSwiss() ? QStringLiteral("started in the previous session.")
                                        : QStringLiteral("started in the ") + SessionTitle(last - 1, false));
    if (!text.isEmpty()) {
        title = QStringLiteral("Previous Session(s) not Finished");
        return text + kSessionCommandsBlankLine
               + QStringLiteral(
                   "Are you sure you wish to move on to the next session before the earlier one  has "
                   "completed?");
    }
    if (competition.NumberOfSessions() == 1 && host_.MovementsHost().ConnectedToBridgematePro()
        && !competition.IsSwiss()) {
        title = QStringLiteral("Multi-session warning");
        return QStringLiteral(
                   "Note that once you start a new session you will not be able to change the movement "
                   "information for any previous sessions already programmed into the wireless scoring "
                   "system.")
               + kSessionCommandsBlankLine + QStringLiteral("Are you sure you wish to continue?");
    }
    return QString();
}

// The refusals come before any change to the event. The session is then built detached, so
// answering No to the warning needs no undoing. After AddSession, a cancelled review has to call
// UndoAddSession, and DrawTeamsSession does the same for teams.
void SessionCommands::AddNewSession(int boardsPerMatch)
{
    EventModel& event = context_.Event();
    cCompetition& competition = event.competition;
    Prompter& prompter = context_.prompter();
    host_.program.trace.TraceLine(QStringLiteral("Adding session to Bridgemate"));
    const int current = event.result.CurrentSession();

    // Refused before anything else is asked: the event could not be saved.
    try {
        CheckSessionCount(competition.NumberOfSessions() + 1, QStringLiteral("frmMain"));
    } catch (const Error& full) {
        prompter.warn(QStringLiteral("Too Many Sessions"), full.description());
        return;
    }
    if (!movements_.RequireFullCard(QStringLiteral("You must select a default full movement card for the current "
                                                   "session before you can add new sessions")))
        return;
    const QString unsupported = QStringLiteral("Unsupported Competition Type");
    if (competition.Individual()) {
        prompter.warn(unsupported,
                      QStringLiteral("Quillmark does not currently support multi-session individual tournaments"));
        return;
    }
    if (competition.ForcedMitchell()) {
        prompter.warn(unsupported, QStringLiteral("You cannot have a multi-session tournament if the NS and EW pairs "
                                                  "are using the same pair numbers."));
        return;
    }
    // This tests the session being shown, which need not be the last one. A teams event is scored
    // and ranked again on its last session in DrawTeamsSession.
    const auto ranking = event.result.RankingList(current, false, false, false);
    if (!ranking || ranking->empty()) {
        prompter.warn(QStringLiteral("Please Score Current Session"),
                      QStringLiteral("You cannot start a new session until you have entered sufficient results to "
                                     "calculate a ranking for the current session."));
        return;
    }

    const int last = competition.NumberOfSessions();
    QString title;
    const QString warning = UnfinishedWarning(last, title);

    // The new session, not yet attached: a copy of each section's movement.
    auto session = std::make_shared<cSessionInfo>();
    // The new session takes its number and its section count from the last session, whichever
    // session is on view. A section whose movement is not a cMovement is skipped below and gets no
    // movement here.
    session->SessionNo = last + 1;
    session->SetNumberOfSections(competition.NumberOfSections(static_cast<qint16>(last)));
    std::vector<std::shared_ptr<cMovement>> copies;
    for (int k = 1; k <= session->NumberOfSections(); ++k) {
        const auto* source = dynamic_cast<const cMovement*>(competition.GetMovement(k, last).get());
        if (!source)
            continue;
        // Cloning keeps the changes to numbers, match length and first board away from the last
        // session, whose results still depend on its own movement.
        std::shared_ptr<cMovement> copy = source->CloneMovement();
        copy->SetSectionNo(k);
        copy->SetSessionNo(last + 1);
        // Read before the length is changed, because the next first board depends on the boards
        // already played. From board 1 with 8 played and a new length of 6, the next match starts
        // at 9; using the new length would give 7 and repeat boards 7 and 8.
        const int played = copy->TotalBoards();
        if (boardsPerMatch > 0 && competition.IsSwiss())
            copy->SetTotalBoards(PlayableMatchLength(*copy, boardsPerMatch));
        // A movement using multiple boxes keeps its first board number. The advance within one box
        // applies to Swiss pairs alone.
        if (copy->IsSwissPairs() && !copy->UsesMultipleBoxes())
            copy->SetFirstBoardNo(
                NextFirstBoard(copy->FirstBoardNo(), played, copy->TotalBoards(), copy->BoardsPerBox()));
        session->Section(k).SetMovement(copy);
        copies.push_back(copy);
    }

    // No is the default of the unfinished-session questions.
    const int defaultButton = title == QStringLiteral("Multi-session warning") ? 1 : 2;
    if (!warning.isEmpty()
        && prompter.ask(title, warning, MsgIcon::Question, MsgButtons::YesNo, defaultButton) != MsgAnswer::Yes)
        return;

    // For teams the copied movements are placeholders: DrawTeamsSession replaces them section by
    // section with the accepted draws. For other events the copies themselves are what the review
    // shows and the session keeps.
    if (competition.IsTeams()) {
        if (!DrawTeamsSession(session, current, boardsPerMatch))
            return;
    } else {
        SessionPtr attached = session;
        competition.AddSession(attached);
        // Seeding follows attachment and precedes the review, so the user reviews the seeded
        // movement. A cancelled review discards the seeding along with the session.
        for (const std::shared_ptr<cMovement>& copy : copies)
            if (copy->IsSwissPairs())
                host_.Dialogs().SeedFromRanking(*copy);
        const std::optional<cIntegerList> reviewed =
            host_.Sections().Review(competition.IsSwissPairs(), last + 1, true);
        if (!reviewed) {
            competition.UndoAddSession();
            return;
        }
    }

    // Deleting the last session is offered after adding one to a non-Swiss event and withdrawn
    // after adding one to a Swiss event.
    host_.EnableSessionDelete(!competition.IsSwiss());
    // The optional keeps the hold alive until the function returns, so the busy pointer also
    // covers the wireless command. A hold declared inside the if would end at once.
    std::optional<BusyPointerHold> busy;
    if (host_.busyPointer)
        busy.emplace(*host_.busyPointer);
    host_.CompetitionFormatChange();
    host_.MovementSectionsChanged();
    // A Swiss session's draw is known only now: the tables running the event learn
    // of it at once.
    if (competition.IsSwiss() && host_.MovementsHost().ConnectedToBridgematePro())
        if (const MenuCommand* wireless = host_.Menus.commands.Find(QStringLiteral("mnuAddSessionBridgemate")))
            wireless->run();
}

// Returns true with the session attached and a drawn movement in its sections. shown is the
// session on view before the call, selected again when scoring fails or the ranking is too short.
bool SessionCommands::DrawTeamsSession(const std::shared_ptr<cSessionInfo>& session, int shown, int boardsPerMatch)
{
    EventModel& event = context_.Event();
    cCompetition& competition = event.competition;
    const int last = competition.NumberOfSessions();
    const bool swiss = competition.IsSwiss();
    // The draw follows the ranking after the last session, so that is the one scored.
    event.result.SetCurrentSession(last);
    bool ranked = false;
    // In a Swiss event a scoring error leaves ranked false and leads to the warning below, since
    // the draw cannot do without a ranking. In other teams events the error goes on to the caller
    // after the view is restored, while a plain false from ScoreUp does not stop the draw.
    try {
        ranked = EventScoring(host_.program).ScoreUp();
    } catch (const Error&) {
        if (!swiss) {
            host_.mnuSessionSelect_Click(shown);
            throw;
        }
    }
    const std::shared_ptr<RankingPool> ranking = event.result.RankingList(last, true, false, true);
    // Two ranked entries are the minimum, as one alone has nobody to meet.
    if (swiss && (!ranked || !ranking || ranking->size() < 2)) {
        host_.mnuSessionSelect_Click(shown);
        context_.prompter().warn(QStringLiteral("Previous Session not Scored"),
                                 QStringLiteral("You cannot start a new Swiss Teams session until you have sufficient "
                                                "results recorded to rank the teams"));
        return false;
    }

    // Cancel leaves the event as it was, teams added or withdrawn in the wizard too.
    TeamsBeforeWizard before(competition);
    SessionPtr attached = session;
    competition.AddSession(attached);
    for (int section = 1; section <= attached->NumberOfSections(); ++section) {
        const auto* previous = dynamic_cast<const cMovement*>(competition.GetMovement(section, last).get());
        // A requested length wins; otherwise the section's movement in the last session supplies
        // it, and 0 is passed when there is none. If 7 is requested and the last session had 8,
        // the wizard starts from 7.
        const int boards = boardsPerMatch > 0 ? boardsPerMatch : previous ? previous->DrawBoardsPerMatch() : 0;
        // The draw is made inside the loop, so a later section is drawn from the teams as the
        // earlier wizards left them.
        const std::optional<cTeamMovementInitialiser> accepted =
            host_.Wizard()->RunTeamsWizard(MakeNextRoundDraw(section), last + 1, section, boards, false);
        if (!accepted) {
            competition.UndoAddSession();
            before.PutBack();
            return false;
        }
        competition.SetMovement(section, last + 1, movements_.MovementFromDraw(*accepted));
    }
    return true;
}

// Builds the list in two passes through take, which admits a team that belongs to this section,
// plays in this session and is not held in an open threesome. reserved is appended to, not
// cleared, so the caller should pass it empty.
std::vector<int> SessionCommands::RankedTeams(int section, std::vector<int>& reserved) const
{
    const EventModel& event = context_.Event();
    const cCompetition& competition = event.competition;
    const int session = event.result.CurrentSession();
    // A threesome of long matches with boards still to play goes on at its own
    // tables; one that has finished is over, and its teams are drawn again.
    const auto* movement = dynamic_cast<const cMovement*>(competition.GetMovement(section, session).get());
    std::set<int> goingOn;
    // If table 5 seats an unfinished long threesome, 5 goes to reserved and its three teams to
    // goingOn. The two belong together: the teams stay out of the draw and their table is kept
    // from it.
    if (movement && movement->LongThreesomes && !event.result.ThreesomesCompleted(section, session)) {
        for (int t = 1; t <= movement->MaxTableNo(); ++t)
            if (movement->IsTeamsThreesome(t))
                reserved.push_back(t);
        for (const TeamPtr& team : competition.TeamsInSection(session, section))
            if (movement->SeatsTeamInThreesome(team->TeamNo()))
                goingOn.insert(team->TeamNo());
    }
    std::set<int> drawn;
    std::vector<int> teams;
    const auto take = [&](const TeamPtr& team) {
        if (team && competition.GetTeamsSection(team->TeamNo(), session) == section
            && competition.TeamPlaysInSession(team->TeamNo(), session) && !goingOn.contains(team->TeamNo())
            && drawn.insert(team->TeamNo()).second)
            teams.push_back(team->TeamNo());
    };
    if (const std::shared_ptr<RankingPool> ranking = event.result.RankingList(session, true, false, true))
        for (const CompetitorPtr& competitor : *ranking)
            take(competition.FindTeamContaining(competitor->SectionAndNumber));
    // A team without a result yet is not ranked; it is drawn after the ranked ones.
    for (const TeamPtr& team : competition.TeamsInSection(session, section))
        take(team);
    return teams;
}

// Relies on the event's current session being the one just played: the draw is numbered one
// higher, and earlier meetings are gathered from session 1 up to it.
cTeamMovementInitialiser SessionCommands::MakeNextRoundDraw(int section) const
{
    const EventModel& event = context_.Event();
    const cCompetition& competition = event.competition;
    const int session = event.result.CurrentSession();
    SwissDrawBasis basis;
    basis.ranking = RankedTeams(section, basis.reservedTables);
    basis.maxRematches = competition.SwissTeamsMaxRematches;
    for (int s = 1; s <= session; ++s) {
        const auto* movement = dynamic_cast<const cMovement*>(competition.GetMovement(section, s).get());
        if (!movement)
            continue;
        for (size_t a = 0; a < basis.ranking.size(); ++a) {
            // A threesome's place goes round: the draw spreads it over the teams.
            if (movement->MatchPlay() && movement->SeatsTeamInThreesome(basis.ranking[a]))
                basis.met.AddThreesome(basis.ranking[a]);
            // Starting b after a looks at each pair once per session: four teams give 3 + 2 + 1 =
            // 6 pairs. Teams that met in sessions 1 and 3 are added twice, which is what the limit
            // on rematches needs to count.
            for (size_t b = a + 1; b < basis.ranking.size(); ++b)
                if (movement->TeamsHavePlayed(basis.ranking[a], basis.ranking[b]))
                    basis.met.Add(basis.ranking[a], basis.ranking[b]);
        }
    }
    cTeamMovementInitialiser draw;
    draw.SessionNo = session + 1;
    draw.SectionNo = section;
    const int rounds = competition.DefaultRoundsPerMatch(-1);
    // A session that is no match play is drawn as it always was, without a basis: a
    // round robin seats every team of the section whatever the draw, and the wizard
    // opens on the round robin the event plays.
    const MovementPtr& current = competition.GetMovement(section, session);
    if (current && !current->MatchPlay()) {
        std::vector<int> members;
        // The draw's order of teams is turned into member numbers, with a team's first member
        // standing for it. A team that cannot be found or has no members is left out.
        for (const int team : DrawNextRound(basis.ranking, basis.met, basis.maxRematches))
            if (const TeamPtr held = competition.Team(team); held && held->MemberNumbers().Count() > 0)
                members.push_back(held->MemberNumbers().Item(1));
        draw.SetToDefault(competition, rounds, true, members);
        return draw;
    }
    // The basis is moved, so the local one must not be read afterwards. DrawFromBasis works from
    // the draw's own copy and has to come second.
    draw.Basis = std::move(basis);
    draw.DrawFromBasis(competition, rounds);
    return draw;
}

// With fewer than two sessions it returns without asking, so the event keeps its first session.
// The question opens with No as the default because the deletion cannot be undone.
void SessionCommands::DeleteSession()
{
    const int last = context_.Event().competition.NumberOfSessions();
    if (last < 2)
        return;
    const MsgAnswer answer =
        context_.prompter().ask(QStringLiteral("Confirm delete session %1").arg(last),
                                QStringLiteral("Are you sure you wish to delete session %1?").arg(last)
                                    + kSessionCommandsBlankLine + QStringLiteral("This action cannot be undone."),
                                MsgIcon::Question, MsgButtons::YesNo, 2);
    if (answer == MsgAnswer::Yes)
        DeleteLastSession();
}

void SessionCommands::DeleteLastSession()
{
    EventModel& event = context_.Event();
    // Repeated from DeleteSession because this method is public and can be called without the
    // question.
    if (event.competition.NumberOfSessions() < 2)
        return;
    event.DropLastSession();
    // Switched off after one deletion even if several sessions remain; AddNewSession can switch it
    // on again.
    host_.EnableSessionDelete(false);
    host_.CompetitionFormatChange();
    host_.MovementSectionsChanged();
    // The signals follow the removal and the menu updates, so listeners that read the event find
    // the session gone.
    emit context_.notifier().resultsChanged();
    emit context_.notifier().scoringWanted();
}

}  // namespace qm
