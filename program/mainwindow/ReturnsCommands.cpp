/*
 * Connects two export commands to the menus, each registered once as a click and once as an output
 * writer under the same name. The eCats click asks for settings and then goes through the
 * registered writer, so both routes make the files with the same code. The BridgeWebs side hands
 * its report to the pay-to-play commands. The remaining methods are the callbacks through which
 * the eCats export rescores, clears the section filter and shows windows.
 */
#include "program/mainwindow/ReturnsCommands.h"

#include "platform/AppContext.h"
#include "platform/Error.h"
#include "program/exports/EcatsSettings.h"
#include "program/exports/PlayerNumbersCheck.h"
#include "program/mainwindow/EventScoring.h"
#include "program/mainwindow/FileOutputTarget.h"
#include "program/mainwindow/MainPanes.h"
#include "program/mainwindow/CommandContext.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/MenuModel.h"
#include "program/mainwindow/P2PCommands.h"
#include "program/mainwindow/ProgramContext.h"

namespace qm {

namespace {

const QString kEcatsPairsOnly = QStringLiteral("ECats simultaneous files are made for pairs competitions only.");

}  // namespace

// The handlers capture this object, so it must outlive any use of the registered commands.
void ReturnsCommands::RegisterCommands(MenuBarModel& menus)
{
    menus.commands.Register(
        {QStringLiteral("mnuExportEcats"), QStringLiteral("ECats Sims Files"), {}, [this] { mnuExportEcats_Click(); }});
    menus.commands.Register({QStringLiteral("mnuExportBridgeWebs"), QStringLiteral("Result to BridgeWebs"), {}, [this] {
                                 mnuExportBridgeWebs_Click();
                             }});
    // The four files, with the settings chosen (none: as stored).
    menus.commands.RegisterOutput(
        QStringLiteral("mnuExportEcats"), [this](OutputTarget& target, const OutputChoices& choices) {
            // The writer can be run without the click, so it tests for teams itself, and throws
            // where the click shows a message.
            if (state_.program.Event().competition.IsTeams())
                throw Error::User(QStringLiteral("eCats"), kEcatsPairsOnly);
            EcatsExport(Ecats(), *this).WriteOutput(target.folder, choices.ecats, choices.director);
        });
    // The file the upload window would post.
    menus.commands.RegisterOutput(
        QStringLiteral("mnuExportBridgeWebs"),
        [this](OutputTarget& target, const OutputChoices& choices) { p2p_.WriteReportOutput(true, target, choices); });
}

void ReturnsCommands::mnuExportEcats_Click()
{
    if (state_.program.Event().competition.IsTeams()) {
        state_.Context().NotSupported(kEcatsPairsOnly);
        return;
    }
    const std::optional<EcatsSettings> settings = EcatsExport(Ecats(), *this).AskSettings();
    if (!settings)
        return;
    // The target and the settings are locals lent to the writer: choices holds only a pointer to
    // the settings, so both must stay alive until WriteOutput returns.
    FileOutputTarget files(settings->folder);
    OutputChoices choices;
    choices.ecats = &*settings;
    choices.director = true;
    try {
        state_.Menus.commands.WriteOutput(QStringLiteral("mnuExportEcats"), files.target, choices);
    } catch (const Error& e) {
        // Errors thrown by the writer end here as a warning titled with the error's source.
        state_.program.app.prompter().warn(e.source(), e.description());
    }
}

// Gathered afresh for each export, so the date and the event are those of the moment. The pointers
// are borrowed from the program, which keeps ownership, the mailer included; the result must not
// outlive it.
EcatsSources ReturnsCommands::Ecats() const
{
    ProgramContext& program = state_.program;
    EcatsSources sources;
    sources.event = &program.Event();
    sources.registry = &program.registry;
    sources.prompter = &program.app.prompter();
    sources.clock = &program.app.clock();
    sources.mailer = program.app.services().mailer.get();
    sources.competitionDate = state_.Date.Get();
    sources.programVersion = MainState::VersionText();
    return sources;
}

void ReturnsCommands::mnuExportBridgeWebs_Click()
{
    // The window opens only after the export reports success, since it works on the file that
    // export names.
    if (p2p_.ExportForUpload(true))
        windows_.ShowBridgewebs(p2p_.ReportFileName(), p2p_.LastImportedUsebioFile());
}

void ReturnsCommands::ScoreUp()
{
    p2p_.ScoreUp();
}

void ReturnsCommands::ClearSectionFilter()
{
    // With panes, the views clear the filter, move the section box and refill what is shown.
    // Without them there is nothing to refresh, so a local driver clears the filter and rescores.
    // In both cases the filter goes to 0 before scoring, which would otherwise still follow the
    // old section.
    if (panes_) {
        panes_->views.CombinedResults();
        return;
    }
    EventScoring scoring(state_.program);
    scoring.SetSectionFilter(0);
    scoring.ScoreUp();
}

void ReturnsCommands::ShowPlayerNumbers()
{
    // The check is filled before it is shown and lives only for this call, so the window must be
    // done with it on return.
    PlayerNumbersCheck check;
    check.Initialise(p2p_.NumberSources(), false, true);
    p2pWindows_.ShowPlayerNumbers(check);
}

bool ReturnsCommands::ShowEcatsSettings(EcatsSettings& settings)
{
    return windows_.ShowEcatsSettings(settings);
}

}  // namespace qm
