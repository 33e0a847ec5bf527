/*
 * Carries out the menu commands that change the competition: names, handicaps, strata, options,
 * scoring method, score entry and deleting a board. RegisterCommands ties menu items to the
 * methods, which reach the event through the command context and open windows through the host.
 * The methods mostly follow one pattern: check that the command makes sense, asking or explaining
 * if not, let a window edit the event, mark the file as changed where needed, and finally ask for
 * rescoring.
 */
#include "program/mainwindow/CompetitionCommands.h"

#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/competition/Result.h"
#include "program/files/EventModel.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/Keys.h"
#include "program/foundation/ScoringMethods.h"
#include "program/mainwindow/BoardList.h"
#include "program/mainwindow/CommandContext.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/MenuModel.h"
#include "program/mainwindow/OptionsDialog.h"
#include "program/names/NamesWindows.h"
#include "program/scoring/ScoringSwitch.h"

namespace qm {

namespace {

const QString kCompetitionCommandsBlankLine = QStringLiteral("\n\n");
const QString kNoCompetitorsTitle = QStringLiteral("No competitors specified");

}  // namespace

void CompetitionCommands::RegisterCommands(MenuBarModel& menus)
{
    CommandRegistry& commands = menus.commands;
    // The third field is an enabling test, left empty here; only the Evenwright command below
    // supplies one. The actions capture this object, so it has to live as long as the menus can
    // run them.
    auto add = [&commands](const char* item, const char* title, std::function<void()> run) {
        commands.Register({QString::fromLatin1(item), QString::fromLatin1(title), {}, std::move(run)});
    };
    // The selection is read when the command runs, not when it is registered.
    add("mnuBoardDelete", "Delete Board", [this] { DeleteBoard(host_.Windows().SelectedBoardTag()); });
    add("mnuBoardInput", "More Scores", [this] { DoDataEntry(); });
    for (const char* item : {"mnuToolsAdjustments", "mnuScoringAdjustments"})
        add(item, "Director's Adjustments", [this] { host_.Windows().ShowAdjustments(); });
    // Outside the club database it explains itself; inside, it opens the settings window.
    commands.Register({QStringLiteral("mnuToolsEvenwright"), QStringLiteral("Evenwright settings"),
                       [this] { return !host_.DatabaseMode() || host_.NamesConnected(); },
                       [this] { EvenwrightSettings(); }});
    // The names commands need the names windows, Options its dialog: without them the
    // items stay without a command and show greyed.
    if (host_.NamesConnected()) {
        add("mnuCheckMembers", "Check Membership", [this] { CheckMembers(); });
        add("mnuReviewHandicaps", "Review Handicaps", [this] { ReviewHandicaps(); });
        add("mnuCompName", "Competition Name", [this] { CompetitionName(); });
        add("mnuCompTeamNames", "Team names", [this] { TeamNames(); });
        add("mnuCompStrata", "Strata", [this] { Strata(); });
    }
    // The same check is repeated in Options, which can also be called without going through the
    // menu.
    if (host_.OptionsDialog() != nullptr) {
        for (const char* item : {"mnuCompOptions", "mnuScoringOptions", "mnuToolsOptions"})
            add(item, "Options", [this] { Options(); });
    }
}

bool CompetitionCommands::ResultsExist() const
{
    return !context_.Event().result.IsEmpty(true);
}

// Tells whether the event has competitors of the kind the flags select. The callers use 2 before
// saying that no names are set, and 4 before saying that there are neither names nor results.
bool CompetitionCommands::AnyCompetitors(int flags) const
{
    return context_.Event().result.GetCompetitorSet(static_cast<quint8>(flags), 0, 0, -1, false).size() > 0;
}

// Only sends the signal; the scoring itself is done by whoever is connected to it, so changes to
// the event must be finished before this is called.
void CompetitionCommands::Rescore() const
{
    emit context_.notifier().scoringWanted();
}

void CompetitionCommands::RescoreIfResults() const
{
    if (ResultsExist())
        Rescore();
}

// Opens result entry, first asking for the boards per set if neither a movement nor an earlier
// answer tells it.
void CompetitionCommands::DoDataEntry()
{
    cCompetition& competition = context_.Event().competition;
    if (competition.MovementType() == MovementKind::kNone && !competition.BoardsPerSetKnown()) {
        const std::optional<int> boards = host_.Windows().AskBoardsPerSet();
        // No value means the question was cancelled, and result entry stays closed. An answer of 0
        // stands for unknown and still goes on to result entry.
        if (!boards)
            return;
        // Unknown leaves the competition as it was, to be asked again next time.
        if (*boards != 0)
            competition.SetDefaultBoardsPerSet(*boards);
        host_.ShowBoardsPerSet();
    }
    host_.Windows().OpenResultEntry();
}

// Opens the handicap window. When it reports false there were no competitors to show; complain
// decides whether the user hears of it. Callers that rescore later themselves pass false for
// rescore.
void CompetitionCommands::EditHandicaps(bool complain, bool rescore)
{
    if (host_.Names().EditHandicaps()) {
        if (rescore)
            RescoreIfResults();
        return;
    }
    if (complain)
        context_.prompter().warn(
            QStringLiteral("No Competitors or Results"),
            QStringLiteral("You don't yet have any competitors to whom to apply handicaps.  Please enter some results "
                           "and/or competitors' names before attempting to assign handicaps."));
}

// Switches the method in the event, then brings the display and the scores into line with it.
void CompetitionCommands::SetScoringMethod(ScoringMethod method, int impMethod)
{
    try {
        SwitchScoringMethod(context_.Event().result, method, impMethod);
    } catch (const Error& e) {
        context_.prompter().warn(QStringLiteral("Scoring method not changed"), e.description());
        // Leaving here skips the format change and the rescoring, which would announce a switch
        // that was refused.
        return;
    }
    // The windows are told of the new format before new scores are asked for.
    host_.CompetitionFormatChange();
    RescoreIfResults();
}

// Lets the user edit the names and follows up what depends on them: membership, then handicaps,
// then the scores. If the names window returns false, nothing is marked or rescored.
void CompetitionCommands::GetPairNames()
{
    NamesWindows& names = host_.Names();
    if (!names.EditNames())
        return;
    host_.SetFileChanged();
    names.CheckPlayerMembership(false, false);
    // New names may need handicaps of their own. No complaint is wanted here, because the user
    // came to enter names.
    if (context_.Event().competition.IsHandicapped)
        EditHandicaps(false, true);
    RescoreIfResults();
}

// Leads the user to the handicap window by way of the names, if those are lacking. With no
// competitors at all the names screen is required; with results but no names it is only
// recommended.
void CompetitionCommands::EditHandicapsButton()
{
    Prompter& prompter = context_.prompter();
    if (!AnyCompetitors(4)) {
        const MsgAnswer answer = prompter.ask(
            kNoCompetitorsTitle,
            QStringLiteral("Handicaps can only be entered for competitors whose name has been specified, of for whom "
                           "results have been entered.")
                + kCompetitionCommandsBlankLine
                + QStringLiteral("You have not yet specified any player names or entered any results.")
                + kCompetitionCommandsBlankLine
                + QStringLiteral("Would you like to display the player names screen now?"),
            MsgIcon::Question, MsgButtons::YesNo);
        if (answer != MsgAnswer::Yes)
            return;
        GetPairNames();
        // Asked again because the names screen may have been closed without entering anyone.
        if (!AnyCompetitors(4))
            return;
    } else if (!AnyCompetitors(2)) {
        const MsgAnswer answer = prompter.ask(
            kNoCompetitorsTitle,
            QStringLiteral("No competitor names have yet been specified.  Entering handicaps is generally easier "
                           "after competitors have been named.")
                + kCompetitionCommandsBlankLine
                + QStringLiteral("Would you like to display the player names screen before entering handicaps?"),
            MsgIcon::Question, MsgButtons::YesNo);
        // Answering No does not end the command: competitors known only from results can have
        // handicaps too.
        if (answer == MsgAnswer::Yes)
            GetPairNames();
    }
    EditHandicaps(true, true);
}

// Stricter than EditHandicapsButton: it needs names, not just results, and turns teams events
// away. It can also make the competition a handicapped one on the way.
void CompetitionCommands::ReviewHandicaps()
{
    if (context_.Event().competition.IsTeams()) {
        context_.NotSupported(QStringLiteral("Handicaps are used in pairs competitions only."));
        return;
    }
    Prompter& prompter = context_.prompter();
    if (!AnyCompetitors(2)) {
        prompter.warn(QStringLiteral("Names not set."),
                      QStringLiteral("You need to specify the competitors' names before you can review handicaps."));
        return;
    }
    cCompetition& competition = context_.Event().competition;
    if (!competition.IsHandicapped) {
        const MsgAnswer answer = prompter.ask(QStringLiteral("Handicaps not enabled"),
                                              QStringLiteral("The current competition is not marked to be handicapped.")
                                                  + kCompetitionCommandsBlankLine
                                                  + QStringLiteral("Do you want to make it a handicapped competition?"),
                                              MsgIcon::Question, MsgButtons::YesNo);
        if (answer != MsgAnswer::Yes)
            return;
        // Set before the window opens, and it stays set whatever the user then does there.
        competition.IsHandicapped = true;
        host_.SetFileChanged();  // the results file holds it, whatever the list does
    }
    EditHandicaps(true, true);
}

void CompetitionCommands::CheckMembers()
{
    host_.Names().CheckPlayerMembership(false, true);
}

// The menu item stays enabled outside club database mode so that this explanation can be reached;
// inside, it needs the names windows to be connected.
void CompetitionCommands::EvenwrightSettings()
{
    if (host_.DatabaseMode()) {
        host_.Names().EvenwrightSettings();
        return;
    }
    context_.prompter().warn(
        QStringLiteral("Feature requires club database"),
        QStringLiteral("Evenwright is Quillmark's mechanism for calculating competitors' handicaps from previous "
                       "performance.")
            + kCompetitionCommandsBlankLine
            + QStringLiteral("It is only available when operating in club database mode."));
}

void CompetitionCommands::CompetitionName()
{
    // A copy from before the edit, since the window's outcome is not looked at; comparing the
    // names keeps an unchanged file from being marked as changed.
    const QString before = context_.Event().competition.Name();
    host_.Names().EditCompetitionName();
    // The results file holds the name.
    if (context_.Event().competition.Name() != before)
        host_.SetFileChanged();
    // The suggested file name and the window's caption are refreshed in either case.
    host_.SetDefaultSaveFileName();
    host_.ResetFormCaption();
}

void CompetitionCommands::TeamNames()
{
    host_.Names().EditTeam(1, 1, 1, false);
    Rescore();
}

// Lets the user set the strata, first offering to make the competition stratified if it is not.
void CompetitionCommands::Strata()
{
    cCompetition& competition = context_.Event().competition;
    if (!competition.Stratified()) {
        const MsgAnswer answer = context_.prompter().ask(
            QStringLiteral("Competition Not Stratified"),
            QStringLiteral("Competition is not currently stratified. Would you like to switch to stratified results?"),
            MsgIcon::Question, MsgButtons::OKCancel);
        if (answer != MsgAnswer::OK)
            return;
        // Done before the strata window is tried, so the competition remains stratified even if
        // that window finds no competitors to show.
        competition.SetStratified(true);
        host_.SetFileChanged();
    }
    if (!host_.Names().EditStrata()) {
        context_.prompter().ask(
            QStringLiteral("Competitor names not known."),
            QStringLiteral("Competitors' names or identities need to be known before you can set their strata.")
                + kCompetitionCommandsBlankLine
                + QStringLiteral("Please set competitors' names (or wait until the competitors have identified "
                                 "themselves on an electronic scoring system) then reselect the menu option to set "
                                 "strata."),
            MsgIcon::Information);
        return;
    }
    Rescore();
}

// Runs the options dialog and then applies the consequences of what changed in it. An accepted
// dialog leads to a format change, and to rescoring if there are results, even if no option
// differs.
void CompetitionCommands::Options()
{
    CompetitionOptionsDialog* dialog = host_.OptionsDialog();
    if (!dialog)
        return;
    const cCompetition& competition = context_.Event().competition;
    // These three are copied because the dialog edits the competition itself; afterwards the old
    // values could not be found out any more.
    const bool wasHandicapped = competition.IsHandicapped;
    const bool transferSurname = competition.TransferSurname;
    const int nameFormat = competition.NameFormat;
    if (!dialog->Run())
        return;
    // The event may have been replaced meanwhile only by a read, which a modal dialog prevents.
    cResult& result = context_.Event().result;
    // Default names depend on both settings, so a change in either means working them out again.
    if (competition.NameFormat != nameFormat || competition.TransferSurname != transferSurname)
        result.SetDefaultNames();
    // Only for handicapping that has just been turned on with results present. Each competitor
    // gets a default first, so the window opens with values to adjust; rescoring is left to the
    // end of this method.
    if (!wasHandicapped && competition.IsHandicapped && ResultsExist()) {
        result.DefaultHandicapsForAll();
        EditHandicaps(false, false);
    }
    host_.CompetitionFormatChange();
    RescoreIfResults();
}

// Deletes the board a list row's tag names, after checking the session and asking for
// confirmation.
void CompetitionCommands::DeleteBoard(const QString& tag)
{
    if (tag.isEmpty()) {
        // Said rather than ignored, so the director knows why nothing went.
        context_.prompter().warn(QStringLiteral("Delete Board"),
                                 QStringLiteral("No board is selected. Select the board to delete in the board "
                                                "list, then choose Delete again."));
        return;
    }
    const BoardTagTarget target = ParseBoardTag(tag);
    cResult& result = context_.Event().result;
    Prompter& prompter = context_.prompter();
    // The session must match exactly, whereas a double-click in the list also accepts later ones.
    if (target.session != result.CurrentSession()) {
        prompter.warn(QStringLiteral("Board not from this session"),
                      QStringLiteral("You cannot delete boards from earlier sessions."));
        return;
    }
    // The part after "!" is the label as the list shows it, so "2!B:7" is asked about as "B:7".
    const QString label = tag.mid(tag.indexOf(QLatin1Char('!')) + 1);
    if (prompter.ask(QStringLiteral("Delete Board"), QStringLiteral("Delete board ") + label + QStringLiteral("?"),
                     MsgIcon::Question, MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return;
    result.DeleteBoard(target.board, target.box, false);
    // The board is gone by now, so those told of the change and the rescoring that follows both
    // see the event without it.
    host_.SetFileChanged();
    emit context_.notifier().resultsChanged();
    Rescore();
}

}  // namespace qm
