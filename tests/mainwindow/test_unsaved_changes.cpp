// The Competition and Tools menus' windows from the main window: whatever one of them
// stores in the event (its name, a team, handicapping and handicaps, strata, a
// player's membership) leaves the results unsaved, so that closing asks to save
// them; what they leave as it was does not.

#include "TeamsEventFixture.h"

#include "program/competition/Team.h"
#include "program/files/ResultsFile.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/names/windows/CompNameWindow.h"
#include "program/names/windows/DbNamesUpdateWindow.h"
#include "program/names/windows/EditTeamWindow.h"
#include "program/names/windows/EvenwrightSettingsWindow.h"
#include "program/names/windows/HandicapsWindow.h"
#include "program/names/windows/StrataWindow.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <array>
#include <functional>
#include <vector>

namespace qm {
namespace {

class UnsavedChanges : public TeamsEventFixture {
protected:
    struct Case {
        const char* what;
        std::function<void()> run;     // the command, with its dialog and questions queued
        std::function<bool()> stored;  // what the window was to store (or leave) is so
        bool unsaved;
    };

    // Each case starts from results just saved.
    void Walk(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            window.state().ResultsChangedSinceSave = false;
            c.run();
            t.prompter.verifyDone();
            EXPECT_TRUE(c.stored());
            EXPECT_EQ(window.state().ResultsChangedSinceSave, c.unsaved);
        }
    }

    // The menu item's window `W`: a name typed over the box's text, then OK or Cancel.
    template <typename W>
    void TypeName(const char* item, const char* window, QLineEdit* W::*box, const QString& name, bool ok)
    {
        t.dialogs.on<W>(window, [&](W& w) {
            w.show();
            (w.*box)->selectAll();
            QTest::keyClicks(w.*box, name);
            QTest::mouseClick(ok ? w.OK : w.Cancel, Qt::LeftButton);
            return w.result();
        });
        Trigger(item);
    }
    // Competition > Competition Name.
    void Rename(const QString& name, bool ok)
    {
        TypeName("mnuCompName", "frmCompName", &frmCompName::CompName, name, ok);
    }

    CompetitorPtr Pair(int number) { return program.Event().result.GetCompetitor(number, false); }
};

TEST_F(UnsavedChanges, EveryStoreOfTheCompetitionWindowsInAPairsEvent)
{
    ClubMembers& club = *fakes.membership;
    club.SetDatabaseMode(true);
    club.Add(12, QStringLiteral("Ann Lee"), QString(), 60.0);
    club.Add(40, QStringLiteral("Bob Ray"), QString(), 56.0);
    club.Add(41, QStringLiteral("Cy Dee"));
    club.Add(42, QStringLiteral("Di Eve"));
    window.state().SetClubDatabaseMenus();  // as a switch to the database leaves them
    window.Refresh();
    const QStringList names{"Ann Lee", "Bob Ray", "Cy Dee", "Di Eve"};
    for (int pair = 1; pair <= 2; ++pair) {
        const CompetitorPtr c = program.Event().result.MakeSureCompetitorExists(pair, false);
        c->Player1Name = names[2 * pair - 2];
        c->SetPlayer1ID(pair == 1 ? 12 : 41);
        c->Player2Name = names[2 * pair - 1];
        c->SetPlayer2ID(pair == 1 ? 40 : 42);
        c->Player1Stratum = c->Player2Stratum = 1;
        c->SetDefaultNames();
    }
    cCompetition& competition = Competition();

    // Competition > Check Membership: the review, a row's player made a guest or not.
    const auto review = [&](bool makeGuest) {
        t.dialogs.on<frmDbNamesUpdate>("frmDbNamesUpdate", [&, makeGuest](frmDbNamesUpdate& w) {
            w.show();
            if (makeGuest) {
                w.MenuFor(0, 0);
                w.mnuGuest->trigger();
            }
            QTest::mouseClick(w.OK, Qt::LeftButton);
            return w.result();
        });
        Trigger("mnuCheckMembers");
    };
    // Competition > Review Handicaps: `use` closes the window.
    const auto handicaps = [&](const std::function<void(frmHandicaps&)>& use) {
        t.dialogs.on<frmHandicaps>("frmHandicaps", [&, use](frmHandicaps& w) {
            w.show();
            use(w);
            return w.result();
        });
        Trigger("mnuReviewHandicaps");
    };

    Walk({
        {"name typed, OK", [&] { Rename(QStringLiteral("Spring Cup"), true); },
         [&] { return competition.Name() == QStringLiteral("Spring Cup"); }, true},
        {"name typed, Cancel", [&] { Rename(QStringLiteral("Autumn Cup"), false); },
         [&] { return competition.Name() == QStringLiteral("Spring Cup"); }, false},
        {"name typed as it was, OK", [&] { Rename(QStringLiteral("Spring Cup"), true); },
         [&] { return competition.Name() == QStringLiteral("Spring Cup"); }, false},
        {"handicapping switched on, its window cancelled",
         [&] {
             t.prompter.expect("Handicaps not enabled", MsgAnswer::Yes);
             handicaps([](frmHandicaps& w) { QTest::mouseClick(w.Cancel, Qt::LeftButton); });
         },
         [&] { return competition.IsHandicapped; }, true},
        {"competitors given the handicaps Evenwright recalculated",
         [&] {
             t.prompter.expect("Recalculate all handicaps?", MsgAnswer::Yes)
                 .expect("Database handicaps recalculated", MsgAnswer::Yes);
             t.dialogs.on<frmEvenwrightSettings>("frmEvenwrightSettings", [](frmEvenwrightSettings& w) {
                 w.show();
                 QTest::mouseClick(w.OK, Qt::LeftButton);
                 return w.result();
             });
             Trigger("mnuToolsEvenwright");
         },
         [&] { return Pair(1)->ParScore == 58.0 && Pair(2)->ParScore == 50.0; }, true},
        {"handicaps not applied", [&] { handicaps([](frmHandicaps& w) { w.mnuDontHandicap->trigger(); }); },
         [&] { return !competition.IsHandicapped; }, true},
        {"strata switched on, their window cancelled",
         [&] {
             t.prompter.expect("Competition Not Stratified", MsgAnswer::OK);
             t.dialogs.on<frmStrata>("frmStrata", [](frmStrata& w) {
                 QTest::mouseClick(w.Cancel, Qt::LeftButton);
                 return w.result();
             });
             Trigger("mnuCompStrata");
         },
         [&] { return competition.Stratified(); }, true},
        {"membership reviewed, nothing changed", [&] { review(false); }, [&] { return Pair(1)->Player1ID() == 12; },
         false},
        {"membership reviewed, a member made a guest", [&] { review(true); },
         [&] { return Pair(1)->Player1ID() == -1; }, true},
    });
}

// Board > "Results Sorted by NS pair": the results file holds the order of the lines,
// so each switch leaves the results to be saved, whether the session shown has scores
// yet or not, and the file saved afterwards differs by it.
TEST_F(UnsavedChanges, TheBoardMenusLineOrderIsMarkedForSavingWhicheverSessionIsShown)
{
    EventModel& event = program.Event();
    for (int pair = 1; pair <= 4; ++pair)
        event.result.MakeSureCompetitorExists(pair, false)->CompetitorName(QStringLiteral("Pair %1").arg(pair));
    const auto saved = [&] { return WriteResultsFile(event, 38, window.state().Commands().Services()); };
    const auto sortTwice = [&] {
        for (int time = 1; time <= 2; ++time) {
            SCOPED_TRACE(time);
            window.state().ResultsChangedSinceSave = false;
            const QByteArray before = saved();
            Trigger("mnuBoardSortByPair");
            EXPECT_NE(saved(), before);
            EXPECT_TRUE(window.state().ResultsChangedSinceSave);
        }
    };
    {
        SCOPED_TRACE("named pairs, no score yet");
        sortTwice();
    }
    SessionPtr second;
    Competition().AddSession(second);
    ASSERT_EQ(Competition().NumberOfSessions(), 2);
    static constexpr std::array<qint16, 4> kPlayed{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};
    ASSERT_EQ(
        BoardOf(*event.result.Board(1, 0, 1, true)).AddScore(1, 2, 420, QString(), kPlayed, true, 0, 0, 0, QString()),
        boardcode::kStored);
    event.result.SetCurrentSession(2);
    window.Refresh();
    {
        SCOPED_TRACE("scores in the first session, the second shown");
        sortTwice();
    }
}

TEST_F(UnsavedChanges, TheTeamEditorsOKInATeamsEvent)
{
    NewTeams(TeamSize::kFour, 4);
    const auto editTeam = [&](const QString& name, bool ok) {
        TypeName("mnuCompTeamNames", "frmEditTeam", &frmEditTeam::tbTeamName, name, ok);
    };
    const auto teamOne = [&] { return Competition().TeamsInSection(1, 1).front()->GetName(true); };
    Walk({
        {"team named, OK", [&] { editTeam(QStringLiteral("Lions"), true); },
         [&] { return teamOne() == QStringLiteral("Lions"); }, true},
        {"team named, Cancel", [&] { editTeam(QStringLiteral("Tigers"), false); },
         [&] { return teamOne() == QStringLiteral("Lions"); }, false},
    });
}

}  // namespace
}  // namespace qm
