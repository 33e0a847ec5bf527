// Section twins under numbers running on across sections: the second section, whose
// competitors are numbered on from the first's, gives every output the same section
// gives played alone under section letters, each "A3" read as the second section's
// own number. The letters mark where a competitor's number stands, so a
// number shown as the movement's bare number, or as the first section's, is caught.

#include "TwinSectionsFixture.h"

#include "program/competition/Team.h"
#include "program/movements/TeamMovementInitialiser.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>

namespace qm {
namespace {

class TwinSchemes : public TwinSections {
protected:
    // The case's second section under numbers running on, against the same section
    // played alone under section letters.
    std::map<QString, QStringList> RunningOnDifferences(TwinCase twin)
    {
        twin.unique = true;
        return AloneDifferences(twin);
    }

    // Section B of the teams twins of BuildTeamTwins, its teams and pairs numbered on
    // from section A's, against section B played alone under section letters: every
    // output, and each of section B's team pages as the page of its team played alone
    // (the pages are the whole event's).
    std::map<QString, QStringList> TeamsRunningOnDifferences(bool roundRobin, quint64 seed)
    {
        const int teams = roundRobin ? 4 : 5;
        std::map<QString, OutputParts> original =
            OutputsOf([&] { BuildTeamTwins(teams, roundRobin, seed, false, true); }, 1);
        // A team's number stands beside its name or its members (escaped in HTML).
        std::map<int, QStringList> names;
        for (const TeamPtr& team : Event().competition.TeamsInSection(1, 1))
            names[team->TeamNo()] = {team->GetName(false), team->MemberList(), team->MemberList().toHtmlEscaped()};
        std::map<QString, OutputParts> runningOn = OutputsOf([&] { BuildTeamTwins(teams, roundRobin, seed, true); }, 2);
        for (auto& [item, parts] : runningOn)
            WithoutSectionWrappers(item, parts);
        const QString pages = QStringLiteral("mnuTeamResult");
        const auto page = [&pages](const std::map<QString, OutputParts>& outputs, int team) {
            const OutputParts& written = outputs.at(pages);
            const auto found = written.find(QStringLiteral("Team%1.htm").arg(team));
            return found == written.end() ? QStringLiteral("<no page>") : found->second;
        };
        OutputParts originalPages;
        OutputParts twinPages;
        for (int team = 1; team <= teams; ++team) {
            const QString name = QStringLiteral("Team%1.htm").arg(team + teams);
            originalPages[name] = page(original, team);
            twinPages[name] = page(runningOn, team + teams);
        }
        original[pages] = originalPages;
        runningOn[pages] = twinPages;
        return Differences(original, runningOn, TeamsRunningOnMapping(u'A', u'B', teams, 2 * teams, names));
    }

    // A teams event of two sections, each drawing its teams of two pairs alike, a
    // round robin or (from three teams) Swiss match play, each section played from its
    // own deal of results and its pairs named apart. With unique, section B's teams and
    // pairs are numbered on from section A's. With alone, section B's data (its deal and
    // names) as the only section: the event section B is held to, built first.
    void BuildTeamTwins(int teams, bool roundRobin, quint64 seed, bool unique = false, bool alone = false)
    {
        cCompetition& competition = Event().competition;
        competition.SetFormat(false, false, 2, teams);
        competition.SetUniqueNumbersAcrossSections(unique && !alone);
        const std::vector<int> sections = alone ? std::vector<int>{1} : std::vector<int>{1, 2};
        for (const int section : sections) {
            if (section == 2)
                competition.AddNewSection(1);
            const int rounds = competition.DefaultRoundsPerMatch(-1);
            cTeamMovementInitialiser draw;
            draw.SectionNo = section;
            draw.SetToDefault(competition, rounds, roundRobin);
            draw.BoardsPerMatch = 8;
            draw.DistributeBoards(8, rounds, false, 24);
            const auto movement =
                std::make_shared<cMovement>(MovementContext{&competition, &program.registry, &state, &Event().env});
            movement->MakeFromTeamMoveInitialiser(draw, 26);
            movement->SetTotalBoards(8);
            competition.SetMovement(section, 1, movement);
        }
        for (const int section : sections) {
            SeededRandomSource random(alone || section == 2 ? seed + 7919 : seed);
            BoardLineStore store;
            TestResultsGenerator(Event(), store, random).CreateTestResults(1, section);
        }
        cResult& result = Event().result;
        if (!alone) {
            ASSERT_EQ(teamNames_.size(), static_cast<size_t>(2 * teams)) << "build section B played alone first";
            for (int pair = 1; pair <= 2 * teams; ++pair) {
                const CompetitorPtr b = result.MakeSureCompetitorExists((unique ? 2 * teams : 1000) + pair, false);
                const auto& names = teamNames_[static_cast<size_t>(pair) - 1];
                b->Player1Name = names[0];
                b->Player2Name = names[1];
                b->PairName = names[2];
            }
        }
        SeededRandomSource random(alone ? 8 : 7);
        BoardLineStore store;
        TestResultsGenerator(Event(), store, random).NameCompetitors();
        if (alone) {
            teamNames_.clear();
            for (int pair = 1; pair <= 2 * teams; ++pair) {
                const CompetitorPtr a = result.MakeSureCompetitorExists(pair, false);
                teamNames_.push_back({a->Player1Name, a->Player2Name, a->PairName});
            }
        }
        Settle();
    }

    // Section B's pairs named as section B played alone named them.
    std::vector<std::array<QString, 3>> teamNames_;

    // The terminals' database rows of the section shown.
    OutputParts RowsOf(int section)
    {
        const QString rows = QStringLiteral("Mar 5, 2012 rows.txt");
        Show(section);
        const OutputParts parts = WriteOutput(state.Menus.commands, QStringLiteral("mnuWirelessStart"));
        EXPECT_FALSE(parts.contains(QStringLiteral("raised"))) << parts.at(QStringLiteral("raised")).toStdString();
        return OutputParts{{rows, parts.contains(rows) ? parts.at(rows) : QString()}};
    }

    // Section B of the teams twins of BuildTeamTwins, four teams in a round robin or
    // five in Swiss match play, against section B played alone; the terminals' database
    // rows too unless told not.
    void ExpectTeamTwinsAgree(bool roundRobin, quint64 seed, bool terminalsRows = true)
    {
        SCOPED_TRACE(std::string(roundRobin ? "round robin" : "Swiss match play") + " seed " + std::to_string(seed));
        const int teams = roundRobin ? 4 : 5;
        OutputParts rows[2];
        std::map<QString, OutputParts> alone = OutputsOf(
            [&] {
                BuildTeamTwins(teams, roundRobin, seed, false, true);
                if (terminalsRows)
                    rows[0] = RowsOf(1);
            },
            1);
        std::map<QString, OutputParts> both = OutputsOf(
            [&] {
                BuildTeamTwins(teams, roundRobin, seed);
                EXPECT_EQ(Event().competition.IsSwissTeams(), !roundRobin);
                if (terminalsRows)
                    rows[1] = RowsOf(2);
            },
            2);
        for (auto& [item, parts] : both)
            WithoutSectionWrappers(item, parts);
        // A team's table-card pair "TA1/1st" is "TB1/1st".
        const TwinMapping letters = SectionLetterMapping(u'A', u'B');
        const TwinMapping map = [&letters](const QString& text) {
            return letters(
                QString(text).replace(QRegularExpression(QStringLiteral("\\bTA(?=\\d{1,3}/)")), QStringLiteral("TB")));
        };
        // The team pages are the event's, whichever section is shown: each of section
        // B's teams has the page of its team played alone, mapped.
        const QString pages = QStringLiteral("mnuTeamResult");
        OutputParts alonePages;
        OutputParts bothPages;
        for (int team = 1; team <= teams; ++team) {
            const QString name = QStringLiteral("Team%1.htm").arg(1000 + team);
            const auto page = alone.at(pages).find(QStringLiteral("Team%1.htm").arg(team));
            alonePages[name] = page == alone.at(pages).end() ? QString() : page->second;
            EXPECT_FALSE(alonePages[name].isEmpty()) << team;
            const auto twin = both.at(pages).find(name);
            bothPages[name] = twin == both.at(pages).end() ? QStringLiteral("<no page>") : twin->second;
        }
        alone[pages] = alonePages;
        both[pages] = bothPages;
        const auto differences = Differences(alone, both, map);
        EXPECT_TRUE(differences.empty()) << Describe(differences);
        // The terminals' rows of section B are those of section B played alone with its
        // letter: each pair by its number within the section, as the tables show it and
        // send it back.
        if (!terminalsRows)
            return;
        // The board-set groups of a match are known by its first team (B1 as 1001): the
        // program's own record of its movement, which the tables never show.
        const TwinMapping rowsMap = [&map](const QString& text) {
            static const QRegularExpression groups(QStringLiteral("BoardSetGroups = [^\n]*"));
            static const QRegularExpression match(QStringLiteral("(= |\\|)(\\d+;\\d+;)([1-9]\\d*);"));
            return ReplaceEach(map(text), groups, [](const QRegularExpressionMatch& m) {
                return ReplaceEach(m.captured(0), match, [](const QRegularExpressionMatch& g) {
                    return g.captured(1) + g.captured(2) + QString::number(g.captured(3).toInt() + 1000) + u';';
                });
            });
        };
        EXPECT_TRUE(rows[0].begin()->second.contains(QStringLiteral("RoundData: Section = Section A")));
        const QStringList differ = TwinDifferences(rows[0], rows[1], rowsMap);
        EXPECT_TRUE(differ.isEmpty()) << differ.join(u'\n').toStdString();
    }

    void ExpectRunningOnTwinsAgree(const std::vector<TwinCase>& cases)
    {
        for (const TwinCase& twin : cases) {
            SCOPED_TRACE(std::string(twin.name) + " seed " + std::to_string(twin.seed));
            const auto differences = RunningOnDifferences(twin);
            EXPECT_TRUE(differences.empty()) << Describe(differences);
        }
    }
};

// A scratch report of the North-South pairs of round 1 joins the comparison: one that
// names them through the movement's identities agrees; one that joins the movement's
// bare numbers with the section shows the second section's 15 as 1, and is caught.
TEST_F(TwinSchemes, ANumberShownAsTheMovementsOwnIsCaught)
{
    for (const bool bare : {false, true}) {
        const QString item = bare ? QStringLiteral("mnuScratchFaulty") : QStringLiteral("mnuScratchSound");
        state.Menus.commands.Register({item, QStringLiteral("Scratch"), {}, [] {}});
        state.Menus.commands.RegisterOutput(item, [this, bare](OutputTarget& target, const OutputChoices&) {
            const int section = state.SelectedSection();
            const cCompetition& competition = Event().competition;
            const auto& movement = dynamic_cast<const cMovement&>(*competition.GetMovement(section, 1));
            for (int table = 1; table <= 3; ++table) {
                const int raw = movement.NSAtTable(table, 1, true);
                target.text.Print(
                    bare ? competition.CompetitorIDString(competition.MakeSectionAndNumber(section, raw), false, 0, {})
                         : movement.CompetitorID(table, 1, 0).ToString(competition),
                    true);
            }
        });
    }
    const auto differences = RunningOnDifferences({"pairs", 0});
    ASSERT_EQ(differences.size(), 1u) << Describe(differences);
    EXPECT_EQ(differences.begin()->first, QStringLiteral("mnuScratchFaulty"));
    EXPECT_EQ(differences.begin()->second.front(), QStringLiteral("text line 1: expected \"15\", the twin has \"1\""));
}

// A teams event whose section B copies section A, in a round robin and in Swiss match
// play: every output, the team pages and the round robin's terminals' rows included, as
// section A's with its letter; each pair's own movement shows the matches section B's
// pairs play.
TEST_F(TwinSchemes, ASecondSectionOfTeamsGivesEveryOutputAsTheFirst)
{
    ExpectTeamTwinsAgree(true, 132);
    // The terminals' rows of Swiss match play: the long run.
    ExpectTeamTwinsAgree(false, 132, false);
}

// Teams of four numbered on across sections: section B's score cards are those of
// every pair of section B, as section A's are of every pair of A, East-West pairs of
// the draw included.
TEST_F(TwinSchemes, TeamsNumberedOnGiveEveryPairOfTheSectionItsCard)
{
    BuildTeamTwins(5, false, 132, false, true);
    program.NewEvent();
    BuildTeamTwins(5, false, 132, true);
    std::set<int> cards[2];
    for (const int section : {1, 2}) {
        Show(section);
        for (const auto& [name, text] : WriteOutput(state.Menus.commands, QStringLiteral("mnuExportPersonalCards")))
            if (name.startsWith(QStringLiteral("Pair_")))
                cards[section - 1].insert(name.mid(5).chopped(4).toInt());
    }
    EXPECT_EQ(cards[0], (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(cards[1], (std::set<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
}

// Teams of four in Swiss match play numbered on across sections: section B's teams and
// pairs, each run on by an offset of their own, give every output as section A's under
// section letters (the team lists beside the rankings too). A round robin too in the
// long run.
TEST_F(TwinSchemes, TeamsNumberedOnGiveEveryOutputAsTheFirstSection)
{
    const auto differences = TeamsRunningOnDifferences(false, 132);
    EXPECT_TRUE(differences.empty()) << Describe(differences);
}

// An individual's players numbered on, on a box of their own, and pairs whose
// North-South and East-West sides are numbered apart, each side numbered on ("A3EW" is
// "10EW").
TEST_F(TwinSchemes, ASecondSectionNumberedOnGivesEveryOutputAsTheFirst)
{
    ExpectRunningOnTwinsAgree(
        {{"individuals", 1, 132, 0, {}, true}, {.name = "sides numbered apart", .box = 0, .forcedMitchell = true}});
}

// Pairs, pairs numbered by side and individuals on the first's boards and on a box of
// their own, over many deals of random results: the long run (scripts/test -L long).
TEST_F(TwinSchemes, DISABLED_EveryDealOfResultsNumberedOn)
{
    std::vector<TwinCase> cases;
    for (quint64 seed = 1; seed <= 8; ++seed) {
        cases.push_back({"same boards", 0, seed});
        cases.push_back({"own box", 1, seed});
        cases.push_back({"individuals", 1, seed, 0, {}, true});
        cases.push_back(
            {.name = "sides numbered apart", .box = seed % 2 == 0 ? 1 : 0, .seed = seed, .forcedMitchell = true});
    }
    ExpectRunningOnTwinsAgree(cases);
}

// The teams twins, under section letters and numbered on, over many deals of results:
// the long run.
TEST_F(TwinSchemes, DISABLED_EveryDealOfResultsInTeams)
{
    for (quint64 seed = 1; seed <= 8; ++seed)
        for (const bool roundRobin : {true, false}) {
            ExpectTeamTwinsAgree(roundRobin, seed);
            const auto differences = TeamsRunningOnDifferences(roundRobin, seed);
            EXPECT_TRUE(differences.empty()) << "numbered on, seed " << seed << "\n" << Describe(differences);
        }
}

}  // namespace
}  // namespace qm
