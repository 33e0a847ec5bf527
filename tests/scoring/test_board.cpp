/*
 * Checks a board's result lines from entry to file: adding, replacing and deleting results, what
 * happens when a result shares competitors with other lines, rounds not played, reading and
 * writing records, and the keys of expected results. A test makes a board in the fixture's
 * results, enters lines with Add or AddScore, and compares the return code and the whole list of
 * lines with what it expects. Questions to the director are scripted, so the expected question and
 * its answer must be queued before the call that asks. Lines are numbered from 1. Boards stay in
 * the shared results, so a test that loops over cases clears them or takes a new board number.
 */
#include "program/scoring/Board.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/competition/CompetitorMap.h"
#include "program/foundation/Archive.h"
#include "program/foundation/Registry.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Trace.h"
#include "tests/scoring/ScoringFixture.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/Teams.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <optional>

namespace qm {
namespace {

using BoardTest = ScoringFixture;

// The pairs in the board's present order, so comparing the result checks the number of lines and
// their places as well as the numbers.
std::vector<std::pair<int, int>> Pairs(const cBoard& board)
{
    std::vector<std::pair<int, int>> pairs;
    for (int i = 1; i <= board.ScoreLines(); ++i)
        pairs.emplace_back(board.ScoreLine(i)->NS(), board.ScoreLine(i)->EW);
    return pairs;
}

// ---- Adding results ----------------------------------------------------------------

TEST_F(BoardTest, SameCompetitorsReplaceOrAreIgnored)
{
    cBoard& board = MakeBoard(1);
    EXPECT_EQ(Add(board, 3, 5, 420, QStringLiteral("4SN=")), boardcode::kStored);
    // The same two pairs on the same sides are the same table, so the line is overwritten without
    // a question.
    EXPECT_EQ(Add(board, 3, 5, 450, QStringLiteral("4SN+1")), boardcode::kStored);
    ASSERT_EQ(board.ScoreLines(), 1);
    EXPECT_EQ(board.ScoreLine(1)->NSScore(), 450);
    EXPECT_EQ(board.ScoreLine(1)->ContractEtc, QStringLiteral("4SN+1"));
    EXPECT_FALSE(board.ScoreLine(1)->IsNew);
    EXPECT_EQ(board.ScoreLine(1)->SessionNo, 1);

    // With the replace flag off the existing result wins: the score stays 450 and the caller gets
    // a code of its own for it.
    EXPECT_EQ(Add(board, 3, 5, 100, QString(), false), boardcode::kDuplicateIgnored);
    EXPECT_EQ(board.ScoreLine(1)->NSScore(), 450);
    // Nobody created these competitors beforehand; storing the result did.
    EXPECT_TRUE(results.FindCompetitor(3, false));
    EXPECT_TRUE(results.FindCompetitor(5, true));
}

// The trace names the line as typed, whatever the contract's text holds.
TEST_F(BoardTest, AddingALineTracesItsCompetitorsContractAndScore)
{
    QTemporaryDir dir;
    FakeClock clock;
    // A fixed time makes the start of the trace line predictable.
    clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(8, 30, 5)));
    const Trace trace(dir.path(), clock);
    // The environment only borrows the trace, which is a local object, so the pointer is set back
    // to null at the end of the test.
    env.trace = &trace;
    cBoard& board = MakeBoard(7);
    // The contract text contains %1 and a lone percent sign. If the message were filled in one
    // placeholder after another, the %1 would take the value meant for a later place.
    Add(board, 3, 5, 420, QStringLiteral("4S%1 100%"));
    QFile file(trace.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readLine().startsWith(
        "08:30:05: cBoard::AddScore board 7 N=3, E=5, S=0, W=0, Contract: 4S%1 100% (420). Awards ["));
    env.trace = nullptr;
}

TEST_F(BoardTest, SwappedPairsTurnTheLineRoundUnlessNumberedApart)
{
    cBoard& joint = MakeBoard(1);
    Add(joint, 3, 5, 420);
    // Pairs are numbered together here, so 5 v 3 is the table 3 v 5 seen from the other side. The
    // line takes over the pairs and the score as typed.
    EXPECT_EQ(Add(joint, 5, 3, -420), boardcode::kStored);
    EXPECT_EQ(Pairs(joint), (std::vector<std::pair<int, int>>{{5, 3}}));
    EXPECT_EQ(joint.ScoreLine(1)->NSScore(), -420);

    // Numbered apart, 5 as North-South and 3 as East-West are two other pairs, so nothing is
    // shared and a second line is added.
    competition.SetForcedMitchell(true);
    cBoard& split = MakeBoard(2);
    Add(split, 3, 5, 420);
    EXPECT_EQ(Add(split, 5, 3, 100), boardcode::kStored);
    EXPECT_EQ(split.ScoreLines(), 2);
}

// A stored line whose pairs change (turned round, or one of them replaced) moves to
// where the board's order puts its new pairs, as a new line of theirs would stand.
TEST_F(BoardTest, ALineWhosePairsChangeTakesTheirPlaceInTheBoardsOrder)
{
    results.SetSortOrder(0);  // lines by North-South pair
    cBoard& board = MakeBoard(1);
    Add(board, 3, 6, 100);
    Add(board, 5, 1, 420);
    ASSERT_EQ(Pairs(board), (std::vector<std::pair<int, int>>{{3, 6}, {5, 1}}));
    // 1 v 5 is the stored 5 v 1 turned round. Overwriting it in place would leave it second,
    // behind 3 v 6; sorted by North-South pair it must come first.
    EXPECT_EQ(Add(board, 1, 5, -420), boardcode::kStored);
    EXPECT_EQ(Pairs(board), (std::vector<std::pair<int, int>>{{1, 5}, {3, 6}}));
    // 4 v 5 shares only pair 5 with 1 v 5. After Yes pair 1 is gone from the board and the new
    // line stands behind 3 v 6.
    prompter.expect(QStringLiteral("Replace result?"), QStringLiteral("Replace result of 1 v. 5?"), MsgAnswer::Yes);
    EXPECT_EQ(Add(board, 4, 5, 50), boardcode::kStored);
    EXPECT_EQ(Pairs(board), (std::vector<std::pair<int, int>>{{3, 6}, {4, 5}}));
    EXPECT_EQ(board.ScoreLine(2)->NSScore(), 50);
}

TEST_F(BoardTest, PartialMatchAsksBeforeReplacing)
{
    cBoard& board = MakeBoard(1);
    Add(board, 3, 5, 420);
    prompter.expect(QStringLiteral("Replace result?"), QStringLiteral("Replace result of 3 v. 5?"), MsgAnswer::Yes);
    // Only the North-South pair is the same, so this may be a typing mistake and not a correction.
    // Replacing it takes the director's Yes.
    EXPECT_EQ(Add(board, 3, 7, 170), boardcode::kStored);
    EXPECT_EQ(Pairs(board), (std::vector<std::pair<int, int>>{{3, 7}}));
    EXPECT_EQ(board.ScoreLine(1)->NSScore(), 170);
    EXPECT_TRUE(results.FindCompetitor(7, true));  // the new opponent is a competitor too
    const Message& asked = prompter.last();
    EXPECT_EQ(asked.icon, MsgIcon::Question);
    EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
    // The second button is No, so confirming without reading leaves the stored result alone.
    EXPECT_EQ(asked.defaultButton, 2);

    // Declined: nothing is stored and the caller hears so.
    prompter.expect(QStringLiteral("Replace result?"), QStringLiteral("Replace result of 3 v. 7?"), MsgAnswer::No);
    EXPECT_EQ(Add(board, 9, 7, 50), boardcode::kReplaceDeclined);
    EXPECT_EQ(Pairs(board), (std::vector<std::pair<int, int>>{{3, 7}}));
    EXPECT_EQ(board.ScoreLine(1)->NSScore(), 170);

    // Without replacing, or asking to delete, the clash code comes back unasked.
    EXPECT_EQ(Add(board, 3, 9, 50, QString(), false), 2);
    // A delete request for pairs that share just one number with a line must not delete it, so it
    // gets the clash code and no question.
    EXPECT_EQ(Add(board, 9, 7, kDeleteRequest), 3);
}

TEST_F(BoardTest, IndividualQuestionNamesAllFour)
{
    SetIndividual(true);
    cBoard& board = MakeBoard(1);
    // The arguments are North and East, then South and West, while the question puts partners
    // together: 1, 2, 3, 4 reads 1&3 v. 2&4.
    EXPECT_EQ(board.AddScore(1, 2, 420, QString(), kNoAwards, true, 3, 4, 0, QString()), boardcode::kStored);
    prompter.expect(QStringLiteral("Replace result?"), QStringLiteral("Replace result of 1&3 v. 2&4?"), MsgAnswer::No);
    // Player 1 is the only one of the four found on the stored line, and that is enough to ask.
    EXPECT_EQ(board.AddScore(1, 6, 420, QString(), kNoAwards, true, 7, 8, 0, QString()), boardcode::kReplaceDeclined);
}

// A competitor holds one result on a board, whatever lines a mistyped pair number
// meets: a competitor is a number on its side (either side where pairs are numbered
// together), or a player in an individual event. A result sharing competitors with
// lines that are not its own asks to replace every one of them; Yes leaves the new line
// alone in their place, No leaves the board as it was.
struct ClashLine {
    // The same order as AddScore's numbers. South and West stay 0 in pairs events, so {1, 10}
    // describes a full line there.
    int ns, ew, south = 0, west = 0;
    bool operator==(const ClashLine&) const = default;
};

// Lets a failed comparison print the lines readably, with partners together.
std::ostream& operator<<(std::ostream& out, const ClashLine& l)
{
    return out << l.ns << '&' << l.south << " v " << l.ew << '&' << l.west;
}

// Like Pairs, but with all four numbers, so that individual lines can be compared as well.
std::vector<ClashLine> LinesOf(const cBoard& board)
{
    std::vector<ClashLine> lines;
    for (const ScoreLinePtr& line : board.Lines())
        lines.push_back({line->NS(), line->EW, line->SouthPlayer, line->WestPlayer});
    return lines;
}

TEST_F(BoardTest, AResultSharingCompetitorsWithSeveralLinesNamesEveryOne)
{
    enum Kind { kMitchell, kHowell, kIndividual, kTeams };
    // Whether a shared number means a shared competitor depends on the format. Typing 1 v 9 over 9
    // v 3 clashes in a Howell, where 9 is one pair on either side, but not in a Mitchell, where
    // North-South 9 and East-West 9 are two pairs. In teams, 4 v 2 beside 1 v 3 is the match's
    // other table.
    const struct Case {
        const char* name;
        Kind kind;
        std::vector<ClashLine> stored;
        ClashLine typed;
        const char* question;  // "" when nothing is asked and the line is added
        std::vector<ClashLine> afterYes;
    } cases[] = {
        {"a mistyped East-West pair meets two lines",
         kMitchell,
         {{1, 10}, {3, 9}},
         {1, 9},
         "Replace the results of 1 v. 10 and 3 v. 9 with 1 v. 9?",
         {{1, 9}}},
        {"the same numbers in a Howell, one pair on each side",
         kHowell,
         {{1, 10}, {9, 3}},
         {1, 9},
         "Replace the results of 1 v. 10 and 9 v. 3 with 1 v. 9?",
         {{1, 9}}},
        {"in a Mitchell the North-South pair 9 is another pair",
         kMitchell,
         {{1, 10}, {9, 3}},
         {1, 9},
         "Replace result of 1 v. 10?",
         {{1, 9}, {9, 3}}},
        {"a Howell pair typed on the other side",
         kHowell,
         {{2, 5}, {6, 4}},
         {4, 2},
         "Replace the results of 2 v. 5 and 6 v. 4 with 4 v. 2?",
         {{4, 2}}},
        {"three lines behind one result",
         kHowell,
         {{1, 10}, {9, 3}, {7, 8}},
         {1, 9},
         "Replace the results of 1 v. 10 and 9 v. 3 with 1 v. 9?",
         {{1, 9}, {7, 8}}},
        {"players of an individual on two tables",
         kIndividual,
         {{1, 2, 3, 4}, {5, 6, 7, 8}},
         {1, 6, 7, 9},
         "Replace the results of 1&3 v. 2&4 and 5&7 v. 6&8 with 1&7 v. 6&9?",
         {{1, 6, 7, 9}}},
        {"the second table of a teams match", kTeams, {{1, 3}}, {4, 2}, "", {{1, 3}, {4, 2}}},
        {"the same teams' second table numbered apart", kMitchell, {{1, 2}}, {2, 1}, "", {{1, 2}, {2, 1}}},
    };
    int boardNo = 1;
    for (const Case& c : cases) {
        for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
            SCOPED_TRACE(std::string(c.name) + (answer == MsgAnswer::Yes ? ", Yes" : ", No"));
            // The format can change only while no results are held, so the previous case has to go
            // first.
            results.Clear(true);
            competition.SetFormat(c.kind == kIndividual, c.kind == kMitchell, 0, c.kind == kTeams ? 2 : 0);
            // A new number for every run keeps lines of an earlier case from turning up on the
            // board.
            cBoard& board = MakeBoard(boardNo++);
            for (const ClashLine& l : c.stored)
                ASSERT_EQ(board.AddScore(l.ns, l.ew, 420, QStringLiteral("4SN="), kNoAwards, true, l.south, l.west, 0,
                                         QString()),
                          boardcode::kStored);
            // After No the board must equal this copy. It is read from the board, not taken from
            // the table, to compare the order of the lines too.
            const std::vector<ClashLine> before = LinesOf(board);
            // Checks the setup itself: had the stored lines replaced one another, the case would
            // prove nothing.
            ASSERT_EQ(before.size(), c.stored.size());
            const bool asks = *c.question != '\0';
            if (asks)
                prompter.expect(QStringLiteral("Replace result?"), QString::fromLatin1(c.question), answer);
            const qint32 code = board.AddScore(c.typed.ns, c.typed.ew, -50, QStringLiteral("3NTN-1"), kNoAwards, true,
                                               c.typed.south, c.typed.west, 0, QString());
            // Catches the case where a question was expected and AddScore did not ask it.
            prompter.verifyDone();
            if (asks)
                EXPECT_EQ(prompter.last().text, QString::fromLatin1(c.question));
            const bool stored = !asks || answer == MsgAnswer::Yes;
            EXPECT_EQ(code, stored ? boardcode::kStored : boardcode::kReplaceDeclined);
            EXPECT_EQ(LinesOf(board), stored ? c.afterYes : before);
            for (const ScoreLinePtr& line : board.Lines()) {
                // The typed result is the only one with -50. Every other line must still have its
                // 420, so a replacement may not touch a line that was not part of the clash.
                const bool typed = ClashLine{line->NS(), line->EW, line->SouthPlayer, line->WestPlayer} == c.typed;
                EXPECT_EQ(line->NSScore(), typed ? -50 : 420);
            }
            if (asks && !stored)
                continue;
            // Once one is stored, no competitor holds two lines of the board.
            for (const ScoreLinePtr& line : board.Lines())
                EXPECT_TRUE(
                    board.LinesSharingCompetitors(line->NS(), line->EW, line->SouthPlayer, line->WestPlayer).empty());
        }
    }
}

// A road that asks nothing stores nothing for such a result and names the lines it
// clashes with in its report.
TEST_F(BoardTest, ARoadThatAsksNothingStoresNoClashingResultAndNamesTheLines)
{
    // Numbered apart, A1NS and A1EW would be two pairs, so a report has to give the side as well.
    competition.SetForcedMitchell(true);
    cBoard& board = MakeBoard(6);
    Add(board, 1, 10, 420);
    Add(board, 3, 9, 100);
    // Numbered apart, a pair is named with its side.
    EXPECT_EQ(board.ClashReport(1, 9, 0, 0),
              QStringLiteral("Result of A1NS v. A9EW on board 6 clashes with the results "
                             "of A1NS v. A10EW and A3NS v. A9EW and has not been stored"));
    EXPECT_EQ(board.ClashReport(1, 4, 0, 0), QStringLiteral("Result of A1NS v. A4EW on board 6 clashes with the result "
                                                            "of A1NS v. A10EW and has not been stored"));
    EXPECT_EQ(board.ClashReport(1, 10, 0, 0), QString());  // its own line
    EXPECT_EQ(board.ClashReport(2, 4, 0, 0), QString());
    // kRefuse returns the clash code without asking. 1 v 9 meets one line through each pair, and
    // the North-South pair is reported first, as 2. 2 v 9 meets a line only through East-West 9,
    // which gives 3.
    EXPECT_EQ(board.AddScore(1, 9, -50, QString(), kNoAwards, true, 0, 0, 0, QString(), ClashAnswer::kRefuse), 2);
    EXPECT_EQ(board.AddScore(2, 9, -50, QString(), kNoAwards, true, 0, 0, 0, QString(), ClashAnswer::kRefuse), 3);
    EXPECT_EQ(LinesOf(board), (std::vector<ClashLine>{{1, 10}, {3, 9}}));
    // Its own line is replaced as on any road.
    EXPECT_EQ(board.AddScore(1, 10, -50, QString(), kNoAwards, true, 0, 0, 0, QString(), ClashAnswer::kRefuse),
              boardcode::kStored);
    EXPECT_EQ(board.ScoreLine(1)->NSScore(), -50);

    // A results file merged into the board: the line is dropped with the same words.
    RecordBytes record;
    // Of the two lines in the record, 1 v 9 clashes with both stored lines and 5 v 6 with none.
    // One refused line must not stop the rest from being read.
    record.i16(2).line(1, 9, 620, "4SN=", 0).line(5, 6, 100, "", 0);
    BinaryReader in(record.data());
    QStringList warnings;
    // The second argument true keeps the scores already on the board, so the record's lines are
    // checked against them.
    board.Recover(in, true, 38, warnings);
    EXPECT_EQ(LinesOf(board), (std::vector<ClashLine>{{1, 10}, {3, 9}, {5, 6}}));
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Result of A1NS v. A9EW on board 6 clashes with the results of "
                                                   "A1NS v. A10EW and A3NS v. A9EW and has not been stored")});
}

TEST_F(BoardTest, LineCompetitorsAndWhoHasParticipated)
{
    for (bool individual : {false, true}) {
        SCOPED_TRACE(individual ? "individual" : "pairs");
        if (individual)
            results.DeleteBoard(1, 0, true);  // the format changes only while no results are held
        SetIndividual(individual);
        cBoard& board = MakeBoard(individual ? 2 : 1);
        // South and West are passed in the pairs round of the loop too. There they must be
        // dropped, and the line reads back with 0 in both places.
        board.AddScore(1, 2, 420, QString(), kNoAwards, true, 3, 4, 0, QString());
        board.AddScore(5, 6, 420, QString(), kNoAwards, true, 7, 8, 0, QString());
        EXPECT_EQ((std::array<int, 4>{board.NSPair(2), board.EWPair(2), board.SouthPlayer(2), board.WestPlayer(2)}),
                  (individual ? std::array<int, 4>{5, 6, 7, 8} : std::array<int, 4>{5, 6, 0, 0}));
        for (int outside : {0, 3})
            EXPECT_EQ((std::array<int, 4>{board.NSPair(outside), board.EWPair(outside), board.SouthPlayer(outside),
                                          board.WestPlayer(outside)}),
                      (std::array<int, 4>{0, 0, 0, 0}));
        EXPECT_EQ(board.ScoreLineContaining(6, true), 2);
        EXPECT_TRUE(board.HasParticipated(1, false));
        EXPECT_FALSE(board.HasParticipated(9, false));
        // 0 stands for nobody. The pairs lines hold 0 as South and West, and this must not count
        // as a competitor who has played.
        EXPECT_FALSE(board.HasParticipated(0, false));
        // 7 was given as South on the second line, so it has played only where South players
        // exist.
        EXPECT_EQ(board.HasParticipated(7, false), individual);
    }
}

struct ClashCase {
    bool individual;
    std::array<int, 4> numbers;  // NS, EW, South, West
    // The code AddScore must return. It tells which two of the numbers are the same.
    int code;
};

void PrintTo(const ClashCase& c, std::ostream* os)
{
    *os << (c.individual ? "individual " : "pairs ") << c.numbers[0] << "," << c.numbers[1] << "," << c.numbers[2]
        << "," << c.numbers[3];
}

// Takes the fixture and the parameter from two bases, so that every case runs on a fresh
// competition and board.
class CompetitorNumbers : public ScoringFixture, public ::testing::WithParamInterface<ClashCase> {};

TEST_P(CompetitorNumbers, SameCompetitorTwiceIsRefused)
{
    const ClashCase& c = GetParam();
    SetIndividual(c.individual);
    cBoard& board = MakeBoard(1);
    EXPECT_EQ(board.AddScore(c.numbers[0], c.numbers[1], 420, QString(), kNoAwards, true, c.numbers[2], c.numbers[3], 0,
                             QString()),
              c.code);
    // The numbers are checked before a line is made, so a refused result leaves no empty line
    // behind.
    EXPECT_EQ(board.ScoreLines(), 0);
}

// A pair against itself gives 5. In an individual, North's number again as South or West gives 10,
// East's number as South 11, and East's number as West 12.
INSTANTIATE_TEST_SUITE_P(Codes, CompetitorNumbers,
                         ::testing::Values(ClashCase{false, {4, 4, 0, 0}, 5}, ClashCase{true, {1, 2, 1, 4}, 10},
                                           ClashCase{true, {1, 2, 3, 1}, 10}, ClashCase{true, {1, 2, 2, 4}, 11},
                                           ClashCase{true, {1, 2, 3, 2}, 12}));

TEST_F(BoardTest, NumbersBeyondSixteenBitsAreRefusedUntouched)
{
    cBoard& board = MakeBoard(1);
    Add(board, 3, 5, 420);
    // 65539 would otherwise be stored as 3, a second line for pair 3.
    for (auto [ns, ew] : {std::pair{65539, 7}, std::pair{7, 65541}}) {
        try {
            Add(board, ns, ew, 100);
            ADD_FAILURE() << "no error for " << ns << " v " << ew;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::Overflow);
        }
        // Replacing by position is a second way in for such numbers and must refuse them too.
        EXPECT_THROW(board.ReplaceScoreLineNo(1, ns, ew, 100, QString(), kNoAwards, 0, 0, QString()), Error);
    }
    EXPECT_EQ(Pairs(board), (std::vector<std::pair<int, int>>{{3, 5}}));
    EXPECT_EQ(board.ScoreLine(1)->NSScore(), 420);
}

TEST_F(BoardTest, DeleteRequests)
{
    cBoard& board = MakeBoard(1);
    // Deleting a line that does not exist counts as done, since the board is then as wanted. With
    // the replace flag off the caller is told that there was no line.
    EXPECT_EQ(Add(board, 3, 5, kDeleteRequest), boardcode::kStored);
    EXPECT_EQ(Add(board, 3, 5, kDeleteRequest, QString(), false), boardcode::kNoLine);
    EXPECT_EQ(board.ScoreLines(), 0);
    Add(board, 3, 5, 420);
    // The pairs are numbered together, so 5 v 3 finds the line stored as 3 v 5 and deletes it.
    EXPECT_EQ(Add(board, 5, 3, kDeleteRequest), boardcode::kStored);
    EXPECT_FALSE(board.HasBeenPlayed());
}

TEST_F(BoardTest, RoundNotPlayedMarksTheWholeBoardSet)
{
    // With three boards in a set, boards 4, 5 and 6 go together, so a mark on 5 has to reach 4 and
    // 6.
    competition.SetDefaultBoardsPerSet(3);
    cBoard& board = MakeBoard(5, 1);
    cBoard& existing = MakeBoard(4, 1);
    Add(existing, 7, 8, 100);
    // kNotPlayedToo is a request, not a score to keep: it marks the other boards of the set and is
    // stored as plain kNotPlayed on this one.
    EXPECT_EQ(Add(board, 3, 5, nsscore::kNotPlayedToo, QStringLiteral("x")), boardcode::kStored);
    EXPECT_EQ(board.ScoreLine(1)->NSScore(), nsscore::kNotPlayed);

    for (int b : {4, 6}) {
        cBoard* other = BoardIn(results, b, 1, 1, false);
        ASSERT_NE(other, nullptr) << b;
        const ScoreLinePtr line = other->FindScoreObject(3, 5, 0, 0);
        // The mark is added behind the lines already there. Board 4 had 7 v 8 before; board 6 did
        // not exist and was created for it.
        ASSERT_EQ(other->FindScoreObjectIndex(line.get()), other->ScoreLines()) << b;
        EXPECT_EQ(line->NSScore(), nsscore::kNotPlayed);
        EXPECT_EQ(line->ContractEtc, QStringLiteral("Not Played"));
        EXPECT_EQ(line->Award(1), award::kDidNotPlay);
        // A line not played does not count as a time played, so board 4 has just the result of 7 v
        // 8.
        EXPECT_EQ(other->TimesPlayed(0), b == 4 ? 1 : 0);
    }
    // Board 7 begins the next set and must not be created.
    EXPECT_EQ(BoardIn(results, 7, 1, 1, false), nullptr);
    EXPECT_EQ(results.AllBoards->size(), 3);
}

// The marks of a round not played take the road's answer: the director is asked about
// a board of the set where a competitor already holds a line against others (the
// entry window); a road that asks nothing stores no such mark and names it.
TEST_F(BoardTest, RoundNotPlayedAsksOrNamesAMarkThatWouldClash)
{
    const QString clash =
        QStringLiteral("Result of A3 v. A5 on board A:6 clashes with the result of A3 v. A7 and has not been stored");
    const struct Case {
        const char* name;
        ClashAnswer onClash;
        MsgAnswer answer;  // to "Replace result?", when asked
        bool marked;       // board 6 holds 3 v 5 not played
    } cases[] = {
        {"asked, Yes", ClashAnswer::kAsk, MsgAnswer::Yes, true},
        {"asked, No", ClashAnswer::kAsk, MsgAnswer::No, false},
        {"asking nothing", ClashAnswer::kRefuse, MsgAnswer::Cancel, false},
    };
    competition.SetDefaultBoardsPerSet(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.Clear(true);
        cBoard& board = MakeBoard(5, 1);
        cBoard& clashing = MakeBoard(6, 1);
        Add(clashing, 3, 7, 100);
        // A question is scripted only where one may be asked. On the road that asks nothing, the
        // table's Cancel is just a filler.
        if (c.onClash == ClashAnswer::kAsk)
            prompter.expect(QStringLiteral("Replace result?"), QStringLiteral("Replace result of 3 v. 7?"), c.answer);
        QStringList marksNotStored;
        // The board's own mark is stored in all three cases. A mark refused on another board does
        // not change the return code; it shows up in the list passed as the last argument.
        EXPECT_EQ(board.AddScore(3, 5, nsscore::kNotPlayedToo, QStringLiteral("x"), kNoAwards, true, 0, 0, 0, QString(),
                                 c.onClash, &marksNotStored),
                  boardcode::kStored);
        prompter.verifyDone();
        EXPECT_EQ(marksNotStored, c.onClash == ClashAnswer::kRefuse ? QStringList{clash} : QStringList{});
        // Board 4 has no clash and is marked whatever happens at board 6.
        ASSERT_NE(BoardIn(results, 4, 1, 1, false), nullptr);
        EXPECT_NE(BoardIn(results, 4, 1, 1, false)->FindScoreObject(3, 5, 0, 0), nullptr);
        ASSERT_EQ(clashing.ScoreLines(), 1);
        EXPECT_EQ(clashing.EWPair(1), c.marked ? 5 : 7);
        EXPECT_EQ(clashing.NSScore(1), c.marked ? nsscore::kNotPlayed : 100);
    }
}

// A round not played marks no board of its set where its own pairs hold a played
// result (the pairs turned round too) on a road that asks nothing: it marks the others
// and names each board it left. The entry window asks first and keeps those answered No.
TEST_F(BoardTest, RoundNotPlayedLeavesAPlayedResultOnARoadThatAsksNothing)
{
    // Boards 1 to 4 are one set: 1 is the board entered, 2 and 3 hold played results, and 4 does
    // not exist yet.
    competition.SetDefaultBoardsPerSet(4);
    cBoard& board = MakeBoard(1, 1);
    cBoard& second = MakeBoard(2, 1);
    cBoard& third = MakeBoard(3, 1);
    Add(second, 3, 5, 620);
    // The same table turned round. It has to be protected like board 2, and the message still
    // names the pairs as they were typed.
    Add(third, 5, 3, 400);
    QStringList marksNotStored;
    EXPECT_EQ(board.AddScore(3, 5, nsscore::kNotPlayedToo, QStringLiteral("x"), kNoAwards, true, 0, 0, 0, QString(),
                             ClashAnswer::kRefuse, &marksNotStored),
              boardcode::kStored);
    EXPECT_EQ(marksNotStored,
              (QStringList{QStringLiteral("board A:2 holds a played result for A3 v. A5: not marked Not Played"),
                           QStringLiteral("board A:3 holds a played result for A3 v. A5: not marked Not Played")}));
    ASSERT_EQ(second.ScoreLines(), 1);
    EXPECT_EQ(second.NSScore(1), 620);
    ASSERT_EQ(third.ScoreLines(), 1);
    EXPECT_EQ(third.NSScore(1), 400);
    EXPECT_EQ(third.NSPair(1), 5);
    const cBoard* fourth = BoardIn(results, 4, 1, 1, false);
    ASSERT_NE(fourth, nullptr);
    ASSERT_EQ(fourth->ScoreLines(), 1);
    EXPECT_EQ(fourth->NSScore(1), nsscore::kNotPlayed);
    EXPECT_EQ(board.NSScore(1), nsscore::kNotPlayed);

    // Sent again, the round names the same boards and still leaves them.
    marksNotStored.clear();
    // The list was emptied first, so the count below belongs to this call alone. Board 4 already
    // has its mark, and that is not reported as a result left alone.
    board.AddScore(3, 5, nsscore::kNotPlayedToo, QStringLiteral("x"), kNoAwards, true, 0, 0, 0, QString(),
                   ClashAnswer::kRefuse, &marksNotStored);
    EXPECT_EQ(marksNotStored.size(), 2);
    EXPECT_EQ(second.NSScore(1), 620);
}

TEST_F(BoardTest, RoundNotPlayedStaysInTheBoardsOwnSession)
{
    // The board belongs to session 1 while session 2 is current. The marks must follow the board's
    // session, or they would land on the results now being entered.
    results.SetCurrentSession(2);
    cBoard& board = MakeBoard(1, 0, 1);
    cBoard& current = MakeBoard(2, 0, 2);
    Add(board, 3, 5, nsscore::kNotPlayedToo);
    ASSERT_NE(BoardIn(results, 2, 0, 1, false), nullptr);
    EXPECT_EQ(BoardIn(results, 2, 0, 1, false)->ScoreLines(), 1);
    EXPECT_FALSE(current.HasBeenPlayed());
}

TEST_F(BoardTest, AwardsAndLeadsAreStored)
{
    cBoard& board = MakeBoard(1);
    const std::array<qint16, 4> awards{award::kAveragePlus, award::kAverageMinus, 0, 0};
    board.AddScore(3, 5, 420, QStringLiteral("4SN="), kNoAwards, true, 0, 0, 0, QStringLiteral("HK"));
    // kLeadNoChange keeps the lead already stored, so a road that does not know the lead can send
    // the score again without wiping it.
    board.AddScore(3, 5, 420, QStringLiteral("4SN="), kNoAwards, true, 0, 0, 0, kLeadNoChange);
    EXPECT_EQ(board.ScoreLine(1)->LeadCard, QStringLiteral("HK"));
    board.MarkAsPublished(true);
    // An awarded score has no lead, so HK goes even though the call says no change. The altered
    // result also takes back the board's published mark.
    board.AddScore(3, 5, nsscore::kAwarded, QString(), awards, true, 0, 0, 0, kLeadNoChange);
    const ScoreLinePtr line = board.ScoreLine(1);
    EXPECT_EQ(line->NSScore(), nsscore::kAwarded);
    EXPECT_EQ(line->Award(1), award::kAveragePlus);
    EXPECT_EQ(line->Award(2), award::kAverageMinus);
    EXPECT_TRUE(line->LeadCard.isEmpty());
    EXPECT_FALSE(board.IsPublished());
    EXPECT_TRUE(board.AnyAwards());

    // The same score again changes nothing, so the board stays published.
    board.MarkAsPublished(true);
    board.AddScore(3, 5, nsscore::kAwarded, QString(), awards, true, 0, 0, 0, kLeadNoChange);
    EXPECT_TRUE(board.IsPublished());
    EXPECT_GE(trickpost.changes, 4);
    EXPECT_GE(window.fileChanges, 4);
}

TEST_F(BoardTest, EntryOrderAndExpectedResults)
{
    ExpectedResults expected;
    desk.expected = &expected;
    for (auto [ns, ew] : {std::pair{3, 5}, std::pair{1, 2}}) {
        cExpectedResult item;
        // Box 0, board 1, the two pairs, neither numbered apart nor individual, no South or West,
        // round 1.
        item.Create(0, 1, ns, ew, false, false, 0, 0, 1);
        expected.Add(item);
    }
    cBoard& board = MakeBoard(1);
    // Given order 5 here. The next two results bring no order and get one more than the highest so
    // far: 6 and 7.
    board.AddScore(3, 5, 420, QString(), kNoAwards, true, 0, 0, 5, QString());
    // Typed the other way round, this still ticks the expected 1 v 2, because the key puts the
    // lower number first when pairs are numbered together.
    Add(board, 2, 1, 100);
    Add(board, 7, 8, 100);  // not expected: no error
    EXPECT_EQ(board.ScoreLine(2)->OrderOfPlay, 6);
    EXPECT_EQ(board.ScoreLine(3)->OrderOfPlay, 7);
    EXPECT_TRUE(expected.Find(QStringLiteral("K1/3,5"))->Received);
    EXPECT_TRUE(expected.Find(QStringLiteral("K1/1,2"))->Received);

    // Deleting a result makes it expected again, so the tick has to go with the line.
    EXPECT_TRUE(board.DeleteScore(1));
    EXPECT_FALSE(expected.Find(QStringLiteral("K1/3,5"))->Received);
    EXPECT_EQ(Pairs(board), (std::vector<std::pair<int, int>>{{2, 1}, {7, 8}}));
    // Two lines are left, so position 3 names none. The answer is false and nothing is deleted.
    EXPECT_FALSE(board.DeleteScore(3));
    EXPECT_TRUE(board.DeleteScoreFor(8, true));
    EXPECT_TRUE(board.DeleteScore(1));
    EXPECT_FALSE(board.HasBeenPlayed());
}

TEST_F(BoardTest, MovingLinesSwapsTheirEntryOrder)
{
    cBoard& board = MakeBoard(1);
    Add(board, 3, 5, 420);
    Add(board, 1, 2, 100);
    Add(board, 7, 8, 100);
    board.MoveScoreLine(1, false);  // nowhere above line 1
    EXPECT_EQ(board.ScoreLine(1)->NS(), 3);
    // True moves the line down: 3 v 5 changes places with 1 v 2.
    board.MoveScoreLine(1, true);
    EXPECT_EQ(Pairs(board), (std::vector<std::pair<int, int>>{{1, 2}, {3, 5}, {7, 8}}));

    results.SetSortOrder(2);
    board.SortScores(2);
    EXPECT_EQ(Pairs(board), (std::vector<std::pair<int, int>>{{1, 2}, {3, 5}, {7, 8}}));
    // Where the numbers decide the order, a move by hand would be undone by the next sort, so it
    // does nothing.
    board.MoveScoreLine(1, true);  // sorted by number: nothing moves
    EXPECT_EQ(board.ScoreLine(1)->NS(), 1);
}

TEST_F(BoardTest, ReplacingALineByPosition)
{
    cBoard& board = MakeBoard(1);
    Add(board, 3, 5, 420);
    Add(board, 1, 2, 100);
    EXPECT_EQ(board.ReplaceScoreLineNo(3, 4, 6, 50, QString(), kNoAwards, 0, 0, QString()), boardcode::kNoLine);
    EXPECT_EQ(board.ReplaceScoreLineNo(1, 4, 4, 50, QString(), kNoAwards, 0, 0, QString()), boardcode::kSamePair);
    EXPECT_EQ(board.ReplaceScoreLineNo(1, 4, 2, 50, QString(), kNoAwards, 0, 0, QString()), 3);
    EXPECT_EQ(board.ReplaceScoreLineNo(1, 4, 6, 50, QStringLiteral("1CN+1"), kNoAwards, 0, 0, QString()),
              boardcode::kStored);
    // The new line stays first although 4 is higher than 1: it took over the place of the line it
    // replaced.
    EXPECT_EQ(Pairs(board), (std::vector<std::pair<int, int>>{{4, 6}, {1, 2}}));
    EXPECT_TRUE(results.FindCompetitor(4, false));
    EXPECT_TRUE(results.FindCompetitor(6, true));
    EXPECT_EQ(board.GetLastContractEtc(), QStringLiteral("1CN+1"));
}

// The count of played lines is kept between calls: every way a line's result changes
// through the board must show in the next count.
TEST_F(BoardTest, TimesPlayedFollowsEveryChangeOfTheLines)
{
    cBoard& board = MakeBoard(1);
    // The steps build on one another and must keep their order. The counts run 1, 1, 2, 1, 2, 1,
    // 2, 0: lines not played add nothing, and an award counts as played. At the end 1 v 11 is
    // still on the board, but as not played.
    const struct Step {
        const char* name;
        std::function<void()> change;
        int played;
    } steps[] = {
        {"a result", [&] { Add(board, 1, 11, 420); }, 1},
        {"a line not played", [&] { Add(board, 2, 12, nsscore::kNotPlayed); }, 1},
        {"the line played after all", [&] { Add(board, 2, 12, 450); }, 2},
        {"replaced by position as not played",
         [&] {
             // The position is looked up by pair, so the step does not depend on how the lines are
             // sorted at that moment.
             board.ReplaceScoreLineNo(board.ScoreLineContaining(1, false), 1, 11, nsscore::kNotPlayed, QString(),
                                      kNoAwards, 0, 0, QString());
         },
         1},
        {"an award", [&] { Award(board, 3, 13, qint16(award::kPercentZero + 60), qint16(award::kPercentZero + 40)); },
         2},
        {"deleted", [&] { board.DeleteScoreFor(2, false); }, 1},
        {"a line read from a file",
         [&] {
             // AddScoreLine takes a finished line, bypassing AddScore, so the kept count has to be
             // renewed there as well.
             auto line = std::make_shared<cScoreLine>(env);
             line->SetNS(4);
             line->EW = 14;
             line->SetNSScore(100);
             board.AddScoreLine(line);
         },
         2},
        {"the played lines deleted",
         [&] {
             board.DeleteScoreFor(4, false);
             board.DeleteScore(board.ScoreLineContaining(3, false));
         },
         0},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(board.TimesPlayed(0), step.played) << step.name;
        // The first call may have to count again and the second may use the kept number. Both have
        // to agree.
        EXPECT_EQ(board.TimesPlayed(0), step.played) << step.name << ", asked again";
    }
}

// ---- Board records -----------------------------------------------------------------

using Record = RecordBytes;

TEST_F(BoardTest, RecordRoundTripsAndOldFilesHaveSessionOneBoxZero)
{
    Record record;
    // The head is board, session, box and number of lines: 7, 2, 3, 2. The last value of a line is
    // its order of play.
    record.i16(7).i16(2).i16(3).i16(2).line(3, 5, 420, "4SN=", 1).line(1, 2, -50, "3NTN-1", 2);
    BinaryReader in(record.data());
    // Reads just the head and leaves the reader at the number of lines, where Recover goes on. The
    // board can only be found or made once its key is known.
    const BoardRecordKey key = cBoard::RecoverKey(in, 38);
    EXPECT_EQ(key.boardNo, 7);
    EXPECT_EQ(key.sessionNo, 2);
    EXPECT_EQ(key.boxNo, 3);
    cBoard& board = MakeBoard(key.boardNo, key.boxNo, key.sessionNo);
    QStringList warnings;
    board.Recover(in, false, 38, warnings);
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(board.ScoreLine(2)->SessionNo, 2);
    BinaryWriter out;
    board.Archive(out, 38);
    // Reading and writing again must give the same bytes, so no field may be lost or put in
    // another order.
    EXPECT_EQ(out.data(), record.data());

    Record old;
    // A version 15 record has the board number followed at once by the number of lines.
    old.i16(7).i16(0);
    BinaryReader oldIn(old.data());
    const BoardRecordKey oldKey = cBoard::RecoverKey(oldIn, 15);
    EXPECT_EQ(oldKey.boardNo, 7);
    EXPECT_EQ(oldKey.sessionNo, 1);
    EXPECT_EQ(oldKey.boxNo, 0);
    // Only the two bytes of the board number may be used up. Trying to read a session or box here
    // would swallow the number of lines.
    EXPECT_EQ(oldIn.position(), 2);
}

TEST_F(BoardTest, ClashingLinesReadFromAFileAreReported)
{
    Record record;
    // Four lines with different ends: 3 v 5 is stored, 3 v 5 again replaces it without a warning,
    // 3 v 9 clashes through pair 3 and 4 v 4 is dropped.
    record.i16(4).line(3, 5, 420, "4SN=", 1).line(3, 5, 450, "4SN+1", 2).line(3, 9, 100, "", 3).line(4, 4, 0, "", 0);
    BinaryReader in(record.data());
    cBoard& board = MakeBoard(1);
    QStringList warnings;
    board.Recover(in, false, 38, warnings);
    ASSERT_EQ(board.ScoreLines(), 1);
    EXPECT_EQ(board.ScoreLine(1)->NSScore(), 450);  // the same pairs replace the line
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_EQ(warnings[0], QStringLiteral("Result of A3 v. A9 on board 1 clashes with the result of A3 v. A5 and has "
                                          "not been stored"));
    // A line of a pair against itself clashes with nothing: it says what is wrong.
    EXPECT_EQ(warnings[1], QStringLiteral("Result of A4 v. A4 on board 1 has the same pair number for NS and EW and "
                                          "has been dropped"));
}

TEST_F(BoardTest, DamagedRecordLeavesTheBoardAsItWas)
{
    cBoard& board = MakeBoard(1);
    Add(board, 7, 8, 100);
    Record record;
    record.i16(2).line(3, 5, 420, "4SN=", 1).line(1, 2, -50, "3NTN-1", 2);
    const QByteArray bytes = record.data();
    Record negative;
    negative.i16(-1);
    // The last byte missing, half a count, and a count of -1: each has to raise an error and not
    // be read as a shorter or empty board.
    for (const QByteArray& data : {bytes.left(bytes.size() - 1), bytes.left(1), negative.data()}) {
        BinaryReader in(data);
        QStringList warnings;
        // The call asks for the old scores to be discarded. That may happen only after the whole
        // record has been read, as 7 v 8 must still be there afterwards.
        EXPECT_THROW(board.Recover(in, false, 38, warnings), Error);
        EXPECT_EQ(Pairs(board), (std::vector<std::pair<int, int>>{{7, 8}}));
    }
    // Kept scores stay when asked; a skipped record is read past.
    BinaryReader in(bytes);
    QStringList warnings;
    // One line was there and two are added to it.
    board.Recover(in, true, 38, warnings);
    EXPECT_EQ(board.ScoreLines(), 3);
    BinaryReader skip(bytes);
    // The record has to be read even when it is not wanted, or the reader would stand in the
    // middle of it when the next one is due.
    board.IgnoreResult(skip, 38);
    EXPECT_TRUE(skip.atEnd());
    EXPECT_EQ(board.ScoreLines(), 3);
}

TEST_F(BoardTest, ReadWriteReadLeavesARecordWithAReplacedLineAsItWas)
{
    // The second line replaces the first (same table) and carries no order of play.
    Record record;
    record.i16(1)
        .i16(1)
        .i16(0)
        .i16(3)
        .line(3, 5, 420, "4SN=", 1)
        .line(3, 5, 450, "4SN+1", 0)
        .line(1, 2, -50, "3NTN-1", 2);
    // On the second call MakeBoard gives back the same board. Since old scores are not kept, each
    // pass starts from the record alone.
    const auto readAndWrite = [this](const QByteArray& bytes) {
        BinaryReader in(bytes);
        const BoardRecordKey key = cBoard::RecoverKey(in, 38);
        cBoard& board = MakeBoard(key.boardNo, key.boxNo, key.sessionNo);
        QStringList warnings;
        board.Recover(in, false, 38, warnings);
        BinaryWriter out;
        board.Archive(out, 38);
        return out.take();
    };
    const QByteArray first = readAndWrite(record.data());
    // The replacing line brought order 0, so the line keeps order 1 from the one it replaced and
    // takes only the new score.
    EXPECT_EQ(MakeBoard(1).ScoreLine(1)->OrderOfPlay, 1);
    EXPECT_EQ(MakeBoard(1).ScoreLine(1)->NSScore(), 450);
    // After one pass the record is settled: a second reading and writing may not renumber or move
    // anything.
    EXPECT_EQ(readAndWrite(first), first);
}

TEST_F(BoardTest, AnOrderOfPlayWithNoneAfterItIsRefused)
{
    constexpr qint32 kLast = std::numeric_limits<qint32>::max();
    cBoard& board = MakeBoard(1);
    Add(board, 7, 8, 100);
    Record record;
    // The second line has no order and would get the next one after the largest 32-bit value,
    // which does not exist.
    record.i16(2).line(3, 5, 420, "4SN=", kLast).line(1, 2, 100, "", 0);
    BinaryReader in(record.data());
    QStringList warnings;
    const std::optional<Error> e = [&]() -> std::optional<Error> {
        try {
            board.Recover(in, false, 38, warnings);
        } catch (const Error& error) {
            return error;
        }
        return std::nullopt;
    }();
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->number(), err::Overflow);
    // The first line could have been stored by itself. The board still keeps only what it had, as
    // with any damaged record.
    EXPECT_EQ(Pairs(board), (std::vector<std::pair<int, int>>{{7, 8}}));

    // A result entered after a line with that order cannot be numbered either.
    cBoard& entered = MakeBoard(2);
    // The largest order can itself be stored; the trouble starts with the result after it.
    ASSERT_EQ(entered.AddScore(3, 5, 420, QString(), kNoAwards, true, 0, 0, kLast, QString()), boardcode::kStored);
    EXPECT_THROW(Add(entered, 1, 2, 100), Error);
    // The order is worked out before the line is added, so the failed entry leaves no second line.
    EXPECT_EQ(entered.ScoreLines(), 1);
}

// ---- Maintenance and summaries -------------------------------------------------------

// A competitor map of section 1 over a competition of its own, each old number on
// its side mapped to the new number given.
class Mapping {
public:
    explicit Mapping(const std::map<std::pair<int, bool>, int>& mapped)
    {
        // Limits the map to section 1. Lines of other sections pass through ProcessMapping as they
        // are.
        map.SectionNo = 1;
        for (const auto& [old, number] : mapped)
            map.ForceMapping(cCompetitorID(old.first, old.second, false), cCompetitorID(number, old.second, false));
    }

    // The order of the members matters: the registry uses the store, the competition the registry
    // and the map the competition. They are built in this order and destroyed in reverse.
    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    cCompetition competition{CompetitionServices{&registry, nullptr}};
    cCompetitorMap map{competition};
};

TEST_F(BoardTest, MappingRenumbersItsSectionAndDropsTheUnplaced)
{
    competition.SetNumberOfSections(1, 2);
    cBoard& board = MakeBoard(1);
    Add(board, 1, 2, 100);
    Add(board, 3, 4, 100);
    Add(board, 5, 6, 100);
    Add(board, 1001, 1002, 100);
    const Mapping mapping({{{1, false}, 11}, {{2, true}, 12}, {{3, false}, 13}, {{5, false}, 15}, {{6, true}, 16}});
    board.ProcessMapping(mapping.map);
    EXPECT_EQ(Pairs(board), (std::vector<std::pair<int, int>>{{11, 12}, {15, 16}, {1001, 1002}}));
}

TEST_F(BoardTest, MappingRenumbersIndividualSouthAndWest)
{
    SetIndividual(true);
    cBoard& board = MakeBoard(1);
    board.AddScore(1, 2, 100, QString(), kNoAwards, true, 3, 4, 0, QString());
    // South is looked up on the North-South side and West on the East-West side, so 3 is entered
    // with false and 4 with true.
    const Mapping mapping({{{1, false}, 5}, {{2, true}, 6}, {{3, false}, 7}, {{4, true}, 8}});
    board.ProcessMapping(mapping.map);
    const ScoreLinePtr line = board.ScoreLine(1);
    EXPECT_EQ((std::array<int, 4>{line->NS(), line->EW, line->SouthPlayer, line->WestPlayer}),
              (std::array<int, 4>{5, 6, 7, 8}));
}

TEST_F(BoardTest, LinesMixingSectionsAreRemoved)
{
    cBoard& board = MakeBoard(1);
    Add(board, 1, 2, 100);
    Add(board, 3, 1004, 100);
    Add(board, 5, 6, 100);
    competition.SetUniqueNumbersAcrossSections(true);
    // Numbers unique across sections make 1004 an ordinary opponent for 3. Only when the section
    // is part of the number does that line mix two sections.
    EXPECT_EQ(board.RemoveBadResults(), 0);
    competition.SetUniqueNumbersAcrossSections(false);
    EXPECT_EQ(board.RemoveBadResults(), 1);
    EXPECT_EQ(Pairs(board), (std::vector<std::pair<int, int>>{{1, 2}, {5, 6}}));
    // The result is the number of lines removed, so a second call has nothing left to count.
    EXPECT_EQ(board.RemoveBadResults(), 0);
}

TEST_F(BoardTest, Summaries)
{
    AddSession();
    // Board 7 in box 2 of session 2, which is what the key B7S2B2 spells out. The session shows in
    // IDString only while the event has more than one.
    cBoard& board = MakeBoard(7, 2, 2);
    EXPECT_EQ(board.IDString(), QStringLiteral("7(s2)"));
    EXPECT_EQ(board.BoardDisplayString(), QStringLiteral("B:7"));
    EXPECT_EQ(board.Key(), QStringLiteral("B7S2B2"));
    competition.DeleteLastSession();
    EXPECT_EQ(board.IDString(), QStringLiteral("7"));

    for (auto [datum, text] :
         {std::pair{qint16(120), "120NS"}, std::pair{qint16(-30), "30EW"}, std::pair{qint16(0), "Zero"}}) {
        // The sign of the datum becomes the side: 120 is 120NS and -30 is 30EW.
        board.SetDatum(datum);
        EXPECT_EQ(board.Datum(), QString::fromLatin1(text));
    }

    Add(board, 3, 5, 420);
    Add(board, 6, 4, -100);
    board.ScoreLine(1)->SetCompetitorScore(1, 3.5);
    board.ScoreLine(2)->SetCompetitorScore(2, 1.5);
    EXPECT_DOUBLE_EQ(board.ScoreForTeam(*MakeTeam(competition, 1, {3, 4})), 2.5);
    EXPECT_TRUE(board.SatNS(3));
    EXPECT_FALSE(board.SatNS(4));
    // Pair 9 is not on the board at all, which gives false just as sitting East-West does.
    EXPECT_FALSE(board.SatNS(9));

    EXPECT_EQ(board.ExtraSpace(), 2);  // fractional match points
    results.SetScoring(ScoringMethod::kImps);
    EXPECT_EQ(board.ExtraSpace(), 0);

    cBoard& earlier = MakeBoard(9, 1, 2);
    // Box 1 comes before box 2 even though board 9 is higher than board 7: the box is compared
    // before the number.
    EXPECT_TRUE(earlier.CollateBefore(board));
    EXPECT_FALSE(board.CollateBefore(earlier));
    // A board does not come before itself, as a sort needs from its comparison.
    EXPECT_FALSE(board.CollateBefore(board));

    // Competitors missing from the pool are skipped: only pair 3, made anew while the
    // event has two sessions, records its side.
    for (int number : {3, 4, 5, 6})
        results.GetPool(false).remove(PoolKey(number));
    AddSession();
    results.MakeSureCompetitorExists(3, false);
    board.SetPlayerSeats(0);
    EXPECT_EQ(TakeSides(2), (std::vector<std::tuple<int, bool, int, int>>{{3, false, 2, 1}}));
}

TEST_F(BoardTest, NotingExpectedResultsTicksEveryLine)
{
    SetIndividual(true);
    cBoard& board = MakeBoard(4);
    board.AddScore(9, 2, 100, QString(), kNoAwards, true, 7, 3, 0, QString());
    ExpectedResults expected;
    cExpectedResult item;
    item.Create(0, 4, 9, 2, false, true, 7, 3, 2);
    expected.Add(item);
    // Connected only after the result was entered, so AddScore could not tick the item. The tick
    // has to come from NoteExpectedResults.
    desk.expected = &expected;
    board.NoteExpectedResults();
    // The key lists the four players in ascending order, so it does not depend on who sat where.
    EXPECT_TRUE(expected.Find(QStringLiteral("K4/2&3&7&9"))->Received);
}

TEST_F(BoardTest, WeightedAwardFailsTheEcatsCheck)
{
    cBoard& board = MakeBoard(1);
    const std::array<qint16, 4> awards{award::kWeightedFirst, award::kWeightedFirst, 0, 0};
    board.AddScore(3, 5, nsscore::kAwarded, QString(), awards, true, 0, 0, 0, QString());
    // The weighted award is fine for another export format and refused for Ecats, so the check
    // depends on the format asked for.
    EXPECT_NO_THROW(board.CheckValidFor(2));
    EXPECT_THROW(board.CheckValidFor(kExportEcats), Error);
}

// ---- Expected results -------------------------------------------------------------

struct KeyCase {
    int board;
    std::array<int, 4> numbers;
    bool mitchell;
    bool individual;
    const char* key;
};

// Shows a failing case by its key in the test output, not as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.key;
}

class ExpectedKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ExpectedKey, NamesTheCompetitorsOnTheBoard)
{
    const KeyCase& c = GetParam();
    cExpectedResult item;
    // The first argument, 3, and the round, 4, do not appear in the expected keys. The round can
    // be read back from the item.
    item.Create(3, c.board, c.numbers[0], c.numbers[1], c.mitchell, c.individual, c.numbers[2], c.numbers[3], 4);
    EXPECT_EQ(item.getKey(), QString::fromLatin1(c.key));
    EXPECT_FALSE(item.Received);
    EXPECT_EQ(item.RoundNo(), 4);
}

// Numbered together, 5 v 3 and 3 v 5 give one key with the lower number first. In a Mitchell the
// North-South pair is enough. In an individual the players are sorted and a number given twice
// appears once: 9, 2, 7, 2 gives 2&7&9.
INSTANTIATE_TEST_SUITE_P(Keys, ExpectedKey,
                         ::testing::Values(KeyCase{12, {5, 3, 0, 0}, false, false, "K12/3,5"},
                                           KeyCase{12, {3, 5, 0, 0}, false, false, "K12/3,5"},
                                           KeyCase{12, {5, 3, 0, 0}, true, false, "K12/5"},
                                           KeyCase{4, {9, 2, 7, 2}, false, true, "K4/2&7&9"}));

}  // namespace
}  // namespace qm
