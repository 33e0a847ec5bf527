// The twin harness: an event whose second section is a copy of the first (the same
// movement, results and names) gives, for the second section shown, every output the
// command registry names as the first section's turned into the second's. The
// registry's outputs are found from the code; every report command must have one.

#include "TwinSectionsFixture.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Every report command writes its output without a dialog.
TEST_F(TwinSections, EveryReportCommandHasAnOutput)
{
    QStringList missing;
    for (const QString& item : state.Menus.OutputItems())
        if (!state.Menus.commands.Output(item))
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
// in a pairs event, in one whose sides are numbered apart ("A3NS", "A3EW") and in an
// individual, gives every output as the first's with its letter.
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
                      {"individuals", 0, 132, 0, {}, true},
                      {.name = "sides numbered apart", .box = 0, .forcedMitchell = true}});
}

// The wireless start writes every section's database rows and app's files whichever
// section is shown: on boxes of their own, the app's files (each box's boards with every
// section's lines) are the same with either section shown; on the same boards, section
// B's rows are section A's with its letter.
TEST_F(TwinSections, TheWirelessStartWritesEverySectionWhicheverIsShown)
{
    const QString rows = QStringLiteral("Mar 5, 2012 rows.txt");
    const auto written = [this](int section) {
        Show(section);
        OutputParts parts = WriteOutput(state.Menus.commands, QStringLiteral("mnuWirelessStart"));
        EXPECT_FALSE(parts.contains(QStringLiteral("raised"))) << parts[QStringLiteral("raised")].toStdString();
        return parts;
    };
    BuildTwins({"own box", 1});
    OutputParts first = written(1);
    OutputParts second = written(2);
    EXPECT_TRUE(first[QStringLiteral("tpResults-1.xml")].contains(QStringLiteral("ns=\"A1\"")));
    EXPECT_TRUE(first[QStringLiteral("tpResults-A:1.xml")].contains(QStringLiteral("ns=\"B1\"")));
    first.erase(rows);
    second.erase(rows);
    const TwinMapping same = [](const QString& text) { return text; };
    EXPECT_TRUE(TwinDifferences(first, second, same).isEmpty())
        << TwinDifferences(first, second, same).join(u'\n').toStdString();

    program.NewEvent();
    BuildTwins({"same boards", 0});
    const OutputParts sectionA{{rows, written(1).at(rows)}};
    const OutputParts sectionB{{rows, written(2).at(rows)}};
    EXPECT_TRUE(sectionA.at(rows).contains(QStringLiteral("RoundData: Section = Section A; Table = 1; Round = 1")));
    const TwinMapping letters = SectionLetterMapping(u'A', u'B');
    EXPECT_TRUE(TwinDifferences(sectionA, sectionB, letters).isEmpty())
        << TwinDifferences(sectionA, sectionB, letters).join(u'\n').toStdString();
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
        cases.push_back(
            {.name = "sides numbered apart", .box = seed % 2 == 0 ? 1 : 0, .seed = seed, .forcedMitchell = true});
    }
    ExpectTwinsAgree(cases);
}

}  // namespace
}  // namespace qm
