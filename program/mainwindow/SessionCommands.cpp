#include "program/mainwindow/SessionCommands.h"

#include "platform/Interaction.h"
#include "program/competition/Competitor.h"
#include "program/competition/RankingData.h"
#include "program/competition/Result.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/Text.h"
#include "program/mainwindow/CommandContext.h"
#include "program/mainwindow/EventPanes.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/MenuModel.h"
#include "program/mainwindow/MovementCommands.h"
#include "program/mainwindow/MovementDialogs.h"
#include "program/mainwindow/MainState.h"
#include "program/movements/Movement.h"

#include <algorithm>
#include <set>

namespace qm {

namespace {

const QString kSessionCommandsBlankLine = QStringLiteral("\n\n");

}  // namespace

std::vector<int> DrawNextRound(const std::vector<int>& ranking, const TeamMeetings& met, int maxRematches)
{
    std::vector<int> draw;
    draw.reserve(ranking.size());
    std::vector<bool> taken(ranking.size(), false);
    size_t remaining = ranking.size();
    size_t next = 0;  // the best-ranked team still unpaired
    while (remaining > 3) {
        while (taken[next])
            ++next;
        const int leader = ranking[next];
        taken[next] = true;
        draw.push_back(leader);
        size_t best = ranking.size();
        size_t opponent = ranking.size();
        for (size_t i = next + 1; i < ranking.size(); ++i) {
            if (taken[i])
                continue;
            if (best == ranking.size())
                best = i;
            if (met.Count(leader, ranking[i]) <= maxRematches) {
                opponent = i;
                break;
            }
        }
        if (opponent == ranking.size())
            opponent = best;
        taken[opponent] = true;
        draw.push_back(ranking[opponent]);
        remaining -= 2;
    }
    for (size_t i = next; i < ranking.size(); ++i)
        if (!taken[i])
            draw.push_back(ranking[i]);
    return draw;
}

int SessionCommands::NextFirstBoard(int firstBoard, int totalBoards, int boardsPerBox)
{
    const int next = firstBoard + totalBoards;
    return next + totalBoards - 1 > boardsPerBox ? 1 : next;
}

void SessionCommands::RegisterCommands(MenuBarModel& menus)
{
    CommandRegistry& commands = menus.commands;
    // A teams event's next session is drawn in the teams wizard; a Swiss pairs
    // event's is seeded from the ranking by the movement.
    const auto addable = [this] {
        if (!context_.HasEvent())
            return false;
        const cCompetition& competition = context_.Event().competition;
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
    const auto* first =
        dynamic_cast<const cMovement*>(competition.GetMovement(1, competition.NumberOfSessions()).get());
    const std::optional<int> boards = host_.Dialogs().MatchLength(first ? first->TotalBoards() : 0);
    if (boards)
        AddNewSession(*boards);
}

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

void SessionCommands::AddNewSession(int boardsPerMatch)
{
    EventModel& event = context_.Event();
    cCompetition& competition = event.competition;
    Prompter& prompter = context_.prompter();
    const int current = event.result.CurrentSession();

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
    session->SessionNo = last + 1;
    session->SetNumberOfSections(competition.NumberOfSections(static_cast<qint16>(last)));
    std::vector<std::shared_ptr<cMovement>> copies;
    for (int k = 1; k <= session->NumberOfSections(); ++k) {
        const auto* source = dynamic_cast<const cMovement*>(competition.GetMovement(k, last).get());
        if (!source)
            continue;
        std::shared_ptr<cMovement> copy = source->CloneMovement();
        copy->SetSectionNo(k);
        copy->SetSessionNo(last + 1);
        if (copy->IsSwissPairs() && !copy->UsesMultipleBoxes())
            copy->SetFirstBoardNo(NextFirstBoard(copy->FirstBoardNo(), copy->TotalBoards(), copy->BoardsPerBox()));
        if (boardsPerMatch > 0 && competition.IsSwiss())
            copy->SetTotalBoards(boardsPerMatch);
        session->Section(k).SetMovement(copy);
        copies.push_back(copy);
    }

    // No is the default of the unfinished-session questions.
    const int defaultButton = title == QStringLiteral("Multi-session warning") ? 1 : 2;
    if (!warning.isEmpty()
        && prompter.ask(title, warning, MsgIcon::Question, MsgButtons::YesNo, defaultButton) != MsgAnswer::Yes)
        return;

    if (competition.IsTeams()) {
        if (!DrawTeamsSession(session, current, boardsPerMatch))
            return;
    } else {
        SessionPtr attached = session;
        competition.AddSession(attached);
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

    host_.EnableSessionDelete(!competition.IsSwiss());
    host_.CompetitionFormatChange();
    host_.MovementSectionsChanged();
}

bool SessionCommands::DrawTeamsSession(const std::shared_ptr<cSessionInfo>& session, int shown, int boardsPerMatch)
{
    EventModel& event = context_.Event();
    cCompetition& competition = event.competition;
    const int last = competition.NumberOfSessions();
    const bool swiss = competition.IsSwiss();
    // The draw follows the ranking after the last session, so that is the one scored.
    event.result.SetCurrentSession(last);
    bool ranked = false;
    try {
        ranked = EventScoring(host_.program).ScoreUp();
    } catch (const Error&) {
        if (!swiss) {
            host_.mnuSessionSelect_Click(shown);
            throw;
        }
    }
    const std::shared_ptr<RankingPool> ranking = event.result.RankingList(last, true, false, true);
    if (swiss && (!ranked || !ranking || ranking->size() < 2)) {
        host_.mnuSessionSelect_Click(shown);
        context_.prompter().warn(QStringLiteral("Previous Session not Scored"),
                                 QStringLiteral("You cannot start a new Swiss Teams session until you have sufficient "
                                                "results recorded to rank the teams"));
        return false;
    }

    SessionPtr attached = session;
    competition.AddSession(attached);
    for (int section = 1; section <= attached->NumberOfSections(); ++section) {
        const auto* previous = dynamic_cast<const cMovement*>(competition.GetMovement(section, last).get());
        const int boards = boardsPerMatch > 0 ? boardsPerMatch : previous ? previous->TotalBoards() : 0;
        const std::optional<cTeamMovementInitialiser> accepted =
            host_.Wizard()->RunTeamsWizard(MakeNextRoundDraw(section), last + 1, section, boards, false);
        if (!accepted) {
            competition.UndoAddSession();
            return false;
        }
        competition.SetMovement(section, last + 1, movements_.MovementFromDraw(*accepted));
    }
    return true;
}

std::vector<int> SessionCommands::RankedTeamMembers(int section) const
{
    const EventModel& event = context_.Event();
    const cCompetition& competition = event.competition;
    const int session = event.result.CurrentSession();
    std::vector<int> members;
    const std::shared_ptr<RankingPool> ranking = event.result.RankingList(session, true, false, true);
    if (!ranking)
        return members;
    const std::vector<TeamPtr> teams = competition.TeamsInSection(session, section);
    std::set<int> inSection;
    for (const TeamPtr& team : teams)
        inSection.insert(team->TeamNo());
    const auto* movement = dynamic_cast<const cMovement*>(competition.GetMovement(1, session).get());
    const bool longThreesomes = movement && movement->LongThreesomes;
    std::set<int> drawn;
    for (const CompetitorPtr& competitor : *ranking) {
        const TeamPtr team = competition.FindTeamContaining(competitor->SectionAndNumber);
        if (!team || !inSection.contains(team->TeamNo()) || !drawn.insert(team->TeamNo()).second)
            continue;
        // A team still in a threesome spanning two sessions plays on in it.
        if (longThreesomes) {
            const RankingDataPtr record = competitor->RankingScore(session);
            if (record && record->MatchResults && record->MatchResults->size() >= 2)
                continue;
        }
        members.push_back(competitor->SectionAndNumber);
    }
    // A team without a result yet is not ranked; it is drawn after the ranked ones.
    for (const TeamPtr& team : teams) {
        const cIntegerList numbers = team->MemberNumbers();
        if (!drawn.contains(team->TeamNo()) && numbers.Count() > 0)
            members.push_back(numbers.Item(1));
    }
    return members;
}

cTeamMovementInitialiser SessionCommands::MakeNextRoundDraw(int section) const
{
    const EventModel& event = context_.Event();
    const cCompetition& competition = event.competition;
    const int session = event.result.CurrentSession();
    const std::vector<int> members = RankedTeamMembers(section);
    std::vector<int> ranking;
    std::unordered_map<int, int> memberOfTeam;
    for (const int member : members) {
        const int team = competition.FindTeamContaining(member)->TeamNo();
        ranking.push_back(team);
        memberOfTeam[team] = member;
    }
    TeamMeetings met;
    for (int s = 1; s <= session; ++s) {
        const auto* movement = dynamic_cast<const cMovement*>(competition.GetMovement(section, s).get());
        if (!movement)
            continue;
        for (size_t a = 0; a < ranking.size(); ++a)
            for (size_t b = a + 1; b < ranking.size(); ++b)
                if (movement->TeamsHavePlayed(ranking[a], ranking[b]))
                    met.Add(ranking[a], ranking[b]);
    }
    std::vector<int> ordered;
    for (const int team : DrawNextRound(ranking, met, competition.SwissTeamsMaxRematches))
        ordered.push_back(memberOfTeam[team]);

    cTeamMovementInitialiser draw;
    draw.SessionNo = session + 1;
    draw.SectionNo = section;
    // Without a ranking the teams meet in number order.
    draw.SetToDefault(competition, competition.DefaultRoundsPerMatch(-1), false, ordered);
    return draw;
}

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
    if (event.competition.NumberOfSessions() < 2)
        return;
    event.DropLastSession();
    host_.EnableSessionDelete(false);
    host_.CompetitionFormatChange();
    host_.MovementSectionsChanged();
    emit context_.notifier().resultsChanged();
    emit context_.notifier().scoringWanted();
}

}  // namespace qm
