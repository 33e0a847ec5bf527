/*
 * Prints the scored results by two roads that share one job. The registered output scores the
 * event, builds the job and prints it to whatever target it is handed. The menu click first
 * settles with the director what needs an answer, then hands the print runner a job that goes
 * through that registered output. RegisterCommands must therefore have run before mnuPrint_Click,
 * which dereferences the registry it stored.
 */
#include "program/mainwindow/PrintCommand.h"

#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/files/EventModel.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/Keys.h"
#include "program/mainwindow/CommandContext.h"
#include "program/mainwindow/FileOutputTarget.h"
#include "program/mainwindow/MenuModel.h"
#include "program/mainwindow/ResultViews.h"
#include "program/reports/PrintRunner.h"

namespace qm {

// The job reads the makers while it prints: they go with it.
class ResultsPrintJob : public PrintJob {
public:
    ResultsPrintJob(EventModel& event, PrintSettings& settings, const PrintMasterPoints& masterPoints,
                    const PrintChoices& choices, const QString& fontName)
        : reports(event.result, event.competition), weighted(event.result),
          job(settings, PrintSources{event.result, event.env, event.Adjustments(), masterPoints, reports, weighted},
              choices, fontName)
    {}
    void Print(PrintSurface& surface) override { job.Print(surface); }
    const QStringList& UndrawnNames() const { return job.UndrawnNames(); }

private:
    // Declared before job because members are constructed in declaration order, and job's sources
    // are built from these two.
    ReportBoardReportMaker reports;
    ResultWeightedScores weighted;
    PrintedResultsJob job;
};

void PrintCommand::RegisterCommands(CommandRegistry& commands)
{
    commands.Register({QStringLiteral("mnuPrint"), QStringLiteral("Print Results"), {}, [this] { mnuPrint_Click(); }});
    commands.RegisterOutput(QStringLiteral("mnuPrint"), [this](OutputTarget& target, const OutputChoices& choices) {
        // Scores here as well as in the click, since this output can be run without the menu; with
        // no results it throws instead of showing a message.
        if (!views_.ScoreAndRefresh())
            throw Error::User(QStringLiteral("Print Results"), QStringLiteral("No results to print"));
        const auto job = ResultsJob(choices.print ? *choices.print : PrintChoices{});
        job->Print(target.print);
        // The names are read only after Print has returned, and only for a caller that gave a list
        // to fill.
        if (choices.undrawnNames)
            *choices.undrawnNames = job->UndrawnNames();
    });
    commands_ = &commands;
}

std::unique_ptr<ResultsPrintJob> PrintCommand::ResultsJob(const PrintChoices& choices) const
{
    return std::make_unique<ResultsPrintJob>(context_.Event(), settings_, masterPoints_, choices, fontName_);
}

void PrintCommand::WarnOfUndrawnNames(const QStringList& names) const
{
    if (names.isEmpty())
        return;
    context_.prompter().warn(
        QStringLiteral("Names written in other letters"),
        QStringLiteral("No font on this computer has every letter of these names, so they were printed blank or "
                       "in part:\r\n\r\n")
            + names.join(QStringLiteral("\r\n"))
            + QStringLiteral("\r\n\r\nInstall fonts for their letters (the installation notes name them) and "
                             "print again."));
}

bool PrintCommand::SettleSectionFilter()
{
    cResult& result = context_.Event().result;
    // Zero or below means no section is filtered, so printing goes on without a question.
    if (result.SectionFilter <= 0)
        return true;
    const QString letter = SectionLetter(result.SectionFilter);
    const QString text = QStringLiteral("You are currently filtering results to display section ") + letter
                         + QStringLiteral(" as a separate competition.\n\nDo you wish to print only section ") + letter
                         + QStringLiteral(" results?\n\nIf you select No, your section filter will be cancelled.");
    const MsgAnswer answer = context_.prompter().ask(QStringLiteral("Apply section filter?"), text, MsgIcon::Question,
                                                     MsgButtons::YesNoCancel);
    if (answer == MsgAnswer::Cancel)
        return false;
    // Yes leaves the filter in place and No goes back to the combined results; both return true,
    // and only Cancel stops the print.
    if (answer == MsgAnswer::No)
        views_.CombinedResults();
    return true;
}

void PrintCommand::mnuPrint_Click()
{
    if (!views_.ScoreAndRefresh()) {
        context_.prompter().warn(QStringLiteral("Print Results"), QStringLiteral("No results to print"));
        return;
    }
    // A seriousness of exactly 20 prints without the window; from 21 it opens, and cancelling it
    // ends the command.
    if (anomalies_.Seriousness() > 20 && !windows_.ShowAnomalies())
        return;
    if (!SettleSectionFilter())
        return;
    const std::optional<PrintChoices> choices = windows_.AskPrintInfo(settings_);
    if (!choices)
        return;
    QStringList undrawn;
    OutputChoices chosen;
    // The job gets pointers to these locals, so choices and undrawn must outlive the run.
    chosen.print = &*choices;
    chosen.undrawnNames = &undrawn;
    chosen.director = true;
    OutputPrintJob job(*commands_, QStringLiteral("mnuPrint"), chosen);
    {
        // The inner block ends the busy pointer before the warning about names can open.
        const BusyPointerHold busy(windows_);
        windows_.Runner().Run(settings_.printer, job);
    }
    WarnOfUndrawnNames(undrawn);
}

}  // namespace qm
