// Merging a results file into the current event, or opening it over one: board conflicts, format
// mismatches, movement records that cannot be used, warnings and play records.
#include "ResultsFileFixture.h"

#include "program/scoring/Board.h"

#include <algorithm>

namespace qm {
namespace {

// Each test writes one event to bytes, starts another with results of its own, reads the bytes
// into it and checks the lines left on each board. The file has to be made first, since making it
// begins and ends with a new event and would throw away lines already held. Answers to board
// conflicts are queued on the host and answers to message boxes on the prompter, both before the
// read that uses them. The board numbers decide what is asked: a board with lines on both sides
// raises a conflict, while boards on one side alone go through unasked.
class MergeTest : public ResultsFileTest {
protected:
    struct LineSpec {
        int board;
        int ns;
        int ew;
        qint16 score;
    };

    // A file of one pairs section holding the lines, and the live event holding others.
    QByteArray FileOf(const std::vector<LineSpec>& lines)
    {
        // Starting afresh keeps lines from an earlier pass of a test's loop out of the file. The
        // second new event below hands the caller an empty one, so the filed lines can reach it
        // only through a read.
        program.NewEvent();
        Fill(lines);
        QByteArray bytes = Write(38);
        program.NewEvent();
        return bytes;
    }
    void Fill(const std::vector<LineSpec>& lines)
    {
        // The last argument makes the board when the event has none, so the result can be
        // dereferenced at once.
        for (const LineSpec& l : lines)
            Line(BoardOf(*Event().result.Board(l.board, 0, 1, true)), l.ns, l.ew, l.score, QStringLiteral("x"));
    }
    // Gives the NS and EW pair numbers in the order the board stores them. A board that does not
    // exist gives an empty list, the same as a board without lines.
    std::vector<std::pair<int, int>> LinesOf(int board)
    {
        std::vector<std::pair<int, int>> out;
        // Looks the board up without making it, so the check cannot create the board it is asking
        // about.
        const BoardPtr b = Event().result.Board(board, 0, 1, false);
        if (!b)
            return out;
        // Score lines are numbered from 1, so the last one is ScoreLines() itself.
        for (int i = 1; i <= BoardOf(*b).ScoreLines(); ++i)
            out.emplace_back(BoardOf(*b).NSPair(i), BoardOf(*b).EWPair(i));
        return out;
    }
    using Lines = std::vector<std::pair<int, int>>;

    // A file with board 5 played whose numbering across sections differs from the live
    // event's, which holds a line on board 1.
    QByteArray FileOfAnotherNumberingScheme()
    {
        program.NewEvent();
        AddSessions(Event(), {2});
        Line(BoardOf(*Event().result.Board(5, 0, 1, true)), 1, 2, 420, QStringLiteral("x"));
        QByteArray file = Write(23);
        program.NewEvent();
        // Only board 1 is held and only board 5 is filed, so no board conflict arises and the
        // difference in numbering is the one thing asked about.
        Fill({{1, 1, 2, 50}});
        return file;
    }
};

TEST_F(MergeTest, TheModeGivenDecidesWhetherTheCurrentResultsStay)
{
    struct Case {
        ReadMode mode;
        Lines board2;
        QString fileName;
    };
    for (const Case& c : {Case{ReadMode::Open, {}, PathOf(QStringLiteral("event.prs"))},
                          Case{ReadMode::Merge, {{1, 2}}, QStringLiteral("/live.prs")}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const QByteArray file = FileOf({{1, 3, 4, 100}});
        Fill({{2, 1, 2, 50}});
        // Set again on each pass, because the open case changes it.
        host.fileName = QStringLiteral("/live.prs");
        ASSERT_TRUE(Read(file, c.mode));
        EXPECT_EQ(LinesOf(1), (Lines{{3, 4}}));
        EXPECT_EQ(LinesOf(2), c.board2) << "an open replaces the current results whole";
        EXPECT_EQ(host.fileName, c.fileName) << "only an open makes the file current";
    }
}

TEST_F(MergeTest, BoardConflictIsAskedPerBoardUntilTheAnswerIsKept)
{
    // Boards 1 to 3 are held as well, board 4 is only in the file. The first answer serves board 1
    // alone; the second is kept, so it settles board 2 and then board 3 without a question. Board
    // 4 has nothing to conflict with, which leaves two captions for four boards.
    const QByteArray file = FileOf({{1, 3, 4, 100}, {2, 3, 4, 200}, {3, 3, 4, 300}, {4, 3, 4, 400}});
    Fill({{1, 1, 2, 50}, {2, 1, 2, 50}, {3, 1, 2, 50}});
    host.fileName = QStringLiteral("/live.prs");
    host.conflictAnswers = {{BoardConflictAnswer::Overwrite, false}, {BoardConflictAnswer::Overwrite, true}};

    ASSERT_TRUE(Read(file, ReadMode::Merge));

    EXPECT_EQ(host.conflictCaptions,
              (QStringList{"Scores already entered for board 1", "Scores already entered for board 2"}));
    for (int board : {1, 2, 3, 4})
        EXPECT_EQ(LinesOf(board), (Lines{{3, 4}})) << board;
    EXPECT_EQ(host.fileName, "/live.prs") << "a merge keeps the current file";
}

TEST_F(MergeTest, EachAnswerToABoardConflict)
{
    struct Case {
        BoardConflictAnswer::Choice choice;
        Lines lines;
    };
    // The held 1 v. 2 and the filed 3 v. 4 share no pair, so a merge can keep both lines, held one
    // first. Overwrite leaves just the filed line and Ignore just the held one.
    for (const Case& c :
         {Case{BoardConflictAnswer::Merge, {{1, 2}, {3, 4}}}, Case{BoardConflictAnswer::Overwrite, {{3, 4}}},
          Case{BoardConflictAnswer::Ignore, {{1, 2}}}}) {
        SCOPED_TRACE(c.choice);
        const QByteArray file = FileOf({{1, 3, 4, 100}});
        Fill({{1, 1, 2, 50}});
        host.conflictAnswers = {{c.choice, false}};
        ASSERT_TRUE(Read(file, ReadMode::Merge));
        EXPECT_EQ(LinesOf(1), c.lines);
    }
}

TEST_F(MergeTest, ClashingLinesAreWarnedOfInOneBox)
{
    // On both boards the filed 1 v. 3 would give pair 1 a second result beside the held 1 v. 2, so
    // neither filed line is stored.
    const QByteArray file = FileOf({{1, 1, 3, 100}, {2, 1, 3, 100}});
    Fill({{1, 1, 2, 50}, {2, 1, 2, 50}});
    // The answer is kept, so this one entry covers board 2 as well.
    host.conflictAnswers = {{BoardConflictAnswer::Merge, true}};
    t.prompter.expect("File Read Warnings:", MsgAnswer::OK);
    ASSERT_TRUE(Read(file, ReadMode::Merge));
    EXPECT_EQ(LinesOf(1), (Lines{{1, 2}}));
    EXPECT_EQ(LinesOf(2), (Lines{{1, 2}}));
    // Two clashes make two lines with a single break between them, hence a count of 1.
    EXPECT_EQ(t.prompter.last().text.count("\r\n"), 1) << "one line per clash";
}

// A merge asks nothing about lines: a filed line that would give a pair a second result
// on the board is not stored, and the closing message names the board, the pairs and
// every held line it clashes with.
TEST_F(MergeTest, AFiledLineThatWouldGiveAPairTwoResultsIsNamedInTheClosingMessage)
{
    // The filed 1 v. 9 meets pair 1 in the held 1 v. 10 and pair 9 in the held 3 v. 9, so the
    // message names both. The filed 5 v. 6 shares no pair with either and is added after the held
    // lines: one dropped line does not stop the rest of its board.
    const QByteArray file = FileOf({{6, 1, 9, 100}, {6, 5, 6, 200}});
    Fill({{6, 1, 10, 50}, {6, 3, 9, 70}});
    host.conflictAnswers = {{BoardConflictAnswer::Merge, true}};
    t.prompter.expect("File Read Warnings:", MsgAnswer::OK);
    ASSERT_TRUE(Read(file, ReadMode::Merge));
    // Fails if the warning box was expected but not shown.
    t.prompter.verifyDone();
    EXPECT_EQ(LinesOf(6), (Lines{{1, 10}, {3, 9}, {5, 6}}));
    EXPECT_EQ(t.prompter.last().text,
              "Result of 1 v. 9 on board 6 clashes with the results of 1 v. 10 and 3 v. 9 and has not been stored");
}

// A filed line of two pairs the other way round from a held one is the same table's
// result: it replaces the held line as one of the same seats does, without a warning.
TEST_F(MergeTest, AFiledLineOfThePairsTheOtherWayRoundReplacesTheHeldOne)
{
    const QByteArray file = FileOf({{1, 4, 3, 100}});
    Fill({{1, 1, 2, 70}, {1, 3, 4, 50}});
    host.conflictAnswers = {{BoardConflictAnswer::Merge, true}};
    ASSERT_TRUE(Read(file, ReadMode::Merge));
    // Sorted because the test does not fix where the replacing line stands among the others.
    Lines lines = LinesOf(1);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (Lines{{1, 2}, {4, 3}}));
    const cBoard& board = BoardOf(*Event().result.Board(1, 0, 1, false));
    // Finds the line by its NS pair, as its position is not fixed. The comparison above has
    // already made sure that 4 v. 3 is there, so the loop cannot pass by finding nothing. The
    // score must be the filed 100, not the held 50.
    for (int i = 1; i <= board.ScoreLines(); ++i)
        if (board.NSPair(i) == 4)
            EXPECT_EQ(board.NSScore(i), 100);
}

TEST_F(MergeTest, AnotherNumberingSchemeAnsweredNoMergesNothing)
{
    const QByteArray file = FileOfAnotherNumberingScheme();
    // Kept to show that a refused merge leaves the same event object in place, not a new one with
    // equal contents.
    const EventModel* live = &Event();

    // Two boxes come in this order: the question, then, because it is answered No, the refusal
    // giving the same reason.
    t.prompter.expect({"Competition Format Mismatch",
                       "The filed results are for a different competition format: The current competition uses a "
                       "different method for numbering competitors across sections.",
                       MsgAnswer::No});
    t.prompter.expect({"File Read Error",
                       "You cannot merge the filed results into the existing ones.  The current competition uses a "
                       "different method for numbering competitors across sections.",
                       MsgAnswer::OK});
    EXPECT_FALSE(Read(file, ReadMode::Merge));
    EXPECT_EQ(&Event(), live);
    EXPECT_FALSE(Event().result.Board(5, 0, 1, false));
    EXPECT_EQ(Event().competition.NumberOfSections(1), 1);
    EXPECT_EQ(LinesOf(1), (Lines{{1, 2}}));
}

TEST_F(MergeTest, AnotherNumberingSchemeAnsweredYesMergesTheFiledBoards)
{
    const QByteArray file = FileOfAnotherNumberingScheme();

    // Only the caption and the answer are given here; the full wording is checked in the test of
    // the answer No.
    t.prompter.expect("Competition Format Mismatch", MsgAnswer::Yes);
    ASSERT_TRUE(Read(file, ReadMode::Merge));
    EXPECT_TRUE(Event().result.Board(5, 0, 1, false));
    EXPECT_EQ(LinesOf(1), (Lines{{1, 2}}));
}

// A merged file's assigned scores, written under another scoring method than the
// event's, keep their meaning under the event's: an IMP -3 is no 5003 match points.
// One the event's method cannot hold refuses the merge, and the event stays.
TEST_F(MergeTest, AssignedScoresOfAFileScoredAnotherWayKeepTheirMeaning)
{
    const ScoringMethod mp = ScoringMethod::kMatchPoints;
    const ScoringMethod imps = ScoringMethod::kImps;
    const ScoringMethod aggregate = ScoringMethod::kAggregate;
    // One merge from a file scored by one method into an event scored by another. The codes are
    // what the board must hold afterwards, and an empty refusal means that the merge succeeds.
    struct Case {
        ScoringMethod filed;
        std::array<int, 2> assigned;  // under filed
        ScoringMethod held;
        std::array<qint16, 2> codes;
        const char* refusal;
    };
    // The same award has a different code under each method. In these rows -50 becomes 25050 under
    // IMPs and 50 becomes 20050, while under aggregate -30 becomes 20031 and 30 becomes 20030.
    // Copying a code across unchanged would therefore alter the award, and a negative one has no
    // place at match points, so the last row is refused.
    const Case cases[] = {
        {imps, {-30, 30}, aggregate, {20031, 20030}, ""},
        {aggregate, {-50, 50}, imps, {25050, 20050}, ""},
        {imps, {7, 0}, mp, {20007, 20000}, ""},
        {imps, {-3, 3}, mp, {}, "Negative awards not allowed at pairs"},
    };
    // Under IMPs with its IMP method, which a file keeps beside it.
    auto scoreBy = [this](ScoringMethod method) {
        Event().result.SetScoring(method);
        if (method == ScoringMethod::kImps)
            Event().result.SetIMPCalculationMethod(1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assigned[0]);
        program.NewEvent();
        // The method is set before the line is entered, since the award codes below are made for
        // it.
        scoreBy(c.filed);
        Line(BoardOf(*Event().result.Board(1, 0, 1, true)), 3, 4, nsscore::kAwarded, QString(),
             {AwardedScoreToCode(c.filed, c.assigned[0]), AwardedScoreToCode(c.filed, c.assigned[1])});
        const QByteArray file = Write(38);
        program.NewEvent();
        scoreBy(c.held);
        // Holding board 2 keeps board 1 free of conflict and gives a line that must survive both a
        // merge and a refusal.
        Fill({{2, 1, 2, 50}});
        const bool refused = *c.refusal != 0;
        if (refused)
            t.prompter.expect("File Read Error", MsgAnswer::OK);
        EXPECT_EQ(Read(file, ReadMode::Merge), !refused);
        EXPECT_EQ(Event().result.Scoring(), c.held);
        EXPECT_EQ(LinesOf(2), (Lines{{1, 2}}));
        if (refused) {
            // Only the end of the text is compared: the refusal names the board and session and
            // then gives the reason.
            EXPECT_TRUE(t.prompter.last().text.endsWith(
                QStringLiteral("You cannot merge the filed results into the existing ones.  Board 1 of session 1: ")
                + QLatin1String(c.refusal)))
                << t.prompter.last().text.toStdString();
            EXPECT_EQ(LinesOf(1), Lines{});
            continue;
        }
        const BoardPtr board = Event().result.Board(1, 0, 1, false);
        ASSERT_TRUE(board);
        const cScoreLine& line = *BoardOf(*board).ScoreLine(1);
        EXPECT_EQ((std::array<qint16, 2>{line.Award(1), line.Award(2)}), c.codes);
    }
}

TEST_F(MergeTest, IndividualFileIsRefusedByAPairsEventWithoutAsking)
{
    program.NewEvent();
    Event().competition.SetFormat(true, false, 0, 0);
    // Four players make up a line here, unlike the two pairs elsewhere. The assertion stops the
    // test if the line is not stored, as the file would then hold no result.
    ASSERT_EQ(BoardOf(*Event().result.Board(1, 0, 1, true))
                  .AddScore(1, 2, 420, "x", std::array<qint16, 4>{}, false, 3, 4, 1, ""),
              boardcode::kStored);
    const QByteArray file = Write(38);
    program.NewEvent();
    Fill({{1, 1, 2, 50}});

    // The error is the only box queued: this difference cannot be accepted with a Yes, as another
    // numbering scheme can.
    t.prompter.expect({"File Read Error",
                       "You cannot merge the filed results into the existing ones.  The current competition is a "
                       "pairs competition, not an individual.",
                       MsgAnswer::OK});
    EXPECT_FALSE(Read(file, ReadMode::Merge));
    EXPECT_FALSE(Event().competition.Individual());
    EXPECT_EQ(LinesOf(1), (Lines{{1, 2}}));
}

TEST_F(MergeTest, SectionWithoutAUsableMovementIsRefused)
{
    program.NewEvent();
    Event().competition.SetUniqueNumbersAcrossSections(false);
    Event().competition.MakeSureSectionExists(1, 2);  // two sections, neither with a movement
    const QByteArray file = Write(38);
    program.NewEvent();

    t.prompter.expect(
        {"File Read Error", "File does not contain full movement cards for all sections/sessions.", MsgAnswer::OK});
    EXPECT_FALSE(Read(file, ReadMode::Merge));
    // The file has two sections, so a count of 1 shows that its layout was not taken over.
    EXPECT_EQ(Event().competition.NumberOfSections(1), 1);
}

TEST_F(MergeTest, MergedPlayRecordsKeepThoseAlreadyHeld)
{
    // These go in before the file is written, so that it carries them. The first has the same four
    // numbers as the record held later, and the held text wins; the second matches no held record
    // and is added.
    HoldPlays({{1, 0, 1, 1, "filed"}, {1, 0, 2, 1, "new"}});
    const QByteArray file = FileOf({{1, 3, 4, 100}});
    HoldPlays({{1, 0, 1, 1, "held"}});
    Fill({{2, 1, 2, 50}});
    ASSERT_TRUE(Read(file, ReadMode::Merge));
    EXPECT_EQ(plays.Records(), (std::vector<cLinData>{{1, 0, 1, 1, "held"}, {1, 0, 2, 1, "new"}}));
    EXPECT_EQ(LinesOf(1), (Lines{{3, 4}}));
    EXPECT_EQ(LinesOf(2), (Lines{{1, 2}}));
}

}  // namespace
}  // namespace qm
