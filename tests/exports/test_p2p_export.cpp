// Export > "P&2P Report" from the main window and the slave copy's silent report:
// no results, the section filter's question, a cancelled window writing nothing, the
// auto folder, a folder that cannot be made.
#include "tests/exports/P2PFixture.h"
#include "tests/mainwindow/MainFixture.h"
#include "tests/support/RecordingPrintSurface.h"

#include "platform/Error.h"
#include "platform/ui/DialogRunner.h"
#include "program/competition/Competition.h"
#include "program/foundation/windows/AnomaliesWindow.h"
#include "program/mainwindow/MenuModel.h"
#include "program/reports/OutputSink.h"
#include "program/foundation/Paths.h"
#include "program/foundation/Registry.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/windows/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace qm {
namespace {

// Runs the export by both routes, the menu item and the slave copy's direct call, against one main
// window. The dialog handlers and expected messages must be set up before either route is started,
// because the windows open and close within the call.
class P2PExportTest : public P2PTest {
protected:
    P2PExportTest()
    {
        // The clock is set before StartUp so that the window sees this date from its first moment.
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 0)));
        EXPECT_TRUE(window.StartUp({}));
    }
    void Export()
    {
        ASSERT_TRUE(window.action(QStringLiteral("mnuExportP2P"))->isEnabled());
        window.action(QStringLiteral("mnuExportP2P"))->trigger();
    }
    // The information window closes with OK (the report going to file) or Cancel.
    void OnInfo(bool ok, const QString& file)
    {
        // Stands in for the window by writing its result into the shared report information, which
        // the export reads afterwards. ok and file are captured by value because the handler runs
        // after OnInfo has returned.
        t.dialogs.on(QStringLiteral("frmP2PInfo"), [this, ok, file](QDialog&) {
            info.Cancelled = !ok;
            info.fileName = file;
            return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }
    void OnNumbers(bool ok)
    {
        // Unlike OnInfo this clicks the dialog's real button, so the dialog's own code decides the
        // result.
        t.dialogs.on(QStringLiteral("frmPlayerEBUNos"), [ok](QDialog& d) {
            d.findChild<QPushButton*>(QString::fromLatin1(ok ? "OK" : "Cancel"))->click();
            return d.result();
        });
    }
    // The windows run since the first of from.
    QStringList Runs(size_t from = 0) const
    {
        QStringList names;
        // The dialog runner keeps every run of the test, so a caller passes the count it noted
        // earlier to see only the later ones. A start equal to the size gives an empty list.
        for (size_t i = from; i < t.dialogs.runs().size(); ++i)
            names << t.dialogs.runs()[i].className;
        return names;
    }
    // Gives both players of each competitor a national number, so that no number is missing and
    // the numbers window has no reason to open. The leading 1 or 2 keeps the two players of a pair
    // apart.
    void NumberEveryone()
    {
        for (const CompetitorPtr& c : Event().result.GetCompetitorSet(0, 0, 0, -1, false)) {
            c->Player1NationalNumber = QStringLiteral("1%1").arg(c->SectionAndNumber);
            c->Player2NationalNumber = QStringLiteral("2%1").arg(c->SectionAndNumber);
        }
    }
    // Stores the folder where the export looks for it. An empty string stands for no auto folder.
    void SetAutoFolder(const QString& folder)
    {
        program.registry.SetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Auto Folder"), folder);
    }
    // The export object held by the window's own commands, so a call here meets the state that a
    // menu export left behind.
    P2PReportExport& Slave() { return *window.state().Commands().reports; }

    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

TEST_F(P2PExportTest, WithoutAScoreLineNothingOpens)
{
    t.prompter.expect(QStringLiteral("Cannot export results"), QStringLiteral("No results to export"), MsgAnswer::OK);
    Export();
    EXPECT_TRUE(t.dialogs.runs().empty());
    // The slave copy gets an empty name when there is no report, and ExportCancelled() tells it
    // that the export did not go through.
    EXPECT_EQ(Slave().ExportP2PReport(Path("Club.prs")), "");
    EXPECT_TRUE(Slave().ExportCancelled());
}

TEST_F(P2PExportTest, AFilteredViewAsksAndOKWritesThatSectionOnly)
{
    TwoSections();
    // The filter holds a section number, so 2 is section B, the one named in the question.
    Event().result.SectionFilter = 2;
    t.prompter.expect(QStringLiteral("Output filtered results?"),
                      QStringLiteral("You are currently only viewing results for section B. Only these results will "
                                     "be included in the report file.\r\n\r\nIf that was your intention, please click "
                                     "OK.\r\n\r\nIf you want to output all results, please cancel and select Combined "
                                     "results from the View menu before requesting a result report."),
                      MsgAnswer::OK);
    const QString file = Path("B.xml");
    OnInfo(true, file);
    OnNumbers(true);
    t.prompter.expect(QStringLiteral("P2P Report Exported OK"), file, MsgAnswer::OK);
    Export();
    EXPECT_EQ(Runs(), (QStringList{"frmP2PInfo", "frmPlayerEBUNos"}));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    // Section A must be left out of the count as well as of the blocks, otherwise the count and
    // the contents would disagree.
    EXPECT_TRUE(text.contains("<SECTION_COUNT>1</SECTION_COUNT>"));
    EXPECT_TRUE(text.contains("<SECTION SECTION_ID=\"B\">"));
    EXPECT_FALSE(text.contains("<SECTION SECTION_ID=\"A\">"));
}

TEST_F(P2PExportTest, ACancelledQuestionOrWindowWritesNothing)
{
    Howell();
    // How far the export gets before it is cancelled: filtered brings up the question, infoOK is
    // how the information window closes, and runs lists the windows that should have opened by
    // then.
    struct Case {
        const char* name;
        bool filtered;
        bool infoOK;
        QStringList runs;
    };
    // The numbers window is cancelled in every case, but only the third gets that far: the first
    // stops at the question with no window run, the second at the information window.
    for (const Case& c : {Case{"filter question", true, true, {}}, Case{"information", false, false, {"frmP2PInfo"}},
                          Case{"numbers", false, true, {"frmP2PInfo", "frmPlayerEBUNos"}}}) {
        SCOPED_TRACE(c.name);
        // Runs add up over the cases, so the count is noted here and only later ones are compared.
        const size_t before = t.dialogs.runs().size();
        // 0 shows all sections, which also clears the filter left by the first case so that the
        // question is not asked again.
        Event().result.SectionFilter = c.filtered ? 1 : 0;
        if (c.filtered)
            t.prompter.expect(QStringLiteral("Output filtered results?"), MsgAnswer::Cancel);
        // The handlers are set anew for each case, and the latest one has to win: the first case
        // leaves an unused OK handler that the second must not run.
        OnInfo(c.infoOK, Path("never.xml"));
        OnNumbers(false);
        // Two runs mean the numbers window was reached and cancelled, the one case in which the
        // user is told that nothing was written.
        if (c.runs.size() == 2)
            t.prompter.expect(QStringLiteral("P2P Report Not Written"), QStringLiteral("was not written"),
                              MsgAnswer::OK);
        Export();
        t.prompter.verifyDone();
        EXPECT_EQ(Runs(before), c.runs);
        EXPECT_FALSE(QFileInfo::exists(Path("never.xml")));
    }
    // A cancelled export leaves the slave copy free to copy its report.
    NumberEveryone();
    // With every number filled in, the filter back at 0 and no auto folder, nothing is left to
    // ask, so a cancelled flag kept from the last case would show up here.
    SetAutoFolder(QString());
    t.prompter.expect(QStringLiteral("P2P Report Exported OK"), MsgAnswer::OK);
    EXPECT_FALSE(Slave().ExportP2PReport(Path("Club.prs")).isEmpty());
    EXPECT_FALSE(Slave().ExportCancelled());
}

TEST_F(P2PExportTest, TheSlaveCopysReportGoesToTheAutoFolderWithoutAWindow)
{
    Howell();
    NumberEveryone();
    // A relative folder is taken from the results file's folder, so the report for
    // Path("Club.prs") lands in Path("P2P"), which the export has to create.
    SetAutoFolder(QStringLiteral("P2P"));
    t.prompter.expect(QStringLiteral("P2P Report Exported OK"), QStringLiteral("P2P report exported to file: \n"),
                      MsgAnswer::OK);
    const QString report = Slave().ExportP2PReport(Path("Club.prs"));
    EXPECT_TRUE(t.dialogs.runs().empty());
    EXPECT_FALSE(Slave().ExportCancelled());
    EXPECT_EQ(FolderOf(report), Path("P2P"));
    EXPECT_TRUE(QFileInfo::exists(report));
}

TEST_F(P2PExportTest, AMissingNumberShowsTheNumbersWindowToTheSlaveCopy)
{
    Howell();
    // The players are left without numbers on purpose: even on the silent route that opens the
    // numbers window.
    SetAutoFolder(QString());
    OnNumbers(false);
    // Cancelling the numbers window looks the same to the slave copy as having no results: an
    // empty name and the cancelled flag set.
    EXPECT_EQ(Slave().ExportP2PReport(Path("Club.prs")), "");
    EXPECT_TRUE(Slave().ExportCancelled());
    EXPECT_EQ(Runs(), QStringList{"frmPlayerEBUNos"});
}

TEST_F(P2PExportTest, AnAutoFolderThatCannotBeMade)
{
    Howell();
    NumberEveryone();
    // A plain file already has the name P2P, so no folder of that name can be made beside the
    // results file.
    WriteTextFile(Path("P2P"), "a file, not a folder");
    // The spaces have to be trimmed for the name to collide with the file; untrimmed, it would be
    // a different folder name.
    SetAutoFolder(QStringLiteral(" P2P "));
    t.prompter.expect(QStringLiteral("P2P Report Exported OK"),
                      QStringLiteral("Unable to create folder for P2P report, so the P2P report has been created in "
                                     "the same folder as your results file.\n\nP2P report exported to file: \n")
                          + t.root() + "/",
                      MsgAnswer::OK);
    // A relative folder that cannot be made is not fatal: the report is written beside the results
    // file and the message says so.
    const QString beside = Slave().ExportP2PReport(Path("Club.prs"));
    EXPECT_EQ(FolderOf(beside), t.root());
    EXPECT_TRUE(QFileInfo::exists(beside));

    // This path runs through the same plain file, so it cannot be made either. An absolute folder
    // has no fallback: the export reports the failure, returns an empty name and counts as
    // cancelled.
    const QString absolute = Path("P2P/Reports");
    SetAutoFolder(absolute);
    t.prompter.expect(QStringLiteral("Create folder failed"),
                      QStringLiteral("Failed to create folder:\n") + absolute + QStringLiteral("\nfor P2P report"),
                      MsgAnswer::OK);
    EXPECT_EQ(Slave().ExportP2PReport(Path("Club.prs")), "");
    EXPECT_TRUE(Slave().ExportCancelled());
}

// A results file whose third session has a second section the first two lack: each
// session's block of the report lists the pairs of that session's sections, and every
// other output of the event is made from it too.
TEST_F(P2PExportTest, ALaterSessionsExtraSectionStaysOutOfTheEarlierSessions)
{
    const QString results = Path("rich.prs");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QM_RESULTS_SAMPLES "/rich-v38"), results));
    // This machine has no calculator for the file's master points, nor the file's
    // wireless scoring; what scoring notes is accepted.
    t.prompter.expect(QStringLiteral("Unsupported Master Point Type"), MsgAnswer::OK);
    t.prompter.expect(QStringLiteral("Resume wireless scoring?"), MsgAnswer::No);
    t.dialogs.on<AnomaliesWindow>("AnomaliesWindow", [](AnomaliesWindow&) { return int(QDialog::Accepted); });
    ASSERT_TRUE(window.state().Commands().OpenResultsFile(results));
    const cCompetition& c = Event().competition;
    // These two checks guard the sample: unless session 1 has one section and the event has more,
    // the test could not tell a stray section from a proper one.
    ASSERT_EQ(c.NumberOfSections(1), 1);
    ASSERT_GT(c.MaxSectionNo(), 1);

    const QString file = Path("rich.xml");
    OnInfo(true, file);
    OnNumbers(true);
    t.prompter.expect(QStringLiteral("P2P Report Exported OK"), file, MsgAnswer::OK);
    Export();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(written.readAll());
    // The lazy .*? ends each match at the nearest closing tag; a greedy one would swallow
    // everything from the first session to the last. The dot must match line breaks because a
    // block covers many lines.
    static const QRegularExpression session(QStringLiteral("<SESSION SESSION_ID=\"(\\d+)\">(.*?)</SESSION>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression pair(QStringLiteral("<PAIR_NUMBER>(\\w+)</PAIR_NUMBER>"));
    int sessions = 0;
    for (const QRegularExpressionMatch& block : session.globalMatch(text)) {
        // The first group is the session number, the second the block's contents, which are
        // searched for pair numbers below.
        const int s = block.captured(1).toInt();
        ++sessions;
        for (const QRegularExpressionMatch& number : pair.globalMatch(block.captured(2))) {
            const QString id = number.captured(1);
            // A pair number that matches no competitor would skip the section check in silence, so
            // each match is recorded and required.
            bool found = false;
            for (const CompetitorPtr& competitor : Event().result.GetCompetitorSet(0, 0, 0, -1, false))
                if (competitor->IDString(0) == id) {
                    found = true;
                    // Sections are numbered from 1, so in session 1 with its single section a
                    // competitor of section 2 fails here.
                    EXPECT_LE(competitor->SectionNo(s), c.NumberOfSections(s))
                        << "pair " << id.toStdString() << " in session " << s;
                }
            EXPECT_TRUE(found) << id.toStdString();
        }
    }
    // Without this count a report with no session blocks would pass, as the loop would never run.
    EXPECT_EQ(sessions, c.NumberOfSessions()) << text.toStdString();

    // Every output the event makes, with each session shown: a refusal says why in
    // words of its own (no results in a session, a format the eCats files do not take),
    // never a run-time error.
    t.prompter.expect(QStringLiteral("Handicapping not available"), MsgAnswer::OK);
    const CommandRegistry& commands = window.state().Menus.commands;
    for (int s = 1; s <= c.NumberOfSessions(); ++s) {
        // The session is selected first, so that the outputs are made from a view of that session.
        window.state().mnuSessionSelect_Click(s);
        for (const QString& item : commands.ItemsWithOutput()) {
            SCOPED_TRACE(item.toStdString() + ", session " + std::to_string(s));
            // Each item gets its own folder, sink and print surface, so one output cannot lean on
            // or clash with another. The folder is deleted at the end of the turn.
            QTemporaryDir folder;
            StringHtmlSink sink;
            RecordingPrintSurface print;
            OutputTarget target{sink, print, folder.path()};
            // A refusal is allowed for any item, but it must carry the user error number; any
            // other number fails the test, and the loop still goes on to the next item.
            try {
                commands.WriteOutput(item, target);
            } catch (const Error& e) {
                EXPECT_EQ(e.number(), kUserError) << e.description().toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace qm
