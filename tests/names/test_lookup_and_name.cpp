// The national-number lookup and the competition name window, offscreen.
#include "program/competition/Competition.h"
#include "program/competition/MembershipWindows.h"
#include "program/names/windows/CompNameWindow.h"
#include "program/names/windows/GetEBUNoWindow.h"
#include "tests/names/NamesFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace qm {
namespace {

// A club member on the national list.
MemberRecord National(qint32 id, const char* first, const char* last, const char* number, const char* club)
{
    // Fields not named here keep their defaults. The text is decoded as UTF-8, and the id is the
    // caller's to choose.
    return MemberRecord{.id = id,
                        .first = QString::fromUtf8(first),
                        .last = QString::fromUtf8(last),
                        .nationalNo = QString::fromUtf8(number),
                        .club = QString::fromUtf8(club)};
}

TEST(NationalNumberLookup, ThreeWordsSearchAsGivenNameThenInitialThenSurnameAlone)
{
    ClubMembers members(true);
    // The second argument picks the word in the heading: false gives "Pair", and true, as used
    // further down, gives "Player".
    frmGetEBUNo w(members, false);
    // The first word becomes the given name and all the rest the surname, so this is "Ann" and
    // "Mary Lee". Surplus spaces are dropped, as the heading shows.
    w.InitialiseByFullName(QStringLiteral("  Ann   Mary Lee "), QStringLiteral("3NS"));
    using Search = std::pair<QString, QString>;
    // The three searches reach the store alike, with an empty given name and the whole surname.
    // What sets them apart shows only in the matches, which the cases below check.
    EXPECT_EQ(members.memory().namedSearches, (std::vector<Search>(3, Search{"", "Mary Lee"})));
    EXPECT_EQ(w.Heading->text(), "Pair 3NS: Ann Mary Lee");
    // The window is not shown, so isVisible would be false for all its parts; isHidden tells
    // whether the label itself was hidden.
    EXPECT_FALSE(w.lbNoMatches->isHidden());
    EXPECT_EQ(w.lbNoMatches->text(), "No matches found in EBU list.");
    EXPECT_FALSE(w.OK->isEnabled());
    w.MarkAsNonMember->click();
    // Marking as a non-member leaves the number empty, so the caller must take an empty number as
    // an answer.
    EXPECT_EQ(w.EBUNumber, "");

    // An empty surname: nothing to search again with.
    w.tbSurname->clear();
    EXPECT_FALSE(w.SearchAgain->isEnabled());
    QTest::keyClicks(w.tbSurname, QStringLiteral("Lee"));
    EXPECT_TRUE(w.SearchAgain->isEnabled());

    // The first search that finds anyone is shown: the given name, its initial, no
    // given name.
    struct Case {
        const char* first;
        const char* shown;
    };
    // Ann is found by the given name, Alf only by the initial A, and Bob only by the surname
    // alone. Cy is in none of the results, since his surname is "Lee" and not "Mary Lee".
    for (const Case& c : {Case{"Ann", "Ann Mary Lee Abbey BC 1"}, Case{"Alf", "Alf Mary Lee Abbey BC 1"},
                          Case{"Bob", "Bob Mary Lee Abbey BC 1"}}) {
        SCOPED_TRACE(c.first);
        ClubMembers club(true);
        club.Store().AddMember(National(5, c.first, "Mary Lee", "1", "Abbey BC"));
        club.Store().AddMember(National(6, "Cy", "Lee", "2", "Abbey BC"));
        frmGetEBUNo found(club, false);
        found.InitialiseByFullName(QStringLiteral("Ann Mary Lee"), QStringLiteral("3NS"));
        // Must hold before item(0) is read, which is null in an empty list.
        ASSERT_EQ(found.lbMatches->count(), 1);
        EXPECT_EQ(found.lbMatches->item(0)->text(), c.shown);
    }
}

TEST(NationalNumberLookup, AStoreThatCannotBeReadSaysSoAndOffersNoMatch)
{
    ClubMembers members(true);
    members.memory().namedSearchFailure = QStringLiteral("database disk image is malformed");
    frmGetEBUNo w(members, true);
    w.InitialiseByFullName(QStringLiteral("Ann Lee"), QStringLiteral("7"));
    EXPECT_FALSE(w.lbNoMatches->isHidden());
    // The failure is shown in the label that otherwise says nobody was found, so the user can tell
    // an unreadable store from an empty result.
    EXPECT_EQ(w.lbNoMatches->text(), "database disk image is malformed");
    EXPECT_EQ(w.lbMatches->count(), 0);
    EXPECT_FALSE(w.OK->isEnabled());

    members.memory().namedSearchFailure.clear();
    // The failure does not stick: the same window searches again with the names it still holds and
    // gives the ordinary answer.
    w.SearchAgain->click();
    EXPECT_EQ(w.lbNoMatches->text(), "No matches found in EBU list.");
}

TEST(NationalNumberLookup, OneMatchIsSelectedAndOKReturnsItsNumber)
{
    ClubMembers members(true);
    members.Store().AddMember(National(12, "Ann", "Lee", "123456", "Abbey BC"));
    members.Store().AddMember(National(13, "Bob", "Lee", "654321", "Hill BC"));
    frmGetEBUNo w(members, true);
    w.InitialiseByFullName(QStringLiteral("Ann Lee"), QStringLiteral("7"));
    EXPECT_EQ(w.Heading->text(), "Player 7: Ann Lee");
    // Bob Lee has the surname too, but the first search, by given name, finds Ann and the wider
    // ones are not used.
    ASSERT_EQ(w.lbMatches->count(), 1);
    EXPECT_EQ(w.lbMatches->item(0)->text(), "Ann Lee Abbey BC 123456");
    EXPECT_TRUE(w.lbMatches->item(0)->isSelected());
    EXPECT_TRUE(w.lbNoMatches->isHidden());
    w.OK->click();
    EXPECT_EQ(w.EBUNumber, "123456");

    // Two matches: OK waits for a choice.
    w.Initialise(QString(), QStringLiteral("Lee"), QStringLiteral("7"));
    // With no given name both Lees match, and the selection and number of the search before no
    // longer count.
    EXPECT_EQ(w.lbMatches->count(), 2);
    EXPECT_FALSE(w.OK->isEnabled());
    // The second row is Bob, so the number returned must change from 123456 to 654321.
    w.lbMatches->item(1)->setSelected(true);
    EXPECT_TRUE(w.OK->isEnabled());
    w.OK->click();
    EXPECT_EQ(w.EBUNumber, "654321");
}

class CompetitionNameTest : public NamesTest {};

TEST_F(CompetitionNameTest, OKStoresTheNameTrimmedAndCancelKeepsIt)
{
    ScriptedDialogRunner dialogs;
    NoMembershipWindows checks;
    NoPlayerNamePushes pushes;
    ProgramNamesWindows windows(*this, checks, pushes, prompter, dialogs, nullptr);
    competition->SetName(QStringLiteral("Monday Pairs"));
    // The order matters: OK first stores "Club Pairs", and Cancel must then leave that name in
    // place, so both rounds expect the same.
    for (bool ok : {true, false}) {
        // Set up before the window is opened, because the script runs while EditCompetitionName
        // waits for the dialog.
        dialogs.on<frmCompName>(QStringLiteral("frmCompName"), [ok](frmCompName& d) {
            EXPECT_EQ(d.windowTitle(), "Competition Name");
            // Selects the present name so that the typed text replaces it instead of being added
            // to it.
            d.CompName->selectAll();
            QTest::keyClicks(d.CompName, ok ? QStringLiteral("  Club Pairs ") : QStringLiteral("Other"));
            (ok ? d.OK : d.Cancel)->click();
            return d.result();
        });
        windows.EditCompetitionName();
        EXPECT_EQ(competition->Name(), "Club Pairs");
    }
}

// Keys that stray into the window, "=" and Enter from a result typed on, store no
// name; a name needs a letter or digit among its signs, and the greyed OK says so.
TEST_F(CompetitionNameTest, ANameOfSignsAloneIsNotStored)
{
    competition->SetName(QStringLiteral("Monday Pairs"));
    const struct {
        const char* typed;
        // Empty text counts as stored too: it clears the name, while signs alone are refused.
        bool stored;
    } cases[] = {{"=", false}, {" = ", false}, {"-+=", false}, {"=Pairs=", true}, {"7", true}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        frmCompName window(*competition);
        window.Initialise();
        // Return presses a dialog's default button only when that button is visible, so the window
        // has to be shown.
        window.show();
        window.CompName->setFocus();
        window.CompName->selectAll();
        // Clears the field by a key of its own, so that the case with nothing to type also changes
        // the text.
        QTest::keyClick(window.CompName, Qt::Key_Delete);
        QTest::keyClicks(window.CompName, QString::fromLatin1(c.typed));
        // A greyed OK says why.
        EXPECT_EQ(window.OK->toolTip(),
                  c.stored ? QString() : QStringLiteral("A name needs at least one letter or digit."));
        // Return does not press a greyed button, so for signs alone the dialog stays open and its
        // result is not Accepted.
        QTest::keyClick(window.CompName, Qt::Key_Return);
        EXPECT_EQ(window.result() == QDialog::Accepted, c.stored);
        EXPECT_EQ(competition->Name(),
                  c.stored ? QString::fromLatin1(c.typed).trimmed() : QStringLiteral("Monday Pairs"));
        // Puts the starting name back, so that a case which stored its text does not affect the
        // next.
        competition->SetName(QStringLiteral("Monday Pairs"));
    }
}

}  // namespace
}  // namespace qm
