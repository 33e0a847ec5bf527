// Export > "&ECats Sims Files" from the main window: the settings window's required
// boxes, its folder buttons, what OK stores and Cancel does not, and a whole run.
#include "tests/exports/P2PFixture.h"
#include "tests/mainwindow/MainFixture.h"

#include "platform/ui/DialogRunner.h"
#include "program/exports/EcatsSettings.h"
#include "program/foundation/Registry.h"
#include "program/mainwindow/windows/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qm {
namespace {

// Drives the export through the real menu action and a settings window that is opened and worked
// by each test's own handler. The constructor starts the main window and arranges for the numbers
// window to be rejected; Export then registers the handler for "frmEcats" and triggers the action.
// Checks inside the handler see the window while it is open, those after Export see what is left
// in the registry, the mailer and the folder. Stored settings, the folder picker's answer and
// expected prompts must be in place before Export, because the whole run happens inside that call.
class EcatsWindowTest : public P2PTest {
protected:
    EcatsWindowTest()
    {
        // Set before StartUp, so that start-up already sees the fixed time.
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 0)));
        // EXPECT and not ASSERT: a fatal assertion returns from its function, which a constructor
        // does not allow.
        EXPECT_TRUE(window.StartUp({}));
        // DefaultFolder() reads the window's state, so this comes after StartUp.
        QDir().mkpath(DefaultFolder());
        // The numbers window is closed at once; the export goes on whatever it says.
        t.dialogs.on(QStringLiteral("frmPlayerEBUNos"), [](QDialog&) { return int(QDialog::Rejected); });
    }
    // Runs the export with the settings window handled by handler.
    void Export(std::function<void(QDialog&)> handler)
    {
        // A child widget reports isVisible() only once its window is shown, which the NotComplete
        // checks depend on. The button clicked in the handler has set d.result() by the time it is
        // returned.
        t.dialogs.on(QStringLiteral("frmEcats"), [handler](QDialog& d) {
            d.show();
            handler(d);
            return d.result();
        });
        // A failure here leaves Export only; the calling test goes on to its later checks.
        ASSERT_TRUE(window.action(QStringLiteral("mnuExportEcats"))->isEnabled());
        window.action(QStringLiteral("mnuExportEcats"))->trigger();
    }
    // findChild gives null when no object name matches, so spelling and capitals must agree with
    // the window: "eCatsEmail" and "email" are two different boxes.
    static QLineEdit* Box(QDialog& d, const char* name) { return d.findChild<QLineEdit*>(QLatin1String(name)); }
    static QPushButton* Button(QDialog& d, const char* name) { return d.findChild<QPushButton*>(QLatin1String(name)); }
    // Reads the flag, not the colour. A box that was never given the property counts as not red,
    // since an unset property converts to false.
    static bool Red(QLineEdit* box) { return box->property("missing").toBool(); }
    QString Stored(const char* name) const
    {
        return program.registry.GetRegString(Hive::CurrentUser, EcatsSettings::Key(), QLatin1String(name),
                                             QStringLiteral("<none>"));
    }
    QString DefaultFolder() { return window.state().DefaultDirectory; }
    QStringList Runs() const
    {
        QStringList names;
        for (const DialogRun& run : t.dialogs.runs())
            names << run.className;
        return names;
    }

    // Members are built in declaration order, so the fakes are in place before the main window is
    // made and outlive it.
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

TEST_F(EcatsWindowTest, RequiredBoxesAreRedUntilFilledAndKeepOKDisabled)
{
    Howell(0);
    Export([this](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Ecats export settings");
        EXPECT_EQ(Box(d, "ExportFolder")->text(), DefaultFolder());
        EXPECT_EQ(Box(d, "Country")->text(), "England");
        EXPECT_EQ(Box(d, "eCatsEmail")->text(), "") << "no placeholder address is shipped";
        EXPECT_TRUE(Red(Box(d, "eCatsEmail")));
        EXPECT_EQ(Box(d, "SessionNo")->text(), "");
        EXPECT_TRUE(Red(Box(d, "SessionNo")));
        EXPECT_FALSE(Red(Box(d, "Country")));
        EXPECT_FALSE(Red(Box(d, "Town"))) << "not required";
        auto* notComplete = d.findChild<QLabel*>(QStringLiteral("NotComplete"));
        EXPECT_EQ(notComplete->text(), "Items in red still need to be completed");
        EXPECT_TRUE(notComplete->isVisible());
        EXPECT_FALSE(Button(d, "OK")->isEnabled());

        // Real key presses, so the boxes react as they do to a user. The address is left to the
        // last to show that one missing box is enough to hold OK back.
        QTest::keyClicks(Box(d, "SessionNo"), QStringLiteral("7"));
        QTest::keyClicks(Box(d, "Club"), QStringLiteral("Anytown BC"));
        QTest::keyClicks(Box(d, "Contact"), QStringLiteral("Ann Lee"));
        QTest::keyClicks(Box(d, "Phone"), QStringLiteral("01234"));
        EXPECT_FALSE(Button(d, "OK")->isEnabled()) << "the address is still to come";
        QTest::keyClicks(Box(d, "eCatsEmail"), QStringLiteral("sims@example.org"));
        EXPECT_FALSE(Red(Box(d, "eCatsEmail")));
        EXPECT_TRUE(Button(d, "OK")->isEnabled());
        EXPECT_FALSE(notComplete->isVisible());

        // Emptying a filled box must turn it red again: the check follows every change, not just
        // the first filling.
        Box(d, "Phone")->clear();
        EXPECT_TRUE(Red(Box(d, "Phone")));
        EXPECT_FALSE(Button(d, "OK")->isEnabled());
        QTest::keyClicks(Box(d, "Phone"), QStringLiteral("567890"));
        EXPECT_FALSE(Red(Box(d, "Phone")));
        EXPECT_TRUE(Button(d, "OK")->isEnabled());

        // A session number that is no number keeps its keys and is refused where it
        // stands: OK greyed with the reason, until it is mended.
        for (const char* typo : {"x", "O", ".5", "-"}) {
            // The cursor stands at the end, so the keys follow the 7 and give "7x", "7O", "7.5"
            // and "7-". The third shows that a decimal is refused too.
            QTest::keyClicks(Box(d, "SessionNo"), QString::fromLatin1(typo));
            EXPECT_EQ(Box(d, "SessionNo")->text(), QStringLiteral("7") + QString::fromLatin1(typo));
            EXPECT_FALSE(Button(d, "OK")->isEnabled()) << typo;
            EXPECT_EQ(Button(d, "OK")->toolTip(), Box(d, "SessionNo")->toolTip());
            // Without this the comparison above would also pass with both tool tips empty.
            EXPECT_FALSE(Button(d, "OK")->toolTip().isEmpty());
            // Replaces the whole text, which also gives the next typo a plain "7" to start from.
            Box(d, "SessionNo")->setText(QStringLiteral("7"));
            EXPECT_TRUE(Button(d, "OK")->isEnabled());
        }
        Button(d, "Cancel")->click();
    });
    EXPECT_EQ(Stored("Session"), "<none>") << "Cancel stores nothing";
    EXPECT_EQ(Stored("Club"), "<none>");
    // The pattern matches names of a single character, such as the r.txt that a completed run
    // leaves in this folder.
    EXPECT_TRUE(QDir(DefaultFolder()).entryList({QStringLiteral("?.txt")}, QDir::Files).isEmpty());
    EXPECT_TRUE(t.mailer.mails().empty());
}

TEST_F(EcatsWindowTest, BrowseAndTheDefaultButtonSetTheFolderAndOKStoresTheValues)
{
    Howell(0);
    const QString chosen = Path(QStringLiteral("sims"));
    QDir().mkpath(chosen);
    program.registry.SetRegString(Hive::CurrentUser, EcatsSettings::Key(), QStringLiteral("Folder"), chosen);
    t.folders.answer(Path(QStringLiteral("elsewhere")));
    // Three folders are in play: the stored one, the picked one and the default. The message has
    // to name the default, the last one chosen in the window.
    t.prompter.expect(QStringLiteral("Results Exported OK"), DefaultFolder(), MsgAnswer::OK);
    Export([&](QDialog& d) {
        EXPECT_EQ(Box(d, "ExportFolder")->text(), chosen) << "the stored folder";
        Button(d, "Browse")->click();
        EXPECT_EQ(Box(d, "ExportFolder")->text(), Path(QStringLiteral("elsewhere")));
        Button(d, "UseDefault")->click();
        EXPECT_EQ(Box(d, "ExportFolder")->text(), DefaultFolder());
        // Country is left out because it comes up filled: key presses add to the text already
        // there.
        const std::pair<const char*, const char*> typed[] = {
            {"SessionNo", "7"},        {"EventName", "Sim Pairs"}, {"Club", "Anytown BC"},
            {"Town", "Anytown"},       {"County", "Kent"},         {"Contact", "Ann Lee"},
            {"Phone", "01234 567890"}, {"Fax", "01234 567891"},    {"email", "ann@example.org"}};
        for (const auto& [name, text] : typed)
            QTest::keyClicks(Box(d, name), QString::fromLatin1(text));
        Box(d, "eCatsEmail")->setText(QStringLiteral("sims@example.org"));
        Button(d, "OK")->click();
    });
    ASSERT_EQ(t.folders.requests().size(), 1u);
    // Browse opens at the folder the box showed when it was clicked.
    EXPECT_EQ(t.folders.requests().front().startFolder, chosen);
    // A folder was stored before the run, so OK has to remove the old value, not merely skip
    // writing a new one.
    EXPECT_EQ(Stored("Folder"), "<none>") << "the default folder is followed, not stored";
    EXPECT_EQ(program.registry.GetRegLong(Hive::CurrentUser, EcatsSettings::Key(), QStringLiteral("Session"), -1), 7);
    // Some registry names differ from the box names: EventName is stored as "Event", email as
    // "Email" and eCatsEmail as "eCats Email".
    const std::pair<const char*, const char*> stored[] = {
        {"Event", "Sim Pairs"},       {"Club", "Anytown BC"},
        {"Town", "Anytown"},          {"County", "Kent"},
        {"Country", "England"},       {"Contact", "Ann Lee"},
        {"Phone", "01234 567890"},    {"Fax", "01234 567891"},
        {"Email", "ann@example.org"}, {"eCats Email", "sims@example.org"}};
    for (const auto& [name, value] : stored)
        EXPECT_EQ(Stored(name), QString::fromLatin1(value)) << name;
    // The order counts: the numbers window comes first, and its rejection does not keep the
    // settings window from opening.
    EXPECT_EQ(Runs(), (QStringList{"frmPlayerEBUNos", "frmEcats"}));
    ASSERT_EQ(t.mailer.mails().size(), 1u);
    // The mail goes to the eCatsEmail box's address, not to the club's own in email.
    EXPECT_EQ(t.mailer.mails().front().to, QStringList{"sims@example.org"});
    EXPECT_TRUE(QFileInfo::exists(DefaultFolder() + QStringLiteral("/r.txt")));
}

}  // namespace
}  // namespace qm
