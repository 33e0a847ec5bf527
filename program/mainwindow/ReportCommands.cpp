/*
 * Carries out the report commands: HTML and text reports, the clipboard, e-mail, personal and team
 * pages, and movement cards. The work is in two layers. The click handlers put the questions
 * (section filter, competitors, options, file) and pack the answers into OutputChoices; then they
 * run the output registered under the same menu item, which scores the event and drives a cReport.
 * Because the outputs take defaults for whatever was not chosen, they can also be run without any
 * question, with OutputReportSources standing in for the desktop. Errors travel up as Error, and a
 * cancelled run is told apart by its description.
 */
#include "program/mainwindow/ReportCommands.h"

#include "platform/Error.h"
#include "platform/Interaction.h"
#include "platform/AppContext.h"
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/exports/EmailAddresses.h"
#include "program/exports/MailProgramRoute.h"
#include "program/exports/SmtpSender.h"
#include "program/files/EventModel.h"
#include "program/foundation/Credentials.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Registry.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/mainwindow/EventScoring.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/FileOutputTarget.h"
#include "program/mainwindow/MainPanes.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/MenuModel.h"
#include "program/foundation/Paths.h"
#include "program/foundation/TypeOptionBits.h"
#include "program/reports/HtmlReportOptions.h"
#include "program/reports/ReportSpan.h"
#include "program/reports/TeamChooser.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace qm {

namespace {

const QString kReportCommandsCrLf = QStringLiteral("\r\n");
const QString kFailed = QStringLiteral("Failed to produce report");
// Compared with an error's description to tell a cancelled run from a failed one, so the wording
// has to stay equal to that of the error thrown.
const QString kCancelled = QStringLiteral("Report request cancelled");

// A chosen report file in its parts.
struct ReportFileName {
    QString path, folder, fileName, baseName, extension;  // extension with its point, or ""

    explicit ReportFileName(const QString& chosen) : path(chosen)
    {
        const QFileInfo info(chosen);
        folder = info.absolutePath();
        fileName = info.fileName();
        // Split at the last point: "Week.1.htm" gives "Week.1" and ".htm", and a name without a
        // point is all base name. Base name and extension joined give the file name again, which
        // the details file's name relies on.
        const qsizetype point = fileName.lastIndexOf(QLatin1Char('.'));
        baseName = point < 0 ? fileName : fileName.left(point);
        extension = point < 0 ? QString() : fileName.mid(point);
    }
    QString Beside(const QString& name) const { return QDir(folder).filePath(name); }
};

// The desk around a report written as a command's output: nothing is asked or shown,
// the clipboard is the target's text, the results copy and the dealing machine's
// file are the event's. The clipboard holds the last text set, as a real one does: a
// report that sets it after each session leaves only the whole report there.
class OutputReportSources : public ReportSources {
public:
    // Both are held by reference and the sink is still written to in the destructor, so they must
    // outlive this object.
    OutputReportSources(ReportSources& event, ReportSink& text) : event_(event), text_(text) {}
    // Printing here covers every way out, an exception included. A report that did not touch the
    // clipboard prints nothing, while one that set an empty text still prints that.
    ~OutputReportSources() override
    {
        if (clipboard_)
            text_.Print(*clipboard_, false);
    }
    // Passed on to the event, since the copy is a file of the report and not something shown on
    // the desktop.
    bool SaveResultsCopy(const QString& path) override { return event_.SaveResultsCopy(path); }
    QString DuplimatePdfFilePath() const override { return event_.DuplimatePdfFilePath(); }
    void SetClipboard(const QString& text) override { clipboard_ = text; }
    void ShowInformation(const QString&, const QString&) override {}

private:
    ReportSources& event_;
    ReportSink& text_;
    std::optional<QString> clipboard_;
};

}  // namespace

// ---- EventReportSources ----

bool EventReportSources::SaveResultsCopy(const QString& path)
{
    return state_.Commands().DoSave(path, true, MainFileCommands::SaveKind::Report);
}

QString EventReportSources::DuplimatePdfFilePath() const
{
    return state_.DuplimatePdfFilePath;
}

void EventReportSources::SetClipboard(const QString& text)
{
    state_.program.app.services().clipboard->setText(text);
}

void EventReportSources::ShowInformation(const QString& title, const QString& text)
{
    state_.program.app.prompter().ask(title, text, MsgIcon::Information);
}

// The path is passed by reference and may come back changed, so callers must go on with the new
// value.
bool EventReportSources::CheckOutputFile(QString& path)
{
    AppContext& app = state_.program.app;
    // The qualifier is needed: without it the member's own name would hide the free function.
    return qm::CheckOutputFile(path, app.prompter(), *app.services().fileChooser);
}

bool EventReportSources::AskYesNo(const QString& title, const QString& text)
{
    // Any answer but Yes counts as no.
    return state_.program.app.prompter().ask(title, text, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

void EventReportSources::OpenOnDesktop(const QString& path)
{
    state_.program.app.services().opener->open(path);
}

void EventReportSources::ShowWarning(const QString& title, const QString& text)
{
    state_.program.app.prompter().warn(title, text);
}

// ---- ReportCommands ----

void ReportCommands::RegisterCommands(MenuBarModel& menus)
{
    // Each handler captures this object, which must therefore live as long as the menus can run
    // commands.
    menus.commands.Register({QStringLiteral("mnuExportHTML"), kFailed, {}, [this] { mnuHTML_Click(); }});
    menus.commands.Register({QStringLiteral("mnuExportText"), kFailed, {}, [this] { mnuReportResult_Click(); }});
    menus.commands.Register({QStringLiteral("mnuExportClipboard"), kFailed, {}, [this] { mnuCopyReport_Click(); }});
    menus.commands.Register({QStringLiteral("mnuExportEmail"), kFailed, {}, [this] { mnuExportEmail_Click(); }});
    menus.commands.Register({QStringLiteral("mnuExportFullText"), kFailed, {}, [this] { mnuReportFull_Click(); }});
    menus.commands.Register(
        {QStringLiteral("mnuExportPersonalCards"), kFailed, {}, [this] { mnuExportPersonal_Click(); }});
    menus.commands.Register({QStringLiteral("mnuTeamResult"), kFailed, {}, [this] { mnuTeamResult_Click(); }});
    // Two menu items share one handler, which is told the item so that it runs the output
    // registered under that name. The captured pointer is to a string literal and stays valid.
    for (const char* item : {"mnuExportPersonalMovement", "mnuMoveMakePersonal"})
        menus.commands.Register({QString::fromLatin1(item), kFailed, {}, [this, item] {
                                     mnuExportPersonalMovement_Click(QString::fromLatin1(item));
                                 }});
    RegisterOutputs(menus.commands);
}

// The names here must match the menu items above, because ReportItem and WriteChosenPages reach
// their outputs by them.
void ReportCommands::RegisterOutputs(CommandRegistry& commands)
{
    // Makes one output function per kind of report; the kind and the details flag are copied into
    // it, as it is called long after this method has returned.
    const auto report = [this](ReportKind kind, bool fullDetails) {
        return [this, kind, fullDetails](OutputTarget& target, const OutputChoices& choices) {
            WriteReportOutput(kind, fullDetails, target, choices);
        };
    };
    commands.RegisterOutput(QStringLiteral("mnuExportHTML"), report(ReportKind::kHtmlFile, false));
    commands.RegisterOutput(QStringLiteral("mnuExportText"), report(ReportKind::kTextFile, false));
    commands.RegisterOutput(QStringLiteral("mnuExportFullText"), report(ReportKind::kTextFile, true));
    commands.RegisterOutput(QStringLiteral("mnuExportClipboard"), report(ReportKind::kClipboard, false));
    commands.RegisterOutput(QStringLiteral("mnuExportEmail"), report(ReportKind::kString, false));
    // The same for the page outputs, with the two flags choosing team pages, movement cards or,
    // when both are false, personal score cards.
    const auto pages = [this](bool teams, bool movementCards) {
        return [this, teams, movementCards](OutputTarget& target, const OutputChoices& choices) {
            WritePagesOutput(teams, movementCards, target, choices);
        };
    };
    commands.RegisterOutput(QStringLiteral("mnuExportPersonalCards"), pages(false, false));
    commands.RegisterOutput(QStringLiteral("mnuTeamResult"), pages(true, false));
    for (const char* item : {"mnuExportPersonalMovement", "mnuMoveMakePersonal"})
        commands.RegisterOutput(QString::fromLatin1(item), pages(false, true));
}

// Writes one report into the target without asking for a file. Whatever the choices leave out is
// filled in here, and an event without results is refused with an error for the caller to show.
void ReportCommands::WriteReportOutput(ReportKind kind, bool fullDetails, OutputTarget& target,
                                       const OutputChoices& choices)
{
    if (!panes_.scoring.ScoreUp())
        throw Error::User(kFailed, QStringLiteral("No results to export"));
    EventModel& event = state_.program.Event();
    HtmlReportOptions defaults(state_.program.registry, event.result.CurrentCompType());
    // The caller's options are used in place, not copied; those built from the registry serve only
    // when none were given.
    HtmlReportOptions& options = choices.html ? *choices.html : defaults;
    ReportPlan plan;
    plan.kind = kind;
    plan.fullDetails = fullDetails;
    // For an HTML report this value, like fullDetails, is replaced by TakeHtmlOptions below.
    plan.includeMovementName =
        (GetTypeOptions(state_.program.registry, event.result.CurrentCompType()) & kMovementNameInReports) != 0;
    if (kind == ReportKind::kHtmlFile) {
        // Options handed in have already been through ChooseTarget and must not be reset, or the
        // choices made in the window would be lost.
        if (!choices.html) {
            // As the options window opens.
            options.ResetTexts(state_.DuplimateHandsFilePath, state_.DefaultDirectory);
            options.AppendDate_Click(state_.Date.Text());
        }
        TakeHtmlOptions(plan, options);
    }
    if (kind == ReportKind::kHtmlFile || kind == ReportKind::kTextFile) {
        // Default names for when none was chosen, so a full report and a plain one do not
        // overwrite each other in the same folder.
        const QString own = kind == ReportKind::kHtmlFile ? QStringLiteral("Report.htm")
                            : fullDetails                 ? QStringLiteral("Details.txt")
                                                          : QStringLiteral("Report.txt");
        // Stays empty for the clipboard and string kinds, and WritePlanned takes an empty name to
        // mean that no file is to be confirmed or copied beside.
        plan.chosen = QDir(target.folder).filePath(choices.fileName.isEmpty() ? own : choices.fileName);
    }
    OutputReportSources quiet(sources_, target.text);
    const QString text = WritePlanned(plan, options, choices.desk ? *choices.desk : quiet, choices.director);
    // A clipboard report reaches the target by another way: quiet prints its text when it is
    // destroyed at the end of this method. Printing it here too would give it twice.
    if (kind == ReportKind::kString)
        target.text.Print(text, false);
}

// Both sets keep to the section filter and to the current session.
std::vector<CompetitorPtr> ReportCommands::PageCompetitors(bool movementCards) const
{
    EventModel& event = state_.program.Event();
    const int session = event.result.CurrentSession();
    // Movement cards are those of the session shown: the pairs its movements seat, as
    // the chooser offers them; a pair seated only in another session has no card here.
    const CompetitorSet set = movementCards
                                  ? event.result.CompSetFromIDSet(
                                      event.competition.CompetitorsInMovement(session, event.result.SectionFilter))
                                  : event.result.GetCompetitorSet(1, 0, event.result.SectionFilter, session, false);
    return set.items();
}

// Writes one page per team or competitor, and movement cards when asked. It depends on the choices
// whether a single page is shown or a whole set with its index.
void ReportCommands::WritePagesOutput(bool teams, bool movementCards, OutputTarget& target,
                                      const OutputChoices& choices)
{
    EventModel& event = state_.program.Event();
    if (teams && !event.competition.IsTeams())
        return;
    // Movement cards are printed before play, so they are let through without results.
    if (!movementCards && !panes_.scoring.ScoreUp())
        throw Error::User(kFailed, QStringLiteral("No results to export"));
    // The cards cover the whole event: every session holding results is scored.
    ScoreEveryHeldSession(event.result, [this] { return panes_.scoring.ScoreUp(); });
    HtmlReportOptions options(state_.program.registry, event.result.CurrentCompType());
    options.ResetTexts(state_.DuplimateHandsFilePath, state_.DefaultDirectory);
    OutputReportSources quiet(sources_, target.text);
    ReportSources& desk = choices.desk ? *choices.desk : quiet;
    cReport report(event.result, event.competition, desk, &options);
    report.UseBoards(event.env, *event.scoreText);
    // Competitors chosen by the caller are taken as they are; otherwise everyone PageCompetitors
    // finds gets a page.
    const std::vector<CompetitorPtr> competitors =
        choices.competitors ? *choices.competitors : PageCompetitors(movementCards);
    if (movementCards) {
        try {
            report.DoMovementReport(target.folder, competitors,
                                    choices.layout ? *choices.layout : MovementCardLayout{});
        } catch (const Error& e) {
            // A cancellation goes up unchanged so that its description can still be recognised.
            // Other errors get a new source, which WriteChosenPages uses as the title of its
            // message, and keep their number and description.
            if (e.description() == kCancelled)
                throw;
            throw Error(e.number(), kFailed, e.description());
        }
        return;
    }
    // Null when the caller named no teams, which is different from a list that names some.
    const std::vector<int>* teamNos = choices.teams ? &*choices.teams : nullptr;
    const QDir folder(target.folder);
    // One chosen: its page alone, offered to view, with no index.
    if (teams && teamNos && teamNos->size() == 1) {
        const int team = teamNos->front();
        report.DoResultReport(folder.filePath(TeamPageFileName(static_cast<qint16>(team), QString())), team, nullptr,
                              true);
        return;
    }
    const bool individual = event.competition.Individual();
    // This holds only for a competitor the caller chose: an event that happens to have one
    // competitor still goes the way of the full set and gets an index.
    if (!teams && choices.competitors && competitors.size() == 1) {
        const QString page = PersonalPageFileName(competitors.front()->IDString(0), individual, QString());
        report.DoResultReport(folder.filePath(page), 0, competitors.front(), true);
        return;
    }
    // Pages and index have separate try blocks so that the message can say which of the two
    // failed.
    try {
        if (teams)
            report.GenerateTeamsReports(target.folder, teamNos, nullptr, QString());
        else
            report.GenerateCompReports(target.folder, competitors, nullptr, QString());
    } catch (const Error& e) {
        // A refused file ends the run as it is; the pages written stay.
        if (e.description() == kCancelled)
            throw;
        throw Error(e.number(), QStringLiteral("Error writing report file"), e.description());
    }
    try {
        // The index links the pages this run wrote.
        const QString index = teams ? report.WriteTeamIndex(target.folder, teamNos)
                                    : report.WriteScoreCardIndex(target.folder, competitors);
        report.ShowReport(teams        ? QStringLiteral("Teams")
                          : individual ? QStringLiteral("players")
                                       : QStringLiteral("pairs"),
                          index);
    } catch (const Error& e) {
        // An index that could not be created at all is told apart from one that
        // failed while it was written.
        throw Error(e.number(),
                    e.number() == err::PathFileAccessError ? QStringLiteral("Failed to create report file")
                                                           : QStringLiteral("Write error on report file"),
                    e.description());
    }
}

// Gives 1 to go on as things stand, 0 to go on without the filter and -1 to stop. With no filter
// set nothing is asked and the answer is 1.
int ReportCommands::AskSectionFilter()
{
    const int filter = state_.program.Event().result.SectionFilter;
    if (filter == 0)
        return 1;
    const QString letter = SectionLetter(filter);
    const MsgAnswer answer = state_.program.app.prompter().ask(
        QStringLiteral("Apply section filter?"),
        QStringLiteral("You are currently filtering results to display section ") + letter
            + QStringLiteral(" as a separate competition.") + kReportCommandsCrLf + kReportCommandsCrLf
            + QStringLiteral("Do you wish to export only section ") + letter + QStringLiteral(" results?")
            + kReportCommandsCrLf + kReportCommandsCrLf
            + QStringLiteral("If you select No, your section filter will be cancelled."),
        MsgIcon::Question, MsgButtons::YesNoCancel);
    if (answer == MsgAnswer::Yes)
        return 1;
    if (answer == MsgAnswer::No)
        return 0;
    return -1;
}

// The event is scored again after the filter is lifted, since the scores held until then cover one
// section.
void ReportCommands::ClearSectionFilter()
{
    panes_.scoring.SetSectionFilter(0);
    panes_.views.ScoreUp_Click();
}

// True unless the user cancelled; on No the filter has already been lifted when this returns.
bool ReportCommands::ConfirmSectionFilter()
{
    const int answer = AskSectionFilter();
    if (answer == 0)
        ClearSectionFilter();
    return answer >= 0;
}

// Only warns and does not hold up the report. Nothing is said when the rule is met or when the
// master points level lies outside 1 to 9.
void ReportCommands::Check70PercentRule()
{
    const cResult& result = state_.program.Event().result;
    if (result.Passes70PercentRule || result.MasterPointsLevel < 1 || result.MasterPointsLevel > 9)
        return;
    // Four line ends make three blank lines between the paragraphs.
    const QString breaks = kReportCommandsCrLf + kReportCommandsCrLf + kReportCommandsCrLf + kReportCommandsCrLf;
    const int played = result.R70CompPlayed;
    // The competitor may be null, in which case its number is left blank. One board is written in
    // the singular, and every other count, 0 included, in the plural.
    state_.program.app.prompter().warn(
        QStringLiteral("Competition fails the 70% rule"),
        QStringLiteral("EBU regulations now only permit the awarding of Master Points if every competitor has "
                       "played at least 70% of the boards in circulation in each session.")
            + breaks + QStringLiteral("This competition appears not to meet this requirement because in session ")
            + QString::number(result.R70Session) + QStringLiteral(" competitor ")
            + (result.R70Comp ? result.R70Comp->IDString(0) : QString()) + QStringLiteral(" only played ")
            + QString::number(played) + (played == 1 ? QStringLiteral(" board") : QStringLiteral(" boards"))
            + QStringLiteral(" out of ") + QString::number(result.R70TotalBoards) + QStringLiteral(" in circulation.")
            + breaks
            + QStringLiteral("Please review your results and turn off EBU Master Points if you agree that the "
                             "competition does not meet the EBU's 70% rule."));
}

void ReportCommands::mnuHTML_Click()
{
    // The question is asked directly and not through ConfirmSectionFilter, because the 70% rule
    // has to be checked again after the whole event has been scored in place of one section.
    const int answer = AskSectionFilter();
    if (answer < 0)
        return;
    if (answer == 0) {
        ClearSectionFilter();
        Check70PercentRule();
    }
    windows_.ChooseDuplimateSession();
    ProduceReport(ReportKind::kHtmlFile, false);
}

void ReportCommands::mnuReportResult_Click()
{
    if (ConfirmSectionFilter())
        ProduceReport(ReportKind::kTextFile, false);
}

void ReportCommands::mnuReportFull_Click()
{
    if (ConfirmSectionFilter())
        ProduceReport(ReportKind::kTextFile, true);
}

// No question about the section filter here: the copy is of the results as they are now filtered.
void ReportCommands::mnuCopyReport_Click()
{
    ProduceReport(ReportKind::kClipboard, false);
}

// False when the window was cancelled or nothing was picked, so callers can go on with a list that
// has at least one entry.
bool ReportCommands::ChooseCompetitors(TeamChooser& chooser, bool teams, bool movementCards)
{
    chooser.Initialise(!teams, movementCards, movementCards, movementCards, state_.DefaultHTMLDirectory);
    const bool chosen = windows_.ChooseTeams(chooser);
    if (chooser.Cancelled)
        return false;
    // The folder is remembered as soon as the window was not cancelled, even if nothing was picked
    // in it.
    state_.DefaultHTMLDirectory = chooser.DestFolder;
    return chosen && (teams ? !chooser.ChosenTeamNos.empty() : !chooser.ChosenCompetitors.empty());
}

void ReportCommands::mnuExportPersonalMovement_Click(const QString& item)
{
    EventModel& event = state_.program.Event();
    TeamChooser chooser(event.result, event.competition, state_.program.registry);
    if (!ChooseCompetitors(chooser, false, true))
        return;
    // The choices keep a pointer to this layout, so it has to last until WriteChosenPages returns.
    const MovementCardLayout layout{chooser.ReportFontSize(), chooser.TwoPer, chooser.TwoRows};
    OutputChoices choices;
    choices.competitors = chooser.ChosenCompetitors;
    choices.layout = &layout;
    WriteChosenPages(item, chooser.DestFolder, choices);
}

void ReportCommands::mnuExportPersonal_Click()
{
    WriteResultPages(false);
}

void ReportCommands::mnuTeamResult_Click()
{
    // In an event that is not for teams the command does nothing.
    if (state_.program.Event().competition.IsTeams())
        WriteResultPages(true);
}

// Scores the event before the chooser is built, so that an event without results is reported
// before anything is asked.
void ReportCommands::WriteResultPages(bool teams)
{
    if (!panes_.scoring.ScoreUp()) {
        state_.program.app.prompter().warn(QStringLiteral("Report Error"), QStringLiteral("No results to export"));
        return;
    }
    EventModel& event = state_.program.Event();
    TeamChooser chooser(event.result, event.competition, state_.program.registry);
    if (!ChooseCompetitors(chooser, teams, false))
        return;
    // Just one of the two lists is filled. WritePagesOutput looks at whether a list is present,
    // not only at what it holds, when it decides on a single page.
    OutputChoices choices;
    if (teams)
        choices.teams = chooser.ChosenTeamNos;
    else
        choices.competitors = chooser.ChosenCompetitors;
    WriteChosenPages(teams ? QStringLiteral("mnuTeamResult") : QStringLiteral("mnuExportPersonalCards"),
                     chooser.DestFolder, choices);
}

// Runs the output registered under the item with the pages going to the chosen folder, and turns
// its errors into messages; nothing is thrown on to the caller for an Error.
void ReportCommands::WriteChosenPages(const QString& item, const QString& folder, OutputChoices& choices)
{
    const BusyPointerHold busy(windows_);
    FileOutputTarget files(folder);
    // With the real desk in place of the silent one, the report can put its questions and show its
    // pages.
    choices.desk = &sources_;
    try {
        state_.Menus.commands.WriteOutput(item, files.target, choices);
    } catch (const Error& e) {
        // A refused file ends the run quietly; the pages written stay.
        if (e.description() != kCancelled)
            state_.program.app.prompter().warn(e.source(), e.description());
    }
}

void ReportCommands::mnuExportEmail_Click()
{
    // An empty report means that it was cancelled or that the reason has already been shown, so
    // the command ends without a further message.
    const QString report = ProduceReport(ReportKind::kString, false);
    if (report.isEmpty())
        return;
    ProgramContext& program = state_.program;
    AppContext& app = program.app;
    // Made at the first need and then kept in the program context for later commands.
    if (!program.credentials)
        program.credentials = std::make_unique<CredentialStore>(app.folders(), app.settings(), nullptr);
    // Declared before the address window's model, which is handed a reference to it.
    NoDialler dialler;
    EmailAddresses addresses({program.registry, *program.credentials, app.prompter(), dialler, program.membership.get(),
                              &program.Event().result, program.Event().result.CurrentCompType(),
                              state_.DefaultDirectory});
    addresses.Initialise();
    windows_.RunEmailAddresses(addresses);
    if (addresses.Cancelled)
        return;
    // The report goes by one of two ways: sent directly through SMTP, or handed to the mail
    // program with the subject, introduction and addresses.
    if (addresses.UsePOP3) {
        SmtpSender sender;
        addresses.SendUsingPOP3(report, sender);
    } else {
        SendWithMailProgram(app.services().mailer.get(), app.prompter(), addresses.tbSubject, addresses.tbIntro, report,
                            addresses.Addresses);
    }
}

// Carries one report from the first check to the written output and returns the text the target
// collected. An empty string means stopped or failed, and an Error raised in the second half has
// been shown by then.
QString ReportCommands::ProduceReport(ReportKind kind, bool fullDetails)
{
    Prompter& prompter = state_.program.app.prompter();
    if (!panes_.scoring.ScoreUp()) {
        prompter.warn(QStringLiteral("Report Error"), QStringLiteral("No results to export"));
        return QString();
    }
    // A seriousness of 20 still passes without a word; from 21 the anomalies are shown and the
    // user can stop there.
    if (state_.program.anomalies.Seriousness() > 20 && !windows_.ShowAnomalies())
        return QString();
    state_.program.trace.TraceLine(QStringLiteral("Producing report"));
    try {
        HtmlReportOptions options(state_.program.registry, state_.program.Event().result.CurrentCompType());
        // This plan serves only to choose the file: the output builds its own from the choices,
        // and the wish for full details reaches it through the menu item's name.
        ReportPlan plan;
        plan.kind = kind;
        if (!ChooseTarget(plan, options))
            return QString();
        const ReportFileName name(plan.chosen);
        // The chosen path is taken apart because the output joins folder and name again:
        // "/r/Week.htm" goes on as "/r" and "Week.htm". The clipboard and string kinds have no
        // file and get the default folder.
        FileOutputTarget files(plan.chosen.isEmpty() ? state_.DefaultDirectory : name.folder);
        OutputChoices choices;
        choices.fileName = plan.chosen.isEmpty() ? QString() : name.fileName;
        // The options live in this scope and are lent by pointer, so the output sees what the
        // window set. Other kinds get null.
        choices.html = kind == ReportKind::kHtmlFile ? &options : nullptr;
        choices.desk = &sources_;
        // Marks the run as one made by the user, which is what lets WritePlanned open the upload
        // window.
        choices.director = true;
        state_.Menus.commands.WriteOutput(ReportItem(kind, fullDetails), files.target, choices);
        return files.Text();
    } catch (const Error& e) {
        prompter.warn(kFailed, e.description());
        return QString();
    }
}

// The way back from kind to menu item, needed because outputs are registered by item. The details
// flag matters only for text; an HTML report takes it from its options.
QString ReportCommands::ReportItem(ReportKind kind, bool fullDetails)
{
    switch (kind) {
    case ReportKind::kHtmlFile:
        return QStringLiteral("mnuExportHTML");
    case ReportKind::kTextFile:
        return fullDetails ? QStringLiteral("mnuExportFullText") : QStringLiteral("mnuExportText");
    case ReportKind::kClipboard:
        return QStringLiteral("mnuExportClipboard");
    case ReportKind::kString:
        break;
    }
    return QStringLiteral("mnuExportEmail");
}

// The options window has the last word for an HTML report: the movement name and details set
// earlier in the plan are overwritten.
void ReportCommands::TakeHtmlOptions(ReportPlan& plan, const HtmlReportOptions& options)
{
    plan.includeMovementName = options.IncludeMovementName;
    plan.scoreCards = options.ScoreCards;
    plan.gridFirst = options.GridFirst;
    plan.fullDetails = options.AllDetails;
}

// Fills in the plan's file, and for HTML the options, by asking. False means that the user backed
// out at some step and nothing has been written.
bool ReportCommands::ChooseTarget(ReportPlan& plan, HtmlReportOptions& options)
{
    Registry& registry = state_.program.registry;
    const CompType type = state_.program.Event().result.CurrentCompType();
    plan.includeMovementName = (GetTypeOptions(registry, type) & kMovementNameInReports) != 0;
    // The clipboard and string kinds need no file, so there is nothing to ask.
    if (plan.kind != ReportKind::kTextFile && plan.kind != ReportKind::kHtmlFile)
        return true;
    FileRequest request;
    request.mode = FileRequest::Mode::Save;
    if (plan.kind == ReportKind::kTextFile) {
        request.title = QStringLiteral("Select text file for results");
        request.filter = QStringLiteral("Text Files (*.txt)|All Files (*)");
        request.defaultExtension = QStringLiteral("txt");
        // The folder of the last text report is used again while this object lives; the first time
        // it is the default one.
        request.folder = textReportFolder_.isEmpty() ? state_.DefaultDirectory : textReportFolder_;
    } else {
        // The texts are reset and the date added before the window opens, so the user sees and can
        // change what will be printed.
        options.ResetTexts(state_.DuplimateHandsFilePath, state_.DefaultDirectory);
        options.AppendDate_Click(state_.Date.Text());
        if (!windows_.RunHtmlOptions(options) || options.Cancelled)
            return false;
        TakeHtmlOptions(plan, options);
        request.title = QStringLiteral("Select HTML file for results");
        request.filter = QStringLiteral("HTML Files (*.htm *.html)|All Files (*)");
        request.defaultExtension = QStringLiteral("htm");
        request.folder = state_.DefaultHTMLDirectory;
        // Suggests the name last used for this type of competition, which WritePlanned stores
        // under the same setting.
        request.fileName = GetTypeSettingString(registry, type, QStringLiteral("HTML File Name"), {}, {}, {}, {}, {});
    }
    plan.chosen = state_.program.app.services().fileChooser->choose(request);
    if (plan.chosen.isEmpty())
        return false;  // cancelled: the command ends quietly, as every file dialog's Cancel does
    // A name typed into a folder that does not exist: the folder is made, or another
    // file chosen, before anything is written; the score-card pages follow that file.
    if (!sources_.CheckOutputFile(plan.chosen))
        return false;
    // Remembered after the check above, which may have changed the path. Text and HTML reports
    // keep their folders apart.
    if (plan.kind == ReportKind::kHtmlFile)
        state_.Commands().RememberDialogFolder(plan.chosen, MainFileCommands::DialogFolder::Html);
    else
        textReportFolder_ = FolderOf(plan.chosen);
    return true;
}

// Writes the report the plan describes, in a fixed order: names and confirmations, score-card
// pages, full details, the ranking report, then the upload offer. Returns the report's text, or an
// empty string when a file was refused or could not be opened.
QString ReportCommands::WritePlanned(const ReportPlan& plan, HtmlReportOptions& options, ReportSources& sources,
                                     bool offerUpload)
{
    EventModel& event = state_.program.Event();
    Registry& registry = state_.program.registry;
    const CompType type = event.result.CurrentCompType();
    Prompter& prompter = state_.program.app.prompter();
    const ReportKind kind = plan.kind;
    const QString& chosen = plan.chosen;
    const bool fullDetails = plan.fullDetails;
    const ReportFileName name(chosen);
    // A Swiss event's grid covers every session.
    if (event.competition.IsSwiss())
        ScoreEveryHeldSession(event.result, [this] { return panes_.scoring.ScoreUp(); });
    // Each stays empty when that file is not wanted. An empty detailsPath also tells the steps
    // below that details, if any, share the main file.
    QString detailsName, detailsPath, copyPath, pdfCopyPath;
    if (kind == ReportKind::kHtmlFile) {
        SetTypeSettingString(registry, type, QStringLiteral("HTML File Name"), name.fileName);
        // With the suffix "-full" the report "Week.htm" gets its details in "Week-full.htm" beside
        // it; without a suffix they go into the report itself.
        if (fullDetails && !options.FullResultSuffix.isEmpty()) {
            detailsName = name.baseName + options.FullResultSuffix + name.extension;
            detailsPath = name.Beside(detailsName);
        }
        if (options.SavePrsFile)
            copyPath = name.Beside(name.baseName + QStringLiteral(".prs"));
        if (!state_.DuplimatePdfFilePath.isEmpty())
            pdfCopyPath = name.Beside(name.baseName + QStringLiteral(".pdf"));
    }
    // Both files are confirmed before either is opened, so a refusal of the second does not leave
    // the first half-written.
    for (const QString& path : {chosen, detailsPath}) {
        if (!path.isEmpty() && !ConfirmOverwrite(path, false, prompter, nullptr)) {
            prompter.warn(QStringLiteral("Quillmark Error"), QStringLiteral("Cannot write to file ") + path);
            return QString();
        }
    }

    // The busy pointer while the report is written; put back on every way out,
    // before any message and before the upload window.
    std::optional<BusyPointerHold> busy(std::in_place, windows_);
    cReport report(event.result, event.competition, sources, kind == ReportKind::kHtmlFile ? &options : nullptr,
                   &lists_);
    // A failure to open is reported here and turned into false, so the callers need only return.
    const auto open = [&](const QString& path, bool details) {
        try {
            report.OpenReport(path, kind, details);
        } catch (const Error&) {
            // Ends the busy pointer before the message waits for an answer.
            busy.reset();
            prompter.warn(QStringLiteral("File Open Error"), QStringLiteral("Failed to open file ") + path);
            return false;
        }
        return true;
    };
    // The boards are set before any page is written, as the score cards, details and report that
    // follow all come from this one object.
    report.UseBoards(event.env, *event.scoreText);
    std::vector<QString> cardPages;  // offered for upload with the report
    if (kind == ReportKind::kHtmlFile && plan.scoreCards) {
        // The personal pages come first: the ranking lists link to them. Each covers
        // the page's span, the standings after the session shown, as the list that
        // links it does.
        report.SetCardSpan(ReportSpan::StandingsAfter(event.result.CurrentSession()));
        if (event.competition.IsTeams()) {
            report.GenerateTeamsReports(name.folder, nullptr, &cardPages, name.baseName);
        } else {
            // The cards are for the competitors of the session shown, under the section filter,
            // the same set that PageCompetitors gives for score cards.
            std::vector<CompetitorPtr> competitors;
            for (const CompetitorPtr& c :
                 event.result.GetCompetitorSet(1, 0, event.result.SectionFilter, event.result.CurrentSession(), false))
                competitors.push_back(c);
            report.GenerateCompReports(name.folder, competitors, &cardPages, name.baseName);
        }
    }
    // The details come before the ranking report, either in their own file or at the head of the
    // shared one.
    if (fullDetails) {
        if (!open(detailsPath.isEmpty() ? chosen : detailsPath, true))
            return QString();
        // The main file's name is handed over only when the details have a file of their own.
        report.FullDetailsReport(detailsPath.isEmpty() ? QString() : name.fileName);
    }
    // In a shared file a gap parts the details from the ranking and the file stays open. In the
    // other cases, a report without details among them, the file at hand is closed and the chosen
    // one opened.
    if (fullDetails && detailsPath.isEmpty()) {
        report.LeaveGap();
    } else {
        report.CloseReport();
        if (!open(chosen, false))
            return QString();
    }
    report.ResultReport(plan.gridFirst, plan.includeMovementName, detailsName, detailsPath, copyPath, plan.scoreCards,
                        name.baseName);

    // A report run without its user stops here: no PDF is copied and no upload is offered.
    if (kind == ReportKind::kHtmlFile && offerUpload) {
        QStringList produced{chosen};
        if (!pdfCopyPath.isEmpty()) {
            // When the copy fails the stored path is forgotten, so the next report does not try
            // the same file again.
            if (CopyFileQuietly(state_.DuplimatePdfFilePath, pdfCopyPath, false, prompter))
                produced << pdfCopyPath;
            else
                state_.DuplimatePdfFilePath.clear();
        }
        for (const QString& path : {detailsPath, copyPath}) {
            if (!path.isEmpty())
                produced << path;
        }
        for (const QString& path : cardPages)
            produced << path;
        const QString info = report.PairsInfoMessage();
        busy.reset();
        windows_.RunUpload(info, produced);
    }
    return report.ClipboardText;
}

}  // namespace qm
