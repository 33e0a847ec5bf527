#pragma once
// The commands that make outputs, registered with the main window's menus over windows
// that must never open: what the twin tests compare through the registry.

#include "platform/Interaction.h"
#include "program/mainwindow/MainPanes.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/P2PCommands.h"
#include "program/mainwindow/PrintCommand.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/ReportCommands.h"
#include "program/mainwindow/ReturnsCommands.h"
#include "program/reports/HtmlReportOptions.h"
#include "program/reports/PrintedResults.h"
#include "tests/support/RecordingPrintSurface.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

// A message box answered as Esc answers it, recorded; or, accepting, by its first
// button (Yes, OK), as a director answers who goes on with what was asked for.
class DismissingPrompter : public Prompter {
public:
    explicit DismissingPrompter(bool accepting = false) : accepting_(accepting) {}
    using Prompter::ask;
    MsgAnswer ask(const Message& message) override
    {
        asked.push_back(message);
        if (accepting_)
            return Accepted(message.buttons);
        switch (message.buttons) {
        case MsgButtons::OK:
            return MsgAnswer::OK;
        case MsgButtons::YesNo:
            return message.escapeCancels ? MsgAnswer::Cancel : MsgAnswer::No;
        case MsgButtons::AbortRetryIgnore:
            return MsgAnswer::Abort;
        default:
            return MsgAnswer::Cancel;
        }
    }
    std::vector<Message> asked;

private:
    static MsgAnswer Accepted(MsgButtons buttons)
    {
        switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel:
        case MsgButtons::YesNoDiscard:
            return MsgAnswer::Yes;
        case MsgButtons::AbortRetryIgnore:
            return MsgAnswer::Ignore;
        case MsgButtons::RetryCancel:
            return MsgAnswer::Cancel;  // a retry would ask again
        default:
            return MsgAnswer::OK;
        }
    }

    bool accepting_;
};

class QuietTwinViews : public ResultViewsWindows {
public:
    void ShowAnomalies() override {}
    bool ChooseSections(const QString&, std::vector<int>&) override { return false; }
    void SelectSection(int) override {}
    void GridTextChanged() override {}
};

// The report and print windows: an output opens none of them. With opened given, a
// window asked for is recorded there instead (a command run as the director runs it
// opens them on its way to its output).
class NoOutputWindows : public ReportWindows,
                        public PrintWindows,
                        public PrintRunner,
                        public P2PInfoWindows,
                        public ReturnsWindows {
public:
    bool ShowP2PInfo(P2PReportInfo&) override { return Opened("report information"); }
    bool ShowPlayerNumbers(PlayerNumbersCheck&) override { return Opened("player numbers"); }
    void ShowImportAnomalies() override { Opened("import anomalies"); }
    bool ShowEcatsSettings(EcatsSettings& settings) override
    {
        return ecats ? ecats(settings) : Opened("eCats settings");
    }
    void ShowBridgewebs(const QString&, const QString&) override { Opened("results service"); }
    bool RunHtmlOptions(HtmlReportOptions& options) override
    {
        options.Cancelled = !Opened("HTML options");
        return !options.Cancelled;
    }
    void ChooseDuplimateSession() override { Opened("dealing machine"); }
    bool ShowAnomalies() override { return Opened("anomalies"); }
    bool ChooseTeams(TeamChooser& chooser) override { return choose ? choose(chooser) : Opened("chooser"); }
    void RunUpload(const QString&, const QStringList&) override { Opened("upload"); }
    void RunEmailAddresses(EmailAddresses&) override { Opened("e-mail"); }
    std::optional<PrintChoices> AskPrintInfo(PrintSettings&) override
    {
        if (!Opened("print window"))
            return std::nullopt;
        return PrintChoices{};
    }
    PrintRunner& Runner() override { return *this; }
    // With the printer left by OK, the job is drawn, its texts a line each in printed.
    bool Run(const QString&, PrintJob& job) override
    {
        if (!Opened("printer"))
            return false;
        RecordingPrintSurface surface;
        job.Print(surface);
        QStringList texts;
        for (const auto& op : surface.Texts())
            texts << op.text;
        printed = texts.join(u'\n');
        return true;
    }
    void ShowBusyPointer(bool) override {}

    QStringList* opened = nullptr;
    // With opened given, each window asked for is left by OK, as a director leaves it
    // who takes what it offers.
    bool answerOk = false;
    // The chooser as the director answers it; none: it must not open.
    std::function<bool(TeamChooser&)> choose;
    // What the printer left by OK drew last.
    QString printed;
    // The eCats settings window as the director answers it; none: it must not open.
    std::function<bool(EcatsSettings&)> ecats;

private:
    bool Opened(const char* window)
    {
        if (opened)
            *opened << QString::fromLatin1(window);
        else
            ADD_FAILURE() << "an output opened the " << window;
        return opened && answerOk;
    }
};

// The panes, reports, print, returns and results-service commands of the program and
// state, registered with the state's menus by Register.
struct TwinOutputCommands {
    TwinOutputCommands(ProgramContext& program, MainState& state)
        : state_(state), panes{program, state, views}, reports{state, panes, windows},
          print{state.Context(),       panes.views,  program.anomalies,  windows,
                program.printSettings, masterPoints, state.PrintFontName},
          p2p{state, windows, &panes}, returns{state, p2p, windows, windows, &panes}
    {}

    void Register()
    {
        panes.RegisterCommands(state_.Menus);
        reports.RegisterCommands(state_.Menus);
        print.RegisterCommands(state_.Menus.commands);
        p2p.RegisterCommands(state_.Menus);
        returns.RegisterCommands(state_.Menus);
    }

private:
    MainState& state_;

public:
    QuietTwinViews views;
    MainPanes panes;
    NoOutputWindows windows;
    ReportCommands reports;
    NoPrintMasterPoints masterPoints;
    PrintCommand print;
    P2PCommands p2p;
    ReturnsCommands returns;
};

}  // namespace qm
