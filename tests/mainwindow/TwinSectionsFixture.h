#pragma once
// An event whose second section is a copy of the first: the same movement, results
// and names, on the first's boards or a box of its own, in a pairs event or an
// individual. The fixture builds it with every output command registered and shows
// either section as the director would.

#include "TwinFixture.h"
#include "TwoSectionEvening.h"

#include "program/competition/Competitor.h"
#include "program/foundation/Keys.h"

#include <gtest/gtest.h>

namespace qm {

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
    // Numbers unique across sections: the second section's competitors run on from
    // the first's, a block the program numbers as it numbers an added section.
    bool unique = false;
    // North-South and East-West pairs numbered apart, each side from 1 ("A3NS", "A3EW").
    bool forcedMitchell = false;
};

// Eight players at two tables over six rounds, three boards a round: players 1-4 at
// table 1, 5-8 at table 2, North's partner changing each round; table 1 plays set r
// in round r, table 2 the set after it, so that every board is played twice.
inline std::shared_ptr<cMovement> TwoTableIndividual(EventModel& event, const Registry& registry, MovementHost* host)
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

class TwinSections : public TwinFixture {
protected:
    void SetUp() override
    {
        TwinFixture::SetUp();
        // The program's own wireless session, unconnected, writes the start's output.
        program.wireless = std::make_unique<NoWireless>();
        state.Wireless().InstallSession();
    }

    // Two seven-table Mitchells, the second on its own box when told, each played
    // from the same deal of random results; the second section's pairs named as the
    // first's.
    void BuildTwins(const TwinCase& twin)
    {
        cCompetition& competition = Event().competition;
        if (twin.individual)
            competition.SetFormat(true, false, 0, 0);
        if (twin.forcedMitchell)
            competition.SetFormat(false, true, 0, 0);
        competition.SetUniqueNumbersAcrossSections(twin.unique);
        competition.MakeSureSectionExists(1, 2);
        for (const int section : {1, 2}) {
            const auto movement = twin.individual ? TwoTableIndividual(Event(), program.registry, &state)
                                                  : SevenTableMitchell(Event(), program.registry, &state);
            if (section == 2 && twin.box > 0)
                movement->SetFirstBoxNo(twin.box);
            if (section == 2 && twin.boardOffset > 0)
                movement->SetFirstBoardNo(1 + twin.boardOffset);
            competition.SetMovement(section, 1, movement);
            if (section == 2 && twin.unique)
                movement->SetContiguousBlock(Competitors(twin) + 1);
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
        // The East-West side too where the sides are numbered apart.
        for (int side = 0; side <= (twin.forcedMitchell ? 1 : 0); ++side)
            for (int pair = 1; pair <= Competitors(twin); ++pair) {
                const CompetitorPtr a = result.MakeSureCompetitorExists(pair, side == 1);
                const CompetitorPtr b = result.MakeSureCompetitorExists(TwinNumber(twin, pair), side == 1);
                b->Player1Name = a->Player1Name;
                b->Player2Name = a->Player2Name;
                b->PairName = a->PairName;
            }
        Settle();
    }

    // The competitors of a section: fourteen pairs or eight players; seven pairs a
    // side where the sides are numbered apart.
    static int Competitors(const TwinCase& twin) { return twin.individual ? 8 : twin.forcedMitchell ? 7 : 14; }

    // The second section's competitor that copies the first's number.
    static int TwinNumber(const TwinCase& twin, int number)
    {
        return twin.unique ? number + Competitors(twin) : 1000 + number;
    }

    // The mapping of the case's first section onto its second: by section letters, or
    // with offset by numbers running on; each side's own numbers too where the sides
    // are numbered apart.
    static TwinMapping MappingOf(const TwinCase& twin, int offset = 0)
    {
        const QString box = twin.box > 0 ? QStringLiteral("A") : QString();
        const TwinMapping rest = offset > 0 ? RunningOnMapping(u'A', u'B', offset, box, twin.boardOffset)
                                            : SectionLetterMapping(u'A', u'B', box, twin.boardOffset);
        return twin.forcedMitchell ? DirectionalMapping(u'A', u'B', offset, rest) : rest;
    }

    // The section shown: selected in the header and filtered in the lists.
    void Show(int section)
    {
        state.Header.sectionIndex = section - 1;
        outputs.panes.scoring.SetSectionFilter(section);
    }

    // Every item with an output that one section has of its own.
    QStringList SectionTwinItems() const
    {
        QStringList items;
        for (const QString& item : state.Menus.commands.ItemsWithOutput())
            if (!OutputsWithoutSectionTwins().contains(item))
                items << item;
        return items;
    }

    // A pairs event has no team pages; an output of the whole event only has no
    // section to compare.
    std::map<QString, QStringList> Compare(const TwinMapping& map, QStringList only = {})
    {
        if (only.isEmpty())
            only = SectionTwinItems();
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
            const auto differences = Compare(MappingOf(twin), twin.only);
            EXPECT_TRUE(differences.empty()) << Describe(differences);
        }
    }
};

}  // namespace qm
