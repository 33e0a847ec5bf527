// Hand files written by other programs: what their Deal tags hold is what the set holds.
#include "HandFixtures.h"

#include "platform/Files.h"
#include "tests/support/FakeHandErrorList.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QRegularExpression>

#include <map>

namespace qm::test {
namespace {

// Board number -> the four hands (N, E, S, W) as the file's Deal tags give them, in
// PBN's own notation ("AK.QT4..9"), read without the program's reader.
using Expected = std::map<int, std::array<QString, 4>>;

// Reads the tags by pattern alone, so that a mistake in the program's reader cannot also appear in
// the expected values. It takes just the plain form of the tags: exact case, quoted values, at the
// start of the line.
Expected DealTags(const QByteArray& file)
{
    Expected deals;
    static const QRegularExpression board(QStringLiteral("^\\[Board \"(\\d+)\"\\]"));
    static const QRegularExpression deal(QStringLiteral("^\\[Deal \"([NESW]):([^\"]*)\"\\]"));
    int current = 0;
    for (const QByteArray& raw : file.split('\n')) {
        // Splitting at the line feed leaves the carriage return of a CRLF file on the line;
        // trimming removes it so that both line ends work.
        const QString line = QString::fromLatin1(raw).trimmed();
        if (const auto m = board.match(line); m.hasMatch())
            current = m.captured(1).toInt();
        if (const auto m = deal.match(line); m.hasMatch()) {
            const QStringList hands = m.captured(2).split(u' ', Qt::SkipEmptyParts);
            const int first = QStringLiteral("NESW").indexOf(m.captured(1));
            // The hands run clockwise from the first seat, so the index wraps round. For a deal
            // starting with W, first is 3 and the hands go to places 3, 0, 1, 2. A missing hand
            // gives an empty string instead of an access out of range.
            for (int i = 0; i < 4; ++i)
                deals[current][(first + i) % 4] = hands.value(i);
        }
    }
    return deals;
}

// Turns the program's display form into PBN notation: semicolons become dots and 10 becomes T. No
// other rank contains a 1 or a 0, so the replacement touches just the tens.
QString AsPbnHand(const cHand& hand, const char* seat)
{
    QString h = hand.GetHand(QString::fromLatin1(seat), true);
    h.replace(u';', u'.');
    h.replace(QStringLiteral("10"), QStringLiteral("T"));
    return h;
}

void ExpectSetHolds(const cHandSet& set, const Expected& expected, const QString& what)
{
    // Without this check, a file in which no tag was recognised would pass, as the loop below
    // would have nothing to compare.
    ASSERT_FALSE(expected.empty()) << what.toStdString();
    for (const auto& [board, hands] : expected) {
        // Box 0 and session 1 are fixed here, so callers must have read the file into that box and
        // session.
        const HandPtr deal = set.GetHand(static_cast<qint16>(board), 0, 1);
        ASSERT_NE(deal, nullptr) << what.toStdString() << " board " << board;
        const char* seats[] = {"N", "E", "S", "W"};
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(AsPbnHand(*deal, seats[s]), hands[s]) << what.toStdString() << " board " << board;
    }
}

// The data files may be absent. A skip in SetUp keeps the test body from running, so the tests are
// reported as skipped rather than failed; test.pbn stands for the whole folder.
class SharedHandFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(TestDataPath(QStringLiteral("formats/test.pbn"))))
            GTEST_SKIP() << "shared test data is not available";
    }
};

TEST_F(SharedHandFiles, PbnAndDlmGiveTheSameSixteenDeals)
{
    cHandSet pbn;
    EXPECT_EQ(pbn.RestoreFromPBN(ReadWholeFile(TestDataPath(QStringLiteral("formats/test.pbn"))), 0, 1, false, nullptr),
              QString());
    cHandSet dlm;
    EXPECT_EQ(dlm.RestoreFromDLM(ReadWholeFile(TestDataPath(QStringLiteral("formats/test.dlm"))), 0, 1, false, nullptr),
              QString());
    // Equal statistics come first: both sets must hold boards 1 to 16 before the hands are
    // compared seat by seat.
    EXPECT_EQ(pbn.GetStats(), QStringLiteral("1-16"));
    EXPECT_EQ(dlm.GetStats(), QStringLiteral("1-16"));
    for (qint16 board = 1; board <= 16; ++board) {
        for (const char* seat : {"N", "E", "S", "W"}) {
            EXPECT_EQ(pbn.GetHand(board, 0, 1)->GetHand(QString::fromLatin1(seat), false),
                      dlm.GetHand(board, 0, 1)->GetHand(QString::fromLatin1(seat), false))
                << "board " << board << " seat " << seat;
        }
    }
}

TEST_F(SharedHandFiles, PbnFilesReadWithoutErrorsAndHoldTheirDeals)
{
    QStringList files = {TestDataPath(QStringLiteral("formats/test-jfr.pbn")),
                         TestDataPath(QStringLiteral("formats/test.pbn"))};
    QDirIterator events(TestDataPath(QStringLiteral("events")), {QStringLiteral("*.pbn")}, QDir::Files);
    while (events.hasNext())
        files << events.next();
    // Two files are named above, so at least three must come from the events folder. An iterator
    // over a missing folder yields nothing and would otherwise go unnoticed.
    ASSERT_GE(files.size(), 5);
    for (const QString& file : files) {
        const QByteArray contents = ReadWholeFile(file);
        // The tags give four hands while the set calculates one of them, so the comparison is made
        // once with East and once with West as the calculated seat.
        for (bool west : {false, true}) {
            cHandSet set;
            set.SetCalculateWest(west);
            FakeHandErrorList window;
            set.RestoreFromPBN(contents, 0, 1, false, &window);
            EXPECT_TRUE(window.shown.isEmpty()) << file.toStdString() << ": " << window.shown.join(u'\n').toStdString();
            ExpectSetHolds(set, DealTags(contents), file);
        }
    }
}

}  // namespace
}  // namespace qm::test
