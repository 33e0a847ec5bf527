// The twin harness: an event whose second section is a copy of the first (the same
// movement, results and names) gives, for the second section shown, every output the
// command registry names as the first section's turned into the second's. The
// registry's outputs are found from the code; every report command must have one.

#include "SetupFixture.h"
#include "TwinHarness.h"
#include "TwinOutputs.h"
#include "TwoSectionEvening.h"

#include "program/competition/Competitor.h"
#include "program/foundation/Keys.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// How the second section copies the first.
struct TwinCase {
    const char* name;
    int box;              // of the second section's boards; 0 the first's
    quint64 seed = 132;   // of the random results
    int boardOffset = 0;  // the second section's first board is 1 + boardOffset
    // The outputs compared; none, all. Boards numbered on are mapped where an output
    // names them with their box (the board list, travellers, cards and card pages);
    // the grids' bare board numbers are not.
    QStringList only = {};
    bool individual = false;  // two-table individuals of eight players, else pairs
};

// Eight players at two tables over six rounds, three boards a round: players 1-4 at
// table 1, 5-8 at table 2, North's partner changing each round; table 1 plays set r
// in round r, table 2 the set after it, so that every board is played twice.
std::shared_ptr<cMovement> TwoTableIndividual(EventModel& event, const Registry& registry, MovementHost* host)
{
    auto m = std::make_shared<cMovement>(MovementContext{&event.competition, &registry, host, &event.env});
    MovementBuilder b(*m);
    static constexpr int kSeats[3][3] = {{2, 3, 4}, {3, 4, 2}, {4, 2, 3}};  // South, East, West
    for (int r = 1; r <= 6; ++r) {
        const auto& [south, east, west] = kSeats[(r - 1) % 3];
        for (int t = 1; t <= 2; ++t) {
            const int first = 4 * (t - 1);
            b.Slot(t, {.set = t == 1 ? r : r % 6 + 1,
                       .ns = first + 1,
                       .ew = first + east,
                       .south = first + south,
                       .west = first + west});
        }
    }
    m->BuildBoardSetGroups(18);
    m->MakeBoardRangeTable();
    return m;
}

class TwinSections : public SetupWithFakes {
protected:
    void SetUp() override
    {
        SetupWithFakes::SetUp();
        outputs.Register();
    }

    // Two seven-table Mitchells, the second on its own box when told, each played
    // from the same deal of random results; the second section's pairs named as the
    // first's.
    void BuildTwins(const TwinCase& twin)
    {
        cCompetition& competition = Event().competition;
        if (twin.individual)
            competition.SetFormat(true, false, 0, 0);
        competition.SetUniqueNumbersAcrossSections(false);
        competition.MakeSureSectionExists(1, 2);
        for (const int section : {1, 2}) {
            const auto movement = twin.individual ? TwoTableIndividual(Event(), program.registry, &state)
                                                  : SevenTableMitchell(Event(), program.registry, &state);
            if (section == 2 && twin.box > 0)
                movement->SetFirstBoxNo(twin.box);
            if (section == 2 && twin.boardOffset > 0)
                movement->SetFirstBoardNo(1 + twin.boardOffset);
            competition.SetMovement(section, 1, movement);
        }
        for (const int section : {1, 2}) {
            SeededRandomSource random(twin.seed);
            BoardLineStore store;
            TestResultsGenerator generator(Event(), store, random);
            generator.CreateTestResults(1, section);
        }
        SeededRandomSource random(7);
        BoardLineStore store;
        TestResultsGenerator(Event(), store, random).NameCompetitors();
        cResult& result = Event().result;
        for (int pair = 1; pair <= (twin.individual ? 8 : 14); ++pair) {
            const CompetitorPtr a = result.MakeSureCompetitorExists(pair, false);
            const CompetitorPtr b = result.MakeSureCompetitorExists(1000 + pair, false);
            b->Player1Name = a->Player1Name;
            b->Player2Name = a->Player2Name;
            b->PairName = a->PairName;
        }
        Settle();
    }

    // The section shown: selected in the header and filtered in the lists.
    void Show(int section)
    {
        state.Header.sectionIndex = section - 1;
        outputs.panes.scoring.SetSectionFilter(section);
    }

    // A pairs event has no team pages.
    std::map<QString, QStringList> Compare(const TwinMapping& map, const QStringList& only = {})
    {
        return CompareTwinOutputs(
            state.Menus.commands, [this](bool twin) { Show(twin ? 2 : 1); }, map, {QStringLiteral("mnuTeamResult")},
            only);
    }

    void ExpectTwinsAgree(const std::vector<TwinCase>& cases)
    {
        for (const TwinCase& twin : cases) {
            SCOPED_TRACE(std::string(twin.name) + " seed " + std::to_string(twin.seed));
            program.NewEvent();
            BuildTwins(twin);
            ASSERT_GE(state.Menus.commands.ItemsWithOutput().size(), 10);
            const auto differences = Compare(
                SectionLetterMapping(u'A', u'B', twin.box > 0 ? QStringLiteral("A") : QString(), twin.boardOffset),
                twin.only);
            EXPECT_TRUE(differences.empty()) << Describe(differences);
        }
    }

    static std::string Describe(const std::map<QString, QStringList>& differences)
    {
        std::string text;
        for (const auto& [item, found] : differences)
            text += item.toStdString() + ":\n  " + found.join(QStringLiteral("\n  ")).toStdString() + "\n";
        return text;
    }

    TwinOutputCommands outputs{program, state};
};

// Every report command writes its output without a dialog. Those not joined yet are
// named here until they are.
TEST_F(TwinSections, EveryReportCommandHasAnOutput)
{
    const QStringList notYetJoined{"mnuExportEcats"};
    QStringList missing;
    for (const QString& item : state.Menus.OutputItems())
        if (!state.Menus.commands.Output(item) && !notYetJoined.contains(item))
            missing << item;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
    EXPECT_TRUE(state.Menus.OutputItems().contains(QStringLiteral("mnuMovePrint")));
    EXPECT_TRUE(state.Menus.OutputItems().contains(QStringLiteral("mnuExportHTML")));
}

// A scratch report joins the comparison by registering its output: one that names
// the shown section's own pairs agrees with its twin, one that names section A's
// pairs whichever section is shown does not.
TEST_F(TwinSections, AScratchReportIsComparedWithoutATestOfItsOwn)
{
    BuildTwins({"letters", 0});
    state.Menus.commands.Register({QStringLiteral("mnuScratchSound"), QStringLiteral("Scratch"), {}, [] {}});
    state.Menus.commands.Register({QStringLiteral("mnuScratchFaulty"), QStringLiteral("Scratch"), {}, [] {}});
    const auto pairs = [this](bool ownSection) {
        return [this, ownSection](OutputTarget& target) {
            const int section = ownSection ? state.SelectedSection() : 1;
            target.text.Print(QStringLiteral("Section %1").arg(SectionLetter(state.SelectedSection())), true);
            for (int pair = 1; pair <= 3; ++pair)
                target.text.Print(Event().competition.CompetitorIDString(
                                      Event().competition.MakeSectionAndNumber(section, pair), false, 0, QString()),
                                  true);
        };
    };
    state.Menus.commands.RegisterOutput(QStringLiteral("mnuScratchSound"), pairs(true));
    state.Menus.commands.RegisterOutput(QStringLiteral("mnuScratchFaulty"), pairs(false));
    const auto differences = Compare(SectionLetterMapping(u'A', u'B'));
    EXPECT_FALSE(differences.contains(QStringLiteral("mnuScratchSound"))) << Describe(differences);
    ASSERT_TRUE(differences.contains(QStringLiteral("mnuScratchFaulty")));
    EXPECT_EQ(differences.at(QStringLiteral("mnuScratchFaulty")).front(),
              QStringLiteral("text line 2: expected \"B1\", the twin has \"A1\""));
}

// The second section, a copy of the first on the same boards or on a box of its own,
// in a pairs event and in an individual, gives every output as the first's with its
// letter.
TEST_F(TwinSections, ASecondSectionGivesEveryOutputAsTheFirst)
{
    const QStringList boxNamed{"mnuViewBoards",
                               "mnuMovePrint",
                               "mnuMovePrintTableCards",
                               "mnuExportPersonalCards",
                               "mnuExportPersonalMovement",
                               "mnuMoveMakePersonal"};
    ExpectTwinsAgree({{"same boards", 0},
                      {"own box", 1},
                      {"own box from board 17", 1, 132, 16, boxNamed},
                      {"individuals", 0, 132, 0, {}, true}});
}

// The same over many deals of random results (ties, tops, an award's percentages):
// the long run (scripts/test -L long).
TEST_F(TwinSections, DISABLED_EveryDealOfResults)
{
    std::vector<TwinCase> cases;
    for (quint64 seed = 1; seed <= 24; ++seed) {
        cases.push_back({"same boards", 0, seed});
        cases.push_back({"own box", 1, seed});
        cases.push_back({"individuals", 0, seed, 0, {}, true});
    }
    ExpectTwinsAgree(cases);
}

}  // namespace
}  // namespace qm
