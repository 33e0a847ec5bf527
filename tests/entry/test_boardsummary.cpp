// Merging a board's stored results into the pairings still expected to play it.
#include "program/entry/BoardSummary.h"
#include "tests/support/FakeCompetitionView.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace qm {
namespace {

cResultEntryData Suggested(int box, const char* ns, const char* ew)
{
    cResultEntryData line;
    line.setBoxNo(static_cast<qint16>(box));
    line.OriginalNS = QString::fromLatin1(ns);
    line.OriginalEW = QString::fromLatin1(ew);
    return line;
}

// Differs from a suggestion just by its score line number and score, which is enough for
// LineType() to return 0 and for Shown to add the star.
cResultEntryData Stored(int box, const char* ns, const char* ew, int lineNo, const char* score)
{
    cResultEntryData line = Suggested(box, ns, ew);
    line.ScoreLineNo = static_cast<qint16>(lineNo);
    line.OriginalNSScore = QString::fromLatin1(score);
    return line;
}

// "ns v ew" for each line, with "*" after a stored one.
QStringList Shown(const std::vector<cResultEntryData>& lines)
{
    QStringList shown;
    for (const cResultEntryData& line : lines)
        shown << line.OriginalNS + QStringLiteral(" v ") + line.OriginalEW + (line.LineType() == 0 ? "*" : "");
    return shown;
}

// Each test gets a new fixture, so sections or uniqueNumbers set on the competition in one test
// cannot reach another.
class BoardSummary : public ::testing::Test {
protected:
    std::vector<cResultEntryData> Expected() { return {Suggested(1, "1", "2"), Suggested(1, "3", "4")}; }
    FakeCompetitionView competition;
};

TEST_F(BoardSummary, AStoredResultTakesThePlaceOfItsSuggestion)
{
    std::vector<cResultEntryData> lines = Expected();
    MergeStoredLine(lines, Stored(1, "3", "4", 1, "420"), 1, competition);
    RemoveClashingSuggestions(lines);
    // The stored line stands at its suggestion's index instead of at the end, and 1 v 2 is still
    // open, so AnySuggestionLeft holds below.
    EXPECT_EQ(Shown(lines), (QStringList{"1 v 2", "3 v 4*"}));
    EXPECT_EQ(lines[1].OriginalNSScore, QStringLiteral("420"));
    EXPECT_TRUE(AnySuggestionLeft(lines));
}

// Pair 3 cannot play both 4 and 5, so 3 v 4 has to go. The lines are compared after both calls, so
// this does not tell which of them removes it.
TEST_F(BoardSummary, AResultSharingACompetitorReplacesTheSuggestion)
{
    std::vector<cResultEntryData> lines = Expected();
    MergeStoredLine(lines, Stored(1, "3", "5", 1, "420"), 1, competition);
    RemoveClashingSuggestions(lines);
    EXPECT_EQ(Shown(lines), (QStringList{"1 v 2", "3 v 5*"}));
}

TEST_F(BoardSummary, UnrelatedResultsGoToTheEndUnlessSortedIn)
{
    std::vector<cResultEntryData> lines = Expected();
    MergeStoredLine(lines, Stored(1, "2", "9", 1, "420"), 1, competition);  // shares pair 2 with 1 v 2
    MergeStoredLine(lines, Stored(2, "7", "8", 1, "100"), 1, competition);  // another box entirely
    RemoveClashingSuggestions(lines);
    // Pair 2 sat East-West in the suggestion and North-South in the result, so a shared competitor
    // counts in either direction. 7 v 8 shares nobody and is appended.
    EXPECT_EQ(Shown(lines), (QStringList{"2 v 9*", "3 v 4", "7 v 8*"}));

    std::vector<cResultEntryData> empty;
    MergeStoredLine(empty, Stored(1, "5", "6", 1, "50"), 1, competition);
    EXPECT_EQ(Shown(empty), (QStringList{"5 v 6*"}));

    // Box 0 comes before box 1, and pairs compare as numbers: 3 goes before 12, where text order
    // would put 12 first.
    std::vector<cResultEntryData> unsorted = {Stored(1, "12", "2", 1, "0"), Suggested(1, "3", "4"),
                                              Suggested(0, "9", "1"), Stored(1, "12", "5", 2, "0")};
    SortByBoxAndPair(unsorted);
    EXPECT_EQ(Shown(unsorted), (QStringList{"9 v 1", "3 v 4", "12 v 2*", "12 v 5*"}));
}

TEST_F(BoardSummary, ABoxBeyondTheMovementsMatchesSuggestionsOfAnyBox)
{
    std::vector<cResultEntryData> lines = Expected();
    // The third argument is the highest box that belongs to a movement. Box 3 is above 1, so the
    // result may replace a suggestion of box 1, and the line then carries box 3.
    MergeStoredLine(lines, Stored(3, "1", "2", 1, "420"), 1, competition);
    EXPECT_EQ(Shown(lines), (QStringList{"1 v 2*", "3 v 4"}));
    EXPECT_EQ(lines[0].boxNo(), 3);
    MergeStoredLine(lines, Stored(2, "3", "4", 1, "420"), 2, competition);  // box 2 is a movement's own
    // Box 2 is not above the limit of 2, so the box 1 suggestion does not match and both lines
    // stay.
    EXPECT_EQ(Shown(lines), (QStringList{"1 v 2*", "3 v 4", "3 v 4*"}));
}

TEST_F(BoardSummary, LabelsAndLeadingNumbers)
{
    EXPECT_EQ(SuggestionLabel(competition, 2, 7), QStringLiteral("7"));
    competition.sections = 2;
    // The section letter appears when there are several sections whose pair numbers may repeat:
    // section 2 gives B.
    EXPECT_EQ(SuggestionLabel(competition, 2, 7), QStringLiteral("B7"));
    competition.uniqueNumbers = true;
    EXPECT_EQ(SuggestionLabel(competition, 2, 7), QStringLiteral("7"));
    EXPECT_EQ(LeadingPairNumber(QStringLiteral("12x")), 12);
    EXPECT_EQ(LeadingPairNumber(QStringLiteral("B7")), 0);
    EXPECT_EQ(LeadingPairNumber(QString()), 0);
    // A number too large for a qint16 is held at its maximum, 32767.
    EXPECT_EQ(LeadingPairNumber(QStringLiteral("99999")), 32767);
}

}  // namespace
}  // namespace qm
