// Every count a results file bounds, made through the director's own windows and the
// files they read: each road taken to its bound holds it and the evening saves; one
// past is refused where it is made, in the window's own words, and the evening still
// saves. The bounds come from the file's own table (kFiledCounts), so a bound added
// there without a road here fails.

#include "MainFixture.h"
#include "SetupFixture.h"

#include "platform/AppContext.h"
#include "platform/Files.h"
#include "program/competition/Competition.h"
#include "program/competition/windows/SectionsWindow.h"
#include "program/files/ResultsFile.h"
#include "program/foundation/Keys.h"
#include "program/mainwindow/EventScoring.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/movements/Movement.h"
#include "program/movements/windows/ChooseBoardsWindow.h"
#include "program/wizards/windows/PlayersPerTeamWindow.h"
#include "program/wizards/windows/TeamWizardWindow.h"
#include "tests/support/MovementBuilder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTime>
#include <QTreeWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace qm {
namespace {

// One evening in the main window, started over a fresh home; every message box and
// file request a road queues must have been used by its end.
struct Evening {
    Evening()
    {
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 0)));
        window.state().files = std::make_unique<FakeResultsFiles>();
        EXPECT_TRUE(window.StartUp({}));
        window.show();
    }
    ~Evening()
    {
        t.prompter.verifyDone();
        t.files.verifyDone();
    }
    cCompetition& Competition() { return program.Event().competition; }
    // The menu item, as the director clicks it: it must be there and enabled.
    void Trigger(const char* item)
    {
        QAction* action = window.action(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
    void Refresh()
    {
        window.state().CompetitionFormatChange();
        window.state().SetMovementDependentMenus();
        window.Refresh();
    }
    // File > Save As: the evening is written, whatever was made or refused.
    void SavesAs(const QString& name)
    {
        const QString path = t.root() + QLatin1Char('/') + name;
        t.files.answer(path);
        Trigger("mnuSaveAs");
        EXPECT_TRUE(QFile::exists(path)) << "the evening could not be saved";
    }
    const cMovement* Movement(int section = 1)
    {
        return dynamic_cast<const cMovement*>(Competition().GetMovement(section, 1).get());
    }
    int HighestMovementBox()
    {
        const cMovement* movement = Movement();
        return movement ? movement->MaxBoxNo() : 0;
    }

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

// A three-table Mitchell card, every table taking its boards from the box lettered.
QByteArray MitchellCardFromBox(const QString& letters)
{
    const QByteArray box = letters.toLatin1() + ':';
    return "Pairs Movement\r\n3-Table Mitchell\r\n\r\nExtended Vn 6\r\n 3 ;;Tot=24;Grp=0\r\n" + box + "1,1,4/" + box
           + "2,1,6/" + box + "3,1,5;#3;#1N;#2E\r\n" + box + "2,2,5/" + box + "3,2,4/" + box + "1,2,6;#1;#2N;#3E\r\n"
           + box + "3,3,6/" + box + "1,3,5/" + box + "2,3,4;#2;#3N;#1E\r\n\r\n";
}

// A three-table Mitchell whose third table takes its boards from the next box.
std::shared_ptr<cMovement> MitchellOverTwoBoxes(Evening& e)
{
    EventModel& event = e.program.Event();
    auto m = std::make_shared<cMovement>(
        MovementContext{&e.Competition(), &e.program.registry, &e.window.state(), &event.env});
    MovementBuilder b(*m);
    for (int r = 1; r <= 3; ++r)
        for (int t = 1; t <= 3; ++t)
            b.Slot(t, {.set = 1 + (t + r - 2) % 3, .box = t == 3 ? 1 : 0, .ns = t, .ew = 4 + ((t - r) % 3 + 3) % 3});
    m->BuildBoardSetGroups(6);
    m->MakeBoardRangeTable();
    return m;
}

// An event of `sessions` sessions of the three-table Mitchell, the last one current,
// played far enough to be ranked.
void SessionsPlayed(Evening& e, int sessions)
{
    cCompetition& c = e.Competition();
    c.SetUniqueNumbersAcrossSections(false);
    c.SetMovement(1, 1, ThreeTableMitchell(e.program.Event(), e.program.registry, &e.window.state()));
    while (c.NumberOfSessions() < sessions) {
        SessionPtr added;
        c.AddSession(added);
        const int last = c.NumberOfSessions();
        c.SetMovement(1, last, c.GetMovement(1, last - 1)->Clone());
    }
    e.program.Event().result.SetCurrentSession(sessions);
    const std::array<qint16, 2> played{award::kPlayed, award::kPlayed};
    for (int board = 1; board <= 2; ++board) {
        cBoard& b = BoardOf(*e.program.Event().result.Board(board, 0, sessions, true));
        ASSERT_EQ(b.AddScore(1, 4, 420, "4S= N", played, false, 0, 0, 1, "SA"), boardcode::kStored);
        ASSERT_EQ(b.AddScore(3, 5, -50, "4S-1 N", played, false, 0, 0, 2, "SA"), boardcode::kStored);
    }
    c.SetDefaultBoardsPerSet(1);
    EventScoring(e.program).ScoreUp();
    e.Refresh();
}

// A road the director takes to make a count: it makes n (when `past`, one more than
// the file holds, expecting the refusal it should meet) and gives what the event
// holds afterwards.
struct Road {
    const char* bound;  // the count's name in kFiledCounts
    const char* road;
    std::function<int(Evening&, int n, bool past)> make;
    // False for a road whose window offers less than the file holds: it never passes
    // the bound, and never reaches it.
    bool reaches = true;
};

const std::vector<Road>& Roads()
{
    static const std::vector<Road> roads = {
        // ---- Board boxes ----
        {"Board box", "Movement > Load a card whose tables take their boards from box n",
         [](Evening& e, int n, bool past) {
             const QString path = e.t.app->folders().path(Folder::Documents) + "/boxes.movement";
             WriteFileAtomically(path, MitchellCardFromBox(SectionLetters(n)));
             e.t.files.answer(path);
             if (past)
                 e.t.prompter.expect(QString(), QStringLiteral("There is no box %1").arg(SectionLetters(n)),
                                     MsgAnswer::OK);
             e.Trigger("mnuMoveLoad");
             return e.HighestMovementBox();
         }},
        {"Board box", "Sections > Select Boards, a movement over two boxes scrolled up to box n",
         [](Evening& e, int n, bool) {
             e.Competition().SetMovement(1, 1, MitchellOverTwoBoxes(e));
             e.Refresh();
             e.t.dialogs.on<frmChooseBoards>("frmChooseBoards", [n](frmChooseBoards& dialog) {
                 dialog.show();
                 // The first box is one below the last: n - 1 steps up from box 0.
                 for (int step = 1; step < n; ++step)
                     QTest::keyClick(dialog.BoxNoScroll, Qt::Key_Up);
                 QTest::mouseClick(dialog.OK, Qt::LeftButton);
                 return dialog.result();
             });
             e.t.dialogs.on<frmSections>("frmSections", [](frmSections& sections) {
                 sections.show();
                 sections.ShowPopup = [](QMenu& menu, const QPoint&) {
                     if (auto* action = menu.findChild<QAction*>(QStringLiteral("mnuSelectBoards")))
                         action->trigger();
                 };
                 QTreeWidget* list = sections.SectionList;
                 sections.ListClicked(Qt::RightButton, list->visualItemRect(list->topLevelItem(0)).center());
                 if (sections.isVisible())
                     QTest::mouseClick(sections.OK, Qt::LeftButton);
                 return sections.result();
             });
             e.Trigger("mnuCompSections");
             return e.HighestMovementBox();
         }},

        // ---- Sessions of an event ----
        {"Session count", "Session > New Session after n - 1 sessions",
         [](Evening& e, int n, bool past) {
             SessionsPlayed(e, n - 1);
             if (past) {
                 e.t.prompter.expect(QStringLiteral("Too Many Sessions"),
                                     QStringLiteral("An event cannot have more than %1 sessions.").arg(n - 1),
                                     MsgAnswer::OK);
             } else {
                 e.t.prompter.expect(QStringLiteral("Previous Session(s) not Finished"), QString(), MsgAnswer::Yes);
                 e.t.dialogs.on<frmSections>("frmSections", [](frmSections& sections) {
                     QTest::mouseClick(sections.OK, Qt::LeftButton);
                     return sections.result();
                 });
             }
             e.Trigger("mnuNewSession");
             return e.Competition().NumberOfSessions();
         }},

        // ---- Sections of a session ----
        {"Section count", "Competition > Sections, Add another section to a session of n - 1",
         [](Evening& e, int n, bool) {
             e.Competition().SetUniqueNumbersAcrossSections(false);
             e.Competition().MakeSureSectionExists(1, n - 1);
             for (int k = 1; k < n; ++k)
                 e.Competition().SetMovement(
                     k, 1, ThreeTableMitchell(e.program.Event(), e.program.registry, &e.window.state()));
             e.Refresh();
             e.t.dialogs.on<frmSections>("frmSections", [](frmSections& sections) {
                 sections.show();
                 sections.ShowPopup = [](QMenu& menu, const QPoint&) {
                     bool offered = false;
                     for (QAction* add : menu.actions())
                         if (add->objectName() == QStringLiteral("mnuNHAdd")) {
                             offered = true;
                             if (add->isEnabled())
                                 add->trigger();
                         }
                     EXPECT_TRUE(offered);
                 };
                 sections.ListClicked(Qt::RightButton, QPoint(5, 5000));  // below the rows
                 QTest::mouseClick(sections.OK, Qt::LeftButton);
                 return sections.result();
             });
             e.Trigger("mnuCompSections");
             return e.Competition().NumberOfSections(1);
         }},

        // ---- Pairs of a team ----
        {"Pairs per team", "File > New Teams, the largest team offered",
         [](Evening& e, int, bool) {
             e.t.dialogs.on<frmPlayersPerTeam>("frmPlayersPerTeam", [](frmPlayersPerTeam& dialog) {
                 dialog.show();
                 QListWidget* sizes = dialog.TeamOptions;
                 QListWidgetItem* largest = sizes->item(sizes->count() - 1);
                 QTest::mouseClick(sizes->viewport(), Qt::LeftButton, {}, sizes->visualItemRect(largest).center());
                 QTest::mouseClick(dialog.OK, Qt::LeftButton);
                 return dialog.result();
             });
             e.t.dialogs.on<frmTeamWizard>("frmTeamWizard", [](frmTeamWizard& dialog) {
                 dialog.show();
                 QTest::mouseClick(dialog.OK, Qt::LeftButton);
                 return dialog.result();
             });
             e.Trigger("mnuNewTeams");
             return e.Competition().PairsPerTeam();
         },
         false},

        // ---- Teams of a section ----
        {"Team count", "File > New Teams, the number of teams typed: OK offered",
         [](Evening& e, int n, bool) {
             int accepted = 0;
             e.t.dialogs.on<frmPlayersPerTeam>("frmPlayersPerTeam", [n, &accepted](frmPlayersPerTeam& dialog) {
                 dialog.show();
                 dialog.tbnTeams->selectAll();
                 QTest::keyClicks(dialog.tbnTeams, QString::number(n));
                 // Past the most a section holds, OK is greyed and says why.
                 if (dialog.OK->isEnabled())
                     accepted = n;
                 else
                     EXPECT_FALSE(dialog.OK->toolTip().isEmpty());
                 QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
                 return dialog.result();
             });
             e.Trigger("mnuNewTeams");
             return accepted;
         }},
        {"Team count", "Movement > Wizard, Add another team to a section of n - 1",
         [](Evening& e, int n, bool past) {
             e.Competition().SetFormat(false, false, 2, n - 1);
             e.Refresh();
             if (past)
                 e.t.prompter.expect(QStringLiteral("Too Many Teams"),
                                     QStringLiteral("A section cannot have more than %1 teams.").arg(n - 1),
                                     MsgAnswer::OK);
             e.t.dialogs.on<frmTeamWizard>("frmTeamWizard", [](frmTeamWizard& dialog) {
                 dialog.show();
                 dialog.mnuAddTeam->trigger();
                 QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
                 return dialog.result();
             });
             e.Trigger("mnuMoveWizard");
             return e.Competition().NumberOfTeams(1, 1);
         }},
    };
    return roads;
}

// The road taken to the bound, then one past it, each in an evening of its own.
void TakeToTheBoundAndOnePast(const Road& road, const FiledCount& bound)
{
    SCOPED_TRACE(road.road);
    {
        Evening e;
        const int held = road.make(e, bound.high, false);
        if (road.reaches)
            EXPECT_EQ(held, bound.high) << "at the bound";
        else
            EXPECT_LE(held, bound.high) << "at the most offered";
        e.SavesAs(QStringLiteral("at.prs"));
    }
    {
        Evening e;
        EXPECT_LE(road.make(e, bound.high + 1, true), bound.high) << "one past";
        e.SavesAs(QStringLiteral("past.prs"));
    }
}

TEST(FiledCountRoads, EachRoadMakesItsCountToTheBoundAndRefusesOnePastWhereItIsMade)
{
    for (const FiledCount& bound : kFiledCounts) {
        SCOPED_TRACE(bound.what);
        bool known = false;
        for (const Road& road : Roads()) {
            if (std::string(road.bound) != bound.what)
                continue;
            known = true;
            TakeToTheBoundAndOnePast(road, bound);
        }
        if (!known)
            ADD_FAILURE() << "the file bounds " << bound.what << ", and no road here makes it";
    }
}

}  // namespace
}  // namespace qm
