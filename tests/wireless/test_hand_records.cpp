// The hand set's deals reach the wireless database through its hand records and read
// back the same.
#include "program/hands/DealFiles.h"
#include "program/wireless/TabulinkHandRecords.h"
#include "tests/wirelessdb/WirelessFixture.h"

#include <gtest/gtest.h>

#include <QFile>

namespace qm {
namespace {

class HandRecordLinkTest : public WirelessTest {};

TEST_F(HandRecordLinkTest, AHandFileWrittenThroughTheRecordsReadsBackTheSame)
{
    const QString pbn = at(QStringLiteral("deals.pbn"));
    {
        QFile file(pbn);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "[Board \"2\"]\r\n"
            "[Deal \"N:65.A53.JT7.AK762 AK87.QT4.AK98.95 JT9.982.Q532.Q83 Q432.KJ76.64.JT4\"]\r\n"
            "[Board \"3\"]\r\n"
            "[Deal \"N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432\"]\r\n");
    }
    bmHandRecords records;
    TabulinkHandRecords sink(records);
    ReadHandRecords(pbn, sink, nullptr, nullptr);
    std::unique_ptr<Tabulink> object = primed(eventPath());
    records.WriteToDatabase(*object);

    const std::optional<bmHandRecords> read = object->getHandRecords();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->numberOfBoards(), 2);
    const bmDeal* two = read->getBoardNo(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->NorthHand().ClubHolding(), QStringLiteral("AK762"));
    EXPECT_EQ(two->EastHand().HeartHolding(), QStringLiteral("QT4"));
    EXPECT_EQ(two->SouthHand().DiamondHolding(), QStringLiteral("Q532"));
    EXPECT_EQ(two->WestHand().SpadeHolding(), QStringLiteral("Q432"));
    const bmDeal* three = read->getBoardNo(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->NorthHand().SpadeHolding(), QStringLiteral("AKQJT98765432"));
    EXPECT_EQ(three->NorthHand().HeartHolding(), QString());
    EXPECT_EQ(three->WestHand().ClubHolding(), QStringLiteral("AKQJT98765432"));
}

}  // namespace
}  // namespace qm
