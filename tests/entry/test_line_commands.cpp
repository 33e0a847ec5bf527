// The result list's line commands without widgets: the pop-up's items for a row,
// delete, negate, the two swaps, a forced board box and moving a line.

#include "EntryFixture.h"

#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/ScoreCodes.h"
#include "tests/support/FakeMovement.h"

#include <array>
#include <optional>

namespace qm {
namespace {

struct ScriptedBoxes : BoxChooser {
    // Stays in force for every later question until a test changes it. Left empty it means that
    // the box question was cancelled.
    std::optional<BoxChoice> answer;
    std::vector<BoxChoiceRequest> asked;
    std::optional<BoxChoice> ChooseBox(const BoxChoiceRequest& request) override
    {
        asked.push_back(request);
        return answer;
    }
};

class LineCommands : public EntryFixture {
protected:
    // The services must be complete before the controller is built from them, so a test sets its
    // store before calling this. Each call replaces the controller, which leaves references from
    // an earlier call dangling.
    EntryController& OpenAt(int board)
    {
        EntryServices s = Services();
        s.prompter = &t.prompter;
        s.boxes = &boxes;
        s.store = store;
        entry = std::make_unique<EntryController>(s);
        entry->Load();
        entry->Initialise(0);
        entry->SetBoardNo(board, false);
        return *entry;
    }
    // The row showing the line of this North-South competitor.
    int RowOf(const QString& ns) const
    {
        // Row 0 is the heading, so the line at index 0 is shown in row 1.
        for (size_t i = 0; i < entry->Lines.size(); ++i)
            if (entry->Lines[i].OriginalNS == ns)
                return static_cast<int>(i) + 1;
        // The test is marked as failed but carries on, with the heading row as the answer.
        ADD_FAILURE() << "no line for " << ns.toStdString();
        return 0;
    }
    // Writes to the board itself, past the controller and its line store, so a store that refuses
    // lines does not affect the preparation. A failed ASSERT_EQ leaves only this helper, not the
    // calling test.
    void StoreWithLead(int board, int ns, int ew, int score, const QString& contract, const QString& lead, int box = 0)
    {
        ASSERT_EQ(Board(board, box).AddScore(ns, ew, static_cast<qint16>(score), contract, {}, true, 0, 0, 0, lead), 0);
    }
    // Returns nullptr for a board on which nothing was ever stored. A board emptied by a deletion
    // is still found, with 0 lines, so tests check for these two outcomes differently.
    cBoard* Stored(int board, int box = 0) { return BoardIn(*event.env.results, board, box, 1, false); }

    ScriptedBoxes boxes;
    // Stays null unless a test supplies a store, and is read only when OpenAt runs.
    EntryLineStore* store = nullptr;
};

// Stores as the board does, but refuses every line on box 1 as a pair that has played.
struct RefusingBoxOne : BoardLineStore {
    qint32 AddScoreInformingWirelessSystem(cBoard& board, int ns, int ew, qint16 score, const QString& description,
                                           std::span<const qint16> awards, int south, int west,
                                           const QString& lead) override
    {
        // Code 2 is what the controller reports as a pair having already played the board. Other
        // boxes go to the normal store, so a refused line can still be put back on box 0.
        if (board.boxNo == 1)
            return 2;
        return BoardLineStore::AddScoreInformingWirelessSystem(board, ns, ew, score, description, awards, south, west,
                                                               lead);
    }
};

// ---- The pop-up's items ----

TEST_F(LineCommands, ThePopUpOffersWhatTheRowAllows)
{
    Store(1, 3, 5, 420, "4S= N");
    Store(1, 7, 8, 100, "3NT= N");
    event.result.SetSortOrder(1);  // entry order, no movement: the move items show
    EntryController& e = OpenAt(1);
    ASSERT_EQ(Shown(), (QStringList{"3 v 5*", "7 v 8*"}));

    // Row 0 is the heading: the menu opens there too, but without a line to act on.
    const EntryLineMenu heading = e.ShowLineMenu(0);
    EXPECT_FALSE(heading.onLine);
    EXPECT_FALSE(heading.sortedByPair);

    const EntryLineMenu first = e.ShowLineMenu(1);
    EXPECT_TRUE(first.onLine && first.deleteEnabled && first.swapEnabled && first.moveShown);
    // The first line cannot go up and the last cannot go down; with two lines each of them has
    // just one direction open.
    EXPECT_FALSE(first.moveUpEnabled);
    EXPECT_TRUE(first.moveDownEnabled);
    EXPECT_EQ(e.CurrentRow, 1);
    const EntryLineMenu last = e.ShowLineMenu(2);
    EXPECT_TRUE(last.moveUpEnabled);
    EXPECT_FALSE(last.moveDownEnabled);
    // Row 3 is the blank row after the two stored lines, so there is nothing to delete or move.
    const EntryLineMenu blank = e.ShowLineMenu(3);
    EXPECT_FALSE(blank.deleteEnabled || blank.moveUpEnabled || blank.moveDownEnabled);

    // Move Up on the second line puts it first.
    e.ShowLineMenu(2);
    e.mnuMoveUp_Click();
    EXPECT_EQ(Shown(), (QStringList{"7 v 8*", "3 v 5*"}));
    e.ShowLineMenu(1);
    e.mnuMoveDown_Click();
    EXPECT_EQ(Shown(), (QStringList{"3 v 5*", "7 v 8*"}));

    // Sorted by NS pair: ticked, and no move items.
    e.mnuSorted_Click();
    // Sort order 0 is by NS pair and 1 is entry order. Moving a line by hand has a meaning only in
    // entry order, so the move items disappear here.
    EXPECT_EQ(event.result.SortOrder(), 0);
    const EntryLineMenu sorted = e.ShowLineMenu(1);
    EXPECT_TRUE(sorted.sortedByPair);
    EXPECT_FALSE(sorted.moveShown);
    EXPECT_TRUE(e.ShowLineMenu(0).sortedByPair);

    // In a forced Mitchell the two sides are numbered apart, so North-South 5 and East-West 5 are
    // different pairs and swapping is not offered.
    event.competition.SetForcedMitchell(true);
    EXPECT_FALSE(e.ShowLineMenu(1).swapEnabled);
}

// ---- Delete ----

TEST_F(LineCommands, DeleteAsksWithTheCompetitorsAndDeletesOnYes)
{
    Store(1, 3, 5, 420, "4S= N");
    EntryController& e = OpenAt(1);
    e.ShowLineMenu(RowOf("3"));
    t.prompter.expect("Delete Score", "Delete result of 3 v. 5?", MsgAnswer::No);
    e.mnuDeleteScore_Click();
    EXPECT_EQ(Stored(1)->ScoreLines(), 1);
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::Question);

    // The row is still the current one after the answer No, so the second click needs no new
    // ShowLineMenu.
    t.prompter.expect("Delete Score", "Delete result of 3 v. 5?", MsgAnswer::Yes);
    e.mnuDeleteScore_Click();
    EXPECT_EQ(Stored(1)->ScoreLines(), 0);
    EXPECT_EQ(heard.calls.count("resultsChanged"), 1);
    EXPECT_EQ(Shown(), QStringList{});

    // A line not stored is not deleted and asks nothing.
    e.ShowLineMenu(1);
    e.mnuDeleteScore_Click();
}

TEST_F(LineCommands, DeleteInAnIndividualEventNamesBothPlayersOfEachSide)
{
    event.competition.SetFormat(true, false, 0, 0);
    // The board takes North and East first, and South and West after the flag. Here 1 and 2 sit
    // North-South and 3 and 4 East-West, hence "1&2 v. 3&4" in the question.
    ASSERT_EQ(Board(1).AddScore(1, 3, 420, "4S= N", {}, true, 2, 4, 0, QString()), 0);
    EntryController& e = OpenAt(1);
    e.ShowLineMenu(RowOf("1"));
    t.prompter.expect("Delete Score", "Delete result of 1&2 v. 3&4?", MsgAnswer::Yes);
    e.mnuDeleteScore_Click();
    EXPECT_EQ(Stored(1)->ScoreLines(), 0);
}

// ---- Negate ----

TEST_F(LineCommands, NegateTurnsAStoredScoreRoundAndKeepsTheLead)
{
    // Three kinds of line share the board: a played contract with a lead, a pass and an awarded
    // score. Only the first may change.
    StoreWithLead(1, 3, 5, 420, "4S= N", "SA");
    Store(1, 7, 8, 0, "P");
    const std::array<qint16, 2> average{10151, 10151};
    ASSERT_EQ(Board(1).AddScore(9, 10, -102, "A", average, true, 0, 0, 0, QString()), 0);
    EntryController& e = OpenAt(1);

    e.ShowLineMenu(RowOf("3"));
    e.mnuNegate_Click();
    cBoard& board = *Stored(1);
    // The line is looked up by its pair, so the checks do not depend on where the rewritten line
    // stands on the board.
    const int line = board.ScoreLineContaining(3, false);
    EXPECT_EQ(board.NSScore(line), -420);
    // The contract is dropped because 4S made by North cannot give -420. The lead is still true
    // and stays, and the count of 3 below shows that the line was replaced, not added again.
    EXPECT_EQ(board.ContractInformation(line), "");
    EXPECT_EQ(board.LeadCard(line), "SA");
    EXPECT_EQ(board.ScoreLines(), 3);

    // A pass is left alone, without a word.
    e.ShowLineMenu(RowOf("7"));
    e.mnuNegate_Click();
    EXPECT_EQ(board.NSScore(board.ScoreLineContaining(7, false)), 0);

    t.prompter.expect("Awarded Score or No Score", "Cannot negate awarded scores or no plays.", MsgAnswer::OK);
    e.ShowLineMenu(RowOf("9"));
    e.mnuNegate_Click();
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(board.NSScore(board.ScoreLineContaining(9, false)), -102);
}

TEST_F(LineCommands, NegateOnATypedLineMovesTheEwScoreToNsAndKeepsTheOtherCells)
{
    EntryController& e = OpenAt(1);
    const int row = 1;
    e.grid.SetCellText(row, e.columns.NSCol, "3");
    e.grid.SetCellText(row, e.columns.EWCol, "5");
    // The score is typed in the EW column and nothing is stored yet. Negating therefore moves 620
    // between the cells and leaves the sign alone.
    e.grid.SetCellText(row, e.columns.EWScoreCol, "620");
    e.ShowLineMenu(row);
    e.mnuNegate_Click();
    EXPECT_EQ(e.grid.CellText(row, e.columns.NSScoreCol), "620");
    EXPECT_EQ(e.grid.CellText(row, e.columns.EWScoreCol), "");
    EXPECT_EQ(e.grid.CellText(row, e.columns.NSCol), "3");
    EXPECT_EQ(e.grid.CellText(row, e.columns.EWCol), "5");
    EXPECT_TRUE(e.editorVisible);  // back on the line being typed
    EXPECT_EQ(Stored(1), nullptr);
}

// ---- Swaps ----

TEST_F(LineCommands, SwapStoresTheSwappedLineInPlaceOfTheOld)
{
    struct Case {
        bool keepScoreColumn;
        int nsScore;
        const char* contract;
    };
    // Both commands turn 3 v 5 into 5 v 3. With the score column kept, 420 and the contract stay,
    // so pair 5 now has the 420. Otherwise the score moves with the pairs, which stores -420 for
    // North-South and no contract.
    for (const Case& c : {Case{true, 420, "4S= N"}, Case{false, -420, ""}}) {
        SCOPED_TRACE(c.keepScoreColumn);
        // Clears the line left by the previous pass, so that the count of 1 below proves the old
        // line was replaced.
        event.result.DeleteBoard(1, 0, true);
        Store(1, 3, 5, 420, "4S= N");
        EntryController& e = OpenAt(1);
        e.ShowLineMenu(RowOf("3"));
        if (c.keepScoreColumn)
            e.mnuSwap_Click();
        else
            e.mnuSwapAndMove_Click();
        cBoard& board = *Stored(1);
        ASSERT_EQ(board.ScoreLines(), 1);
        EXPECT_EQ(board.NSPair(1), 5);
        EXPECT_EQ(board.EWPair(1), 3);
        EXPECT_EQ(board.NSScore(1), c.nsScore);
        EXPECT_EQ(board.ContractInformation(1), c.contract);
    }
}

// ---- A forced box ----

TEST_F(LineCommands, TheBoxQuestionOffersTheBoxesInUseAndOneMore)
{
    Store(1, 3, 5, 420, "4S= N");
    EntryController& e = OpenAt(1);
    BoxChoiceRequest request = e.BoxRequestFor(e.Lines[0]);
    // Box 0 is shown as "default" and box 1 as "A". Only box 0 is in use, so one further box is
    // offered, and it is preselected because the line is already on box 0.
    EXPECT_EQ(request.items, (QStringList{"default", "A"}));
    EXPECT_EQ(request.boxes, (std::vector<int>{0, 1}));
    EXPECT_EQ(request.selected, 1);
    EXPECT_EQ(request.prompt, "Board box for 3 v. 5:");
    EXPECT_FALSE(request.applyToAll);  // sorted by NS pair

    // With box A in use: "B" too, and a box-A line preselects "default".
    Store(1, 7, 8, 100, "3NT= N", 1);
    // The new line was stored behind the controller's back, so its list must be refreshed before
    // RowOf can find pair 7.
    e.UpdateSummary(false);
    request = e.BoxRequestFor(e.Lines[static_cast<size_t>(RowOf("7") - 1)]);
    EXPECT_EQ(request.items, (QStringList{"default", "A", "B"}));
    EXPECT_EQ(request.selected, 0);
    event.result.SetSortOrder(1);
    EXPECT_TRUE(e.BoxRequestFor(e.Lines[0]).applyToAll);
}

// Z is the last box a results file holds: with a line in box Z, no box past it is
// offered.
TEST_F(LineCommands, TheBoxQuestionOffersNoBoxPastZ)
{
    Store(1, 3, 5, 420, "4S= N", 26);
    EntryController& e = OpenAt(1);
    const BoxChoiceRequest request = e.BoxRequestFor(e.Lines[0]);
    // With "default" at index 0, each letter's index equals its box number: Y is 25 and Z is 26.
    // The list runs through every box up to the highest in use, even though only Z holds a line.
    EXPECT_EQ(request.items.mid(25), (QStringList{"Y", "Z"}));
    EXPECT_EQ(request.boxes.back(), 26);
}

TEST_F(LineCommands, AForcedBoxMovesTheLineWithItsLead)
{
    StoreWithLead(1, 3, 5, 420, "4S= N", "SA");
    EntryController& e = OpenAt(1);
    e.ShowLineMenu(RowOf("3"));
    // Box 1, for this line alone; the second value asks for the later lines to be moved as well.
    boxes.answer = BoxChoice{1, false};
    e.mnuChangeBox_Click();
    ASSERT_EQ(boxes.asked.size(), 1u);
    // The old board is still found but holds no line, which shows that the line was moved and not
    // copied.
    EXPECT_EQ(Stored(1)->ScoreLines(), 0);
    cBoard* moved = Stored(1, 1);
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(moved->ScoreLines(), 1);
    EXPECT_EQ(moved->NSPair(1), 3);
    EXPECT_EQ(moved->NSScore(1), 420);
    EXPECT_EQ(moved->LeadCard(1), "SA");

    // Cancelled: nothing moves.
    boxes.answer.reset();
    e.ShowLineMenu(RowOf("3"));
    e.mnuChangeBox_Click();
    EXPECT_EQ(Stored(1, 1)->ScoreLines(), 1);
}

TEST_F(LineCommands, ALineThatCannotBeStoredOnItsNewBoxGoesBackToItsOldBox)
{
    RefusingBoxOne refusing;
    // Must be set before OpenAt, which hands the pointer to the controller.
    store = &refusing;
    StoreWithLead(1, 3, 5, 420, "4S= N", "SA");
    EntryController& e = OpenAt(1);
    e.ShowLineMenu(RowOf("3"));
    boxes.answer = BoxChoice{1, false};
    e.mnuChangeBox_Click();
    // After the refusal the line must be complete on box 0 again, with opponents, score and lead,
    // or a failed move would lose a result. The reason is left in ErrorMessage.
    ASSERT_NE(Stored(1), nullptr);
    ASSERT_EQ(Stored(1)->ScoreLines(), 1);
    EXPECT_EQ(Stored(1)->EWPair(1), 5);
    EXPECT_EQ(Stored(1)->NSScore(1), 420);
    EXPECT_EQ(Stored(1)->LeadCard(1), "SA");
    EXPECT_EQ(e.ErrorMessage, "Pair 3 has already played this board");
}

TEST_F(LineCommands, ApplyToAllMovesEveryLaterStoredLine)
{
    // Entry order is needed because moving all later lines is offered only then.
    event.result.SetSortOrder(1);
    Store(1, 1, 2, 420, "4S= N");
    Store(1, 3, 4, 100, "3NT= N");
    Store(1, 5, 6, 50, "");
    EntryController& e = OpenAt(1);
    e.ShowLineMenu(RowOf("3"));
    // The move starts at the chosen line: 3 v 4 and 5 v 6 go to box 1, while 1 v 2 stands before
    // it and stays. That leaves one line on box 0 and two on box 1.
    boxes.answer = BoxChoice{1, true};
    e.mnuChangeBox_Click();
    EXPECT_EQ(Stored(1)->ScoreLines(), 1);
    EXPECT_EQ(Stored(1)->NSPair(1), 1);
    ASSERT_NE(Stored(1, 1), nullptr);
    EXPECT_EQ(Stored(1, 1)->ScoreLines(), 2);
}

}  // namespace
}  // namespace qm
