// The report information window opened from the main window's Competition menu:
// the required fields, OK storing the settings, Cancel storing nothing, the
// handicapped question, and the window's default mode.
#include "tests/mainwindow/MainFixture.h"

#include "platform/ui/DialogRunner.h"
#include "program/exports/windows/P2PInfoWindow.h"
#include "program/files/ResultsFile.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/windows/MainWindow.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qm {
namespace {

// Opens the report window the way a user does and works on its live widgets. Open registers a
// handler for the dialog frmP2PInfo and triggers the menu action; the handler types, clicks and
// returns the dialog's result while the window is up. The registry, the current event and
// program.p2pReport are the shared state: tests prepare them before opening and read them back
// afterwards. StartUp therefore comes first wherever the menu is used, and only the default mode
// test builds the window directly.
class P2PWindowTest : public ::testing::Test {
protected:
    P2PWindowTest()
    {
        // The fixed date supplies the 120305 in the expected file names: 5 March 2012 as year,
        // month, day.
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 0)));
        // These values and the club name below fill the other required boxes, so a test that
        // blanks the organisation has that one alone keeping OK disabled.
        for (const auto& [name, value] : {std::pair{"Club ID", "1234"}, std::pair{"Contact", "Ann Smith"}})
            SetUserAndMachineString(program.registry, P2PRegistryKey(), QString::fromLatin1(name),
                                    QString::fromLatin1(value));
        fakes.membership->SetClubName(QStringLiteral("Anytown Bridge Club"));
    }
    // Checked here so that each test which expects a question also fails if it was not asked. The
    // members are still alive while this body runs.
    ~P2PWindowTest() override { t.prompter.verifyDone(); }

    static QLineEdit* Box(QDialog& d, const char* name) { return d.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    static QPushButton* Button(QDialog& d, const char* name)
    {
        return d.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Compares the exact background colour, so a changed shade in the window has to be changed
    // here too.
    static bool Red(QLineEdit* box) { return box->palette().color(QPalette::Base) == QColor(0xFF, 0xC0, 0xC0); }
    QString Setting(Hive hive, const QString& key, const char* name) const
    {
        return program.registry.GetRegString(hive, key, QString::fromLatin1(name), QStringLiteral("<none>"));
    }
    // Can be called once in a test, because the count of dialog runs must then be exactly one. A
    // failed assertion returns from this helper only, and the calling test goes on.
    void Open(std::function<int(QDialog&)> handler)
    {
        // The handler has to be in place before the trigger, since the dialog runs inside it.
        t.dialogs.on(QStringLiteral("frmP2PInfo"), std::move(handler));
        window.action(QStringLiteral("mnuCompP2P"))->trigger();
        ASSERT_EQ(t.dialogs.runs().size(), 1u);
    }

    // The order of these members matters: each is built from those above it, and destruction in
    // reverse takes the window down first.
    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

TEST_F(P2PWindowTest, ABlankOrganisationIsRedUntilTypedAndOKStoresTheSettings)
{
    ASSERT_TRUE(window.StartUp({}));
    program.registry.SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Options"), 1);
    // A single space is stored on purpose. With no organisation stored, the window makes one from
    // the club's name, and nothing would be missing.
    SetUserAndMachineString(program.registry, P2PRegistryKey(), QStringLiteral("Origanisation"), QStringLiteral(" "));
    // Becomes the folder part of the suggested file name, and OK stores it as "P2P Folder".
    window.state().DefaultP2PDirectory = t.root();
    Open([this](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "P2P Report Information");
        QLineEdit* organisation = Box(d, "tbOrganisation");
        EXPECT_TRUE(Red(organisation));
        EXPECT_FALSE(Red(Box(d, "tbClubName")));
        EXPECT_EQ(Box(d, "tbClubName")->text(), "Anytown Bridge Club");
        EXPECT_EQ(Box(d, "tbTitle")->text(), "Pairs");
        EXPECT_FALSE(Button(d, "OK")->isEnabled());
        auto* prompt = d.findChild<QLabel*>(QStringLiteral("lbMissingValuePrompt"));
        EXPECT_FALSE(prompt->isHidden());
        EXPECT_EQ(prompt->text(), "Please complete missing fields highlighted in red");

        // Key clicks insert at the cursor and do not replace, so a blank left in the box would end
        // up in the name.
        organisation->clear();
        QTest::keyClicks(organisation, QStringLiteral("Anytown"));
        EXPECT_FALSE(Red(organisation));
        EXPECT_TRUE(prompt->isHidden());
        // The name follows the typing: folder, then organisation, date and title joined by
        // underscores, here Anytown, 120305 and Pairs.
        EXPECT_EQ(Box(d, "tbFileName")->text(), t.root() + "/Anytown_120305_Pairs.xml");
        QTest::keyClicks(Box(d, "tbVenue"), QStringLiteral("Village Hall"));
        d.findChild<QCheckBox*>(QStringLiteral("cbIncludeClubID"))->click();
        // click() does nothing on a disabled button, so the stored values below also show that the
        // last missing field enabled OK.
        Button(d, "OK")->click();
        return d.result();
    });
    const QString p2pKey = P2PRegistryKey();
    // Each setting is written for the user and for the machine, so both hives must hold the same
    // text.
    for (const Hive hive : {Hive::CurrentUser, Hive::LocalMachine}) {
        EXPECT_EQ(Setting(hive, p2pKey, "Origanisation"), "Anytown");
        EXPECT_EQ(Setting(hive, p2pKey, "Venue"), "Village Hall");
        EXPECT_EQ(Setting(hive, p2pKey, "Club Name"), "Anytown Bridge Club");
        EXPECT_EQ(Setting(hive, kProgramKey, "P2P Folder"), t.root());
    }
    // The options started at 1 and the one click on the club ID box makes them 3: it adds 2 and
    // leaves the earlier choice set.
    EXPECT_EQ(program.registry.GetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Options"), 0), 3);
    EXPECT_TRUE(program.Event().competition.P2POptionsViewed);
    EXPECT_TRUE(program.p2pReport.optionsConfirmed);
    // OK also updates the report held in memory, not just the registry.
    EXPECT_EQ(program.p2pReport.fields.organisation, "Anytown");
}

// Text set into the boxes by an assistive tool, through the accessibility interface
// (its value, its editable text), is taken as typed text is: the box is no longer red,
// OK is enabled and the texts are stored.
TEST_F(P2PWindowTest, TextSetThroughTheAccessibilityInterfaceIsTaken)
{
    ASSERT_TRUE(window.StartUp({}));
    SetUserAndMachineString(program.registry, P2PRegistryKey(), QStringLiteral("Origanisation"), QStringLiteral(" "));
    window.state().DefaultP2PDirectory = t.root();
    Open([this](QDialog& d) {
        QLineEdit* organisation = Box(d, "tbOrganisation");
        EXPECT_TRUE(Red(organisation));
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(organisation);
        // An ASSERT cannot be used in a handler that returns a value, so the expectation is
        // followed by a plain test that leaves before a null pointer is used.
        EXPECT_TRUE(box != nullptr && box->editableTextInterface() != nullptr);
        if (box == nullptr || box->editableTextInterface() == nullptr)
            return d.result();
        // The range from 0 to the text's length covers the whole content, so the stored blank is
        // replaced and not kept beside the new name.
        box->editableTextInterface()->replaceText(0, static_cast<int>(organisation->text().size()),
                                                  QStringLiteral("Anytown"));
        EXPECT_FALSE(Red(organisation));
        EXPECT_TRUE(Button(d, "OK")->isEnabled());
        EXPECT_EQ(Box(d, "tbFileName")->text(), t.root() + "/Anytown_120305_Pairs.xml");
        // The phone goes in as the accessible value and the email as inserted text, because a tool
        // may use either route and each must reach the window's own handling.
        QAccessible::queryAccessibleInterface(Box(d, "tbContactPhone"))
            ->setText(QAccessible::Value, QStringLiteral("01234 567890"));
        QAccessible::queryAccessibleInterface(Box(d, "tbContactEmail"))
            ->editableTextInterface()
            ->insertText(0, QStringLiteral("ann@example.org"));
        Button(d, "OK")->click();
        return d.result();
    });
    const QString p2pKey = P2PRegistryKey();
    EXPECT_EQ(Setting(Hive::CurrentUser, p2pKey, "Origanisation"), "Anytown");
    EXPECT_EQ(Setting(Hive::CurrentUser, p2pKey, "Phone"), "01234 567890");
    EXPECT_EQ(Setting(Hive::CurrentUser, p2pKey, "Email"), "ann@example.org");
    EXPECT_EQ(program.p2pReport.fields.contactPhone, "01234 567890");
    EXPECT_EQ(program.p2pReport.fields.contactEmail, "ann@example.org");
}

TEST_F(P2PWindowTest, CancelStoresNothingYetTheOptionsCountAsViewed)
{
    ASSERT_TRUE(window.StartUp({}));
    Open([](QDialog& d) {
        QTest::keyClicks(Box(d, "tbVenue"), QStringLiteral("Village Hall"));
        Button(d, "Cancel")->click();
        return d.result();
    });
    // The fixture stores no venue, so the default comes back only if Cancel wrote nothing at all,
    // not even an empty text.
    EXPECT_EQ(Setting(Hive::CurrentUser, P2PRegistryKey(), "Venue"), "<none>");
    EXPECT_EQ(program.p2pReport.fields.venue, "") << "the typed venue is dropped";
    EXPECT_FALSE(program.p2pReport.optionsConfirmed);
    EXPECT_TRUE(program.Event().competition.P2POptionsViewed);
}

TEST_F(P2PWindowTest, TheChargeCodesComeFromTheListInstalledBesideTheProgram)
{
    ASSERT_TRUE(window.StartUp({}));
    // The installed list as shipped, with one code more so that it shows where the list came from.
    QFile shipped(QStringLiteral(QM_CHARGE_CODES_FILE));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QString folder = program.app.folders().path(Folder::ProgramFiles) + QStringLiteral("/share/quillmark");
    // Opening a file for writing does not create missing folders, so the path is made first.
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile installed(folder + QStringLiteral("/EBUChargeCodes.txt"));
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    // The added line goes last, with a tab between code and description. It relies on the shipped
    // list ending in a line break; otherwise it would run on from the last entry.
    installed.write(shipped.readAll() + "99\tOnly in the installed list\r\n");
    // Closing flushes the text to disk before the window reads the list.
    installed.close();
    QStringList shown;
    Open([&](QDialog& d) {
        const auto* codes = d.findChild<QComboBox*>(QStringLiteral("cbChargeCodes"));
        // A missing combo box leaves the list empty, which the size check after the dialog reports
        // without a crash here.
        for (int i = 0; codes && i < codes->count(); ++i)
            shown << codes->itemText(i);
        return QDialog::Rejected;
    });
    // Fifteen counts the added entry. The size is asserted first because first() and last() need a
    // list that is not empty.
    ASSERT_EQ(shown.size(), 15);
    EXPECT_EQ(shown.first(), "Normal club session");
    EXPECT_EQ(shown.last(), "Only in the installed list");
}

TEST_F(P2PWindowTest, RateableHandicappedEventAsksAndNoKeepsTheWindowOpen)
{
    ASSERT_TRUE(window.StartUp({}));
    program.Event().competition.IsHandicapped = true;
    program.Event().competition.IsRateable = true;
    // The question is expected once only, although OK is clicked twice below.
    t.prompter.expect(QStringLiteral("Competition is Handicapped"),
                      QStringLiteral("Handicapped competitions should not normally be marked as rateable. Are you sure "
                                     "you wish to mark this competition as rateable?"),
                      MsgAnswer::No);
    Open([](QDialog& d) {
        auto* rateable = d.findChild<QCheckBox*>(QStringLiteral("cbRateable"));
        EXPECT_TRUE(rateable->isChecked());
        // The answer No clears the rateable box and abandons this OK.
        Button(d, "OK")->click();
        EXPECT_FALSE(rateable->isChecked());
        EXPECT_EQ(d.result(), 0) << "the window stays open";
        // With the box now clear there is nothing to ask, so the second click closes the window
        // and stores the event as not rateable.
        Button(d, "OK")->click();
        return d.result();
    });
    EXPECT_FALSE(program.Event().competition.IsRateable);
}

// The report information travels in the results file: opening a file puts its
// rateable flag on the competition and its texts into the window; a file older than
// the piece leaves the information to be filled afresh from the settings.
TEST_F(P2PWindowTest, AFilesReportInformationReachesTheWindowAndAnOlderFileRefillsIt)
{
    ASSERT_TRUE(window.StartUp({}));
    SetUserAndMachineString(program.registry, P2PRegistryKey(), QStringLiteral("Venue"),
                            QStringLiteral("Village Hall"));
    MainFileCommands& files = window.state().Commands();
    P2PReportInfo& info = program.p2pReport;
    // A copy of what the boxes held, because the widgets can be read only while the dialog runs.
    struct Shown {
        bool rateable = false;
        QString venue;
        QString organisation;
    };
    // Used in place of Open because this test shows the window several times: it expects one run
    // more than before, not exactly one. Rejecting keeps each look from storing anything.
    const auto shown = [this] {
        Shown seen;
        const size_t runs = t.dialogs.runs().size();
        t.dialogs.on(QStringLiteral("frmP2PInfo"), [&seen](QDialog& d) {
            seen.rateable = d.findChild<QCheckBox*>(QStringLiteral("cbRateable"))->isChecked();
            seen.venue = Box(d, "tbVenue")->text();
            seen.organisation = Box(d, "tbOrganisation")->text();
            return QDialog::Rejected;
        });
        window.action(QStringLiteral("mnuCompP2P"))->trigger();
        EXPECT_EQ(t.dialogs.runs().size(), runs + 1);
        return seen;
    };
    // These texts differ from the settings' "Village Hall" and the "Anytown" made from the club's
    // name, so the window shows which source it was filled from.
    info.fields.venue = QStringLiteral("Old Hall");
    info.fields.organisation = QStringLiteral("Oldtown");
    for (const qint16 rateable : {1, 0}) {
        SCOPED_TRACE(rateable);
        const QString path = t.root() + QStringLiteral("/rateable%1.prs").arg(rateable);
        info.fields.rateable = rateable;
        SaveResultsFile(path, program.Event(), 38, files.Services());
        // After saving, the flags in memory are turned to the opposite of the file's. With 1 in
        // the file both are made false, so a true flag after opening can only have been read.
        program.Event().competition.IsRateable = rateable == 0;
        info.SetRateable(rateable == 0);
        info.optionsConfirmed = false;
        ASSERT_TRUE(files.OpenResultsFile(path));
        EXPECT_EQ(program.Event().competition.IsRateable, rateable == 1) << "Rateable read sets the competition's flag";
        const Shown read = shown();
        EXPECT_EQ(read.rateable, rateable == 1);
        EXPECT_EQ(read.venue, "Old Hall");
        EXPECT_EQ(read.organisation, "Oldtown");
    }

    // Version 34 carries no report information: the confirmed texts of the file read
    // before give way to the settings, and the rateable box follows the competition.
    const QString older = t.root() + QStringLiteral("/older.prs");
    SaveResultsFile(older, program.Event(), 34, files.Services());
    // It was cleared before each opening above, so reading a file that carries the information is
    // what set it. The older file must clear it again.
    ASSERT_TRUE(info.optionsConfirmed);
    ASSERT_TRUE(files.OpenResultsFile(older));
    EXPECT_FALSE(info.optionsConfirmed);
    const Shown refilled = shown();
    EXPECT_EQ(refilled.venue, "Village Hall");
    EXPECT_EQ(refilled.organisation, "Anytown") << "made from the club's name";
    EXPECT_EQ(refilled.rateable, program.Event().competition.IsRateable);
}

TEST_F(P2PWindowTest, DefaultModeHidesTheEventAndFileName)
{
    // A separate report object, with the window constructed directly, because the menu opens the
    // window in its other mode.
    P2PReportInfo info;
    P2PInfoSources sources;
    sources.registry = &program.registry;
    // The event is made before its competition's address is taken, so the sources and the window
    // point at the current one.
    program.NewEvent();
    sources.competition = &program.Event().competition;
    sources.membership = program.membership.get();
    info.Initialise(sources, false, false, QString(), false);
    // Declared before the window, which is given its address, so that it outlives it.
    QString folder;
    frmP2PInfo d(info, t.ui, {&program.registry, &program.Event().competition, &folder});
    EXPECT_EQ(d.windowTitle(), "Default P2P Report Information");
    // isVisible() would tell nothing here, as no child of a window that was never shown is
    // visible.
    EXPECT_TRUE(d.findChild<QWidget*>(QStringLiteral("EventFrame"))->isHidden());
    EXPECT_TRUE(d.findChild<QWidget*>(QStringLiteral("P2PFileNameFrame"))->isHidden());
    EXPECT_FALSE(Red(Box(d, "tbTitle"))) << "the title is not asked for";
    EXPECT_TRUE(Button(d, "OK")->isEnabled());
}

}  // namespace
}  // namespace qm
