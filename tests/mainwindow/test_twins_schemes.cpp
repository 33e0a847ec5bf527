// Section twins under numbers running on across sections: the second section, a copy
// of the first whose competitors are numbered on from the first's, gives every output
// the first section gives under section letters, each "A3" read as the second
// section's own number. The letters mark where a competitor's number stands, so a
// number shown as the movement's bare number, or as the first section's, is caught.

#include "TwinSectionsFixture.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

class TwinSchemes : public TwinSections {
protected:
    // Every output of the registry for one section of the event the case builds.
    std::map<QString, OutputParts> OutputsOf(const TwinCase& twin, int section)
    {
        program.NewEvent();
        BuildTwins(twin);
        Show(section);
        std::map<QString, OutputParts> outputs;
        for (const QString& item : state.Menus.commands.ItemsWithOutput())
            outputs[item] = Unaligned(WriteOutput(state.Menus.commands, item));
        return outputs;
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
        const TwinMapping map = RunningOnMapping(u'A', u'B', Competitors(twin),
                                                 twin.box > 0 ? QStringLiteral("A") : QString(), twin.boardOffset);
        std::map<QString, QStringList> differences;
        for (const auto& [item, parts] : original) {
            const QStringList found =
                OutputDifferences(parts, runningOn.at(item), map, item == QStringLiteral("mnuTeamResult"));
            if (!found.isEmpty())
                differences[item] = found;
        }
        return differences;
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

// An individual's players numbered on, on the first section's boards.
TEST_F(TwinSchemes, ASecondSectionNumberedOnGivesEveryOutputAsTheFirst)
{
    ExpectRunningOnTwinsAgree({{"individuals", 0, 132, 0, {}, true}});
}

// Pairs and individuals on the first's boards and on a box of their own, over many
// deals of random results: the long run (scripts/test -L long).
TEST_F(TwinSchemes, DISABLED_EveryDealOfResultsNumberedOn)
{
    std::vector<TwinCase> cases;
    for (quint64 seed = 1; seed <= 8; ++seed) {
        cases.push_back({"same boards", 0, seed});
        cases.push_back({"own box", 1, seed});
        cases.push_back({"individuals", 0, seed, 0, {}, true});
    }
    ExpectRunningOnTwinsAgree(cases);
}

}  // namespace
}  // namespace qm
