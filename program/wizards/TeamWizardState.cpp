/*
 * Holds the choices made while a teams movement is set up and applies each one to Draw, the
 * wizard's working copy. Initialise loads that copy; after it, a change passes through a check on
 * pair numbering where it could alter it, then updates the flags, the rounds per match and the
 * list of boards, in that order, because each step reads the one before. Choosing an entry from
 * the list redistributes the boards in Draw. Accept validates the result and stores the options
 * and box size, while the competition's ForcedMitchell setting is written as soon as a choice
 * changes it.
 */
#include "program/wizards/TeamWizardState.h"

#include "program/competition/Competition.h"
#include "program/competition/Sections.h"
#include "program/competition/Team.h"
#include "program/foundation/Registry.h"
#include "program/foundation/Text.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace qm {

namespace {

const QString kAvailableBoardsValue = QStringLiteral("Available Boards");
constexpr int kTeamWizardLowestBox = 24;
constexpr int kTeamWizardHighestBox = 99;
// Limits the boards each team plays, not the value stored with a list entry: in a round robin of
// five teams the entry for 72 boards has the value 90.
constexpr int kTeamWizardMostBoards = 72;
const QString kTeamWizardNumberingTitle = QStringLiteral("Same pair numbers needed");

}  // namespace

// The three references are kept for the object's whole life, so the competition, registry and
// prompter must outlive it.
TeamWizardState::TeamWizardState(cCompetition& competition, Registry& registry, Prompter& prompter)
    : competition_(competition), registry_(registry), prompter_(prompter)
{}

// The option ticks are not reset here, so they carry over from the last opening. Draw must be
// filled before the format and boards steps, since they count teams through it.
void TeamWizardState::Initialise(const cTeamMovementInitialiser& draw, int session, int section, int boardsPerMatch,
                                 bool namesOnly)
{
    NamesOnly = namesOnly;
    session_ = session;
    const QString teamsOf = QString::number(2 * competition_.PairsPerTeam());
    Caption = namesOnly ? QStringLiteral("Team Members and Selection (Teams of ") + teamsOf + QStringLiteral(").")
                        : QStringLiteral("Teams Movement Wizard (Teams of ") + teamsOf + QStringLiteral(").");
    cTeamMovementInitialiser start = draw.Clone();
    start.BoardsPerMatch = boardsPerMatch;
    // Kept apart from Draw.BoardsPerMatch, which is overwritten by whatever entry the list can
    // offer. The wish survives, so a later change of format or box size can come back to it.
    wantedBoards_ = boardsPerMatch;
    RoundsPerMatch = competition_.DefaultRoundsPerMatch(OptionsMask());
    Draw = start;
    DrawCaption = QStringLiteral("Draw for ") + SessionTitle(session, false).toLower() + u'.';
    // Stays true until Accept succeeds, so closing the wizard any other way counts as cancelling.
    Cancelled = true;
    // Recorded at opening so that MayLeave can tell teams already in the event from those added
    // during this opening, which may be dropped again.
    teamsBefore_.clear();
    for (const auto& team : competition_.AllTeams)
        teamsBefore_.push_back(team->TeamNo());
    // Several sections play one round robin.
    if (competition_.NumberOfSections(static_cast<qint16>(session)) < 2) {
        FormatEnabled = true;
    } else {
        RoundRobin = true;
        FormatEnabled = false;
    }
    ShownSection = 1;
    // Boxes hold 24 to 99 boards; a stored value outside that is brought inside it.
    HighestBoard = std::clamp<int>(
        registry_.GetRegLong(Hive::CurrentUser, kProgramKey, kAvailableBoardsValue, kTeamWizardLowestBox),
        kTeamWizardLowestBox, kTeamWizardHighestBox);
    // The format first: the window keeps its state between uses, and a round robin of
    // the last use is no format for two teams; the boards list follows the format.
    ShowFormatControls();
    FillBoardsPerMatch(Draw.Basis ? NumberOfTeams() : competition_.NumberOfTeams(session, section));
    // UseBoards has normally done this already, but it returns early when the list is empty; this
    // call distributes the boards in that case too.
    RedistributeBoards();
    if (namesOnly)
        return;
    // RoundRobin may still hold the last opening's format, and the draw's own format wins.
    // SelectFormat is called only on a difference because it can refuse with a message and refills
    // the list.
    if (FormatEnabled && RoundRobin != Draw.RoundRobin)
        SelectFormat(Draw.RoundRobin);
    ShowFormatChoice();
}

int TeamWizardState::NumberOfTeams() const
{
    return Draw.NumberOfTeams(competition_);
}

// Several bits stand for a tick that is off, so the default ticks in match play give 0. Turning
// LowerMove off and LongThreesomes on gives 1 + 32 = 33.
int TeamWizardState::OptionsMask() const
{
    int mask = 0;
    if (!LowerMove)
        mask |= 1;
    if (SingleSession)
        mask |= 2;
    // Bits 2 and 4 never occur together: 2 means SingleSession, 4 means neither SingleSession nor
    // AllPlayAll.
    if (!SingleSession && !AllPlayAll)
        mask |= 4;
    // One bit serves both formats, taken from RobinUp in a round robin and from MoveUp in match
    // play, so the mask can change with the format alone.
    if (RoundRobin ? !RobinUp : !MoveUp)
        mask |= 8;
    if (!MoveUp3)
        mask |= 16;
    if (LongThreesomes)
        mask |= 32;
    return mask;
}

int TeamWizardState::TeamsOfShownSection() const
{
    return Draw.Basis ? NumberOfTeams() : competition_.NumberOfTeams(session_, ShownSection);
}

std::vector<int> TeamWizardState::TeamList() const
{
    if (Draw.Basis)
        return Draw.TeamNumbers(competition_);
    // The section's own teams: a later section's are not numbered from 1.
    std::vector<int> teams;
    for (const TeamPtr& team : competition_.TeamsByNumber(session_, ShownSection))
        teams.push_back(team->TeamNo());
    return teams;
}

bool TeamWizardState::CanDropTeam(int team) const
{
    return Draw.CanDropTeam(competition_, team);
}

// Accepts 6, 8, 12, 14 and so on: 8 leaves 2 when divided by 6 and passes, while 10 leaves 4 and
// does not.
bool TeamWizardState::IsThurnerSize() const
{
    const int rest = TeamsOfShownSection() % 6;
    return rest == 0 || rest == 2;
}

// The tick stays set when the team count or format changes, so it counts only together with the
// other two conditions. Test this rather than Thurner when the movement itself depends on it.
bool TeamWizardState::IsThurner() const
{
    return RoundRobin && Thurner && IsThurnerSize();
}

// With three or more pairs a team the ticks have no say. Otherwise a round robin reads AllowSwitch
// and match play reads AllPlayAll, so a change of format can change the answer with no tick
// touched.
bool TeamWizardState::PairsMaySwitch() const
{
    if (competition_.PairsPerTeam() >= 3)
        return true;
    return RoundRobin ? AllowSwitch : AllPlayAll;
}

void TeamWizardState::SetForcedMitchell(bool value)
{
    // Pairs that may change direction are numbered together, the others by direction.
    if (competition_.ForcedMitchell() != value)
        competition_.SetForcedMitchell(value);
}

void TeamWizardState::SyncRobinUp()
{
    if (RoundRobin)
        RobinUp = Thurner;
}

// The rounds come first because in match play they are the step between the entries of the boards
// list.
void TeamWizardState::RecalculateRounds()
{
    RoundsPerMatch = competition_.DefaultRoundsPerMatch(OptionsMask());
    FillBoardsPerMatch(TeamsOfShownSection());
}

// Rebuilds the list and selects an entry. With match play and two rounds a match the entries run
// 2, 4, 6 up to 72; wanting 25 boards selects 24 if the boxes hold them.
void TeamWizardState::FillBoardsPerMatch(int teams)
{
    // A round robin plays a set against each other team; a match a set a round.
    const int step = std::max(RoundRobin ? teams - 1 : RoundsPerMatch, 1);
    // With a step of 1 the list starts at 2 boards, except that LongThreesomes lets it start at 1.
    const int first = step == 1 && !LongThreesomes ? 2 : step;
    // The four-team layout and a Thurner have a set for each round, which every team
    // plays: each team plays all the boards in circulation.
    const bool sharedSets = RoundRobin && (teams == 4 || IsThurner());
    BoardsList.clear();
    for (int b = first; b <= kTeamWizardMostBoards; b += step) {
        if (sharedSets) {
            BoardsList.push_back(
                {QString::number(b) + QStringLiteral(" (") + QString::number(b) + QStringLiteral(" in circulation)"),
                 b});
        } else if (RoundRobin) {
            // The value stored is the number in circulation, not the number played. With five
            // teams the step is 4, so 8 boards played give 8 / 4 + 8 = 10. The division is exact
            // because b is a multiple of step.
            const int circulating = RoundToInt16(static_cast<double>(b) / step + b);
            BoardsList.push_back({QString::number(b) + QStringLiteral(" (from ") + QString::number(circulating)
                                      + QStringLiteral(" in circulation)"),
                                  circulating});
        } else {
            BoardsList.push_back({QString::number(b), b});
        }
    }
    // The most boards up to those wanted that the boxes hold; when none fits, the most
    // up to those wanted, which OK refuses with its reason.
    int chosen = 0;
    std::optional<int> fitting;
    // Values rise through the list, so the last match found is the largest. When even the first
    // entry exceeds the boards wanted, chosen stays 0 and that first entry is used.
    for (int k = 0; k < static_cast<int>(BoardsList.size()); ++k) {
        const int boards = BoardsList[static_cast<size_t>(k)].value;
        if (boards > wantedBoards_)
            continue;
        chosen = k;
        if (BoardsFit(boards))
            fitting = k;
    }
    UseBoards(fitting.value_or(chosen));
}

// Tries the distribution on a copy of Draw and applies the same box test as BoardsPlayable. In a
// round robin it always agrees, so the box size does not steer that choice.
bool TeamWizardState::BoardsFit(int boards) const
{
    if (RoundRobin)
        return true;
    cTeamMovementInitialiser trial = Draw;
    trial.BoardsPerMatch = boards;
    trial.MaxBoardsPerBox = HighestBoard;
    trial.DistributeBoards(boards, RoundsPerMatch, LongThreesomes, HighestBoard);
    return trial.BoardsBeyondTheBox(RoundsPerMatch, LongThreesomes).isEmpty();
}

void TeamWizardState::ChooseBoards(int index)
{
    if (index < 0 || index >= static_cast<int>(BoardsList.size()))
        return;
    // The director's own choice stands, whether or not the boxes hold it.
    wantedBoards_ = BoardsList[static_cast<size_t>(index)].value;
    UseBoards(index);
}

// Leaves wantedBoards_ alone, unlike ChooseBoards, because the list also calls this with an entry
// that merely comes closest to the wish. An index outside the list, as with an empty list, changes
// nothing.
void TeamWizardState::UseBoards(int index)
{
    if (index < 0 || index >= static_cast<int>(BoardsList.size()))
        return;
    BoardsChosen = index;
    Draw.BoardsPerMatch = BoardsList[static_cast<size_t>(index)].value;
    RedistributeBoards();
}

void TeamWizardState::RedistributeBoards()
{
    Draw.DistributeBoards(Draw.BoardsPerMatch, RoundsPerMatch, LongThreesomes, HighestBoard);
}

void TeamWizardState::ShowFormatControls()
{
    if (NamesOnly)
        return;
    // Fewer than three teams cannot play a round robin, so the format falls back to match play
    // here, before the prompts below are chosen from it.
    if (NumberOfTeams() >= 3) {
        FormatEnabled = true;
    } else {
        RoundRobin = false;
        FormatEnabled = false;
    }
    if (RoundRobin) {
        BoardsPrompt = QStringLiteral("Total boards played by each team:");
        ThreesomesShown = false;
        ThurnerEnabled = IsThurnerSize();
    } else {
        BoardsPrompt = QStringLiteral("Boards per match:");
        ThreesomesShown = TeamsOfShownSection() % 2 == 1;
    }
}

// From four teams on the director chooses. Below that the count decides: two teams play a match
// and three a round robin, and SelectFormat is called when the current format differs.
void TeamWizardState::ShowFormatChoice()
{
    if (NamesOnly)
        return;
    const int teams = NumberOfTeams();
    if (teams >= 4) {
        FormatChoiceShown = true;
        return;
    }
    FormatChoiceShown = false;
    FormatText = teams == 2 ? QStringLiteral("Match Play") : QStringLiteral("Round Robin");
    if (RoundRobin != (teams != 2))
        SelectFormat(teams != 2);
}

void TeamWizardState::SelectFormat(bool roundRobin)
{
    // Checked before anything is changed, so a refusal leaves the flags, the list and the
    // competition as they were.
    if (!KeepsNumbering(NumberOfTeams(), roundRobin, AllPlayAll, AllowSwitch)) {
        RefuseNumberingChange(QStringLiteral("The format has not been changed."));
        return;
    }
    RoundRobin = roundRobin;
    // Whether a round robin's pairs may switch only decides their numbering: in a
    // later session it follows the numbering the event has.
    if (LaterSession() && RoundRobin && competition_.PairsPerTeam() < 3)
        AllowSwitch = !competition_.ForcedMitchell();
    ShowFormatControls();
    SyncRobinUp();
    // Must follow the AllowSwitch update above: PairsMaySwitch reads that tick, and a stale value
    // would flip the event's numbering in a later session.
    SetForcedMitchell(!PairsMaySwitch());
    FillBoardsPerMatch(NumberOfTeams());
}

bool TeamWizardState::MayLeave(int team) const
{
    // A later Swiss session's draw keeps a withdrawn team in the event for the
    // sessions it played; any other draw takes it out of the event altogether.
    if (!LaterSession() || Draw.Basis
        || std::find(teamsBefore_.begin(), teamsBefore_.end(), team) == teamsBefore_.end())
        return true;
    prompter_.warn(QStringLiteral("Drop team"),
                   QStringLiteral("Team %1 has played in an earlier session, and this session's draw seats every "
                                  "team of the event: the team cannot be dropped from it.")
                       .arg(team));
    return false;
}

bool TeamWizardState::LaterSession() const
{
    return session_ > 1;
}

// Takes the proposed values as arguments so callers can ask before changing anything. In a later
// session with ForcedMitchell off, match play without allPlayAll gives maySwitch false; !false
// differs from ForcedMitchell, so the change is refused.
bool TeamWizardState::KeepsNumbering(int teams, bool roundRobin, bool allPlayAll, bool allowSwitch) const
{
    if (!LaterSession() || competition_.PairsPerTeam() >= 3)
        return true;
    // Two teams play a match and three a round robin, whatever the options say.
    const bool robin = teams == 2 ? false : teams == 3 ? true : roundRobin;
    // A round robin adopts the numbering of an event with ForcedMitchell off even when allowSwitch
    // is false, just as SelectFormat then sets the tick.
    const bool maySwitch = robin ? allowSwitch || !competition_.ForcedMitchell() : allPlayAll;
    return !maySwitch == competition_.ForcedMitchell();
}

void TeamWizardState::RefuseNumberingChange(const QString& outcome) const
{
    prompter_.warn(kTeamWizardNumberingTitle,
                   QStringLiteral("The NS and EW pairs would then have to use the same pair numbers, which would give "
                                  "every team other members in the sessions already played. A multi-session "
                                  "tournament cannot do that.\n\n")
                       + outcome);
}

void TeamWizardState::SetSingleSession(bool on)
{
    SingleSession = on;
    if (on)
        AllPlayAll = false;
    RecalculateRounds();
}

void TeamWizardState::SetAllPlayAll(bool on)
{
    if (!KeepsNumbering(NumberOfTeams(), RoundRobin, on, AllowSwitch)) {
        RefuseNumberingChange(QStringLiteral("The option has not been changed."));
        return;
    }
    AllPlayAll = on;
    // Two pairs that keep their opponents all through play one round a match.
    if (on)
        SingleSession = false;
    else if (competition_.PairsPerTeam() == 2)
        SingleSession = true;
    RecalculateRounds();
    SetForcedMitchell(!PairsMaySwitch());
}

void TeamWizardState::SetLongThreesomes(bool on)
{
    LongThreesomes = on;
    RecalculateRounds();
}

// One tick drives two flags: turned off in match play it adds 8 + 16 = 24 to the options mask.
void TeamWizardState::SetMoveUp(bool on)
{
    MoveUp = on;
    MoveUp3 = on;
}

void TeamWizardState::SetAllowSwitch(bool on)
{
    // Only a round robin of teams with fewer than three pairs reads AllowSwitch. Turning it off
    // there would set ForcedMitchell in an event whose earlier sessions were played without it.
    if (!on && RoundRobin && LaterSession() && competition_.PairsPerTeam() < 3 && !competition_.ForcedMitchell()) {
        RefuseNumberingChange(QStringLiteral("The option has not been changed."));
        return;
    }
    AllowSwitch = on;
    SetForcedMitchell(!PairsMaySwitch());
}

void TeamWizardState::SetThurner(bool on)
{
    Thurner = on;
    SyncRobinUp();
    RobinUpEnabled = !Thurner;
    // The tick changes what the entries mean, so the list is rebuilt. With six teams, 5 boards
    // played have the value 6 normally but 5 in a Thurner, where every team plays every set.
    FillBoardsPerMatch(NumberOfTeams());
}

void TeamWizardState::SetHighestBoard(int value)
{
    HighestBoard = std::clamp(value, kTeamWizardLowestBox, kTeamWizardHighestBox);
    // Boxes of another size may hold more, or fewer, of the boards wanted a match.
    if (RoundRobin)
        RedistributeBoards();
    else
        FillBoardsPerMatch(TeamsOfShownSection());
}

void TeamWizardState::ShowSection(int section)
{
    ShownSection = section;
    RecalculateRounds();
}

void TeamWizardState::AddTeam()
{
    // Refused before anything else is asked: the event could not be saved.
    try {
        CheckTeamCount(NumberOfTeams() + 1, QStringLiteral("frmTeamWizard"));
    } catch (const Error& full) {
        prompter_.warn(QStringLiteral("Too Many Teams"), full.description());
        return;
    }
    // Asked with the new count because two and three teams fix the format: going from two to three
    // turns a match into a round robin, which reads a different tick.
    if (!KeepsNumbering(NumberOfTeams() + 1, RoundRobin, AllPlayAll, AllowSwitch)) {
        RefuseNumberingChange(QStringLiteral("The team has not been added."));
        return;
    }
    Draw.AddTeam(competition_, competition_.DefaultRoundsPerMatch(OptionsMask()));
    // The order matters: the controls may change RoundRobin, which sets the step of the list, and
    // the format choice comes last because it may switch format and fill the list again.
    ShowFormatControls();
    FillBoardsPerMatch(NumberOfTeams());
    ShowFormatChoice();
}

void TeamWizardState::DropLastTeam()
{
    // The list is in number order, so its last entry is the team that would go. An empty list has
    // nobody to check.
    if (const std::vector<int> teams = TeamList(); !teams.empty() && !MayLeave(teams.back()))
        return;
    if (!KeepsNumbering(NumberOfTeams() - 1, RoundRobin, AllPlayAll, AllowSwitch)) {
        RefuseNumberingChange(QStringLiteral("The team has not been dropped."));
        return;
    }
    Draw.DropLastTeam(competition_, competition_.DefaultRoundsPerMatch(OptionsMask()));
    ShowFormatControls();
    FillBoardsPerMatch(NumberOfTeams());
    ShowFormatChoice();
}

void TeamWizardState::DropTeam(int team)
{
    if (!MayLeave(team))
        return;
    if (!KeepsNumbering(NumberOfTeams() - 1, RoundRobin, AllPlayAll, AllowSwitch)) {
        RefuseNumberingChange(QStringLiteral("The team has not been dropped."));
        return;
    }
    Draw.DropTeam(competition_, team, competition_.DefaultRoundsPerMatch(OptionsMask()));
    ShowFormatControls();
    FillBoardsPerMatch(NumberOfTeams());
    ShowFormatChoice();
}

// A refusal returns false with Cancelled still true and nothing stored, so the director can
// correct the draw and try again.
bool TeamWizardState::Accept()
{
    const int teams = NumberOfTeams();
    // Draw.RoundRobin is settled here from the team count, since two or three teams leave no
    // choice. The three fields are set before Validate so that it sees the final draw.
    Draw.RoundRobin = teams == 2 ? false : teams == 3 ? true : RoundRobin;
    Draw.IsThurner = IsThurner();
    Draw.MaxBoardsPerBox = HighestBoard;
    try {
        Draw.Validate();
    } catch (const Error& e) {
        prompter_.warn(QStringLiteral("Error in team movement"), e.description());
        return false;
    }
    // The names-only form changes no boards.
    if (!NamesOnly && !Draw.RoundRobin && !BoardsPlayable())
        return false;
    Cancelled = false;
    competition_.SetTeamMovementOptions(OptionsMask());
    registry_.SetRegLong(Hive::CurrentUser, kProgramKey, kAvailableBoardsValue, HighestBoard);
    return true;
}

// Empty in a later session, where the numbering is already settled. The tick it names is the one
// PairsMaySwitch reads for the current format.
QString TeamWizardState::NumberingNote() const
{
    if (NamesOnly || LaterSession() || PairsMaySwitch())
        return QString();
    const QString tick = RoundRobin ? QStringLiteral("Allow pairs to switch polarity during session.")
                                    : QStringLiteral("Change opponents at half time");
    return QStringLiteral(
               "The NS and EW pairs will use the same pair numbers, so the event cannot have a second "
               "session. Tick \"%1\" for one that can.")
        .arg(tick);
}

QString TeamWizardState::RematchNote() const
{
    if (!Draw.Basis || Draw.Basis->rematches.empty())
        return QString();
    QStringList meetings;
    for (const auto& [a, b] : Draw.Basis->rematches)
        meetings << QStringLiteral("%1 v %2").arg(a).arg(b);
    return (meetings.size() == 1 ? QStringLiteral("No draw avoids a rematch: ")
                                 : QStringLiteral("No draw avoids rematches: "))
           + meetings.join(QStringLiteral(", ")) + QStringLiteral(" meet again.");
}

// An empty text from Draw means no objection. The two refusals come before the question, so the
// director is not asked about duplicated boards for a draw that cannot be played anyway; any
// answer but Yes keeps the wizard open.
bool TeamWizardState::BoardsPlayable()
{
    // Boards beyond the highest available board are boards nobody has; boards two
    // matches play in sets of different sizes cannot be numbered; boards two matches
    // play in one round can, when the director has them duplicated.
    if (const QString beyond = Draw.BoardsBeyondTheBox(RoundsPerMatch, LongThreesomes); !beyond.isEmpty()) {
        prompter_.warn(QStringLiteral("Error in team movement"), beyond);
        return false;
    }
    if (const QString twoSizes = Draw.BoardsOfTwoSizes(RoundsPerMatch, LongThreesomes); !twoSizes.isEmpty()) {
        prompter_.warn(QStringLiteral("Error in team movement"), twoSizes);
        return false;
    }
    const QString shared = Draw.BoardsSharedInARound(RoundsPerMatch, LongThreesomes);
    return shared.isEmpty()
           || prompter_.ask(QStringLiteral("Duplicated boards needed"),
                            shared + QStringLiteral("\n\nAre these boards duplicated?"), MsgIcon::Question,
                            MsgButtons::YesNo, 2)
                  == MsgAnswer::Yes;
}

}  // namespace qm
