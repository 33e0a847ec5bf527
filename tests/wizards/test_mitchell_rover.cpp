// The Mitchell rover's table sequence: defaults, the sequence typed read whole, the
// warnings and the tables handed to the wizard.
#include "program/foundation/TextFilters.h"
#include "program/wizards/MitchellRover.h"

#include <gtest/gtest.h>

#include <optional>

namespace qm {
namespace {

// Runs each default through the parser, so the text offered and its reading are checked together.
TEST(MitchellRover, DefaultsVisitEveryTableOnceAfterSittingOut)
{
    for (int tables = 6; tables <= 15; ++tables) {
        const std::vector<int> sequence = ProcessMitchellRovers(DefaultRoverSequence(tables));
        ASSERT_EQ(static_cast<int>(sequence.size()), tables) << tables;
        // A dash is read as 0, the mark for a round sat out.
        EXPECT_EQ(sequence[0], 0);
        // Leaves out the leading 0 and sorts the visits, because adjacent_find sees only equal
        // neighbours.
        std::vector<int> sorted(sequence.begin() + 1, sequence.end());
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i + 1 < tables; ++i)
            EXPECT_TRUE(sorted[static_cast<size_t>(i)] >= 1 && sorted[static_cast<size_t>(i)] <= tables) << tables;
        // After the sit-out there is one visit fewer than there are tables, so no table is
        // repeated and one is left out: 1,3,5,2,4 omits table 6.
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << tables;
    }
    EXPECT_EQ(DefaultRoverSequence(14), QStringLiteral("-,1,3,5,7,9,11,13,2,4,6,8,10,12"));
    EXPECT_EQ(DefaultRoverSequence(5), QStringLiteral("-,"));
    // The empty part after the last comma counts as a round too, so this short default reads as
    // two rounds sat out.
    EXPECT_EQ(ProcessMitchellRovers(QStringLiteral("-,")), (std::vector<int>{0, 0}));
}

TEST(MitchellRover, ASequenceIsReadWholeOverTheTables)
{
    using Rounds = QList<int>;
    struct Case {
        const char* typed;
        int tables;
        // Empty when the text must be refused. A sequence shorter than the table count is
        // accepted, and a blank entry reads as 0.
        std::optional<Rounds> rounds;
    };
    const Case cases[] = {
        {"-,1,3,5,2,4", 6, Rounds{0, 1, 3, 5, 2, 4}},
        {"-,1,12", 12, Rounds{0, 1, 12}},
        {",,2", 6, Rounds{0, 0, 2}},
        {"-,1,3,5,2,7", 6, std::nullopt},   // no table 7
        {"-,1,3,5,2,4,", 6, std::nullopt},  // a seventh round of six
        {"-,1,13", 12, std::nullopt},       // not table 1 for a 3 typed too many
        {"-,01,a2", 6, std::nullopt},
        {"-3,1", 6, std::nullopt},
        {"1--", 6, std::nullopt},
    };
    for (const Case& c : cases) {
        const RoverSequenceReading reading = ReadRoverSequence(QString::fromLatin1(c.typed), c.tables);
        EXPECT_EQ(reading.rounds.value, c.rounds) << c.typed;
        // A reading has either a value or a reason for refusal, not both and not neither.
        EXPECT_EQ(reading.rounds.reason.isEmpty(), c.rounds.has_value()) << c.typed;
    }
}

// All sequences are read for six tables. "3,3" and "1,2,1,2" also play in round 1, but the repeat
// is the warning given. An empty sequence has no round 1 and gives none.
TEST(MitchellRover, WarningsNameRepeatsAndARoverPlayingInRoundOne)
{
    const struct {
        const char* sequence;
        const char* warning;
    } cases[] = {
        {"-,1,3,5,2,4", ""},
        {"3,3", "Rover visits table 3 more than once"},
        {"1,2,1,2", "Rover visits tables 1-2 more than once"},
        {"2,-", "Rover normally sits out round 1.  You have them down to play."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoverSequenceWarning(ReadRoverSequence(QString::fromLatin1(c.sequence), 6)),
                  QString::fromLatin1(c.warning))
            << c.sequence;
}

TEST(MitchellRover, DialogStateStartsFromTheDefaultAndHandsOverOnOK)
{
    MitchellRoverDialogState dialog;
    PlainEditBox box;
    dialog.Initialise(6, box);
    EXPECT_EQ(box.text, QStringLiteral("-,1,3,5,2,4"));
    EXPECT_EQ(dialog.Warning(), QString());
    EXPECT_EQ(dialog.Refusal(), QString());
    // Starts as true, so a dialog closed without OK counts as cancelled.
    EXPECT_TRUE(dialog.Cancelled);

    // A key too many stays in the box, and the sequence is refused: not cut back.
    box.text = QStringLiteral("-,1,3,5,2,47");
    dialog.SequenceChanged(box);
    EXPECT_EQ(box.text, QStringLiteral("-,1,3,5,2,47"));
    // 47 is above the six tables. While the text is refused, no warning is shown beside the
    // refusal.
    EXPECT_FALSE(dialog.Refusal().isEmpty());
    EXPECT_EQ(dialog.Warning(), QString());

    box.text = QStringLiteral("-,1,3,5,2,4");
    dialog.SequenceChanged(box);
    EXPECT_EQ(dialog.Refusal(), QString());
    dialog.OK(box.text);
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_EQ(dialog.RoverTables(), (std::vector<int>{0, 1, 3, 5, 2, 4}));
}

}  // namespace
}  // namespace qm
