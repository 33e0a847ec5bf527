#pragma once
// The main window's commands that make an output, registered over a started event with
// the windows they would open replaced by ones that fail the test: the fixture the
// twin suites share.

#include "SetupFixture.h"
#include "TwinHarness.h"

#include "program/mainwindow/MainPanes.h"
#include "program/mainwindow/P2PCommands.h"
#include "program/mainwindow/PrintCommand.h"
#include "program/mainwindow/ReportCommands.h"
#include "program/mainwindow/ReturnsCommands.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace qm {

class QuietTwinViews : public ResultViewsWindows {
public:
    void ShowAnomalies() override {}
    bool ChooseSections(const QString&, std::vector<int>&) override { return false; }
    void SelectSection(int) override {}
    void GridTextChanged() override {}
};

// The report and print windows: an output opens none of them.
class NoOutputWindows : public ReportWindows,
                        public PrintWindows,
                        public PrintRunner,
                        public P2PInfoWindows,
                        public ReturnsWindows {
public:
    bool ShowP2PInfo(P2PReportInfo&) override { return Opened("report information"); }
    bool ShowPlayerNumbers(PlayerNumbersCheck&) override { return Opened("player numbers"); }
    void ShowImportAnomalies() override { Opened("import anomalies"); }
    bool ShowEcatsSettings(EcatsSettings&) override { return Opened("eCats settings"); }
    void ShowBridgewebs(const QString&, const QString&) override { Opened("results service"); }
    bool RunHtmlOptions(HtmlReportOptions&) override { return Opened("HTML options"); }
    void ChooseDuplimateSession() override { Opened("dealing machine"); }
    bool ShowAnomalies() override { return Opened("anomalies"); }
    bool ChooseTeams(TeamChooser&) override { return Opened("chooser"); }
    void RunUpload(const QString&, const QStringList&) override { Opened("upload"); }
    void RunEmailAddresses(EmailAddresses&) override { Opened("e-mail"); }
    std::optional<PrintChoices> AskPrintInfo(PrintSettings&) override
    {
        Opened("print window");
        return std::nullopt;
    }
    PrintRunner& Runner() override { return *this; }
    bool Run(const QString&, PrintJob&) override { return Opened("printer"); }
    void ShowBusyPointer(bool) override {}

private:
    static bool Opened(const char* window)
    {
        ADD_FAILURE() << "an output opened the " << window;
        return false;
    }
};

// Every command that makes an output registered, and its windows failing the test.
class TwinOutputs : public SetupWithFakes {
protected:
    void SetUp() override
    {
        SetupWithFakes::SetUp();
        panes.RegisterCommands(state.Menus);
        reports.RegisterCommands(state.Menus);
        print.RegisterCommands(state.Menus.commands);
        p2p.RegisterCommands(state.Menus);
        returns.RegisterCommands(state.Menus);
    }

    static std::string Describe(const std::map<QString, QStringList>& differences)
    {
        return DescribeTwinDifferences(differences);
    }

    QuietTwinViews views;
    MainPanes panes{program, state, views};
    NoOutputWindows windows;
    ReportCommands reports{state, panes, windows};
    NoPrintMasterPoints masterPoints;
    PrintCommand print{state.Context(),       panes.views,  program.anomalies,  windows,
                       program.printSettings, masterPoints, state.PrintFontName};
    P2PCommands p2p{state, windows, &panes};
    ReturnsCommands returns{state, p2p, windows, windows, &panes};
};

}  // namespace qm
