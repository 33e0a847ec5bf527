// PBN: reading deals with every problem collected into one list, and writing one
// game per complete deal (one file per session).
#include "HandFixtures.h"

#include "platform/Files.h"
#include "tests/support/CodePageNames.h"
#include "tests/support/FakeHandErrorList.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

namespace qm::test {
namespace {

// Joins the lines with CRLF and ends the last one too, so a line's place in the list, counted from
// 1, is the number the reader reports.
QByteArray Pbn(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

QString DealTag(const QString& value)
{
    return QStringLiteral("[Deal \"%1\"]").arg(value);
}

TEST(PbnDeal, ReadsAnyStartingSeat)
{
    // The hands run clockwise from the named seat: with W first they are West, North, East, South.
    // The lower-case letter, the tab and the run of spaces check that case and the kind of blank
    // between hands do not matter. Both calculated seats must give the same result.
    for (bool west : {false, true}) {
        cHand hand;
        hand.SetCalculateWest(west);
        hand.ProcessPBNBoard(
            QStringLiteral("w:Q432.KJ76.64.JT4\t65.A53.JT7.AK762   AK87.QT4.AK98.95 JT9.982.Q532.Q83"));
        EXPECT_EQ(hand.GetHand(QStringLiteral("N"), false), kNorth);
        EXPECT_EQ(hand.GetHand(QStringLiteral("W"), false), kWest);
        EXPECT_EQ(hand.GetHand(QStringLiteral("E"), false), kEast);
    }
}

// The text inside a Deal tag and the exact error it must raise.
struct DealFault {
    const char* value;
    const char* message;
};

class PbnDealFaultTest : public ::testing::TestWithParam<DealFault> {};

TEST_P(PbnDealFaultTest, RaisesTheFault)
{
    cHand hand;
    EXPECT_EQ(ErrorText([&] { hand.ProcessPBNBoard(QString::fromLatin1(GetParam().value)); }),
              QString::fromLatin1(GetParam().message));
}

// The faults range from the form of the tag to the cards. With Jxx the x's are not cards, so North
// has 11. In the case ending East's hand in a single 9, the other three hold 13 each, and the East
// worked out from them differs from the one given. J106 is read as jack, ten, six, and the six of
// spades is already North's.
INSTANTIATE_TEST_SUITE_P(
    Faults, PbnDealFaultTest,
    ::testing::Values(
        DealFault{"65.A53.JT7.AK762", "Illegal deal format.  Deal must contain exactly one : character."},
        DealFault{"X :65.A53.JT7.AK762", "Unrecognised compass point X "},
        DealFault{"N:65.A53.JT7.AK762", "Deal contains 1 hand."}, DealFault{"N: ", "Deal contains 0 hands."},
        DealFault{"N:65.A53.JT7.AK762 AK87.QT4.AK98.95 JT9.982.Q532.Q83", "Deal contains 3 hands."},
        DealFault{"N:65.A53.JT7 AK87.QT4.AK98.95 JT9.982.Q532.Q83 Q432.KJ76.64.JT4", "N hand has 3 suits."},
        DealFault{"N:65.A53.JT7.AK762 AK87.QT4.AK98.9 JT9.982.Q532.Q83 Q432.KJ76.64.JT4",
                  "Inconsistent card holdings - some cards missing or duplicated."},
        DealFault{"N:65.A53.Jxx.AK762 AK87.QT4.AK98.95 JT9.982.Q532.Q83 Q432.KJ76.64.JT4",
                  "North hand doesn't contain 13 cards"},
        DealFault{"N:65.A53.JT7.AK762:AK87.QT4.AK98.95",
                  "Illegal deal format.  Deal must contain exactly one : character."},
        DealFault{"N:65.A53.JT7.AK762 AK87.QT4.AK98.95 JT9.982.Q532.Q83 Q432", "W hand has 1 suit."},
        DealFault{"N:65.A53.JT7.AK762 AK87.QT4.AK98.95 J106.982.Q532.Q83 Q432.KJ76.64.JT4", "Duplicate card: S6"},
        DealFault{"N:65.A53.JT7.AK762 AK87.QT4.AK98.95 JT9.982.Q532.Q83 QT32.KJ76.64.JT4", "Duplicate card: S10"}));

TEST(PbnReader, ReadsDealsIntoTheGivenBoxAndSession)
{
    cHandSet set;
    FakeHandErrorList window;
    // The 1 and 2 after the contents are box and session, applied to the whole file, since its
    // Board tags give just a number. The lines also vary the case of tag names, the surrounding
    // blanks and the quotes around the board number.
    const QString errors = set.RestoreFromPBN(
        Pbn({QStringLiteral("% a comment"), QStringLiteral("[event \"x\"]"), QStringLiteral("[BOARD \"2\"]"),
             QStringLiteral("[deal \"n:65.A53.JT7.AK762 AK87.QT4.AK98.95 JT9.982.Q532.Q83 Q432.KJ76.64.JT4\"]"),
             QStringLiteral("  [Board 3]  "), DealTag(kBoard1Pbn)}),
        1, 2, false, &window);
    EXPECT_EQ(errors, QString());
    // The list window is for problems; a file read without one must not open it.
    EXPECT_TRUE(window.shown.isEmpty());
    ASSERT_NE(set.GetHand(2, 1, 2), nullptr);
    EXPECT_TRUE(set.GetHand(3, 1, 2)->IsValid(false));
    EXPECT_EQ(set.GetHand(2, 1, 2)->GetHand(QStringLiteral("E"), false), kEast);
    // The first board read, not the last, is current afterwards. The key shows board 2, session 2,
    // box 1.
    EXPECT_EQ(set.CurrentBoard()->Key(), QStringLiteral("B2S2B1"));
}

// A file's tags are Windows-1252: an event's name with every character the code page holds
// in bytes 80 to 9F is passed over as text and the deals around it read.
TEST(PbnReader, TheCodePagesOwnCharactersInATagAreText)
{
    cHandSet set;
    FakeHandErrorList window;
    const QByteArray name = codepage::DifferingNameBytes();
    // The contents are joined as bytes here rather than through Pbn, whose conversion to Latin-1
    // would replace characters outside that set. The name stands both in a tag and in a comment
    // line, as the two are passed over separately.
    const QString errors = set.RestoreFromPBN(
        "[Event \"" + name + "\"]\r\n[Board \"2\"]\r\n% " + name + "\r\n" + DealTag(kBoard1Pbn).toLatin1() + "\r\n", 1,
        2, false, &window);
    EXPECT_EQ(errors, QString());
    ASSERT_NE(set.GetHand(2, 1, 2), nullptr);
    EXPECT_TRUE(set.GetHand(2, 1, 2)->IsValid(false));
}

TEST(PbnReader, CollectsEveryProblemIntoOneList)
{
    cHandSet set;
    FakeHandErrorList window;
    // One line per kind of problem, to show that a fault does not stop the reading. The order
    // matters, because several messages depend on the state left by the line before.
    const QString errors = set.RestoreFromPBN(
        Pbn({DealTag(kBoard1Pbn),              // 1: before any board
             QStringLiteral("[Board \"1\"]"),  // 2
             DealTag(kBoard1Pbn),              // 3
             DealTag(kBoard1Pbn),              // 4: a second deal
             QStringLiteral("[Board \"2\"]"),  // 5
             QStringLiteral("[Board \"3\"]"),  // 6: board 2 had no deal
             DealTag(QStringLiteral("N:65.A53.Jxx.AK762 AK87.QT4.AK98.95 JT9.982.Q532.Q83 Q432.KJ76.64.JT4")),
             QStringLiteral("[Board \"x\"]"),      // 8
             QStringLiteral("[Board \"0\"]"),      // 9
             DealTag(kBoard1Pbn),                  // 10: ignored
             QStringLiteral("[Board \"40000\"]"),  // 11: beyond 16 bits
             QStringLiteral("[Board \"4\"]")}),    // 12: no deal to the end
        0, 1, false, &window);
    const QString expected = QStringLiteral(
        "Deal at line 1: no preceding board number.\r\n"
        "Duplicate deal information in line 4\r\n"
        "Line 6: no hands for board 2\r\n"
        "Line 7: North hand doesn't contain 13 cards\r\n"
        "Illegal board number in line 8\r\n"
        "Line 9: bad board no.\r\n"
        "Line 11: no hands for board -1\r\n"
        "Illegal board number in line 11\r\n"
        "Line 12: no hands for board -1\r\n"
        "No hands information for last board (4)");
    EXPECT_EQ(errors, expected);
    // The window is shown once with the whole list, and its text equals the returned one.
    ASSERT_EQ(window.shown.size(), 1);
    EXPECT_EQ(window.shown.at(0), expected);
    EXPECT_TRUE(set.GetHand(1, 0, 1)->IsValid(false));
    // The faulty deal keeps what was set before the fault.
    EXPECT_EQ(set.GetHand(3, 0, 1)->GetHand(QStringLiteral("N"), true), QStringLiteral("65;A53;J;AK762"));
}

class PbnLineEndTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PbnLineEndTest, EveryLineEndCountsOnce)
{
    const QStringList lines = {
        QStringLiteral("[Board \"1\"]"), DealTag(kBoard1Pbn), QString(), QStringLiteral("[Board \"2\"]"),
        QStringLiteral("[Board \"3\"]"), DealTag(kBoard1Pbn)};
    const QString end = QString::fromLatin1(GetParam());
    cHandSet set;
    // Without a window the problems are still returned as text.
    EXPECT_EQ(set.RestoreFromPBN((lines.join(end) + end).toLatin1(), 0, 1, false, nullptr),
              QStringLiteral("Line 5: no hands for board 2"));
    EXPECT_TRUE(set.GetHand(1, 0, 1)->IsValid(false));
    EXPECT_TRUE(set.GetHand(3, 0, 1)->IsValid(false));
}

INSTANTIATE_TEST_SUITE_P(Styles, PbnLineEndTest, ::testing::Values("\r\n", "\n", "\r"));

TEST(PbnReader, FileWithoutDealsLeavesBoardOneCurrent)
{
    cHandSet set;
    const QString errors = set.RestoreFromPBN(Pbn({QStringLiteral("[Event \"?\"]")}), 0, 3, false, nullptr);
    EXPECT_EQ(errors, QString());
    // With no Board tag to follow, board 1 is selected under the box and session passed in, here
    // box 0 and session 3.
    EXPECT_EQ(set.CurrentBoard()->Key(), QStringLiteral("B1S3B0"));
}

class PbnWriter : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(PbnWriter, WritesOneGamePerCompleteDeal)
{
    cHandSet set;
    set.SelectBoard(1, 0, 1);
    set.CurrentBoard()->ProcessPBNBoard(kBoard1Pbn);
    set.SelectBoard(2, 0, 1);
    SetSeat(*set.CurrentBoard(), QStringLiteral("N"), kNorth);  // incomplete: left out
    // The name is a variable because WriteToPBN can change it; with one session it stays as given.
    // No prompt is scripted, as none is needed for a single file.
    QString name = path(QStringLiteral("one.pbn"));
    set.WriteToPBN(name, prompter);
    EXPECT_EQ(name, path(QStringLiteral("one.pbn")));
    // Board 1 has North as dealer and nobody vulnerable, both worked out from the board number.
    // Tags the set knows nothing about get a question mark, and the empty line closes the game.
    const QByteArray expected =
        "[Event \"?\"]\r\n[Site \"?\"]\r\n[Date \"?\"]\r\n[Board \"1\"]\r\n[West \"?\"]\r\n[North \"?\"]\r\n"
        "[South \"?\"]\r\n[East \"?\"]\r\n[Dealer \"N\"]\r\n[Vulnerable \"None\"]\r\n"
        "[Deal \"N:65.A53.JT7.AK762 AK87.QT4.AK98.95 JT9.982.Q532.Q83 Q432.KJ76.64.JT4\"]\r\n"
        "[Declarer \"?\"]\r\n[Contract \"?\"]\r\n[Result \"?\"]\r\n\r\n";
    EXPECT_EQ(ReadWholeFile(name), expected);
}

TEST_F(PbnWriter, DealStartsWithTheDealerAndVoidsAreEmpty)
{
    // On board 4 West deals, so the hands are written West, North, East, South. A void leaves
    // nothing between the dots, and a hand keeps its three dots: West's diamonds are
    // "..AKQJT98765432.".
    const cHand hand = OneSuitEach(4, 0, 1, 2);
    EXPECT_TRUE(hand.WritePBN().contains(
        QStringLiteral("[Deal \"W:..AKQJT98765432. AKQJT98765432... ...AKQJT98765432 .AKQJT98765432..\"]\r\n")));
    EXPECT_TRUE(hand.WritePBN().contains(QStringLiteral("[Dealer \"W\"]\r\n[Vulnerable \"All\"]\r\n")));
}

TEST_F(PbnWriter, TwoSessionsGoToOneFileEach)
{
    cHandSet set;
    // Board and session share a number, so each of the two sessions has one deal of its own and a
    // deal in the wrong file is noticed.
    for (qint16 s : {1, 2}) {
        set.SelectBoard(s, 0, s);
        set.CurrentBoard()->ProcessPBNBoard(kBoard1Pbn);
    }
    // The answer has to be queued before the call, because WriteToPBN asks while it runs.
    prompter.expect(QStringLiteral("Multiple PBN Files."),
                    QStringLiteral("Hands_Session1.pbn, Hands_Session2.pbn etc."), MsgAnswer::OK);
    QString name = path(QStringLiteral("Hands.pbn"));
    set.WriteToPBN(name, prompter);
    prompter.verifyDone();
    // The caller gets back a pattern for the file names, without the folder.
    EXPECT_EQ(name, QStringLiteral("Hands_Session[n].pbn"));
    EXPECT_EQ(prompter.last().text,
              QStringLiteral("Note: PBN format does not support multiple sessions so a  separate file will be "
                             "created for each of the 2 sessions.  File names will be of the form \r\n\r\n"
                             "Hands_Session1.pbn, Hands_Session2.pbn etc."));

    cHandSet second;
    // The file does not say which session it came from, so board 2 lands in session 1, the one
    // passed here.
    second.RestoreFromPBN(ReadWholeFile(path(QStringLiteral("Hands_Session2.pbn"))), 0, 1, false, nullptr);
    EXPECT_TRUE(second.GetHand(2, 0, 1)->IsValid(false));
    // Board 1 belongs to the first session: it must have no cards after the second session's file
    // is read.
    EXPECT_EQ(second.GetHand(1, 0, 1)->SomeCardsSpecified(), false);

    prompter.expect(QStringLiteral("Multiple PBN Files."), MsgAnswer::Cancel);
    QString other = path(QStringLiteral("Other"));
    // Cancelling raises an error, and the absent file below shows that the question comes before
    // that file is written.
    EXPECT_EQ(ErrorText([&] { set.WriteToPBN(other, prompter); }), QStringLiteral("Cancelled by user"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Other_Session1.pbn"))));
}

}  // namespace
}  // namespace qm::test
