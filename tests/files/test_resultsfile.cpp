// The results file: files written by hand read into an empty program, recognition,
// the writer's version limits, round trips, damaged files and the after-read steps.
#include "ResultsFileFixture.h"

#include "platform/Error.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/TypeOptionBits.h"
#include "program/movements/TeamMovementInitialiser.h"
#include "program/scoring/Board.h"
#include "tests/support/ExpectError.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace qm {
namespace {

// ---- Files written by hand ----

TEST_F(ResultsFileTest, Version0FileReadsBoardsOldCompetitorsAndFileDate)
{
    // The old signature is followed at once by the date text, with no version number between them,
    // so the signature alone tells the reader that this is version 0.
    const QByteArray file = GoldenVersion0();
    const QString path = WriteFile(QStringLiteral("old.prs"), file);
    {
        // The time is set after the bytes are written, because writing would change it again, and
        // the inner block closes the file before it is read. The date text inside says 1 March
        // 2001 and is skipped, so the expected 14 July 2003 can only come from the file time.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2003, 7, 14), QTime(9, 0)), QFileDevice::FileModificationTime));
    }
    Club().SetClubName(QStringLiteral("Hill Club"));  // an old file never asks about the club

    // The fixture's Read helper would write the file afresh and lose the modification time just
    // set, so the reader is called directly on the path.
    ASSERT_TRUE(ReadResultsFile(path, ReadMode::Open, services));

    EventModel& e = Event();
    cBoard& board = BoardOf(*e.result.Board(1, 0, 1, false));
    ASSERT_EQ(board.ScoreLines(), 1);
    EXPECT_EQ(board.NSPair(1), 1);
    EXPECT_EQ(board.EWPair(1), 2);
    EXPECT_EQ(board.ScoreLine(1)->NSScore(), 420);
    EXPECT_EQ(e.result.GetCompetitor(1, false)->Name(false, false, false), "Smith & Jones");
    EXPECT_EQ(e.result.GetCompetitor(2, false)->Name(false, false, false), "Brown & Green");
    // Version 0 files a competitor as a number and a name only. The 50.0 is therefore what a
    // competitor has when the file gives no par score, unlike the 52.5 that the version 8 file
    // carries.
    EXPECT_EQ(e.result.GetCompetitor(2, false)->ParScore, 50.0);
    EXPECT_EQ(e.competition.DefaultBoardsPerSet(), 3);
    EXPECT_EQ(e.result.Scoring(), ScoringMethod::kMatchPoints);
    EXPECT_EQ(window.date, QDate(2003, 7, 14));
    EXPECT_EQ(host.fileName, path);
    EXPECT_EQ(host.fileVersion, 0);
    ASSERT_EQ(host.membership.size(), 1u);
    // The pair holds the club mode and the old-file flag. Mode 1 is also what a newer file with no
    // club name gives, so the club name set above plays no part here.
    EXPECT_EQ(host.membership[0], std::make_pair(1, true));
    // The event read is current: the caption and menus follow it, the board list and
    // the panes are told once.
    EXPECT_EQ(window.formatChanges, 1);
    EXPECT_EQ(host.boardListUpdates, 1);
    EXPECT_EQ(host.scoreUps, 1);
}

// Checks how one flag word and the thousand numbers work together. The word 0x0005 turns on both
// IMPs and forced Mitchell. East-West pair 3 is filed as 1003, in the score line as well as in the
// competitor list, and both must come back as number 3 in the East-West direction.
TEST_F(ResultsFileTest, Version8FileReadsForcedMitchellButlerAndThousandNumbers)
{
    const QByteArray file = GoldenVersion8();
    ASSERT_TRUE(Read(file));

    EventModel& e = Event();
    EXPECT_TRUE(e.competition.ForcedMitchell());
    EXPECT_EQ(e.result.Scoring(), ScoringMethod::kImps);
    EXPECT_EQ(e.result.IMPCalculationMethod(), 2);
    cBoard& board = BoardOf(*e.result.Board(1, 0, 1, false));
    ASSERT_EQ(board.ScoreLines(), 1);
    EXPECT_EQ(board.NSPair(1), 1);
    EXPECT_EQ(board.EWPair(1), 3);
    EXPECT_EQ(board.ScoreLine(1)->ContractEtc, "4S= N");
    const CompetitorPtr ew3 = e.result.GetCompetitor(3, true);
    ASSERT_TRUE(ew3);
    EXPECT_EQ(ew3->Name(false, false, false), "Brown & Green");
    EXPECT_EQ(ew3->ParScore, 52.5);
    // Under forced Mitchell, number 3 can exist once in each direction. Only the East-West one was
    // filed, so the North-South lookup must find nothing; a reader that ignored the direction
    // would create the wrong competitor and fail here.
    EXPECT_FALSE(e.result.GetCompetitor(3, false));
}

// The same file is built for the last version without a box field and the first one with it. If
// the reader took the box at the wrong version, each later field would be read two bytes out of
// place, so the test also guards the alignment of the rest of the file.
TEST_F(ResultsFileTest, BoardBoxIsFiledFromVersion20)
{
    for (const int version : {19, 20}) {
        SCOPED_TRACE(version);
        program.NewEvent();
        Bytes b;
        b.chars("VurodEduris").i16(version).i16(1).i16(1);  // one section, one session
        // In order: club, extended options, date, name, entry order, flags, IMP method,
        // master-point level, handicapped flag and date text. The name format and the ignored
        // extremes that version 38 has among these do not exist yet at versions 19 and 20.
        b.str("").str("").dbl(40973.0).str("").i32(0).i16(0).i32(0).i32(0).i16(0).str("Mar 5, 2012");
        b.i16(4).i16(1);
        if (version >= 20)
            b.i16(2);  // box
        // One line: pair 1 against pair 2 for 420, the contract text, a second text left empty,
        // and the order of play. Version 8 lines have no second text.
        b.i16(1).i16(1).i16(2).i16(420).str("4S= N").str("").i32(1);
        b.i16(0);         // end of boards
        b.i16(0).i16(0);  // no competitors
        b.i16(0);         // boards per set
        b.i16(0);         // team count
        // The movement's bytes come from the program's own writer at the same version, so this
        // record follows the version without being spelled out by hand.
        b.raw(EmptyMovementRecord(version));
        b.i16(0);  // adjustments (a pairs event has no team list)
        ASSERT_TRUE(Read(b.data()));
        // A version 19 file says nothing of a box, and its board must then be found under box 0.
        const int box = version >= 20 ? 2 : 0;
        ASSERT_TRUE(Event().result.Board(4, box, 1, false));
        EXPECT_EQ(BoardOf(*Event().result.Board(4, box, 1, false)).ScoreLines(), 1);
    }
}

TEST_F(ResultsFileTest, Version38FileRestoresEveryHeaderField)
{
    const QByteArray file = GoldenVersion38();
    // The fixture starts the window on 5 March 2012, the very date the golden file carries. Moving
    // it away first makes the date check below prove that the read set it.
    window.date = QDate(2020, 1, 1);
    // The golden file states a running wireless session and its path, which makes the reader ask.
    // Yes must lead to exactly one resume; other tests answer No to get past the same question.
    t.prompter.expect("Resume wireless scoring?", "Wireless scoring was active", MsgAnswer::Yes);
    ASSERT_TRUE(Read(file));

    EventModel& e = Event();
    EXPECT_EQ(e.competition.Name(), "Club Pairs");
    EXPECT_EQ(window.date, QDate(2012, 3, 5));
    EXPECT_EQ(e.result.SortOrder(), 1);
    EXPECT_EQ(e.result.Scoring(), ScoringMethod::kImps);
    EXPECT_EQ(e.result.IMPCalculationMethod(), 3);
    EXPECT_EQ(e.result.ExtremesToIgnore(), 2);
    EXPECT_TRUE(e.competition.AdditiveHandicaps);
    EXPECT_TRUE(e.result.SwissAvoidRematches());
    EXPECT_EQ(e.competition.NameFormat, 6);
    EXPECT_TRUE(e.competition.IsHandicapped);
    EXPECT_TRUE(e.competition.P2POptionsViewed);
    EXPECT_EQ(e.competition.GoverningBodyAcronym, "EBU");
    EXPECT_EQ(report.fields.venue, "Village Hall");
    EXPECT_EQ(host.wirelessPath, "/w/club.bws");
    EXPECT_EQ(host.resumes, 1);
}

// The club name in the file decides the mode handed to SettleMembership: 1 when no name is filed,
// 2 when the name is known or accepted by the user, 0 when it is refused. The question may appear
// only for a name that is neither the club's own nor a past one.
TEST_F(ResultsFileTest, FiledClubNameSettlesHowMembersAreMatched)
{
    struct Case {
        const char* name;
        const char* filed;
        QStringList known;
        std::optional<MsgAnswer> answer;  // to "Club Name Mismatch"
        int mode;
        bool remembered;  // the filed name is kept as one of the club's names
    };
    // A case without an answer queues no mismatch question, so a reader that asked anyway would
    // meet a question nobody expected.
    const Case cases[] = {
        {"none filed", "", {}, std::nullopt, 1, false},
        {"the club's own", "Hill Club", {}, std::nullopt, 2, true},
        {"a past name", "Hill BC", {"Hill BC"}, std::nullopt, 2, true},
        {"unknown, taken as this club", "Vale Club", {}, MsgAnswer::Yes, 2, true},
        {"unknown, refused", "Vale Club", {}, MsgAnswer::No, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program.NewEvent();
        // Each case needs an empty store. The fourth case makes Vale Club one of the club's names,
        // and if that were carried over, the fifth would recognise the name and never ask.
        Club().UseStore(std::make_unique<MemoryMemberStore>(), Club().DatabaseMode());
        Club().SetClubName(QStringLiteral("Hill Club"));
        for (const QString& name : c.known)
            Club().Store().AddClubName(name);
        host.membership.clear();
        if (c.answer)
            t.prompter.expect({"Club Name Mismatch",
                               "The club name in the file was not recognised.\r\n\r\nFiled club name:\r\n\r\n"
                                   + QString::fromLatin1(c.filed)
                                   + "\r\n\r\nDo you nevertheless wish to treat it as pertaining to Hill Club?",
                               *c.answer});
        t.prompter.expect("Resume wireless scoring?", MsgAnswer::No);
        ASSERT_TRUE(Read(GoldenVersion38(c.filed)));
        t.prompter.verifyDone();
        ASSERT_EQ(host.membership.size(), 1u);
        EXPECT_EQ(host.membership[0].first, c.mode);
        // Accepting a foreign name adds it to the names the club is known by but does not rename
        // the club.
        EXPECT_EQ(Club().ClubName(), "Hill Club");
        // The test looks at the first character, so the case with an empty filed name is passed
        // over: there is no name to remember.
        if (*c.filed)
            EXPECT_EQ(Club().WasClubEverCalled(QString::fromLatin1(c.filed)), c.remembered);
    }
}

// Reads one file three times as the machine's calculator changes. Without one, Cancel ends the
// read and OK goes on with the level dropped to 0; with one, nothing is asked about master points
// and the filed level 5 stays.
TEST_F(ResultsFileTest, MasterPointLevelWithoutACalculator)
{
    QByteArray file = GoldenVersion38();
    // The level follows the IMP method (3) and the extremes (2).
    const auto at = file.indexOf(Bytes().i32(3).i16(2).data()) + 6;
    // The search pattern is a four-byte 3 and a two-byte 2, six bytes in all, so the position lies
    // on the level itself. Four bytes replace four, which turns level 0 into 5 and leaves every
    // later field where it was.
    file.replace(at, 4, Bytes().i32(5).data());
    masterPoints.acronym.reset();

    t.prompter.expect({"Unsupported Master Point Type",
                       "The current computer does not have a suitable Master Point "
                       "calculation plug-in installed on it for this type of competition",
                       MsgAnswer::Cancel});
    EXPECT_FALSE(Read(file));
    // The fake host starts at -1 and changes only when the notifier announces a file that has been
    // read. No resume question is queued for this read either, because it must end before getting
    // that far.
    EXPECT_EQ(host.fileVersion, -1) << "Cancel ends the read";

    t.prompter.expect("Unsupported Master Point Type", MsgAnswer::OK);
    t.prompter.expect("Resume wireless scoring?", MsgAnswer::No);
    ASSERT_TRUE(Read(file));
    EXPECT_EQ(Event().result.MasterPointsLevel, 0);

    masterPoints.acronym = QStringLiteral("XYZ");
    t.prompter.expect("Resume wireless scoring?", MsgAnswer::No);
    ASSERT_TRUE(Read(file));
    EXPECT_EQ(Event().result.MasterPointsLevel, 5);
    EXPECT_EQ(Event().competition.GoverningBodyAcronym, "XYZ");
}

TEST_F(ResultsFileTest, SwissPairsLastSessionOfAnotherKindGoesOnlyWhenEmpty)
{
    // Builds and writes an event whose first session is marked Swiss while the second stays a
    // plain Mitchell, with or without a result in that second session. The closing NewEvent clears
    // the built event away, so what the checks see comes from the bytes.
    auto build = [this](bool resultsInLast) {
        program.NewEvent();
        EventModel& e = Event();
        AddSessions(e, {1, 1});
        auto swiss = std::dynamic_pointer_cast<cMovement>(e.competition.GetMovement(1, 1));
        MovementBuilder(*swiss).SwissFlags(1);
        Line(BoardOf(*e.result.Board(1, 0, 1, true)), 1, 2, 420, "x");
        if (resultsInLast)
            Line(BoardOf(*e.result.Board(1, 0, 2, true)), 1, 2, 420, "x");
        QByteArray bytes = Write(38);
        program.NewEvent();
        return bytes;
    };
    ASSERT_TRUE(Read(build(false)));
    EXPECT_EQ(Event().competition.NumberOfSessions(), 1);
    // The value is an optional, and an unset one does not equal false, so this check also fails if
    // the notice was never sent.
    EXPECT_EQ(host.sessionDeleteEnabled, false);

    // Kept, the last session cannot be deleted either: the event is a Swiss one.
    t.prompter.expect({"Swiss Pairs", "holds results, so it has been kept", MsgAnswer::OK});
    ASSERT_TRUE(Read(build(true)));
    EXPECT_EQ(Event().competition.NumberOfSessions(), 2);
    EXPECT_EQ(host.sessionDeleteEnabled, false);

    // Another event of two sessions may lose its last.
    program.NewEvent();
    AddSessions(Event(), {1, 1});
    Line(BoardOf(*Event().result.Board(1, 0, 2, true)), 1, 2, 420, "x");
    const QByteArray pairs = Write(38);
    program.NewEvent();
    ASSERT_TRUE(Read(pairs));
    EXPECT_EQ(Event().competition.NumberOfSessions(), 2);
    EXPECT_EQ(host.sessionDeleteEnabled, true);
}

// ---- Recognition ----

TEST_F(ResultsFileTest, OnlyResultsFilesAreRead)
{
    // The first eleven characters are as long as a real signature, so the file is refused for what
    // it says and not for being too short.
    t.prompter.expect({"Invalid file format.", "File is not a valid pairs results file.", MsgAnswer::OK});
    EXPECT_FALSE(Read("NotAResults and more"));

    Bytes later;
    // Version 39 is one above the newest the reader takes. Hardly anything follows it, so the
    // version must be judged before the rest of the header is parsed; otherwise the user would get
    // a damage message in place of the advice to update.
    later.chars("VurodEduris").i16(39).i16(1);
    t.prompter.expect({"File Read Error",
                       "The file was saved using a later version of this application.  Please "
                       "download the latest version of Quillmark.  At the time of writing, this "
                       "could be obtained from "
                           + kDownloadAddress,
                       MsgAnswer::OK});
    EXPECT_FALSE(Read(later.data()));

    t.prompter.expect({"File Open Error", "Failed to open file " + PathOf("missing.prs"), MsgAnswer::OK});
    EXPECT_FALSE(ReadResultsFile(PathOf("missing.prs"), ReadMode::Open, services));
    EXPECT_EQ(host.fileVersion, -1);
}

// Fixes the order of steps in a read. Old anomalies must be cleared before membership settles,
// since notes made while settling have to survive, and the decision to show them comes after that.
// A refused file must not reach the clearing at all.
TEST_F(ResultsFileTest, AfterAReadOnlyWhatSettlingTheEventNotedIsShownWithOnlyOk)
{
    const QByteArray file = Write();
    struct Case {
        qint16 noted;  // while membership settles; 0 for nothing
        bool shown;
    };
    // 29 and 30 lie on either side of the level at which the anomalies are shown.
    for (const Case c : {Case{0, false}, Case{29, false}, Case{30, true}}) {
        SCOPED_TRACE(c.noted);
        program.anomalies.Clear();
        program.anomalies.AddItem(QStringLiteral("Left from the event before"), 40);
        host.anomalyShows = 0;
        // The fake host adds an anomaly of this seriousness from inside SettleMembership, which
        // puts it in the middle of the read. At 0 it adds none.
        host.settlingAnomaly = c.noted;
        ASSERT_TRUE(Read(file));
        EXPECT_EQ(host.anomalyShows, c.shown ? 1 : 0);
        EXPECT_EQ(program.anomalies.CancelVisible, !c.shown);
        // The anomaly left over has seriousness 40, higher than any case, so it would show here if
        // the read had kept it. With 30 noted the result must be 30.
        EXPECT_EQ(program.anomalies.Seriousness(), c.noted);
    }

    // A file refused leaves the current event, and what was noted of it, as they were.
    program.anomalies.Clear();
    program.anomalies.AddItem(QStringLiteral("Of the current event"), 40);
    t.prompter.expect({"Invalid file format.", "File is not a valid pairs results file.", MsgAnswer::OK});
    EXPECT_FALSE(Read("NotAResults and more"));
    EXPECT_EQ(program.anomalies.Seriousness(), 40);
}

// Nothing is queued in the prompter, so ReadResultsFileVersion has to give an answer for every
// kind of file without a message, including those that ReadResultsFile refuses with one.
TEST_F(ResultsFileTest, VersionOnlyAsksNothing)
{
    EXPECT_EQ(ReadResultsFileVersion(WriteFile("a.prs", Write(38))), 38);
    // A later version is returned as stored, which lets the caller see that the file is newer than
    // the program.
    EXPECT_EQ(ReadResultsFileVersion(WriteFile("b.prs", Bytes().chars("VurodEduris").i16(39).data())), 39);
    // An unknown signature, a version 0 after the new signature and a missing file all give 38,
    // the same number as a genuine version 38 file.
    EXPECT_EQ(ReadResultsFileVersion(WriteFile("c.prs", "NotAResults")), 38);
    EXPECT_EQ(ReadResultsFileVersion(WriteFile("d.prs", Write(0))), 0);
    // Version 0 has the old signature only: after the new one it is damage.
    EXPECT_EQ(ReadResultsFileVersion(WriteFile("e.prs", Bytes().chars("VurodEduris").i16(0).data())), 38);
    EXPECT_EQ(ReadResultsFileVersion(PathOf("missing.prs")), 38);
}

// ---- Writer ----

TEST_F(ResultsFileTest, WriterRefusesWhatTheVersionCannotHold)
{
    // Each limit is tried on both sides: several sessions fail at 15 and pass at 16, uneven
    // section counts fail at 23 and pass at 24, several sections fail at 10 and pass at 11. The
    // writer must raise an error rather than leave out what the format has no room for.
    EventModel& e = Event();
    AddSessions(e, {1, 1});
    EXPECT_TRUE(ExpectError([&] { Write(15); }, kUserError,
                            "The selected save format does not support multi-session events.", "frmMain"));
    EXPECT_FALSE(Write(16).isEmpty());

    program.NewEvent();
    AddSessions(Event(), {2, 3});
    // Versions 16 and 23 are the two ends of the range that holds several sessions but only one
    // section count for them all.
    for (int v : {16, 23})
        EXPECT_TRUE(ExpectError(
            [&] { Write(v); }, kUserError,
            "The selected save format does not support different numbers of sections in different sections"))
            << v;
    EXPECT_FALSE(Write(24).isEmpty());

    program.NewEvent();
    AddSessions(Event(), {2});
    for (int v : {0, 10})
        EXPECT_TRUE(ExpectError([&] { Write(v); }, kUserError,
                                "You cannot save multi-section results using the selected save file format."))
            << v;
    const QByteArray v11 = Write(11);
    // The signature takes bytes 0 to 10, so the version stands at 11 and the section count at 13.
    // In version 24 the two bytes at 13 hold the session count instead, which is why the same
    // two-section event shows 1 there.
    EXPECT_EQ(v11.mid(11, 4), Bytes().i16(11).i16(2).data()) << "the section count follows the version";
    const QByteArray v24 = Write(24);
    EXPECT_EQ(v24.mid(13, 2), Bytes().i16(1).data()) << "the session count follows the version";
}

TEST_F(ResultsFileTest, NoWirelessSessionFilesStateZeroWithoutPath)
{
    const QByteArray without = Write(38);
    host.connectedDatabase = QStringLiteral("/w/x.bws");
    const QByteArray with = Write(38);
    // The piece after the report information: 0, or 1 or 3 and the path.
    EXPECT_EQ(with.size() - without.size(), 2 + 8);
    BinaryWriter piece;
    // The report piece has no fixed length, so it is written once more on its own to measure it.
    report.SaveP2PReportInfo(piece, 38);
    // The date text takes 13 bytes, two for its length and eleven characters. After it come the
    // report piece and the two-byte flag for report options seen, and then the wireless state.
    const auto at = without.indexOf(Bytes().str("Mar 5, 2012").data()) + 13 + piece.data().size() + 2;
    EXPECT_EQ(without.mid(at, 2), Bytes().i16(0).data());
    // Twelve bytes: two for the state, two for the path's length and eight for the path. Without a
    // session only the two-byte state is written, hence the difference of ten in file size.
    EXPECT_EQ(with.mid(at, 2 + 10), Bytes().i16(3).str("/w/x.bws").data());
}

// ---- Round trips ----

TEST_F(ResultsFileTest, RichPairsEventWritesReadsAndWritesTheSameBytes)
{
    // The event has one, two and two sections in its sessions, and 24 is the oldest version that
    // can hold uneven counts, so the loop stops there.
    for (int version = 38; version >= 24; --version) {
        SCOPED_TRACE(version);
        program.NewEvent();
        // The builder also refills the play records, the report information and the connected
        // database. They live in the fixture and not in the event, so NewEvent alone would leave
        // what the previous round's read made of them.
        BuildRichPairs(Event());
        const QByteArray first = Write(version);
        program.NewEvent();
        // The wireless state is filed from version 37 on; an older file has nothing to resume and
        // must not ask.
        if (version >= 37)
            t.prompter.expect("Resume wireless scoring?", MsgAnswer::No);
        ASSERT_TRUE(Read(first));
        EXPECT_EQ(Event().competition.NumberOfSessions(), 3);
        EXPECT_EQ(Event().competition.NumberOfSections(3), 2);
        // The fake host goes on reporting its connected database although the resume was declined,
        // so the second write states the same path as the first.
        EXPECT_EQ(Write(version), first);
        EXPECT_EQ(plays.Records().size(), version >= 38 ? 2u : 0u) << "older files hold no play records";
        t.prompter.verifyDone();
    }
    // The loop counts down, so these last checks look at the event as read from version 24, the
    // oldest format tried.
    EXPECT_EQ(Event().adjustments.Count(), 2);
    EXPECT_EQ(Event().result.GetCompetitor(1, false)->Name(false, false, false), "Smith & Jones");
    EXPECT_EQ(Event().result.GetCompetitor(1, false)->ParScore, 47.5);
}

TEST_F(ResultsFileTest, AChargeCodeNeverChosenIsReadAndWrittenBackEmpty)
{
    // The fixture's constructor has already chosen a listed code, and that has to be undone before
    // the event is written.
    report.fields.chargeCode.clear();  // the report information never chose one
    BuildRichPairs(Event());
    const QByteArray first = Write(38);
    program.NewEvent();
    t.prompter.expect("Resume wireless scoring?", MsgAnswer::No);
    ASSERT_TRUE(Read(first));
    EXPECT_EQ(report.fields.chargeCode, "") << "not the first listed code";
    EXPECT_EQ(Write(38), first);
}

TEST_F(ResultsFileTest, PlainPairsEventWritesReadsAndWritesTheSameBytesInEveryVersion)
{
    // One session of one section, as every version holds it.
    auto build = [this](EventModel& e) {
        e.competition.SetFormat(false, false, 0, 0);
        e.competition.SetName(QStringLiteral("Club Pairs"));
        AddSessions(e, {1});
        // Both competitors are stored without the East-West mark. The event is not a forced
        // Mitchell, so a number means the same pair in either direction: pair 1 sits North-South
        // on board 1 and East-West on board 2.
        for (const auto& [number, name] : {std::pair{1, "Smith & Jones"}, std::pair{2, "Brown & Green"}})
            e.result.MakeSureCompetitorExists(number, false)->CompetitorName(QString::fromLatin1(name));
        Line(BoardOf(*e.result.Board(1, 0, 1, true)), 1, 2, 420, QStringLiteral("4S= N"));
        Line(BoardOf(*e.result.Board(2, 0, 1, true)), 2, 1, -50, QStringLiteral("3N-1 N"));
    };
    for (int version = 0; version <= kResultsFileVersion; ++version) {
        SCOPED_TRACE(version);
        program.NewEvent();
        build(Event());
        const QByteArray first = Write(version);
        // Before version 9 the file's time dates the competition.
        const QString path = WriteFile(QStringLiteral("plain.prs"), first);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // The file gets the date of the event it was written from. For versions before 9 the
            // read would otherwise date the event today, and the date text of the second write
            // would no longer match the first.
            ASSERT_TRUE(f.setFileTime(QDateTime(window.date, QTime(19, 30)), QFileDevice::FileModificationTime));
        }
        program.NewEvent();
        ASSERT_TRUE(ReadResultsFile(path, ReadMode::Open, services));
        EXPECT_EQ(BoardOf(*Event().result.Board(1, 0, 1, false)).ScoreLines(), 1);
        EXPECT_EQ(Write(version), first);
    }
}

// A large field's lines are read into room shared by many boards: boards of uneven
// sizes, more lines than one share holds, each board's lines read back whole and
// where they were, the file written again the same.
TEST_F(ResultsFileTest, AFieldOfManyBoardsReadsBackLineForLine)
{
    auto build = [this](EventModel& e) {
        AddSessions(e, {1});
        for (int b = 1; b <= 60; ++b) {
            cBoard& board = BoardOf(*e.result.Board(b, 0, 1, true));
            // Boards hold 3 to 10 lines: board 7 has 3 + 7 = 10, board 8 has 3 + 0 = 3, and all
            // sixty together have 386. East-West numbers run from 20 to 30 and do not repeat
            // within a board, so no pair meets itself or plays a board twice.
            for (int table = 1; table <= 3 + b % 8; ++table)
                Line(board, table, 20 + (table + b) % 11, static_cast<qint16>(10 * (b + table)),
                     QStringLiteral("%1S= N").arg(table % 7 + 1));
        }
    };
    build(Event());
    const QByteArray first = Write(kResultsFileVersion);
    program.NewEvent();
    ASSERT_TRUE(Read(first));
    for (int b = 1; b <= 60; ++b) {
        const cBoard& board = BoardOf(*Event().result.Board(b, 0, 1, false));
        ASSERT_EQ(board.ScoreLines(), 3 + b % 8) << "board " << b;
        for (int table = 1; table <= board.ScoreLines(); ++table) {
            const cScoreLine& line = *board.ScoreLine(table);
            EXPECT_EQ(line.NS(), table) << "board " << b;
            // The score ties a line to its board: table 2 scores 30 on board 1 and 40 on board 2.
            // A line read into a neighbour's share of the room would show the wrong score.
            EXPECT_EQ(line.NSScore(), 10 * (b + table)) << "board " << b;
        }
    }
    EXPECT_EQ(Write(kResultsFileVersion), first);
}

TEST_F(ResultsFileTest, TeamsEventsWriteReadAndWriteTheSameBytesInEveryVersion)
{
    // The shapes cover four pairs a team, two pairs a team with listed members, and two pairs a
    // team with the competition's own default members. All take wizard movements, so the
    // movement's own numbering differs from the competition's in the shapes with two pairs.
    for (const TeamsShape shape :
         {TeamsShape{2, 4, false, true}, TeamsShape{4, 2, false, true}, TeamsShape{4, 2, true, true}}) {
        // Team lists are filed from version 15, sessions from 16 and extended options from 17.
        for (int version = 17; version <= kResultsFileVersion; ++version) {
            SCOPED_TRACE(testing::Message() << shape.teams << " teams of " << shape.pairsPerTeam
                                            << (shape.ownTeams ? " (own teams)" : "") << ", version " << version);
            program.NewEvent();
            BuildTeams(Event(), shape);
            ASSERT_EQ(Event().competition.AllTeams.size(), shape.teams);
            const QByteArray first = Write(version);
            program.NewEvent();
            ASSERT_TRUE(Read(first));
            EXPECT_EQ(Event().competition.PairsPerTeam(), shape.pairsPerTeam);
            EXPECT_EQ(Event().competition.NumberOfSessions(), 2);
            // Forced Mitchell is held both by the competition and by each movement. With two pairs
            // a team the movement has it and the competition does not, so the file must keep the
            // two apart and the reader must not copy one onto the other.
            EXPECT_FALSE(Event().competition.ForcedMitchell());
            EXPECT_EQ(Event().competition.GetMovement(1, 2)->ForcedMitchell(), shape.pairsPerTeam == 2);
            EXPECT_EQ(Write(version), first);
        }
    }
    // The -1 is returned only if no value is stored, so the 2 shows that the teams scoring method
    // has reached this machine's settings.
    EXPECT_EQ(program.registry.GetRegLong(Hive::CurrentUser, kProgramKey, "Teams Scoring", -1), 2);
}

// A teams event of two sections, section B's teams drawn after section A's: its file
// reads back whole, whether numbers run on across sections or restart in each.
TEST_F(ResultsFileTest, TwoSectionTeamsEventReadsBack)
{
    for (const bool unique : {true, false}) {
        SCOPED_TRACE(unique ? "numbers unique across sections" : "each section numbered from 1");
        program.NewEvent();
        cCompetition& c = Event().competition;
        c.SetFormat(false, false, 2, 4);
        c.SetUniqueNumbersAcrossSections(unique);
        // Four teams of two pairs in two matches, as the teams draw seats them.
        auto matches = [&](int firstTeam) {
            auto m = std::make_shared<cMovement>(MovementContext{&c, &program.registry, nullptr, &Event().env});
            m->SetPairsPerTeam(2);
            MovementBuilder b(*m);
            for (int table = 1; table <= 4; ++table) {
                const auto ns = static_cast<qint16>(firstTeam + (table <= 2 ? 0 : 2));
                const auto ew = static_cast<qint16>(ns + 1);
                const auto pair = static_cast<qint16>((table - 1) % 2 + 1);
                b.Slot(table, {.set = table,
                               .ns = 2 * (ns - 1) + pair,
                               .ew = 2 * (ew - 1) + pair,
                               .nsTeam = {ns, pair},
                               .ewTeam = {ew, pair}});
            }
            m->BuildBoardSetGroups(8);
            return m;
        };
        c.SetMovement(1, 1, matches(1));
        // Where numbers restart, adding the section is enough to give it teams 1001 to 1004. Where
        // they run on, the section also needs a movement of its own that seats teams 5 to 8.
        c.AddNewSection(1);
        if (unique)
            c.SetMovement(2, 1, matches(5));
        std::vector<int> filed;
        for (const TeamPtr& team : c.AllTeams)
            filed.push_back(team->TeamNo());
        // The numbers are asserted before anything is written, so a failure here points to the
        // building of the event and not to the file.
        ASSERT_EQ(filed, unique ? (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})
                                : (std::vector<int>{1, 2, 3, 4, 1001, 1002, 1003, 1004}));
        // Session comes first here and section second, while SetMovement takes the section first.
        const int teamsB = c.NumberOfTeams(1, 2);
        const QByteArray first = Write();
        program.NewEvent();
        ASSERT_TRUE(Read(first));
        std::vector<int> read;
        for (const TeamPtr& team : Event().competition.AllTeams)
            read.push_back(team->TeamNo());
        EXPECT_EQ(read, filed);
        EXPECT_EQ(Event().competition.NumberOfTeams(1, 2), teamsB);
        EXPECT_EQ(Write(), first);
    }
}

// A teams event of two sections, each drawn in turn, saved and opened again: each
// section keeps its own teams, however numbers run and however many pairs a team has
// (no pair of a four-pair team carries the team's number). A team added to a section
// after the draws (numbers running on, so above the later section's teams) stays in
// the section it was added to. The counts, the team lists and a fresh draw of each
// section all ask for a team's section.
TEST_F(ResultsFileTest, TwoSectionTeamsKeepTheirSectionsSavedAndReopened)
{
    struct Case {
        bool unique;
        int pairsPerTeam;
        std::vector<int> teamsB;
        std::vector<int> raised;  // the sections whose team count is raised after the draws, in turn
    };
    const std::vector<int> four{5, 6, 7, 8};
    const std::vector<int> lettered{1001, 1002, 1003, 1004};
    // The raised lists differ in order as well as in number. Under running numbers the order of
    // raising decides which section gets which new number, so a section cannot be worked out from
    // number ranges and has to be kept with the team.
    for (const Case& k : {Case{true, 2, four, {}}, Case{true, 4, four, {}}, Case{false, 2, lettered, {}},
                          Case{false, 4, lettered, {}}, Case{true, 2, four, {1}}, Case{true, 2, four, {1, 1}},
                          Case{true, 2, four, {2, 1}}, Case{false, 2, lettered, {1, 2}}}) {
        SCOPED_TRACE(testing::Message() << (k.unique ? "numbers unique across sections, " : "section letters, ")
                                        << k.pairsPerTeam << " pairs a team, " << k.raised.size() << " raised");
        program.NewEvent();
        cCompetition& c = Event().competition;
        c.SetFormat(false, false, k.pairsPerTeam, 4);
        c.SetUniqueNumbersAcrossSections(k.unique);
        // Takes the competition as an argument because it serves twice: to seat the sections at
        // first and, after the read, to draw them again from what the file brought back.
        const auto draw = [&](cCompetition& of, int section) {
            cTeamMovementInitialiser made;
            made.SectionNo = section;
            made.SetToDefault(of, of.DefaultRoundsPerMatch(-1), false);
            return made;
        };
        const auto seat = [&](int section) {
            auto m = std::make_shared<cMovement>(MovementContext{&c, &program.registry, nullptr, &Event().env});
            m->MakeFromTeamMoveInitialiser(draw(c, section), 24);
            c.SetMovement(section, 1, m);
        };
        // Section 2 must exist before it can be drawn, so the calls have to stay in this order.
        seat(1);
        c.AddNewSection(1);
        seat(2);
        std::map<int, std::vector<int>> teams{{1, {1, 2, 3, 4}}, {2, k.teamsB}};
        // Teams added later are not seated in any movement, so the check that a team plays in the
        // session uses this list of the teams drawn and not the full lists.
        std::vector<int> drawn = teams[1];
        drawn.insert(drawn.end(), k.teamsB.begin(), k.teamsB.end());
        for (const int section : k.raised) {
            c.SetNumberOfTeams(1, section, c.NumberOfTeams(1, section) + 1);
            // The new team's number is looked up, not assumed: it is the last in the section's
            // list by number.
            teams[section].push_back(c.TeamsByNumber(1, section).back()->TeamNo());
        }
        const auto expectSections = [&](const cCompetition& of) {
            for (const auto& [section, own] : teams) {
                SCOPED_TRACE(section);
                std::vector<int> listed;
                for (const TeamPtr& team : of.TeamsByNumber(1, section))
                    listed.push_back(team->TeamNo());
                EXPECT_EQ(listed, own);
                EXPECT_EQ(of.NumberOfTeams(1, section), static_cast<int>(own.size()));
                for (const int team : own)
                    EXPECT_EQ(of.GetTeamsSection(team, 1), section) << "team " << team;
            }
            for (const int team : drawn)
                EXPECT_TRUE(of.TeamPlaysInSession(team, 1)) << "team " << team;
        };
        expectSections(c);
        const QByteArray first = Write();

        program.NewEvent();
        ASSERT_TRUE(Read(first));
        // The read has put another event in place, so the competition is fetched again; the
        // earlier reference belongs to the event that was replaced.
        cCompetition& read = Event().competition;
        expectSections(read);
        for (const auto& [section, own] : teams) {
            std::vector<int> redrawn;
            for (const cMatchInitialiser& match : draw(read, section).Matches)
                redrawn.insert(redrawn.end(), match.Teams.begin(), match.Teams.end());
            // Matches list their teams in the order of the draw, while the expected list rises by
            // number, so the drawn teams are sorted before comparing.
            std::sort(redrawn.begin(), redrawn.end());
            EXPECT_EQ(redrawn, own) << "section " << section;
        }
        EXPECT_EQ(Write(), first);
    }
}

TEST_F(ResultsFileTest, EverySampleFileWritesReadsAndWritesTheSameBytes)
{
    // Whatever a sample asks (wireless resume, bad lines) is declined.
    struct Declining : Prompter {
        using Prompter::ask;
        // A message with only an OK button gets OK and any other question gets No, so the samples
        // can ask in any order without queued expectations.
        MsgAnswer ask(const Message& m) override { return m.buttons == MsgButtons::OK ? MsgAnswer::OK : MsgAnswer::No; }
    } declining;
    // The fixture's own prompter is left with nothing queued, so the check in the destructor still
    // passes.
    services.prompter = &declining;
    const QDir samples(QStringLiteral(QM_RESULTS_SAMPLES));
    const QStringList names = samples.entryList(QDir::Files, QDir::Name);
    int read = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(samples.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        program.NewEvent();
        if (!Read(file.readAll()))
            continue;  // a sample of damage
        ++read;
        const int version = host.fileVersion;
        // The comparison is between two writes, not with the sample's own bytes, because a read
        // may leave out inconsistent lines and the first write then rightly differs from the
        // sample.
        const QByteArray first = Write(version);
        program.NewEvent();
        ASSERT_TRUE(Read(first));
        EXPECT_EQ(Write(version), first) << version;
    }
    // A missing or empty sample folder gives an empty list, and the loop would then pass without
    // checking anything. The minimum count prevents that.
    EXPECT_GE(read, 5);
}

// ---- What the file holds against what the machine holds ----

TEST_F(ResultsFileTest, TheFilesPairsScoringRuleHoldsWhateverThisMachineSays)
{
    struct Case {
        int pairsPerTeam;
        bool filed;  // the rule the file was scored under; this machine's option says the other
    };
    for (const Case c : {Case{0, true}, Case{0, false}, Case{2, true}}) {
        SCOPED_TRACE(testing::Message() << c.pairsPerTeam << " pairs per team, filed " << c.filed);
        program.NewEvent();
        if (c.pairsPerTeam > 0)
            Event().competition.SetFormat(false, false, c.pairsPerTeam, 2);
        Event().competition.ACBLPairsScoring = c.filed;
        const QByteArray first = Write(38);
        // The machine's option is turned the other way between the write and the read. A reader
        // that took the rule from the registry would bring it back reversed.
        cCompTypeRegSettings(program.registry, Event().result.CurrentCompType())
            .ExtendedOption(QStringLiteral("HP"), !c.filed);
        program.NewEvent();
        ASSERT_TRUE(Read(first));
        EXPECT_EQ(Event().competition.ACBLPairsScoring, c.filed);
        EXPECT_EQ(Write(38), first);
    }
}

TEST_F(ResultsFileTest, NoBitOfTheTypesOptionWordChangesTheFile)
{
    // The word is this machine's own: no file carries it, whatever bit is set.
    const CompType type = Event().result.CurrentCompType();
    // The option word goes into the registry before the event is made, so whatever a new event
    // takes from it is already in force when the bytes are written.
    auto written = [&](qint32 word) {
        SetTypeOptions(program.registry, type, -1, word);
        program.NewEvent();
        BuildRichPairs(Event());
        return Write(38);
    };
    const QByteArray plain = written(0);
    for (const TypeOptionBitEntry& e : kTypeOptionBitTable) {
        SCOPED_TRACE(e.name);
        const qint32 word = TypeOptionMask(e.bit);
        const QByteArray first = written(word);
        EXPECT_EQ(first, plain);
        program.NewEvent();
        t.prompter.expect("Resume wireless scoring?", MsgAnswer::No);
        ASSERT_TRUE(Read(first));
        EXPECT_EQ(Write(38), first);
        // The read must leave the machine's word alone as well: nothing in the file may set or
        // clear a bit of it.
        EXPECT_EQ(GetTypeOptions(program.registry, type), word);
        t.prompter.verifyDone();
    }
}

TEST_F(ResultsFileTest, ExtendedOptionsAreKeptAsFiled)
{
    // Returns the marker text if no options are stored, so a missing value can be told from an
    // empty one.
    auto machine = [this] {
        return program.registry.GetRegString(Hive::CurrentUser, kProgramKey, "Extended Options", "<none>");
    };
    // As without a club database: the event is recorded nowhere (flags 0x40 and 0x80).
    Event().competition.RecordInDatabase = false;
    Event().competition.IncludeInHandicaps = false;
    const QByteArray first = Write(38);
    program.registry.SetRegString(Hive::CurrentUser, kProgramKey, "Extended Options", "AU B2");
    program.NewEvent();
    ASSERT_TRUE(Read(first));
    EXPECT_EQ(machine(), "BR BN B2 AU") << "the machine's wireless choice keeps its place, nothing is added";
    EXPECT_FALSE(Event().competition.RecordInDatabase);
    EXPECT_FALSE(Event().competition.IncludeInHandicaps);
    EXPECT_EQ(Write(38), first);

    // A file older than the extended options carries the two in its flags alone.
    ASSERT_TRUE(Read(Write(16)));
    // Reading the version 16 file adds XD and XH to the machine's options, while the version 38
    // file, read with the same two settings off, left the string without them.
    EXPECT_EQ(machine(), "BR BN B2 AU XD XH");
}

TEST_F(ResultsFileTest, AFileWithoutPlayRecordsLeavesNoneOfThePreviousEvent)
{
    const QByteArray v37 = Write(37);
    // The store is filled after the version 37 file is written and before it is read, so an empty
    // store afterwards shows that the read cleared it.
    HoldPlays({{1, 0, 1, 1, QStringLiteral("pn|held|")}});
    ASSERT_TRUE(Read(v37));
    EXPECT_TRUE(plays.Records().empty());

    // Merged into the event, such a file keeps the records held.
    HoldPlays({{1, 0, 1, 1, QStringLiteral("pn|held|")}});
    ASSERT_TRUE(Read(v37, ReadMode::Merge));
    EXPECT_EQ(plays.Records().size(), 1u);
}

// ---- Damage ----

TEST_F(ResultsFileTest, EveryCutOfARichFileIsRefusedAndChangesNothing)
{
    // Cuts a file that has something in nearly every piece at each possible length, so every field
    // is at some time the one broken off. The live event is given a name, a file name and a date
    // of its own to make any change visible.
    BuildRichPairs(Event());
    const QByteArray whole = Write(38);
    program.NewEvent();
    Event().competition.SetName(QStringLiteral("Live"));
    host.fileName = QStringLiteral("/live.prs");
    window.date = QDate(2012, 2, 28);
    const EventModel* live = &Event();
    const int formatChanges = window.formatChanges;
    const int fileChanges = window.fileChanges;
    // Cutting starts at 11, the length of the signature, so the file is still recognised and fails
    // as damaged, not as an invalid format. The last cut lacks a single byte.
    for (qsizetype size = 11; size < whole.size(); ++size) {
        t.prompter.clear();
        t.prompter.expect("File Read Error", MsgAnswer::OK);
        // The bytes are read from memory, which spares writing a file for each cut. The name given
        // serves for the message checked below.
        const bool read = ReadResultsBytes(whole.left(size), QStringLiteral("cut.prs"), ReadMode::Open, services);
        EXPECT_FALSE(read) << size;
        // A cut that was accepted would have replaced the live event, and every later round would
        // fail for that reason alone.
        if (read)
            break;
        ASSERT_FALSE(t.prompter.asked().empty()) << size;
        EXPECT_EQ(t.prompter.asked().front().title, "File Read Error") << size;
        EXPECT_TRUE(
            t.prompter.asked().front().text.startsWith("Error whilst reading results from file cut.prs:\r\n\r\n"))
            << size;
        // The address must be the same, not just the contents: the reader fills a staged event and
        // may call ReplaceEvent only once the whole file has been read.
        ASSERT_EQ(&Event(), live);
        EXPECT_EQ(Event().competition.Name(), "Live");
        EXPECT_EQ(host.fileName, "/live.prs");
        // Nor the date, nor the caption and menus, nor the changed flags behind them.
        EXPECT_EQ(window.date, QDate(2012, 2, 28)) << size;
        EXPECT_EQ(window.formatChanges, formatChanges) << size;
        EXPECT_EQ(window.fileChanges, fileChanges) << size;
    }
    t.prompter.clear();
}

TEST_F(ResultsFileTest, DamagedCountsAndValuesNameThePiece)
{
    // Writes a well-formed version 38 header up to and including the date text, so a case built on
    // it fails at the field it damages. Only the session count can be varied.
    auto header = [](int sessions) {
        Bytes b;
        b.chars("VurodEduris").i16(38).i16(sessions).str("").str("").dbl(40973.0).str("");
        b.i32(0).i16(0).i16(7).i32(0).i32(0).i32(0).str("").i16(0).str("Mar 5, 2012");
        return b;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    Bytes longLine = header(1);
    // Board 3 of session 1 in box 0 claims 32767 lines, the most a signed 16-bit count can state,
    // and no line follows.
    longLine.raw(ReportPiece()).i16(0).i16(0).i16(3).i16(1).i16(0).i16(32767);
    Bytes pastEnd = header(1);
    // The contract text claims 200 bytes and only two are there, so the length has to be checked
    // against what is left of the file.
    pastEnd.raw(ReportPiece()).i16(0).i16(0).i16(3).i16(1).i16(0).i16(1).i16(1).i16(2).i16(420).i16(200).chars("4S");
    Bytes negative = header(1);
    negative.raw(ReportPiece()).i16(0).i16(0).i16(3).i16(1).i16(0).i16(2);
    negative.i16(1).i16(2).i16(420).str("4S=N").str("").i32(1);
    negative.i16(4).i16(-3).i16(-50).str("4S-1N").str("").i32(2);
    Bytes nan;
    nan.chars("VurodEduris").i16(38).i16(1).str("").str("").dbl(std::numeric_limits<double>::quiet_NaN());
    Bytes outside;
    // Unlike NaN this is a finite number, so it gets past a test for NaN alone and has to be
    // caught by a range check before it is turned into a date.
    outside.chars("VurodEduris").i16(38).i16(1).str("").str("").dbl(1e300);
    const Case cases[] = {
        {"session count", header(30000).data(), "The header: Session count 30000 is outside 1 to 99"},
        {"line count", longLine.data(), "Board 3 of session 1"},
        {"string past the end", pastEnd.data(), "Board 3 of session 1: the file ends unexpectedly at byte"},
        {"negative competitor", negative.data(), "Board 3 of session 1: line 2 names competitor -3"},
        {"NaN date", nan.data(), "The header: The competition date is not a date"},
        {"date out of range", outside.data(), "The header: The competition date is not a date"},
        {"version below 1", Bytes().chars("VurodEduris").i16(-4).data(), "The file's version -4 is not a version"},
        {"version 0 after a new signature", Bytes().chars("VurodEduris").i16(0).raw(Write(0).mid(11)).data(),
         "The file's version 0 is not a version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected text is only a part of the message, which opens with the name of the file.
        // Hence the line count case need give no more than the board.
        t.prompter.expect({"File Read Error", c.message, MsgAnswer::OK});
        EXPECT_FALSE(Read(c.bytes));
        t.prompter.verifyDone();
    }
    EXPECT_EQ(host.fileVersion, -1);
    EXPECT_EQ(host.scoreUps, 0);
}

// Version 37 is more lenient than version 38, where every cut is refused. A file that stops
// exactly before the adjustments' count is taken as having none. That count is the last thing in
// the file, since play records come only with version 38.
TEST_F(ResultsFileTest, OldFileEndingBeforeItsAdjustmentsHoldsNone)
{
    const QByteArray whole = Write(37);
    // Without the adjustments' count (the pairs team list is empty).
    ASSERT_TRUE(Read(whole.left(whole.size() - 2)));
    EXPECT_EQ(Event().adjustments.Count(), 0);
    EXPECT_EQ(host.fileVersion, 37);
}

// ---- After reading ----

TEST_F(ResultsFileTest, LinesMixingSectionsAreDroppedWithOneMessage)
{
    EventModel& e = Event();
    AddSessions(e, {2});
    // Numbers restart in each section here, so a section has to be combined with a pair number to
    // tell pair 1 of the first section from pair 1 of the second.
    const int a1 = e.competition.MakeSectionAndNumber(1, 1);
    const int b1 = e.competition.MakeSectionAndNumber(2, 1);
    const int a2 = e.competition.MakeSectionAndNumber(1, 2);
    const int b2 = e.competition.MakeSectionAndNumber(2, 2);
    cBoard& board = BoardOf(*e.result.Board(1, 0, 1, true));
    // The board itself accepts a line between sections, as the Line helper asserts that it was
    // stored. Dropping such lines is therefore the reader's work. The third line has both pairs
    // from the first section and is the one that stays.
    Line(board, a1, b1, 420, "4S= N");
    Line(board, a2, b2, 100, "3N+1 N");
    Line(board, e.competition.MakeSectionAndNumber(1, 3), e.competition.MakeSectionAndNumber(1, 4), 110, "2S+1 N");
    const QByteArray file = Write(38);
    program.NewEvent();

    t.prompter.expect({"Bad results in file",
                       "Results information included 2 results which contained inconsistent information (eg. pairs "
                       "from different sections).\r\n\r\nInconsistent results in the file have been ignored.",
                       MsgAnswer::OK});
    ASSERT_TRUE(Read(file));
    EXPECT_EQ(BoardOf(*Event().result.Board(1, 0, 1, false)).ScoreLines(), 1);
}

TEST_F(ResultsFileTest, ASaveCutShortLeavesTheOldFile)
{
    BuildRichPairs(Event());
    const QString path = WriteFile("club.prs", "precious");
    // The rich event needs far more than 64 bytes, so the save breaks off partway and must raise
    // an error. Had it written straight over the old file, the old contents would be gone by then.
    EXPECT_TRUE(RaisesUnderFileSizeLimit(64, [&] { SaveResultsFile(path, Event(), 38, services); }));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("precious"));
    // The pattern would also catch a partly written file left beside the old one under a name that
    // begins the same way.
    EXPECT_EQ(QDir(t.root()).entryList({"club*"}, QDir::Files), QStringList{"club.prs"});
    // The busy flag must be released when the save fails too, not just when it succeeds.
    EXPECT_FALSE(busy.Busy());
}

}  // namespace
}  // namespace qm
