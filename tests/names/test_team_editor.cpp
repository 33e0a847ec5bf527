// The team editor offscreen as the main window's team-names command opens it:
// the line-up rows, names against the default, the captain's mark, new pairs and
// OK's checks.
#include "program/competition/Competition.h"
#include "program/competition/MembershipWindows.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Registry.h"
#include "program/competition/Competitor.h"
#include "program/names/windows/EditTeamWindow.h"
#include "program/names/windows/GetNamesWindow.h"
#include "program/names/windows/ProgramNamesWindows.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "tests/support/ClubMembers.h"
#include "tests/support/Scripted.h"
#include "tests/support/Teams.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

namespace qm {
namespace {

class TeamEditorTest : public ::testing::Test, public NamesWindowsEvent {
protected:
    // Teams of pairsPerTeam pairs, each pair named; team k holds pairs from
    // (k - 1) x pairsPerTeam + 1 on.
    void Make(int pairsPerTeam, int teams, const std::vector<std::vector<int>>& members)
    {
        competition = std::make_unique<cCompetition>(CompetitionServices{&registry, nullptr});
        ResultServices services;
        services.competition = competition.get();
        services.registry = &registry;
        services.membership = &club;
        result = std::make_unique<cResult>(std::move(services));
        competition->AttachResults(result.get());
        competition->SetFormat(false, false, pairsPerTeam, teams);
        const QStringList names{"Ann Lee & Bob Ray", "Cy Dee & Di Eve",  "Ed Fay & Flo Gee", "Gus Hay & Ivy Jo",
                                "Kit Lu & Max Ng",   "Ned Oz & Ola Pye", "Pat Qi & Rex Roe", "Sue Tai & Tom Uhl"};
        for (int n = 1; n <= 8; ++n)
            result->MakeSureCompetitorExists(n, false)->CompetitorName(names[n - 1]);
        for (size_t t = 0; t < members.size(); ++t)
            SetMembers(*competition->TeamsInSection(1, 1).at(t), members[t]);
    }
    CompetitionTeam& Team(int k) { return *competition->TeamsInSection(1, 1).at(k - 1); }
    cResult& Results() override { return *result; }
    Membership& Members() override { return club; }

    // Opens the editor on team 1 as the command does; run drives it.
    void Edit(const std::function<void(frmEditTeam&)>& run)
    {
        dialogs.on<frmEditTeam>(QStringLiteral("frmEditTeam"), [run](frmEditTeam& w) {
            w.show();
            run(w);
            return w.result();
        });
        ProgramNamesWindows windows(*this, checks, pushes, prompter, dialogs, nullptr);
        windows.EditTeam(1, 1, 1, true);
        prompter.verifyDone();
    }
    static QStringList Texts(QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    static void SelectOnly(QListWidget* list, const QString& text)
    {
        list->clearSelection();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == text)
                list->item(i)->setSelected(true);
    }

    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    ClubMembers club;
    std::unique_ptr<cCompetition> competition;
    std::unique_ptr<cResult> result;
    ScriptedPrompter prompter;
    ScriptedDialogRunner dialogs;
    NoMembershipWindows checks;
    // What the table terminals are told.
    struct RecordingPushes : PlayerNamePushes {
        QStringList names;
        int numberUpdates = 0;
        void SetBridgematePlayerName(const cCompetitor& c) override { names << c.Player1Name; }
        void UpdateBridgematePlayerNos() override { ++numberUpdates; }
    } pushes;
};

TEST_F(TeamEditorTest, ShowsTheLineUpRowsAndTheCaptainAndKeepsOnlyANameOtherThanTheDefault)
{
    Make(4, 2, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    QString defaultName;
    Edit([&](frmEditTeam& w) {
        QStringList rows;
        for (int r = 0; r < w.Participating->rowCount(); ++r)
            rows << w.Participating->item(r, 0)->text();
        EXPECT_EQ(rows, (QStringList{"1st NS pair", "1st EW pair", "2nd NS pair", "2nd EW pair"}));
        EXPECT_EQ(w.lTeamNo->text(), "Team 1");
        EXPECT_EQ(Texts(w.lbMembers).value(0), "Ann Lee  (cap.) & Bob Ray");
        EXPECT_EQ(Texts(w.lbAvailable), QStringList{"New Pair"});
        defaultName = w.tbTeamName->text();
        EXPECT_FALSE(defaultName.isEmpty());

        // Team 1 keeps its default; a name typed for team 2 stays with it when the
        // spinner goes back to team 1.
        w.tbTeamName->setFocus();
        w.TeamNoScroll->setValue(2);
        EXPECT_EQ(w.lTeamNo->text(), "Team 2");
        w.tbTeamName->selectAll();
        QTest::keyClicks(w.tbTeamName, QStringLiteral("Sharks"));
        w.TeamNoScroll->setValue(1);
        EXPECT_EQ(w.tbTeamName->text(), defaultName);
        w.tbTeamName->selectAll();
        QTest::keyClicks(w.tbTeamName, defaultName);
        w.OK->click();
    });
    EXPECT_EQ(Team(1).GetName(true), "");
    EXPECT_EQ(Team(2).GetName(true), "Sharks");
}

TEST_F(TeamEditorTest, NewPairTwiceTakesTheNextTwoFreeNumbersAndAnUnfilledPlaceFailsOK)
{
    Make(4, 2, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    Edit([&](frmEditTeam& w) {
        for (int i = 0; i < 2; ++i) {
            SelectOnly(w.lbAvailable, QStringLiteral("New Pair"));
            w.AddPlayer->click();
        }
        EXPECT_EQ(w.Editor().Members().size(), 6u);
        EXPECT_EQ(Texts(w.lbMembers).mid(4), (QStringList{"Pair 9", "Pair 10"}));

        // A member put into a second place leaves the first, which shows "?".
        SelectOnly(w.lbMembers, QStringLiteral("Pair 9"));
        w.Participating->setCurrentCell(3, 1);
        w.MakePlay->click();
        w.Participating->setCurrentCell(1, 1);
        w.MakePlay->click();
        EXPECT_EQ(w.Participating->item(1, 1)->text(), "9");
        EXPECT_EQ(w.Participating->item(3, 1)->text(), "?");
        prompter.expect(QStringLiteral("Team 1 Selection Error"),
                        QStringLiteral("Team 1 have not selected enough players for this round"), MsgAnswer::OK);
        w.OK->click();
        EXPECT_TRUE(w.isVisible());
        w.Cancel->click();
    });
    EXPECT_EQ(Team(1).Size(), 4);
}

// The member buttons greyed by the choice in the list say why, and nothing once usable.
TEST_F(TeamEditorTest, AGreyedMemberButtonSaysWhy)
{
    Make(4, 2, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    Edit([&](frmEditTeam& w) {
        w.lbMembers->clearSelection();
        EXPECT_FALSE(w.MakeCaptain->isEnabled());
        EXPECT_EQ(w.MakeCaptain->toolTip(), "Choose one member in the list first.");
        EXPECT_EQ(w.MakePlay->toolTip(), "Choose one member in the list first.");
        w.lbMembers->item(1)->setSelected(true);
        EXPECT_TRUE(w.MakePlay->toolTip().isEmpty());
        ASSERT_TRUE(w.MakeCaptain->isEnabled());
        EXPECT_TRUE(w.MakeCaptain->toolTip().isEmpty());
        w.MakeCaptain->click();
        const QList<QListWidgetItem*> captain = w.lbMembers->findItems(QStringLiteral("(cap.)"), Qt::MatchContains);
        ASSERT_EQ(captain.size(), 1);
        w.lbMembers->clearSelection();
        captain.front()->setSelected(true);
        EXPECT_FALSE(w.MakeCaptain->isEnabled());
        EXPECT_EQ(w.MakeCaptain->toolTip(), "This member is the captain already.");
        w.Cancel->click();
    });
}

TEST_F(TeamEditorTest, ATeamOfOnePairIsTooSmall)
{
    // Pair 1 in both places, so that only the size fails.
    Make(2, 2, {{1}, {5, 6}});
    Team(1).SetPlayerSelected(1, 1, 1);
    Team(1).SetPlayerSelected(1, 2, 1);
    Edit([&](frmEditTeam& w) {
        EXPECT_EQ(w.Editor().LineUp(), (QStringList{"1", "1"}));
        prompter.expect(QStringLiteral("Team 1 too small"),
                        QStringLiteral("Team 1 only has one member.  Each team must include at least 2 pairs."),
                        MsgAnswer::OK);
        w.OK->click();
        EXPECT_TRUE(w.isVisible());
        w.Cancel->click();
    });
}

// Names changed in the names window opened from the team editor reach the table
// terminals, as they do from the main window's names command.
TEST_F(TeamEditorTest, NamesChangedFromTheEditorAreToldToTheTerminals)
{
    Make(2, 2, {{1, 2}, {3, 4}});
    Edit([&](frmEditTeam& w) {
        dialogs.on<GetNames>(QStringLiteral("GetNames"), [&](GetNames& names) {
            names.show();
            names.Names->setFocus();
            names.Names->selectAll();
            QTest::keyClicks(names.Names, QStringLiteral("Zoe Zed"));
            prompter.expect(QStringLiteral("Explicit name typed"), MsgAnswer::OK);
            QTest::keyClick(names.Names, Qt::Key_Return);
            for (int phase = 0; phase < 2 && names.isVisible(); ++phase)
                QTest::mouseClick(names.Done, Qt::LeftButton);
            return names.result();
        });
        QTest::mouseClick(w.ShowNameEditor, Qt::LeftButton);
        QTest::mouseClick(w.Cancel, Qt::LeftButton);
    });
    EXPECT_EQ(pushes.names, QStringList{"Zoe Zed"});
    EXPECT_EQ(pushes.numberUpdates, 1);
}

}  // namespace
}  // namespace qm
