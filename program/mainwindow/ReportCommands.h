#pragma once
// The Export menu's report commands and the producer behind them: score the event,
// ask where the report goes, drive the report writer and say what was made. Before
// a report the section filter may be confirmed or cancelled, and cancelling it in
// the HTML command checks the 70 % rule. The report prints the grid and the lists
// with the producers of the main window's panes, and asks the desk through
// EventReportSources.

#include "program/mainwindow/BusyPointer.h"
#include "program/mainwindow/MainPanes.h"
#include "program/reports/Report.h"
#include "program/reports/ReportSources.h"

#include <QString>
#include <QStringList>

namespace qm {

class EmailAddresses;
class HtmlReportOptions;
struct OutputTarget;
struct OutputChoices;
class MainPanes;
class CommandRegistry;
class MainState;
class MenuBarModel;
class TeamChooser;

// The windows the report commands open.
class ReportWindows : public BusyPointer {
public:
    virtual ~ReportWindows() = default;
    // The HTML options dialog over options, modal; false when cancelled.
    virtual bool RunHtmlOptions(HtmlReportOptions& options) = 0;
    // The dealing-machine session window for the competition's date, shown when a
    // session is found; the chosen hand-record files go into the main state.
    virtual void ChooseDuplimateSession() = 0;
    // The anomalies window, modal; false when it was cancelled.
    virtual bool ShowAnomalies() = 0;
    // The team and competitor chooser over chooser, modal; false when cancelled or
    // nothing was chosen.
    virtual bool ChooseTeams(TeamChooser& chooser) = 0;
    // The window that offers to post an HTML report's files (full paths) on the
    // club's web site, modal.
    virtual void RunUpload(const QString& infoText, const QStringList& files) = 0;
    // "Results email" over addresses (initialised), modal.
    virtual void RunEmailAddresses(EmailAddresses& addresses) = 0;
};

// The results file's copy and the desktop, as the report writer asks for them.
class EventReportSources : public ReportSources {
public:
    explicit EventReportSources(MainState& state) : state_(state) {}

    bool SaveResultsCopy(const QString& path) override;
    QString DuplimatePdfFilePath() const override;
    void SetClipboard(const QString& text) override;
    void ShowInformation(const QString& title, const QString& text) override;
    bool CheckOutputFile(QString& path) override;
    bool AskYesNo(const QString& title, const QString& text) override;
    void OpenOnDesktop(const QString& path) override;
    void ShowWarning(const QString& title, const QString& text) override;

private:
    MainState& state_;
};

class ReportCommands {
public:
    ReportCommands(MainState& state, MainPanes& panes, ReportWindows& windows)
        : state_(state), panes_(panes), windows_(windows), sources_(state), lists_{panes.queries, panes.positions}
    {}

    // "Result to HTML", "Report to Text file", "Full Details to Text file",
    // "Summary to Clipboard", "Summary to Email", the personal result cards and
    // movement cards.
    void RegisterCommands(MenuBarModel& menus);

    // False when the director cancelled the section filter's question; No clears the
    // filter and rescores.
    bool ConfirmSectionFilter();
    // Warns when the scored results fail the 70 % rule at a master-point level.
    void Check70PercentRule();
    // Produces the report; the text collected for the string kind, "" otherwise or
    // when it stopped early.
    QString ProduceReport(ReportKind kind, bool fullDetails);

    void mnuHTML_Click();
    void mnuReportResult_Click();
    void mnuReportFull_Click();
    void mnuCopyReport_Click();
    // The summary as an e-mail: through the mail program to the gathered addresses,
    // or directly to the sender's own address.
    void mnuExportEmail_Click();
    // The chooser for competitors of the current movements, then one page of their
    // movement cards in the chosen folder.
    // item: the menu item run, whose output writes the cards.
    void mnuExportPersonalMovement_Click(const QString& item = QStringLiteral("mnuExportPersonalMovement"));
    // The chooser for competitors with results, then each chosen one's score card
    // page; two or more also get "ScoreCardIndex.htm" linking to them.
    void mnuExportPersonal_Click();
    // Teams events only: the chooser for teams, then each chosen team's result page;
    // two or more also get "TeamReports.htm" linking to every team's page.
    void mnuTeamResult_Click();

private:
    // The chooser for teams, or for competitors: those of the current movements with
    // the movement cards' placing and font, else those with results. True when some
    // were chosen; the folder becomes the HTML folder unless the chooser was cancelled.
    bool ChooseCompetitors(TeamChooser& chooser, bool teams, bool movementCards);
    // The score card pages of the chosen teams or competitors, with their index.
    void WriteResultPages(bool teams);
    // The item's output with the choices made into folder, asking the desk as it
    // writes; what stopped it is shown, a refused file ends it quietly.
    void WriteChosenPages(const QString& item, const QString& folder, OutputChoices& choices);
    // The competitors the chooser offers: those of the session shown with results, or
    // for movement cards those its movements seat.
    std::vector<CompetitorPtr> PageCompetitors(bool movementCards) const;
    // What one report is to hold and where it goes.
    struct ReportPlan {
        ReportKind kind = ReportKind::kTextFile;
        bool fullDetails = false;
        bool includeMovementName = false;
        bool gridFirst = true;
        bool scoreCards = false;
        QString chosen;  // the chosen file; "" for the clipboard and string kinds
    };

    // The HTML options and the file dialog; false when the options were cancelled,
    // raises when the file dialog was.
    bool ChooseTarget(ReportPlan& plan, HtmlReportOptions& options);
    // The HTML options' choices of what the report holds.
    static void TakeHtmlOptions(ReportPlan& plan, const HtmlReportOptions& options);
    // The report of the plan through sources; the HTML kind then offers its files for
    // posting when offerUpload.
    QString WritePlanned(const ReportPlan& plan, HtmlReportOptions& options, ReportSources& sources, bool offerUpload);
    // The outputs of the commands, written without a dialog into a target.
    void RegisterOutputs(CommandRegistry& commands);
    // The report with the file and options chosen (the output's own name and the
    // options as their window opens when none were).
    void WriteReportOutput(ReportKind kind, bool fullDetails, OutputTarget& target, const OutputChoices& choices);
    // The menu item whose output is the report of that kind.
    static QString ReportItem(ReportKind kind, bool fullDetails);
    // The score card pages (team pages, movement cards) with the choices made: the
    // chosen competitors or teams, every one the chooser offers when none were chosen.
    void WritePagesOutput(bool teams, bool movementCards, OutputTarget& target, const OutputChoices& choices);
    // The section filter's question: -1 Cancel, 0 No, 1 Yes (or no filter set).
    int AskSectionFilter();
    void ClearSectionFilter();

    MainState& state_;
    MainPanes& panes_;
    ReportWindows& windows_;
    EventReportSources sources_;
    RankingLists lists_;
    // Where the last text report of this run went; the text file dialog opens there. An
    // export's folder is not the results files' folder ("File Folder").
    QString textReportFolder_;
};

}  // namespace qm
