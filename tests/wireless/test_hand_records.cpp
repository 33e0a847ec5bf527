// The hand set's deals reach the wireless database through its hand records and read
// back the same; a hand file that cannot be read names the file and the reason.
#include "platform/Error.h"
#include "program/wireless/TabulinkHandRecords.h"
#include "tests/wirelessdb/WirelessFixture.h"

#include <gtest/gtest.h>

#include <QFile>

namespace qm {
namespace {

// Writes small hand files into the fixture's home folder and reads them by path with
// ReadHandRecords, the call both tests share. The round trip then passes the records through
// WriteToDatabase and getHandRecords on one Tabulink object and checks holdings by board, seat and
// suit. The failing reads come from a table of RecordFault rows, each run as a test of its own
// that expects a thrown Error.
class HandRecordLinkTest : public WirelessTest {};

TEST_F(HandRecordLinkTest, AHandFileWrittenThroughTheRecordsReadsBackTheSame)
{
    const QString pbn = home.filePath(QStringLiteral("deals.pbn"));
    {
        // The inner scope closes the file, which flushes its buffered bytes before ReadHandRecords
        // opens it by path.
        QFile file(pbn);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Hands run clockwise from North, suits from spades down to clubs between dots: AK762 is
        // North's clubs and Q432 West's spades. Board 3 gives each seat one whole suit, so three
        // voids a hand are covered too.
        file.write(
            "[Board \"2\"]\r\n"
            "[Deal \"N:65.A53.JT7.AK762 AK87.QT4.AK98.95 JT9.982.Q532.Q83 Q432.KJ76.64.JT4\"]\r\n"
            "[Board \"3\"]\r\n"
            "[Deal \"N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432\"]\r\n");
    }
    bmHandRecords records;
    ReadHandRecords(pbn, records, nullptr, nullptr);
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
    // QString() equals any empty string, so a void passes whether it comes back null or merely
    // empty.
    EXPECT_EQ(three->NorthHand().HeartHolding(), QString());
    EXPECT_EQ(three->WestHand().ClubHolding(), QStringLiteral("AKQJT98765432"));
}

// The name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores. The reason is just the text after the path and blank line.
struct RecordFault {
    const char* name;
    const char* file;
    const char* contents;
    const char* reason;
};

class HandRecordFaultTest : public WirelessTest, public ::testing::WithParamInterface<RecordFault> {};

TEST_P(HandRecordFaultTest, NamesTheFileAndTheReason)
{
    const QString path = home.filePath(QString::fromLatin1(GetParam().file));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().contents);
    }
    bmHandRecords records;
    try {
        ReadHandRecords(path, records, nullptr, nullptr);
        // FAIL returns from the test rather than throwing, so the catch below cannot swallow it.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.source(), QStringLiteral("readHandRecords"));
        EXPECT_EQ(e.description(), QStringLiteral("Unable to read hands file ") + path + QStringLiteral("\r\n\r\n")
                                       + QString::fromLatin1(GetParam().reason));
    }
}

// In the repeated row the first board has no session attribute, yet the expected text counts it as
// session 1.
INSTANTIATE_TEST_SUITE_P(
    Faults, HandRecordFaultTest,
    ::testing::Values(
        RecordFault{"incomplete", "short.pbn", "[Board \"1\"]\r\n[Deal \"N:AK... ... ... ...\"]\r\n",
                    "North hand doesn't contain 13 cards"},
        RecordFault{"repeated", "twice.xml",
                    "<hands><board no=\"1\"><north><spades>AKQJT98765432</spades></north>"
                    "<south><hearts>AKQJT98765432</hearts></south><west><clubs>AKQJT98765432</clubs></west></board>"
                    "<board no=\"1\" session=\"2\"><north><spades>AKQJT98765432</spades></north></board></hands>",
                    "Board 1 is held more than once (session 1 box 0 and session 2 box 0); the wireless hand "
                    "records can hold each board only once."},
        RecordFault{"html", "page.htm", "<html/>", "You cannot read hands information from an HTML file"},
        RecordFault{"native", "deals.hands", "nothing", "File deals.hands is not a valid hands file."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm
