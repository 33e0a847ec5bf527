// The program's own hand files: XML and the native ".hands" archive.
#include "HandFixtures.h"

#include "platform/Files.h"
#include "program/foundation/Archive.h"
#include "program/foundation/Xml.h"

#include <gtest/gtest.h>

namespace qm::test {
namespace {

// Each test gets its own instance, so its files go into a temporary folder that nothing else
// writes to and that is removed with the fixture. The helpers build a known set and compare a set
// read back with it; the XML and archive tests differ just in the format between those two steps.
class OwnHandFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    // A set of three deals over two sessions and two boxes, East or West calculated.
    static cHandSet ThreeDeals(bool west)
    {
        // The calculated seat is chosen on the set before a board is selected, and MakeDeal gets
        // the same flag, so set and deals agree from the start.
        cHandSet set;
        set.SetCalculateWest(west);
        // Board 5 comes last and is the deal that the cut-short archive test damages. Box 3 with
        // session 1 on it also shows up a reader that swaps the two numbers.
        const struct {
            qint16 board, box, session;
        } keys[] = {{1, 0, 1}, {2, 0, 2}, {5, 3, 1}};
        for (const auto& k : keys) {
            set.SelectBoard(k.board, k.box, k.session);
            cHand& deal = *set.CurrentBoard();
            deal = MakeDeal(k.board, west);
            // MakeDeal is told just the board number, so box and session are written into the deal
            // after the assignment. They must match the key selected above, because the deal is
            // looked up by board, box and session.
            deal.boxNo = k.box;
            deal.SessionNo = k.session;
        }
        return set;
    }

    // Compares the keys of the non-empty deals first, in order, then the cards. Empty deals are
    // left out of the key lists, since a set can hold a current board without cards that a file
    // has no reason to return.
    static void ExpectSameDeals(const cHandSet& read, const cHandSet& written)
    {
        QStringList readKeys, writtenKeys;
        for (const HandPtr& d : read.Deals()) {
            if (!d->IsEmpty())
                readKeys << d->Key();
        }
        for (const HandPtr& d : written.Deals()) {
            if (!d->IsEmpty())
                writtenKeys << d->Key();
        }
        EXPECT_EQ(readKeys, writtenKeys);
        for (const HandPtr& d : written.Deals()) {
            const HandPtr back = read.GetHand(d->boardNo, d->boxNo, d->SessionNo);
            // A fatal assertion leaves just this helper, not the test that called it. It is needed
            // here because back is dereferenced below.
            ASSERT_NE(back, nullptr);
            if (!d->Complete())
                continue;
            // The calculated seat is compared along with the three entered ones, so a wrong seat
            // setting or a lost card in another hand shows up here too.
            for (const char* seat : {"N", "E", "S", "W"})
                EXPECT_EQ(back->GetHand(QString::fromLatin1(seat), false),
                          d->GetHand(QString::fromLatin1(seat), false));
        }
    }
};

// ---------------------------------------------------------------------------
// XML

TEST_F(OwnHandFiles, XmlRoundTripKeepsBoardsSessionsBoxesAndCards)
{
    for (bool west : {false, true}) {
        const cHandSet set = ThreeDeals(west);
        set.SaveAsXML(path(QStringLiteral("hands.xml")));
        // The raw bytes are checked as well as the round trip, because a writer and reader that
        // changed together would still agree with each other. The prefix fixes the CRLF line ends,
        // the indentation, the attribute order and the ten written as "10", as in J107.
        const QByteArray written = ReadWholeFile(path(QStringLiteral("hands.xml")));
        EXPECT_TRUE(
            written.startsWith("<boardset>\r\n<board no=\"1\" box=\"0\" session=\"1\">\r\n  <north>\r\n"
                               "    <spades>65</spades>\r\n    <hearts>A53</hearts>\r\n"
                               "    <diamonds>J107</diamonds>\r\n"))
            << written.left(200).toStdString();
        cHandSet back;
        // The XML reader is given the calculated seat beforehand, by setting it on the receiving
        // set. The archive round trip below leaves this out, because there the file carries it.
        back.SetCalculateWest(west);
        back.RestoreFromXML(written, false);
        ExpectSameDeals(back, set);
        EXPECT_NE(back.GetHand(5, 3, 1), nullptr);
    }
}

TEST_F(OwnHandFiles, XmlCalculatedSeatCarriesVoidsAndStaysEmptyWhenInvalid)
{
    // North gets the spades, South the hearts and West the diamonds, which leaves the clubs for
    // the calculated East.
    cHand hand = OneSuitEach(1, 0, 1, 2);
    const QString full = hand.AsXML();
    // With West cleared, just two hands are known, so East can no longer be worked out and is
    // written as an empty element instead of a guess.
    SetSeat(hand, QStringLiteral("W"), QString());
    const QString partial = hand.AsXML();
    EXPECT_TRUE(partial.contains(QStringLiteral("<west/>")));
    EXPECT_TRUE(partial.contains(QStringLiteral("<east/>")));
    // West held the diamonds, so no suit element with diamonds in it remains. The dash for a void
    // is thus peculiar to the calculated seat: North and South have no diamonds either, yet write
    // no such element.
    EXPECT_FALSE(partial.contains(QStringLiteral("<diamonds>")));
    EXPECT_TRUE(
        full.contains(QStringLiteral("<east>\r\n    <spades>-</spades>\r\n    <hearts>-</hearts>\r\n"
                                     "    <diamonds>-</diamonds>\r\n    <clubs>AKQJ1098765432</clubs>\r\n  </east>")));

    cHand copy;
    copy.SetAsXML(full.toUpper());  // element names are read in any case here
    EXPECT_EQ(copy.GetHand(QStringLiteral("E"), true), QStringLiteral(";;;AKQJ1098765432"));
}

TEST_F(OwnHandFiles, XmlBareBoardIsBoardOneBoxZeroSessionOne)
{
    cHandSet set;
    // The first board has no attributes and falls back to board 1, box 0, session 1. The second
    // has both boxno and box, and boxno wins: it is found under box 2, not 7. The ten may be given
    // as T and comes back as 10.
    set.RestoreFromXML(
        "<Hands><board><NORTH><Spades>AKQJT98765432</Spades></NORTH></board>"
        "<board no=\"3\" boxno=\"2\" box=\"7\" session=\"2\"/></Hands>",
        false);
    const HandPtr one = set.GetHand(1, 0, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetHand(QStringLiteral("N"), true), QStringLiteral("AKQJ1098765432;;;"));
    EXPECT_NE(set.GetHand(3, 2, 2), nullptr);
}

// One faulty document, the exact error text, and the number of deals the set should hold
// afterwards.
struct XmlFault {
    const char* xml;
    const char* message;
    // The deal put in before reading counts as one. Documents with a good board 2 ahead of the
    // fault expect 2, as a board without cards is still added.
    size_t dealsAfter = 1;
};

class XmlFaultTest : public ::testing::TestWithParam<XmlFault> {};

// A fault ends the reading: the deals before it stay, the faulty one is not taken.
TEST_P(XmlFaultTest, EndsTheReadingAndKeepsTheDealsBefore)
{
    cHandSet set;
    *set.CurrentBoard() = MakeDeal();
    EXPECT_EQ(ErrorText([&] { set.RestoreFromXML(QByteArray(GetParam().xml), false); }),
              QString::fromLatin1(GetParam().message));
    EXPECT_EQ(set.Deals().size(), GetParam().dealsAfter);
    // The current board is still the complete one from before, even where an empty board 2 was
    // read ahead of the fault.
    EXPECT_TRUE(set.CurrentBoard()->Complete());
}

// The range cases rely on the number being checked before it is narrowed to 16 bits. Session 70000
// would otherwise wrap to 70000 - 65536 = 4464 and pass, and board 40000 would be reported as
// -25536. The capitalised Board element shows that this tag is matched by exact case, unlike the
// seat names.
INSTANTIATE_TEST_SUITE_P(
    Faults, XmlFaultTest,
    ::testing::Values(XmlFault{"<deals><board/></deals>", "Wrong top level XML tag for hands information"},
                      XmlFault{"<boards><board no=\"2\"/><Board/></boards>", "Missing <board> tag", 2},
                      XmlFault{"<boards><board no=\"2\"/><board no=\"0\"/></boards>", "Invalid board number: 0", 2},
                      XmlFault{"<boards><board no=\"0\"/></boards>", "Invalid board number: 0"},
                      XmlFault{"<boards><board no=\"40000\"/></boards>", "Invalid board number: 40000"},
                      XmlFault{"<boards><board box=\"-1\"/></boards>", "Invalid box number: -1"},
                      XmlFault{"<boards><board session=\"70000\"/></boards>", "Invalid session number: 70000"}));

TEST_F(OwnHandFiles, OneSeatCopiedThroughAHandElement)
{
    cHand source = MakeDeal(4);
    // Seats are numbered 0 North, 1 South, 2 West, 3 East, which is not the clockwise order of
    // PBN. Index 3 below therefore yields East's AK87.
    const QString west = source.HoldingAsXML(2);
    EXPECT_TRUE(west.startsWith(QStringLiteral("<hand seat=\"W\" no=\"4\" box=\"0\" session=\"1\">")));
    EXPECT_TRUE(source.HoldingAsXML(3).contains(QStringLiteral("<spades>AK87</spades>")));

    cHand target;
    target.SetHoldingFromXML(2, west);
    EXPECT_EQ(target.GetHand(QStringLiteral("W"), false), kWest);
    // Here the source is a whole board element rather than a single hand, and the index picks the
    // seat to take from it.
    target.HoldingFromXMLTag(0, *source.ToXMLTag());
    EXPECT_EQ(target.GetHand(QStringLiteral("N"), false), kNorth);
    EXPECT_EQ(ErrorText([&] { target.SetHoldingFromXML(0, QStringLiteral("<deal/>")); }),
              QStringLiteral("Incorrect top level tag (<board> or <hand> expected)"));
    // The West element that index 2 accepted is refused for index 3, East. Just the error type is
    // checked, not its text.
    EXPECT_THROW(target.SetHoldingFromXML(3, west), Error);
}

// ---------------------------------------------------------------------------
// Native archive

TEST_F(OwnHandFiles, EmptyArchiveIsSeventeenBytes)
{
    cHandSet set;
    set.Archive(path(QStringLiteral("empty.hands")));
    // Eleven signature characters are followed by three 16-bit integers, low byte first: version
    // 4, a zero, and the zero that ends the list of deals. The length 17 has to be given, because
    // the literal contains zero bytes and would otherwise end at the first one.
    EXPECT_EQ(ReadWholeFile(path(QStringLiteral("empty.hands"))),
              QByteArray("BridgeHands\x04\x00\x00\x00\x00\x00", 17));
}

TEST_F(OwnHandFiles, ArchiveRoundTrip)
{
    for (bool west : {false, true}) {
        const cHandSet set = ThreeDeals(west);
        set.Archive(path(QStringLiteral("set.hands")));
        // Nothing is set on the receiving set, so in the pass with west true the flag can come
        // just from the file.
        cHandSet back;
        back.Restore(ReadWholeFile(path(QStringLiteral("set.hands"))), QStringLiteral("set.hands"), false);
        EXPECT_EQ(back.CalculateWest(), west);
        ExpectSameDeals(back, set);
    }
}

TEST_F(OwnHandFiles, ArchiveReadReplacesDealsWithTheSameKey)
{
    cHandSet existing;
    existing.SelectBoard(1, 0, 1);
    SetSeat(*existing.CurrentBoard(), QStringLiteral("N"), QStringLiteral("A;;;"));
    existing.SelectBoard(9, 0, 1);
    SetSeat(*existing.CurrentBoard(), QStringLiteral("N"), QStringLiteral("K;;;"));
    // The pointer is taken before reading, to tell a deal updated in place from one replaced by a
    // new object. Code that holds a HandPtr relies on the former.
    const HandPtr one = existing.GetHand(1, 0, 1);
    ThreeDeals(false).Archive(path(QStringLiteral("set.hands")));
    existing.Restore(ReadWholeFile(path(QStringLiteral("set.hands"))), QStringLiteral("set.hands"), false);
    EXPECT_EQ(existing.GetHand(1, 0, 1), one);  // the same deal, with the file's cards
    EXPECT_TRUE(one->Complete());
    // Board 9 is not in the file and keeps its king: reading merges into the set and does not
    // clear it first.
    EXPECT_EQ(existing.GetHand(9, 0, 1)->GetHand(QStringLiteral("N"), true), QStringLiteral("K;;;"));
}

// Builds an archive of one deal in the layout of the given version. Versions 1 and 2 give a count
// and no key; from version 3 a deal starts with its board number and a zero closes the list.
// Session arrives with version 3 and box with version 4. The hands are North, South and West, so
// East is calculated.
QByteArray OldArchive(qint16 version, bool displayForm)
{
    BinaryWriter w;
    ArchiveChars(w, QStringLiteral("BridgeHands"), -1);
    ArchiveInteger(w, version);
    if (version >= 2)
        ArchiveInteger(w, 0);
    ArchiveInteger(w, 1);  // the count, or board 1
    if (version >= 3)
        ArchiveInteger(w, 1);  // session
    if (version >= 4)
        ArchiveInteger(w, 0);  // box
    // Just North's ten changes with displayForm, and North is the hand whose stored form is
    // checked by the test that reads all versions.
    ArchiveString(w, displayForm ? QStringLiteral("65;A53;J107;AK762") : QStringLiteral("65;A53;JT7;AK762"));
    ArchiveString(w, QStringLiteral("J109;982;Q532;Q83"));
    ArchiveString(w, QStringLiteral("Q432;KJ76;64;J104"));
    if (version >= 3)
        ArchiveInteger(w, 0);
    return w.take();
}

// A file that ends inside its third deal: the first two are read, the third is
// neither added nor, when the set holds it, changed.
TEST_F(OwnHandFiles, ArchiveCutShortKeepsTheDealsReadBeforeTheFault)
{
    ThreeDeals(false).Archive(path(QStringLiteral("set.hands")));
    // The last two bytes are the closing zero, so removing twelve also takes ten bytes from the
    // data of the last deal, board 5.
    const QByteArray cut = ReadWholeFile(path(QStringLiteral("set.hands"))).chopped(12);
    for (bool holdsThird : {false, true}) {
        cHandSet set;
        if (holdsThird) {
            set.SelectBoard(5, 3, 1);
            SetSeat(*set.CurrentBoard(), QStringLiteral("N"), QStringLiteral("A;;;"));
        }
        EXPECT_TRUE(ErrorText([&] {
                        set.Restore(cut, QStringLiteral("x.hands"), false);
                    }).startsWith(QStringLiteral("Input past end of file")));
        EXPECT_TRUE(set.GetHand(1, 0, 1)->Complete());
        EXPECT_TRUE(set.GetHand(2, 0, 2)->Complete());
        const HandPtr third = set.GetHand(5, 3, 1);
        if (holdsThird) {
            ASSERT_NE(third, nullptr);
            EXPECT_EQ(third->GetHand(QStringLiteral("N"), true), QStringLiteral("A;;;"));
        } else {
            EXPECT_EQ(third, nullptr);
        }
    }
}

// A file of version 1 has East calculated: the set changes its seat as its setter
// does, so every deal it holds agrees with it.
TEST_F(OwnHandFiles, OldArchiveSetsTheCalculatedSeatThroughTheSet)
{
    // The set starts with West calculated and the file brings a single deal, board 1. Boards 2 and
    // 5 come from the set alone, so the loop below proves that deals absent from the file are
    // switched as well.
    cHandSet set = ThreeDeals(true);
    set.Restore(OldArchive(1, false), QStringLiteral("old.hands"), false);
    EXPECT_FALSE(set.CalculateWest());
    for (const HandPtr& deal : set.Deals())
        EXPECT_FALSE(deal->CalculateWest()) << deal->Key().toStdString();
    EXPECT_EQ(set.GetHand(5, 3, 1)->GetHand(QStringLiteral("E"), false), kEast);

    // A set holding a deal that cannot change its seat refuses the file as it stands.
    cHandSet stuck;
    // West must be made the calculated seat first, so that East can be entered. With just East's
    // ace known, making East the calculated seat would lose that card, as the other hands cannot
    // reproduce it.
    stuck.SetCalculateWest(true);
    SetSeat(*stuck.CurrentBoard(), QStringLiteral("E"), QStringLiteral("A;;;"));
    EXPECT_EQ(ErrorText([&] { stuck.Restore(OldArchive(1, false), QStringLiteral("old.hands"), false); }),
              QStringLiteral("Hand set contains one or more hands which cannot be set to the desired entry order."));
    // Neither the flag nor the card has changed, so the refusal comes before a deal of the file is
    // taken in.
    EXPECT_TRUE(stuck.CalculateWest());
    EXPECT_EQ(stuck.CurrentBoard()->GetHand(QStringLiteral("E"), true), QStringLiteral("A;;;"));
}

TEST_F(OwnHandFiles, OlderVersionsAndDisplayFormRead)
{
    for (qint16 version : {1, 2, 3, 4}) {
        cHandSet set;
        set.Restore(OldArchive(version, true), QStringLiteral("old.hands"), false);
        ASSERT_NE(set.GetHand(1, 0, 1), nullptr);
        // The file holds J107 and the deal stores JT7: the display form is converted on reading,
        // whatever the version. Versions 1 and 2 name no board, and their deal lands on board 1,
        // box 0, session 1.
        EXPECT_EQ(set.GetHand(1, 0, 1)->StoredHolding(0), QStringLiteral("65;A53;JT7;AK762")) << version;
        EXPECT_TRUE(set.GetHand(1, 0, 1)->IsValid(false));
    }
}

// A version 4 archive of one deal of board 1 under that session and box.
QByteArray ArchiveOfOneDeal(qint16 session, qint16 box)
{
    BinaryWriter w;
    ArchiveChars(w, QStringLiteral("BridgeHands"), -1);
    // The integers are version, zero, board, session and box. The casts are needed because the
    // elements of the braced list must share one type with the qint16 parameters.
    for (qint16 v : {qint16(4), qint16(0), qint16(1), session, box})
        ArchiveInteger(w, v);
    for (const char* holding : {"65;A53;JT7;AK762", "J109;982;Q532;Q83", "Q432;KJ76;64;J104"})
        ArchiveString(w, QString::fromLatin1(holding));
    ArchiveInteger(w, 0);
    return w.take();
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The bytes are a QByteArray because they contain zeros, and the message is compared
// as a prefix.
struct ArchiveFault {
    const char* name;
    QByteArray bytes;
    const char* message;
};

class ArchiveFaultTest : public ::testing::TestWithParam<ArchiveFault> {};

TEST_P(ArchiveFaultTest, RefusesTheFileAndKeepsTheSet)
{
    cHandSet set;
    *set.CurrentBoard() = MakeDeal();
    const QString text = ErrorText([&] { set.Restore(GetParam().bytes, QStringLiteral("x.hands"), false); });
    EXPECT_TRUE(text.startsWith(QString::fromLatin1(GetParam().message))) << text.toStdString();
    EXPECT_TRUE(set.CurrentBoard()->Complete());
    // The good deals in these files have the key of the set's own deal, so the size stays 1 even
    // in the case without an end marker, where a whole deal precedes the fault.
    EXPECT_EQ(set.Deals().size(), 1u);
}

// In the truncated case, signature and four integers take 11 + 8 = 19 bytes, so a cut at 40 falls
// among the hands. Dropping two bytes in noEndMarker removes just the closing zero, which shows
// that the end of the file does not count as the end of the list.
INSTANTIATE_TEST_SUITE_P(
    Faults, ArchiveFaultTest,
    ::testing::Values(
        ArchiveFault{"signature", QByteArray("BridgeHandz\x04\x00", 13), "File x.hands is not a valid hands file."},
        ArchiveFault{"short", QByteArray("Bridge"), "File x.hands is not a valid hands file."},
        ArchiveFault{
            "version5", QByteArray("BridgeHands\x05\x00\x00\x00\x00\x00", 17),
            "The file \"x.hands\" uses a later version of the hands format than the one understood by this "
            "application.  Please contact your supplier for a copy of the latest version of this application."},
        ArchiveFault{"truncated", OldArchive(3, false).left(40), "Input past end of file"},
        ArchiveFault{"noEndMarker", OldArchive(4, false).chopped(2), "Input past end of file"},
        ArchiveFault{"negativeSession", ArchiveOfOneDeal(-1, 0), "File x.hands is not a valid hands file."},
        ArchiveFault{"negativeBox", ArchiveOfOneDeal(1, -2), "File x.hands is not a valid hands file."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::test
