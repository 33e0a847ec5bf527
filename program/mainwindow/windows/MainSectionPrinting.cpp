/*
 * Asks for the settings and tables of a section print, then passes the finished job to the print
 * runner. The settings window lives as long as this object, whereas the table chooser is made for
 * each call. In both, cancelling gives no value, which differs from an answer with nothing
 * selected.
 */
#include "program/mainwindow/windows/MainSectionPrinting.h"

#include "platform/ui/DialogRunner.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/reports/PrintRunner.h"
#include "program/reports/windows/PrintTravellerWindow.h"
#include "program/reports/windows/SelectTablesWindow.h"

namespace qm {

MainSectionPrinting::MainSectionPrinting(DialogRunner& dialogs, ProgramContext& program,
                                         std::function<PrintRunner&()> runner, QWidget* parent)
    : dialogs_(dialogs), program_(program), runner_(std::move(runner)), parent_(parent)
{}

// Defined here because the header only declares PrintTravellerWindow, and unique_ptr needs the
// complete type to delete it.
MainSectionPrinting::~MainSectionPrinting() = default;

std::optional<SectionPrintSettings> MainSectionPrinting::AskSettings(const cMovement& movement, bool tableCards)
{
    const CompType type = program_.Event().result.CurrentCompType();
    // Made on first use and kept.
    if (!window_)
        window_ = std::make_unique<PrintTravellerWindow>(program_.registry, type, program_.printSettings, parent_);
    // A kept window may have been built for another competition type, so the type and the contents
    // are set again before each run.
    window_->SetCompType(type);
    window_->Initialise(program_.Event().competition, movement, tableCards);
    dialogs_.run(*window_);
    if (window_->Cancelled())
        return std::nullopt;
    // The choices are copied out, so the caller's settings do not depend on the window, which the
    // next call fills again.
    SectionPrintSettings s;
    s.caption = window_->Caption();
    s.columnHeadings = window_->Headings();
    s.copies = window_->Copies();
    s.byTeam = window_->ByTeam();
    s.selectedTablesOnly = window_->SelectedTablesOnly();
    s.background = window_->GetBgColour();
    s.arrowColour = window_->GetArrowColour();
    s.lastUseColour = window_->GetLastUseColour();
    s.lastUseText = window_->GetLastUseText();
    return s;
}

std::optional<cIntegerList> MainSectionPrinting::SelectTables(const cMovement& movement)
{
    SelectTablesWindow window(parent_);
    window.Initialise(movement);
    dialogs_.run(window);
    if (window.Cancelled())
        return std::nullopt;
    return window.TablesSelected();
}

void MainSectionPrinting::Print(PrintJob& job)
{
    // The runner is fetched at each print, not at construction: the main window creates this
    // object before the print windows that own the runner, so an earlier fetch would find none.
    runner_().Run(program_.printSettings.printer, job);
}

}  // namespace qm
