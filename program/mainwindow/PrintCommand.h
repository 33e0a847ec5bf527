#pragma once
// File > "&Print": the results of the current session printed as one document. The
// event is scored and the panes refreshed; with no results a message ends it; grave
// anomalies are shown first (cancelling them ends it); a section filter is kept or
// cleared as the director answers; then the print window, and the printed results
// through the print runner. A failure of the printer ends the document (nothing of
// it kept) and is shown. Names that no font of the computer could draw are named
// after the print.

#include "program/mainwindow/BusyPointer.h"
#include "program/reports/PrintedResults.h"

#include <QString>

#include <memory>
#include <optional>

namespace qm {

class ResultsPrintJob;

class Anomalies;
class CommandContext;
class CommandRegistry;
class PrintRunner;
class ResultViews;
struct PrintSettings;

// The windows the print command opens from the main window.
class PrintWindows : public BusyPointer {
public:
    virtual ~PrintWindows() = default;
    // The anomalies window, modally, with its Cancel button; false when cancelled.
    virtual bool ShowAnomalies() = 0;
    // The print window over settings; the choices after OK (settings then hold its
    // measurements and printer), none after Cancel.
    virtual std::optional<PrintChoices> AskPrintInfo(PrintSettings& settings) = 0;
    virtual PrintRunner& Runner() = 0;
};

class PrintCommand {
public:
    // fontName: the program's print font, read when printing.
    PrintCommand(const CommandContext& context, ResultViews& views, Anomalies& anomalies, PrintWindows& windows,
                 PrintSettings& settings, const PrintMasterPoints& masterPoints, const QString& fontName)
        : context_(context), views_(views), anomalies_(anomalies), windows_(windows), settings_(settings),
          masterPoints_(masterPoints), fontName_(fontName)
    {}

    void RegisterCommands(CommandRegistry& commands);
    void mnuPrint_Click();

private:
    // Asks about a section filter; false when the director cancelled.
    bool SettleSectionFilter();
    // The scored results' job over the choices.
    std::unique_ptr<ResultsPrintJob> ResultsJob(const PrintChoices& choices) const;
    // Names printed that no font of the computer could draw whole are named.
    void WarnOfUndrawnNames(const QStringList& names) const;

    const CommandContext& context_;
    ResultViews& views_;
    Anomalies& anomalies_;
    PrintWindows& windows_;
    PrintSettings& settings_;
    const PrintMasterPoints& masterPoints_;
    const QString& fontName_;
    // Where the print's output is registered; the menu's print runs it.
    const CommandRegistry* commands_ = nullptr;
};

}  // namespace qm
