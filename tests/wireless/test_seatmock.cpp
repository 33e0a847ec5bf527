// Seatmock's exchange files: the movement file's bytes from real movements (a missing
// pair's positions left out), written through its temporary name; the results files
// read poll by poll: the header's forms, the membership numbers and results handed
// on, the files left alone, and a file that cannot be read put aside after five polls.
#include "program/foundation/SetAside.h"
#include "program/wireless/Seatmock.h"
#include "program/wireless/SeatmockFiles.h"
#include "program/wireless/SeatmockScoreEntry.h"

#include "program/entry/ScoreText.h"
#include "program/files/EventModel.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Text.h"
#include "program/scoring/ScoreLine.h"

#include "program/competition/CompetitorID.h"
#include "tests/movements/EventFixture.h"
#include "tests/support/ExpectError.h"
#include "tests/support/MovementBuilder.h"
#include "tests/support/PlantedNames.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/Scripted.h"
#include "tests/wireless/WirelessSessionFixture.h"
#include "tests/wirelessdb/WirelessFixture.h"
#include "tools/wireless_standin/SeatmockRole.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

// The spaces in a case's text only group the bytes for reading. They are dropped before decoding,
// so "0100 0200" and "01 00 02 00" give the same four bytes. fromHex also passes over any other
// character that is not a hex digit, so a slip in typing shows up as different bytes and not as an
// error.
QByteArray SeatmockBytes(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Comparisons of movement files put both sides through this, so a failing test prints the bytes as
// spaced hex pairs, and the way a literal is grouped has no bearing on the outcome.
QString SeatmockHexOf(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

// ---- The movement file ----

class SeatmockInfoTest : public ::testing::Test {
protected:
    // Three-board sets: set 1 is boards 1-3, set 2 boards 4-6.
    std::shared_ptr<cMovement> Movement(const std::function<void(MovementBuilder&)>& fill)
    {
        // The slots are filled in first, then the board set groups and the board range table are
        // made, and only then does the movement go into the competition. It is also returned,
        // because a test may still have to set something on it afterwards, as the forced Mitchell
        // case does.
        auto movement = event.NewMovement();
        MovementBuilder b(*movement);
        fill(b);
        movement->SetBoardSetGroupsFromText(QStringLiteral("1;3;0;1-2;0;1"));
        movement->MakeBoardRangeTable();
        event.competition.SetMovement(1, 1, movement);
        return movement;
    }

    // The event is built with a reference to the prompter, so the prompter has to be declared
    // first: members are made in the order of declaration and destroyed in reverse, which keeps
    // the prompter alive for as long as the event.
    ScriptedPrompter prompter;
    Event event{prompter};
};

// Each case builds a movement slot by slot, takes the exchange form of section 1 with
// SeatmockMovementOf and compares its bytes with the expected ones. The same bytes are then read
// back, so writer and reader are held to one layout. All cases share one event, and nothing in the
// loop takes a missing mark back, which is why the cases that mark someone stand last.
TEST_F(SeatmockInfoTest, BytesFollowTheMovementLeavingOutWhoIsNotThere)
{
    const struct {
        const char* what;
        std::function<void(MovementBuilder&)> fill;
        std::function<void(Event&)> mark;  // missing competitors
        const char* bytes;
    } cases[] = {
        {"one table, one round", [](MovementBuilder& b) { b.Slot(1, {.set = 1, .ns = 1, .ew = 5}); }, nullptr,
         "00 00 02 00 01 00  01 00 01 00  05 00 31 26 32 26 33 01 00 05 00"},
        {"table 2 plays one round of two",
         [](MovementBuilder& b) {
             // Table 2 has a slot in the first round only, so three slots are filled and three
             // records are expected: a table that sits out a round adds no empty record for it.
             b.Slot(1, {.set = 1, .ns = 1, .ew = 3}).Slot(2, {.set = 2, .ns = 2, .ew = 4});
             b.Slot(1, {.set = 2, .ns = 1, .ew = 4});
         },
         nullptr,
         "00 00 02 00 01 00  02 00 02 00  05 00 31 26 32 26 33 01 00 03 00  05 00 34 26 35 26 36 01 00 04 00"
         "  05 00 34 26 35 26 36 02 00 04 00"},
        {"pair 4 missing: its two rounds left out",
         [](MovementBuilder& b) {
             // Pair 4 sits at table 2 in round 1 (2 v 4) and at table 1 in round 2 (1 v 4). Both
             // meetings drop out, which leaves 1 v 3 from round 1 and 2 v 3 from round 2, so each
             // table keeps one record.
             b.Slot(1, {.set = 1, .ns = 1, .ew = 3}).Slot(2, {.set = 2, .ns = 2, .ew = 4});
             b.Slot(1, {.set = 2, .ns = 1, .ew = 4}).Slot(2, {.set = 1, .ns = 2, .ew = 3});
         },
         [](Event& e) { e.competition.SetAllMissingCompetitors(1, {cCompetitorID(4, false, false)}); },
         "00 00 02 00 01 00  02 00 02 00  05 00 31 26 32 26 33 01 00 03 00  05 00 31 26 32 26 33 02 00 03 00"},
        // Sides are numbered apart: EW 2 missing leaves NS 2 playing.
        {"forced Mitchell, EW 2 missing",
         [](MovementBuilder& b) {
             // East-West 2 meets NS 2 in round 1 and NS 1 in round 2, and both meetings go. What
             // stays is 1 v 1 from round 1 and 2 v 1 from round 2. Were the number 2 matched
             // without its side, the 2 v 1 record would be lost as well.
             b.Slot(1, {.set = 1, .ns = 1, .ew = 1}).Slot(2, {.set = 2, .ns = 2, .ew = 2});
             b.Slot(1, {.set = 2, .ns = 1, .ew = 2}).Slot(2, {.set = 1, .ns = 2, .ew = 1});
         },
         [](Event& e) { e.competition.SetAllMissingCompetitors(1, {cCompetitorID(2, true, true)}); },
         "00 00 02 00 01 00  02 00 02 00  05 00 31 26 32 26 33 01 00 01 00  05 00 31 26 32 26 33 02 00 01 00"},
    };
    for (const auto& c : cases) {
        // The label itself switches the mode: a case whose text begins with "forced" runs as a
        // forced Mitchell, so rewording that label changes the test. The flag is assigned in every
        // turn, to the competition and to the movement alike, so that no case inherits it from the
        // one before.
        const bool forced = QByteArray(c.what).startsWith("forced");
        event.competition.SetForcedMitchell(forced);
        auto movement = Movement(c.fill);
        movement->SetForcedMitchell(forced);
        // Most cases have no one missing and leave this function empty. Calling an empty
        // std::function throws, hence the check.
        if (c.mark)
            c.mark(event);
        const SeatmockMovement file = SeatmockMovementOf(event.competition, 1);
        EXPECT_EQ(SeatmockHexOf(SeatmockInfoBytes(file)), SeatmockHexOf(SeatmockBytes(c.bytes))) << c.what;

        // What Seatmock reads back: the same records, in the same order.
        const SeatmockMovement back = ReadSeatmockInfo(SeatmockInfoBytes(file));
        EXPECT_EQ(back.tableCount, file.tableCount) << c.what;
        // The sizes must agree before the loop below indexes both lists with the same k; with a
        // shorter list on either side it would read past the end.
        ASSERT_EQ(back.tableRounds.size(), file.tableRounds.size()) << c.what;
        for (size_t k = 0; k < back.tableRounds.size(); ++k) {
            EXPECT_EQ(back.tableRounds[k].boards, file.tableRounds[k].boards) << c.what;
            EXPECT_EQ(back.tableRounds[k].ew, file.tableRounds[k].ew) << c.what;
        }
    }
}

// Covers the three outcomes of a write: an ordinary replacement, a failure told in the returned
// text, and a folder standing where the file should go. An empty return string means the file was
// written.
TEST_F(SeatmockInfoTest, WrittenUnderItsTemporaryNameThenRenamed)
{
    Movement([](MovementBuilder& b) { b.Slot(1, {.set = 1, .ns = 1, .ew = 5}); });
    QTemporaryDir folder;
    const QString base = folder.filePath(SeatmockDateName(QDate(2012, 3, 7)));
    EXPECT_TRUE(base.endsWith(QStringLiteral("/Mar 7, 2012")));
    {
        // The old text is 51 bytes long and the new movement takes 21, so anything left over from
        // the old file would show as extra bytes at the end. The inner block closes the file, and
        // so flushes it, before the new one is written.
        QFile old(base + QStringLiteral(".skInf"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier session's movement, longer than this one");
    }
    EXPECT_EQ(WriteSeatmockInfoFile(base, SeatmockMovementOf(event.competition, 1)), QString());
    QFile written(base + QStringLiteral(".skInf"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(SeatmockHexOf(written.readAll()),
              SeatmockHexOf(SeatmockBytes("00 00 02 00 01 00 01 00 01 00 05 00 31 26 32 26 33 01 00 05 00")));
    EXPECT_FALSE(QFile::exists(base + QStringLiteral(".skTemp")));

    // Failures come back as the warning's text; nothing half-made stays.
    const QString missingFolder = folder.filePath(QStringLiteral("gone/Mar 7, 2012"));
    // Only the beginning of the message is fixed: the sentence, the full temporary path and a
    // blank line. The rest is left open, so the test does not depend on the wording of the cause.
    EXPECT_TRUE(WriteSeatmockInfoFile(missingFolder, {})
                    .startsWith(QStringLiteral("Failed to create temporary file ") + missingFolder
                                + QStringLiteral(".skTemp\r\n\r\n")));
    // A folder under the final name is set aside and the file takes its place, even when
    // every numbered kept name is taken.
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("2.skInf/busy")));
    // The folder holds a subfolder "busy", which must turn up again under the .bad name. That
    // shows the folder was renamed whole, with its contents, and neither emptied nor deleted to
    // make room.
    SetAsideResult kept;
    EXPECT_EQ(WriteSeatmockInfoFile(base + u'2', {}, &kept), QString());
    EXPECT_EQ(kept.keptAs, base + QStringLiteral("2.skInf.bad"));
    EXPECT_EQ(kept.what(), QStringLiteral("it is a folder"));
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("2.skInf.bad/busy")).isDir());
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("2.skInf")).isFile());
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("3.skInf/busy")));
    // Takes up ".bad" itself (n = 0) and then ".bad.1" up to ".bad.N", where N is
    // kSetAsideNumberedNames. Each of them holds a subfolder, because a rename may replace an
    // empty folder but not one with something in it.
    for (int n = 0; n <= kSetAsideNumberedNames; ++n)
        ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("3.skInf.bad")
                                  + (n == 0 ? QString() : u'.' + QString::number(n)) + QStringLiteral("/kept")));
    SetAsideResult keptAgain;
    EXPECT_EQ(WriteSeatmockInfoFile(base + u'3', {}, &keptAgain), QString());
    // Which name is chosen once the numbered ones run out is left open beyond its beginning. The
    // "busy" subfolder tells the folder just moved from those made above, which hold "kept"
    // instead.
    EXPECT_TRUE(keptAgain.keptAs.startsWith(base + QStringLiteral("3.skInf.bad."))) << keptAgain.keptAs.toStdString();
    EXPECT_TRUE(QFileInfo(keptAgain.keptAs + QStringLiteral("/busy")).isDir());
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("3.skInf")).isFile());
    EXPECT_FALSE(QFile::exists(base + QStringLiteral("3.skTemp")));
}

// Something other than an ordinary file stands under the temporary name before the write. Writing
// through a link would change a file in another folder, so the test watches that file's contents
// and mode while the movement is written as usual.
TEST_F(SeatmockInfoTest, WhatIsPlantedUnderTheTemporaryNameIsKeptAsBadAndAStaleFileReplaced)
{
    Movement([](MovementBuilder& b) { b.Slot(1, {.set = 1, .ns = 1, .ew = 5}); });
    QTemporaryDir folder;
    QTemporaryDir outside;
    const QString base = folder.filePath(QStringLiteral("Mar 7, 2012"));
    const QString temp = base + QStringLiteral(".skTemp");
    const QByteArray temporaryName = QFile::encodeName(temp);
    const QString target = outside.filePath(QStringLiteral("outside"));
    const QByteArray targetName = QFile::encodeName(target);
    // stat follows a symbolic link, so this gives the permission bits of the file at the end of
    // it. A name that does not exist gives 0, which matches neither of the modes expected below.
    const auto mode = [](const QByteArray& path) {
        struct stat info {};
        return ::stat(path.constData(), &info) == 0 ? info.st_mode & 07777 : 0u;
    };
    const struct {
        const char* what;
        std::function<int()> plant;
        QString reason;
    } cases[] = {
        {"symbolic link", [&] { return ::symlink(targetName.constData(), temporaryName.constData()); },
         QStringLiteral("it is a symbolic link")},
        {"hard link", [&] { return ::link(targetName.constData(), temporaryName.constData()); },
         QStringLiteral("it is a file with other names (hard links)")},
        {"FIFO", [&] { return ::mkfifo(temporaryName.constData(), 0660); }, QStringLiteral("it is a FIFO")},
    };
    // The target is made afresh in each turn with known contents and with mode 0604, which differs
    // from the 0660 the movement file is given. Either a write or a change of mode that reached it
    // through a link would therefore be noticed.
    for (const auto& c : cases) {
        QFile::remove(target);
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("SECRET\r\n");
        }
        ASSERT_EQ(::chmod(targetName.constData(), 0604), 0);
        // Each plant function returns the result of its system call, 0 for success. Without this
        // check a link that could not be made would leave the name free, and the rest of the case
        // would be testing an ordinary write.
        ASSERT_EQ(c.plant(), 0) << c.what;
        SetAsideResult kept;
        EXPECT_EQ(WriteSeatmockInfoFile(base, SeatmockMovementOf(event.competition, 1), &kept), QString()) << c.what;
        const QString setAside = kept.keptAs;
        EXPECT_EQ(setAside, temp + QStringLiteral(".bad")) << c.what;
        EXPECT_EQ(kept.what(), c.reason) << c.what;
        EXPECT_EQ(FileBytes(target), QByteArray("SECRET\r\n")) << c.what;
        EXPECT_EQ(mode(targetName), 0604u) << c.what;
        // lstat looks at the name itself and does not follow it, so for the symbolic link this
        // finds the link that was moved and not the file it points to.
        struct stat keptInfo {};
        EXPECT_EQ(::lstat(QFile::encodeName(setAside).constData(), &keptInfo), 0) << c.what;
        EXPECT_EQ(FileBytes(base + QStringLiteral(".skInf")),
                  SeatmockInfoBytes(SeatmockMovementOf(event.competition, 1)))
            << c.what;
        EXPECT_FALSE(QFile::exists(temp)) << c.what;
        // The kept name has to be free again for the next case, which also expects plain ".bad"
        // without a number. Removing a link takes away only that name; the target stays until the
        // next turn deletes it.
        QFile::remove(setAside);
    }

    // A temporary file an earlier run left there is replaced, and the movement file is
    // for the owner and the group.
    {
        QFile stale(temp);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
    }
    SetAsideResult setAside;
    EXPECT_EQ(WriteSeatmockInfoFile(base, SeatmockMovementOf(event.competition, 1), &setAside), QString());
    // An ordinary leftover file counts as the program's own: it is simply overwritten or replaced,
    // so nothing is reported as set aside and no .bad name appears beside it.
    EXPECT_FALSE(setAside.done());
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_FALSE(QFile::exists(temp + QStringLiteral(".bad")));
    EXPECT_EQ(mode(QFile::encodeName(base + QStringLiteral(".skInf"))), 0660u);
}

// ---- Entering a result ----

// A round not played ("X") is taken on its board and marks the other boards of the set
// not played for the same pairs, asking nothing: a mark that would give a pair a second
// line (pair 4 keyed on board 2 against pair 1) is not stored and is named in the box.
TEST_F(SeatmockInfoTest, ARoundNotPlayedNamesTheMarkThatWouldClash)
{
    Movement([](MovementBuilder& b) { b.Slot(1, {.set = 1, .ns = 1, .ew = 3}).Slot(2, {.set = 2, .ns = 2, .ew = 4}); });
    ScoreTextParser parser;
    SeatmockScoreEntry entry(event.competition, event.result, parser, prompter);
    // Puts 1 v 4 on board 2, which belongs to the same set as board 1. When the round 1 v 3 is
    // later marked as not played on boards 1 to 3, board 2 already has a line for pair 1.
    ASSERT_TRUE(entry.Enter(1, {2, 1, 4, QStringLiteral("P"), {}}));
    prompter.expect(PromptExpectation{
        kSeatmockErrorTitle,
        QStringLiteral("Bad score received from Seatmock, board 1, Section 1, 1 v. 3:\r\n\r\nResult of 1 v. 3 on "
                       "board 2 clashes with the result of 1 v. 4 and has not been stored"),
        MsgAnswer::OK});
    // The box tells of board 2 alone, and the result for board 1 has been taken, so Enter still
    // returns true. A caller cannot conclude from true that no box was shown.
    EXPECT_TRUE(entry.Enter(1, {1, 1, 3, QStringLiteral("X"), {}}));
    prompter.verifyDone();
    for (int board : {1, 3}) {
        ASSERT_EQ(event.Board(board).ScoreLines(), 1) << board;
        EXPECT_EQ(event.Board(board).EWPair(1), 3) << board;
        EXPECT_TRUE(IsNotPlayedScore(event.Board(board).NSScore(1))) << board;
    }
    ASSERT_EQ(event.Board(2).ScoreLines(), 1);
    EXPECT_EQ(event.Board(2).EWPair(1), 4);
    EXPECT_EQ(event.Board(2).NSScore(1), 0);
}

// A round not played ("X") after the table sent two of its boards: the boards played
// keep their results, asking nothing, and the box names each of them.
TEST_F(SeatmockInfoTest, ARoundNotPlayedLeavesTheBoardsPlayedAndNamesThem)
{
    Movement([](MovementBuilder& b) { b.Slot(1, {.set = 1, .ns = 1, .ew = 3}).Slot(2, {.set = 2, .ns = 2, .ew = 4}); });
    ScoreTextParser parser;
    SeatmockScoreEntry entry(event.competition, event.result, parser, prompter);
    ASSERT_TRUE(entry.Enter(1, {2, 1, 3, QStringLiteral("620"), {}}));
    ASSERT_TRUE(entry.Enter(1, {3, 1, 3, QStringLiteral("400"), {}}));
    prompter.expect(PromptExpectation{
        kSeatmockErrorTitle,
        QStringLiteral("Bad score received from Seatmock, board 1, Section 1, 1 v. 3:\r\n\r\nboard 2 holds a played "
                       "result for 1 v. 3: not marked Not Played\r\n\r\nboard 3 holds a played result for 1 v. 3: "
                       "not marked Not Played"),
        MsgAnswer::OK});
    // Boards 2 and 3 hold real scores for the same two pairs, so the mark lands on board 1 only.
    // Both refusals come in a single box, one after the other, and the return value is true
    // because board 1 was taken.
    EXPECT_TRUE(entry.Enter(1, {1, 1, 3, QStringLiteral("X"), {}}));
    prompter.verifyDone();
    const struct {
        int board;
        qint16 score;
    } held[] = {{1, nsscore::kNotPlayed}, {2, 620}, {3, 400}};
    for (const auto& h : held) {
        ASSERT_EQ(event.Board(h.board).ScoreLines(), 1) << h.board;
        EXPECT_EQ(event.Board(h.board).NSScore(1), h.score) << h.board;
    }
}

TEST_F(SeatmockInfoTest, ResultsEnterLikeTypedOnesAndRefusalsAreShown)
{
    Movement([](MovementBuilder& b) { b.Slot(1, {.set = 1, .ns = 1, .ew = 3}).Slot(2, {.set = 2, .ns = 2, .ew = 4}); });
    ScoreTextParser parser;
    SeatmockScoreEntry entry(event.competition, event.result, parser, prompter);
    // The beginning common to the messages is put together here, so each case spells out only its
    // place and the reason for the refusal.
    const auto shown = [](const char* where, const char* error) {
        return QStringLiteral("Bad score received from Seatmock, board ") + QString::fromLatin1(where)
               + QStringLiteral(":\r\n\r\n") + QString::fromLatin1(error);
    };
    const struct {
        const char* what;
        SeatmockResult result;
        bool taken;
        QString message;  // the "Seatmock Error" box; "" for none
    } cases[] = {
        {"a contract", {1, 1, 3, QStringLiteral("3NTN="), QStringLiteral("HK")}, true, {}},
        {"an average", {4, 2, 4, QStringLiteral("A"), {}}, true, {}},
        {"no score",
         {5, 1, 3, QStringLiteral("35"), {}},
         false,
         shown("5, Section 1, 1 v. 3", "Bad score received from Seatmock, board 5, section 1, 1 v. 3")},
        {"NS played the board already",
         {1, 1, 4, QStringLiteral("P"), {}},
         false,
         shown("1, Section 1, 1 v. 4",
               "NS pair 1 has already played this board\r\n\r\nResult of 1 v. 4 on board 1 clashes with the result of "
               "1 v. 3 and has not been stored")},
        {"a first line of board 6", {6, 1, 3, QStringLiteral("P"), {}}, true, {}},
        {"a second line of board 6", {6, 2, 4, QStringLiteral("P"), {}}, true, {}},
        {"a mistyped pair meets both lines",
         {6, 1, 4, QStringLiteral("P"), {}},
         false,
         shown("6, Section 1, 1 v. 4",
               "NS pair 1 has already played this board\r\n\r\nResult of 1 v. 4 on board 6 clashes with the results "
               "of 1 v. 3 and 2 v. 4 and has not been stored")},
        {"one pair both ways",
         {2, 3, 3, QStringLiteral("P"), {}},
         false,
         shown("2, Section 1, 3 v. 3", "Same pair number for NS and EW")},
    };
    for (const auto& c : cases) {
        // The expected box has to be registered before Enter is called, because it is shown during
        // that call. For a result that is taken nothing is registered.
        if (!c.message.isEmpty())
            prompter.expect(PromptExpectation{kSeatmockErrorTitle, c.message, MsgAnswer::OK});
        EXPECT_EQ(entry.Enter(1, c.result), c.taken) << c.what;
        prompter.verifyDone();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(prompter.last().text, c.message) << c.what;
            // The expectation carries a title, a text and an answer but no icon, so the icon is
            // read from the last box shown.
            EXPECT_EQ(prompter.last().icon, MsgIcon::Exclamation) << c.what;
        }
    }
    // Numbers no competitor can have are the file's fault: shown, the poll goes on.
    prompter.expect(kSeatmockErrorTitle,
                    QStringLiteral("Bad score received from Seatmock, board 2, Section 40, 1 v. 3:"), MsgAnswer::OK);
    // With numbers not unique across sections, section 40 cannot be turned into a competitor.
    // Enter must answer with a box and false and let no exception out, or one bad file would stop
    // the poll. The setting is put back before the checks that follow.
    event.competition.SetUniqueNumbersAcrossSections(false);
    EXPECT_FALSE(entry.Enter(40, {2, 1, 3, QStringLiteral("P"), {}}));
    event.competition.SetUniqueNumbersAcrossSections(true);
    prompter.verifyDone();

    const ScoreLinePtr contract = event.Board(1).ScoreLine(1);
    ASSERT_TRUE(contract);
    // Three no trumps just made scores 40 + 30 + 30 for the tricks and 300 for a game when not
    // vulnerable, 400 in all; on board 1 neither side is vulnerable. The single line on the board
    // also shows that the refused 1 v 4 left nothing behind.
    EXPECT_EQ(contract->NSScore(), 400);
    EXPECT_EQ(contract->LeadCard, QStringLiteral("HK"));
    EXPECT_EQ(event.Board(1).ScoreLines(), 1);
    const ScoreLinePtr average = event.Board(4).ScoreLine(1);
    ASSERT_TRUE(average);
    // An average is no number of points: the score field holds the code for an awarded score, and
    // the award itself is kept for each side separately, here an average for both.
    EXPECT_EQ(average->NSScore(), nsscore::kAwarded);
    EXPECT_EQ(average->Award(1), award::kAverage);
    EXPECT_EQ(average->Award(2), award::kAverage);
    EXPECT_EQ(event.Board(5).ScoreLines(), 0);
}

// ---- Results files ----

// A file's contents as one line: "s<section> t<table> <ns>v<ew> v<version> [N S E W]:",
// then each result, "b<board> <ns>v<ew> <result> [<lead>]".
QString Described(const SeatmockResultsFile& file)
{
    // Each single arg call fills the lowest marker still open, so the order of the calls must
    // follow %1 to %9. The members come as North, South, East, West.
    QString text = QStringLiteral("s%1 t%2 %3v%4 v%5 [%6 %7 %8 %9]:")
                       .arg(file.section)
                       .arg(file.table)
                       .arg(file.ns)
                       .arg(file.ew)
                       .arg(file.version)
                       .arg(file.members[0])
                       .arg(file.members[1])
                       .arg(file.members[2])
                       .arg(file.members[3]);
    // The result and the lead are given in one arg call, which fills both markers in a single
    // pass. Given one by one, a percent sign followed by a digit in the result text would be taken
    // for a marker by the next call.
    for (const SeatmockResult& result : file.results)
        text += QStringLiteral(" b%1 %2v%3 %4 [%5]")
                    .arg(result.board)
                    .arg(result.ns)
                    .arg(result.ew)
                    .arg(result.result, result.lead);
    return text;
}

// The results files beside a database whose section 1 has 4 tables and section 2 has 2.
class SeatmockResultsTest : public WirelessTest {
protected:
    SeatmockResultsTest()
    {
        bm = primed(eventPath());
        bm->CreateSection(1, 4);
        bm->CreateSection(2, 2);
    }
    QString Put(const QString& name, const QByteArray& bytes)
    {
        const QString path = at(name);
        EXPECT_TRUE(PutFileBytes(path, bytes));
        return path;
    }

    // One poll as the session's files take it: each file read whole described, then
    // deleted; those put aside kept in putAside.
    QStringList Poll()
    {
        QStringList read;
        // A file that failed but may still be retried does not appear in this list at all. An
        // entry without contents is one the reader has given up on and renamed, so it is collected
        // apart and must not be deleted here.
        for (const SeatmockPolledFile& file : reader.NextSeatmockResultsFiles(*bm, dir.path(), kDate)) {
            if (!file.contents) {
                putAside.push_back(file);
                continue;
            }
            read << Described(*file.contents);
            // The reader leaves a file in place after reading it. If it were not deleted here, the
            // next poll would hand on the same results again.
            EXPECT_TRUE(Unplant(file.path)) << "left for its reader to delete";
        }
        return read;
    }

    const QDate kDate{2012, 3, 7};
    std::unique_ptr<Tabulink> bm;
    // One reader serves every poll of a test, since failed attempts on a file add up from one poll
    // to the next; a new reader for each poll would have no earlier attempts to go by.
    SeatmockResultsReader reader;
    std::vector<SeatmockPolledFile> putAside;
};

TEST_F(SeatmockResultsTest, HeaderFormsAndRecords)
{
    const struct {
        const char* what;
        QByteArray bytes;
        QString described;
    } cases[] = {
        // Section 3, version 1: no leads. Members 1001, 1002, 2001, 0.
        {"first value 3",
         SeatmockBytes("0300 0200 0100 0500 e9030000 ea030000 d1070000 00000000"
                       "0500 0100 0500 0500 33 4e 54 4e 3d"
                       "0600 0100 0500 0300 2d 35 30"
                       "0000"),
         "s3 t2 1v5 v1 [1001 1002 2001 0]: b5 1v5 3NTN= [] b6 1v5 -50 []"},
        {"marker, version 2, leads",
         SeatmockBytes("ffff 0200 0100 0300 0200 0600 00000000 00000000 00000000 ffffffff"
                       "0700 0200 0600 0400 34 53 45 2b 0200 48 4b"
                       "0000"),
         "s1 t3 2v6 v2 [0 0 0 -1]: b7 2v6 4SE+ [HK]"},
        {"header and board 0", SeatmockBytes("0100 0100 0200 0600 01000000 02000000 03000000 04000000 0000"),
         "s1 t1 2v6 v1 [1 2 3 4]:"},
        {"ends without board 0",
         SeatmockBytes(
             "0100 0100 0200 0600 00000000 00000000 00000000 00000000 0100 0200 0600 0700 72 65 66 75 73 65 64"),
         "s1 t1 2v6 v1 [0 0 0 0]: b1 2v6 refused []"},
    };
    for (const auto& c : cases) {
        // Every case uses the same name, for section 1 and table 1, while the contents may say
        // otherwise, such as section 3 and table 2 in the first. What is reported comes from the
        // contents; the name plays no part when a file is read directly.
        const QString path = Put(QStringLiteral("Mar 7, 2012_1_1.skResults"), c.bytes);
        const std::optional<SeatmockPolledFile> read = reader.ReadSeatmockResultsFile(path);
        ASSERT_TRUE(read && read->contents) << c.what;
        EXPECT_EQ(read->path, path) << c.what;
        EXPECT_EQ(Described(*read->contents), c.described) << c.what;
        EXPECT_TRUE(NameExists(path)) << c.what << ": its reader deletes it";
    }
}

TEST_F(SeatmockResultsTest, PollReadsOnlyTheDatesFilesOfKnownTables)
{
    SeatmockResultsFile one;
    one.section = 1;
    one.table = 4;
    one.results.push_back({1, 4, 8, QStringLiteral("P"), {}});
    // All the files get the same bytes, those of section 1, table 4, so only the name can decide
    // which of them is read. The pairs in the header were never set, which is why the description
    // begins with 0v0.
    const QByteArray bytes = SeatmockResultsBytes(one);
    const QStringList kept{
        Put(QStringLiteral("Mar 7, 2012_1_5.skResults"), bytes),  // section 1 has 4 tables
        Put(QStringLiteral("Mar 7, 2012_2_3.skResults"), bytes),  // section 2 has 2
        Put(QStringLiteral("Mar 7, 2012_3_1.skResults"), bytes),  // no section 3
        Put(QStringLiteral("Mar 7, 2012_1.skResults"), bytes),
        Put(QStringLiteral("Mar 7, 2012_0_1.skResults"), bytes),      // no table
        Put(QStringLiteral("Mar 7, 2012_1_99999.skResults"), bytes),  // beyond 16 bits
        Put(QStringLiteral("Mar 8, 2012_1_4.skResults"), bytes),      // another day
        Put(QStringLiteral("Mar 7, 2012_1_4.skResult"), bytes),
    };
    Put(QStringLiteral("Mar 7, 2012_1_4.skResults"), bytes);
    EXPECT_EQ(Poll(), QStringList{"s1 t4 0v0 v1 [0 0 0 0]: b1 4v8 P []"});
    for (const QString& path : kept)
        EXPECT_TRUE(NameExists(path)) << path.toStdString();
    // The second poll finds nothing because the first one's file was deleted. Files left alone
    // because of their names do not count as failures either: none of them is put aside.
    EXPECT_EQ(Poll(), QStringList());
    EXPECT_TRUE(putAside.empty());
}

TEST_F(SeatmockResultsTest, UnreadableFilesWaitThenArePutAsideOnce)
{
    const QByteArray header = SeatmockBytes("0100 0200 0100 0500 00000000 00000000 00000000 00000000");
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"cut inside the header", header.left(9)},
        {"cut inside a record's result text", header + SeatmockBytes("0100 0100 0500 0400 33 4e 54")},
        {"a byte after the last record", header + SeatmockBytes("01")},
        {"over a mebibyte", header + QByteArray(kSeatmockResultsMaxBytes, '\0')},
    };
    for (const auto& c : cases) {
        putAside.clear();
        const QString path = Put(QStringLiteral("Mar 7, 2012_1_2.skResults"), c.bytes);
        // Runs one poll fewer than the limit. With a limit of five, polls 1 to 4 leave the file
        // where it is, and the fifth, after the loop, puts it aside.
        for (int poll = 1; poll < kSeatmockFailedPollLimit; ++poll) {
            EXPECT_EQ(Poll(), QStringList()) << c.what << ": nothing handed on from a file not read whole";
            EXPECT_TRUE(NameExists(path)) << c.what << ": kept for the next poll";
        }
        EXPECT_TRUE(putAside.empty()) << c.what;
        EXPECT_EQ(Poll(), QStringList()) << c.what;
        ASSERT_EQ(putAside.size(), 1u) << c.what;
        EXPECT_EQ(putAside[0].path, path) << c.what;
        // Each kept beside those kept before, never over them.
        const QString keptAs =
            path + QStringLiteral(".bad") + (&c == cases ? QString() : QStringLiteral(".%1").arg(&c - cases));
        // The case's position in the array gives the number: the first file becomes ".bad", the
        // next three ".bad.1", ".bad.2" and ".bad.3", as the earlier ones are still there. This
        // needs c to be a reference into the array, not a copy.
        EXPECT_EQ(putAside[0].badPath, keptAs) << c.what;
        EXPECT_FALSE(putAside[0].reason.isEmpty()) << c.what;
        EXPECT_FALSE(NameExists(path)) << c.what;
        EXPECT_EQ(FileBytes(keptAs), c.bytes) << c.what;
        EXPECT_EQ(Poll(), QStringList()) << c.what;
        EXPECT_EQ(putAside.size(), 1u) << c.what << ": handed back once";
    }

    // What another account plants under a results name never becomes a file to read:
    // it goes at its first poll, said as what it is, and nothing outside changes.
    QTemporaryDir outside;
    for (const Planted kind : kEveryPlant) {
        putAside.clear();
        const QString path = at(QStringLiteral("Mar 7, 2012_1_2.skResults"));
        const QString target = PlantName(kind, path, outside.filePath(QStringLiteral("results")), header);
        // One poll is enough here, unlike the five given to an ordinary file: waiting only makes
        // sense for a file that may still be in the course of being written.
        EXPECT_EQ(Poll(), QStringList()) << PlantedName(kind);
        ASSERT_EQ(putAside.size(), 1u) << PlantedName(kind);
        EXPECT_TRUE(putAside[0].reason.contains(PlantedReason(kind))) << putAside[0].reason.toStdString();
        // What lies under the .bad name must still be of the planted kind, so it was renamed as it
        // stood and not read and copied out.
        EXPECT_TRUE(IsPlantedKind(kind, PlantedMode(putAside[0].badPath))) << PlantedName(kind);
        EXPECT_EQ(PlantedMode(path), 0u) << PlantedName(kind);
        // A dangling link points to a name that does not exist, and it must still not exist
        // afterwards: opening the link for writing could have created it. For the kinds with a
        // real target, the target's bytes are compared instead.
        if (kind == Planted::kDanglingLink)
            EXPECT_EQ(PlantedMode(target), 0u);
        else if (!target.isEmpty())
            EXPECT_EQ(FileBytes(target), header) << PlantedName(kind);
        // The name is taken from the result because it cannot be foretold simply: the files from
        // the cases above still hold ".bad" and its first numbers for this same path.
        Unplant(putAside[0].badPath);
    }

    // A file finished between polls is read then, its failures forgotten.
    const QString path = Put(QStringLiteral("Mar 7, 2012_1_3.skResults"), header.left(9));
    EXPECT_EQ(Poll(), QStringList());
    Put(QStringLiteral("Mar 7, 2012_1_3.skResults"), header + SeatmockBytes("0200 0100 0500 0100 50 0000"));
    EXPECT_EQ(Poll(), QStringList{"s1 t2 1v5 v1 [0 0 0 0]: b2 1v5 P []"});
    EXPECT_FALSE(NameExists(path));
}

// The stand-in's Seatmock role writes what its script says, and the poll reads it.
TEST_F(SeatmockResultsTest, StandInWritesTheScriptsResultsForThePoll)
{
    // The script lies outside the shared folder, as a director's would.
    const QString script = home.filePath(QStringLiteral("script.txt"));
    ASSERT_TRUE(PutFileBytes(script,
                             "wait 3\n"
                             "seatmock-members 1 2 1001 1002 0 2001\n"
                             "seatmock 1 2 1 5 5 3NTN= HK\n"
                             "seatmock 1 2 1 5 6 P\n"
                             "seatmock 1 3 2 6 7 4SE+\n"));
    // The variable is set for the whole process, and the role finds its script through it. The
    // file is rewritten further down under the same path, so the variable needs no second setting.
    qputenv("QUILLMARK_WIRELESS_SCRIPT", QFile::encodeName(script));
    EXPECT_EQ(RunSeatmockRole({dir.path()}), 2) << "no movement file yet";

    // Only the two counts are filled in and no table rounds. That is enough for the role, which
    // was refused with 2 while no movement file was there and now ends with 0.
    SeatmockMovement movement;
    movement.tableCount = 3;
    movement.roundCount = 1;
    ASSERT_EQ(WriteSeatmockInfoFile(at(QStringLiteral("Mar 7, 2012")), movement), QString());
    // The folder may be given alone or after the role's name; the calls in this test use both
    // forms.
    EXPECT_EQ(RunSeatmockRole({QStringLiteral("Seatmock"), dir.path()}), 0);
    EXPECT_TRUE(NameExists(at(QStringLiteral("Mar 7, 2012_1_2.skResults"))));
    const QStringList read = Poll();
    // Three results make two files: both results of table 2 are gathered in one, with the members
    // given for that table, while table 3 has its own with members 0 and an empty lead.
    ASSERT_EQ(read.size(), 2);
    EXPECT_TRUE(read[0].startsWith("s1 t2 1v5 v2 [1001 1002 0 2001]: b5 1v5 3NTN= [HK] b6 1v5 P []"))
        << read[0].toStdString();
    EXPECT_TRUE(read[1].startsWith("s1 t3 2v6 v2 [0 0 0 0]: b7 2v6 4SE+ []")) << read[1].toStdString();

    // The word "one" stands where a number belongs. The role ends with 2, and the poll that
    // follows shows that no results file was written.
    ASSERT_TRUE(PutFileBytes(script, "seatmock 1 2 one 5 5 P\n"));
    EXPECT_EQ(RunSeatmockRole({dir.path()}), 2);
    EXPECT_EQ(Poll(), QStringList());
}

// ---- Over a connected session ----

// A session started on a 3-table Mitchell of 6 boards (round 1: table 2 plays boards 3-4,
// 2 v 5) on the event of 7 March 2012, whose club has members 1001, 1002 and 2001.
class SeatmockFilesTest : public WirelessSessionTest {
protected:
    // The members are in place and the movement is made before Start, since the session is started
    // on what the event holds at that moment. Without the membership store the numbers in the
    // files could not be turned into names.
    void SetUp() override
    {
        event->result.services().membership = &host.members;
        host.members.Add(1001, QStringLiteral("Ann Smith"));
        host.members.Add(1002, QStringLiteral("Bob Jones"));
        host.members.Add(2001, QStringLiteral("Cat Brown"));
        Mitchell(3, 6);
        host.options.UseBridgemate = false;
        Start();
        ASSERT_TRUE(session->Connected());
    }
    QString At(const QString& name) const { return QDir(Folder()).filePath(name); }
    void Put(const QString& name, const QByteArray& bytes) { ASSERT_TRUE(PutFileBytes(At(name), bytes)); }
    bool Read() { return files.ReadSeatmockResults(session->Link(), Folder()); }

    // This member is made together with the fixture, before SetUp runs, so it depends on the base
    // class having created the session object by then. Start only connects that object; a test
    // that put another in its place would leave this one tied to the old.
    SeatmockFiles files{host, *session, t.prompter};
};

TEST_F(SeatmockFilesTest, TheSessionsMovementOutAndItsResultsIn)
{
    files.WriteSeatmockInfo(session->Link(), Folder(), QStringLiteral("Mar 7, 2012"));
    // Three tables over three rounds with no one missing give 3 x 3 = 9 records.
    EXPECT_EQ(ReadSeatmockInfo(FileBytes(At(QStringLiteral("Mar 7, 2012.skInf")))).tableRounds.size(), 9u);

    SeatmockResultsFile file;
    file.section = 1;
    file.table = 2;
    file.ns = 2;
    file.ew = 5;
    file.members = {1001, 1002, 2001, 0};
    file.results.push_back({3, 2, 5, QStringLiteral("2SN+1"), {}});
    const QByteArray bytes = SeatmockResultsBytes(file);
    // The same contents go out under two names. The session has three tables, so the file named
    // for table 4 stays in the folder while that for table 2 is read and deleted.
    for (const char* name : {"Mar 7, 2012_1_2.skResults", "Mar 7, 2012_1_4.skResults"})
        Put(QString::fromLatin1(name), bytes);
    EXPECT_TRUE(Read());
    // The session's handler took each seat's number in: North, South, East, West.
    const cCompetition& c = event->competition;
    const CompetitorPtr ns = event->result.MakeSureCompetitorExists(c.MakeSectionAndNumber(1, 2), false);
    const CompetitorPtr ew = event->result.MakeSureCompetitorExists(c.MakeSectionAndNumber(1, 5), true);
    ASSERT_TRUE(ns && ew);
    EXPECT_EQ(ns->Player1ID(), 1001);
    EXPECT_EQ(ns->Player1Name, QStringLiteral("Ann Smith"));
    EXPECT_EQ(ns->Player2ID(), 1002);
    EXPECT_EQ(ew->Player1ID(), 2001);
    EXPECT_EQ(ew->Player1Name, QStringLiteral("Cat Brown"));
    // West's number in the file is 0, meaning none was keyed in, so no name is filled in for that
    // seat.
    EXPECT_EQ(ew->Player2Name, QString());
    ASSERT_TRUE(event->result.Board(3, 0, 1, false));
    // Two spades with an overtrick scores 2 x 30 for the contract, 30 for the extra trick and 50
    // for a part score: 140.
    EXPECT_EQ(BoardOf(*event->result.Board(3, 0, 1, false)).ScoreLine(1)->NSScore(), 140);
    EXPECT_FALSE(NameExists(At(QStringLiteral("Mar 7, 2012_1_2.skResults"))));
    EXPECT_TRUE(NameExists(At(QStringLiteral("Mar 7, 2012_1_4.skResults")))) << "section 1 has 3 tables";

    // A file whose one result the event refuses takes nothing in, said so, and goes.
    SeatmockResultsFile refused = file;
    refused.results = {{4, 2, 5, QStringLiteral("refused"), {}}};
    Put(QStringLiteral("Mar 7, 2012_1_1.skResults"), SeatmockResultsBytes(refused));
    t.prompter.expect(kSeatmockErrorTitle, MsgAnswer::OK);
    // The file is read whole but its only result is refused, so Read returns false. It is deleted
    // all the same, or each later poll would show the same box again.
    EXPECT_FALSE(Read());
    t.prompter.verifyDone();
    EXPECT_FALSE(NameExists(At(QStringLiteral("Mar 7, 2012_1_1.skResults"))));

    // A file never read whole is put aside at its fifth poll, and said so.
    const QString cut = At(QStringLiteral("Mar 7, 2012_1_1.skResults"));
    Put(QStringLiteral("Mar 7, 2012_1_1.skResults"), bytes.left(5));
    // No box is expected during the first four polls; the expectation is registered only for the
    // fifth, when the file is renamed.
    for (int poll = 1; poll < kSeatmockFailedPollLimit; ++poll)
        EXPECT_FALSE(Read());
    t.prompter.expect(kSeatmockErrorTitle, QStringLiteral("It has been renamed ") + cut + QStringLiteral(".bad."),
                      MsgAnswer::OK);
    EXPECT_FALSE(Read());
    t.prompter.verifyDone();

    // The movement file that cannot be written is a warning; the start goes on.
    t.prompter.expect(kSeatmockInfoWarningTitle, QStringLiteral("Failed to create temporary file "), MsgAnswer::OK);
    // The folder does not exist, so writing fails. The call shows a warning and returns normally,
    // and no exception reaches whoever is starting the session.
    files.WriteSeatmockInfo(session->Link(), t.root() + QStringLiteral("/gone"), QStringLiteral("Mar 7, 2012"));
    t.prompter.verifyDone();
}

// A part of the name that is empty, absent or no number gives 0 and is still accepted here; the
// poll leaves such files alone because there is no table 0. Only a number that does not fit 16
// bits is refused, as 40000 is above 32767.
TEST(SeatmockFileNames, SectionAndTableFromTheName)
{
    const struct {
        const char* name;
        bool ok;
        int section, table;
    } cases[] = {
        {"Mar 7, 2012_1_3.skResults", true, 1, 3}, {"Mar 7, 2012_12_15.skResults", true, 12, 15},
        {"Mar 7, 2012_2.skResults", true, 2, 0},   {"Mar 7, 2012__4.skResults", true, 0, 4},
        {"Mar 7, 2012_x_4.skResults", true, 0, 0}, {"Mar 7, 2012_1_40000.skResults", false, 1, 40000},
    };
    for (const auto& c : cases) {
        // Starting from -1 shows that a 0 was really written by the function. After a refusal the
        // two values are not looked at, so the numbers in that last row serve only as a record of
        // what the name says.
        int section = -1;
        int table = -1;
        EXPECT_EQ(SeatmockFileTable(QString::fromLatin1(c.name), section, table), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(section, c.section) << c.name;
            EXPECT_EQ(table, c.table) << c.name;
        }
    }
}

}  // namespace
}  // namespace qm
