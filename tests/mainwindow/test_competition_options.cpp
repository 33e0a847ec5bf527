// The competition options dialog: how it opens for the event and the settings, how
// its controls follow each other (offscreen, through the widgets), the pages that
// follow the scoring method, and what OK stores and asks.
#include "program/foundation/windows/FigureBox.h"
#include "program/files/EventModel.h"
#include "program/foundation/Paths.h"
#include "program/foundation/Credentials.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/wireless/windows/Bm2OptionsWindow.h"
#include "tests/mainwindow/OptionsFixture.h"
#include "tests/support/MemorySecretBackend.h"

#include <QAccessible>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace qm {
namespace {

// Drives the competition options dialog through its widgets and checks what the user sees, what is
// asked and what is stored. The tests prepare the event, the stored settings or the database mode
// first, then call Opened(), since the dialog takes its state from them as it opens. Changes go in
// through clicks, keys, or Options() directly, and OK is pressed as a button or through ClickOK().
// Questions, folder choices and child dialogs are scripted beforehand on the fixture's t, because
// they are answered while the click is still running. Results are read back from the event, the
// run's state and the settings.
const QString kCantChange =
    QStringLiteral("Competition type cannot be changed once results, names or scorer adjustments have been entered.");

// ---- Opening ----

TEST_F(OptionsTest, ATeamsEventShowsTheTeamOptionsAndNoHandicaps)
{
    // MakeTeams() comes before Opened(), as the dialog chooses its frames for the event it finds
    // on opening. For teams the handicap box and the Evenwright button stay in view with their
    // usual captions and are only greyed.
    MakeTeams();
    Opened();
    EXPECT_TRUE(Usable(QStringLiteral("TeamScoreOptions")));
    // isHidden() reports whether the widget itself was hidden. isVisible() would also be false for
    // a widget whose window is not on screen, so it could not tell the two apart.
    EXPECT_TRUE(Widget<QWidget>(QStringLiteral("NormalScoreOptions"))->isHidden());
    EXPECT_FALSE(Widget<QWidget>(QStringLiteral("cbHandicapped"))->isEnabled());
    EXPECT_EQ(Widget<QAbstractButton>(QStringLiteral("cbHandicapped"))->text(), QStringLiteral("Apply handicaps"));
    EXPECT_FALSE(Widget<QWidget>(QStringLiteral("ShowEvenwright"))->isEnabled());
    EXPECT_EQ(Widget<QAbstractButton>(QStringLiteral("ShowEvenwright"))->text(), QStringLiteral("Evenwright options"));
}

TEST_F(OptionsTest, ThePairsTypeCanBeChangedOnlyWhileNothingIsEntered)
{
    Opened();
    EXPECT_TRUE(Usable(QStringLiteral("ctIndividual")));
    EXPECT_TRUE(Widget<QWidget>(QStringLiteral("CantChangeCaption"))->isHidden());
    EXPECT_TRUE(C(QStringLiteral("ctPairs")).checked);

    // One competitor's name, with no results at all, is enough to lock the type. The dialog is
    // opened again because the lock is checked here as part of opening.
    Event().result.MakeSureCompetitorExists(1, false)->CompetitorName(QStringLiteral("Smith & Jones"));
    Opened();
    for (const char* type : {"ctPairs", "ct2WinnerMitchell", "ctIndividual"})
        EXPECT_FALSE(Widget<QWidget>(QLatin1String(type))->isEnabled()) << type;
    EXPECT_TRUE(Usable(QStringLiteral("CantChangeCaption")));
    EXPECT_EQ(Widget<QLabel>(QStringLiteral("CantChangeCaption"))->text(), kCantChange);
}

TEST_F(OptionsTest, TheIndividualOrderAndTheFrameFollowTheEvent)
{
    // The seat order sits in the two bits 0x30000 of the option word. 0x10000 alone chooses
    // OrderNSWE, while both bits together, or neither, give OrderNSEW, so testing the low bit by
    // itself would misread 0x30000.
    const struct {
        qint32 options;
        const char* chosen;
    } cases[] = {{0x10000, "OrderNSWE"}, {0x30000, "OrderNSEW"}, {0, "OrderNSEW"}};
    for (const auto& c : cases) {
        SetUserLong(QStringLiteral("Options"), c.options);
        Opened();
        EXPECT_TRUE(Widget<QAbstractButton>(QLatin1String(c.chosen))->isChecked()) << c.options;
    }
    // The event is still in its pairs form here, and SetFormat() below turns it into an
    // individual. The title is read as a property, which works without knowing the frame's class.
    EXPECT_EQ(Widget<QWidget>(QStringLiteral("CompSpecificOptionsFrame"))->property("title").toString(),
              QStringLiteral("Pairs competition options"));
    Event().competition.SetFormat(true, false, 0, 0);
    Opened();
    EXPECT_EQ(Widget<QWidget>(QStringLiteral("CompSpecificOptionsFrame"))->property("title").toString(),
              QStringLiteral("Individual competition options"));
    EXPECT_TRUE(C(QStringLiteral("ctIndividual")).checked);
    EXPECT_EQ(Options().OpeningCompetitionType, 2);
}

TEST_F(OptionsTest, TheExtremesShownAreTheEventsWhenItsButlerIgnoresThem)
{
    // The setting says 2 and the event says 4, so the number shown tells which source was used.
    // Under calculation method 3 the spinner shows the event's 4, and under method 4 it falls back
    // to the setting's 2, although the event still holds 4.
    SetUserLong(QStringLiteral("Ignore"), 2);
    Event().result.SetScoring(ScoringMethod::kImps);
    Event().result.SetIMPCalculationMethod(3);
    Event().result.SetExtremesToIgnore(4);
    Opened();
    EXPECT_EQ(Widget<QSpinBox>(QStringLiteral("ExtremeSpin"))->value(), 4);
    EXPECT_TRUE(C(QStringLiteral("smAverageButler")).checked);
    EXPECT_TRUE(C(QStringLiteral("IgnoreExtremes")).checked);

    Event().result.SetIMPCalculationMethod(4);
    Opened();
    EXPECT_EQ(Widget<QSpinBox>(QStringLiteral("ExtremeSpin"))->value(), 2);
    EXPECT_TRUE(C(QStringLiteral("smHalfwayButler")).checked);
}

TEST_F(OptionsTest, TheDontSlaveBoxShowsTheTypesStoredCode)
{
    // Extended options are a string of two-letter codes parted by spaces. XS is the one behind
    // this box, and BR is there as a neighbour that must not disturb the reading.
    SetUser(QStringLiteral("Extended Options"), QStringLiteral("BR XS"));
    Opened();
    EXPECT_TRUE(Widget<QAbstractButton>(QStringLiteral("cbDontSlaveThisComp"))->isChecked());
}

// ---- Control rules ----

TEST_F(OptionsTest, TheExtremesSpinnerNamesTheCountAndChoosesAverageButler)
{
    Opened();
    QSpinBox* spin = Widget<QSpinBox>(QStringLiteral("ExtremeSpin"));
    // Going to 3 first makes sure that the step to 1 is a real change. QSpinBox sends no
    // valueChanged when it is set to the value it already has, so a spinner that opened at 1 would
    // leave the label untouched.
    spin->setValue(3);
    spin->setValue(1);
    EXPECT_EQ(Widget<QLabel>(QStringLiteral("IgnoreCount"))->text(), QStringLiteral("Top and Bottom Score"));
    spin->setValue(3);
    EXPECT_EQ(Widget<QLabel>(QStringLiteral("IgnoreCount"))->text(), QStringLiteral("Top 3 and Bottom 3 Scores"));
    // Nobody clicked a scoring method: changing the count alone moves the choice from smStandard
    // to smAverageButler and ticks IgnoreExtremes.
    EXPECT_TRUE(Widget<QAbstractButton>(QStringLiteral("smAverageButler"))->isChecked());
    EXPECT_FALSE(Widget<QAbstractButton>(QStringLiteral("smStandard"))->isChecked());
    EXPECT_TRUE(Widget<QAbstractButton>(QStringLiteral("IgnoreExtremes"))->isChecked());
    EXPECT_TRUE(Widget<QWidget>(QStringLiteral("IgnoreExtremes"))->isEnabled());
}

// A count typed into a spinner is taken on Enter as it reads, or refused where it
// stands with OK greyed; never clamped or cut to another count.
TEST_F(OptionsTest, ACountTypedIntoASpinnerIsTakenAsItReadsOrRefused)
{
    const struct {
        const char* typed;
        // Zero can stand for a refusal because it is not an acceptable count itself: "0" is among
        // the refused entries. The range accepted runs up to 20, with 21 just past it.
        int value;  // 0: refused
    } cases[] = {{"7", 7}, {"20", 20}, {"21", 0}, {"200", 0}, {"0", 0}, {"7x", 0}, {"x7", 0}, {"-7", 0}, {"07", 7}};
    Opened();
    QSpinBox* spin = Widget<QSpinBox>(QStringLiteral("ExtremeSpin"));
    auto* ok = Widget<QWidget>(QStringLiteral("OK"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A known value of 4, used by none of the typed entries, shows a refusal clearly: after
        // "21" the spinner and the option must both still read 4. It also undoes the case before,
        // so "07" is taken and OK is enabled again after a run of refusals.
        spin->setValue(4);
        QLineEdit* edit = spin->findChild<QLineEdit*>();
        edit->clear();
        QTest::keyClicks(spin, QString::fromLatin1(c.typed));
        // Checked before Enter, so that a validator which swallows keys is caught. If the x of
        // "7x" were dropped, the box would read 7 and be accepted as a count the user did not
        // type.
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed)) << "a key was lost as it was typed";
        QTest::keyClick(spin, Qt::Key_Return);
        EXPECT_EQ(spin->value(), c.value ? c.value : 4);
        // The widget and the dialog's own control record are separate copies of the value. OK
        // works with the options, so a spinner that is right on screen while its record lags would
        // store the wrong count.
        EXPECT_EQ(Options().Controls()[QStringLiteral("ExtremeSpin")].value, c.value ? c.value : 4);
        EXPECT_EQ(ok->isEnabled(), c.value != 0);
        EXPECT_EQ(FigureRefusal(*spin).isEmpty(), c.value != 0);
    }
}

TEST_F(OptionsTest, TypingASlaveFolderEnablesSlavingAndClearingItDisablesIt)
{
    Opened();
    QLineEdit* box = Widget<QLineEdit>(QStringLiteral("tbSlaveFolder"));
    auto* slaving = Widget<QAbstractButton>(QStringLiteral("cbSlavingEnabled"));
    // Real key presses are used so that the box's change handling runs as it would for a user.
    // Slaving is ticked by the typing itself, with no click on its box, and emptying the box both
    // unticks and greys it.
    QTest::keyClicks(box, QStringLiteral("/srv/slave"));
    EXPECT_TRUE(slaving->isChecked());
    EXPECT_TRUE(slaving->isEnabled());
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_FALSE(slaving->isChecked());
    EXPECT_FALSE(slaving->isEnabled());
}

TEST_F(OptionsTest, AMissingAutosaveFolderIsOfferedForCreation)
{
    Opened();
    const QString folder = t.root() + QStringLiteral("/backups/today");
    QLineEdit* box = Widget<QLineEdit>(QStringLiteral("tbAutoSave"));
    box->selectAll();
    QTest::keyClicks(box, folder);
    // The warning and the CreateAs button appear while the path is being typed, without OK. Once
    // the folder is made both go away again, since they describe the folder on disk and not the
    // text in the box.
    EXPECT_TRUE(Usable(QStringLiteral("lbDoesntExist")));
    EXPECT_EQ(Widget<QLabel>(QStringLiteral("lbDoesntExist"))->text(),
              QStringLiteral("Auto-save folder does not exist"));
    ASSERT_TRUE(Usable(QStringLiteral("CreateAs")));
    Widget<QAbstractButton>(QStringLiteral("CreateAs"))->click();
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_TRUE(Widget<QWidget>(QStringLiteral("lbDoesntExist"))->isHidden());
    EXPECT_TRUE(Widget<QWidget>(QStringLiteral("CreateAs"))->isHidden());

    // The tick is brought to a known state first, because the check below is about losing it:
    // emptying the folder box must untick auto-save, and that would prove nothing if it were off
    // already.
    if (!Widget<QAbstractButton>(QStringLiteral("cbAutoSave"))->isChecked())
        Widget<QAbstractButton>(QStringLiteral("cbAutoSave"))->click();
    ASSERT_TRUE(Widget<QAbstractButton>(QStringLiteral("cbAutoSave"))->isChecked());
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_FALSE(Widget<QAbstractButton>(QStringLiteral("cbAutoSave"))->isChecked());
    EXPECT_EQ(Widget<QAbstractButton>(QStringLiteral("cbAutoSave"))->text(), QStringLiteral("AutoSave to folder:"));
}

TEST_F(OptionsTest, TheRelativeP2PFolderIsChosenUnderTheSlaveFolder)
{
    Opened();
    auto* browse = Widget<QAbstractButton>(QStringLiteral("BrowseP2PSlaveRelativeFolder"));
    // The relative path has no meaning without a slave folder, so the first click is answered with
    // a message and no folder chooser. The slave folder is typed only after that.
    t.prompter.expect({"Cannot browse relative path",
                       "Unable to browse relative path because the Slave folder is not set. \n\nThe Slave folder "
                       "setting is on the Club tab",
                       MsgAnswer::OK});
    browse->click();
    t.prompter.verifyDone();

    QTest::keyClicks(Widget<QLineEdit>(QStringLiteral("tbSlaveFolder")), QStringLiteral("/srv/slave"));
    const struct {
        const char* chosen;
        const char* relative;
    } cases[] = {
        {"/srv/slave", ""},
        {"/srv/slave/p2p/2012", "p2p/2012"},
        {"/srv/slave2/p2p", "p2p"},  // beside it, not inside: as many leading folders go as the slave has
    };
    for (const auto& c : cases) {
        t.folders.answer(QLatin1String(c.chosen));
        browse->click();
        EXPECT_EQ(Widget<QLineEdit>(QStringLiteral("tbP2PSlaveRelativePath"))->text(), QLatin1String(c.relative))
            << c.chosen;
    }
    // This is the start of the last browse, made when the box still held "p2p/2012" from the
    // second case. The start is the slave folder joined with the relative path, so the order of
    // the cases matters to this check.
    EXPECT_EQ(t.folders.requests().back().startFolder, QStringLiteral("/srv/slave/p2p/2012"));
}

TEST_F(OptionsTest, EachBrowseStartsWhereItsBoxSays)
{
    // HOME is pointed at the test's own root and the BOS folder is made there before the dialog
    // opens, so the third case can find a folder to start from without depending on the machine.
    qputenv("HOME", t.root().toLocal8Bit());
    const QString bos = t.root() + QStringLiteral("/Duplimate/BOS");
    QDir().mkpath(bos);
    Opened();
    Options().SetText(QStringLiteral("tbAutoSave"), t.root());
    Options().SetText(QStringLiteral("tbP2PAutoFolder"), QStringLiteral("p2p"));
    const struct {
        const char* button;
        QString start;
        const char* box;
    } cases[] = {
        {"asBrowse", t.root(), "tbAutoSave"},
        {"BrowseP2PAutoFolder", QString(), "tbP2PAutoFolder"},  // a relative folder starts nowhere
        {"DmFolderBrowse", bos, "tbDmRootFolder"},
        {"DmFolderBrowse", QStringLiteral("/srv/chosen"), "tbDmRootFolder"},  // the folder chosen before
    };
    // The cases run in order against one open dialog. The third leaves "/srv/chosen" in
    // tbDmRootFolder, and the fourth therefore starts there instead of in the BOS folder under
    // HOME.
    for (const auto& c : cases) {
        t.folders.answer(QStringLiteral("/srv/chosen"));
        Widget<QAbstractButton>(QLatin1String(c.button))->click();
        EXPECT_EQ(t.folders.requests().back().startFolder, c.start) << c.button;
        EXPECT_EQ(C(QLatin1String(c.box)).text, QStringLiteral("/srv/chosen")) << c.button;
    }
}

TEST_F(OptionsTest, EvenwrightNeedsTheDatabase)
{
    fakes.membership->SetDatabaseMode(false);
    Opened();
    t.prompter.expect({"Feature requires club database",
                       "Evenwright is Quillmark's mechanism for calculating competitors' handicaps from previous "
                       "performance.\n\nIt is only available when operating in club database mode.",
                       MsgAnswer::OK});
    // click() does nothing on a disabled button, so getting the message also shows that the button
    // stays enabled without the database. Text file mode explains itself when clicked, whereas a
    // teams event greys the button.
    Widget<QAbstractButton>(QStringLiteral("ShowEvenwright"))->click();
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::Exclamation);

    // names.calls records the requests to open the settings window. It must stay empty after the
    // message, and it gains its single "evenwright" entry only after the mode is switched and the
    // dialog opened again.
    EXPECT_TRUE(names.calls.isEmpty());

    // In the club database the button opens the settings window.
    fakes.membership->SetDatabaseMode(true);
    Opened();
    ASSERT_TRUE(Widget<QWidget>(QStringLiteral("ShowEvenwright"))->isEnabled());
    Widget<QAbstractButton>(QStringLiteral("ShowEvenwright"))->click();
    EXPECT_EQ(names.calls, QStringList{"evenwright"});
}

TEST_F(OptionsTest, TheWirelessTerminalsButtonOpensTheirOptions)
{
    SetUser(QStringLiteral("Extended Options"), QStringLiteral("BR 2N "));
    // The secret backend works on this map, which lives only as long as the test, while the
    // credential store is held by program. The store must therefore be dropped before the map goes
    // out of scope.
    std::map<QString, QString> secrets;
    program.credentials =
        std::make_unique<CredentialStore>(t.app->folders(), t.settings, std::make_unique<MemorySecretBackend>(secrets));
    Opened();
    bool shown = false;
    // The handler is registered ahead of the click because the child dialog runs inside it. The
    // shown flag proves that the handler was reached, as its own expectations would otherwise be
    // skipped without a failure.
    t.dialogs.on<frmBm2Options>("frmBm2Options", [&](frmBm2Options& dialog) {
        shown = true;
        EXPECT_TRUE(dialog.options[6]->isChecked()) << "2N: players' names";
        dialog.options[6]->setChecked(false);
        dialog.OK->click();
        return dialog.result();
    });
    auto* button = Widget<QAbstractButton>(QStringLiteral("EditBM2"));
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_TRUE(shown);
    // ClickOK() has not been called on the options dialog, so the missing code shows that the
    // terminal options store their own changes on their own OK. The code is asked for in its
    // three-character form, with the trailing space.
    EXPECT_FALSE(cCompTypeRegSettings(program.registry, CompType{}).ExtendedOption(QStringLiteral("2N ")));
    program.credentials.reset();  // before the keyring's entries go
}

// "Validate lead card" follows the lead entry the options window shows, stored or not
// yet: lead entry turned on there, the box is open and its tick is stored with OK;
// turned off, the box is greyed with its reason.
TEST_F(OptionsTest, ValidatingTheLeadFollowsTheLeadEntryTheWindowShows)
{
    SetUser(QStringLiteral("Extended Options"), QStringLiteral("BR "));
    std::map<QString, QString> secrets;
    program.credentials =
        std::make_unique<CredentialStore>(t.app->folders(), t.settings, std::make_unique<MemorySecretBackend>(secrets));
    const struct {
        bool leadInput;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leadInput ? "lead input" : "lead not input");
        Opened();
        auto* lead = Widget<QAbstractButton>(QStringLiteral("oBmLead"));
        lead->click();
        ASSERT_EQ(lead->text(),
                  c.leadInput ? QStringLiteral("Input lead card") : QStringLiteral("Don't input lead card"));
        bool shown = false;
        t.dialogs.on<frmBm2Options>("frmBm2Options", [&](frmBm2Options& dialog) {
            shown = true;
            // The window is shown so that its widgets are laid out before the mouse clicks, one of
            // which aims at a point worked out from the box's height.
            dialog.show();
            EXPECT_FALSE(dialog.oValidateLead->isHidden());
            EXPECT_EQ(dialog.oValidateLead->isEnabled(), c.leadInput);
            EXPECT_EQ(dialog.oValidateLead->toolTip().contains(QStringLiteral("\"Input lead card\"")), !c.leadInput);
            if (c.leadInput)  // on the box itself, at its left
                QTest::mouseClick(dialog.oValidateLead, Qt::LeftButton, {},
                                  QPoint(6, dialog.oValidateLead->height() / 2));
            QTest::mouseClick(dialog.OK, Qt::LeftButton);
            return dialog.result();
        });
        Widget<QAbstractButton>(QStringLiteral("EditBM2"))->click();
        EXPECT_TRUE(shown);
        // The child dialog's OK is not enough for the lead entry: it was changed in the options
        // dialog, so the BL code is compared only after this dialog's OK has been taken too.
        ASSERT_TRUE(Options().ClickOK());
        const cCompTypeRegSettings type(program.registry, CompType{});
        EXPECT_EQ(type.ExtendedOption(QStringLiteral("BL ")), c.leadInput);
        EXPECT_TRUE(type.ExtendedOption(QStringLiteral("BV "))) << "ticked with the lead input, kept after";
    }
    program.credentials.reset();  // before the keyring's entries go
}

TEST_F(OptionsTest, HidingPreviousResultsHidesTheRepeatToggle)
{
    SetUser(QStringLiteral("Extended Options"), QStringLiteral("BR BN"));
    Opened();
    // The caption of this toggle names the present state and not what a click would do. It reads
    // "Show previous results" while they are shown, and the repeat toggle is on offer only in that
    // state.
    auto* previous = Widget<QAbstractButton>(QStringLiteral("oBmShowPrevious"));
    EXPECT_EQ(previous->text(), QStringLiteral("Show previous results"));
    EXPECT_TRUE(Usable(QStringLiteral("oBmRepeatResults")));
    previous->click();
    EXPECT_EQ(previous->text(), QStringLiteral("Hide previous results"));
    EXPECT_TRUE(Widget<QWidget>(QStringLiteral("oBmRepeatResults"))->isHidden());
    previous->click();
    EXPECT_TRUE(Usable(QStringLiteral("oBmRepeatResults")));
}

TEST_F(OptionsTest, KeepingOutOfTheDatabaseTakesTheHandicapsBoxWithIt)
{
    fakes.membership->SetDatabaseMode(true);
    Opened();
    auto* keep = Widget<QAbstractButton>(QStringLiteral("KeepInDatabase"));
    auto* include = Widget<QAbstractButton>(QStringLiteral("IncludeInHandicaps"));
    EXPECT_TRUE(keep->isChecked());
    EXPECT_TRUE(include->isChecked());
    // Leaving the database also removes the competition from the handicaps, so the second box is
    // both unticked and greyed. Ticking the first again makes the second available, and the test
    // does not ask for its tick to return.
    keep->click();
    EXPECT_FALSE(include->isChecked());
    EXPECT_FALSE(include->isEnabled());
    keep->click();
    EXPECT_TRUE(include->isEnabled());
}

// ---- Pages that follow the scoring method ----

TEST_F(OptionsTest, ChoosingAggregateShowsTheAggregateTypesOptions)
{
    // Aggregate has its own settings entry, named by the suffix, beside the plain entry that the
    // pairs type uses. The codes are put only there, so the ticks below can come only from
    // switching to that entry.
    SetUser(QStringLiteral("Extended Options Aggregate"), QStringLiteral("PN RL TL BL"));
    Opened();
    // Before the click the page shows the pairs type's choice, printing numbers. That makes the
    // change to names below a real switch of pages and not a state the dialog opened with.
    EXPECT_TRUE(C(QStringLiteral("oNumbersWhenPrinting")).checked);
    Widget<QAbstractButton>(QStringLiteral("smAggregate"))->click();
    for (const char* shown : {"oNamesWhenPrinting", "oLookupInReports", "cbTeamFromList", "oBmLead"})
        EXPECT_TRUE(Widget<QAbstractButton>(QLatin1String(shown))->isChecked()) << shown;
    EXPECT_EQ(Widget<QAbstractButton>(QStringLiteral("oBmLead"))->text(), QStringLiteral("Input lead card"));
    EXPECT_TRUE(Widget<QWidget>(QStringLiteral("RoundAggregateAverages"))->isEnabled());
    EXPECT_FALSE(Widget<QWidget>(QStringLiteral("cbACBLinThis"))->isEnabled());
}

TEST_F(OptionsTest, InTextFileModeTheDatabaseFrameIsOff)
{
    fakes.membership->SetDatabaseMode(false);
    Opened();
    EXPECT_FALSE(Widget<QWidget>(QStringLiteral("DbOnlyFrame"))->isEnabled());
    EXPECT_FALSE(Widget<QAbstractButton>(QStringLiteral("KeepInDatabase"))->isChecked());
    EXPECT_FALSE(Widget<QAbstractButton>(QStringLiteral("IncludeInHandicaps"))->isChecked());
}

// ---- OK ----

TEST_F(OptionsTest, OKRewritesTheDialogsCodesInOrderAndLeavesTheOthers)
{
    fakes.membership->SetDatabaseMode(false);
    // BR and BN belong to the dialog, B2 and AU do not. On OK the foreign codes stay first in
    // their old order and the dialog's follow in its own fixed order, with BL added by the lead
    // click. Other parts' codes would be lost if the string were built from the controls alone.
    SetUser(QStringLiteral("Extended Options"), QStringLiteral("BR BN B2 AU"));
    Opened();
    Widget<QAbstractButton>(QStringLiteral("oBmLead"))->click();
    ASSERT_TRUE(Options().ClickOK());
    EXPECT_EQ(User(QStringLiteral("Extended Options")), QStringLiteral("B2 AU BR BN BL XD XH"));
    EXPECT_FALSE(Options().Cancelled);
    EXPECT_TRUE(state.ResultsChangedSinceSave);
    EXPECT_TRUE(state.ResultsChangedSinceAutosave);
}

// A screen reader's action on a box, a toggle or an option does what a click does:
// the options take the change, and OK stores it.
TEST_F(OptionsTest, AScreenReadersActionOnAControlDoesWhatAClickDoes)
{
    fakes.membership->SetDatabaseMode(false);
    // The toggle goes through the accessibility interface, with no mouse or key event. An ASSERT
    // inside the lambda leaves only the lambda, so a control without an action interface is
    // reported and the loop goes on to the next.
    const auto act = [this](const QString& name) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(Dialog().Window().Control(name));
        ASSERT_TRUE(face && face->actionInterface()) << name.toStdString();
        face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    Opened();
    QStringList unheard;
    // The loop works on a copy, since toggling one control can change others in the live list.
    // Kind and enabled state come from the copy as it was on opening, while C(c.name) reads the
    // live value.
    std::vector<OptionControl> controls(Options().Controls().all().begin(), Options().Controls().all().end());
    for (const OptionControl& c : controls) {
        if ((c.kind != OptionKind::kCheck && c.kind != OptionKind::kToggle) || !c.enabled)
            continue;
        const bool before = C(c.name).checked;
        act(c.name);
        if (C(c.name).checked == before)
            unheard << c.name;
        // The second toggle puts the control back, so that one which greys or unticks others does
        // not spoil the checks after it. Names that did not react are gathered and reported
        // together at the end.
        act(c.name);
    }
    EXPECT_TRUE(unheard.isEmpty()) << unheard.join(QStringLiteral(", ")).toStdString();

    // The lead toggle and an option of the individual's seat order, then OK.
    SetUser(QStringLiteral("Extended Options"), QStringLiteral("BR BN B2 AU"));
    SetUserLong(QStringLiteral("Options"), 0);
    Opened();
    act(QStringLiteral("oBmLead"));
    act(QStringLiteral("OrderNSWE"));
    ASSERT_TRUE(Options().ClickOK());
    EXPECT_EQ(User(QStringLiteral("Extended Options")), QStringLiteral("B2 AU BR BN BL XD XH"));
    EXPECT_EQ(UserLong(QStringLiteral("Options")) & 0x30000, 0x10000);
}

TEST_F(OptionsTest, OKStoresTheOptionWordAndCopiesTheCommonBitsToEveryType)
{
    SetUserLong(QStringLiteral("Options"), 0);
    SetUserLong(QStringLiteral("Options Butler"), 0);
    SetUserLong(QStringLiteral("Options Individual"), 0);
    Opened();
    for (const char* ticked : {"AcceptPureNumeric", "OmitBoardCounts", "OwnSettings"})
        Widget<QAbstractButton>(QLatin1String(ticked))->click();
    Widget<QAbstractButton>(QStringLiteral("OrderNSWE"))->click();
    ASSERT_TRUE(Options().ClickOK());
    // 65558 is 0x10000 for the seat order plus 22 (16 + 4 + 2) for the three ticked boxes. The
    // other types get 65538, which is 0x10000 + 2: the seat order and one of the boxes are common,
    // while the bits 4 and 16 stay with the type being edited.
    EXPECT_EQ(UserLong(QStringLiteral("Options")), 65558);
    EXPECT_EQ(UserLong(QStringLiteral("Options Butler")), 65538);
    EXPECT_EQ(UserLong(QStringLiteral("Options Individual")), 65538);
}

TEST_F(OptionsTest, AnEmptySlaveFolderClearsOnlyTheSlavingBit)
{
    // 7 is 4 + 2 + 1 and 6 is 4 + 2: OK clears the bit 1 for slaving and keeps the two others. The
    // box is still ticked on opening, so the empty folder takes effect at OK and not before.
    SetMachine(QStringLiteral("Public Options"), 7);
    Opened();
    EXPECT_TRUE(C(QStringLiteral("cbSlavingEnabled")).checked);
    ASSERT_TRUE(Options().ClickOK());
    EXPECT_EQ(Machine(QStringLiteral("Public Options")), 6);
}

TEST_F(OptionsTest, AStopAtAQuestionStoresNothing)
{
    Event().competition.IsHandicapped = true;
    Event().competition.IsRateable = false;
    SetUserLong(QStringLiteral("Ignore"), 1);
    Opened();
    // The spinner is moved so that there is something to lose: the setting must still be 1 after
    // the refusal, not 5. That holds only if the questions are put before the first value is
    // written.
    Widget<QSpinBox>(QStringLiteral("ExtremeSpin"))->setValue(5);
    Widget<QAbstractButton>(QStringLiteral("cbRateable"))->click();
    t.prompter.expect({"Competition is Handicapped",
                       "Handicapped competitions should not normally be marked as rateable. Are you sure you wish to "
                       "mark this competition as rateable?",
                       MsgAnswer::No});
    Widget<QAbstractButton>(QStringLiteral("OK"))->click();
    EXPECT_EQ(t.prompter.last().buttons, MsgButtons::YesNo);
    // Button 2 of Yes and No is No, so pressing Enter without reading does not mark a handicapped
    // competition as rateable.
    EXPECT_EQ(t.prompter.last().defaultButton, 2);
    EXPECT_FALSE(Widget<QAbstractButton>(QStringLiteral("cbRateable"))->isChecked());
    EXPECT_TRUE(Options().Cancelled);
    EXPECT_FALSE(Event().competition.IsRateable);
    EXPECT_EQ(UserLong(QStringLiteral("Ignore")), 1);

    // A missing autosave folder, cancelled: nothing stored either, the slaving bit included.
    SetMachine(QStringLiteral("Public Options"), 7);
    C(QStringLiteral("cbAutoSave")).checked = true;
    Options().SetText(QStringLiteral("tbAutoSave"), t.root() + QStringLiteral("/nowhere"));
    t.prompter.expect({"Autosave folder not found", "Autosave folder does not exist.  Create it?", MsgAnswer::Cancel});
    EXPECT_FALSE(Options().ClickOK());
    EXPECT_EQ(Machine(QStringLiteral("Public Options")), 7);
    EXPECT_EQ(UserLong(QStringLiteral("Ignore")), 1);
    EXPECT_FALSE(FolderExists(t.root() + QStringLiteral("/nowhere")));
}

// Each assigned score keeps its meaning when OK changes the scoring method: read
// under the old method, written under the new. A method that cannot hold one is
// refused with the award box's own reason, and the method and the codes stay.
// Percentage and average awards mean the same under every method and stay too.
TEST_F(OptionsTest, AChangedScoringMethodCarriesTheAssignedScoresAcross)
{
    const ScoringMethod mp = ScoringMethod::kMatchPoints;
    const ScoringMethod imps = ScoringMethod::kImps;
    const ScoringMethod aggregate = ScoringMethod::kAggregate;
    struct Case {
        ScoringMethod from;
        std::array<int, 2> assigned;  // North-South's and East-West's, under from
        const char* chosen;
        std::array<qint16, 2> codes;  // what the line holds afterwards
        const char* refusal;
    };
    // The codes start at 20000. Under IMPs 30 is 20030 and -30 is 25030, negatives starting at
    // 25000; under aggregate 50 is 20050 and -50 is 20051, the last digit marking the sign. Hence
    // aggregate needs multiples of 10, and 6000 is refused for IMPs: 26000 would read there as
    // -1000. So -30 IMPs goes from 25030 to 20031.
    const Case cases[] = {
        {imps, {-30, 30}, "smAggregate", {20031, 20030}, ""},
        {aggregate, {-50, 50}, "smFieldButler", {25050, 20050}, ""},
        {aggregate, {-50, 50}, "smHalfwayButler", {25050, 20050}, ""},
        {mp, {12, 4999}, "smAverageButler", {20012, 24999}, ""},
        {imps, {4, 0}, "smStandard", {20004, 20000}, ""},
        {imps, {-3, 3}, "smStandard", {25003, 20003}, "Negative awards not allowed at pairs"},
        {aggregate, {-50, 50}, "smStandard", {20051, 20050}, "Negative awards not allowed at pairs"},
        {mp, {12, 60}, "smAggregate", {20012, 20060}, "At aggregate scoring an assigned score is a multiple of 10"},
        {imps, {-3, 3}, "smAggregate", {25003, 20003}, "At aggregate scoring an assigned score is a multiple of 10"},
        {aggregate, {6000, 0}, "smFieldButler", {26000, 20000}, "An assigned score is at most 4999"},
    };
    const std::array<qint16, 4> averages{award::kAveragePlus, 10040, award::kPlayed, award::kPlayed};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chosen) + " from " + std::to_string(int(c.from)) + " of "
                     + std::to_string(c.assigned[0]));
        // Board 1 is deleted and made anew for each case, and the method is set before the scores
        // are added, so the codes start out in the old method's form with nothing carried over
        // from the case before.
        Event().result.DeleteBoard(1, 0, true);
        Event().result.SetScoring(c.from);
        cBoard& board = NewBoardIn(Event().result, 1, 0, 1);
        const std::array<qint16, 4> assigned{AwardedScoreToCode(c.from, c.assigned[0]),
                                             AwardedScoreToCode(c.from, c.assigned[1]), award::kPlayed, award::kPlayed};
        ASSERT_EQ(board.AddScore(1, 2, nsscore::kAwarded, QString(), assigned, true, 0, 0, 0, QString()),
                  boardcode::kStored);
        // The second line holds awards that do not depend on the method. It is compared whole
        // after both accepted and refused changes, which catches a conversion that runs over every
        // code without looking at its range.
        ASSERT_EQ(board.AddScore(3, 4, nsscore::kAwarded, QString(), averages, true, 0, 0, 0, QString()),
                  boardcode::kStored);
        Opened();
        Widget<QAbstractButton>(QLatin1String(c.chosen))->click();
        const bool refused = *c.refusal != 0;
        if (refused)
            t.prompter.expect({"Competition options", c.refusal, MsgAnswer::OK});
        Widget<QAbstractButton>(QStringLiteral("OK"))->click();
        t.prompter.verifyDone();
        EXPECT_EQ(Options().Cancelled, refused);
        if (refused)
            EXPECT_EQ(Event().result.Scoring(), c.from);
        else
            EXPECT_NE(Event().result.Scoring(), c.from);
        // The board reference taken before OK is read again here, so the conversion has to change
        // the lines in place. Replacing the board would leave this reference behind.
        const cScoreLine& line = *board.ScoreLine(1);
        EXPECT_EQ((std::array<qint16, 2>{line.Award(1), line.Award(2)}), c.codes);
        EXPECT_EQ(board.ScoreLine(2)->getAwardArray(), averages);
        // The codes are decoded once more under the new method and must give the original scores.
        // Refused cases are left out, as their method has not changed and the codes were compared
        // above.
        for (int seat = 1; seat <= 2 && !refused; ++seat)
            EXPECT_EQ(CodeToAwardedScore(Event().result.Scoring(), line.Award(seat)), c.assigned[seat - 1]);
    }
}

TEST_F(OptionsTest, TheAutosaveFolderMadeByOKServesThisRunAndTheNext)
{
    Opened();
    const QString folder = t.root() + QStringLiteral("/auto");
    // The tick is set on the control record directly, without a click, and the path goes in
    // through SetText(). The question about the folder therefore comes from OK itself.
    C(QStringLiteral("cbAutoSave")).checked = true;
    Options().SetText(QStringLiteral("tbAutoSave"), folder);
    t.prompter.expect({"Autosave folder not found", "Autosave folder does not exist.  Create it?", MsgAnswer::Yes});
    ASSERT_TRUE(Options().ClickOK());
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_TRUE(state.AutosaveEnabled);
    // The path is checked in two places: state serves the running program, and the user setting is
    // what a later start reads. Updating one alone would make the folder last for only half of
    // that.
    EXPECT_EQ(state.AutosavePath, folder);
    EXPECT_EQ(User(QStringLiteral("Autosave Folder")), folder);
}

// A folder that cannot be made (a file stands where one of its levels goes): Create
// Folder says the system's reason, and OK, told the same, leaves auto-save off and keeps
// the folder it had rather than storing one that is not there.
TEST_F(OptionsTest, AnAutosaveFolderThatCannotBeMadeSaysWhyAndIsNotStored)
{
    // A plain file in the middle of the path makes the system refuse with "Not a directory",
    // whatever rights the user running the test has. A folder without write permission would not
    // stop an administrator.
    WriteTextFile(t.root() + QStringLiteral("/blocker"), "not a folder");
    const QString folder = t.root() + QStringLiteral("/blocker/auto");
    const QString before = state.AutosavePath;
    Opened();
    C(QStringLiteral("cbAutoSave")).checked = true;
    Options().SetText(QStringLiteral("tbAutoSave"), folder);
    t.prompter.expect({"Unable to auto save folder", "Not a directory", MsgAnswer::OK});
    Widget<QAbstractButton>(QStringLiteral("CreateAs"))->click();
    t.prompter.verifyDone();
    t.prompter.expect({"Autosave folder not found", "Autosave folder does not exist.  Create it?", MsgAnswer::Yes});
    t.prompter.expect({"Unable to create auto-save folder", "Not a directory", MsgAnswer::OK});
    // OK still succeeds when the folder cannot be made; only auto-save is given up. This differs
    // from answering Cancel to the same question, which stops OK and stores nothing.
    ASSERT_TRUE(Options().ClickOK());
    EXPECT_FALSE(state.AutosaveEnabled);
    EXPECT_EQ(state.AutosavePath, before);
    EXPECT_NE(User(QStringLiteral("Autosave Folder")), folder);
}

TEST_F(OptionsTest, OnlyAnAbsoluteMissingP2PFolderIsOffered)
{
    Opened();
    // A relative path is stored as it stands with no question, since there is no single place on
    // disk where it could be looked for. The absolute one below is checked and offered for
    // creation.
    Options().SetText(QStringLiteral("tbP2PAutoFolder"), QStringLiteral("p2p/reports"));
    ASSERT_TRUE(Options().ClickOK());
    EXPECT_EQ(User(QStringLiteral("P2P Auto Folder")), QStringLiteral("p2p/reports"));

    const QString folder = t.root() + QStringLiteral("/p2p");
    Opened();
    // The leading space tests the trimming. With it the path would look relative and be stored
    // without a question, so it has to go before the test for an absolute path, and the question
    // and the stored value both show the folder without it.
    Options().SetText(QStringLiteral("tbP2PAutoFolder"), QStringLiteral(" ") + folder);
    t.prompter.expect(
        {"Create Folder?", "Folder: \n" + folder + "\ndoes not exist. Would you like to create it?", MsgAnswer::Yes});
    ASSERT_TRUE(Options().ClickOK());
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::Question);
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_EQ(User(QStringLiteral("P2P Auto Folder")), folder);
}

// Stands in for the window that asks for the P2P details. EditDefaults() returns the preset
// answer, where false means cancelled, and the two counters let the test tell whether the details
// were asked for and whether a change of the rateable state was passed on.
class FakeP2PInfoWindow : public P2PInfoWindow {
public:
    bool answer = false;
    int edited = 0, told = 0;
    bool EditDefaults() override
    {
        ++edited;
        return answer;
    }
    void RateableChanged() override { ++told; }
};

TEST_F(OptionsTest, AutomaticP2PNewlyTickedAsksForTheDetailsAndIsUndoneWhenThoseAreCancelled)
{
    FakeP2PInfoWindow info;
    Options().p2pInfo = &info;
    SetUserLong(QStringLiteral("P2P Options"), 0);
    Opened();
    // The box goes from unticked to ticked, which is what makes OK ask for the details. Since the
    // fake answers false, the dialog announces that the reports are disabled and the option stays
    // 0, yet OK itself goes through.
    Widget<QAbstractButton>(QStringLiteral("cbP2PAutoGenerate"))->click();
    t.prompter.expect({"Automatic P2P Reports", "Automatic P2P report generation disabled", MsgAnswer::OK});
    ASSERT_TRUE(Options().ClickOK());
    EXPECT_EQ(info.edited, 1);
    EXPECT_EQ(info.told, 1);
    EXPECT_EQ(UserLong(QStringLiteral("P2P Options")), 0);

    // Ticked already when the dialog opened: nothing is asked.
    SetUserLong(QStringLiteral("P2P Options"), 1);
    Opened();
    ASSERT_TRUE(Options().ClickOK());
    // The count stays at 1 from the first half: a tick that was there on opening is not new, so
    // the details are not asked for again and the stored 1 is kept.
    EXPECT_EQ(info.edited, 1);
    EXPECT_EQ(UserLong(QStringLiteral("P2P Options")), 1);
}

}  // namespace
}  // namespace qm
