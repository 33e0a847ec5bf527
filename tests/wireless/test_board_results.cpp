// A board keeps the connected wireless database in step: results stored in the program
// go in as already read, at the table where the movement has them played.
#include "platform/Error.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/foundation/Registry.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/wireless/TabulinkResultLink.h"
#include "tests/support/AttachedResults.h"
#include "tests/support/FakeMovement.h"
#include "tests/support/FakePlayRecords.h"
#include "tests/support/FakeScoringDesk.h"
#include "tests/support/FakeTrickpostState.h"
#include "tests/wirelessdb/WirelessFixture.h"

#include <gtest/gtest.h>

#include <QFile>

#include <array>
#include <memory>
#include <map>
#include <tuple>

namespace qm {
namespace {

// Where boards were played: (board, competitor) -> (table, round).
struct PlacingMovement : FakeMovement {
    std::map<std::pair<int, int>, std::pair<int, int>> playedAt;
    // Returns the table and writes the round to the reference. A board and competitor missing from
    // playedAt give table 0 and leave round untouched. The unnamed second argument is ignored, so
    // the same placing holds whichever value is passed there.
    int FindWhereBoardWasPlayed(int board, int, int competitor, int& round) const override
    {
        auto it = playedAt.find({board, competitor});
        if (it == playedAt.end())
            return 0;
        round = it->second.second;
        return it->second.first;
    }
};

// Hands the boards whatever link a test has set. A null link stands for no connection, and the
// desk does not own the link, so a test can unset it and put it back.
struct LinkedDesk : FakeScoringDesk {
    WirelessResultLink* link = nullptr;
    WirelessResultLink* WirelessResults() override { return link; }
};

// Boards are scored through the fake desk and its link into a real results database, which the
// tests then read back with SQL.
class BoardResultsTest : public WirelessTest {
protected:
    void SetUp() override
    {
        object = primed(eventPath());
        object->CreateSection(1, 4);
        // Rounds run on across sessions in the database: session 1 has 7 rounds, so round 1 of
        // session 2 is stored as round 8. The only movement row is therefore table 3 in round 8,
        // with pair 1 against pair 2 on boards 5 and 6.
        Exec(eventPath(), {QStringLiteral("INSERT INTO ZelSession (Section, Session, NumberOfRounds) VALUES (1, 1, 7), "
                                          "(1, 2, 6)"),
                           QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round, NSPair, EWPair, LowBoard, "
                                          "HighBoard) VALUES (1, 3, 8, 1, 2, 5, 6)")});
        link = std::make_unique<TabulinkResultLink>(*object);
        desk.link = link.get();
        // With a second session in place, session 1 is no longer the last one, and results scored
        // there stay out of the database.
        SessionPtr second;
        competition.AddSession(second);
        competition.SetMovement(1, 2, movement);
        movement->playedAt[{5, 1}] = {3, 1};  // board 5, pair 1: table 3, round 1
        movement->playedAt[{6, 1}] = {4, 1};  // a table without a movement row
        // The board factory was given env while these fields were still unset, so they must be
        // filled before a test makes its first board.
        env.competition = &competition;
        env.results = &results;
        env.desk = &desk;
        env.trickpost = &trickpost;
        env.playRecords = &playRecords;
        env.prompter = &prompter;
        env.trace = &trace;
    }

    // No side has an award, so the score passed with it counts as a played result.
    static constexpr std::array<qint16, 4> kPlayed{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};

    // North-South is pair 1 and the lead H7 in every call. By default a new result replaces the
    // one already held; pass false for replace to see it refused instead.
    qint32 add(cBoard& board, int ew, qint16 score, const QString& contract, bool replace = true,
               std::array<qint16, 4> awards = kPlayed)
    {
        return board.AddScoreInformingWirelessSystem(1, ew, score, contract, awards, replace, 0, 0, 0,
                                                     QStringLiteral("H7"));
    }
    // Tests pick columns by position: 3 and 4 are the pairs, 5 the declaring pair, 6 its
    // direction, 7 the contract, 8 the result, 9 the remarks, 10 the erased mark and 11 the read
    // mark. The lead is not among them and is queried separately.
    QList<QVariantList> written()
    {
        return Rows(eventPath(), QStringLiteral("SELECT Round, \"Table\", Board, PairNS, PairEW, Declarer, \"NS/EW\", "
                                                "Contract, Result, Remarks, Erased, Processed1 FROM ReceivedData "
                                                "ORDER BY ID"));
    }

    // The link refers to this object, so it is declared after it and destroyed before it.
    std::unique_ptr<Tabulink> object;
    std::unique_ptr<TabulinkResultLink> link;
    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    cCompetition competition{CompetitionServices{&registry, nullptr}};
    std::shared_ptr<PlacingMovement> movement = std::make_shared<PlacingMovement>();
    ScoringEnv env;
    AttachedResults results{competition, registry, ContainerBoardFactory(env)};
    LinkedDesk desk;
    FakeTrickpostState trickpost;
    FakePlayRecords playRecords;
    ScriptedPrompter prompter;
};

TEST_F(BoardResultsTest, NothingIsWrittenWithoutAConnectionBeforeTheLastSessionOrWhereTheMovementHasNoTable)
{
    cBoard& board = NewBoardIn(results, 5, 0, 2);
    desk.link = nullptr;
    EXPECT_EQ(add(board, 2, 420, QStringLiteral("4S= S")), boardcode::kStored);
    desk.link = link.get();
    cBoard& early = NewBoardIn(results, 5, 0, 1);
    // Session 1 gets the same placings, so a missing movement cannot be the reason that nothing is
    // written for it.
    competition.SetMovement(1, 1, movement);
    EXPECT_EQ(add(early, 2, 420, QStringLiteral("4S= S")), boardcode::kStored);
    // Board 6 is placed at table 4, for which RoundData has no row.
    cBoard& elsewhere = NewBoardIn(results, 6, 0, 2);
    EXPECT_EQ(add(elsewhere, 2, 420, QStringLiteral("4S= S")), boardcode::kStored);
    // Board 7 has no placing at all, so the lookup answers table 0.
    cBoard& unplaced = NewBoardIn(results, 7, 0, 2);
    EXPECT_EQ(add(unplaced, 2, 420, QStringLiteral("4S= S")), boardcode::kStored);
    EXPECT_TRUE(written().isEmpty());
    // The event keeps the score even when the database gets nothing.
    EXPECT_EQ(board.ScoreLines(), 1);
}

TEST_F(BoardResultsTest, APlayedContractGoesInAsReadAtTheRunningRound)
{
    cBoard& board = NewBoardIn(results, 5, 0, 2);
    ASSERT_EQ(add(board, 2, 450, QStringLiteral("4S+1 S")), boardcode::kStored);
    // Round 8 is the 7 rounds of session 1 plus round 1. South declares, so the declaring pair is
    // 1, and the final -1 marks the row as read.
    EXPECT_EQ(written(), (QList<QVariantList>{{8, 3, 5, 1, 2, 1, QStringLiteral("S"), QStringLiteral("4S"),
                                               QStringLiteral("+1"), QStringLiteral(""), 0, -1}}));
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT LeadCard FROM ReceivedData")).toString(),
              QStringLiteral("H7"));
    QList<qint64> passedOver;
    EXPECT_TRUE(object->UnreadResults(passedOver).isEmpty()) << "already read";

    // East-West declaring: their pair declares; the replaced result goes.
    ASSERT_EQ(add(board, 2, -100, QStringLiteral("3NT-2 W")), boardcode::kStored);
    const QList<QVariantList> rows = written();
    ASSERT_EQ(rows.size(), 1);
    // West declares, so the declaring pair changes from 1 to 2 while the row count stays at one.
    EXPECT_EQ(rows[0].mid(5, 4), (QVariantList{2, QStringLiteral("W"), QStringLiteral("3NT"), QStringLiteral("-2")}));
}

TEST_F(BoardResultsTest, AwardsDirectorsEntriesAndDeletes)
{
    cBoard& board = NewBoardIn(results, 5, 0, 2);
    // An award takes the place of the score: kAwarded says to look at the award values, here 60
    // and 40 above kPercentZero.
    ASSERT_EQ(add(board, 2, nsscore::kAwarded, QString(), true,
                  {qint16(award::kPercentZero + 60), qint16(award::kPercentZero + 40), award::kPlayed, award::kPlayed}),
              boardcode::kStored);
    const QVariantList award = written().front();
    EXPECT_TRUE(award.at(7).isNull());  // no contract
    EXPECT_TRUE(award.at(8).isNull());  // no result
    EXPECT_EQ(award.at(9).toString(), QStringLiteral("60%-40%"));
    ASSERT_EQ(add(board, 2, nsscore::kAwarded, QString(), true,
                  {qint16(award::kPercentZero + 55), qint16(award::kPercentZero + 45), award::kPlayed, award::kPlayed}),
              boardcode::kStored);
    // Unlike 60-40, which left the contract null, a 55-45 award puts TD in the contract column.
    EXPECT_EQ(written().front().at(7), QVariant(QStringLiteral("TD")));
    ASSERT_EQ(add(board, 2, nsscore::kNotPlayed, QString()), boardcode::kStored);
    // Contract and result are empty strings here, not null as for the 60-40 award.
    EXPECT_EQ(written().front().mid(7, 3),
              (QVariantList{QStringLiteral(""), QStringLiteral(""), QStringLiteral("Not played")}));

    // A delete erases the table's result, so reprocessing does not bring it back.
    ASSERT_EQ(add(board, 2, kDeleteRequest, QString()), boardcode::kStored);
    EXPECT_EQ(board.ScoreLines(), 0);
    EXPECT_EQ(written().size(), 1);
    // The line leaves the event but its row stays in the database, marked as erased with -1.
    EXPECT_EQ(written().front().at(10), QVariant(-1));
    object->ReprocessAll();
    EXPECT_FALSE(object->AllResultsReceivedForSection(1));
}

// A result typed without a lead keeps the line's lead (the entry window without a lead
// column): the database gets the lead the line holds, never the marker that keeps it.
TEST_F(BoardResultsTest, AResultThatKeepsItsLeadGoesInWithTheLeadTheLineHolds)
{
    cBoard& board = NewBoardIn(results, 5, 0, 2);
    // Scores pair 1 against pair 2 like add, but passes kLeadNoChange where add passes H7.
    const auto kept = [&](qint16 score, const QString& contract) {
        return board.AddScoreInformingWirelessSystem(1, 2, score, contract, kPlayed, true, 0, 0, 0, kLeadNoChange);
    };
    const auto lead = [&] { return Scalar(eventPath(), QStringLiteral("SELECT LeadCard FROM ReceivedData")); };
    ASSERT_EQ(add(board, 2, 420, QStringLiteral("4S= S")), boardcode::kStored);
    ASSERT_EQ(kept(450, QStringLiteral("4S+1 S")), boardcode::kStored);
    EXPECT_EQ(written().front().at(8), QVariant(QStringLiteral("+1")));
    // The replaced line held H7 from the first result, and that is what reaches the database.
    EXPECT_EQ(lead(), QVariant(QStringLiteral("H7")));

    // A new line without a lead: none is written.
    ASSERT_EQ(add(board, 2, kDeleteRequest, QString()), boardcode::kStored);
    // The delete took the line away, so there is no earlier lead to keep and the column must be
    // null.
    ASSERT_EQ(kept(420, QStringLiteral("4S= S")), boardcode::kStored);
    EXPECT_EQ(written().size(), 1);
    EXPECT_TRUE(lead().isNull()) << lead().toString().toStdString();
}

TEST_F(BoardResultsTest, ARefusedResultLeavesTheTablesOwn)
{
    cBoard& board = NewBoardIn(results, 5, 0, 2);
    ASSERT_EQ(add(board, 2, 420, QStringLiteral("4S= N")), boardcode::kStored);
    // Pair 1 already has a result on this board against pair 2, so one against pair 4 is refused
    // when replacing is not allowed.
    const qint32 code = add(board, 4, -50, QStringLiteral("4S-1 N"), false);
    EXPECT_NE(code, boardcode::kStored);
    // The same two pairs with another score are ignored as a duplicate, which has its own return
    // code.
    EXPECT_EQ(add(board, 2, 450, QStringLiteral("4S+1 N"), false), boardcode::kDuplicateIgnored);
    const QList<QVariantList> rows = written();
    ASSERT_EQ(rows.size(), 1);
    // The row still shows pair 2 as the opponents and "=" as the result, so neither attempt
    // reached the database.
    EXPECT_EQ(rows[0].mid(3, 6),
              (QVariantList{1, 2, 1, QStringLiteral("N"), QStringLiteral("4S"), QStringLiteral("=")}));
}

TEST_F(BoardResultsTest, EveryLineGoesInWhenAConnectionIsMadeAndFailuresAreOnlyTraced)
{
    desk.link = nullptr;
    cBoard& board = NewBoardIn(results, 5, 0, 2);
    ASSERT_EQ(add(board, 2, 420, QStringLiteral("4S= N")), boardcode::kStored);
    EXPECT_TRUE(written().isEmpty());
    desk.link = link.get();
    // The line was stored while there was no link; this call writes it afterwards.
    board.MakeSureAllScoresInBws();
    EXPECT_EQ(written().size(), 1);

    ASSERT_TRUE(Unplant(eventPath()));
    // The write to the database now fails, yet the caller still gets kStored: the score is kept in
    // the event and the failure shows up only as one trace line.
    EXPECT_EQ(add(board, 2, 450, QStringLiteral("4S+1 N")), boardcode::kStored);
    EXPECT_EQ(traceLines().filter(QStringLiteral("Error trying to make sure score is in Bws: ")).size(), 1);
}

TEST(BoardWirelessAwardTest, OnlyTheFortyFiftySixtyAndAverageCodesHaveAWirelessForm)
{
    const std::pair<qint16, const char*> cases[] = {
        {10040, "A-"}, {10150, "A-"}, {10050, "A"}, {10151, "A"}, {10060, "A+"}, {10152, "A+"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(cBoard::WirelessAwardCode(code), QString::fromLatin1(text)) << code;
    // 10055 lies between the codes for A and A+, and it raises an error rather than being rounded
    // to either.
    for (const qint16 code : {qint16(10055), qint16(10153), qint16(10171)})
        EXPECT_THROW(cBoard::WirelessAwardCode(code), Error) << code;
}

}  // namespace
}  // namespace qm
