// The connection a sending window sends over: the lists, the connection key, the
// location rule, what is saved and the dial step.

#include "program/exports/ConnectionChoice.h"
#include "program/foundation/Registry.h"
#include "program/foundation/SettingsWrappers.h"
#include "tests/exports/ScriptedDialler.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

namespace qm {

namespace {

// Ends in a backslash, so a connection's key is this with the name put straight after it, as in
// kConnectionsKey + "LAN".
const QString kConnectionsKey = kProgramKey + QStringLiteral("\\Connections\\");

// The scripted dialler offers two connections and two locations and stands at location 9, Home.
// The lists put "LAN" and "Don't Dial" in front, so Home ISP is connection 2 and Home is location
// 2.
class ConnectionsTest : public ::testing::Test {
protected:
    ConnectionsTest()
    {
        dialler.names = {QStringLiteral("Club modem"), QStringLiteral("Home ISP")};
        dialler.locations = {{QStringLiteral("Clubhouse"), 7}, {QStringLiteral("Home"), 9}};
        dialler.location = 9;
    }
    // Fails the test if a question it expected was never asked.
    ~ConnectionsTest() override { t.prompter.verifyDone(); }

    void SetLastUsed(const QString& name)
    {
        SetTypeSettingString(registry, CompType{}, QStringLiteral("Last Used Connection"), name);
    }
    QString LastUsed()
    {
        return GetTypeSettingString(registry, CompType{}, "Last Used Connection", {}, {}, {}, {}, {});
    }

    TestContext t;
    Registry registry{t.app->folders(), t.settings};
    ScriptedDialler dialler;
};

// Keeps both kinds of call in one list, so their order can be checked; the prefix tells an
// activity from a status.
struct RecordingProgress : ConnectionChoice::Progress {
    void StatusChange(const QString& text) override { lines << text; }
    void ShowDialling(const QString& activity) override { lines << "activity: " + activity; }
    QStringList lines;
};

}  // namespace

TEST_F(ConnectionsTest, WithoutDialUpOnlyLanIsListedAndNothingIsDialled)
{
    NoDialler none;
    ConnectionChoice choice(registry, none);
    choice.FillLocations();
    EXPECT_EQ(choice.Connections(), QStringList{"LAN"});
    ASSERT_EQ(choice.Locations().size(), 1u);
    EXPECT_EQ(choice.Locations()[0].name, "Don't Dial");
    SetLastUsed("LAN");
    choice.ChooseLastUsed(CompType{});
    EXPECT_EQ(choice.SelectedConnection(), 0);
    EXPECT_EQ(choice.ConnectionKey(), kConnectionsKey + "LAN");
    EXPECT_EQ(choice.SelectedLocation(), 0);
    EXPECT_FALSE(choice.LocationsEnabled());
    EXPECT_FALSE(choice.HangUpShown());
    EXPECT_FALSE(choice.HangUpAfterPosting());
    EXPECT_FALSE(choice.HangUpEnabled());
    // True means that sending may go on, not that a call was made; Dialled tells that apart.
    EXPECT_TRUE(choice.DialStep(t.prompter, nullptr));
    EXPECT_FALSE(choice.Dialled());

    // "LAN" never writes "Dial before posting".
    choice.SaveChoice(CompType{});
    EXPECT_EQ(LastUsed(), "LAN");
    // The default of -5 comes back only if nothing is stored, where a default of 0 could be
    // mistaken for a stored "do not dial".
    EXPECT_EQ(registry.GetRegLong(Hive::CurrentUser, kConnectionsKey + "LAN", "Dial before posting", -5), -5);
}

TEST_F(ConnectionsTest, AConnectionNoLongerThereSelectsNothing)
{
    ConnectionChoice choice(registry, dialler);
    choice.FillLocations();
    // A name that is gone, one that differs only in its capital letter, and none at all: names are
    // matched by their exact case.
    for (const QString& last : {QString("Gone"), QString("club modem"), QString()}) {
        SCOPED_TRACE(last.toStdString());
        SetLastUsed(last);
        choice.ChooseLastUsed(CompType{});
        EXPECT_EQ(choice.SelectedConnection(), -1);
        EXPECT_EQ(choice.ConnectionKey(), "");
        EXPECT_EQ(choice.SelectedLocation(), 0);
        EXPECT_FALSE(choice.LocationsEnabled());
        EXPECT_FALSE(choice.HangUpShown());
    }
    choice.SaveChoice(CompType{});
    EXPECT_EQ(LastUsed(), "");
}

TEST_F(ConnectionsTest, ADialUpConnectionTakesTheDiallersLocationUnlessItWasNotToDial)
{
    ConnectionChoice choice(registry, dialler);
    choice.FillLocations();
    EXPECT_EQ(choice.Connections(), (QStringList{"LAN", "Club modem", "Home ISP"}));
    ASSERT_EQ(choice.Locations().size(), 3u);
    EXPECT_EQ(choice.Locations()[2].id, 9);

    SetLastUsed("Home ISP");
    choice.ChooseLastUsed(CompType{});
    EXPECT_EQ(dialler.connection, "Home ISP");
    // Location 9 is found by its id: the list is "Don't Dial", Clubhouse (7) and Home (9), so its
    // index is 2.
    EXPECT_EQ(choice.SelectedLocation(), 2);
    EXPECT_TRUE(choice.LocationsEnabled());
    EXPECT_TRUE(choice.HangUpShown());
    EXPECT_TRUE(choice.HangUpAfterPosting());

    // A location the list lacks gives "Don't Dial".
    dialler.location = 3;
    choice.SelectConnection(1);
    EXPECT_EQ(choice.SelectedLocation(), 0);
    EXPECT_FALSE(choice.HangUpShown());
    EXPECT_TRUE(choice.HangUpEnabled());

    // Saved with "Don't Dial": the connection comes up not dialling next time.
    dialler.location = 9;
    // The dialler stands at 9 again, which is in the list. When "Don't Dial" comes up after the
    // next selection, the stored 0 is the reason and not a missing location.
    choice.SaveChoice(CompType{});
    EXPECT_EQ(registry.GetRegLong(Hive::CurrentUser, kConnectionsKey + "Club modem", "Dial before posting", -5), 0);
    EXPECT_EQ(LastUsed(), "Club modem");
    choice.SelectConnection(1);
    EXPECT_EQ(choice.SelectedLocation(), 0);
    EXPECT_FALSE(choice.HangUpAfterPosting());
    EXPECT_TRUE(choice.DialStep(t.prompter, nullptr));
    EXPECT_TRUE(dialler.dialled.isEmpty());

    // Choosing a real location before saving turns the stored value back to 1.
    choice.SelectLocation(1);
    EXPECT_TRUE(choice.HangUpShown());
    choice.SaveChoice(CompType{});
    EXPECT_EQ(registry.GetRegLong(Hive::CurrentUser, kConnectionsKey + "Club modem", "Dial before posting", -5), 1);
}

TEST_F(ConnectionsTest, AFailedDialIsAskedAboutAndRetryDialsAgainWithTheLocationOfThatMoment)
{
    ConnectionChoice choice(registry, dialler);
    choice.FillLocations();
    choice.SelectConnection(2);
    choice.SelectLocation(1);
    // The number is 0x80070005 read as a signed 32-bit value, and the message shows it in the
    // hexadecimal form.
    const Error refused(-2147024891, QStringLiteral("Dialler"), QStringLiteral("Access is denied."));

    struct Case {
        const char* name;
        int failures;
        std::vector<MsgAnswer> answers;
        bool goesOn;
        bool dialled;
        int dials;
    };
    // Going on and being connected are separate answers. In the last case the first dial fails,
    // Retry dials again and fails, and Ignore goes on without a call: goesOn true, dialled false,
    // two dials.
    const Case cases[] = {
        {"connects", 0, {}, true, true, 1},
        {"abort", 1, {MsgAnswer::Abort}, false, false, 1},
        {"retry then connects", 1, {MsgAnswer::Retry}, true, true, 2},
        {"ignore", 2, {MsgAnswer::Retry, MsgAnswer::Ignore}, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialler and the choice are shared by the cases, so the record of dials is emptied
        // for each.
        dialler.dialled.clear();
        // One refusal is queued for each dial that is to fail; the dial after the last one gets
        // through.
        dialler.failures.assign(static_cast<std::size_t>(c.failures), refused);
        for (const MsgAnswer answer : c.answers)
            t.prompter.expect({"Dial-up Failure", "Error 0x80070005: Access is denied.", answer});
        RecordingProgress progress;
        EXPECT_EQ(choice.DialStep(t.prompter, &progress), c.goesOn);
        EXPECT_EQ(choice.Dialled(), c.dialled);
        EXPECT_EQ(dialler.dialled.size(), c.dials);
        // Location 1 is Clubhouse, whose id 7 is what the dialler is given, not the index.
        EXPECT_EQ(dialler.dialled.value(0), "Home ISP@7");
        EXPECT_EQ(progress.lines.value(0), "Dialing");
        EXPECT_EQ(progress.lines.value(1), "activity: Dialing Home ISP");
        t.prompter.verifyDone();
        for (const Message& m : t.prompter.asked()) {
            EXPECT_EQ(m.buttons, MsgButtons::AbortRetryIgnore);
            EXPECT_EQ(m.icon, MsgIcon::Exclamation);
        }
    }

    // Retry reads the location chosen since.
    dialler.dialled.clear();
    dialler.failures.assign(1, refused);
    // The expected text is only a part of the message, which starts with the error number as
    // above.
    t.prompter.expect({"Dial-up Failure", "Access is denied.", MsgAnswer::Retry});
    choice.SelectLocation(2);
    EXPECT_TRUE(choice.DialStep(t.prompter, nullptr));
    // Both dials, the refused one and the retry, carry 9, the id of the location chosen after the
    // loop had dialled with 7.
    EXPECT_EQ(dialler.dialled, (QStringList{"Home ISP@9", "Home ISP@9"}));

    choice.HangUp();
    // The first call ends the connection, so the second finds none to hang up.
    choice.HangUp();
    EXPECT_EQ(dialler.hangUps, 1) << "only a call this sending made, once";
}

}  // namespace qm
