// The competition options round trip: every control set through the window as the
// options command opens it, OK, the results file saved, and the options opened again
// in a new program over the same home, or over a fresh one where the file alone speaks.
#include "program/competition/VpScaleChoice.h"
#include "program/foundation/StandardVpScales.h"
#include "program/mainwindow/FileCommands.h"
#include "tests/mainwindow/OptionsFixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <map>
#include <set>
#include <tuple>

namespace qm {
namespace {

using Shown = std::tuple<bool, int, QString, int>;  // checked, value, text, chosen entry

// What each control that holds a value shows.
std::map<QString, Shown> Snapshot(CompetitionOptions& options)
{
    // Keyed by control name, so the snapshots of two windows can be compared entry by entry,
    // whatever order each lists its controls in.
    std::map<QString, Shown> shown;
    for (const OptionControl& c : options.Controls().all())
        if (c.kind != OptionKind::kFrame && c.kind != OptionKind::kLabel && c.kind != OptionKind::kButton)
            shown[c.name] = {c.checked, c.value, c.text, c.current};
    return shown;
}

// Works the window's controls by name through their own widgets, so the dialog's handlers run as
// they would for a user. A name must belong to a control of the widget class the method casts to,
// because the cast's result is used unchecked.
class Driver {
public:
    explicit Driver(frmCompetitionOptions& window) : w(window) {}
    // A click toggles a check box, so a second click undoes the first, and Qt ignores a click on a
    // disabled button. A control that another choice enables must therefore be clicked after that
    // choice.
    void click(const char* name) { button(name)->click(); }
    QAbstractButton* button(const char* name) { return qobject_cast<QAbstractButton*>(w.Control(QLatin1String(name))); }
    void type(const char* name, const QString& text)
    {
        auto* box = qobject_cast<QLineEdit*>(w.Control(QLatin1String(name)));
        // Selecting the old text makes the first key replace it; without this the keys would be
        // inserted into what the box already holds. An empty text sends no keys and so leaves the
        // old text standing.
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // A value outside the box's range is clamped to it by Qt, so a test must pass one the box
    // accepts.
    void spin(const char* name, int value) { qobject_cast<QSpinBox*>(w.Control(QLatin1String(name)))->setValue(value); }
    void choose(const char* name, int index)
    {
        auto* list = qobject_cast<QComboBox*>(w.Control(QLatin1String(name)));
        list->setCurrentIndex(index);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user, so it is emitted here for any handler connected to it.
        emit list->activated(index);
    }
    frmCompetitionOptions& w;
};

// The tests work the dialog with RunDialog, write the event with Save and read the options back
// with Reopened. That order matters: Reopened starts its program with the file at Path() and first
// closes this program's recovery store.
class OptionsRoundTrip : public OptionsTest {
protected:
    OptionsRoundTrip()
    {
        calculator.colourLists = {{1, QStringLiteral("1&2")}, {2, QStringLiteral("3")}};
        // The list points at the fixture's own member. Reopened copies the list into its second
        // program, so both windows are offered the same calculator.
        calculators->installed = {&calculator};
        fakes.membership->SetDatabaseMode(true);
        // SetPairsPages types this folder as the auto-save folder, so it is there before the
        // dialog checks anything.
        QDir().mkpath(t.root() + QStringLiteral("/auto"));
    }

    // Opens the dialog as the options command does and lets the handler work it.
    bool RunDialog(ProgramOptionsDialog& dialog, const std::function<void(frmCompetitionOptions&)>& work)
    {
        // The dialog's result is read after work returns, so work has to end by clicking OK or
        // Cancel. The tests see true from Run after OK and false after Cancel.
        t.dialogs.on(QStringLiteral("frmCompetitionOptions"), [&](QDialog& d) {
            auto& window = static_cast<frmCompetitionOptions&>(d);
            work(window);
            return d.result();
        });
        return dialog.Run();
    }

    // Saved as the director saves it; keptOut: the event is kept out of the club database.
    void Save(bool keptOut = true)
    {
        // Queued before the save that asks it. The pairs tests click KeepInDatabase and save with
        // this question expected; the teams test leaves that box alone and passes false.
        if (keptOut)
            t.prompter.expect(QStringLiteral("No Database Update"), MsgAnswer::OK);
        // The name and the flag go together: with the flag false, Save would ask for a file name
        // instead of writing to this one.
        state.ResultsFileName = Path();
        state.HasResultsFileName = true;
        state.Commands().Save();
        // A fatal assertion leaves only this helper, not the test that called it.
        ASSERT_FALSE(state.ResultsChangedSinceSave);
    }
    QString Path() const { return t.root() + QStringLiteral("/options.prs"); }

    // The options as a new program over the home of context shows them after opening the file.
    std::map<QString, Shown> Reopened(TestContext& context, bool databaseMode)
    {
        // The first run has ended: the next one over the same home takes its lock.
        program.recovery->Close();
        // The second program shares only the app of context. No event or state object of the first
        // is handed over, so an option set there has to come back through the home or the file.
        ProgramContext again{*context.app};
        MainFakes againFakes{again};
        againFakes.membership->SetDatabaseMode(databaseMode);
        auto host = std::make_unique<FakeMasterPoints>();
        host->installed = calculators->installed;
        host->acronym = QStringLiteral("XYZ");
        // The program takes ownership here, so the dialog below is given a plain pointer from it.
        // The program is declared before the dialog and therefore outlives it.
        again.masterPoints = std::move(host);
        MainState againState{again};
        FakeWarningView againView;
        // The file is named as a start argument, so start-up opens it before the dialog is built.
        EXPECT_EQ(againState.StartUp({Path()}, againView), MainState::Outcome::Run);
        ProgramOptionsDialog reopened{context.ui, againState, names, again.masterPoints.get(), nullptr};
        std::map<QString, Shown> shown;
        context.dialogs.on(QStringLiteral("frmCompetitionOptions"), [&](QDialog& d) {
            auto& window = static_cast<frmCompetitionOptions&>(d);
            shown = Snapshot(window.State());
            // The snapshot is taken first and the window then cancelled, so looking at the options
            // does not apply them again; Run is expected to return false for that reason.
            window.Cancel->click();
            return d.result();
        });
        EXPECT_FALSE(reopened.Run());
        return shown;
    }

    FakeOptionsCalculator calculator;
};

// Every page of a pairs event set away from its defaults.
void SetPairsPages(Driver& d, const QString& root)
{
    for (const char* name : {"oStartupHandicapped", "StartupMitchell", "cbStratified", "ct2WinnerMitchell",
                             "cbACBLAlways", "cbACBLinThis", "smAverageButler", "cbSwissVP", "cbHandicapped"})
        d.click(name);
    d.spin("ExtremeSpin", 3);
    d.spin("nPlacesScroll", 2);
    d.spin("nIMPPlacesScroll", 1);
    for (const char* name : {"AcceptPureNumeric", "cbBarometer", "cbBoardSort", "OrderNSWE"})
        d.click(name);
    d.choose("cbMPType", 1);
    d.choose("cbMPColour", 1);
    for (const char* name :
         {"cbTeamFromList", "oNamesInReports", "oInitsWhenPrinting", "Formal", "OmitBoardCounts", "IncludeMovementName",
          "TransferSurnames", "oBmRepeatResults", "oBmShowPrevious", "oBmNS", "oBmLead", "oBmHideBoardList"})
        d.click(name);
    d.type("tbDmRootFolder", QStringLiteral("/srv/dm"));
    d.type("tbSlaveFolder", root + QStringLiteral("/slave"));
    for (const char* name : {"cbDontSlaveThisComp", "KeepInDatabase", "OwnSettings"})
        d.click(name);
    // Unlike the plain clicks around it, this one looks first: the box has to end ticked, and a
    // click on a ticked box would clear it.
    if (!d.button("cbAutoSave")->isChecked())
        d.click("cbAutoSave");
    d.type("tbAutoSave", root + QStringLiteral("/auto"));
    for (const char* name : {"cbRateable", "cbP2PAutoGenerate"})
        d.click(name);
    d.type("tbP2PAutoFolder", QStringLiteral("p2p"));
    d.type("tbP2PSlaveRelativePath", QStringLiteral("rel"));
}

TEST_F(OptionsRoundTrip, EveryPairsOptionComesBackAfterARestart)
{
    std::map<QString, Shown> set;
    bool autosaveTicked = false;
    // One question is expected during the dialog, and verifyDone below checks that it was really
    // asked.
    t.prompter.expect(QStringLiteral("Create Folder?"), MsgAnswer::Yes);
    ASSERT_TRUE(RunDialog(Dialog(), [&](frmCompetitionOptions& window) {
        Driver d(window);
        SetPairsPages(d, t.root());
        EXPECT_EQ(window.Control(QStringLiteral("MPFrame"))->property("title").toString(),
                  QStringLiteral("Xyz Bridge Master Points"));
        window.OK->click();
        // Taken after OK, so the comparison uses the values as the accepted dialog left them.
        set = Snapshot(window.State());
        autosaveTicked = d.button("cbAutoSave")->isChecked();
    }));
    t.prompter.verifyDone();
    EXPECT_TRUE(autosaveTicked);
    // Entry 1 was chosen in both master point lists; with the fixture's colour lists that gives
    // level 1 and default colour 2.
    EXPECT_EQ(Event().result.MasterPointsLevel, 1);
    EXPECT_EQ(Event().result.DefaultMasterPointsColour, 2);
    Save();

    std::map<QString, Shown> shown = Reopened(t, true);
    // The auto-save tick is left out of the comparison on both sides. It was checked in the first
    // window instead, through autosaveTicked.
    for (const char* runOnly : {"cbAutoSave"})
        set.erase(QLatin1String(runOnly)), shown.erase(QLatin1String(runOnly));
    for (const auto& [name, value] : set) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(shown[name], value);
    }
}

TEST_F(OptionsRoundTrip, ATeamsEventsScoringPageComesBack)
{
    MakeTeams();
    std::map<QString, Shown> set;
    ASSERT_TRUE(RunDialog(Dialog(), [&](frmCompetitionOptions& window) {
        Driver d(window);
        d.click("oCrossImp");
        d.click("cbUseEBL_WBF");
        d.click("cbRankOnVP");
        d.spin("MaxStReplaysScroll", 7);
        d.spin("nIMPPlacesScroll", 2);
        window.OK->click();
        set = Snapshot(window.State());
    }));
    EXPECT_EQ(Event().competition.TeamsScoringMethod, TeamsScoring::kCrossImp);
    // The check box's bit is the one the victory-point scales read.
    EXPECT_EQ(VpScaleChoiceOf(Event().result).typeOptions & kUseEblVpScale, kUseEblVpScale);
    Save(false);
    std::map<QString, Shown> shown = Reopened(t, true);
    // Only the five controls set above are compared, not the whole window as in the pairs test.
    for (const char* name : {"oCrossImp", "cbUseEBL_WBF", "cbRankOnVP", "MaxStReplaysScroll", "nIMPPlacesScroll"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(shown[QLatin1String(name)], set[QLatin1String(name)]);
    }
}

// The names of the controls greyed by themselves (not only with their frame) that do
// not say why, on every page.
std::string SilentlyGreyed(frmCompetitionOptions& window)
{
    QStringList silent;
    for (const OptionControl& c : window.State().Controls().all()) {
        const QWidget* widget = window.Control(c.name);
        // Qt reports a child of a disabled frame as disabled too. Asking that the parent be
        // enabled leaves only the controls greyed in their own right.
        if (!widget->isEnabled() && widget->parentWidget()->isEnabled() && widget->toolTip().isEmpty())
            silent << c.name;
    }
    // The names are joined so that a failed comparison with the empty string prints which controls
    // are at fault.
    return silent.join(QStringLiteral(", ")).toStdString();
}

TEST_F(OptionsRoundTrip, EveryGreyedControlOfATeamsEventSaysWhy)
{
    MakeTeams();
    EXPECT_FALSE(RunDialog(Dialog(), [&](frmCompetitionOptions& window) {
        EXPECT_EQ(SilentlyGreyed(window), "");
        EXPECT_EQ(Driver(window).button("cbHandicapped")->toolTip(), "Not for a competition scored as teams.");
        window.Cancel->click();
    }));
}

// A control greyed by a choice says why, and nothing once the choice frees it.
TEST_F(OptionsRoundTrip, EveryGreyedControlOfAPairsEventSaysWhy)
{
    EXPECT_FALSE(RunDialog(Dialog(), [&](frmCompetitionOptions& window) {
        Driver d(window);
        // Butler scoring turns two controls opposite ways: IgnoreExtremes becomes free and loses
        // its reason, while RoundAggregateAverages is greyed and gains one.
        d.click("smAverageButler");
        EXPECT_TRUE(d.button("IgnoreExtremes")->isEnabled());
        EXPECT_TRUE(d.button("IgnoreExtremes")->toolTip().isEmpty());
        EXPECT_FALSE(d.button("RoundAggregateAverages")->isEnabled());
        EXPECT_EQ(d.button("RoundAggregateAverages")->toolTip(), "Only with aggregate scoring.");
        // One character is enough to free the slaving box, and the single Backspace below empties
        // the folder again, so both directions are tested.
        d.type("tbSlaveFolder", QStringLiteral("x"));
        EXPECT_TRUE(d.button("cbSlavingEnabled")->isEnabled());
        EXPECT_TRUE(d.button("cbSlavingEnabled")->toolTip().isEmpty());
        QTest::keyClick(window.Control(QStringLiteral("tbSlaveFolder")), Qt::Key_Backspace);
        EXPECT_FALSE(d.button("cbSlavingEnabled")->isEnabled());
        EXPECT_EQ(d.button("cbSlavingEnabled")->toolTip(), "Type the slave folder first.");
        EXPECT_EQ(SilentlyGreyed(window), "");
        window.Cancel->click();
    }));
}

TEST_F(OptionsRoundTrip, OnAFreshHomeTheFileAloneRestoresItsOwnOptions)
{
    t.prompter.expect(QStringLiteral("Create Folder?"), MsgAnswer::Yes);
    std::map<QString, Shown> set;
    ASSERT_TRUE(RunDialog(Dialog(), [&](frmCompetitionOptions& window) {
        Driver d(window);
        SetPairsPages(d, t.root());
        // SetPairsPages has already clicked this box once, so the second click puts it back as it
        // was.
        d.click("OwnSettings");  // filed options are not ignored
        window.OK->click();
        set = Snapshot(window.State());
    }));
    Save();

    // A separate home with none of the first one's settings. The results file stays under the
    // first home, where Path() still points.
    TestContext fresh;
    QDir().mkpath(QFileInfo(Path()).absolutePath());
    std::map<QString, Shown> shown = Reopened(fresh, true);
    const std::set<QString> fromFile = {
        QStringLiteral("smAverageButler"),
        QStringLiteral("IgnoreExtremes"),
        QStringLiteral("ExtremeSpin"),
        QStringLiteral("Formal"),
        QStringLiteral("TransferSurnames"),
        QStringLiteral("cbBarometer"),
        QStringLiteral("cbACBLinThis"),
        QStringLiteral("cbHandicapped"),
        QStringLiteral("cbBoardSort"),
        QStringLiteral("cbMPType"),
        QStringLiteral("cbMPColour"),
        QStringLiteral("cbTeamFromList"),
        QStringLiteral("oNamesInReports"),
        QStringLiteral("oInitsWhenPrinting"),
        QStringLiteral("oBmNS"),
        QStringLiteral("cbDontSlaveThisComp"),
        QStringLiteral("KeepInDatabase"),
    };
    for (const QString& name : fromFile) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(shown[name], set[name]);
    }
    // Kept only in the settings of the home the options were set in.
    for (const char* name : {"oStartupHandicapped", "cbACBLAlways", "AcceptPureNumeric", "OrderNSWE"}) {
        SCOPED_TRACE(name);
        // The first element is the tick. SetPairsPages clicked all four, so a ticked one here
        // would mean the setting had travelled with the file.
        EXPECT_FALSE(std::get<0>(shown[QLatin1String(name)]));
    }
    // The third element is the text: /srv/dm was typed in the first home, and the fresh one shows
    // an empty box.
    EXPECT_EQ(std::get<2>(shown[QStringLiteral("tbDmRootFolder")]), QString());
    // StartupMitchell was clicked in the first home, yet the fresh one still starts on
    // StartupNormal.
    EXPECT_TRUE(std::get<0>(shown[QStringLiteral("StartupNormal")]));
}

}  // namespace
}  // namespace qm
