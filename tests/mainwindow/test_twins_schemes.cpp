// Section twins under numbers running on across sections: the second section, a copy
// of the first whose competitors are numbered on from the first's, gives every output
// the first section gives under section letters, each "A3" read as the second
// section's own number. The letters mark where a competitor's number stands, so a
// number shown as the movement's bare number, or as the first section's, is caught.

#include "TwinSectionsFixture.h"

#include "program/competition/Team.h"
#include "program/movements/TeamMovementInitialiser.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace qm {
namespace {

class TwinSchemes : public TwinSections {
protected:
    // Every output of the registry for one section of the event build makes.
    std::map<QString, OutputParts> OutputsOf(const std::function<void()>& build, int section)
    {
        program.NewEvent();
        build();
        Show(section);
        std::map<QString, OutputParts> outputs;
        for (const QString& item : SectionTwinItems())
            outputs[item] = Unaligned(WriteOutput(state.Menus.commands, item));
        return outputs;
    }

    std::map<QString, OutputParts> OutputsOf(const TwinCase& twin, int section)
    {
        return OutputsOf([this, &twin] { BuildTwins(twin); }, section);
    }

    // "A10" and its twin "24" differ in width, and the columns of the text lists are
    // aligned to their widest entry: both sides are compared with each run of blanks
    // taken as one blank and none at the ends of a line.
    static OutputParts Unaligned(OutputParts parts)
    {
        static const QRegularExpression blanks(QStringLiteral(" +"));
        static const QRegularExpression ends(QStringLiteral("^ | $"), QRegularExpression::MultilineOption);
        for (auto& [name, text] : parts)
            text = text.replace(blanks, QStringLiteral(" ")).remove(ends);
        return parts;
    }

    // The case's second section under numbers running on, against its first section
    // under section letters.
    std::map<QString, QStringList> RunningOnDifferences(TwinCase twin)
    {
        twin.unique = false;
        const std::map<QString, OutputParts> original = OutputsOf(twin, 1);
        twin.unique = true;
        const std::map<QString, OutputParts> runningOn = OutputsOf(twin, 2);
        return Differences(original, runningOn, MappingOf(twin, Competitors(twin)));
    }

    // Each item's differences between the original's outputs, mapped, and the twin's.
    static std::map<QString, QStringList> Differences(const std::map<QString, OutputParts>& original,
                                                      const std::map<QString, OutputParts>& twin,
                                                      const TwinMapping& map)
    {
        std::map<QString, QStringList> differences;
        for (const auto& [item, parts] : original) {
            const QStringList found =
                OutputDifferences(parts, twin.at(item), map, item == QStringLiteral("mnuTeamResult"));
            if (!found.isEmpty())
                differences[item] = found;
        }
        return differences;
    }

    // Section B of the teams twins of BuildTeamTwins, its teams and pairs numbered on
    // from section A's, against section A under section letters: every output, and each
    // of section B's team pages as the page of section A's team it copies (the pages are
    // the whole event's).
    std::map<QString, QStringList> TeamsRunningOnDifferences(bool roundRobin, quint64 seed)
    {
        const int teams = roundRobin ? 4 : 5;
        std::map<QString, OutputParts> original = OutputsOf([&] { BuildTeamTwins(teams, roundRobin, seed); }, 1);
        // A team's number stands beside its name or its members (escaped in HTML).
        std::map<int, QStringList> names;
        for (const TeamPtr& team : Event().competition.TeamsInSection(1, 1))
            names[team->TeamNo()] = {team->GetName(false), team->MemberList(), team->MemberList().toHtmlEscaped()};
        std::map<QString, OutputParts> runningOn = OutputsOf([&] { BuildTeamTwins(teams, roundRobin, seed, true); }, 2);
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
    // round robin or (from three teams) Swiss match play, played from the same deal of
    // results; section B's pairs named as section A's. With unique, section B's teams and pairs
    // are numbered on from section A's.
    void BuildTeamTwins(int teams, bool roundRobin, quint64 seed, bool unique = false)
    {
        cCompetition& competition = Event().competition;
        competition.SetFormat(false, false, 2, teams);
        competition.SetUniqueNumbersAcrossSections(unique);
        for (const int section : {1, 2}) {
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
        for (const int section : {1, 2}) {
            SeededRandomSource random(seed);
            BoardLineStore store;
            TestResultsGenerator(Event(), store, random).CreateTestResults(1, section);
        }
        SeededRandomSource random(7);
        BoardLineStore store;
        TestResultsGenerator(Event(), store, random).NameCompetitors();
        cResult& result = Event().result;
        for (int pair = 1; pair <= 2 * teams; ++pair) {
            const CompetitorPtr a = result.MakeSureCompetitorExists(pair, false);
            const CompetitorPtr b = result.MakeSureCompetitorExists((unique ? 2 * teams : 1000) + pair, false);
            b->Player1Name = a->Player1Name;
            b->Player2Name = a->Player2Name;
            b->PairName = a->PairName;
        }
        Settle();
    }

    // Every item with an output but item.
    QStringList OtherThan(const QString& item) const
    {
        QStringList items = SectionTwinItems();
        items.removeAll(item);
        return items;
    }

    // The teams twins of BuildTeamTwins, four teams in a round robin or five in Swiss
    // match play; the terminals' database rows too unless told not.
    void ExpectTeamTwinsAgree(bool roundRobin, quint64 seed, bool terminalsRows = true)
    {
        SCOPED_TRACE(std::string(roundRobin ? "round robin" : "Swiss match play") + " seed " + std::to_string(seed));
        const int teams = roundRobin ? 4 : 5;
        program.NewEvent();
        BuildTeamTwins(teams, roundRobin, seed);
        EXPECT_EQ(Event().competition.IsSwissTeams(), !roundRobin);
        // A team's table-card pair "TA1/1st" is "TB1/1st".
        const TwinMapping letters = SectionLetterMapping(u'A', u'B');
        const TwinMapping map = [&letters](const QString& text) {
            return letters(
                QString(text).replace(QRegularExpression(QStringLiteral("\\bTA(?=\\d{1,3}/)")), QStringLiteral("TB")));
        };
        // The team pages are the event's, whichever section is shown: each of section
        // B's teams has the page of section A's team of its number, mapped.
        const auto differences = CompareTwinOutputs(
            state.Menus.commands, [this](bool twin) { Show(twin ? 2 : 1); }, map, {},
            OtherThan(QStringLiteral("mnuTeamResult")));
        EXPECT_TRUE(differences.empty()) << Describe(differences);
        const OutputParts pages = WriteOutput(state.Menus.commands, QStringLiteral("mnuTeamResult"));
        const auto page = [&pages](int number) {
            const auto found = pages.find(QStringLiteral("Team%1.htm").arg(number));
            return OutputParts{{QStringLiteral("page"), found == pages.end() ? QString() : found->second}};
        };
        for (int team = 1; team <= teams; ++team) {
            const OutputParts original = page(team);
            EXPECT_FALSE(original.begin()->second.isEmpty()) << team;
            EXPECT_EQ(TwinDifferences(original, page(1000 + team), map), QStringList()) << team;
        }
        // The terminals' rows of section B are section A's with its letter: each pair
        // by its number within the section, as the tables show it and send it back.
        if (!terminalsRows)
            return;
        const QString rows = QStringLiteral("Mar 5, 2012 rows.txt");
        const auto rowsOf = [this, &rows](int section) {
            Show(section);
            const OutputParts parts = WriteOutput(state.Menus.commands, QStringLiteral("mnuWirelessStart"));
            EXPECT_FALSE(parts.contains(QStringLiteral("raised"))) << parts.at(QStringLiteral("raised")).toStdString();
            return OutputParts{{rows, parts.contains(rows) ? parts.at(rows) : QString()}};
        };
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
        const OutputParts sectionA = rowsOf(1);
        EXPECT_TRUE(sectionA.at(rows).contains(QStringLiteral("RoundData: Section = Section A")));
        const QStringList differ = TwinDifferences(sectionA, rowsOf(2), rowsMap);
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
        state.Menus.commands.RegisterOutput(item, [this, bare](OutputTarget& target) {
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

// An individual's players numbered on, on the first section's boards, and pairs whose
// North-South and East-West sides are numbered apart, each side numbered on ("A3EW" is
// "10EW").
TEST_F(TwinSchemes, ASecondSectionNumberedOnGivesEveryOutputAsTheFirst)
{
    ExpectRunningOnTwinsAgree(
        {{"individuals", 0, 132, 0, {}, true}, {.name = "sides numbered apart", .box = 0, .forcedMitchell = true}});
}

// Pairs, pairs numbered by side and individuals on the first's boards and on a box of
// their own, over many deals of random results: the long run (scripts/test -L long).
TEST_F(TwinSchemes, DISABLED_EveryDealOfResultsNumberedOn)
{
    std::vector<TwinCase> cases;
    for (quint64 seed = 1; seed <= 8; ++seed) {
        cases.push_back({"same boards", 0, seed});
        cases.push_back({"own box", 1, seed});
        cases.push_back({"individuals", 0, seed, 0, {}, true});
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
