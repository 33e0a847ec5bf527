// The Mitchell rover's table sequence: defaults, the filter as the director types,
// the warnings and the tables handed to the wizard.
#include "program/foundation/TextFilters.h"
#include "program/wizards/MitchellRover.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(MitchellRover, DefaultsVisitEveryTableOnceAfterSittingOut)
{
    for (int tables = 6; tables <= 15; ++tables) {
        const std::vector<int> sequence = ProcessMitchellRovers(DefaultRoverSequence(tables));
        ASSERT_EQ(static_cast<int>(sequence.size()), tables) << tables;
        EXPECT_EQ(sequence[0], 0);
        std::vector<int> sorted(sequence.begin() + 1, sequence.end());
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i + 1 < tables; ++i)
            EXPECT_TRUE(sorted[static_cast<size_t>(i)] >= 1 && sorted[static_cast<size_t>(i)] <= tables) << tables;
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << tables;
    }
    EXPECT_EQ(DefaultRoverSequence(14), QStringLiteral("-,1,3,5,7,9,11,13,2,4,6,8,10,12"));
    EXPECT_EQ(DefaultRoverSequence(5), QStringLiteral("-,"));
    EXPECT_EQ(ProcessMitchellRovers(QStringLiteral("-,")), (std::vector<int>{0, 0}));
}

TEST(MitchellRover, FilterKeepsOnlyASequenceOverTheTables)
{
    struct Case {
        const char* typed;
        int tables;
        const char* kept;
    };
    const Case cases[] = {
        {"-,1,3,5,2,4", 6, "-,1,3,5,2,4"},
        {"-,1,3,5,2,7", 6, "-,1,3,5,2,"},    // no table 7
        {"-,1,3,5,2,4,", 6, "-,1,3,5,2,4"},  // no sixth comma
        {"-,1,12", 12, "-,1,12"},
        {"-,1,13", 12, "-,1,1"},
        {"-,01,a2", 6, "-,1,2"},
        {"-3,1", 6, "-,1"},  // no digit after a dash
        {",,2", 6, "-,-,2"},
        {"1--", 6, "1"},
    };
    for (const Case& c : cases) {
        int start = 0;
        int end = 0;
        EXPECT_EQ(FilterRoverSequence(QString::fromLatin1(c.typed), c.tables, start, end).text,
                  QString::fromLatin1(c.kept))
            << c.typed;
    }
    // The caret stays with the characters it follows.
    int start = 1;  // after the first comma
    int end = 2;    // after the "x"
    FilterRoverSequence(QStringLiteral(",x,3"), 6, start, end);
    EXPECT_EQ(start, 2);  // a "-" came before the comma
    EXPECT_EQ(end, 2);    // the "x" is gone
}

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
    for (const auto& c : cases) {
        int start = 0;
        int end = 0;
        EXPECT_EQ(RoverSequenceWarning(FilterRoverSequence(QString::fromLatin1(c.sequence), 6, start, end)),
                  QString::fromLatin1(c.warning))
            << c.sequence;
    }
}

TEST(MitchellRover, DialogStateStartsFromTheDefaultAndHandsOverOnOK)
{
    MitchellRoverDialogState dialog;
    PlainEditBox box;
    dialog.Initialise(6, box);
    EXPECT_EQ(box.text, QStringLiteral("-,1,3,5,2,4"));
    EXPECT_EQ(dialog.Warning(), QString());
    EXPECT_TRUE(dialog.Cancelled);

    box.text = QStringLiteral("-,1,3,5,2,47");
    box.selStart = 12;
    dialog.SequenceChanged(box);
    EXPECT_EQ(box.text, QStringLiteral("-,1,3,5,2,4"));
    EXPECT_EQ(box.selStart, 11);

    dialog.OK(box.text);
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_EQ(dialog.RoverTables(), (std::vector<int>{0, 1, 3, 5, 2, 4}));
}

}  // namespace
}  // namespace qm
