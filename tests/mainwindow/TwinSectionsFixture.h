#pragma once
// An event of two sections of one movement whose second section has its own names and
// its own deal of results, on the first's boards or a box of its own, in a pairs event
// or an individual; and the same second section's data played alone, as the only
// section of an event. The fixture builds either with every output command registered
// and shows a section as the director would: every output of the second section is
// held to the same output of the section played alone, mapped.

#include "TwinFixture.h"
#include "TwoSectionEvening.h"

#include "program/competition/Competitor.h"
#include "program/foundation/Keys.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace qm {

// How the second section stands beside the first.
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
        // The fake it replaces stays alive: the panes were made over it and keep it.
        replacedWireless_ = std::exchange(program.wireless, std::make_unique<NoWireless>());
        state.Wireless().InstallSession();
    }

    // Two seven-table Mitchells, the second on its own box when told; each section
    // played from its own deal of random results and its pairs named apart. With alone,
    // the second section's data (its deal and its names) as the only section, on the
    // first's boards: the event it is held to.
    void BuildTwins(const TwinCase& twin, bool alone = false)
    {
        cCompetition& competition = Event().competition;
        if (twin.individual)
            competition.SetFormat(true, false, 0, 0);
        if (twin.forcedMitchell)
            competition.SetFormat(false, true, 0, 0);
        competition.SetUniqueNumbersAcrossSections(twin.unique && !alone);
        const std::vector<int> sections = alone ? std::vector<int>{1} : std::vector<int>{1, 2};
        competition.MakeSureSectionExists(1, static_cast<int>(sections.size()));
        for (const int section : sections) {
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
        for (const int section : sections) {
            SeededRandomSource random(alone || section == 2 ? SecondDeal(twin) : twin.seed);
            BoardLineStore store;
            TestResultsGenerator generator(Event(), store, random);
            generator.CreateTestResults(1, section);
        }
        NameSecondSection(twin, alone);
        SeededRandomSource random(alone ? 8 : 7);
        BoardLineStore store;
        TestResultsGenerator(Event(), store, random).NameCompetitors();
        if (alone)
            KeepSecondSectionNames(twin);
        Settle();
    }

    // The case's event of two sections, built after the second section played alone,
    // which names its competitors.
    void BuildBoth(const TwinCase& twin)
    {
        program.NewEvent();
        BuildTwins(twin, true);
        program.NewEvent();
        BuildTwins(twin);
    }

    // The deal of the second section's results: another than the first's, so that a
    // figure read from the wrong section is another figure.
    static quint64 SecondDeal(const TwinCase& twin) { return twin.seed + 7919; }

    // Each competitor of the second section (by its number in the section and side):
    // the names the section played alone gave it, which the first section's do not share.
    using SectionNames = std::map<std::pair<int, bool>, std::array<QString, 3>>;

    void KeepSecondSectionNames(const TwinCase& twin)
    {
        secondNames_.clear();
        for (int side = 0; side <= (twin.forcedMitchell ? 1 : 0); ++side)
            for (int number = 1; number <= Competitors(twin); ++number) {
                const CompetitorPtr c = Event().result.MakeSureCompetitorExists(number, side == 1);
                secondNames_[{number, side == 1}] = {c->Player1Name, c->Player2Name, c->PairName};
            }
    }

    // The second section's competitors named as the section played alone named them;
    // the section played alone must be built first.
    void NameSecondSection(const TwinCase& twin, bool alone)
    {
        if (alone)
            return;
        ASSERT_FALSE(secondNames_.empty()) << "build the second section played alone first";
        for (const auto& [who, names] : secondNames_) {
            const CompetitorPtr b = Event().result.MakeSureCompetitorExists(TwinNumber(twin, who.first), who.second);
            b->Player1Name = names[0];
            b->Player2Name = names[1];
            b->PairName = names[2];
        }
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

    // Every output of the registry (or those of only) for one section of the event
    // build makes.
    std::map<QString, OutputParts> OutputsOf(const std::function<void()>& build, int section,
                                             const QStringList& only = {})
    {
        program.NewEvent();
        build();
        Show(section);
        std::map<QString, OutputParts> outputs;
        for (const QString& item : SectionTwinItems())
            if (only.isEmpty() || only.contains(item))
                outputs[item] = Unaligned(WriteOutput(state.Menus.commands, item));
        return outputs;
    }

    // "A10" and its twin "24" differ in width, as two sections' names may, and the
    // columns of the text lists are aligned to their widest entry: both sides are
    // compared with each run of blanks taken as one blank and none at the ends of a line.
    static OutputParts Unaligned(OutputParts parts)
    {
        static const QRegularExpression blanks(QStringLiteral(" +"));
        static const QRegularExpression ends(QStringLiteral("^ | $"), QRegularExpression::MultilineOption);
        for (auto& [name, text] : parts)
            text = text.replace(blanks, QStringLiteral(" ")).remove(ends);
        return parts;
    }

    // Each item's differences between the original's outputs, mapped, and the twin's.
    static std::map<QString, QStringList> Differences(const std::map<QString, OutputParts>& original,
                                                      const std::map<QString, OutputParts>& twin,
                                                      const TwinMapping& map)
    {
        std::map<QString, QStringList> differences;
        for (const auto& [item, parts] : original) {
            const auto other = twin.find(item);
            const QStringList found = other == twin.end() ? QStringList{QStringLiteral("no output in the twin")}
                                                          : OutputDifferences(parts, other->second, map,
                                                                              item == QStringLiteral("mnuTeamResult"));
            if (!found.isEmpty())
                differences[item] = found;
        }
        return differences;
    }

    // What only an event of more than one section writes, taken out of the second
    // section's output before it is held to the section played alone: the return's
    // element that holds the section, and the section's name under each traveller's
    // board number. A wrong section's name stays, and is caught.
    static void WithoutSectionWrappers(const QString& item, OutputParts& parts)
    {
        static const QRegularExpression element(QStringLiteral("^(<SECTION SECTION_ID=\"B\">|</SECTION>)\r?\n"),
                                                QRegularExpression::MultilineOption);
        static const QRegularExpression traveller(QStringLiteral("^Section B\r?\n"),
                                                  QRegularExpression::MultilineOption);
        for (auto& [name, text] : parts) {
            if (name.endsWith(QStringLiteral(".xml")))
                text.remove(element);
            if (item == QStringLiteral("mnuMovePrint") && name == QStringLiteral("print"))
                text.remove(traveller);
        }
    }

    // The second section of the case's event against the same section played alone:
    // under section letters, or numbered on from the first section's with unique.
    std::map<QString, QStringList> AloneDifferences(const TwinCase& twin)
    {
        const std::map<QString, OutputParts> alone = OutputsOf([&] { BuildTwins(twin, true); }, 1, twin.only);
        std::map<QString, OutputParts> second = OutputsOf([&] { BuildTwins(twin); }, 2, twin.only);
        for (auto& [item, parts] : second)
            WithoutSectionWrappers(item, parts);
        return Differences(alone, second, MappingOf(twin, twin.unique ? Competitors(twin) : 0));
    }

    void ExpectTwinsAgree(const std::vector<TwinCase>& cases)
    {
        for (const TwinCase& twin : cases) {
            SCOPED_TRACE(std::string(twin.name) + " seed " + std::to_string(twin.seed));
            const auto differences = AloneDifferences(twin);
            EXPECT_GE(state.Menus.commands.ItemsWithOutput().size(), 10);
            EXPECT_TRUE(differences.empty()) << Describe(differences);
        }
    }

    SectionNames secondNames_;
    std::unique_ptr<WirelessControl> replacedWireless_;
};

}  // namespace qm
