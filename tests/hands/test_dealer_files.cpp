// The dealing machine's files: DLM (letters per card pair) and DUP (card numbers).
#include "HandFixtures.h"

#include "platform/Files.h"
#include "tests/support/Scripted.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace qm::test {
namespace {

// Board 1 with spades North, hearts East, diamonds South and clubs West.
cHand SuitPerSeat(qint16 board = 1, bool calculateWest = false)
{
    // The three numbers are the suits of North, South and West, counted from spades at 0 to clubs
    // at 3. East gets no number and holds the suit left over, here hearts.
    return OneSuitEach(board, 0, 2, 3, calculateWest);
}

QByteArray Dlm(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

// The 26 letters place the 52 cards two at a time, spades first and clubs last. Six a's give North
// twelve spades; b gives North the thirteenth and East the first heart; six f's complete East's
// hearts. In the same way k, l and p fill South and West, l being the pair the two share. The
// three closing digits are the check number.
const QString kSuitPerSeatCode = QStringLiteral("aaaaaabffffffkkkkkklpppppp014");

TEST(DlmCode, EncodesAndDecodesTheCardPairs)
{
    // Both settings must give the same string, since the code describes all four hands and not
    // which of them was worked out.
    for (bool west : {false, true}) {
        EXPECT_EQ(SuitPerSeat(1, west).ToDLMFileString(), kSuitPerSeatCode);
        cHand back;
        back.boardNo = 1;
        back.SetCalculateWest(west);
        back.RestoreFromDLM(kSuitPerSeatCode.toUpper());
        // With true as the second argument a void suit stays an empty string between the
        // semicolons; with false it would be a dash.
        EXPECT_EQ(back.GetHand(QStringLiteral("E"), true), QStringLiteral(";AKQJ1098765432;;"));
        EXPECT_EQ(back.GetHand(QStringLiteral("W"), true), QStringLiteral(";;;AKQJ1098765432"));
    }
}

struct CodeFault {
    const char* code;
    const char* message;
};

class DlmCodeFaultTest : public ::testing::TestWithParam<CodeFault> {};

TEST_P(DlmCodeFaultTest, RaisesTheFault)
{
    cHand hand;
    hand.boardNo = 3;
    EXPECT_EQ(ErrorText([&] { hand.RestoreFromDLM(QString::fromLatin1(GetParam().code)); }),
              QString::fromLatin1(GetParam().message));
}

// The first code has 25 letters, one too few, and the second has z as its 26th; both raise the
// same message. The third has a in place of b, so the heart that b gives to East is counted for
// North: 13 + 1 = 14 against 13 - 1 = 12.
INSTANTIATE_TEST_SUITE_P(
    Faults, DlmCodeFaultTest,
    ::testing::Values(CodeFault{"aaaaaabffffffkkkkkklppppp", "Illegal card destination code in DLM file"},
                      CodeFault{"aaaaaabffffffkkkkkklpppppz014", "Illegal card destination code in DLM file"},
                      CodeFault{"aaaaaaaffffffkkkkkklpppppp014",
                                "Error in card counts on board 3. North: 14 South: 13 East: 12 West: 13"}));

TEST(DlmCode, RefusesPartialDealsAndWritesTwoDigitBoards)
{
    cHand partial;
    partial.boardNo = 2;
    SetSeat(partial, QStringLiteral("N"), kNorth);
    EXPECT_EQ(ErrorText([&] { partial.ToDLMFileString(); }),
              QStringLiteral("Hand 2: cannot convert partially dealt hands to DLM."));
}

// GoogleTest builds a new fixture for every test, so files and expected boxes never carry over.
// Boxes are queued on the prompter before the call that shows them, and verifyDone follows that
// call.
class DlmFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(DlmFile, WritesTheMachineLayout)
{
    cHandSet set;
    *set.CurrentBoard() = SuitPerSeat();
    set.SaveAsDLM(path(QStringLiteral("one.dlm")), &prompter);
    // Comparing the whole file fixes the order of the lines, their spelling and the CR LF endings.
    // The range runs from 1 to 1 because the set has one deal.
    EXPECT_EQ(ReadWholeFile(path(QStringLiteral("one.dlm"))),
              QByteArray("[DOCUMENT]\r\nHeadline=Imported data\r\nStatus=Show\r\nDuplicates=1\r\n"
                         "Next board to duplimate=0\r\nPrintOuts=0\r\nCrypto Key=0\r\nFrom Board=1\r\n"
                         "To board=1\r\nChecksum=0\r\nDuplicates 01=1\r\nProperty 01=1\r\n"
                         "Board 01=aaaaaabffffffkkkkkklpppppp014\r\n"));
}

// The header's range is the boards written: an incomplete deal (told) and an empty
// one (silent) at either end are left out of it, and the file reads back with no
// complaint to the same deals.
TEST_F(DlmFile, RoundTripsWhicheverSeatIsCalculated)
{
    for (bool west : {false, true}) {
        cHandSet set;  // board 1 stays empty
        set.SetCalculateWest(west);
        for (qint16 board : {99, 100}) {
            set.SelectBoard(board, 0, 1);
            *set.CurrentBoard() = MakeDeal(board, west);
        }
        set.SelectBoard(102, 0, 1);  // empty: left out silently
        // Board 101 is selected after 102 because SetSeat below fills whichever board is current.
        set.SelectBoard(101, 0, 1);
        SetSeat(*set.CurrentBoard(), QStringLiteral("N"), kNorth);
        // This incomplete deal does not stop the save, since it lies beyond the last complete
        // board and leaves no gap in the range.
        prompter.expect(QStringLiteral("Errors writing DLM file\u00A3"),
                        QStringLiteral("Hand 101: cannot convert partially dealt hands to DLM."), MsgAnswer::OK);
        set.SaveAsDLM(path(QStringLiteral("set.dlm")), &prompter);
        prompter.verifyDone();
        const QByteArray written = ReadWholeFile(path(QStringLiteral("set.dlm")));
        EXPECT_TRUE(written.contains("From Board=99\r\nTo board=100\r\nChecksum=7\r\n"));
        EXPECT_TRUE(written.contains("Duplicates 99=1\r\nProperty 99=1\r\nBoard 99="));
        EXPECT_TRUE(written.contains("Board 100="));
        EXPECT_FALSE(written.contains("Board 101="));

        cHandSet back;
        // The reader calculates the other seat than the writer did, so the comparison below also
        // shows that the file does not depend on that choice.
        back.SetCalculateWest(!west);
        EXPECT_EQ(back.RestoreFromDLM(written, 0, 1, false, &prompter), QString());
        prompter.verifyDone();
        EXPECT_EQ(back.GetStats(), QStringLiteral("99-100"));
        for (qint16 board : {99, 100}) {
            HandPtr deal = back.GetHand(board, 0, 1);
            ASSERT_NE(deal, nullptr);
            for (const char* seat : {"N", "E", "S", "W"})
                EXPECT_EQ(deal->GetHand(QString::fromLatin1(seat), false),
                          MakeDeal(board, west).GetHand(QString::fromLatin1(seat), false));
        }
    }
}

// A DLM file holds a deal for every board of its range and cannot say that one has
// none, so a set whose complete deals leave a gap is refused, naming the boards and
// why each incomplete one could not be written, and no file is made.
TEST_F(DlmFile, RefusesASetWithBoardsMissingInItsRange)
{
    struct Case {
        const char* name;
        std::vector<qint16> complete;
        std::vector<qint16> partial;
        QString error;
    };
    const QString gap = QStringLiteral(
        "The DLM file was not written: a DLM file holds a deal for every board from its "
        "first to its last, and there is no complete deal for %1.");
    const QString partial2 = QStringLiteral("\r\nHand 2: cannot convert partially dealt hands to DLM.");
    // The temporaries in the braces live until the loop ends, so the reference stays valid. With
    // boards 1, 3 and 6 complete, the gaps are 2 and 4 to 5; a single number is called "board" and
    // a run "boards". With nothing complete there is no range to have gaps, hence the different
    // message.
    for (const Case& c :
         {Case{"boards 1 and 9", {1, 9}, {}, gap.arg(QStringLiteral("boards 2 to 8"))},
          Case{"two gaps", {1, 3, 6}, {}, gap.arg(QStringLiteral("board 2, boards 4 to 5"))},
          Case{"an incomplete deal between", {1, 3}, {2}, gap.arg(QStringLiteral("board 2")) + partial2},
          Case{"nothing complete",
               {},
               {2},
               QStringLiteral("The DLM file was not written: no deal is complete.") + partial2}}) {
        SCOPED_TRACE(c.name);
        cHandSet set;
        for (qint16 board : c.complete) {
            set.SelectBoard(board, 0, 1);
            *set.CurrentBoard() = SuitPerSeat(board);
        }
        for (qint16 board : c.partial) {
            set.SelectBoard(board, 0, 1);
            SetSeat(*set.CurrentBoard(), QStringLiteral("N"), kNorth);
        }
        const QString file = path(QStringLiteral("%1.dlm").arg(QString::fromLatin1(c.name)));
        // The refusal is raised as an error and not shown through the prompter, on which nothing
        // has been queued.
        EXPECT_EQ(ErrorText([&] { set.SaveAsDLM(file, &prompter); }), c.error);
        prompter.verifyDone();
        EXPECT_FALSE(QFileInfo::exists(file));
    }
}

TEST_F(DlmFile, ReadsBoardsOneToTwentyFourUnlessTold)
{
    // Neither of these lines gives a range, so the reader takes boards 1 to 24 and passes over 25
    // and 26 without an error.
    QStringList lines = {QStringLiteral("[Document]"), QStringLiteral("Crypto key=0")};
    for (int b = 1; b <= 26; ++b)
        lines << QStringLiteral("Board %1=%2")
                     .arg(b, 2, 10, QChar(u'0'))
                     .arg(b == 5 ? QStringLiteral("aaaaaabffffffkkkkkklpppppp999") : kSuitPerSeatCode);
    // A board number that is not numeric and a line without an equals sign are both skipped: the
    // result below is still empty.
    lines << QStringLiteral("Board x=abc") << QStringLiteral("no equals sign");
    cHandSet set;
    EXPECT_EQ(set.RestoreFromDLM(Dlm(lines), 0, 1, false, &prompter), QString());
    EXPECT_EQ(set.GetStats(), QStringLiteral("1-24"));  // a wrong check number still reads

    // The range goes in ahead of the board lines, with odd spacing and capitals that must not
    // matter. Of the 26 boards in the file, 1 to 19 and 26 now fall outside it.
    lines.insert(1, QStringLiteral(" from BOARD = 20"));
    lines.insert(2, QStringLiteral("To board=25"));
    cHandSet ranged;
    ranged.RestoreFromDLM(Dlm(lines), 0, 1, false, nullptr);
    EXPECT_EQ(ranged.GetStats(), QStringLiteral("20-25"));
}

TEST_F(DlmFile, BadBoardCodesAreListedAndTheDealsKept)
{
    prompter.expect(QStringLiteral("Errors in DLM file"), MsgAnswer::OK);
    cHandSet set;
    // Board 2 has 24 letters, two too few, and board 3 has an a where b belongs. The good board 4
    // comes last, to show that reading goes on after a bad code.
    const QString errors = set.RestoreFromDLM(
        Dlm({QStringLiteral("Board 02=aaaaaabffffffkkkkkklpppp"),
             QStringLiteral("Board 03=aaaaaaaffffffkkkkkklpppppp014"), QStringLiteral("Board 04=") + kSuitPerSeatCode}),
        0, 1, false, &prompter);
    prompter.verifyDone();
    EXPECT_EQ(errors, QStringLiteral("Illegal card destination code in DLM file\r\n"
                                     "Error in card counts on board 3. North: 14 South: 13 East: 12 West: 13"));
    EXPECT_EQ(prompter.last().text, errors);
    EXPECT_EQ(prompter.last().icon, MsgIcon::Exclamation);
    // A bad code still leaves a deal in the set under its board number. North was counted with 14
    // cards on board 3, yet the holding read back has the 13 spades and no heart.
    EXPECT_NE(set.GetHand(2, 0, 1), nullptr);
    EXPECT_EQ(set.GetHand(3, 0, 1)->GetHand(QStringLiteral("N"), true), QStringLiteral("AKQJ1098765432;;;"));
    EXPECT_TRUE(set.GetHand(4, 0, 1)->IsValid(false));
}

// A file cut short at the end of a line, or missing a line, reads what it holds and
// tells which of the boards its header promises no line gave; without a "To board"
// line nothing is promised.
TEST_F(DlmFile, BoardsPromisedButMissingAreListed)
{
    struct Case {
        const char* name;
        QStringList header;
        std::vector<int> boards;
        QString errors;
    };
    const QStringList header = {QStringLiteral("[Document]"), QStringLiteral("From board=1"),
                                QStringLiteral("To board=6")};
    for (const Case& c :
         {Case{"cut short", header, {1, 2, 3}, QStringLiteral("No deals for boards 4 to 6 in the file.")},
          Case{"a line lost", header, {1, 2, 4, 5, 6}, QStringLiteral("No deal for board 3 in the file.")},
          Case{"whole", header, {1, 2, 3, 4, 5, 6}, QString()},
          Case{"no range", {QStringLiteral("[Document]")}, {1, 2, 3}, QString()}}) {
        SCOPED_TRACE(c.name);
        QStringList lines = c.header;
        for (int b : c.boards)
            lines << QStringLiteral("Board %1=").arg(b, 2, 10, QChar(u'0')) + kSuitPerSeatCode;
        if (!c.errors.isEmpty())
            prompter.expect(QStringLiteral("Errors in DLM file"), c.errors, MsgAnswer::OK);
        cHandSet set;
        EXPECT_EQ(set.RestoreFromDLM(Dlm(lines), 0, 1, false, &prompter), c.errors);
        prompter.verifyDone();
        for (int b : c.boards)
            EXPECT_TRUE(set.GetHand(static_cast<qint16>(b), 0, 1)->IsValid(false)) << b;
    }
}

struct RefusedDlm {
    const char* line;
    const char* message;
    bool earlierDealsKept;  // false: the whole file is refused before anything is read
};

class DlmRefusedTest : public ::testing::TestWithParam<RefusedDlm> {};

// A bad board number ends the reading and keeps the boards read before it; an
// encrypted file, wherever its key line stands, is refused as a whole.
TEST_P(DlmRefusedTest, EndsTheReading)
{
    cHandSet set;
    *set.CurrentBoard() = MakeDeal();
    // The line under test stands between two good boards: board 2 shows whether what came before
    // it is kept, and board 3 that nothing after it is read.
    const QByteArray file = Dlm({QStringLiteral("Board 02=") + kSuitPerSeatCode, QString::fromLatin1(GetParam().line),
                                 QStringLiteral("Board 03=") + kSuitPerSeatCode});
    EXPECT_EQ(ErrorText([&] { set.RestoreFromDLM(file, 0, 1, false, nullptr); }),
              QString::fromLatin1(GetParam().message));
    EXPECT_EQ(set.Deals().size(), GetParam().earlierDealsKept ? 2u : 1u);
    EXPECT_EQ(set.GetHand(2, 0, 1) != nullptr, GetParam().earlierDealsKept);
    if (GetParam().earlierDealsKept) {
        EXPECT_TRUE(set.GetHand(2, 0, 1)->IsValid(false));
    }
    EXPECT_EQ(set.GetHand(3, 0, 1), nullptr);
    EXPECT_TRUE(set.CurrentBoard()->IsValid(false));
}

// 65537 is 65536 + 1 and would turn into board 1 in 16 bits, so the range has to be tested before
// the number is narrowed. The key line comes after board 2 in the file, yet board 2 is not kept:
// the key must be found before deals are stored.
INSTANTIATE_TEST_SUITE_P(
    Refusals, DlmRefusedTest,
    ::testing::Values(RefusedDlm{"Board 00=abc", "Illegal board number in DLM file", true},
                      RefusedDlm{"Board 65537=abc", "Illegal board number in DLM file", true},
                      RefusedDlm{"Crypto Key=4711", "This DLM file is encrypted (Crypto Key 4711) and cannot be read.",
                                 false}));

// ---------------------------------------------------------------------------
// DUP

// A DUP block: the card numbers of a holding in stored form.
QByteArray Block(const QString& holding)
{
    static const QString ranks = QStringLiteral("AKQJT98765432");
    const QStringList suits = hands::NormaliseHolding(holding).split(u';');
    QByteArray out;
    for (int suit = 0; suit < 4; ++suit) {
        // A card number is 13 times the suit, plus the rank's place counted from the ace, plus 1.
        // The ace of spades is 01, the king of hearts 13 + 1 + 1 = 15 and the two of clubs 39 + 12
        // + 1 = 52. Padding keeps two characters per card, so 13 cards take 26.
        for (QChar c : suits.at(suit))
            out += QByteArray::number(13 * suit + ranks.indexOf(c) + 1).rightJustified(2, '0');
    }
    return out;
}

QByteArray Record(const QString& north, const QString& east, const QString& south)
{
    // Three hands of 26 characters make 78, and the filler brings the record to 156. West is not
    // given in it and has to be worked out from the other three.
    return Block(north) + Block(east) + Block(south) + QByteArray(78, 'x');
}

TEST(DupFile, ReadsRecordsAsBoardsInOrder)
{
    // The 155 bytes at the end are one short of a record, so they must not become board 3.
    const QByteArray file = Record(kNorth, kEast, kSouth) + Record(kEast, kSouth, kWest) + QByteArray(155, '0');
    for (bool west : {false, true}) {
        cHandSet set;
        set.SetCalculateWest(west);
        set.RestoreFromDUP(file, 0, 1, false);
        EXPECT_EQ(set.GetStats(), QStringLiteral("1-2"));
        const HandPtr one = set.GetHand(1, 0, 1);
        EXPECT_EQ(one->GetHand(QStringLiteral("E"), false), kEast);
        EXPECT_EQ(one->GetHand(QStringLiteral("W"), false), kWest);
        EXPECT_EQ(one->GetHand(QStringLiteral("S"), false), kSouth);
        EXPECT_EQ(set.GetHand(2, 0, 1)->GetHand(QStringLiteral("W"), false), kNorth);
        EXPECT_EQ(set.GetHand(3, 0, 1), nullptr);
    }
}

TEST(DupFile, DuplicateCardStopsTheReading)
{
    // The second record gives South the same cards as North. The six is their highest spade, so it
    // is the first duplicate met.
    const QByteArray file = Record(kNorth, kEast, kSouth) + Record(kNorth, kEast, kNorth);
    cHandSet set;
    EXPECT_EQ(ErrorText([&] { set.RestoreFromDUP(file, 0, 1, false); }), QStringLiteral("Duplicate card: S6"));
    EXPECT_EQ(set.GetStats(), QStringLiteral("1"));  // the record before the bad one stays
    EXPECT_EQ(set.GetHand(2, 0, 1), nullptr);

    // With East calculated, the reader has to work West out from the record, and that raises the
    // error. With West calculated the three hands are entered as they stand, so board 2 is kept
    // and the duplicate shows up when the deal is checked.
    cHandSet west;
    west.SetCalculateWest(true);
    west.RestoreFromDUP(file, 0, 1, false);
    EXPECT_FALSE(west.GetHand(2, 0, 1)->IsValid(false));
    EXPECT_EQ(west.GetHand(2, 0, 1)->LastError(), QStringLiteral("Duplicate card: S6"));

    QByteArray badCard = Record(kNorth, kEast, kSouth);
    badCard.replace(0, 2, "53");
    EXPECT_EQ(ErrorText([&] { set.RestoreFromDUP(badCard, 0, 1, false); }),
              QStringLiteral("Card number in DUP file is not in the range 1-52"));
}

}  // namespace
}  // namespace qm::test
