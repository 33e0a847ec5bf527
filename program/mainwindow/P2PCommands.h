#pragma once
// The pay-to-play report's commands of the main window: Competition > "&P2P Settings"
// fills the report information for the current competition and shows its window;
// Tools > "Check all &EBU Numbers" checks the players' national numbers; Export >
// "P&2P Report" scores the event, reviews the information and the numbers and writes
// the report, which the slave copy also asks for silently (P2PSlaveReports); File >
// "&Import P2P (USEBIO)" builds a new competition from such a report.

#include "program/files/P2PReportInfo.h"
#include "program/mainwindow/CompetitionOptions.h"
#include "program/exports/PlayerNumbersCheck.h"
#include "program/mainwindow/FileCommands.h"

namespace qm {

struct OutputTarget;
struct OutputChoices;

class MainPanes;
class MainState;
class MenuBarModel;
struct UsebioEvent;

// The report information window, shown modally.
class P2PInfoWindows {
public:
    virtual ~P2PInfoWindows() = default;
    // True when the director pressed OK.
    virtual bool ShowP2PInfo(P2PReportInfo& info) = 0;
    // The players' national numbers; true when the director pressed OK.
    virtual bool ShowPlayerNumbers(PlayerNumbersCheck& check) = 0;
    // The anomalies of an import, over the main window.
    virtual void ShowImportAnomalies() = 0;
};

// Also the competition options' way to the report information (P2PInfoWindow).
class P2PCommands : public P2PInfoWindow {
public:
    // panes: the result panes refreshed after scoring; none scores the event alone.
    P2PCommands(MainState& state, P2PInfoWindows& windows, MainPanes* panes = nullptr)
        : state_(state), windows_(windows), panes_(panes)
    {}

    void RegisterCommands(MenuBarModel& menus);
    // The report of the event as shown, for results or for the BridgeWebs upload, in
    // the target's folder under the name chosen ("Report.xml" when none was), with the
    // information as its window left it (as the competition keeps it when none was
    // given); raises when there are no results or it was not written.
    void WriteReportOutput(bool forBridgewebs, OutputTarget& target, const OutputChoices& choices);
    // What the report information fills itself from, for the current event.
    P2PInfoSources Sources() const;
    // "&P2P Settings": the information in report mode; the competition's options count
    // as viewed whether OK or Cancel closed it.
    void mnuCompP2P_Click();
    // The competition options: the report's default details (the settings alone) in
    // their window; false when the director cancelled them.
    bool EditDefaults() override;
    // The competition options changed the competition's rateable flag.
    void RateableChanged() override;
    // What the players' numbers check reads, for the current event.
    PlayerNumbersSources NumberSources() const;
    // "Check all &EBU Numbers": the numbers window with the rate column when the report
    // information is rateable.
    void mnuCheckEBU_Click();

    // "P&2P Report".
    void mnuExportP2P_Click() { ExportForUpload(false); }
    // The section filter's confirmation, scoring, then the report; true when written.
    bool ExportForUpload(bool forBridgewebs);
    // Reviews the information and the numbers (a silent export shows the numbers only
    // when one is missing or came from a name search) and writes the report. A silent
    // export puts it in the auto folder beside resultsFile.
    bool ExportP2PReport(bool silent, const QString& resultsFile, bool forBridgewebs);
    // An interactive export's windows are open.
    bool InteractiveExport() const { return interactive_; }
    // The report file of the last export.
    QString ReportFileName() const;
    // Writes the report as the information stands (the program's, or info).
    bool WriteReport(const QString& fileName, bool folderCreationFailed, bool quiet);
    bool WriteReport(P2PReportInfo& info, const QString& fileName, bool folderCreationFailed, bool quiet);

    // "&Import P2P (USEBIO)": refused while wireless scoring is connected or outside
    // database mode; unsaved results asked about; then the file dialog.
    void mnuImportP2P_Click();
    // Reads and checks the file, starts a new competition and builds it; true when built.
    bool ImportUsebioFile(const QString& fileName);
    // The full path of the file the current event was imported from; "" for any other event.
    QString LastImportedUsebioFile() const;

    // Scores the event and refreshes the panes.
    bool ScoreUp();

private:
    // A silent export's folder; false when it cannot be made and the report has no
    // other place (said to the director).
    bool PrepareAutoFolder(const QString& resultsFile, bool& folderCreationFailed);
    // The new competition from the checked file: master points, date, name, pairs
    // and their players, the lines and their play records.
    void BuildImportedEvent(const UsebioEvent& read);
    void RememberImportedClub(const UsebioEvent& read);

    MainState& state_;
    P2PInfoWindows& windows_;
    MainPanes* panes_;
    bool interactive_ = false;
};

// The report as the slave copy asks for it.
class P2PSlaveReports : public P2PReportExport {
public:
    explicit P2PSlaveReports(P2PCommands& commands) : commands_(commands) {}

    QString ExportP2PReport(const QString& resultsFile) override;
    bool ExportCancelled() const override { return cancelled_; }
    void WriteP2PReport(const QString& target) override;
    void ShowP2PSettings() override { commands_.mnuCompP2P_Click(); }

private:
    P2PCommands& commands_;
    bool cancelled_ = false;
};

}  // namespace qm
