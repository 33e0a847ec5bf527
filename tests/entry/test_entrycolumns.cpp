// The entry list's columns, headings and line cells, and the text of a score.
#include "program/entry/CellCommit.h"
#include "program/entry/EntryColumns.h"
#include "program/entry/ScoreText.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/TextFilters.h"
#include "program/scoring/ResultEntryData.h"

#include <map>
#include <utility>

#include <gtest/gtest.h>

namespace qm {
namespace {

// Checks the entry list's column layout, line text and cell commits against literal values, with
// no window or stored event. ArrangeEntryColumns turns four flags into an EntryColumns, and the
// tests then ask it for headings, widths, names and the meaning of a line's cells. Later tests
// keep the cells in a MapGrid; CellCommitTest passes typed text to CommitCellText with its
// columns, grid and parser, then looks at both the returned CellCommit and the row left behind.
// Commits within one test build on the cells of earlier ones, so their order matters.
TEST(EntryColumns, PairsWithOneBoxAndNoLeads)
{
    const EntryColumns c = ArrangeEntryColumns({false, false, false, false});
    EXPECT_EQ(c.Count, 7);
    EXPECT_EQ(c.Headings(ScoringMethod::kMatchPoints),
              (QStringList{"NS", "EW", "Result", "NS Score", "EW Score", "NS Points", "EW Points"}));
    // A column that is left out has index -1, so an optional index has to be tested before it is
    // used to reach a cell.
    EXPECT_EQ(c.BoxCol, -1);
    EXPECT_EQ(c.LeadCol, -1);
    EXPECT_EQ(c.Width(c.NSCol), 600);
    EXPECT_EQ(c.Width(c.ResultCol), 960);
    EXPECT_EQ(c.Alignment(c.ResultCol), kAlignGeneral);
}

TEST(EntryColumns, IndividualWithBoxesLeadsAndWestFirst)
{
    // The first flag splits each pair into two player columns, the second puts W before E, and the
    // last two add Box and Lead: 7 + 2 + 2 = 11. The extra low bits 0x5 must not hide the 0x10000
    // bit.
    const EntryColumns c = ArrangeEntryColumns({true, WestBeforeEast(0x10000 | 0x5), true, true});
    EXPECT_EQ(c.Count, 11);
    EXPECT_EQ(c.Headings(ScoringMethod::kMatchPoints), (QStringList{"Box", "N", "S", "W", "E", "Result", "Lead",
                                                                    "NS Score", "EW Score", "NS Points", "EW Points"}));
    EXPECT_EQ(c.Width(c.LeadCol), 800);
    EXPECT_EQ(c.Alignment(c.LeadCol), kAlignCentreCentre);
    EXPECT_FALSE(WestBeforeEast(0x20000));

    // Without the second flag E comes before W; only the two player columns are added, so 7 + 2 =
    // 9.
    const EntryColumns eastFirst = ArrangeEntryColumns({true, false, false, false});
    EXPECT_EQ(eastFirst.Count, 9);
    EXPECT_EQ(eastFirst.Headings(ScoringMethod::kMatchPoints).mid(0, 4), (QStringList{"N", "S", "E", "W"}));
}

TEST(EntryColumns, ThePointsHeadingsFollowTheScoringWheneverTheColumnsAreArranged)
{
    // One arrangement serves all three calls: the scoring method is given to Headings, not fixed
    // when the columns are arranged.
    const EntryColumns c = ArrangeEntryColumns({false, false, false, false});
    const QStringList imps = c.Headings(ScoringMethod::kImps);
    EXPECT_EQ(imps[c.NSPointsCol], QStringLiteral("NS IMP"));
    EXPECT_EQ(imps[c.EWPointsCol], QStringLiteral("EW IMP"));
    EXPECT_EQ(c.Headings(ScoringMethod::kAggregate)[c.NSPointsCol], QStringLiteral("NS Points"));
}

TEST(EntryColumns, LineCellsShowTheRecord)
{
    cResultEntryData line;
    line.setBoxNo(2);
    line.OriginalNS = QStringLiteral("3");
    line.OriginalEW = QStringLiteral("4");
    line.SetOriginalContract(QStringLiteral("4S= N"));
    // The lead goes in suit first and is shown card first, so HK reads KH in the line's cells.
    line.SetLeadString(QStringLiteral("HK"));
    line.OriginalNSScore = QStringLiteral("420");
    line.OriginalNSPts = QStringLiteral("6");
    line.OriginalEWPts = QStringLiteral("2");
    const EntryColumns c = ArrangeEntryColumns({false, false, true, true});
    // The EW score was never set, so its cell stays empty; it is not worked out from the 420 for
    // NS.
    EXPECT_EQ(c.LineCells(line), (QStringList{"B", "3", "4", "4S= N", "KH", "420", "", "6", "2"}));

    // Box letters have no zero digit: 0 is blank, 26 is still the single letter Z, and 27 = 1 x 26
    // + 1 gives AA.
    for (const auto& [box, letters] : {std::pair{0, ""}, std::pair{1, "A"}, std::pair{26, "Z"}, std::pair{27, "AA"}}) {
        line.setBoxNo(static_cast<qint16>(box));
        EXPECT_EQ(c.LineCells(line)[0], QString::fromLatin1(letters)) << box;
    }
}

TEST(EntryColumns, ScoreAsText)
{
    // A special score code wins over the text passed with it, so the x is ignored; for an ordinary
    // score such as 620 a text of its own wins over the number.
    EXPECT_EQ(ScoreAsText(nsscore::kNotPlayedToo, QStringLiteral("x")), QStringLiteral("Not Played"));
    EXPECT_EQ(ScoreAsText(nsscore::kNotPlayed, QString()), QStringLiteral("Not Played"));
    EXPECT_EQ(ScoreAsText(nsscore::kAwarded, QString()), QStringLiteral("Awarded Scores"));
    EXPECT_EQ(ScoreAsText(0, QStringLiteral("P")), QStringLiteral("Passed Out"));
    EXPECT_EQ(ScoreAsText(620, QString()), QStringLiteral("620"));
    EXPECT_EQ(ScoreAsText(-620, QString()), QStringLiteral("-620"));
    EXPECT_EQ(ScoreAsText(620, QStringLiteral("4S=")), QStringLiteral("4S="));
}

// Holds only the cells that were written, keyed by row and then column, so a test can start from
// an empty list without sizing it.
struct MapGrid : GridCells {
    std::map<std::pair<int, int>, QString> cells;
    QString CellText(int row, int column) const override
    {
        // Uses find because the method is const and operator[] would insert a missing cell; a cell
        // never written reads as an empty string.
        auto it = cells.find({row, column});
        return it == cells.end() ? QString() : it->second;
    }
    void SetCellText(int row, int column, const QString& text) override { cells[{row, column}] = text; }
};

TEST(EntryColumns, TheLineReadersTurnEastWestScoresRound)
{
    const EntryColumns c = ArrangeEntryColumns({false, false, false, false});
    MapGrid grid;
    EXPECT_EQ(c.LineResultText(grid, 1), QString());
    grid.SetCellText(1, c.EWScoreCol, QStringLiteral(" 420 "));
    // LineResultText trims the blanks before turning the score to the NS side, where
    // LineNSScoreText takes the cell as it stands.
    EXPECT_EQ(c.LineResultText(grid, 1), QStringLiteral("-420"));
    EXPECT_EQ(c.LineNSScoreText(grid, 1), QString());  // blanks: not digits only
    grid.SetCellText(1, c.EWScoreCol, QStringLiteral("420"));
    EXPECT_EQ(c.LineNSScoreText(grid, 1), QStringLiteral("-420"));
    grid.SetCellText(1, c.EWScoreCol, QStringLiteral("A"));
    EXPECT_EQ(c.LineResultText(grid, 1), QString());
    // The A is still in the EW score cell, so this also shows that the NS score is read first; the
    // Result text set below comes before both.
    grid.SetCellText(1, c.NSScoreCol, QStringLiteral("100"));
    EXPECT_EQ(c.LineResultText(grid, 1), QStringLiteral("100"));
    EXPECT_EQ(c.LineNSScoreText(grid, 1), QStringLiteral("100"));
    grid.SetCellText(1, c.ResultCol, QStringLiteral("2H+1 N"));
    EXPECT_EQ(c.LineResultText(grid, 1), QStringLiteral("2H+1 N"));

    // The sign is switched as text: a leading minus is added or removed, and text that is no
    // number comes back unchanged.
    EXPECT_EQ(NegateText(QStringLiteral("420")), QStringLiteral("-420"));
    EXPECT_EQ(NegateText(QStringLiteral("-420")), QStringLiteral("420"));
    EXPECT_EQ(NegateText(QStringLiteral("4S=")), QStringLiteral("4S="));
}

TEST(EntryColumns, ColumnNamesAndAverageCodes)
{
    const EntryColumns pairs = ArrangeEntryColumns({false, false, true, false});
    EXPECT_EQ(pairs.ColumnName(pairs.NSCol), QStringLiteral("NS"));
    EXPECT_EQ(pairs.ColumnName(pairs.EWCol), QStringLiteral("EW"));
    // Only competitor columns have a name here; Box and Result give an empty string.
    EXPECT_EQ(pairs.ColumnName(pairs.BoxCol), QString());
    const EntryColumns four = ArrangeEntryColumns({true, true, false, false});
    EXPECT_EQ(four.ColumnName(four.WestCol), QStringLiteral("West"));
    EXPECT_EQ(four.ColumnName(four.SouthCol), QStringLiteral("South"));
    EXPECT_EQ(four.ColumnName(four.ResultCol), QString());

    // The first four flags match the four codes in order, but the last one decides whether the
    // third and fourth count: here both are true and still give kDidNotPlay.
    EXPECT_EQ(AverageAwardCodes(true, false, true, true, false),
              (std::array<qint16, 4>{award::kAverage, award::kDidNotPlay, award::kDidNotPlay, award::kDidNotPlay}));
    EXPECT_EQ(AverageAwardCodes(true, true, false, true, true),
              (std::array<qint16, 4>{award::kAverage, award::kAverage, award::kDidNotPlay, award::kAverage}));
}

// ---- Committing a cell -------------------------------------------------------------

class CellCommitTest : public ::testing::Test {
protected:
    // Commits to row 1. Line type 2 is the blank line and 0 a stored one; a missing competitor is
    // reported with type 1 but not with 2.
    CellCommit Commit(int column, const char* text, int lineType = 2)
    {
        return CommitCellText(grid, c, 1, column, QString::fromLatin1(text), lineType, parser);
    }
    // Reads every column up to Count, so cells never written appear as empty strings and stray
    // writes show up in the comparison.
    QStringList Row() const
    {
        QStringList cells;
        for (int column = 0; column < c.Count; ++column)
            cells << grid.CellText(1, column);
        return cells;
    }

    // Not const, since a test may arrange the columns anew; Commit and Row follow whatever is held
    // here.
    EntryColumns c = ArrangeEntryColumns({false, false, false, false});
    MapGrid grid;
    ScoreTextParser parser;
};

TEST_F(CellCommitTest, ResultsFillTheirCells)
{
    EXPECT_EQ(Commit(c.NSCol, "3").outcome, CommitOutcome::NoResult);  // the blank line: no message yet
    EXPECT_EQ(Commit(c.EWCol, "4").outcome, CommitOutcome::NoResult);
    const CellCommit ew = Commit(c.EWScoreCol, "420");
    EXPECT_EQ(ew.outcome, CommitOutcome::ReadyToCheck);
    EXPECT_TRUE(ew.changed);
    // The typed 420 stays positive in its own cell; only LineResultText gives it as -420, seen
    // from NS.
    EXPECT_EQ(Row(), (QStringList{"3", "4", "", "", "420", "", ""}));
    EXPECT_EQ(c.LineResultText(grid, 1), QStringLiteral("-420"));

    EXPECT_EQ(Commit(c.ResultCol, "P").outcome, CommitOutcome::ReadyToCheck);
    // A pass writes 0 to both score cells, replacing the 420, whereas Not Played below leaves them
    // empty.
    EXPECT_EQ(Row(), (QStringList{"3", "4", "Passed Out", "0", "0", "", ""}));
    EXPECT_EQ(Commit(c.ResultCol, "passed out").outcome, CommitOutcome::Nothing);  // the same text in other case

    EXPECT_EQ(Commit(c.ResultCol, "X").outcome, CommitOutcome::ReadyToCheck);
    EXPECT_EQ(Row(), (QStringList{"3", "4", "Not Played", "", "", "", ""}));

    EXPECT_EQ(Commit(c.ResultCol, "4SN=").outcome, CommitOutcome::ReadyToCheck);
    // The typed 4SN= is rewritten with the declarer last, and its score is filled in on the
    // declarer's side: 4 x 30 + 300 = 420.
    EXPECT_EQ(Row().mid(2, 3), (QStringList{"4S= N", "420", ""}));

    const CellCommit illegal = Commit(c.NSScoreCol, "425");
    EXPECT_EQ(illegal.outcome, CommitOutcome::IllegalResult);
    EXPECT_EQ(illegal.message, QStringLiteral("Illegal or incomplete result: A score is a multiple of 10"));
    EXPECT_EQ(illegal.messageColumn, c.NSScoreCol);  // refused where it was typed
    // A refused text leaves the whole result as it was, not just the cell it was typed in.
    EXPECT_EQ(Row().mid(2, 3), (QStringList{"4S= N", "420", ""}));
}

TEST_F(CellCommitTest, EmptyingCells)
{
    for (const char* text : {"3", "4"})
        Commit(text[0] == '3' ? c.NSCol : c.EWCol, text);
    Commit(c.ResultCol, "4SN=");
    // A stored line keeps its competitor.
    EXPECT_EQ(Commit(c.NSCol, " ", 0).outcome, CommitOutcome::Nothing);
    // A lone blank counts as emptying the cell, and the old number stays in place.
    EXPECT_EQ(grid.CellText(1, c.NSCol), QStringLiteral("3"));
    // Emptying a score of a stored line empties its whole result.
    EXPECT_EQ(Commit(c.NSScoreCol, "", 0).outcome, CommitOutcome::ReadyToCheck);
    EXPECT_EQ(Row(), (QStringList{"3", "4", "", "", "", "", ""}));
    EXPECT_EQ(Commit(c.NSScoreCol, "", 0).outcome, CommitOutcome::Nothing);  // nothing left to empty
}

TEST_F(CellCommitTest, AMissingCompetitorIsNamedOutsideTheBlankLine)
{
    Commit(c.NSCol, "3", 1);
    const CellCommit missing = Commit(c.ResultCol, "4SN=", 1);
    // The outcome is Nothing although a message is set, so the message has to be looked at
    // separately from the outcome.
    EXPECT_EQ(missing.outcome, CommitOutcome::Nothing);
    EXPECT_EQ(missing.message, QStringLiteral("EW not specified"));
    EXPECT_EQ(missing.messageColumn, c.EWCol);

    c = ArrangeEntryColumns({true, false, false, false});
    // Cells are keyed by column index, and the four-player layout moves Result from 2 to 4, so old
    // cells would be read under the wrong columns.
    grid.cells.clear();
    Commit(c.NSCol, "1", 1);
    Commit(c.EWCol, "2", 1);
    // South and West are both blank here, and South is the one named.
    const CellCommit south = Commit(c.ResultCol, "P", 1);
    EXPECT_EQ(south.message, QStringLiteral("South not specified"));
    EXPECT_EQ(south.messageColumn, c.SouthCol);
}

}  // namespace
}  // namespace qm
