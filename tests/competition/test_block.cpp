// The competitors' block of the results file, in the numbered layout and the old one.
#include "tests/competition/test_result_fixture.h"

#include "program/foundation/Archive.h"

namespace qm {
namespace {

// Writes the competitor pools to bytes, checks counts and sizes in them, and reads them back into
// a newly made container to compare numbers and names. Versions 12 and 33 exercise the numbered
// layout, 10 and 11 the old one, where a record's position stands for the competitor's number. The
// last tests feed numbers, cut blocks and counts that must raise an error without leaving partial
// output or changed pools.
class BlockTest : public ResultTest {
protected:
    // Named pairs: "P<number>" or "E<number>" for East-West ones.
    void Named(std::initializer_list<int> numbers, bool ew = false)
    {
        for (int n : numbers)
            Pair(n, ew)->PairName = (ew ? QStringLiteral("E") : QStringLiteral("P")) + QString::number(n);
    }

    QByteArray Archived(int version)
    {
        BinaryWriter out;
        result->ArchiveCompetitorInfo(out, version);
        return out.take();
    }

    // The same block read into a fresh container of the same format.
    void ReadIntoFresh(const QByteArray& block, int version, bool ewInThousands)
    {
        // The format is read off before MakeResult replaces the container, then applied again, so
        // the block meets the same numbering it was written under.
        const bool forced = competition->ForcedMitchell();
        const bool unique = competition->UniqueNumbersAcrossSections();
        const int sections = competition->NumberOfSections(1);
        MakeResult();
        if (forced)
            ForcedMitchell();
        if (!unique)
            Sectioned(sections);
        BinaryReader in(block);
        result->RestoreCompetitorInfo(in, version, ewInThousands);
        // Leftover bytes would mean that reader and writer disagree on a record's length, even if
        // the names match.
        EXPECT_TRUE(in.atEnd());
    }

    std::vector<QString> Names(bool ew) const
    {
        std::vector<QString> out;
        for (const CompetitorPtr& c : result->GetPool(ew))
            out.push_back(c->PairName);
        return out;
    }
};

TEST_F(BlockTest, NumberedLayoutOfAPairsEventEndsWithNoEastWest)
{
    Named({2, 1});
    const QByteArray block = Archived(33);
    EXPECT_EQ(block.left(2), Hex("02 00"));
    EXPECT_EQ(block.right(2), Hex("00 00"));
    // Pair 2 was added first, yet number 1 follows the count: the pool is kept in number order.
    EXPECT_EQ(block.mid(2, 2), Hex("01 00")) << "pool order";

    ReadIntoFresh(block, 33, false);
    EXPECT_EQ(Names(false), (std::vector<QString>{QStringLiteral("P1"), QStringLiteral("P2")}));
}

TEST_F(BlockTest, NumberedLayoutKeepsEastWestApart)
{
    ForcedMitchell();
    Named({1, 2});
    Named({1, 2, 3}, true);
    ReadIntoFresh(Archived(12), 12, false);
    EXPECT_EQ(Numbers(false), (std::vector<int>{1, 2}));
    EXPECT_EQ(Names(true), (std::vector<QString>{QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3")}));
    EXPECT_TRUE(result->GetCompetitor(3, true)->IsEW);
}

TEST_F(BlockTest, OldLayoutFillsGapsWithBlankRecords)
{
    Named({1, 2, 3, 4, 5, 7, 8});
    const QByteArray block = Archived(11);
    // The count is the highest number, 8, not the seven pairs present, because position 6 needs a
    // record too.
    EXPECT_EQ(block.left(2), Hex("08 00"));
    const int blank = cCompetitor::MinimumRecordBytes(11);
    EXPECT_EQ(block.size(), 2 + 8 * blank + 7 * 2) << "eight records, seven holding a two-letter name";

    Pair(6);  // an unnamed competitor counts as a gap too
    ReadIntoFresh(block, 11, false);
    // The blank record at position 6 creates no competitor when read.
    EXPECT_EQ(Numbers(false), (std::vector<int>{1, 2, 3, 4, 5, 7, 8}));
}

TEST_F(BlockTest, OldLayoutPutsEastWestFromPosition1001)
{
    ForcedMitchell();
    Named({1, 2, 3, 4, 5, 6, 7, 8});
    Named({1, 2, 3, 4, 5, 6, 7, 8, 9}, true);
    const QByteArray block = Archived(10);
    // East-West 9 lands at position 1000 + 9, so positions 9 to 1000 are written as blanks between
    // the two directions.
    EXPECT_EQ(block.left(2), Hex("F1 03"));  // 1009
    const int blank = cCompetitor::MinimumRecordBytes(10);
    EXPECT_EQ(block.size(), 2 + 1009 * blank + 17 * 2);

    // With the flag set, positions above 1000 return to the East-West pool less 1000, so 1009
    // becomes 9 again.
    ReadIntoFresh(block, 10, true);
    EXPECT_EQ(Numbers(false), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Names(true).back(), QStringLiteral("E9"));
    EXPECT_EQ(Numbers(true).size(), 9u);
}

TEST_F(BlockTest, OldLayoutReadWithoutTheThousandsFlagKeepsEveryNumber)
{
    Sectioned(2);
    Named({3, 1002});
    const QByteArray block = Archived(11);
    EXPECT_EQ(block.left(2), Hex("EA 03"));  // 1002
    // Without the flag 1002 stays a number of the first pool instead of turning into East-West 2.
    ReadIntoFresh(block, 11, false);
    EXPECT_EQ(Numbers(false), (std::vector<int>{3, 1002}));
}

TEST_F(BlockTest, SectionedPairsUpTo2012GoInTheOldLayout)
{
    Sectioned(3);
    Named({1, 2012});
    EXPECT_EQ(Archived(11).left(2), Hex("DC 07"));
}

TEST_F(BlockTest, NumbersTooHighForTheOldLayoutAreRefusedBeforeWriting)
{
    const struct {
        // North-South 1001 would share its position with East-West 1; in the second case East-West
        // 1000 is refused.
        int northSouth;
        int eastWest;
    } cases[] = {{1001, 1}, {1, 1000}};
    for (const auto& c : cases) {
        MakeResult();
        ForcedMitchell();
        Pair(c.northSouth);
        Pair(c.eastWest, true);
        BinaryWriter out;
        const QString error = ErrorOf([&] { result->ArchiveCompetitorInfo(out, 11); });
        EXPECT_EQ(error, QStringLiteral("Competitor numbers are incompatible with old file format"));
        // Not even the count may have been written when the error is raised.
        EXPECT_TRUE(out.data().isEmpty());
    }
}

TEST_F(BlockTest, AShortBlockRaisesAndLeavesThePoolsAsTheyWere)
{
    ForcedMitchell();
    Named({1, 2});
    Named({1}, true);
    for (int version : {11, 33}) {
        const QByteArray block = Archived(version);
        // Changed after archiving, so a partial restore would show: "P1" would replace "Kept", or
        // pair 4 would vanish.
        for (const CompetitorPtr& c : result->GetPool(false))
            c->PairName = QStringLiteral("Kept");
        Pair(4)->PairName = QStringLiteral("Four");
        // Cuts at the start, in the middle and throughout the last records.
        std::vector<qsizetype> cuts{0, 1, 2, block.size() / 2};
        // Starting at 3 or later avoids a negative cut for blocks under 80 bytes; the full length
        // is left out because it would succeed.
        for (qsizetype cut = std::max<qsizetype>(3, block.size() - 80); cut < block.size(); ++cut)
            cuts.push_back(cut);
        for (qsizetype cut : cuts) {
            BinaryReader in(block.left(cut));
            EXPECT_THROW(result->RestoreCompetitorInfo(in, version, true), Error) << version << " " << cut;
            // A failed read also puts the reader back at the start of the block.
            EXPECT_EQ(in.position(), 0);
            EXPECT_EQ(Numbers(false), (std::vector<int>{1, 2, 4}));
            EXPECT_EQ(Numbers(true), std::vector<int>{1});
            EXPECT_EQ(Names(false),
                      (std::vector<QString>{QStringLiteral("Kept"), QStringLiteral("Kept"), QStringLiteral("Four")}));
        }
        // Undoes the changes so that the next version archives the same pairs and names.
        result->GetCompetitor(4, false)->RemoveFromPool(result->GetPool(false));
        Named({1, 2});
    }
}

TEST_F(BlockTest, ACountBeyondTheBytesLeftIsRefusedBeforeAnythingIsMade)
{
    BinaryWriter out;
    // Announces 30000 records with a single integer behind the count.
    ArchiveInteger(out, 30000);
    ArchiveInteger(out, 1);
    BinaryReader in(out.take());
    EXPECT_THROW(result->RestoreCompetitorInfo(in, 33, false), Error);
    EXPECT_TRUE(result->GetPool(false).isEmpty());
}

}  // namespace
}  // namespace qm
