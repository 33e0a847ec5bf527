// The competition, its results container and real boards working together: boards
// made by the container, results typed onto them, competitors made in the pools,
// and the boards' records and the competitors' block read back into a fresh event.
#include "platform/Files.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Registry.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/Contract.h"
#include "program/scoring/ModelLinks.h"
#include "tests/support/Teams.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <type_traits>
#include <utility>
#include <vector>

namespace qm {
namespace {

// Seat awards for a line that carries a plain score, with one entry per seat. The weighted test
// below passes its own array instead.
constexpr std::array<qint16, 4> kNoAwards{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};
// The same version must go to the archiving and the recovering calls, since the reader has to
// expect the layout the writer used.
constexpr int kFileVersion = 38;

// A pairs event of one session and one section, as start-up wires it: the
// competition and the container attached to each other, boards made by the
// container through the links.
struct Event {
    // The competition and the container need each other's address, so they are joined here once
    // both exist. The links in env are filled before any test asks for a board, and Clear runs
    // last, when the container is already attached.
    explicit Event(Prompter& prompter)
    {
        env.competition = &competition;
        env.results = &result;
        env.prompter = &prompter;
        competition.AttachResults(&result);
        result.Clear(true);
    }

    // The board of that key, made by the container when missing.
    cBoard& Board(int number, int box = 0, int session = 1)
    {
        // The last argument lets the container make a missing board; with false the same call
        // returns null instead. BoardOf narrows the container's entry to a cBoard and throws a
        // type mismatch for any other kind of entry.
        return BoardOf(*result.Board(number, box, session, true));
    }

    std::vector<int> PoolNumbers(bool ew) const
    {
        // The numbers come out in the pool's own order, and callers compare them in that order,
        // not as a set.
        std::vector<int> numbers;
        for (const CompetitorPtr& c : result.GetPool(ew))
            numbers.push_back(c->SectionAndNumber);
        return numbers;
    }

    // The order of these members matters, because C++ builds them as declared: the registry takes
    // the store, the competition the registry, and the container takes both the competition and
    // env. They are destroyed in reverse, so the container goes before the things it points to.
    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    cCompetition competition{CompetitionServices{&registry, nullptr}};
    ScoringEnv env;
    cResult result{ResultServices{&competition, &registry, ContainerBoardFactory(env)}};
};

// A typed contract and its score to North-South on the board.
std::pair<QString, qint16> Typed(const QString& typed, int board)
{
    // The board number is needed because vulnerability, and so the score, depends on it. The parse
    // check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    cContract contract;
    contract.SetScoreAsString(typed);
    EXPECT_TRUE(contract.ParsedOK()) << typed.toStdString();
    return {contract.ToString(), contract.ScoreToNS(board)};
}

// Returns the board's own code so that a test can check it; tests that only set up lines ignore
// it. With replace left at true, typing again for the same table overwrites the earlier line.
qint32 AddTyped(cBoard& board, int ns, int ew, const QString& typed, bool replace = true)
{
    const auto [text, score] = Typed(typed, board.boardNo);
    return board.AddScore(ns, ew, score, text, kNoAwards, replace, 0, 0, 0, QString());
}

class IntegrationTest : public ::testing::Test {
protected:
    // The check runs at the end of each test of this fixture, while the prompter still exists:
    // members are destroyed only after the destructor's body.
    ~IntegrationTest() override { prompter.verifyDone(); }

    // Declared before the event because the event stores its address; in this order the prompter
    // is also the last of the two to go.
    ScriptedPrompter prompter;
    Event event{prompter};
};

TEST_F(IntegrationTest, ATypedResultReachesARealBoardAndThePools)
{
    ASSERT_EQ(event.competition.NumberOfSessions(), 1);
    ASSERT_EQ(event.competition.NumberOfSections(1), 1);
    cBoard& board = event.Board(1);
    EXPECT_EQ(board.Key(), BoardKey(1, 0, 1));

    // Pair 3 sits North-South and 5 East-West; North makes four spades exactly. Board 1 is not
    // vulnerable, so the score is 4 x 30 for the tricks plus 300 for game, 420.
    EXPECT_EQ(AddTyped(board, 3, 5, QStringLiteral("4SN=")), boardcode::kStored);

    ASSERT_EQ(board.ScoreLines(), 1);
    EXPECT_EQ(board.ScoreLine(1)->NSScore(), 420);
    // The stored text is the contract as written back by the parser, with declarer last, not the
    // characters that were typed.
    EXPECT_EQ(board.ScoreLine(1)->ContractEtc, QStringLiteral("4S= N"));
    // North-South and East-West share one pool when they are numbered together.
    EXPECT_EQ(event.PoolNumbers(false), (std::vector<int>{3, 5}));
    EXPECT_NE(event.result.GetCompetitor(5, true), nullptr);

    // The container and the boards' view of it hand out the same board.
    EXPECT_EQ(&event.Board(1), &board);
    // Session 0 finds the board that was made under session 1, and false shows that the board is
    // found and not made by this call.
    EXPECT_EQ(BoardIn(*event.env.results, 1, 0, 0, false), &board);
    EXPECT_EQ(event.result.AllBoards->size(), 1);
    EXPECT_TRUE(event.result.BoardHasScoreLines(1, 0));
    EXPECT_TRUE(event.result.GotSomeScores());
    EXPECT_FALSE(event.result.IsEmpty(false));
}

// One second result entered after 3 against 5 has scored 420 on the same board: what is entered,
// the code it should give and what should be left. When no line is left, the last two fields are
// not looked at.
struct ClashCase {
    const char* name;
    int ns;
    int ew;
    qint16 score;
    bool replace;
    qint32 code;
    int linesLeft;
    qint16 firstLineScore;  // of the line left, when one is
    int firstLineNS;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the bytes of the struct.
void PrintTo(const ClashCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClashTest : public IntegrationTest, public ::testing::WithParamInterface<ClashCase> {};

TEST_P(ClashTest, ASecondResultForTheSameTableKeepsOneLine)
{
    const ClashCase& c = GetParam();
    cBoard& board = event.Board(1);
    // A fatal check, because the expected outcomes all assume this first line is there to clash
    // with.
    ASSERT_EQ(AddTyped(board, 3, 5, QStringLiteral("4SN=")), boardcode::kStored);

    EXPECT_EQ(board.AddScore(c.ns, c.ew, c.score, QString(), kNoAwards, c.replace, 0, 0, 0, QString()), c.code);

    ASSERT_EQ(board.ScoreLines(), c.linesLeft);
    if (c.linesLeft > 0) {
        EXPECT_EQ(board.ScoreLine(1)->NSScore(), c.firstLineScore);
        EXPECT_EQ(board.ScoreLine(1)->NS(), c.firstLineNS);
    }
    EXPECT_EQ(event.result.AllBoards->size(), 1);
}

// A table is known by its two pairs whichever way they sit: 5 against 3 at -420 replaces 3 against
// 5, and the line then shows 5 as North-South. Without replace the old 420 stays, both for the
// same table and for 3 against 7, where only one pair matches. A pair against itself is turned
// away even with replace set.
INSTANTIATE_TEST_SUITE_P(
    Board, ClashTest,
    ::testing::Values(ClashCase{"SameTableKept", 3, 5, 450, false, boardcode::kDuplicateIgnored, 1, 420, 3},
                      ClashCase{"SameTableReplaced", 3, 5, 450, true, boardcode::kStored, 1, 450, 3},
                      ClashCase{"SwappedSeatsReplaced", 5, 3, -420, true, boardcode::kStored, 1, -420, 5},
                      ClashCase{"DeleteRequest", 3, 5, kDeleteRequest, true, boardcode::kStored, 0, 0, 0},
                      ClashCase{"OnePairInCommonRefused", 3, 7, 100, false, 2, 1, 420, 3},
                      ClashCase{"PairAgainstItself", 3, 3, 100, true, boardcode::kSamePair, 1, 420, 3}),
    [](const ::testing::TestParamInfo<ClashCase>& info) { return info.param.name; });

TEST_F(IntegrationTest, ARoundNotPlayedMakesTheRestOfTheSetInTheContainer)
{
    // With three boards to a set, board 2 belongs to the set 1 to 3. Entering the code on board 2
    // therefore has to make boards 1 and 3 as well.
    event.competition.SetDefaultBoardsPerSet(3);
    cBoard& board = event.Board(2);
    EXPECT_EQ(board.AddScore(3, 5, nsscore::kNotPlayedToo, QString(), kNoAwards, true, 0, 0, 0, QString()),
              boardcode::kStored);

    EXPECT_EQ(event.result.AllBoards->size(), 3);
    // BoardExists is asked before Event::Board, which would make a missing board and so hide the
    // failure.
    for (int b : {1, 2, 3}) {
        ASSERT_TRUE(event.result.BoardExists(b, 0, 1)) << b;
        const cBoard& other = event.Board(b);
        ASSERT_EQ(other.ScoreLines(), 1) << b;
        // What is stored is kNotPlayed, on board 2 as well; the code that was entered serves as a
        // request for the whole set and is not kept in the lines.
        EXPECT_EQ(other.ScoreLine(1)->NSScore(), nsscore::kNotPlayed) << b;
    }
}

TEST_F(IntegrationTest, TheContainerSortsFiltersAndClearsRealBoards)
{
    cBoard& board = event.Board(1);
    // The higher pair is entered first, so that entry order and pair order give different first
    // lines.
    AddTyped(board, 7, 8, QStringLiteral("3NTN+1"));
    AddTyped(board, 3, 5, QStringLiteral("4SN="));
    event.Board(4);  // made, never played

    event.result.SetSortOrder(1);
    EXPECT_EQ(board.ScoreLine(1)->NS(), 7) << "entry order";
    event.result.SetSortOrder(0);
    EXPECT_EQ(board.ScoreLine(1)->NS(), 3) << "by North-South pair";

    // Only played boards count, for the container and for the boards alike.
    EXPECT_EQ(event.result.MaxBoardNo(0, 0, false), 1);
    EXPECT_EQ(event.env.results->MaxBoardNos(0), (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(event.result.BoardsInSession(true, false, -1, 0)->size(), 1);

    event.result.DeleteAllResultsFor(7, false, -1);
    ASSERT_EQ(board.ScoreLines(), 1);
    EXPECT_EQ(board.ScoreLine(1)->NS(), 3);

    board.SetPlayerSeats(0);
    // The pair that sat North-South reports 1 and the pair that sat East-West reports 2, once the
    // board has passed its seats on to the competitors.
    EXPECT_EQ(event.result.GetCompetitor(3, false)->PolesPlayed(1), 1);
    EXPECT_EQ(event.result.GetCompetitor(5, true)->PolesPlayed(1), 2);
}

TEST_F(IntegrationTest, BoardRecordsAndTheCompetitorBlockReadBackIntoAFreshEvent)
{
    AddTyped(event.Board(1), 3, 5, QStringLiteral("4SN="));
    AddTyped(event.Board(1), 7, 8, QStringLiteral("3NTN-1"));
    // Here 5 sits North-South against 3, the reverse of board 1, and East declares, so the score
    // to North-South is negative. This covers the sign and the swapped seats on the way through
    // the file.
    AddTyped(event.Board(2), 5, 3, QStringLiteral("2HE+1"));
    event.result.GetCompetitor(3, false)->PairName = QStringLiteral("Ash & Birch");

    BinaryWriter out;
    // The stream is read strictly in sequence: the board records in container order, then the
    // competitor block. The reading half below has to keep this order.
    for (const BoardPtr& entry : *event.result.AllBoards)
        BoardOf(*entry).Archive(out, kFileVersion);
    event.result.ArchiveCompetitorInfo(out, kFileVersion);

    ScriptedPrompter otherPrompter;
    Event fresh(otherPrompter);
    BinaryReader in(out.take());
    QStringList warnings;
    for (int i = 0; i < event.result.AllBoards->size(); ++i) {
        // The key has to be read first, because the board that recovers the record must be made
        // under that number, box and session.
        const BoardRecordKey key = cBoard::RecoverKey(in, kFileVersion);
        // Asking without making proves that the fresh event does not hold this board yet, so what
        // is compared later can only come from the record.
        ASSERT_EQ(fresh.result.Board(key.boardNo, key.boxNo, key.sessionNo, false), nullptr);
        fresh.Board(key.boardNo, key.boxNo, key.sessionNo).Recover(in, false, kFileVersion, warnings);
    }
    fresh.result.RestoreCompetitorInfo(in, kFileVersion, false);
    // Being exactly at the end shows that the reading calls took as many bytes as the writing
    // calls put out; a field added to one side only would show up here.
    EXPECT_TRUE(in.atEnd());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();

    // Checked before the loop, since Event::Board would quietly make a missing board.
    ASSERT_EQ(fresh.result.AllBoards->size(), 2);
    for (int b : {1, 2}) {
        const cBoard& before = event.Board(b);
        const cBoard& after = fresh.Board(b);
        // Fatal, so that the inner loop never asks the recovered board for a line it lacks.
        ASSERT_EQ(after.ScoreLines(), before.ScoreLines()) << b;
        for (int line = 1; line <= before.ScoreLines(); ++line) {
            EXPECT_EQ(after.ScoreLine(line)->NS(), before.ScoreLine(line)->NS());
            EXPECT_EQ(after.ScoreLine(line)->EW, before.ScoreLine(line)->EW);
            EXPECT_EQ(after.ScoreLine(line)->NSScore(), before.ScoreLine(line)->NSScore());
            EXPECT_EQ(after.ScoreLine(line)->ContractEtc, before.ScoreLine(line)->ContractEtc);
        }
    }
    EXPECT_EQ(fresh.PoolNumbers(false), event.PoolNumbers(false));
    EXPECT_EQ(fresh.result.GetCompetitor(3, false)->PairName, QStringLiteral("Ash & Birch"));
}

TEST_F(IntegrationTest, TheContainerFindsPairsLinesAndWalksWeightedScoresOnRealBoards)
{
    cBoard& board = event.Board(1);
    AddTyped(board, 1, 2, QStringLiteral("4SN="));
    // Both seats of the line get the weighted award, and the last two entries stay 0 because a
    // pairs line has two seats.
    const std::array<qint16, 4> split{award::kWeightedFirst, award::kWeightedFirst, 0, 0};
    // kAwarded stands in the place of a plain score: the result of this line lies in its seat
    // awards.
    board.AddScore(3, 4, nsscore::kAwarded, QString(), split, true, 0, 0, 0, QString());
    const ResultBoard& entry = *event.result.Board(1, 0, 1, false);
    EXPECT_TRUE(entry.HoldsLineFor(1, 2));
    EXPECT_TRUE(entry.HoldsLineFor(3, 4));
    // Pairs 1 and 4 both have a line on this board, but not against each other; the two must meet
    // in one line.
    EXPECT_FALSE(entry.HoldsLineFor(1, 4));
    EXPECT_EQ(board.ScoreLines(), 2) << "looking for a line adds none";
    cWeightedScores* set = board.ScoreLine(2)->GetWeightedScoresForSeat(1);
    ASSERT_NE(set, nullptr);
    // Pointers are compared, so the entry must hand out the line's own set and not a copy. The
    // lookup takes the line first and then the seat, both counted from 1.
    EXPECT_EQ(entry.GetWeightedScoreByIndex(2, 1), set);
    EXPECT_EQ(entry.GetWeightedScoreByIndex(1, 1), nullptr);
    EXPECT_EQ(entry.GetWeightedScoreByIndex(2, 3), nullptr) << "pairs have two seats";
    EXPECT_EQ(entry.GetWeightedScoreByIndex(3, 1), nullptr);

    std::vector<cWeightedScores*> seen;
    // The walk starts before the first set, so NextWs has to succeed before GetWs is called. It
    // goes seat by seat, and a set shared by two seats therefore comes up twice; code that changes
    // sets during the walk must allow for that.
    event.result.ResetWsIndex();
    while (event.result.NextWs())
        seen.push_back(event.result.GetWs());
    EXPECT_EQ(seen, (std::vector<cWeightedScores*>{set, set})) << "both seats of the line hold the set";
}

// The two scoring-method codes keep their own types across the seams: IMPs are 1 in
// the container's Scoring and 2 in its BasicScoringMethod, so a number passed for the
// other code would score or rank the event the wrong way.
static_assert(std::is_same_v<decltype(std::declval<const CompetitionView&>().Scoring()), ScoringMethod>);
static_assert(std::is_same_v<decltype(std::declval<const cResult&>().Scoring()), ScoringMethod>);
static_assert(std::is_same_v<decltype(std::declval<const cResult&>().BasicScoringMethod()), BasicScoring>);
// Both directions are tested because an unscoped enum would still turn into an int by itself, and
// the mix-up would compile.
static_assert(!std::is_convertible_v<ScoringMethod, int> && !std::is_convertible_v<int, ScoringMethod>);
static_assert(!std::is_convertible_v<BasicScoring, int> && !std::is_convertible_v<int, BasicScoring>);

TEST_F(IntegrationTest, BothScoringCodesReachTheBoardsUnchanged)
{
    struct Case {
        ScoringMethod scoring;
        BasicScoring basic;
        int extraSpace;  // the board's extra score width follows Scoring alone
    };
    // The two IMPs rows differ only in the basic code and expect the same width, which shows that
    // the width does not follow that code.
    const Case cases[] = {
        {ScoringMethod::kMatchPoints, BasicScoring::kMatchPoints, 0},
        {ScoringMethod::kImps, BasicScoring::kPairsImps, 0},
        {ScoringMethod::kImps, BasicScoring::kTeamsVps, 0},
        {ScoringMethod::kAggregate, BasicScoring::kAggregate, 2},
    };
    // The board is made once, before the scoring changes, so it has to look up the current scoring
    // on each call and not keep the one it was made under.
    cBoard& board = event.Board(1);
    for (const Case& c : cases) {
        event.result.SetScoring(c.scoring);
        event.result.SetBasicScoringMethod(c.basic);
        // The code was set on the container and is read through the competition, so this goes
        // through the link made by AttachResults.
        EXPECT_EQ(event.competition.Scoring(), c.scoring);
        EXPECT_EQ(event.competition.Scoring(), c.scoring);
        EXPECT_EQ(event.env.results->BasicScoringMethod(), c.basic);
        EXPECT_EQ(board.ExtraSpace(), c.extraSpace) << "scoring " << StoredScoring(c.scoring);
    }
    // The numbers the codes stand for where files and settings hold them.
    EXPECT_EQ(StoredScoring(ScoringMethod::kImps), 1);
    // IMPs and aggregate have their numbers crossed between the two codes: 1 and 2 here, 2 and 1
    // in BasicScoring. Renumbering either enum would change the meaning of values already stored.
    EXPECT_EQ(StoredScoring(ScoringMethod::kAggregate), 2);
    EXPECT_EQ(static_cast<int>(BasicScoring::kAggregate), 1);
    EXPECT_EQ(static_cast<int>(BasicScoring::kPairsImps), 2);
    EXPECT_EQ(static_cast<int>(BasicScoring::kTeamsVps), 4);
}

TEST_F(IntegrationTest, AnEntryThatIsNotABoardIsRefused)
{
    // A complete ResultBoard with an ordinary key, board 1 in box 0 of session 1. Only its type
    // tells it from a real board, so a refusal must come from the type check.
    class Stranger : public ResultBoard {
    public:
        int boardNo() const override { return 1; }
        int boxNo() const override { return 0; }
        int SessionNo() const override { return 1; }
        bool ContainsWeightedScores() const override { return false; }
        int ScoreLines(int) const override { return 0; }
        int TimesPlayed(int) const override { return 0; }
        bool WasPlayedInSection(int) const override { return false; }
        bool CollateBefore(const ResultBoard&) const override { return false; }
        void SortScores(int) override {}
        bool AnyAwards() const override { return false; }
        void CheckValidFor(int) const override {}
        void DeleteScoreFor(int, bool) override {}
        bool HoldsLineFor(int, int) const override { return false; }
        int ScoreLineContaining(int, bool) const override { return 0; }
        cWeightedScores* GetWeightedScoreByIndex(int, int) const override { return nullptr; }
        void ProcessMapping(const cCompetitorMap&) override {}
    };
    Stranger stranger;
    // Caught by hand and not with EXPECT_THROW, because the error's number has to be checked as
    // well as its type.
    try {
        BoardOf(stranger);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::TypeMismatch);
    }
    // Making a board with number 0 is refused by an error, not by a null result.
    EXPECT_THROW(NewBoardIn(*event.env.results, 0, 0, 1), Error);
}

}  // namespace
}  // namespace qm
