// The Master Points page of the competition options dialog: the governing bodies
// the installed calculators serve, the event's level and colour, the calculator's
// own settings four rows at a time, and what OK and Cancel tell the calculators.
#include "program/foundation/windows/FigureBox.h"
#include "platform/Components.h"
#include "platform/Folders.h"
#include "tests/mainwindow/OptionsFixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QProcess>
#include <QTest>

namespace qm {
namespace {

// Drives the options dialog by widget name and checks three outcomes: what the page shows, what OK
// writes to the event and registry, and what reaches the calculators. A test sets event values and
// `calculators->installed` first, since `Opened()` builds the page from them; it then works the
// controls and ends with OK or Cancel where storing matters. Fake calculators record the settings,
// commits and cancels they receive, while one test loads a real calculator library. This array's
// order matters too: `ShownOnPage` reports names in it and the tests compare whole lists.
const char* const kPageControls[] = {"GoverningBodyCaption", "cbGoverningBody",    "NotInList",
                                     "lbNoMpCalculators",    "cbMPType",           "cbMPColour",
                                     "DisplayMPColour",      "MPCalculatorOptions"};

class MasterPointPage : public OptionsTest {
protected:
    // The page's controls the window shows.
    QStringList ShownOnPage()
    {
        // `isHidden` is true only for a widget hidden in its own right, so a control still counts
        // as shown when a parent is not visible. `isVisible` would mix the two cases.
        QStringList shown;
        for (const char* name : kPageControls)
            if (!Widget<QWidget>(QLatin1String(name))->isHidden())
                shown << QLatin1String(name);
        return shown;
    }
    // Always gives four entries, one per row, with "-" for a hidden prompt, so a comparison also
    // proves which rows are unused.
    QStringList Prompts()
    {
        QStringList prompts;
        for (int r = 0; r < 4; ++r) {
            auto* prompt = Widget<QLabel>(QStringLiteral("MPOptPrompt") + QString::number(r));
            prompts << (prompt->isHidden() ? QStringLiteral("-") : prompt->text());
        }
        return prompts;
    }
    // `setCurrentIndex` alone does not emit `activated`, which Qt keeps for a user's choice.
    // Emitting it by hand after the index is set makes the page react as if the user had picked
    // the item.
    void Choose(const QString& list, int index)
    {
        auto* box = Widget<QComboBox>(list);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Setting n has the value n and the prompt "Setting n", so a prompt read from the page tells
    // which setting landed in that row. The last field, the choices, stays empty.
    static void GiveSettings(FakeOptionsCalculator& calculator, int count)
    {
        for (int n = 1; n <= count; ++n)
            calculator.settings.push_back({QString::number(n), QStringLiteral("Setting ") + QString::number(n),
                                           QStringLiteral("Number"), QString()});
    }
};

TEST_F(MasterPointPage, WithoutCalculatorsThePageSaysSoAndOKStoresTheDefaults)
{
    // These three values differ from the defaults expected after OK, so the checks fail if OK
    // leaves the event untouched.
    Event().competition.GoverningBodyAcronym = QStringLiteral("XYZ");
    Event().result.MasterPointsLevel = 3;
    Event().result.DefaultMasterPointsColour = 2;
    Opened();
    // Comparing the whole list also proves that the other seven controls are hidden.
    EXPECT_EQ(ShownOnPage(), QStringList{QStringLiteral("lbNoMpCalculators")});
    ASSERT_TRUE(Options().ClickOK());
    EXPECT_EQ(Event().competition.GoverningBodyAcronym, QStringLiteral("EBU"));
    EXPECT_EQ(Event().result.MasterPointsLevel, 0);
    EXPECT_EQ(Event().result.DefaultMasterPointsColour, 0);
    EXPECT_EQ(User(QStringLiteral("Governing Body")), QStringLiteral("EBU"));
    // The acronym is stored under a second key as well, so both copies are checked.
    EXPECT_EQ(
        program.registry.GetRegString(Hive::CurrentUser, QStringLiteral("Software\\Vantrow\\Bridge\\ClubDatabase"),
                                      QStringLiteral("Governing Body"), QString()),
        QStringLiteral("EBU"));
}

TEST_F(MasterPointPage, TheInstalledCalculatorAloneNamesThePage)
{
    // The calculator as the program finds it: registered, then made by its ProgID.
    const QString bin = QCoreApplication::applicationDirPath();
    const QString library = bin + QStringLiteral("/ZelMP_EBU.so");
    QProcess regcomp;
    regcomp.start(bin + QStringLiteral("/regcomp"), {QStringLiteral("/s"), library});
    // False when the tool does not start or runs past 30 seconds; stopping here keeps the exit
    // code below meaningful.
    ASSERT_TRUE(regcomp.waitForFinished(30000));
    ASSERT_EQ(regcomp.exitCode(), 0) << regcomp.readAllStandardError().toStdString();
    const FolderMap folders = FolderMap::FromEnvironment();  // where the registration tool wrote
    SettingsStore store(folders.path(Folder::UserConfig), folders.path(Folder::MachineConfig));
    ComponentRegistry registry(store, {bin});
    std::unique_ptr<QObject> ebu = registry.create(QStringLiteral("ZelMP_EBU.Calculator"));
    // Only a raw pointer is handed over and `ebu` keeps ownership. Being declared after
    // `registry`, it is destroyed before the registry that made it.
    calculators->installed = {ebu.get()};

    Opened();
    EXPECT_EQ(Widget<QWidget>(QStringLiteral("MPFrame"))->property("title").toString(),
              QStringLiteral("English Bridge Union Master Points"));
    // With a single calculator there is no choice of body to offer, so its name appears in the
    // frame's title instead of in `cbGoverningBody`.
    EXPECT_EQ(ShownOnPage(), (QStringList{QStringLiteral("NotInList"), QStringLiteral("cbMPType")}));
    EXPECT_EQ(Widget<QComboBox>(QStringLiteral("cbMPType"))->itemText(0),
              QStringLiteral("Do not calculate Master Points"));
    // Item 0 means no master points, so item 1 is the first real level, and OK stores that index
    // as the level.
    Choose(QStringLiteral("cbMPType"), 1);
    ASSERT_TRUE(Options().ClickOK());
    EXPECT_EQ(Event().competition.GoverningBodyAcronym, QStringLiteral("EBU"));
    EXPECT_EQ(Event().result.MasterPointsLevel, 1);
}

TEST_F(MasterPointPage, NineSettingsArePagedFourAtATime)
{
    FakeOptionsCalculator calculator;
    GiveSettings(calculator, 9);
    calculators->installed = {&calculator};
    Opened();
    auto* previous = Widget<QAbstractButton>(QStringLiteral("PreviousMPOptions"));
    auto* more = Widget<QAbstractButton>(QStringLiteral("MoreMPOptions"));
    // Nine settings make pages of 4, 4 and 1. The row widgets keep the numbers 0 to 3 on every
    // page; only their contents change.
    EXPECT_EQ(Prompts(), (QStringList{"Setting 1", "Setting 2", "Setting 3", "Setting 4"}));
    EXPECT_FALSE(previous->isEnabled());
    more->click();
    EXPECT_EQ(Prompts(), (QStringList{"Setting 5", "Setting 6", "Setting 7", "Setting 8"}));
    more->click();
    EXPECT_EQ(Prompts(), (QStringList{"Setting 9", "-", "-", "-"}));
    // Hiding the prompts is not enough: the text, check and choice controls of unused rows must go
    // too, or they would keep showing settings from the previous page.
    for (const char* row : {"MpTextOption1", "MpCheckOption1", "MpChoiceOption1", "MpTextOption3"})
        EXPECT_TRUE(Widget<QWidget>(QLatin1String(row))->isHidden()) << row;
    EXPECT_FALSE(more->isEnabled());
    previous->click();
    previous->click();
    EXPECT_EQ(Prompts().first(), QStringLiteral("Setting 1"));
    EXPECT_FALSE(previous->isEnabled());
}

TEST_F(MasterPointPage, EachKindOfSettingHasItsControlAndNumbersAreReadWhole)
{
    FakeOptionsCalculator calculator;
    // Each entry is value, prompt, kind and choices parted by "|". Row r shows setting r + 1, so
    // `MpTextOption0` edits the one the calculator records as 1.
    calculator.settings = {{"12", "Tables", "Numeric", ""},
                           {"true", "Quorum", "Boolean", ""},
                           {"Green", "Colour", "String", "Red|green|Blue"},
                           {"x", "Odd", "Date", ""}};
    calculators->installed = {&calculator};
    Opened();
    EXPECT_TRUE(Widget<QAbstractButton>(QStringLiteral("MpCheckOption1"))->isChecked());
    // The value "Green" finds the choice "green" despite the case, and the list's own spelling is
    // shown.
    EXPECT_EQ(Widget<QComboBox>(QStringLiteral("MpChoiceOption2"))->currentText(), QStringLiteral("green"));
    // A kind the page has no editor for, here "Date", still appears as text but cannot be changed.
    EXPECT_TRUE(Widget<QLineEdit>(QStringLiteral("MpTextOption3"))->isReadOnly());

    // A number's text keeps every key; the calculator gets it only while it reads
    // as a whole number, and OK is greyed while it does not.
    QLineEdit* tables = Widget<QLineEdit>(QStringLiteral("MpTextOption0"));
    EXPECT_EQ(tables->property("figureKind").toString(), QStringLiteral("count"));
    EXPECT_EQ(Widget<QLineEdit>(QStringLiteral("MpTextOption3"))->property("figureKind").toString(),
              QStringLiteral("text"));
    // Typing goes in at the cursor, so it is put after "12" to make the result "12a4".
    tables->setCursorPosition(2);
    QTest::keyClicks(tables, QStringLiteral("a4"));
    EXPECT_EQ(tables->text(), QStringLiteral("12a4"));
    EXPECT_TRUE(calculator.set.isEmpty());
    EXPECT_FALSE(FigureRefusal(*tables).isEmpty());
    EXPECT_FALSE(Widget<QWidget>(QStringLiteral("OK"))->isEnabled());
    EXPECT_EQ(Widget<QWidget>(QStringLiteral("OK"))->toolTip(), FigureRefusal(*tables));
    QTest::keyClick(tables, Qt::Key_Backspace);
    QTest::keyClick(tables, Qt::Key_Backspace);
    QTest::keyClicks(tables, QStringLiteral("4"));
    EXPECT_EQ(tables->text(), QStringLiteral("124"));
    EXPECT_TRUE(FigureRefusal(*tables).isEmpty());
    EXPECT_TRUE(Widget<QWidget>(QStringLiteral("OK"))->isEnabled());
    // The first Backspace leaves "12a", which is still refused and sends nothing. The second
    // leaves "12", sent as "1=12", and typing 4 then sends "1=124".
    EXPECT_EQ(calculator.set, (QStringList{"1=12", "1=124"}));
    Widget<QAbstractButton>(QStringLiteral("MpCheckOption1"))->click();
    Choose(QStringLiteral("MpChoiceOption2"), 2);
    // `mid(2)` skips the two number entries. The box began ticked, so one click sends False, and
    // index 2 of the choices is Blue.
    EXPECT_EQ(calculator.set.mid(2), (QStringList{"2=False", "3=Blue"}));
}

TEST_F(MasterPointPage, CancelDropsTheSettingsOfEveryCalculatorEdited)
{
    FakeOptionsCalculator ebu(QStringLiteral("EBU"), QStringLiteral("English Bridge Union"));
    FakeOptionsCalculator other;
    GiveSettings(ebu, 2);
    GiveSettings(other, 2);
    calculators->installed = {&other, &ebu};
    Event().competition.GoverningBodyAcronym = QStringLiteral("ABC");  // none serves it: the EBU's comes first
    Opened();
    EXPECT_EQ(Widget<QComboBox>(QStringLiteral("cbGoverningBody"))->currentText(),
              QStringLiteral("English Bridge Union"));
    QTest::keyClicks(Widget<QLineEdit>(QStringLiteral("MpTextOption0")), QStringLiteral("5"));
    // Switching body after typing leaves an edit with a calculator the page no longer shows;
    // Cancel must still reach it.
    Choose(QStringLiteral("cbGoverningBody"), 0);
    EXPECT_EQ(Options().MasterPoints().ChangedCount(), 1);
    Widget<QAbstractButton>(QStringLiteral("Cancel"))->click();
    EXPECT_EQ(ebu.cancels, 1);
    EXPECT_EQ(other.cancels, 1);
    // Neither count can be negative, so a sum of zero means neither calculator committed.
    EXPECT_EQ(ebu.commits + other.commits, 0);
    EXPECT_TRUE(Options().Cancelled);
}

TEST_F(MasterPointPage, AFailingLastSelectionIsShownAndStoringGoesOn)
{
    FakeOptionsCalculator calculator;
    calculator.saveFails = true;
    calculators->installed = {&calculator};
    Opened();
    Choose(QStringLiteral("cbMPType"), 2);
    EXPECT_EQ(Widget<QLabel>(QStringLiteral("DisplayMPColour"))->text(), QStringLiteral("Green Points"));
    // Queued before OK is clicked, because the message comes up while `ClickOK` is still running.
    t.prompter.expect({"Master Point Calculator Error",
                       "Your Master Points calculator appears to be out of date.  Please replace with the latest "
                       "version from the Quillmark web site",
                       MsgAnswer::OK});
    ASSERT_TRUE(Options().ClickOK());
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::Information);
    EXPECT_EQ(Event().result.MasterPointsLevel, 2);
    // The colour is stored as its own number: level 2 here goes with colour 3, shown above as
    // "Green Points".
    EXPECT_EQ(Event().result.DefaultMasterPointsColour, 3);
    // The failed save of the last selection does not stop the commit, nor does it count as
    // cancelling.
    EXPECT_EQ(calculator.commits, 1);
    EXPECT_FALSE(Options().Cancelled);
    EXPECT_EQ(UserLong(QStringLiteral("P2P Options")), 0);  // the steps after it ran
}

}  // namespace
}  // namespace qm
