// The teams set-up dialogs and the missing competitors dialog on the offscreen
// platform, over a real competition and real movements, driven by keys and clicks.
#include "program/foundation/windows/CountSpin.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/wizards/windows/MissingWindow.h"
#include "program/wizards/windows/PlayersPerTeamWindow.h"
#include "program/wizards/windows/TeamWizardWindow.h"
#include "program/names/NamesWindows.h"
#include "tests/movements/MovementFixture.h"
#include "tests/support/AttachedResults.h"
#include "tests/support/Scripted.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace qm {
namespace {

void TypeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

QStringList Entries(const QListWidget* list)
{
    QStringList texts;
    for (int k = 0; k < list->count(); ++k)
        texts << list->item(k)->text();
    return texts;
}

// ---- Players per team ------------------------------------------------------------

class PlayersPerTeamTest : public ::testing::Test {
protected:
    ScriptedPrompter prompter;
    frmPlayersPerTeam dialog{prompter};
};

TEST_F(PlayersPerTeamTest, OKAtOnceGivesTwoTeamsOfTwoPairs)
{
    ASSERT_EQ(dialog.TeamOptions->count(), 10);
    EXPECT_EQ(dialog.TeamOptions->item(0)->text(), "Teams of 4");
    EXPECT_EQ(dialog.TeamOptions->item(1)->text(), "Teams of 8");
    EXPECT_EQ(dialog.TeamOptions->item(9)->text(), "Teams of 40");
    dialog.Initialise();
    EXPECT_EQ(dialog.tbnTeams->text(), "2");
    dialog.OK->click();
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_EQ(dialog.PairsPerTeam, 2);
    EXPECT_EQ(dialog.nTeams, 2);
}

TEST_F(PlayersPerTeamTest, TeamCountIsReadWholeAndKeptAtTwoOrMore)
{
    dialog.show();
    dialog.Initialise();
    // A slip of a key is refused where it stands, not read as 12.
    TypeInto(dialog.tbnTeams, QStringLiteral("1x2"));
    EXPECT_EQ(dialog.tbnTeams->text(), "1x2");
    EXPECT_FALSE(dialog.OK->isEnabled());
    EXPECT_FALSE(dialog.OK->toolTip().isEmpty());
    TypeInto(dialog.tbnTeams, QStringLiteral("12"));
    QTest::mouseClick(dialog.TeamOptions->viewport(), Qt::LeftButton, {},
                      dialog.TeamOptions->visualItemRect(dialog.TeamOptions->item(2)).center());
    EXPECT_EQ(dialog.TeamOptions->currentItem()->text(), "Teams of 12");
    dialog.OK->click();
    EXPECT_EQ(dialog.PairsPerTeam, 6);
    EXPECT_EQ(dialog.nTeams, 12);

    // An empty box is raised to the minimum with a word to the director.
    dialog.Initialise();
    EXPECT_TRUE(dialog.Cancelled);
    TypeInto(dialog.tbnTeams, QString());
    prompter.expect(QStringLiteral("Number of teams set to 2"),
                    QStringLiteral("The number of teams has been decreased below two, which is the minimum."),
                    MsgAnswer::OK);
    dialog.OK->click();
    prompter.verifyDone();
    EXPECT_EQ(dialog.nTeams, 2);
    EXPECT_EQ(dialog.PairsPerTeam, 6);  // the size chosen before stays
    EXPECT_FALSE(dialog.Cancelled);

    dialog.Initialise();
    dialog.Cancel->click();
    EXPECT_TRUE(dialog.Cancelled);
}

// The title bar has room for the whole title beside its icon and buttons.
TEST_F(PlayersPerTeamTest, TheTitleIsShownWhole)
{
    dialog.Initialise();
    dialog.show();
    dialog.resize(1, 1);  // as narrow as the window lets itself be made
    QCoreApplication::processEvents();
    QFont bold = dialog.font();
    bold.setBold(true);
    EXPECT_EQ(dialog.windowTitle(), "Choose teams competition format");
    EXPECT_GT(dialog.width(),
              QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 4 * dialog.fontMetrics().height());
}

// ---- Missing competitors ---------------------------------------------------------

class MissingTest : public MovementTest {
protected:
    AttachedResults results{competition, registry};
    ScriptedPrompter prompter;
    int changes = 0;
    std::vector<std::shared_ptr<cMovement>> movements;  // by section
    std::unique_ptr<frmMissing> dialog;

    // A pairs (or individual) event of `sections` sections, each a
    // three-table Mitchell, over `sessions` sessions; the dialog opened on the last.
    frmMissing& Open(int sections, bool individual = false, int sessions = 1)
    {
        competition.SetFormat(individual, false, 0, 0);
        competition.SetUniqueNumbersAcrossSections(sections == 1);  // lettered when there are several
        for (int s = 2; s <= sessions; ++s) {
            SessionPtr added;
            competition.AddSession(added);
        }
        results.SetCurrentSession(sessions);
        competition.SetNumberOfSections(sessions, sections);
        for (int k = 1; k <= sections; ++k) {
            auto m = std::make_shared<cMovement>(Context());
            MovementBuilder b(*m);
            Mitchell(b, 3, 3);
            competition.SetMovement(k, sessions, m);
            movements.push_back(m);
        }
        dialog = std::make_unique<frmMissing>(competition, prompter, [this] { ++changes; });
        dialog->Initialise();
        return *dialog;
    }

    std::vector<int> Marked(int section) const
    {
        std::vector<int> numbers;
        for (const cCompetitorID& id : movements[static_cast<size_t>(section) - 1]->GetMissingPlayers())
            numbers.push_back(id.SectionAndNumber());
        return numbers;
    }
};

TEST_F(MissingTest, OneSectionTakesOnePairInTheBoxAlone)
{
    movements.clear();
    frmMissing& d = Open(1);
    EXPECT_EQ(d.windowTitle(), "Pair Missing from Movement");
    EXPECT_EQ(d.Prompt->text(), "You can only have one missing pair in this competition.");
    EXPECT_TRUE(d.ListFrame->isHidden());
    EXPECT_TRUE(d.OK->isDefault());
    EXPECT_TRUE(d.FormatNote->isHidden());

    TypeInto(d.tbCompetitor, QStringLiteral("4"));
    d.OK->click();
    EXPECT_FALSE(d.Cancelled);
    EXPECT_EQ(Marked(1), std::vector<int>{4});
    EXPECT_EQ(changes, 1);

    // The pair marked shows in the box; OK with it unchanged is a cancel.
    d.Initialise();
    EXPECT_EQ(d.tbCompetitor->text(), "4");
    d.OK->click();
    EXPECT_TRUE(d.Cancelled);
    EXPECT_EQ(changes, 1);

    // An empty box clears the mark.
    d.Initialise();
    TypeInto(d.tbCompetitor, QString());
    d.OK->click();
    EXPECT_FALSE(d.Cancelled);
    EXPECT_TRUE(Marked(1).empty());
    EXPECT_EQ(changes, 2);
}

// The number typed is read whole: a slip of a key that makes it no number is refused
// where it stands (OK greyed with the reason) and marks no pair, rather than marking
// the pair its digits name.
TEST_F(MissingTest, ATypedNumberMarksThePairItReadsAsOrIsRefused)
{
    struct Case {
        const char* typed;
        int marked;  // 0: refused
    };
    // The three-table Mitchell seats pairs 1 to 6: 7 and 99 read as numbers but name
    // no pair of the event.
    const Case cases[] = {{"4", 4},  {" 04", 4}, {"4O", 0}, {"O4", 0}, {"4.", 0},
                          {"-4", 0}, {"4NS", 0}, {"7", 0},  {"99", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        movements.clear();
        changes = 0;
        frmMissing& d = Open(1);
        TypeInto(d.tbCompetitor, QString::fromLatin1(c.typed));
        EXPECT_EQ(d.tbCompetitor->text(), QString::fromLatin1(c.typed)) << "every key is kept";
        EXPECT_EQ(d.OK->isEnabled(), c.marked != 0);
        EXPECT_EQ(d.OK->toolTip().isEmpty(), c.marked != 0);
        d.OK->click();
        EXPECT_EQ(Marked(1), c.marked ? std::vector<int>{c.marked} : std::vector<int>{});
        EXPECT_EQ(changes, c.marked ? 1 : 0);
    }
}

// A number no competitor of the event has is refused with the reason; the pair marked
// before stays marked, in one section and in a list of several.
TEST_F(MissingTest, ANumberNoCompetitorHasChangesNothing)
{
    frmMissing& one = Open(1);
    movements[0]->MissingPlayer(5, false, false);
    one.Initialise();
    ASSERT_EQ(one.tbCompetitor->text(), "5");
    TypeInto(one.tbCompetitor, QStringLiteral("99"));
    EXPECT_FALSE(one.OK->isEnabled());
    EXPECT_EQ(one.OK->toolTip(), "No competitor of this event has the number 99.");
    one.OK->click();
    EXPECT_TRUE(one.Cancelled);
    EXPECT_EQ(Marked(1), std::vector<int>{5});
    EXPECT_EQ(changes, 0);

    movements.clear();
    frmMissing& two = Open(2);
    TypeInto(two.tbCompetitor, QStringLiteral("B9"));
    EXPECT_FALSE(two.Add->isEnabled());
    two.Add->click();
    EXPECT_EQ(two.MissingList->count(), 0);
    TypeInto(two.tbCompetitor, QStringLiteral("B6"));
    EXPECT_TRUE(two.Add->isEnabled());
}

TEST_F(MissingTest, CaptionAndPromptFollowTheEventAndItsSessions)
{
    struct Case {
        int sections;
        bool individual;
        int sessions;
        const char* caption;
        const char* prompt;
    } cases[] = {
        {4, true, 1, "Players Missing from Movement",
         "You can have up to three missing players per section, which means a maximum of 12 in all."},
        {1, true, 1, "Players Missing from Movement", "You can have a maximum of three missing players in all."},
        {2, false, 1, "Pairs Missing from Movement",
         "You can have at most one missing pair per section, which means a maximum of 2 in all."},
        {2, false, 2, "Pairs Missing from 2nd Session",
         "You can have at most one missing pair per section, which means a maximum of 2 in all."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        while (competition.NumberOfSessions() > 1)
            competition.DeleteLastSession();
        movements.clear();
        frmMissing& d = Open(c.sections, c.individual, c.sessions);
        EXPECT_EQ(d.windowTitle(), c.caption);
        EXPECT_EQ(d.Prompt->text(), c.prompt);
        EXPECT_FALSE(d.ListFrame->isHidden());
        EXPECT_TRUE(d.Add->isDefault());
        // Lettered sections need the letter typed; one section needs no hint.
        EXPECT_EQ(d.FormatNote->isHidden(), c.sections == 1);
    }
}

TEST_F(MissingTest, ListTakesOnePairASectionAndAFullListMakesOKTheDefault)
{
    frmMissing& d = Open(2);
    TypeInto(d.tbCompetitor, QStringLiteral("A3"));
    EXPECT_TRUE(d.Add->isEnabled());
    d.Add->click();
    EXPECT_EQ(d.tbCompetitor->text(), "");
    TypeInto(d.tbCompetitor, QStringLiteral("A3"));
    d.Add->click();  // listed already
    TypeInto(d.tbCompetitor, QStringLiteral("B5"));
    d.Add->click();
    EXPECT_EQ(Entries(d.MissingList), (QStringList{"A3", "B5"}));

    TypeInto(d.tbCompetitor, QStringLiteral("B6"));
    EXPECT_FALSE(d.Add->isEnabled());
    EXPECT_TRUE(d.OK->isDefault());
    EXPECT_FALSE(d.Add->isDefault());

    d.OK->click();
    EXPECT_FALSE(d.Cancelled);
    EXPECT_EQ(Marked(1), std::vector<int>{3});
    EXPECT_EQ(Marked(2), std::vector<int>{5});
    EXPECT_EQ(changes, 1);

    d.Initialise();
    EXPECT_EQ(Entries(d.MissingList), (QStringList{"A3", "B5"}));
    d.MissingList->setCurrentRow(0);
    d.Remove->click();
    EXPECT_EQ(Entries(d.MissingList), (QStringList{"B5"}));
    d.Clear->click();
    EXPECT_EQ(d.MissingList->count(), 0);
    d.Cancel->click();
    EXPECT_TRUE(d.Cancelled);
    EXPECT_EQ(Marked(1), std::vector<int>{3});
}

TEST_F(MissingTest, RefusedSetIsShownAndTheOldMarksStay)
{
    frmMissing& d = Open(2);
    movements[1]->MissingPlayer(6, false, false);
    d.Initialise();
    d.Clear->click();
    TypeInto(d.tbCompetitor, QStringLiteral("A3"));
    d.Add->click();
    TypeInto(d.tbCompetitor, QStringLiteral("A5"));
    d.Add->click();
    // The section is named once, first: no letter trails the sentence.
    prompter.expect(QStringLiteral("Error in list"),
                    QStringLiteral("Error in section A:\r\n\r\nYou cannot have more than one missing pair in pairs "
                                   "or teams."),
                    MsgAnswer::OK);
    d.OK->click();
    prompter.verifyDone();
    EXPECT_TRUE(prompter.last().text.endsWith(QStringLiteral("or teams."))) << prompter.last().text.toStdString();
    EXPECT_TRUE(d.Cancelled);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(Marked(1).empty());
    EXPECT_EQ(Marked(2), std::vector<int>{6});
    EXPECT_EQ(Entries(d.MissingList), (QStringList{"A3", "A5"}));
}

// ---- The teams wizard's window ---------------------------------------------------

class RecordingNames : public NoNamesWindows {
public:
    std::vector<int> edited;  // the teams opened in the team editor
    bool namesChanged = false;
    int membershipChecks = 0;
    void EditTeam(int team, int, int, bool bench) override
    {
        EXPECT_FALSE(bench);
        edited.push_back(team);
    }
    bool EditNames() override { return namesChanged; }
    void CheckPlayerMembership(bool, bool) override { ++membershipChecks; }
};

class TeamWizardWindowTest : public MovementTest {
protected:
    ScriptedPrompter prompter;
    RecordingNames names;
    int changes = 0;
    frmTeamWizard window{competition, registry, prompter, names, [this] { ++changes; }};

    frmTeamWizard& Open(int teams, bool namesOnly = false)
    {
        competition.SetFormat(false, false, 2, teams);
        cTeamMovementInitialiser draw;
        draw.SetToDefault(competition, 2, false);
        window.Initialise(draw, 1, 1, 24, namesOnly, true);
        window.show();
        return window;
    }

    QString Cell(QTableWidget* grid, int row, int column) const
    {
        const QTableWidgetItem* item = grid->item(row - 1, column);
        return item ? item->text() : QString();
    }

    // Clicks a draw-list cell (rows from 1) and types into its editor.
    void Retype(int row, int column, const QString& text)
    {
        QTableWidget* grid = window.MovementInfo;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row - 1, column)).center());
        ASSERT_TRUE(window.InputBox->isVisible());
        TypeInto(window.InputBox, text);
    }

    // Right-clicks the team list at a row (from 1; beyond the rows for 0) and
    // returns the menu's visible entries.
    QStringList RightClickTeam(int row)
    {
        QStringList shown;
        window.ShowPopup = [&](QMenu& menu, const QPoint&) {
            for (const QAction* action : menu.actions())
                if (action->isVisible())
                    shown << action->text();
        };
        QTableWidget* grid = window.TeamsList;
        const QPoint at = row >= 1 ? grid->visualRect(grid->model()->index(row - 1, 0)).center()
                                   : QPoint(5, grid->viewport()->height() - 3);
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, at);
        return shown;
    }
};

TEST_F(TeamWizardWindowTest, TeamListShowsNamesAndOffersTheRightCommands)
{
    competition.SetFormat(false, false, 2, 3);
    competition.Team(3)->SetName(QStringLiteral("Tigers"));
    cTeamMovementInitialiser draw;
    draw.SetToDefault(competition, 2, false);
    window.Initialise(draw, 1, 1, 24, false, true);
    window.show();
    EXPECT_EQ(Cell(window.TeamsList, 3, 0), "3: Tigers");
    EXPECT_EQ(Cell(window.TeamsList, 2, 0), "2");

    EXPECT_EQ(RightClickTeam(3), (QStringList{"&Add another team", "&Edit team 3", "&Drop team 3"}));
    EXPECT_EQ(RightClickTeam(2), (QStringList{"&Add another team", "&Edit team 2"}));
    window.mnuEditTeam->trigger();
    EXPECT_EQ(names.edited, std::vector<int>{2});

    EXPECT_EQ(RightClickTeam(0), QStringList{"&Add another team"});
    RightClickTeam(3);
    window.mnuDropTeam->trigger();
    EXPECT_EQ(competition.NumberOfTeams(1, 1), 2);
    EXPECT_EQ(RightClickTeam(2), (QStringList{"&Add another team", "&Edit team 2"}));
    EXPECT_EQ(window.tbFormat->text(), "Match Play");

    window.mnuAddTeam->trigger();
    window.mnuAddTeam->trigger();
    EXPECT_EQ(competition.NumberOfTeams(1, 1), 4);
    EXPECT_TRUE(window.oRoundRobin->isVisible());
    EXPECT_EQ(window.MovementInfo->rowCount(), 2);
    EXPECT_EQ(Cell(window.MovementInfo, 2, 0), "3 v 4");
    // Cancel keeps the team added.
    QTest::mouseClick(window.Cancel, Qt::LeftButton);
    EXPECT_TRUE(window.Cancelled());
    EXPECT_EQ(competition.NumberOfTeams(1, 1), 4);
}

// A round robin has no match options to show, and its boards entries are long:
// the box shows the chosen one whole.
TEST_F(TeamWizardWindowTest, ARoundRobinShowsNoEmptyMatchFrameAndItsBoardsWhole)
{
    Open(6);
    EXPECT_TRUE(window.NormalMatch->isVisible());
    QTest::mouseClick(window.oRoundRobin, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.NormalMatch->isVisible());
    EXPECT_TRUE(window.RobinPanel->isVisible());
    for (int i = 0; i < window.cBoardsPerMatch->count(); ++i) {
        window.cBoardsPerMatch->setCurrentIndex(i);
        const QString shown = window.cBoardsPerMatch->currentText();
        ASSERT_TRUE(shown.contains(QStringLiteral("in circulation"))) << shown.toStdString();
        EXPECT_GT(window.cBoardsPerMatch->width(), window.cBoardsPerMatch->fontMetrics().horizontalAdvance(shown))
            << shown.toStdString();
    }
    QTest::mouseClick(window.oMatchPlay, Qt::LeftButton);
    EXPECT_TRUE(window.NormalMatch->isVisible());
}

// Where the numbering is chosen the wizard says what it leaves the event: a round robin
// whose pairs keep their direction, or a match whose pairs keep their opponents, numbers
// the NS and EW pairs alike, and such an event cannot have a second session; the tick
// that numbers every pair apart takes the note away.
TEST_F(TeamWizardWindowTest, ANumberingThatBarsASecondSessionIsSaidWhereItIsChosen)
{
    const QString robinNote = QStringLiteral(
        "The NS and EW pairs will use the same pair numbers, so the event cannot have a second session. Tick "
        "\"Allow pairs to switch polarity during session.\" for one that can.");
    const QString matchNote = QStringLiteral(
        "The NS and EW pairs will use the same pair numbers, so the event cannot have a second session. Tick "
        "\"Change opponents at half time\" for one that can.");
    Open(6);
    const auto* note = window.findChild<QLabel*>(QStringLiteral("NumberingNote"));
    ASSERT_NE(note, nullptr);
    const auto shown = [&] { return note->isVisible() ? note->text() : QString(); };
    EXPECT_EQ(shown(), QString());
    QTest::mouseClick(window.oRoundRobin, Qt::LeftButton);
    ASSERT_FALSE(window.cbAllowSwitch->isChecked());
    EXPECT_TRUE(competition.ForcedMitchell());
    EXPECT_EQ(shown(), robinNote);
    QTest::mouseClick(window.cbAllowSwitch, Qt::LeftButton);
    EXPECT_FALSE(competition.ForcedMitchell());
    EXPECT_EQ(shown(), QString());
    QTest::mouseClick(window.oMatchPlay, Qt::LeftButton);
    QTest::mouseClick(window.cbAllPlayAll, Qt::LeftButton);
    EXPECT_TRUE(competition.ForcedMitchell());
    EXPECT_EQ(shown(), matchNote);
}

// The highest board typed key by key is taken as it reads when the box is left, or
// refused where it stands with OK greyed: "245" is not cut to 24.
TEST_F(TeamWizardWindowTest, TheHighestBoardTypedIsTakenAsItReadsOrRefused)
{
    const struct {
        const char* typed;
        int taken;  // 0: refused
    } cases[] = {{"30", 30}, {"99", 99}, {"245", 0}, {"100", 0}, {"23", 0}, {"2x", 0}, {"3 0", 0}};
    Open(6);
    ASSERT_TRUE(window.HabNoScroll->isVisible());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        window.HabNoScroll->setValue(40);
        QLineEdit* edit = window.HabNoScroll->findChild<QLineEdit*>();
        edit->clear();
        QTest::keyClicks(window.HabNoScroll, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed)) << "a key was lost as it was typed";
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(window.HabNoScroll, &left);
        EXPECT_EQ(window.State().HighestBoard, c.taken ? c.taken : 40);
        EXPECT_EQ(window.OK->isEnabled(), c.taken != 0);
        EXPECT_EQ(FigureRefusal(*window.HabNoScroll).isEmpty(), c.taken != 0);
    }
}

// Every cell of the draw list and every header shows whole: "13-16" and longer
// board texts, and the "Boards" header.
TEST_F(TeamWizardWindowTest, TheDrawListShowsItsTextsWhole)
{
    Open(8);
    window.cBoardsPerMatch->setCurrentIndex(1);  // 4 boards a match: 13-16 for the fourth
    window.cBoardsPerMatch->activated(1);
    QCoreApplication::processEvents();
    QTableWidget* grid = window.MovementInfo;
    ASSERT_EQ(Cell(grid, 4, 2), "13-16");
    Retype(1, 2, QStringLiteral("1-2, 21-22"));
    QTest::keyClick(window.InputBox, Qt::Key_Return);
    ASSERT_EQ(Cell(grid, 1, 2), "1-2, 21-22");
    window.resize(1, 1);  // as small as the window lets itself be made
    QCoreApplication::processEvents();
    int total = 0;
    for (int c = 0; c < grid->columnCount(); ++c) {
        SCOPED_TRACE(c);
        const int width = grid->columnWidth(c);
        total += width;
        const QString header = grid->horizontalHeaderItem(c)->text();
        EXPECT_GE(width, grid->horizontalHeader()->fontMetrics().horizontalAdvance(header)) << header.toStdString();
        for (int r = 1; r <= grid->rowCount(); ++r)
            EXPECT_GT(width, grid->fontMetrics().horizontalAdvance(Cell(grid, r, c))) << Cell(grid, r, c).toStdString();
    }
    EXPECT_LE(total, grid->viewport()->width());
}

TEST_F(TeamWizardWindowTest, NamesOnlyShowsTheTeamsAloneAndMarksEditedNames)
{
    Open(4, true);
    EXPECT_EQ(window.windowTitle(), "Team Members and Selection (Teams of 4).");
    EXPECT_FALSE(window.MovementInfo->isVisible());
    EXPECT_FALSE(window.NormalMatch->isVisible());
    EXPECT_TRUE(window.TeamsList->isVisible());
    QTest::mouseClick(window.DoNames, Qt::LeftButton);
    EXPECT_EQ(changes, 0);
    names.namesChanged = true;
    QTest::mouseClick(window.DoNames, Qt::LeftButton);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(names.membershipChecks, 1);
}

// A later Swiss session's draw after team 1 was withdrawn: the team keeps its number
// in the event, but typed into a match by hand it is refused like a number out of range.
TEST_F(TeamWizardWindowTest, AWithdrawnTeamTypedIntoTheDrawIsRefused)
{
    competition.SetFormat(false, false, 2, 6);
    cTeamMovementInitialiser draw;
    SwissDrawBasis basis;
    basis.ranking = {5, 3, 1, 6, 2, 4};
    draw.Basis = basis;
    draw.DrawFromBasis(competition, 2);
    draw.DropTeam(competition, 1, 2);
    ASSERT_TRUE(competition.Team(1));
    window.Initialise(draw, 1, 1, 24, false, true);
    window.show();
    const std::vector<int> before = window.State().Draw.Matches[0].Teams;

    Retype(1, 0, QStringLiteral("5v1"));
    prompter.expect(QStringLiteral("Error in new Team List"), QStringLiteral("Invalid team number 1"), MsgAnswer::OK);
    QTest::keyClick(window.InputBox, Qt::Key_Return);
    prompter.verifyDone();
    QTest::keyClick(window.InputBox, Qt::Key_Escape);
    EXPECT_EQ(window.State().Draw.Matches[0].Teams, before);

    // A team of the draw is taken as before.
    Retype(1, 0, QStringLiteral("5v2"));
    QTest::keyClick(window.InputBox, Qt::Key_Return);
    EXPECT_FALSE(window.InputBox->isVisible());
    EXPECT_EQ(window.State().Draw.Matches[0].Teams, (std::vector<int>{5, 2}));
}

TEST_F(TeamWizardWindowTest, DrawCellsAreRetypedInPlace)
{
    Open(6);
    EXPECT_EQ(window.windowTitle(), "Teams Movement Wizard (Teams of 4).");
    EXPECT_EQ(window.NormalMatch->title(), "Match Format");
    EXPECT_EQ(Cell(window.MovementInfo, 2, 1), "3-4");
    EXPECT_EQ(Cell(window.MovementInfo, 2, 2), "A:1-24");  // the second box

    // Every key stays in the teams cell; a slip of a key is refused where it stands,
    // not read as another draw. Enter stores the teams.
    Retype(1, 0, QStringLiteral("3xv5"));
    EXPECT_EQ(window.InputBox->text(), "3xv5");
    prompter.expect(QStringLiteral("Error in new Team List"), QStringLiteral("Invalid team number 3x"), MsgAnswer::OK);
    QTest::keyClick(window.InputBox, Qt::Key_Return);
    prompter.verifyDone();
    EXPECT_TRUE(window.InputBox->isVisible());
    EXPECT_EQ(window.InputBox->palette().color(QPalette::Base), QColor(255, 192, 192));
    EXPECT_EQ(window.State().Draw.Matches[0].Teams, (std::vector<int>{1, 2}));
    TypeInto(window.InputBox, QStringLiteral("3v5"));
    QTest::keyClick(window.InputBox, Qt::Key_Return);
    EXPECT_FALSE(window.InputBox->isVisible());
    EXPECT_EQ(window.State().Draw.Matches[0].Teams, (std::vector<int>{3, 5}));
    EXPECT_EQ(Cell(window.MovementInfo, 1, 0), "3v5");

    // A "v" in a tables cell makes it no list; a wrong count is refused too, and Esc
    // keeps the old tables.
    Retype(2, 1, QStringLiteral("5v-7"));
    EXPECT_EQ(window.InputBox->text(), "5v-7");
    prompter.expect(QStringLiteral("Error in new Tables"), QStringLiteral("\"5v-7\" is not a list of numbers"),
                    MsgAnswer::OK);
    QTest::keyClick(window.InputBox, Qt::Key_Return);
    prompter.verifyDone();
    TypeInto(window.InputBox, QStringLiteral("5-7"));
    prompter.expect(QStringLiteral("Error in new Tables"),
                    QStringLiteral("Wrong number of tables (expected 2 for this match)."), MsgAnswer::OK);
    QTest::keyClick(window.InputBox, Qt::Key_Return);
    prompter.verifyDone();
    EXPECT_TRUE(window.InputBox->isVisible());
    QTest::keyClick(window.InputBox, Qt::Key_Escape);
    EXPECT_FALSE(window.InputBox->isVisible());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.State().Draw.Matches[1].Tables, (std::vector<int>{3, 4}));

    // Clicking another cell shows the error once, then edits that cell.
    Retype(2, 1, QStringLiteral("9"));
    prompter.expect(QStringLiteral("Error in new Tables"),
                    QStringLiteral("Wrong number of tables (expected 2 for this match)."), MsgAnswer::OK);
    Retype(3, 2, QStringLiteral("25-48"));
    prompter.verifyDone();
    EXPECT_EQ(window.EditRow(), 3);
    QTest::keyClick(window.InputBox, Qt::Key_Return);
    EXPECT_EQ(window.State().Draw.Matches[2].BoardSets, (std::vector<int>{3, 4}));
    EXPECT_EQ(Cell(window.MovementInfo, 3, 2), "25-48");
    EXPECT_EQ(window.State().Draw.Matches[1].Tables, (std::vector<int>{3, 4}));
}

// A match's tables and boards are stored as their list reads, whatever blanks or
// commas part its numbers, or refused with the reason: a range that does not start a
// set ("2-25") is no set, not the set holding its first board.
TEST_F(TeamWizardWindowTest, AMatchsTablesAndBoardsAreStoredAsTheirListReads)
{
    const struct {
        int column;
        const char* typed;
        std::vector<int> stored;  // empty: refused with the reason
        const char* reason;
    } cases[] = {
        {1, "3 4", {3, 4}, ""},
        {1, "6,5", {5, 6}, ""},
        {1, "5", {}, "Wrong number of tables (expected 2 for this match)."},
        {2, "25-36, 1-12", {3, 1}, ""},
        {2, "13-24 1-12", {2, 1}, ""},
        {2, "1 - 12 , 13 - 24", {1, 2}, ""},
        {2, "2-25", {}, "Illegal first board of set"},
        {2, "1-12", {}, "Not enough board sets defined (expected 2)"},
        {2, "1-36", {}, "Too many board sets defined (expected 2)"},
        {2, "1-12,13-23", {}, "Board set does not contain 12 boards"},
    };
    Open(6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const cMatchInitialiser before = window.State().Draw.Matches[0];
        Retype(1, c.column, QString::fromLatin1(c.typed));
        const bool tables = c.column == 1;
        if (c.stored.empty())
            prompter.expect(tables ? QStringLiteral("Error in new Tables") : QStringLiteral("Error in new Boards List"),
                            QString::fromLatin1(c.reason), MsgAnswer::OK);
        QTest::keyClick(window.InputBox, Qt::Key_Return);
        prompter.verifyDone();
        const cMatchInitialiser& match = window.State().Draw.Matches[0];
        const std::vector<int>& stored = tables ? match.Tables : match.BoardSets;
        EXPECT_EQ(stored, c.stored.empty() ? (tables ? before.Tables : before.BoardSets) : c.stored);
        EXPECT_EQ(window.InputBox->isVisible(), c.stored.empty());
        QTest::keyClick(window.InputBox, Qt::Key_Escape);
    }
}

// The draw the wizard makes gives every match boards of one box; OK refuses a draw
// whose boards run beyond the highest available board, since nobody has them. A
// threesome's tables each play two of its three sets, so all three come from one box:
// with 24 boards a match that is 36 boards, more than a box of 24 holds, for teams of
// four as for teams of eight. The ordinary draws are given and taken as they were.
TEST_F(TeamWizardWindowTest, TheDrawKeepsEachMatchInABoxOrOKSaysWhyNot)
{
    const struct {
        const char* what;
        int pairs;
        int teams;
        const char* boards;  // per match, as the list offers it
        int highest;
        bool longThreesomes;
        bool singleRound;
        QStringList shown;    // the draw list's boards column
        const char* refused;  // the threesome OK names, on the list's last row; "" when OK takes the draw
    } cases[] = {
        {"6 teams of four", 2, 6, "24", 24, false, false, {"1-24", "A:1-24", "B:1-24"}, ""},
        {"6 teams of four, single rounds", 2, 6, "24", 24, false, true, {"1-24", "A:1-24", "B:1-24"}, ""},
        {"5 teams of four", 2, 5, "24", 24, false, false, {"1-24", "A:1-36"}, "3 v 4 v 5"},
        {"5 teams of four, boards to 36", 2, 5, "24", 36, false, false, {"1-24", "A:1-36"}, ""},
        {"5 teams of four, 16 boards", 2, 5, "16", 24, false, false, {"1-16", "A:1-24"}, ""},
        {"5 teams of eight", 4, 5, "24", 24, false, false, {"1-24", "A:1-36"}, "3 v 4 v 5"},
        {"7 teams of eight", 4, 7, "24", 24, false, false, {"1-24", "A:1-24", "B:1-36"}, "5 v 6 v 7"},
        {"7 teams of eight, boards to 36", 4, 7, "24", 36, false, false, {"1-24", "A:1-24", "B:1-36"}, ""},
        {"5 teams of eight, long threesomes", 4, 5, "8", 24, true, false, {"1-8", "A:1-24"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        registry.DeleteRegValue(Hive::CurrentUser, kProgramKey, QStringLiteral("Available Boards"));
        competition.SetFormat(false, false, c.pairs, c.teams);
        cTeamMovementInitialiser draw;
        draw.SetToDefault(competition, competition.DefaultRoundsPerMatch(-1), false);
        window.Initialise(draw, 1, 1, 24, false, true);
        window.show();
        if (window.cbLongThreesomes->isChecked() != c.longThreesomes)
            QTest::mouseClick(window.cbLongThreesomes, Qt::LeftButton);
        // Ticking "Change opponents at half time" unticks the single rounds.
        if (window.cbSingleSession->isChecked() != c.singleRound)
            QTest::mouseClick(c.singleRound ? window.cbSingleSession : window.cbAllPlayAll, Qt::LeftButton);
        const int index = window.cBoardsPerMatch->findText(QString::fromLatin1(c.boards));
        ASSERT_GE(index, 0);
        window.cBoardsPerMatch->setCurrentIndex(index);
        emit window.cBoardsPerMatch->activated(index);
        window.HabNoScroll->setValue(c.highest);

        QStringList shown;
        for (int r = 1; r <= window.MovementInfo->rowCount(); ++r)
            shown << Cell(window.MovementInfo, r, 2);
        EXPECT_EQ(shown, c.shown);
        const bool refused = *c.refused != '\0';
        if (refused)
            prompter.expect(
                QStringLiteral("Error in team movement"),
                QStringLiteral(
                    "Match %1 plays boards %2, but the highest available board is 24. A threesome plays three "
                    "sets of 12 boards, all from one box. Give the match other boards, play "
                    "fewer boards a match, or raise the highest available board number.")
                    .arg(QString::fromLatin1(c.refused), c.shown.back()),
                MsgAnswer::OK);
        QTest::mouseClick(window.OK, Qt::LeftButton);
        prompter.verifyDone();
        EXPECT_EQ(window.Cancelled(), refused);
        EXPECT_EQ(window.isVisible(), refused);
        // A refused draw leaves the director's box as it was stored.
        EXPECT_EQ(registry.GetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Available Boards"), -1),
                  refused ? -1 : c.highest);
        if (window.isVisible())
            QTest::mouseClick(window.Cancel, Qt::LeftButton);
    }
}

// Boards the director types are held to the box as the draw's are; the names-only
// form changes no boards, and its OK is not refused for them.
TEST_F(TeamWizardWindowTest, TypedBoardsBeyondTheBoxAreRefusedButNotInTheNamesOnlyForm)
{
    Open(6);
    window.cBoardsPerMatch->setFocus();
    QTest::keyClick(window.cBoardsPerMatch, Qt::Key_Up);
    QTest::keyClick(window.cBoardsPerMatch, Qt::Key_Up);
    ASSERT_EQ(window.cBoardsPerMatch->currentText(), "20");
    ASSERT_EQ(window.HabNoScroll->value(), 24);
    Retype(1, 2, QStringLiteral("21-40"));
    QTest::keyClick(window.InputBox, Qt::Key_Return);
    EXPECT_EQ(Cell(window.MovementInfo, 1, 2), "21-40");
    prompter.expect(QStringLiteral("Error in team movement"),
                    QStringLiteral("Match 1 v 2 plays boards 21-40, but the highest available board is 24. Give the "
                                   "match other boards, play fewer boards a match, or raise the highest available "
                                   "board number."),
                    MsgAnswer::OK);
    QTest::mouseClick(window.OK, Qt::LeftButton);
    prompter.verifyDone();
    EXPECT_TRUE(window.Cancelled());
    EXPECT_TRUE(window.isVisible());
    Retype(1, 2, QStringLiteral("1-20"));
    QTest::keyClick(window.InputBox, Qt::Key_Return);
    QTest::mouseClick(window.OK, Qt::LeftButton);
    EXPECT_FALSE(window.Cancelled());

    // Five teams of eight whose names are edited: the threesome's boards are no
    // concern of this form.
    competition.SetFormat(false, false, 4, 5);
    cTeamMovementInitialiser draw;
    draw.SetToDefault(competition, competition.DefaultRoundsPerMatch(-1), false);
    window.Initialise(draw, 1, 1, 24, true, true);
    window.show();
    QTest::mouseClick(window.OK, Qt::LeftButton);
    EXPECT_FALSE(window.Cancelled());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(TeamWizardWindowTest, OKRefusesADrawNamingATeamTwice)
{
    Open(6);
    Retype(1, 0, QStringLiteral("3v5"));
    prompter.expect(QStringLiteral("Error in team movement"), QStringLiteral("Team 3 is drawn in more than one match."),
                    MsgAnswer::OK);
    QTest::mouseClick(window.OK, Qt::LeftButton);
    prompter.verifyDone();
    EXPECT_TRUE(window.Cancelled());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(registry.GetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Team Movement Options"), -1), -1);

    Retype(2, 0, QStringLiteral("1v2"));
    Retype(3, 0, QStringLiteral("4v6"));
    QTest::mouseClick(window.cbSingleSession, Qt::LeftButton);
    EXPECT_FALSE(window.cbAllPlayAll->isChecked());
    EXPECT_EQ(window.cBoardsPerMatch->itemText(0), "2");
    QTest::mouseClick(window.OK, Qt::LeftButton);
    EXPECT_FALSE(window.Cancelled());
    EXPECT_EQ(registry.GetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Team Movement Options"), -1), 2);

    // The ticks stay for the next opening.
    cTeamMovementInitialiser draw;
    draw.SetToDefault(competition, 1, false);
    window.Initialise(draw, 1, 1, 24, false, true);
    EXPECT_TRUE(window.cbSingleSession->isChecked());
}

}  // namespace
}  // namespace qm
