// New Session in every kind of teams event, run from the main window with the real
// teams wizard as a director runs it: a match of two teams, a round robin, Swiss
// teams of four and teams of eight. A team added for the new session plays from that
// session on, under the lowest free number; a team dropped leaves from it; the
// session already played keeps its teams, their members and its results; Cancel
// leaves the results file exactly as it was.

#include "TeamsEventFixture.h"

#include "program/competition/RankingData.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/foundation/IntegerList.h"
#include "program/wizards/windows/TeamWizardWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace qm {
namespace {

struct TeamsKind {
    const char* name;
    TeamSize size;
    int teams;
    bool roundRobin;  // a round robin whose pairs may switch, so numbered together
};

const TeamsKind kTwoTeams{"TwoTeams", TeamSize::kFour, 2, false};
const TeamsKind kRoundRobin{"RoundRobinOfFour", TeamSize::kFour, 4, true};
const TeamsKind kSwiss{"EightSwissTeams", TeamSize::kFour, 8, false};
const TeamsKind kTeamsOfEight{"FiveTeamsOfEight", TeamSize::kEight, 5, false};

enum class Change { kAdd, kDrop, kAddAddDropAdd };

class TeamsSessions : public TeamsEventFixture, public ::testing::WithParamInterface<std::tuple<TeamsKind, Change>> {
protected:
    const TeamsKind& Kind() const { return std::get<0>(GetParam()); }
    Change Changed() const { return std::get<1>(GetParam()); }

    // File > New > Teams of the kind, then its first session played and scored.
    void StartEvent()
    {
        if (Kind().roundRobin)
            t.files.answer(QString());  // "Select movement file": the round robin's card not saved
        NewTeams(Kind().size, Kind().teams, [this](frmTeamWizard& wizard) {
            // A draw with a threesome, in this session or in one after it.
            BoardsUpTo(36)(wizard);
            if (!Kind().roundRobin)
                return;
            wizard.oRoundRobin->click();
            wizard.cbAllowSwitch->click();
        });
        ASSERT_FALSE(Competition().ForcedMitchell());
        PlaySessions();
    }

    // Tools > Test > Create Test Results and Result. Every session is made afresh;
    // the same seed gives the first session the same results each time.
    void PlaySessions()
    {
        CreateTestResults(20121215);
        Score();
    }

    // Each team's member pairs.
    std::map<int, std::vector<qint16>> Members()
    {
        std::map<int, std::vector<qint16>> members;
        for (const TeamPtr& team : Competition().AllTeams)
            members[team->TeamNo()] = team->MemberNumbers().items();
        return members;
    }

    // The change asked for, in the wizard of New Session; the teams the new session
    // is then to have.
    std::set<int> MakeChange(frmTeamWizard& wizard)
    {
        const int n = Kind().teams;
        std::set<int> teams;
        for (int k = 1; k <= n; ++k)
            teams.insert(k);
        switch (Changed()) {
        case Change::kAdd:
            TeamListCommand(wizard, 1, &frmTeamWizard::mnuAddTeam);
            teams.insert(n + 1);
            break;
        case Change::kDrop:
            if (n == 2) {
                // Two teams are the fewest: the wizard offers no drop.
                bool offered = true;
                wizard.ShowPopup = [&](QMenu&, const QPoint&) { offered = wizard.mnuDropTeam->isVisible(); };
                QTest::mouseClick(wizard.TeamsList->viewport(), Qt::RightButton, {},
                                  wizard.TeamsList->visualItemRect(wizard.TeamsList->item(1, 0)).center());
                EXPECT_FALSE(offered);
            } else if (Kind().roundRobin) {
                // The round robin's next session seats every team of the event: a
                // team that played stays, and the wizard says so.
                t.prompter.expect(QStringLiteral("Drop team"), QStringLiteral("Team %1 has played").arg(n),
                                  MsgAnswer::OK);
                TeamListCommand(wizard, n, &frmTeamWizard::mnuDropTeam);
            } else {
                TeamListCommand(wizard, 3, &frmTeamWizard::mnuDropTeam);
                teams.erase(3);
            }
            break;
        case Change::kAddAddDropAdd:
            TeamListCommand(wizard, 1, &frmTeamWizard::mnuAddTeam);
            TeamListCommand(wizard, 1, &frmTeamWizard::mnuAddTeam);
            // A later Swiss draw withdraws any team; the round robin's only its last.
            TeamListCommand(wizard, Kind().roundRobin ? n + 2 : n + 1, &frmTeamWizard::mnuDropTeam);
            TeamListCommand(wizard, 1, &frmTeamWizard::mnuAddTeam);
            teams.insert({n + 1, n + 2});
            break;
        }
        const std::vector<int> listed = TeamListed(wizard);
        EXPECT_EQ(std::set<int>(listed.begin(), listed.end()), teams);
        return teams;
    }
};

TEST_P(TeamsSessions, ANewSessionChangesItsOwnTeamsOnly)
{
    StartEvent();
    const int n = Kind().teams;
    const std::string session1 = Positions(1);
    const std::vector<int> ranking1 = Ranking(1);
    ASSERT_EQ(static_cast<int>(ranking1.size()), n);
    const auto members = Members();
    const auto matches1 = ExpectedMatches(1);
    ASSERT_FALSE(matches1.empty());

    // Cancel after the change: not a byte of the results file changes.
    const QByteArray before = ResultsFile();
    NewSession([&](frmTeamWizard& wizard) {
        MakeChange(wizard);
        QTest::mouseClick(wizard.Cancel, Qt::LeftButton);
    });
    ASSERT_EQ(Competition().NumberOfSessions(), 1);
    EXPECT_TRUE(ResultsFile() == before) << "the results file changed";
    EXPECT_EQ(Positions(1), session1);

    // The same change, then OK and the new session played. The wizard opens on the
    // event's own kind.
    std::set<int> drawn;
    NewSession([&](frmTeamWizard& wizard) {
        EXPECT_EQ(wizard.oRoundRobin->isChecked(), Kind().roundRobin);
        drawn = MakeChange(wizard);
        QTest::mouseClick(wizard.OK, Qt::LeftButton);
    });
    ASSERT_EQ(Competition().NumberOfSessions(), 2);
    EXPECT_FALSE(Competition().ForcedMitchell()) << "the pairs are numbered apart";
    const auto now = Members();
    for (const auto& [team, pairs] : members) {
        const auto kept = now.find(team);
        ASSERT_NE(kept, now.end()) << "team " << team << " left the event";
        EXPECT_EQ(kept->second, pairs) << "team " << team << " has other members";
    }
    EXPECT_EQ(Positions(1), session1);

    PlaySessions();
    EXPECT_EQ(ExpectedMatches(1), matches1);
    ASSERT_FALSE(Positions(2).empty());
    const std::vector<int> ranking2 = Ranking(2);
    const std::vector<int> overall = Ranking(2, true);
    EXPECT_EQ(std::set<int>(ranking2.begin(), ranking2.end()), drawn);
    EXPECT_EQ(ranking2.size(), drawn.size());
    // A team added for session 2 has no part in session 1; every team of session 2
    // stands in the final ranking.
    for (const int team : drawn) {
        if (team > n) {
            const RankingDataPtr first = Competition().Team(team)->GetSessionScore(1, false);
            EXPECT_TRUE(!first || !first->MatchResults || first->MatchResults->size() == 0) << "team " << team;
        }
        const RankingDataPtr second = Competition().Team(team)->GetSessionScore(2, false);
        ASSERT_TRUE(second && second->MatchResults) << "team " << team;
        EXPECT_GE(second->MatchResults->size(), 1) << "team " << team;
    }
    for (const int team : drawn)
        EXPECT_NE(std::find(overall.begin(), overall.end(), team), overall.end()) << "team " << team;
    EXPECT_EQ(Positions(1), session1);
    EXPECT_EQ(Ranking(1), ranking1);
}

std::string TeamsSessionsName(const ::testing::TestParamInfo<std::tuple<TeamsKind, Change>>& info)
{
    static const char* const kChanges[] = {"Add", "Drop", "AddAddDropAdd"};
    return std::string(std::get<0>(info.param).name) + kChanges[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Kinds, TeamsSessions,
                         ::testing::Combine(::testing::Values(kTwoTeams, kRoundRobin, kSwiss, kTeamsOfEight),
                                            ::testing::Values(Change::kAdd, Change::kDrop, Change::kAddAddDropAdd)),
                         TeamsSessionsName);

}  // namespace
}  // namespace qm
