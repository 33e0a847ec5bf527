// The team editor offscreen as the main window's team-names command opens it:
// the line-up rows, names against the default, the captain's mark, new pairs and
// OK's checks; the two pairs of a team of four told apart in the line-up, the spinner's
// arrows, and seeded sequences of keys and clicks held to a model of the names and
// line-ups, every one left with OK.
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
#include "tests/support/KeySteps.h"
#include "tests/support/Scripted.h"
#include "tests/support/Teams.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace qm {
namespace {

class TeamEditorTest : public ::testing::Test, public NamesWindowsEvent {
protected:
    // Teams of pairsPerTeam pairs, each pair named; team k holds pairs from
    // (k - 1) x pairsPerTeam + 1 on.
    void Make(int pairsPerTeam, int teams, const std::vector<std::vector<int>>& members, bool forced = false)
    {
        competition = std::make_unique<cCompetition>(CompetitionServices{&registry, nullptr});
        ResultServices services;
        services.competition = competition.get();
        services.registry = &registry;
        services.membership = &club;
        result = std::make_unique<cResult>(std::move(services));
        competition->AttachResults(result.get());
        competition->SetFormat(false, forced, pairsPerTeam, teams);
        const QStringList names{"Ann Lee & Bob Ray", "Cy Dee & Di Eve",  "Ed Fay & Flo Gee", "Gus Hay & Ivy Jo",
                                "Kit Lu & Max Ng",   "Ned Oz & Ola Pye", "Pat Qi & Rex Roe", "Sue Tai & Tom Uhl"};
        // Numbered by direction (teams of four), team k is North-South pair k and East-West pair k.
        for (int n = 1; n <= 8; ++n)
            result->MakeSureCompetitorExists(forced ? (n + 1) / 2 : n, forced && n % 2 == 0)
                ->CompetitorName(names[n - 1]);
        for (size_t t = 0; t < members.size(); ++t)
            SetMembers(*competition->TeamsInSection(1, 1).at(t), members[t]);
    }
    CompetitionTeam& Team(int k) { return *competition->TeamsInSection(1, 1).at(k - 1); }
    cResult& Results() override { return *result; }
    Membership& Members() override { return club; }

    // Opens the editor on team 1 as the command does; run drives it. The boxes it shows
    // go to the test's scripted prompter unless told otherwise.
    void Edit(const std::function<void(frmEditTeam&)>& run, Prompter* boxes = nullptr)
    {
        dialogs.on<frmEditTeam>(QStringLiteral("frmEditTeam"), [run](frmEditTeam& w) {
            w.show();
            run(w);
            return w.result();
        });
        ProgramNamesWindows windows(*this, checks, pushes, boxes ? *boxes : prompter, dialogs, nullptr);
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

// In teams of four both pairs of a team carry its number. Moved about the line-up by
// keys, each Play moves only the pair chosen, so a full line-up can be put back and OK
// taken whatever was played where.
TEST_F(TeamEditorTest, TheTwoPairsOfATeamOfFourAreToldApartInTheLineUp)
{
    Make(2, 2, {}, true);
    Edit([&](frmEditTeam& w) {
        ASSERT_EQ(Texts(w.lbMembers), (QStringList{"Ann Lee  (cap.) & Bob Ray", "Cy Dee & Di Eve"}));
        // pair: 0 North-South, 1 East-West; row: the line-up row it is played into.
        const auto play = [&w](int pair, int row) {
            w.lbMembers->setFocus();
            QTest::keyClick(w.lbMembers, Qt::Key_Home);
            if (pair == 1)
                QTest::keyClick(w.lbMembers, Qt::Key_Down);
            w.Participating->setFocus();
            QTest::keyClick(w.Participating, Qt::Key_Home, Qt::ControlModifier);
            if (row == 1)
                QTest::keyClick(w.Participating, Qt::Key_Down);
            w.MakePlay->setFocus();
            QTest::keyClick(w.MakePlay, Qt::Key_Space);
        };
        const struct {
            int pair;
            int row;
            QStringList lineUp;
        } steps[] = {{0, 1, {"?", "1"}}, {1, 0, {"1", "1"}}, {1, 1, {"?", "1"}}, {0, 0, {"1", "1"}},
                     {0, 0, {"1", "1"}}, {1, 0, {"1", "?"}}, {1, 1, {"?", "1"}}};
        for (const auto& step : steps) {
            SCOPED_TRACE(testing::Message() << "pair " << step.pair << " to row " << step.row);
            play(step.pair, step.row);
            EXPECT_EQ(w.Editor().LineUp(), step.lineUp);
        }
        play(0, 0);
        EXPECT_EQ(w.Editor().LineUp(), (QStringList{"1", "1"}));
        w.OK->setFocus();
        QTest::keyClick(w.OK, Qt::Key_Space);
        EXPECT_FALSE(w.isVisible()) << "OK is taken once the line-up is full again";
        if (w.isVisible())
            w.Cancel->click();
    });
    EXPECT_EQ(Team(1).StoredLineUp(1), "1,1");
}

// The team spinner's upper arrow, Up and Page Up go to the higher team; the lower
// arrow, Down and Page Down to the lower.
TEST_F(TeamEditorTest, TheSpinnersUpperArrowGoesToTheHigherTeam)
{
    Make(4, 2, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    Edit([&](frmEditTeam& w) {
        QScrollBar* spinner = w.TeamNoScroll;
        const QPoint upper(spinner->width() / 2, 3);
        const QPoint lower(spinner->width() / 2, spinner->height() - 4);
        const struct {
            const char* what;
            std::function<void()> press;
            const char* shown;
        } steps[] = {
            {"upper arrow", [&] { QTest::mouseClick(spinner, Qt::LeftButton, {}, upper); }, "Team 2"},
            {"lower arrow", [&] { QTest::mouseClick(spinner, Qt::LeftButton, {}, lower); }, "Team 1"},
            {"Up", [&] { QTest::keyClick(spinner, Qt::Key_Up); }, "Team 2"},
            {"Down", [&] { QTest::keyClick(spinner, Qt::Key_Down); }, "Team 1"},
            {"Page Up", [&] { QTest::keyClick(spinner, Qt::Key_PageUp); }, "Team 2"},
            {"Page Down", [&] { QTest::keyClick(spinner, Qt::Key_PageDown); }, "Team 1"},
        };
        for (const auto& step : steps) {
            step.press();
            EXPECT_EQ(w.lTeamNo->text(), step.shown) << step.what;
        }
        w.Cancel->click();
    });
}

// ---- The line-up column held to a model, over seeded sequences of keys and clicks ----

// What a director does in the editor: the spinner's arrows and keys, a click on a member
// or a line-up row, Play, Bench, a name typed, Tab, and OK.
enum class TeamKey { kArrowUp, kArrowDown, kKeyUp, kKeyDown, kMember, kRow, kPlay, kBench, kName, kTab, kOK };

using TeamStep = KeyStep<TeamKey>;

std::string DescribeTeamSteps(const std::vector<TeamStep>& steps)
{
    static const char* const names[] = {"arrow-up", "arrow-down", "Up",   "Down", "member", "row",
                                        "Play",     "Bench",      "name", "Tab",  "OK"};
    return DescribeKeySteps(steps, names);
}

// What the editor must show and store: each team's own name and line-up. In teams of
// four both members of a team carry its number; the model tells them apart by who
// holds each position (1 North-South, 2 East-West).
class TeamModel {
public:
    struct Member {
        int number;
        bool ew;
    };
    struct Team {
        QString name;
        std::vector<int> lineUp;   // by position from 0; 0 unfilled
        std::vector<int> holders;  // teams of four: who holds each position
        std::vector<Member> members;
    };

    TeamModel(bool four, const std::vector<std::vector<int>>& members) : four_(four)
    {
        for (size_t k = 0; k < (four ? 2u : members.size()); ++k) {
            Team team;
            const int number = static_cast<int>(k) + 1;
            if (four) {
                team.members = {{number, false}, {number, true}};
                team.lineUp = {number, number};
                team.holders = {1, 2};
            } else {
                for (int m : members[k])
                    team.members.push_back({m, false});
                team.lineUp = members[k];
            }
            teams.push_back(std::move(team));
        }
    }

    std::vector<Team> teams;
    int shown = 1;
    int selected = -1;  // the one member selected
    int pendingTeam = 0;
    QString pending;

    Team& Shown() { return teams.at(static_cast<size_t>(shown - 1)); }

    TeamStep RandomStep(std::mt19937& rng, bool nameHasFocus) const
    {
        const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        const int roll = pick(30);
        if (roll < 2)
            return {roll == 0 ? TeamKey::kArrowUp : TeamKey::kArrowDown};
        if (roll < 4)
            return {roll == 2 ? TeamKey::kKeyUp : TeamKey::kKeyDown};
        if (roll < 11)
            return {TeamKey::kMember, pick(static_cast<int>(teams.front().members.size()))};
        if (roll < 17)
            return {TeamKey::kRow, pick(static_cast<int>(teams.front().lineUp.size()))};
        if (roll < 23)
            return {TeamKey::kPlay};
        if (roll < 25)
            return {TeamKey::kBench};
        if (roll < 27) {
            static const char* const words[] = {"Sharks", "Owls", " Hares ", "Wolves 2", "Ace"};
            return {TeamKey::kName, -1, QString::fromLatin1(words[pick(5)])};
        }
        if (roll < 29 && nameHasFocus)
            return {TeamKey::kTab};
        return {TeamKey::kOK};
    }

    void CommitName()
    {
        if (pendingTeam != 0)
            teams.at(static_cast<size_t>(pendingTeam - 1)).name = pending.trimmed();
        pendingTeam = 0;
    }
    void Spin(int by)
    {
        const int to = std::clamp(shown + by, 1, static_cast<int>(teams.size()));
        if (to != shown)
            selected = -1;  // the members' list is filled again
        shown = to;
    }
    // row: the line-up's current row; -1 none.
    void Play(int row)
    {
        if (selected < 0)
            return;
        Team& team = Shown();
        const Member member = team.members.at(static_cast<size_t>(selected));
        const int holder = member.ew ? 2 : 1;
        for (size_t p = 0; p < team.lineUp.size(); ++p)
            if (four_ ? team.holders[p] == holder : team.lineUp[p] == member.number) {
                team.lineUp[p] = 0;
                if (four_)
                    team.holders[p] = 0;
            }
        if (row < 0)
            return;
        team.lineUp.at(static_cast<size_t>(row)) = member.number;
        if (four_)
            team.holders.at(static_cast<size_t>(row)) = holder;
    }
    void Bench(int row)
    {
        if (row < 0)
            return;
        Shown().lineUp.at(static_cast<size_t>(row)) = 0;
        if (four_)
            Shown().holders.at(static_cast<size_t>(row)) = 0;
    }
    // The first team OK refuses for an unfilled position; 0 when it passes.
    int Refused() const
    {
        for (size_t k = 0; k < teams.size(); ++k)
            for (int number : teams[k].lineUp)
                if (number == 0)
                    return static_cast<int>(k) + 1;
        return 0;
    }
    QStringList LineUp() const
    {
        QStringList cells;
        for (int number : teams.at(static_cast<size_t>(shown - 1)).lineUp)
            cells << (number == 0 ? QStringLiteral("?") : QString::number(number));
        return cells;
    }

private:
    bool four_;
};

// The boxes OK shows, answered OK and kept, so that a sequence replayed while it is
// shrunk fails on its own terms.
class TeamModelPrompter : public Prompter {
public:
    MsgAnswer ask(const Message& message) override
    {
        titles << message.title + QStringLiteral(": ") + message.text;
        return MsgAnswer::OK;
    }
    QStringList titles;
};

class TeamModelTest : public TeamEditorTest {
protected:
    // The teams of the run: teams of four, or of four pairs each.
    void MakeTeams(bool four)
    {
        if (four)
            Make(2, 2, {}, true);
        else
            Make(4, 2, kMembers);
    }
    const std::vector<std::vector<int>> kMembers{{1, 2, 3, 4}, {5, 6, 7, 8}};

    // Presses the step on the editor's widgets; false when it closed the window.
    static void Press(frmEditTeam& w, const TeamStep& s)
    {
        const auto click = [](QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, {}, at); };
        QScrollBar* spinner = w.TeamNoScroll;
        switch (s.key) {
        case TeamKey::kArrowUp:
            click(spinner, QPoint(spinner->width() / 2, 3));
            break;
        case TeamKey::kArrowDown:
            click(spinner, QPoint(spinner->width() / 2, spinner->height() - 4));
            break;
        case TeamKey::kKeyUp:
        case TeamKey::kKeyDown:
            spinner->setFocus(Qt::TabFocusReason);
            QTest::keyClick(spinner, s.key == TeamKey::kKeyUp ? Qt::Key_Up : Qt::Key_Down);
            break;
        case TeamKey::kMember:
            click(w.lbMembers->viewport(), w.lbMembers->visualItemRect(w.lbMembers->item(s.index)).center());
            break;
        case TeamKey::kRow:
            click(w.Participating->viewport(),
                  w.Participating->visualItemRect(w.Participating->item(s.index, 1)).center());
            break;
        case TeamKey::kPlay:
            click(w.MakePlay, w.MakePlay->rect().center());
            break;
        case TeamKey::kBench:
            click(w.PutOnBench, w.PutOnBench->rect().center());
            break;
        case TeamKey::kName:
            click(w.tbTeamName, w.tbTeamName->rect().center());
            QTest::keyClick(w.tbTeamName, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(w.tbTeamName, s.text);
            break;
        case TeamKey::kTab:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            break;
        case TeamKey::kOK:
            click(w.OK, w.OK->rect().center());
            break;
        }
    }

    // The step in the model, with the line-up's current row; for OK, the box it shows
    // when it refuses ("" when it takes the edits).
    static QString Apply(TeamModel& model, const TeamStep& s, int row)
    {
        const bool playable = model.selected >= 0;
        // Leaving the name box commits its name: every step but typing there, and a
        // click on a greyed Play.
        if (s.key != TeamKey::kName && !(s.key == TeamKey::kPlay && !playable))
            model.CommitName();
        switch (s.key) {
        case TeamKey::kArrowUp:
        case TeamKey::kKeyUp:
            model.Spin(1);
            break;
        case TeamKey::kArrowDown:
        case TeamKey::kKeyDown:
            model.Spin(-1);
            break;
        case TeamKey::kMember:
            model.selected = s.index;
            break;
        case TeamKey::kRow:
            break;
        case TeamKey::kPlay:
            model.Play(row);
            break;
        case TeamKey::kBench:
            model.Bench(row);
            break;
        case TeamKey::kName:
            model.pendingTeam = model.shown;
            model.pending = s.text;
            break;
        case TeamKey::kTab:
            break;
        case TeamKey::kOK:
            if (const int team = model.Refused())
                return QStringLiteral(
                           "Team %1 Selection Error: Team %1 have not selected enough players for this round")
                    .arg(team);
            break;
        }
        return {};
    }

    static std::string Compare(frmEditTeam& w, const TeamModel& model)
    {
        if (w.lTeamNo->text() != QStringLiteral("Team %1").arg(model.shown))
            return "shows " + w.lTeamNo->text().toStdString() + ", model team " + std::to_string(model.shown);
        if (w.Editor().LineUp() != model.LineUp())
            return "line-up " + w.Editor().LineUp().join(u',').toStdString() + ", model "
                   + model.LineUp().join(u',').toStdString();
        for (int r = 0; r < w.Participating->rowCount(); ++r)
            if (w.Participating->item(r, 1)->text() != model.LineUp().value(r))
                return "line-up row " + std::to_string(r) + " shows "
                       + w.Participating->item(r, 1)->text().toStdString();
        const QString name = model.pendingTeam == model.shown
                                 ? model.pending
                                 : model.teams.at(static_cast<size_t>(model.shown - 1)).name;
        if (!name.isEmpty() && w.tbTeamName->text() != name)
            return "the name box shows \"" + w.tbTeamName->text().toStdString() + "\", model \"" + name.toStdString()
                   + '"';
        if (w.lbMembers->selectedItems().size() != (model.selected >= 0 ? 1 : 0))
            return "the members' selection differs";
        return {};
    }

    // Puts every team's line-up back to full by keys and clicks, as a director would
    // after a muddle, then OK: it must be taken.
    void Restore(frmEditTeam& w, TeamModel& model, std::string& differs)
    {
        for (int k = 1; k <= static_cast<int>(model.teams.size()) && differs.empty(); ++k) {
            while (model.shown != k && differs.empty())
                Step(w, model, {model.shown < k ? TeamKey::kKeyUp : TeamKey::kKeyDown}, differs);
            for (int p = 0; p < static_cast<int>(model.Shown().lineUp.size()) && differs.empty(); ++p) {
                Step(w, model, {TeamKey::kMember, p}, differs);
                Step(w, model, {TeamKey::kRow, p}, differs);
                Step(w, model, {TeamKey::kPlay}, differs);
            }
        }
        if (differs.empty())
            Step(w, model, {TeamKey::kOK}, differs);
        if (differs.empty() && w.isVisible())
            differs = "OK refused after every line-up was filled again";
    }

    TeamModelPrompter boxes_;

    void Step(frmEditTeam& w, TeamModel& model, const TeamStep& s, std::string& differs)
    {
        const int row = s.key == TeamKey::kPlay || s.key == TeamKey::kBench ? w.Participating->currentRow() : -1;
        const QString refusal = Apply(model, s, row);
        const qsizetype asked = boxes_.titles.size();
        Press(w, s);
        const QString shown = boxes_.titles.size() > asked ? boxes_.titles.back() : QString();
        if (s.key == TeamKey::kOK && (shown != refusal || w.isVisible() != !refusal.isEmpty()))
            differs = "OK " + std::string(w.isVisible() ? "refused" : "took the edits")
                      + (shown.isEmpty() ? std::string() : " saying \"" + shown.toStdString() + '"') + ", model "
                      + (refusal.isEmpty() ? std::string("takes them") : "refuses: " + refusal.toStdString());
        else if (boxes_.titles.size() > asked && s.key != TeamKey::kOK)
            differs = "a box: " + shown.toStdString();
        else if (w.isVisible())
            differs = Compare(w, model);
    }

    // Runs the steps (or random ones) in a fresh editor, then restores the line-ups and
    // takes OK; what differs from the model first, or "".
    std::string Run(bool four, const std::vector<TeamStep>& steps, std::vector<TeamStep>* taken = nullptr,
                    std::mt19937* rng = nullptr, int randomSteps = 0)
    {
        MakeTeams(four);
        TeamModel model(four, kMembers);
        std::string differs;
        boxes_.titles.clear();
        Edit(
            [&](frmEditTeam& w) {
                w.activateWindow();
                if (!QTest::qWaitForWindowActive(&w))
                    differs = "the editor never became active";
                const int count = rng ? randomSteps : static_cast<int>(steps.size());
                for (int i = 0; i < count && differs.empty() && w.isVisible(); ++i) {
                    const TeamStep s =
                        rng ? model.RandomStep(*rng, QApplication::focusWidget() == w.tbTeamName) : steps[size_t(i)];
                    if (taken)
                        taken->push_back(s);
                    Step(w, model, s, differs);
                }
                if (differs.empty() && w.isVisible())
                    Restore(w, model, differs);
                if (w.isVisible())
                    w.Cancel->click();
            },
            &boxes_);
        if (!differs.empty())
            return differs;
        for (int k = 1; k <= static_cast<int>(model.teams.size()); ++k) {
            const TeamModel::Team& expected = model.teams[static_cast<size_t>(k - 1)];
            if (Team(k).GetName(true) != expected.name)
                return "team " + std::to_string(k) + " stored the name \"" + Team(k).GetName(true).toStdString()
                       + "\", typed \"" + expected.name.toStdString() + '"';
            for (size_t p = 0; p < expected.lineUp.size(); ++p)
                if (Team(k).PlayerSelected(1, static_cast<int>(p) + 1) != expected.lineUp[p])
                    return "team " + std::to_string(k) + " stored another line-up";
        }
        return {};
    }

    // Seeded sequences, teams of four for odd seeds; a failing one is reported shrunk.
    void RunSeeds(unsigned first, unsigned count, int steps)
    {
        for (unsigned seed = first; seed < first + count; ++seed) {
            std::mt19937 rng(seed);
            const bool four = seed % 2 == 1;
            std::vector<TeamStep> taken;
            const std::string differs = Run(four, {}, &taken, &rng, steps);
            if (differs.empty())
                continue;
            const std::vector<TeamStep> shortest =
                ShrinkSteps(taken, 40, [&](const std::vector<TeamStep>& fewer) { return !Run(four, fewer).empty(); });
            ADD_FAILURE() << "seed " << seed << (four ? " (teams of four)" : "") << ": " << differs
                          << "\nafter: " << DescribeTeamSteps(taken) << "\nshortest: " << DescribeTeamSteps(shortest)
                          << "\n(" << Run(four, shortest) << ")";
            return;
        }
    }
};

TEST_F(TeamModelTest, SeededSequencesStoreWhatWasPlayedAndCanAlwaysBeLeftWithOK)
{
    RunSeeds(1, 4, 20);
}

// The long run (label long): many more seeds and longer sequences.
TEST_F(TeamModelTest, DISABLED_ManySeededSequences)
{
    RunSeeds(100, 200, 60);
}

}  // namespace
}  // namespace qm
