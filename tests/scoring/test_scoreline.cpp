/*
 * Checks a scoring line from four sides: the score and award codes it holds, how it relates to a
 * given set of competitors, the binary record it is read from and written to, and the
 * TRAVELLER_LINE text it exports. Lines are built on the fixture's env, and tests steer them
 * through the shared competition, results and playRecords objects, which are set before the output
 * that depends on them is asked for. Record tests lay out the fields by hand, pass them through
 * Recover and compare either the fields or the bytes that Archive gives back. The larger tables
 * run as parameterized tests, with a PrintTo for readable failures.
 */
#include "program/scoring/ScoreLine.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "program/foundation/Archive.h"
#include "program/foundation/ScoreCodes.h"
#include "tests/scoring/ScoringFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace qm {
namespace {

class ScoreLineTest : public ScoringFixture {
protected:
    // Takes plain ints so that callers need no casts. The numbers are narrowed to qint16, which
    // still holds sectioned numbers such as 1005. The score goes through SetNSScore rather than
    // into a field because that call also settles the seats' award codes.
    cScoreLine Line(int ns, int ew, qint16 score, const QString& contract = QString())
    {
        cScoreLine line(env);
        line.SetNS(static_cast<qint16>(ns));
        line.EW = static_cast<qint16>(ew);
        line.SetNSScore(score);
        line.ContractEtc = contract;
        return line;
    }

    // Reads one line record, which must be read to its end.
    cScoreLine Read(const RecordBytes& record, int version, qint16 board = 1)
    {
        // The line is built on the fixture's env, so the event must already be individual or split
        // when Read is called. The end-of-data check catches a version branch that skips a field.
        // It is an EXPECT because a googletest ASSERT cannot be used in a function that returns a
        // value.
        cScoreLine line(env);
        BinaryReader in(record.data());
        line.Recover(in, version, board, warnings);
        EXPECT_TRUE(in.atEnd());
        return line;
    }

    // Writes a line and expects the very bytes it was read from.
    void ExpectWrittenAs(cScoreLine& line, const RecordBytes& record)
    {
        // The version is fixed at 38, so this suits records laid out for version 38. A record read
        // as version 3 or 11 would come back with a different layout.
        BinaryWriter out;
        line.Archive(out, 38);
        EXPECT_EQ(out.data(), record.data());
    }

    // Passed to Recover by the tests and by Read. googletest builds a new fixture for each test,
    // so the list starts empty every time.
    QStringList warnings;
};

// ---- Storing the score ---------------------------------------------------------------

TEST_F(ScoreLineTest, NotPlayedScoresAreStoredAsMinus103WithSeatsAbsent)
{
    // The score goes in as kNotPlayedToo and comes back as kNotPlayed, so code that reads a line
    // back has one value to test for.
    cScoreLine line = Line(1, 2, nsscore::kNotPlayedToo);
    EXPECT_EQ(line.NSScore(), nsscore::kNotPlayed);
    EXPECT_EQ(line.Award(1), award::kDidNotPlay);
    EXPECT_EQ(line.Award(2), award::kDidNotPlay);
    EXPECT_EQ(line.Award(3), award::kPlayed);  // beyond the pairs' seats
    EXPECT_FALSE(line.ContainsResults());
    // A real score undoes the absence: seats 1 and 2 return to kPlayed without a call to SetAward.
    line.SetNSScore(420);
    EXPECT_EQ(line.Award(1), award::kPlayed);
    EXPECT_EQ(line.Award(2), award::kPlayed);
    EXPECT_TRUE(line.ContainsResults());
}

TEST_F(ScoreLineTest, AwardScoreKeepsTheCodesAndMarksUnawardedSeatsAbsent)
{
    // An individual event gives the line four seats of its own, which is why seats 3 and 4 are
    // marked absent here, while seat 3 of the pairs line above stayed played.
    SetIndividual(true);
    cScoreLine line(env);
    line.SetAward(1, award::kAveragePlus);
    line.SetAward(2, 10040);
    // Comes after the awards on purpose. Storing kAwarded keeps the codes already given to seats 1
    // and 2 and turns the two seats without one into kDidNotPlay.
    line.SetNSScore(nsscore::kAwarded);
    EXPECT_EQ(line.getAwardArray(),
              (std::array<qint16, 4>{award::kAveragePlus, 10040, award::kDidNotPlay, award::kDidNotPlay}));
    // Seats count from 1 to 4, while the array above counts from 0, so seat 1 is element 0.
    // Numbers on either side of the range raise an Error.
    EXPECT_THROW(line.Award(5), Error);
    EXPECT_THROW(line.PlayerInSeat(0), Error);
}

TEST_F(ScoreLineTest, WeightedSetsFollowTheAwardCodes)
{
    // Here the score is stored first and the awards follow. Giving a seat a weighted code is
    // enough to make its set exist, without a call to GetOrCreateWeightedScoresForAward.
    cScoreLine line = Line(3, 5, nsscore::kAwarded);
    line.SetAward(1, award::kWeightedFirst);
    line.SetAward(2, award::kWeightedFirst);
    // ASSERT rather than EXPECT, because the pointer is dereferenced further down.
    ASSERT_NE(line.GetWeightedScoresForSeat(1), nullptr);
    // The set belongs to the code and not to the seat: two seats with the same code get the same
    // object, so a change made through one shows on the other.
    EXPECT_EQ(line.GetWeightedScoresForSeat(1), line.GetWeightedScoresForSeat(2));
    // With the set already there, the call must return that object and not a second one. The next
    // check, that the set carries board 4, relies on this call having been made.
    EXPECT_EQ(&line.GetOrCreateWeightedScoresForAward(award::kWeightedFirst, 4), line.GetWeightedScoresForSeat(1));
    EXPECT_EQ(line.GetWeightedScoresForSeat(1)->boardNo, 4);
    // Of the seats that share a set, the first counts as its owner, so seat 1 is and seat 2 is
    // not.
    EXPECT_TRUE(line.IsNaturalOwnerOfWeightedScore(1));
    EXPECT_FALSE(line.IsNaturalOwnerOfWeightedScore(2));
    // Once no seat holds the weighted code, the set can no longer be reached from a seat.
    line.SetAward(1, award::kAverage);
    line.SetAward(2, award::kAverage);
    EXPECT_EQ(line.GetWeightedScoresForSeat(1), nullptr);
    // The two conversions treat bad input differently: an index out of range throws, while a code
    // that is not a weighted one gives -1, so callers of the second must test the result.
    EXPECT_THROW(cScoreLine::WeightedScoreIndexToPPV(5), Error);
    EXPECT_EQ(cScoreLine::WeightedScorePPVToIndex(10156), 4);
    EXPECT_EQ(cScoreLine::WeightedScorePPVToIndex(10171), -1);
}

// ---- Competitor matching ---------------------------------------------------------------

struct CompareCase {
    // One row of the relation table: the kind of event, the line's competitors, the competitors
    // asked about and the code expected.
    bool individual;
    // Passed to SetForcedMitchell. When it is true, the same number in the other direction does
    // not match.
    bool split;
    std::array<int, 4> line;  // NS, EW, South, West of the line
    // In the same seat order as the line, and passed to ComparePlayers as its first four
    // arguments.
    std::array<int, 4> given;
    bool anyOrder;
    // 4 means the same seats, 6 the same competitors in other seats and 1 nobody in common. The
    // remaining codes tell which given competitor was found on the line.
    int code;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// CompareCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const CompareCase& c, std::ostream* os)
{
    *os << (c.individual ? "individual"
            : c.split    ? "split pairs"
                         : "pairs")
        << " line " << c.line[0] << "," << c.line[1] << "," << c.line[2] << "," << c.line[3] << " given " << c.given[0]
        << "," << c.given[1] << "," << c.given[2] << "," << c.given[3] << (c.anyOrder ? " any order" : "");
}

// WithParamInterface is mixed in, not TestWithParam, because ScoringFixture already brings the
// test base class and a second one would make it ambiguous.
class ComparePlayers : public ScoringFixture, public ::testing::WithParamInterface<CompareCase> {};

TEST_P(ComparePlayers, GivesTheRelationCode)
{
    const CompareCase& c = GetParam();
    // Both settings are made before the line is built and compared. In a pairs case South and West
    // are simply 0.
    SetIndividual(c.individual);
    competition.SetForcedMitchell(c.split);
    cScoreLine line(env);
    line.SetNS(static_cast<qint16>(c.line[0]));
    line.EW = static_cast<qint16>(c.line[1]);
    line.SouthPlayer = static_cast<qint16>(c.line[2]);
    line.WestPlayer = static_cast<qint16>(c.line[3]);
    EXPECT_EQ(line.ComparePlayers(c.given[0], c.given[1], c.given[2], c.given[3], c.anyOrder), c.code);
}

INSTANTIATE_TEST_SUITE_P(Relations, ComparePlayers,
                         ::testing::Values(
                             // pairs
                             CompareCase{false, false, {7, 5, 0, 0}, {7, 5, 0, 0}, true, 4},
                             CompareCase{false, false, {7, 5, 0, 0}, {5, 7, 0, 0}, true, 6},
                             CompareCase{false, true, {7, 5, 0, 0}, {5, 7, 0, 0}, true, 1},
                             CompareCase{false, false, {7, 5, 0, 0}, {5, 7, 0, 0}, false, 2},
                             CompareCase{false, false, {7, 5, 0, 0}, {7, 9, 0, 0}, true, 2},
                             CompareCase{false, false, {7, 5, 0, 0}, {9, 5, 0, 0}, true, 3},
                             CompareCase{false, true, {7, 5, 0, 0}, {5, 9, 0, 0}, true, 1},
                             CompareCase{false, false, {7, 5, 0, 0}, {8, 9, 0, 0}, true, 1},
                             CompareCase{false, true, {7, 5, 0, 0}, {7, 9, 0, 0}, true, 2},
                             CompareCase{false, true, {7, 5, 0, 0}, {9, 5, 0, 0}, true, 3},
                             CompareCase{false, false, {7, 5, 0, 0}, {9, 7, 0, 0}, true, 3},
                             CompareCase{false, false, {7, 0, 0, 0}, {9, 0, 0, 0}, true, 1},
                             // individual
                             CompareCase{true, false, {1, 2, 3, 4}, {1, 2, 3, 4}, true, 4},
                             CompareCase{true, false, {1, 2, 3, 4}, {4, 3, 2, 1}, true, 6},
                             CompareCase{true, false, {1, 2, 3, 4}, {4, 3, 2, 1}, false, 13},
                             CompareCase{true, false, {1, 2, 3, 4}, {2, 2, 3, 4}, true, 13},
                             CompareCase{true, false, {1, 2, 3, 4}, {9, 8, 1, 7}, true, 14},
                             CompareCase{true, false, {1, 2, 3, 4}, {9, 4, 7, 6}, true, 15},
                             CompareCase{true, false, {1, 2, 3, 4}, {9, 8, 7, 3}, true, 16},
                             CompareCase{true, false, {1, 2, 3, 4}, {9, 8, 7, 6}, true, 1}));

// ---- Results-file records --------------------------------------------------------------

using Record = RecordBytes;

// Takes the longest layout in these tests. Awards and the weighted set are present because the
// score is kAwarded and the codes are weighted.
TEST_F(ScoreLineTest, CurrentRecordRoundTripsByteForByte)
{
    // An award line with a weighted split, as version 38 lays it out.
    Record record;
    // Pair numbers, score, contract and lead card come first, in that order.
    record.i16(3).i16(5).i16(nsscore::kAwarded).str("4S=N").str("HK");
    // One award code for each pair, then the 32-bit order of play.
    record.i16(award::kWeightedFirst).i16(award::kWeightedFirst).i32(7);
    // The set starts with its number of entries, here 2. Each entry is a percentage, a score and a
    // result text, and 60 and 40 make up 100.
    record.i16(2).i16(60).i16(420).str("4SN=").i16(40).i16(-50).str("4SN-1");

    // The board number is not in the record. It comes in as an argument, and the weighted set must
    // take it over, which the boardNo check below confirms.
    cScoreLine line = Read(record, 38, 12);
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(line.NS(), 3);
    EXPECT_EQ(line.EW, 5);
    EXPECT_EQ(line.LeadCard, QStringLiteral("HK"));
    EXPECT_EQ(line.OrderOfPlay, 7);
    ASSERT_NE(line.GetWeightedScoresForSeat(1), nullptr);
    EXPECT_EQ(line.GetWeightedScoresForSeat(1)->P2PString(), QStringLiteral("4SN=(60%) 4SN-1(40%)"));
    EXPECT_EQ(line.GetWeightedScoresForSeat(1)->boardNo, 12);

    ExpectWrittenAs(line, record);
}

TEST_F(ScoreLineTest, IndividualRecordRoundTrips)
{
    SetIndividual(true);
    Record record;
    // An individual record opens with four player numbers where a pairs record has two. The score
    // is a played one, so no award codes follow the lead card. Four different numbers make a
    // mix-up of seats visible.
    record.i16(1).i16(2).i16(3).i16(4).i16(-620).str("4SE=").str("").i32(2);
    cScoreLine line = Read(record, 38, 1);
    EXPECT_EQ(line.PlayerInSeat(3), 3);
    EXPECT_EQ(line.PlayerInSeat(4), 4);
    ExpectWrittenAs(line, record);
}

TEST_F(ScoreLineTest, OldSplitNumberingLosesTheThousands)
{
    competition.SetForcedMitchell(true);
    Record record;
    // Version 11 has no lead card: the order of play follows the contract directly.
    record.i16(5).i16(1005).i16(420).str("4SN=").i32(1);
    // With the split forced, 1005 becomes 5 and 5 stays 5, so both directions end up with the same
    // number. Direction alone then tells the two pairs apart.
    cScoreLine line = Read(record, 11, 1);
    EXPECT_EQ(line.NS(), 5);
    EXPECT_EQ(line.EW, 5);
    EXPECT_TRUE(line.LeadCard.isEmpty());
}

TEST_F(ScoreLineTest, OldMinusOneIsAFiftyPercentAwardOnEverySeat)
{
    Record record;
    // In version 3 a stored -1 stands alone, with no award codes after the contract. The 50
    // percent is put in by the reader.
    record.i16(3).i16(5).i16(-1).str("").i32(1);
    cScoreLine line = Read(record, 3, 1);
    EXPECT_EQ(line.NSScore(), nsscore::kAwarded);
    // All four seats get 10050, even though this is a pairs event.
    EXPECT_EQ(line.getAwardArray(), (std::array<qint16, 4>{10050, 10050, 10050, 10050}));
}

TEST_F(ScoreLineTest, OldCodesAndOldAverageAreTranslated)
{
    struct Case {
        qint16 stored;
        qint16 expected;
    };
    // Three different stored values must end as the same code. The seats then read 11000 on all
    // four, whereas SetNSScore on a pairs line leaves seat 3 as played.
    for (const Case c :
         {Case{-9, nsscore::kNotPlayed}, Case{-3, nsscore::kNotPlayed}, Case{-103, nsscore::kNotPlayed}}) {
        Record record;
        record.i16(3).i16(5).i16(c.stored).str("").i32(1);
        cScoreLine line = Read(record, 3, 1);
        EXPECT_EQ(line.NSScore(), c.expected);
        EXPECT_EQ(line.getAwardArray(), (std::array<qint16, 4>{11000, 11000, 11000, 11000}));
    }
    Record record;
    // With -2 the codes are in the record. The old 10200 is translated to kAverage, 10040 is kept
    // as it is, and the two seats the record does not mention become 11000.
    record.i16(3).i16(5).i16(-2).str("").i16(10200).i16(10040).i32(1);
    cScoreLine line = Read(record, 3, 1);
    EXPECT_EQ(line.getAwardArray(), (std::array<qint16, 4>{award::kAverage, 10040, 11000, 11000}));
}

TEST_F(ScoreLineTest, WeightedAwardsNeedVersionEight)
{
    cScoreLine line = Line(3, 5, nsscore::kAwarded);
    line.SetAward(1, award::kWeightedFirst);
    line.SetAward(2, award::kWeightedFirst);
    BinaryWriter out;
    // A try block instead of EXPECT_THROW, because the source and the wording of the error are
    // checked too. ADD_FAILURE reports the case where nothing was thrown.
    try {
        line.Archive(out, 7);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.source(), QStringLiteral("cScoreLine"));
        EXPECT_EQ(e.description(), QStringLiteral("Cannot save weighted scores in old format save file."));
    }
    // The refusal must come before the first byte is written, so the output is not left with half
    // a line.
    EXPECT_TRUE(out.data().isEmpty());

    Record record;
    // One weighted seat is enough to have the record refused, and the other seat holds an ordinary
    // 10040.
    record.i16(3).i16(5).i16(nsscore::kAwarded).str("").i16(award::kWeightedFirst).i16(10040).i32(1);
    // Recover is called directly, since Read expects the record to be used up. The 9 passed as the
    // board number is the one named in the message.
    BinaryReader in(record.data());
    cScoreLine read(env);
    try {
        read.Recover(in, 7, 9, warnings);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.description(), QStringLiteral("File format error - Board 9 weighted scores in old format file."));
    }
}

TEST_F(ScoreLineTest, IncompleteWeightedScoresBecomeAveragesWithAWarning)
{
    Record record;
    record.i16(3).i16(5).i16(nsscore::kAwarded).str("").str("").i16(10154).i16(10154).i32(1);
    // The percentages add up to 100, so the trouble lies in the second entry, which has 101 and no
    // result text.
    record.i16(2).i16(50).i16(420).str("4SN=").i16(50).i16(101).str("");
    cScoreLine line = Read(record, 38, 6);
    // Two seats share the set, yet there is a single warning. Read has also checked that the set
    // was consumed to its end, so whatever follows in a file can still be read.
    EXPECT_EQ(warnings,
              QStringList{QStringLiteral("Incomplete weighted scores on board 6 have been replaced with averages")});
    EXPECT_EQ(line.Award(1), award::kAverage);
    EXPECT_EQ(line.Award(2), award::kAverage);
    EXPECT_EQ(line.GetWeightedScoresForSeat(1), nullptr);
}

TEST_F(ScoreLineTest, DamagedRecordRaisesAndLeavesTheLineAsItWas)
{
    Record whole;
    // A valid line with a one-entry set, from which the damaged versions are cut.
    whole.i16(3).i16(5).i16(nsscore::kAwarded).str("").str("").i16(10153).i16(10153).i32(1);
    whole.i16(1).i16(100).i16(420).str("4SN=");
    const QByteArray bytes = whole.data();
    Record negative;
    // The same line with -4 as the number of entries, which must be refused and not used as a loop
    // limit or a size.
    negative.i16(3).i16(5).i16(nsscore::kAwarded).str("").str("").i16(10153).i16(10153).i32(1).i16(-4);

    std::vector<QByteArray> damaged;
    // Three bytes end in the middle of the second 16-bit number, and nine end past the three
    // leading numbers, which take six. Losing the last byte breaks the weighted entry, when the
    // line's own fields have already been read.
    for (qsizetype cut : {qsizetype(3), qsizetype(9), bytes.size() - 1})
        damaged.push_back(bytes.left(cut));
    damaged.push_back(negative.data());
    for (const QByteArray& data : damaged) {
        // The line starts with values found in none of the records. Finding them again afterwards
        // shows that Recover stores nothing until the whole record has been read.
        cScoreLine line = Line(8, 9, 110, QStringLiteral("2HN="));
        BinaryReader in(data);
        EXPECT_THROW(line.Recover(in, 38, 1, warnings), Error) << data.size();
        EXPECT_EQ(line.NS(), 8);
        EXPECT_EQ(line.NSScore(), 110);
        EXPECT_EQ(line.ContractEtc, QStringLiteral("2HN="));
    }
}

// A seat that played and holds a score off the whole numbers makes the line
// fractional; a seat that did not play never does, and a hair's breadth off a whole
// number still counts as whole.
TEST_F(ScoreLineTest, FractionalScoresAreToldFromTheSeatsThatPlayed)
{
    // Neither value has a fractional part to measure: infinity minus infinity is not a number, and
    // comparisons with a NaN are false. Both must therefore come out as not fractional.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double ns;
        double ew;
        bool ewPlayed;
        bool fractional;
    };
    // The tolerance lies between 0.000001 and 0.00002. From 2 to the 52nd upwards a double holds
    // whole numbers alone, so 4503599627370497, which is that power plus one, shows up any
    // rounding that adds a half and shifts it. 1e16 would also overflow a 32-bit integer.
    const Case cases[] = {
        {"whole", 12, -4, true, false},
        {"a half", 7.5, 6, true, true},
        {"a half on East-West", 3, -0.5, true, true},
        {"within a hundred-thousandth", 4.000001, 2, true, false},
        {"just beyond it", 4.00002, 2, true, true},
        {"a half on a seat that did not play", 5, 2.5, false, false},
        {"beyond the whole numbers a double can split", 1e16, 2, true, false},
        {"past 2 to the 52nd, whole", 4503599627370497.0, 0, true, false},
        {"minus zero", -0.0, 0, true, false},
        {"infinite", inf, 0, true, false},
        {"not a number", nan, 0, true, false},
    };
    for (const Case& c : cases) {
        cScoreLine line = Line(1, 2, 420);
        if (!c.ewPlayed)
            line.SetAward(2, award::kDidNotPlay);
        line.SetCompetitorScore(1, c.ns);
        line.SetCompetitorScore(2, c.ew);
        EXPECT_EQ(line.ContainsFractionalScores(), c.fractional) << c.name;
    }
}

// ---- TRAVELLER_LINE ------------------------------------------------------------------

TEST_F(ScoreLineTest, TravellerLineOfAPlayedBoard)
{
    results.SetBasicScoringMethod(BasicScoring::kMatchPoints);
    // Two decimals turn 3.456 into 3.46, but 4.5 is written without a padding zero.
    competition.SetRoundingDecimals(2);
    // The thousands give the section letter, so 3 is written as A3 and 1005 as B5. The typed
    // contract is put in capitals and taken apart: 4H played by E, and "=" means the six basic
    // tricks plus four, which is 10.
    cScoreLine line = Line(3, 1005, -620, QStringLiteral("4h e="));
    line.SessionNo = 1;
    line.LeadCard = QStringLiteral("SA");
    line.SetCompetitorScore(1, 3.456);
    line.SetCompetitorScore(2, 4.5);
    playRecords.include = true;
    // The key is made of the line's SessionNo, the 2 and the 7 passed to the export, and the
    // North-South number 3. The blanks around the text are trimmed.
    playRecords.records[{1, 2, 7, 3}] = QStringLiteral("  pn|a|  ");

    QString out;
    line.OutputP2PTravellerInfo(out, 0, 2, 7, QStringLiteral("\t"), QString());
    EXPECT_EQ(out, QStringLiteral("\t<TRAVELLER_LINE>\r\n"
                                  "\t  <NS_PAIR_NUMBER>A3</NS_PAIR_NUMBER>\r\n"
                                  "\t  <EW_PAIR_NUMBER>B5</EW_PAIR_NUMBER>\r\n"
                                  "\t  <CONTRACT>4H</CONTRACT>\r\n"
                                  "\t  <PLAYED_BY>E</PLAYED_BY>\r\n"
                                  "\t  <LEAD>SA</LEAD>\r\n"
                                  "\t  <TRICKS>10</TRICKS>\r\n"
                                  "\t  <SCORE>-620</SCORE>\r\n"
                                  "\t  <NS_MATCH_POINTS>3.46</NS_MATCH_POINTS>\r\n"
                                  "\t  <EW_MATCH_POINTS>4.5</EW_MATCH_POINTS>\r\n"
                                  "\t  <LIN_DATA>pn|a|</LIN_DATA>\r\n"
                                  "\t</TRAVELLER_LINE>\r\n"));

    // Another section's export, and a line not played, write nothing.
    QString nothing;
    // The North-South pair decides the section: this line has B5 as East-West, yet an export for
    // section 2 leaves it out.
    line.OutputP2PTravellerInfo(nothing, 2, 2, 7, QString(), QString());
    cScoreLine notPlayed = Line(3, 5, nsscore::kNotPlayedToo);
    notPlayed.OutputP2PTravellerInfo(nothing, 0, 2, 7, QString(), QString());
    EXPECT_TRUE(nothing.isEmpty());
}

TEST_F(ScoreLineTest, TravellerLineOfPassedOutTeamsBoard)
{
    // The teams method selects the cross-IMP elements, and unique numbers drop the section letter,
    // so the pairs are written as 3 and 5.
    results.SetBasicScoringMethod(BasicScoring::kTeamsImps);
    competition.SetUniqueNumbersAcrossSections(true);
    // A passed-out board is written as PO, without the declarer, lead and tricks elements. A
    // direction passed as the last argument becomes the first element.
    cScoreLine line = Line(3, 5, 0, QStringLiteral("pass"));
    line.SetCompetitorScore(1, 1.5);
    line.SetCompetitorScore(2, -1.5);
    QString out;
    line.OutputP2PTravellerInfo(out, 0, 0, 1, QString(), QStringLiteral("NS"));
    EXPECT_EQ(out, QStringLiteral("<TRAVELLER_LINE>\r\n"
                                  "  <DIRECTION>NS</DIRECTION>\r\n"
                                  "  <NS_PAIR_NUMBER>3</NS_PAIR_NUMBER>\r\n"
                                  "  <EW_PAIR_NUMBER>5</EW_PAIR_NUMBER>\r\n"
                                  "  <CONTRACT>PO</CONTRACT>\r\n"
                                  "  <SCORE>0</SCORE>\r\n"
                                  "  <NS_CROSS_IMP_POINTS>1.5</NS_CROSS_IMP_POINTS>\r\n"
                                  "  <EW_CROSS_IMP_POINTS>-1.5</EW_CROSS_IMP_POINTS>\r\n"
                                  "</TRAVELLER_LINE>\r\n"));
}

// The two award codes, the points each side holds, and the texts expected in CONTRACT and SCORE.
struct TravellerAwardCase {
    qint16 ns;
    qint16 ew;
    double nsPoints;
    double ewPoints;
    const char* contract;
    const char* score;
};

void PrintTo(const TravellerAwardCase& c, std::ostream* os)
{
    *os << "awards " << c.ns << "/" << c.ew;
}

class TravellerAward : public ScoringFixture, public ::testing::WithParamInterface<TravellerAwardCase> {};

TEST_P(TravellerAward, WritesTheAwardTextAndPercentage)
{
    const TravellerAwardCase& c = GetParam();
    results.SetBasicScoringMethod(BasicScoring::kAggregate);  // aggregate: no points elements
    competition.SetUniqueNumbersAcrossSections(true);
    cScoreLine line(env);
    line.SetNS(3);
    line.EW = 5;
    // Awards go in before the score, which would otherwise mark both seats as absent.
    line.SetAward(1, c.ns);
    line.SetAward(2, c.ew);
    line.SetNSScore(nsscore::kAwarded);
    line.SetCompetitorScore(1, c.nsPoints);
    line.SetCompetitorScore(2, c.ewPoints);
    // A new set already has an entry 1, which is filled in here, and AddLine adds the second.
    // Match points are selected for this case, and 6.8 and 3.2 out of 10 give the expected A6832.
    if (c.ns == award::kWeightedFirst) {
        cWeightedScores& set = line.GetOrCreateWeightedScoresForAward(c.ns, 1);
        set.Line(1).Percent = 60;
        set.Line(1).ResultString = QStringLiteral("4S=");
        set.AddLine(40, QStringLiteral("3NT+1"), 430);
        results.SetBasicScoringMethod(BasicScoring::kMatchPoints);
    }
    QString out;
    line.OutputP2PTravellerInfo(out, 0, 0, 1, QString(), QString());
    // Looks for the two elements alone, so the rest of the text is free to differ. The whole text
    // is printed on failure.
    EXPECT_TRUE(out.contains(QStringLiteral("<CONTRACT>%1</CONTRACT>").arg(QString::fromLatin1(c.contract))))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("<SCORE>%1</SCORE>").arg(QString::fromLatin1(c.score))))
        << out.toStdString();
}

// CONTRACT and SCORE are made separately and may disagree: 10000 against 10100 reads A00100 in one
// and A4060 in the other. An absent pair is written as X in the contract, as in X50.
INSTANTIATE_TEST_SUITE_P(Awards, TravellerAward,
                         ::testing::Values(TravellerAwardCase{10055, 10045, 0, 0, "A5545", "A5545"},
                                           TravellerAwardCase{10060, 10040, 0, 0, "A6040", "A6040"},
                                           TravellerAwardCase{award::kAveragePlus, award::kAverageMinus, 7, 3, "A6040",
                                                              "A6040"},
                                           TravellerAwardCase{award::kAverage, award::kAverage, 5, 5, "A5050", "A5050"},
                                           TravellerAwardCase{10000, 10100, 2, 8, "A00100", "A4060"},
                                           TravellerAwardCase{award::kDidNotPlay, 10050, 0, 4, "X50", "A4060"},
                                           TravellerAwardCase{award::kWeightedFirst, award::kWeightedFirst, 6.8, 3.2,
                                                              "4S=(60%) 3NT+1(40%)", "A6832"}));

// The points elements follow the basic scoring method: match points, none for
// aggregate, Butler points for IMPs against a datum or the field, cross-IMPs for teams.
struct PointsCase {
    BasicScoring method;
    const char* ns;  // "" when no points are written
    const char* ew;
};

void PrintTo(const PointsCase& c, std::ostream* os)
{
    *os << "method " << static_cast<int>(c.method);
}

// Runs the same line through the basic scoring methods listed below, so differences in the text
// come from the method.
class TravellerPoints : public ScoringFixture, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(TravellerPoints, FollowTheScoringMethod)
{
    const PointsCase& c = GetParam();
    results.SetBasicScoringMethod(c.method);
    competition.SetUniqueNumbersAcrossSections(true);
    // 5.25 is held exactly in binary, so one decimal is a true tie. It must give 5.2 and -5.2, not
    // 5.3.
    competition.SetRoundingDecimals(1);
    cScoreLine line(env);
    line.SetNS(3);
    line.EW = 5;
    line.SetNSScore(-620);
    line.SetCompetitorScore(1, -5.25);
    line.SetCompetitorScore(2, 5.25);
    QString out;
    line.OutputP2PTravellerInfo(out, 0, 0, 1, QString(), QString());
    // Cuts out whatever stands between the score and the closing tag, so an unexpected extra
    // element fails the test too.
    const QString points =
        out.section(QStringLiteral("<SCORE>-620</SCORE>\r\n"), 1).section(QStringLiteral("</TRAVELLER_LINE>"), 0, 0);
    QString expected;
    // An empty name leaves expected as a null QString, which Qt treats as equal to the empty text
    // cut out above.
    if (*c.ns)
        expected = QStringLiteral("  <%1>-5.2</%1>\r\n  <%2>5.2</%2>\r\n")
                       .arg(QString::fromLatin1(c.ns), QString::fromLatin1(c.ew));
    EXPECT_EQ(points, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, TravellerPoints,
    ::testing::Values(PointsCase{BasicScoring::kMatchPoints, "NS_MATCH_POINTS", "EW_MATCH_POINTS"},
                      PointsCase{BasicScoring::kAggregate, "", ""},
                      PointsCase{BasicScoring::kPairsImps, "NS_BUTLER_POINTS", "EW_BUTLER_POINTS"},
                      PointsCase{BasicScoring::kTeamsImps, "NS_CROSS_IMP_POINTS", "EW_CROSS_IMP_POINTS"},
                      PointsCase{BasicScoring::kTeamsVps, "NS_CROSS_IMP_POINTS", "EW_CROSS_IMP_POINTS"}));

TEST_F(ScoreLineTest, IndividualAwardTextLeavesOutSeatsThatRepeat)
{
    SetIndividual(true);
    competition.SetUniqueNumbersAcrossSections(true);
    results.SetBasicScoringMethod(BasicScoring::kAggregate);
    cScoreLine line(env);
    line.SetNS(1);
    line.EW = 2;
    line.SouthPlayer = 3;
    line.WestPlayer = 4;
    // Odd seats get 60 and even seats 40, so partners agree: seat 3 repeats seat 1 and seat 4
    // repeats seat 2.
    for (int seat = 1; seat <= 4; ++seat)
        line.SetAward(seat, seat % 2 == 1 ? 10060 : 10040);
    line.SetNSScore(nsscore::kAwarded);

    QString repeated;
    line.AppendAwardText(3, repeated);
    line.AppendAwardText(4, repeated);
    EXPECT_TRUE(repeated.isEmpty());
    QString out;
    line.OutputP2PTravellerInfo(out, 0, 0, 1, QString(), QString());
    EXPECT_TRUE(out.contains(QStringLiteral("<CONTRACT>A6040</CONTRACT>"))) << out.toStdString();

    // Now partners differ, and the contract text lists all four seats in order: 60, 40, 55, 45.
    // SCORE still shows the first two seats.
    line.SetAward(3, 10055);
    line.SetAward(4, 10045);
    // Emptied so that text from the first export cannot satisfy the checks that follow.
    out.clear();
    line.OutputP2PTravellerInfo(out, 0, 0, 1, QString(), QString());
    EXPECT_TRUE(out.contains(QStringLiteral("<CONTRACT>A60405545</CONTRACT>"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("<SCORE>A6040</SCORE>"))) << out.toStdString();
}

}  // namespace
}  // namespace qm
