// The pay-to-play report: the document of a small event byte for byte, its elements'
// conditions and forms, the bodies of the event kinds, and the writer's file and
// messages.
#include "tests/exports/P2PFixture.h"

#include "platform/Error.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/foundation/Keys.h"
#include "program/scoring/Adjustments.h"
#include "program/exports/UsebioImport.h"
#include "program/movements/Movement.h"
#include "program/movements/TeamMovementInitialiser.h"

#include <QDir>
#include <QFileInfo>
#include <QDomDocument>

namespace qm {

namespace {

// Gives the file's whole contents, or the marker <missing> when it cannot be opened. With the
// marker, a comparison against expected bytes fails with readable output, and an absent file is
// not mistaken for one that exists but holds nothing.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

// Four pairs on two boards, every line checked against the document's tables: no
// session or section element, pairs 3 and 4 changed direction, 1 and 3 share second.
const char* const kHowellReport = R"(<?xml version="1.0"?>
<!DOCTYPE USEBIO SYSTEM "http://www.ebu.co.uk/usebio/usebio_v1_2.dtd">
<USEBIO Version="1.2">

<CLUB>
<CLUB_NAME>Anytown Bridge Club</CLUB_NAME>
<CLUB_ID_NUMBER>1234</CLUB_ID_NUMBER>
</CLUB>

<EVENT EVENT_TYPE="PAIRS">
  <PROGRAM_NAME>Quillmark</PROGRAM_NAME>
  <PROGRAM_VERSION>0.1.0</PROGRAM_VERSION>
  <EVENT_DESCRIPTION>Pairs</EVENT_DESCRIPTION>
  <TITLE>Pairs</TITLE>
  <DATE>05/03/2012</DATE>
  <WINNER_TYPE>1</WINNER_TYPE>
  <BOARD_SCORING_METHOD>MATCH_POINTS</BOARD_SCORING_METHOD>
  <BOARDS_PLAYED>2</BOARDS_PLAYED>
  <SESSION_COUNT>1</SESSION_COUNT>
  <SECTION_COUNT>1</SECTION_COUNT>
  <P2P_CHARGE_RATE>10</P2P_CHARGE_RATE>
  <MPS_AWARDED_FLAG>N</MPS_AWARDED_FLAG>
  <CONTACT>
    <FULL_NAME>Ann Smith</FULL_NAME>
    <TELEPHONE>01234 567890</TELEPHONE>
    <EMAIL>ann@example.org</EMAIL>
  </CONTACT>
  <PARTICIPANTS>
    <PAIR>
      <PAIR_NUMBER>1</PAIR_NUMBER>
      <BOARDS_PLAYED>2</BOARDS_PLAYED>
      <DIRECTION>NS</DIRECTION>
      <ADJUSTMENT/>
      <TOTAL_SCORE>2</TOTAL_SCORE>
      <PERCENTAGE>50</PERCENTAGE>
      <PLACE>2=</PLACE>
      <PLAYER>
        <PLAYER_NAME/>
        <NATIONAL_ID_NUMBER/>
      </PLAYER>
      <PLAYER>
        <PLAYER_NAME/>
        <NATIONAL_ID_NUMBER/>
      </PLAYER>
    </PAIR>
    <PAIR>
      <PAIR_NUMBER>2</PAIR_NUMBER>
      <BOARDS_PLAYED>2</BOARDS_PLAYED>
      <DIRECTION>EW</DIRECTION>
      <ADJUSTMENT/>
      <TOTAL_SCORE>4</TOTAL_SCORE>
      <PERCENTAGE>100</PERCENTAGE>
      <PLACE>1</PLACE>
      <PLAYER>
        <PLAYER_NAME/>
        <NATIONAL_ID_NUMBER/>
      </PLAYER>
      <PLAYER>
        <PLAYER_NAME/>
        <NATIONAL_ID_NUMBER/>
      </PLAYER>
    </PAIR>
    <PAIR>
      <PAIR_NUMBER>3</PAIR_NUMBER>
      <BOARDS_PLAYED>2</BOARDS_PLAYED>
      <ADJUSTMENT/>
      <TOTAL_SCORE>2</TOTAL_SCORE>
      <PERCENTAGE>50</PERCENTAGE>
      <PLACE>2=</PLACE>
      <PLAYER>
        <PLAYER_NAME/>
        <NATIONAL_ID_NUMBER/>
      </PLAYER>
      <PLAYER>
        <PLAYER_NAME/>
        <NATIONAL_ID_NUMBER/>
      </PLAYER>
    </PAIR>
    <PAIR>
      <PAIR_NUMBER>4</PAIR_NUMBER>
      <BOARDS_PLAYED>2</BOARDS_PLAYED>
      <ADJUSTMENT/>
      <TOTAL_SCORE>0</TOTAL_SCORE>
      <PERCENTAGE>0</PERCENTAGE>
      <PLACE>4</PLACE>
      <PLAYER>
        <PLAYER_NAME/>
        <NATIONAL_ID_NUMBER/>
      </PLAYER>
      <PLAYER>
        <PLAYER_NAME/>
        <NATIONAL_ID_NUMBER/>
      </PLAYER>
    </PAIR>
  </PARTICIPANTS>
  <BOARD>
    <BOARD_NUMBER>1</BOARD_NUMBER>
    <TRAVELLER_LINE>
      <NS_PAIR_NUMBER>1</NS_PAIR_NUMBER>
      <EW_PAIR_NUMBER>2</EW_PAIR_NUMBER>
      <CONTRACT>4S</CONTRACT>
      <PLAYED_BY>N</PLAYED_BY>
      <TRICKS>10</TRICKS>
      <SCORE>420</SCORE>
      <NS_MATCH_POINTS>0</NS_MATCH_POINTS>
      <EW_MATCH_POINTS>2</EW_MATCH_POINTS>
    </TRAVELLER_LINE>
    <TRAVELLER_LINE>
      <NS_PAIR_NUMBER>3</NS_PAIR_NUMBER>
      <EW_PAIR_NUMBER>4</EW_PAIR_NUMBER>
      <CONTRACT>4S</CONTRACT>
      <PLAYED_BY>N</PLAYED_BY>
      <TRICKS>11</TRICKS>
      <SCORE>450</SCORE>
      <NS_MATCH_POINTS>2</NS_MATCH_POINTS>
      <EW_MATCH_POINTS>0</EW_MATCH_POINTS>
    </TRAVELLER_LINE>
  </BOARD>
  <BOARD>
    <BOARD_NUMBER>2</BOARD_NUMBER>
    <TRAVELLER_LINE>
      <NS_PAIR_NUMBER>1</NS_PAIR_NUMBER>
      <EW_PAIR_NUMBER>3</EW_PAIR_NUMBER>
      <SCORE>100</SCORE>
      <NS_MATCH_POINTS>2</NS_MATCH_POINTS>
      <EW_MATCH_POINTS>0</EW_MATCH_POINTS>
    </TRAVELLER_LINE>
    <TRAVELLER_LINE>
      <NS_PAIR_NUMBER>4</NS_PAIR_NUMBER>
      <EW_PAIR_NUMBER>2</EW_PAIR_NUMBER>
      <SCORE>-50</SCORE>
      <NS_MATCH_POINTS>0</NS_MATCH_POINTS>
      <EW_MATCH_POINTS>2</EW_MATCH_POINTS>
    </TRAVELLER_LINE>
  </BOARD>
</EVENT>
</USEBIO>
)";

// Pins the whole document, so a change of element order, indentation or line ending fails here.
// The expected figures follow from the four scores. On board 1 pair 3's 450 beats pair 1's 420,
// and on board 2 pair 1's 100 beats pair 4's -50. Pair 1 therefore has 0 + 2 = 2 of 4 match
// points, 50 %, and pair 2, sitting East-West against the two lower scores, has 2 + 2 = 4, 100 %.
TEST_F(P2PTest, GoldenReportOfAHowell)
{
    Howell();
    const QString text = Report();
    // The raw string holds bare line feeds while the report's bytes use carriage return and line
    // feed, so the expected text is converted before the comparison.
    EXPECT_EQ(P2PReport::Bytes(text), QByteArray(kHowellReport).replace("\n", "\r\n"));
    // Checked apart from the bytes, because the expected text could itself be changed into
    // something the DTD does not allow and the comparison above would still pass.
    EXPECT_EQ(DtdProblems(text), "");
}

}  // namespace qm

namespace qm {

namespace {

// Stores half the report, then fails as a full disk would.
class CutShortReport : public P2PReport {
public:
    using P2PReport::P2PReport;

protected:
    // Replaces the step that puts the bytes on disk, so the rest of WriteP2PReport runs as usual
    // and has to deal with the exception. The target path is the real one, which lets the test
    // look at what is left there afterwards.
    void Store(const QString& path, const QByteArray& bytes) override
    {
        AtomicWriter file(path);
        // Half the bytes go in before the failure, so the test covers a write that had begun and
        // not one refused at the start.
        file.write(bytes.left(bytes.size() / 2));
        // Leaving by an exception destroys the AtomicWriter during unwinding, with no further call
        // on it. The text Disk full is what the user's message is later expected to end with.
        throw Error(61, QStringLiteral("AtomicWriter"), QStringLiteral("Disk full"));
    }
};

}  // namespace

// Runs one report object through four calls that share a path: the folder question answered No,
// then Yes, then a call with the third argument set, then one with the fourth set as well. The
// order matters, because the Yes answer creates the folder and the later calls rely on it being
// there.
TEST_F(P2PTest, WriterAsksForAMissingFolderAndSaysWhereTheReportWent)
{
    Howell();
    // Two folder levels are missing, reports and p2p inside it, so answering Yes has to create the
    // whole chain and not just the last folder.
    const QString missing = Path(QStringLiteral("reports/p2p/Anytown.xml"));
    P2PReport report(Sources());
    // A question: Yes and No.
    t.prompter.expect(QStringLiteral("Output folder not found"), QStringLiteral("does not exist"), MsgAnswer::No);
    // Answering No makes the call return false. The checks that follow show that no file appeared
    // and that the prompt was a real Yes or No question, not a notice.
    EXPECT_FALSE(report.WriteP2PReport(t.prompter, missing, false, false));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(t.prompter.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::Question);

    // The same question as before, this time matched by another part of its text, so between them
    // the two expectations cover both the folder heading and the statement that it does not exist.
    t.prompter.expect(QStringLiteral("Output folder not found"), QStringLiteral("P2P report folder:\n\n"),
                      MsgAnswer::Yes);
    // A second message is queued behind the question: after Yes the writer goes straight on to
    // write the file and then names the full path it used.
    t.prompter.expect(QStringLiteral("P2P Report Exported OK"),
                      QStringLiteral("P2P report exported to file: \n") + missing, MsgAnswer::OK);
    EXPECT_TRUE(report.WriteP2PReport(t.prompter, missing, false, false));
    // The report text is built afresh from the unchanged event and turned into bytes the same way,
    // so the file must equal it exactly, line endings included.
    EXPECT_EQ(ReadBytes(missing), P2PReport::Bytes(Report()));

    // With the third argument true the success message starts by explaining the fallback to the
    // results file's folder. The folder exists by now, so it is the caller's flag that brings in
    // this sentence, not a check of the disk at this point.
    t.prompter.expect(QStringLiteral("P2P Report Exported OK"),
                      QStringLiteral("Unable to create folder for P2P report, so the P2P report has been created in "
                                     "the same folder as your results file.\n\nP2P report exported to file: \n"),
                      MsgAnswer::OK);
    EXPECT_TRUE(report.WriteP2PReport(t.prompter, missing, true, false));
    // Quiet: no message at all.
    EXPECT_TRUE(report.WriteP2PReport(t.prompter, missing, true, true));
}

// Overwriting must be all or nothing: the failure is reported, the call returns false, and the
// earlier report stays readable under its own name.
TEST_F(P2PTest, AWriteCutShortLeavesTheOldReport)
{
    Howell();
    const QString path = Path(QStringLiteral("Anytown.xml"));
    // An existing file is needed first, since without one the test could not tell a preserved
    // report from a file that was not written at all.
    WriteFileAtomically(path, "<old/>");
    CutShortReport report(Sources());
    // The message is made of a fixed sentence, the path and the text carried by the thrown error,
    // which is how the reason reaches the user.
    t.prompter.expect(QStringLiteral("P2P Report Failed"),
                      QStringLiteral("Error producing on P2P report file ") + path + QStringLiteral("\n\nDisk full"),
                      MsgAnswer::OK);
    EXPECT_FALSE(report.WriteP2PReport(t.prompter, path, false, false));
    EXPECT_EQ(ReadBytes(path), "<old/>");
    // The pattern has a star after xml as well, so a temporary file named by adding something to
    // Anytown.xml would show up in the list and fail the comparison.
    EXPECT_EQ(QDir(t.root()).entryList({QStringLiteral("*.xml*")}, QDir::Files),
              QStringList{QStringLiteral("Anytown.xml")})
        << "no partial file is left beside it";
}

// A name that cannot be opened for writing (here a folder's) is reported as such,
// not as a failure part-way through the report.
TEST_F(P2PTest, AFileThatCannotBeCreatedIsReportedAsSuch)
{
    Howell();
    const QString path = Path(QStringLiteral("Anytown.xml"));
    // Putting a folder at the report's own path makes opening it as a file fail without depending
    // on permissions. The ASSERT stops the test if that setup did not work, because the write
    // would then succeed and the later checks would mislead.
    ASSERT_TRUE(QDir().mkpath(path));
    P2PReport report(Sources());
    // The title is the same as for a write cut short, so it is the wording of the body that tells
    // the two failures apart.
    t.prompter.expect(QStringLiteral("P2P Report Failed"),
                      QStringLiteral("Failed to open/create P2P report file ") + path + QStringLiteral("\n\n"),
                      MsgAnswer::OK);
    EXPECT_FALSE(report.WriteP2PReport(t.prompter, path, false, false));
    // Confirms that the queued failure message was really shown, which the false return alone
    // would not prove.
    t.prompter.verifyDone();
    EXPECT_TRUE(QFileInfo(path).isDir());
}

}  // namespace qm

namespace qm {

// Changes one field at a time on a scored Howell and looks at whole lines, leading spaces
// included, so an element written at the wrong depth fails as well as one with the wrong content.
TEST_F(P2PTest, ElementsAreEscapedEmptyOrLeftOutAsTheirRulesSay)
{
    Howell();
    // A name of nothing but spaces counts as empty, yet CLUB_NAME is still written as an empty
    // element. The cleared venue behaves differently: its element disappears altogether.
    info.fields.clubName = QStringLiteral("  ");
    info.fields.description = QStringLiteral("A&B <Pairs>");
    info.fields.venue.clear();
    Event().result.GetCompetitor(1, false)->Player1Name = QStringLiteral("Zo\u00EB Brown");
    QStringList lines = ReportLines();
    EXPECT_TRUE(lines.contains("<CLUB_NAME/>"));
    // The ampersand and the angle brackets are already escaped in the report text, before it is
    // turned into bytes.
    EXPECT_TRUE(lines.contains("  <EVENT_DESCRIPTION>A&amp;B &lt;Pairs&gt;</EVENT_DESCRIPTION>"));
    EXPECT_FALSE(Report().contains("VENUE"));
    // Characters outside ASCII are replaced at the byte stage: the letter U+00EB is 235 in
    // decimal, so it comes out as the reference 235 and the file does not depend on a text
    // encoding.
    EXPECT_TRUE(P2PReport::Bytes(Report()).contains("<PLAYER_NAME>Zo&#235; Brown</PLAYER_NAME>"));
    EXPECT_EQ(lines.count("      <ADJUSTMENT/>"), 4) << "no adjustments";

    info.fields.venue = QStringLiteral("Village Hall");
    EXPECT_TRUE(ReportLines().contains("  <VENUE>Village Hall</VENUE>"));

    // Pairs 3 and 4 share third place.
    for (const int pair : {3, 4}) {
        // The ranking is overwritten after scoring and Score is not called again, as that could
        // work the places out afresh. Place 3 with 2 pairs on the score has to read 3=, once for
        // pair 3 and once for pair 4.
        cRankingData& ranking = Event().result.GetCompetitor(pair, false)->RankingRecord(1);
        ranking.SetPosition(true, 3);
        ranking.SetNumberOnThisScore(true, 2);
    }
    EXPECT_EQ(ReportLines().count("      <PLACE>3=</PLACE>"), 2);
}

// Separates two cases: board 2 has lines but both carry a not-played code, so its element holds
// just the number, while board 3 exists without lines and gets no element.
TEST_F(P2PTest, BoardsOfUnplayedLinesHoldOnlyTheirNumberAndEmptyBoardsNone)
{
    Seat();
    Add(1, 1, 2, 420);
    Add(1, 3, 4, 450);
    // The two lines of board 2 use the two different not-played codes, so a writer that knew just
    // one of them would leave a traveller line behind and fail.
    Add(2, 1, 3, nsscore::kNotPlayed);
    Add(2, 4, 2, nsscore::kNotPlayedToo);
    // The board is made by asking for it with the last argument true, without adding a score, so
    // it is present in the result and still has nothing to report.
    Event().result.Board(3, 1, 1, true);  // a board without lines
    Score();
    const QStringList lines = ReportLines();
    // Starting one line before the board number lands on the BOARD line that opens the element.
    // Block returns its lines without indentation, which is why the expected strings have none.
    EXPECT_EQ(
        Block(lines, "<BOARD>", "</BOARD>", static_cast<int>(lines.indexOf("    <BOARD_NUMBER>2</BOARD_NUMBER>")) - 1),
        (QStringList{"<BOARD>", "<BOARD_NUMBER>2</BOARD_NUMBER>", "</BOARD>"}));
    EXPECT_FALSE(lines.contains("    <BOARD_NUMBER>3</BOARD_NUMBER>"));
}

// An awarded line shows the letter A followed by North-South's and then East-West's percentage.
// Average plus against average minus is 60 and 40, giving A6040. A hundred against zero gives
// A10000, with the zero written as two digits so that the two parts can still be told apart.
TEST_F(P2PTest, AwardedLinesGiveTheirAwardTextAndPercentages)
{
    Seat();
    Award(1, 1, 2, award::kAveragePlus, award::kAverageMinus);
    Add(1, 3, 4, 450);
    Award(2, 1, 3, award::kPercentHundred, award::kPercentZero);
    Add(2, 4, 2, -50);
    Score();
    const QStringList lines = ReportLines();
    // The award text stands in both CONTRACT and SCORE. A count of one shows that the normally
    // played line of the same board, with its 450, did not pick it up.
    EXPECT_EQ(lines.count("      <CONTRACT>A6040</CONTRACT>"), 1);
    EXPECT_EQ(lines.count("      <SCORE>A6040</SCORE>"), 1);
    EXPECT_EQ(lines.count("      <SCORE>A10000</SCORE>"), 1);
}

// Level 3 has to come out as County and colour 1 as GREEN, and with the governing body set to EBU
// an award of 0.5 is written as 0.5 x 100 = 50 in MASTER_POINTS_AWARDED, with no MASTER_POINTS
// element at all.
TEST_F(P2PTest, MasterPointsNameTheirScaleAndAnEbuAwardCountsInHundredths)
{
    Howell();
    cResult& result = Event().result;
    result.MasterPointsLevel = 3;
    result.DefaultMasterPointsColour = 1;
    // Marks session 1 of section 1 as having valid master points. The report is expected to carry
    // the flag Y here, where the plain Howell has N.
    Event().competition.SetValidMasterPointsIn(1, 1, true);
    Event().competition.GoverningBodyAcronym = QStringLiteral("EBU");
    auto points = std::make_shared<cMasterPointAward>();
    points->Points = 0.5;
    points->Colour = 1;
    points->SessionNo = 1;
    result.GetCompetitor(1, false)->MasterPointAwards.add(NumberKey(1, 1), points);
    const QStringList lines = ReportLines();
    EXPECT_TRUE(lines.contains("  <MASTER_POINT_SCALE>County</MASTER_POINT_SCALE>"));
    EXPECT_TRUE(lines.contains("  <MASTER_POINT_TYPE>GREEN</MASTER_POINT_TYPE>"));
    EXPECT_TRUE(lines.contains("  <MPS_AWARDED_FLAG>Y</MPS_AWARDED_FLAG>"));
    // Pair 1 alone was given an award, so one element is expected and the other three pairs must
    // have none.
    EXPECT_EQ(lines.count("      <MASTER_POINTS_AWARDED>50</MASTER_POINTS_AWARDED>"), 1);
    EXPECT_FALSE(lines.join("").contains("<MASTER_POINTS>"));
    EXPECT_EQ(DtdProblems(Report()), "");
}

// Ties the writer's scale names to the reader's: each level from 1 to 6 is written, read back and
// compared, so renaming a scale on one side alone fails here.
TEST_F(P2PTest, EveryMasterPointScaleIsReadBackByTheImportAsItself)
{
    Howell();
    cResult& result = Event().result;
    result.DefaultMasterPointsColour = 1;
    Event().competition.SetValidMasterPointsIn(1, 1, true);
    auto points = std::make_shared<cMasterPointAward>();
    points->Points = 0.5;
    points->Colour = 1;
    points->SessionNo = 1;
    result.GetCompetitor(1, false)->MasterPointAwards.add(NumberKey(1, 1), points);
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE(level);
        // The level is changed on the same event and the report is produced again in each pass, so
        // nothing but the scale differs between passes.
        result.MasterPointsLevel = level;
        UsebioRefusal refusal;
        const UsebioEvent read = UsebioImport::Read(P2PReport::Bytes(Report()), refusal);
        // The event read is worth comparing only when the import accepted the document. A refusal
        // ends the whole test and prints the import's reason, and the trace above it tells which
        // level failed.
        ASSERT_TRUE(refusal.title.isEmpty()) << refusal.text.toStdString();
        EXPECT_EQ(read.masterPointsLevel, level);
    }
}

// Covers two kinds of character that XML 1.0 forbids, with different outcomes. The control
// character 1 is dropped, so the name closes up to Ann Lee. The unpaired surrogate is replaced by
// U+FFFD, which is 65533 in decimal.
TEST_F(P2PTest, NamesWithCharactersXmlCannotHoldStillGiveAWellFormedReport)
{
    Howell();
    Event().result.GetCompetitor(1, false)->Player1Name = QStringLiteral("Ann\x01 Lee");
    // The surrogate is added as a QChar because C++ does not accept a surrogate code point as a
    // universal character name in a string literal.
    Event().result.GetCompetitor(2, false)->Player1Name = QStringLiteral("Bo") + QChar(0xD800) + QStringLiteral(" Ray");
    const QString report = Report();
    const QByteArray bytes = P2PReport::Bytes(report);
    EXPECT_TRUE(bytes.contains("<PLAYER_NAME>Ann Lee</PLAYER_NAME>"));
    EXPECT_TRUE(bytes.contains("<PLAYER_NAME>Bo&#65533; Ray</PLAYER_NAME>"));
    EXPECT_EQ(DtdProblems(report), "");
}

// Play data needs both conditions: it is stored before the first report, which must still leave it
// out because the option is off, and it appears once the option is on.
TEST_F(P2PTest, PlayDataIsWrittenOnlyWhenIncludedAndStored)
{
    Howell();
    program.playRecords.StoreLinData(1, 1, 1, 1, QStringLiteral("pn|Ann,Bob|"));
    info.includePlayData = false;
    EXPECT_FALSE(Report().contains("LIN_DATA"));
    info.includePlayData = true;
    const QStringList lines = ReportLines();
    // Stopping here keeps the index arithmetic below valid: if the line were absent, indexOf would
    // give -1 and the lookup eight lines back would fall outside the list.
    ASSERT_EQ(lines.count("      <LIN_DATA>pn|Ann,Bob|</LIN_DATA>"), 1);
    const int at = static_cast<int>(lines.indexOf("      <LIN_DATA>pn|Ann,Bob|</LIN_DATA>"));
    // The play data follows the eight elements of a played line: two pair numbers, contract,
    // declarer, tricks, score and two match point figures. Eight lines back is therefore that
    // line's North-South number.
    EXPECT_EQ(lines[at - 8], "      <NS_PAIR_NUMBER>1</NS_PAIR_NUMBER>") << "on the line of pair 1 of board 1";
    // Not in the DTD, yet well formed.
    QDomDocument document;
    // A plain parse takes the place of the DTD check used in the other tests.
    EXPECT_TRUE(document.setContent(P2PReport::Bytes(Report())));
}

// The same event is reported first whole and then with the filter set, so the difference between
// the two reports comes from the filter alone.
TEST_F(P2PTest, AFilteredSectionIsTheOnlyOneWritten)
{
    TwoSections();
    Score();
    const QStringList both = ReportLines();
    EXPECT_TRUE(both.contains("  <SECTION_COUNT>2</SECTION_COUNT>"));
    EXPECT_EQ(both.count("  <SECTION SECTION_ID=\"A\">"), 1);
    // In an event with sections the boards are indented by four spaces, not the two of the plain
    // Howell, so this counts boards inside section elements: one in A and one in B.
    EXPECT_EQ(both.count("    <BOARD>"), 2) << "each section writes only the board of its own box";
    EXPECT_EQ(DtdProblems(Report()), "");

    // Set on the result without scoring again: the writer reads the filter when the report is
    // made.
    Event().result.SectionFilter = 2;
    const QStringList lines = ReportLines();
    EXPECT_TRUE(lines.contains("  <SECTION_COUNT>1</SECTION_COUNT>"));
    EXPECT_FALSE(lines.contains("  <SECTION SECTION_ID=\"A\">"));
    // The section element stays although one section is left, unlike an event that had a single
    // section to begin with, so a reader can still see which section the pairs belong to.
    EXPECT_EQ(lines.count("  <SECTION SECTION_ID=\"B\">"), 1);
    EXPECT_EQ(lines.count("      <PAIR>"), 4);
    EXPECT_EQ(DtdProblems(Report()), "");
}

// Two sessions of four pairs on board 1, pairs 1 and 3 North-South in the first and
// East-West in the second, each scored.
class P2PTwoSessions : public P2PTest {
protected:
    // In session 1 pair 3's 450 beats 420, so pairs 3 and 2 score 2 each. In session 2 pair 4's
    // 140 beats 100, so pairs 4 and 1 score 2 each. The second session has to be added before it
    // is seated, and each session is made current before it is scored. Session 2 is left as the
    // current one.
    void PlayTwoSessions()
    {
        Seat(1);
        Add(1, 1, 2, 420, 1);
        Add(1, 3, 4, 450, 1);
        SessionPtr second;
        Event().competition.AddSession(second);
        Seat(2);
        Add(1, 2, 1, 100, 2);
        Add(1, 4, 3, 140, 2);
        for (const int session : {1, 2}) {
            Event().result.SetCurrentSession(session);
            Score();
        }
    }
};

TEST_F(P2PTwoSessions, TwoSessionsAreWrittenOneAfterTheOther)
{
    PlayTwoSessions();
    const QStringList lines = ReportLines();
    EXPECT_TRUE(lines.contains("  <SESSION_COUNT>2</SESSION_COUNT>"));
    const qsizetype first = lines.indexOf("  <SESSION SESSION_ID=\"1\">");
    const qsizetype next = lines.indexOf("  <SESSION SESSION_ID=\"2\">");
    ASSERT_GE(first, 0);
    EXPECT_GT(next, first);
    EXPECT_EQ(lines.count("  </SESSION>"), 2);
    // Pairs 2 and 3 took 2 match points each in session 1 and bring them into session 2, while
    // pairs 1 and 4 bring nothing, hence two elements with the value 2.
    EXPECT_EQ(lines.count("        <CARRY_FORWARD>2</CARRY_FORWARD>"), 2);
    // Pair 1 sat North-South in the first session and East-West in the second.
    EXPECT_EQ(Block(lines, "<PAIR_NUMBER>1</PAIR_NUMBER>", "<DIRECTION>", static_cast<int>(first)).value(2),
              "<DIRECTION>NS</DIRECTION>");
    // Searching from the second session's opening line is what picks out that session's entry for
    // pair 1. The direction is third in the block, after the pair number and the boards played.
    EXPECT_EQ(Block(lines, "<PAIR_NUMBER>1</PAIR_NUMBER>", "<DIRECTION>", static_cast<int>(next)).value(2),
              "<DIRECTION>EW</DIRECTION>");
    EXPECT_EQ(DtdProblems(Report()), "");
}

// A fine of the second session stands in that session's figures of the pair alone:
// the first session's, which it did not touch, report no adjustment.
TEST_F(P2PTwoSessions, EachSessionReportsOnlyItsOwnAdjustments)
{
    // Entered before any play, so that both sessions are scored with the fine in place. Nobody is
    // seated yet, and so pair 3 has to be created here for the adjustment to have an owner.
    Event().Adjustments()->AddOrUpdate(-1, adjustkind::kTotal, *Event().result.MakeSureCompetitorExists(3, false),
                                       false, 0, 2, -2, QStringLiteral("Slow play"));
    PlayTwoSessions();
    const QStringList lines = ReportLines();
    for (const auto& [session, adjustment] :
         {std::pair{1, "<ADJUSTMENT/>"}, std::pair{2, "<ADJUSTMENT>-2</ADJUSTMENT>"}}) {
        const qsizetype from = lines.indexOf(QStringLiteral("  <SESSION SESSION_ID=\"%1\">").arg(session));
        ASSERT_GE(from, 0) << session;
        // The end tag is left open on purpose: it matches the empty element as well as one with a
        // value, so the last line of the block is the adjustment in either case.
        EXPECT_EQ(Block(lines, "<PAIR_NUMBER>3</PAIR_NUMBER>", "<ADJUSTMENT", static_cast<int>(from)).last(),
                  QString::fromLatin1(adjustment))
            << "session " << session;
    }
}

}  // namespace qm

namespace qm {

// In an individual event each player is a competitor, so the participants are eight PLAYER
// elements and a traveller line names four players instead of two pairs.
TEST_F(P2PTest, AnIndividualWritesPlayersAndFourNumbersALine)
{
    Event().competition.SetFormat(true, false, 0, 0);
    static constexpr std::array<qint16, 4> kPlayed{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};
    // Two tables play both boards: players 1 to 4 at the first and 5 to 8 at the second, whose
    // score is 4 x 5 = 20 higher, 440 against 420 on board 1. The different scores give the boards
    // something to compare.
    for (const auto& [board, score] : {std::pair{1, 420}, std::pair{2, -100}})
        for (const int table : {0, 4})
            ASSERT_EQ(Board(board).AddScore(table + 1, table + 2, static_cast<qint16>(score + table * 5), QString(),
                                            kPlayed, true, table + 3, table + 4, 0, QString()),
                      boardcode::kStored);
    Score();
    P2PInfoSources sources;
    sources.registry = &program.registry;
    sources.competition = &Event().competition;
    // The report details are filled in again because the event's format was changed after the
    // fixture had prepared them.
    info.Initialise(sources, true, false, QString(), false);
    info.SetRateable(true);
    const QStringList lines = ReportLines();
    EXPECT_TRUE(lines.contains("<EVENT EVENT_TYPE=\"INDIVIDUAL\">"));
    EXPECT_EQ(lines.count("    <PLAYER>"), 8) << lines.join("\n").toStdString();
    EXPECT_FALSE(lines.contains("      <BOARDS_PLAYED>2</BOARDS_PLAYED>")) << "only the event's count";
    const QStringList line = Block(lines, "<TRAVELLER_LINE>", "</TRAVELLER_LINE>");
    // The first line of the block is the opening tag and is skipped. Players 1 and 2 were entered
    // first and 3 and 4 later, yet the document has the partners together: North 1, South 3, then
    // East 2, West 4.
    EXPECT_EQ(line.mid(1, 4),
              (QStringList{"<N_PLAYER_NUMBER>1</N_PLAYER_NUMBER>", "<S_PLAYER_NUMBER>3</S_PLAYER_NUMBER>",
                           "<E_PLAYER_NUMBER>2</E_PLAYER_NUMBER>", "<W_PLAYER_NUMBER>4</W_PLAYER_NUMBER>"}));
    EXPECT_EQ(DtdProblems(Report()), "");
}

}  // namespace qm

namespace qm {

// Swiss pairs are written as a single session whatever number was played, so what would be split
// by session elsewhere is merged here: pairs once, with boards added up, and board elements
// repeated.
TEST_F(P2PTest, SwissPairsWriteEveryPairOnceAndTheBoardsOfEverySession)
{
    SwissPairsOfTwoSessions();
    info.EventType = QStringLiteral("SWISS_PAIRS");
    const QStringList lines = ReportLines();
    EXPECT_TRUE(lines.contains("<EVENT EVENT_TYPE=\"PAIRS\">")) << "a Swiss pairs movement is reported as pairs";
    EXPECT_TRUE(lines.contains("  <SESSION_COUNT>1</SESSION_COUNT>"));
    // The space after the tag name matters: it finds an opening SESSION element with its attribute
    // and leaves SESSION_COUNT alone.
    EXPECT_FALSE(lines.join("").contains("<SESSION "));
    EXPECT_EQ(lines.count("    <PAIR>"), 4);
    // One board in each of two sessions makes 2, and the six spaces of indentation limit the count
    // to the pairs, leaving out the event's own figure.
    EXPECT_EQ(lines.count("      <BOARDS_PLAYED>2</BOARDS_PLAYED>"), 4) << "both sessions' boards";
    EXPECT_EQ(lines.count("    <BOARD_NUMBER>1</BOARD_NUMBER>"), 2) << "board 1 of each session";
    EXPECT_EQ(DtdProblems(Report()), "");
}

// A Swiss pairs return covers every session whichever is shown: each pair's percentage
// and place are those of the boards and total beside it. Session 1 gives pairs 2 and 3
// a top each, session 2 pairs 3 and 4 (a top of 2 a board): over both, pair 1 has 0 of
// 4 (4th), pairs 2 and 4 2 of 4 (2nd equal), pair 3 4 of 4 (1st), where session 1 alone
// would have pair 2 at 100 % and 1st equal, pair 4 at 0 and 3rd equal.
TEST_F(P2PTest, SwissPairsGiveEachPairsPercentageOverTheSessionsOfItsTotal)
{
    SwissPairsOfTwoSessions();
    // The second session is shown first and then the first, with a new scoring each time, so
    // figures taken from whichever session is current would differ between the two passes.
    for (const int shown : {2, 1}) {
        SCOPED_TRACE(shown);
        Event().result.SetCurrentSession(shown);
        Score();
        QStringList figures;
        // Collects four figures for each pair in document order. The tags are matched at the start
        // of the trimmed line, so the pair numbers of traveller lines, which begin with NS_ or
        // EW_, are not picked up.
        for (const QString& line : ReportLines())
            for (const char* tag : {"<PAIR_NUMBER>", "<TOTAL_SCORE>", "<PERCENTAGE>", "<PLACE>"})
                if (line.trimmed().startsWith(tag))
                    figures << line.trimmed().section(u'>', 1).section(u'<', 0, 0);
        // Read in groups of four: number, total, percentage, place. Pair 2, for example, is 2 2 50
        // 2=, that is 2 of 4 match points.
        EXPECT_EQ(figures.join(" ").toStdString(), "1 0 0 4 2 2 50 2= 3 4 100 1 4 2 50 2=");
    }
}

}  // namespace qm

namespace qm {

// Team 1 is pairs 1 and 2, team 2 pairs 3 and 4. On board 1 team 1 has 420 at one table against
// 170 at the other, a difference of 250 or 6 IMPs. On board 2 both tables score -100, which gives
// nothing. The match therefore ends 6 to -6.
TEST_F(P2PTest, ATeamsMatchWritesTeamsThenTheirMatchWithTheTeamsLines)
{
    cCompetition& c = Event().competition;
    c.SetFormat(false, false, 2, 2);
    // A seating reads as table, round, North-South pair, East-West pair, first board, last board.
    // Each team has one pair in each direction, so the same boards are compared across the two
    // tables.
    auto movement = std::make_shared<FakeMovement>(QStringLiteral("Match"),
                                                   std::vector<FakeSeating>{{1, 1, 1, 4, 1, 2}, {2, 1, 3, 2, 1, 2}});
    movement->competition = &c;
    movement->matchPlay = true;
    movement->pairsPerTeam = 2;
    movement->boxForTables = 1;
    c.SetMovement(1, 1, movement);
    Event().result.SetScoring(ScoringMethod::kImps);
    Event().result.SetIMPCalculationMethod(5);
    Add(1, 1, 4, 420);
    Add(1, 3, 2, 170);
    Add(2, 1, 4, -100);
    Add(2, 3, 2, -100);
    Score();
    P2PInfoSources sources;
    sources.registry = &program.registry;
    sources.competition = &c;
    info.Initialise(sources, true, false, QString(), false);
    const QStringList lines = ReportLines();
    EXPECT_TRUE(lines.contains("<EVENT EVENT_TYPE=\"TEAMS\">"));
    EXPECT_TRUE(lines.contains("  <MATCH_SCORING_METHOD>IMP</MATCH_SCORING_METHOD>"));
    EXPECT_TRUE(lines.contains("  <TEAM_PAIRING_AVAILABLE>N</TEAM_PAIRING_AVAILABLE>"));
    EXPECT_EQ(lines.count("    <TEAM TEAM_ID=\"1\" TEAM_NAME=\"\">"), 1);
    // Taking the block up to the first traveller line fixes the order of the match header and
    // shows that a board's IMPs come before its lines.
    EXPECT_EQ(Block(lines, "<MATCH>", "<TRAVELLER_LINE>"),
              (QStringList{"<MATCH>", "<TEAM>1</TEAM>", "<OPPOSING_TEAM>2</OPPOSING_TEAM>",
                           "<START_BOARD_NUMBER>1</START_BOARD_NUMBER>", "<END_BOARD_NUMBER>2</END_BOARD_NUMBER>",
                           "<TEAM_SCORE>6</TEAM_SCORE>", "<OPPOSING_TEAM_SCORE>-6</OPPOSING_TEAM_SCORE>", "<BOARD>",
                           "<BOARD_NUMBER>1</BOARD_NUMBER>", "<IMPS>6</IMPS>", "<TRAVELLER_LINE>"}));
    EXPECT_EQ(Block(lines, "<TRAVELLER_LINE>", "</TRAVELLER_LINE>").value(1), "<DIRECTION>NS</DIRECTION>")
        << "team 1 sat North-South on the first line";
    EXPECT_EQ(lines.count("  <MATCH>"), 1) << "the match is written once, under team 1";
    EXPECT_EQ(DtdProblems(Report()), "");
}

}  // namespace qm

namespace qm {

// Four teams of two pairs in two sessions of one round: teams 1 v 2 and 3 v 4 on
// boards 1 and 2, then 1 v 3 and 2 v 4 on boards 3 and 4. A Swiss teams event writes
// every team once without places or totals, then each match of every session once,
// under the lower team, and the document is valid against the DTD.
TEST_F(P2PTest, ASwissTeamsEventWritesItsTeamsAndEachMatchOnceAndIsValid)
{
    cCompetition& c = Event().competition;
    c.SetFormat(false, false, 2, 4);
    // Builds one session's movement as team play of two pairs a team and enters four teams for it.
    // It is called once a session, and the second call has to wait until the second session has
    // been added.
    const auto round = [&](int session, std::vector<FakeSeating> seating) {
        auto movement = std::make_shared<FakeMovement>(QStringLiteral("Swiss"), std::move(seating));
        movement->competition = &c;
        movement->matchPlay = true;
        movement->pairsPerTeam = 2;
        movement->boxForTables = 1;
        c.SetMovement(1, session, movement);
        c.SetNumberOfTeams(session, 1, 4);
    };
    round(1, {{1, 1, 1, 4, 1, 2}, {2, 1, 3, 2, 1, 2}, {3, 1, 5, 8, 1, 2}, {4, 1, 7, 6, 1, 2}});
    SessionPtr second;
    c.AddSession(second);
    round(2, {{1, 1, 1, 6, 3, 4}, {2, 1, 5, 2, 3, 4}, {3, 1, 3, 8, 3, 4}, {4, 1, 7, 4, 3, 4}});
    // The expectations below hold for a Swiss event alone, so the test stops at once if the format
    // and the movements were not recognised as one.
    ASSERT_TRUE(c.IsSwissTeams());
    Event().result.SetScoring(ScoringMethod::kImps);
    Event().result.SetIMPCalculationMethod(5);
    // Rows are board, North-South, East-West, score, session. Team 3 against 4 shows the working:
    // pairs 5 and 7 both score 100 on board 1, no swing, while on board 2 it is 620 against -650,
    // a difference of 1270 or 15 IMPs. Team 2 against 4 gains 100 and 800, which is 3 + 13 = 16.
    for (const auto& [board, ns, ew, score, session] : std::vector<std::array<int, 5>>{{1, 1, 4, 420, 1},
                                                                                       {1, 3, 2, 170, 1},
                                                                                       {1, 5, 8, 100, 1},
                                                                                       {1, 7, 6, 100, 1},
                                                                                       {2, 1, 4, -100, 1},
                                                                                       {2, 3, 2, -100, 1},
                                                                                       {2, 5, 8, 620, 1},
                                                                                       {2, 7, 6, -650, 1},
                                                                                       {3, 1, 6, 110, 2},
                                                                                       {3, 5, 2, 140, 2},
                                                                                       {3, 3, 8, 50, 2},
                                                                                       {3, 7, 4, -50, 2},
                                                                                       {4, 1, 6, 600, 2},
                                                                                       {4, 5, 2, 600, 2},
                                                                                       {4, 3, 8, 400, 2},
                                                                                       {4, 7, 4, -400, 2}})
        Add(board, ns, ew, static_cast<qint16>(score), session);
    for (const int session : {1, 2}) {
        Event().result.SetCurrentSession(session);
        Score();
    }
    P2PInfoSources sources;
    sources.registry = &program.registry;
    sources.competition = &c;
    info.Initialise(sources, true, false, QString(), false);
    // The type is worked out from the event by Initialise and not set by hand, unlike the Swiss
    // pairs test.
    ASSERT_EQ(info.EventType, "SWISS_TEAMS");

    const QStringList lines = ReportLines();
    const QString text = lines.join("");
    EXPECT_TRUE(lines.contains("<EVENT EVENT_TYPE=\"SWISS_TEAMS\">"));
    EXPECT_TRUE(lines.contains("  <SESSION_COUNT>1</SESSION_COUNT>"));
    EXPECT_TRUE(lines.contains("  <SECTION_COUNT>1</SECTION_COUNT>"));
    EXPECT_TRUE(lines.contains("  <PAIRWISE_SCORING_METHOD>BUTLER_IMPS</PAIRWISE_SCORING_METHOD>"));
    EXPECT_FALSE(text.contains("<SESSION ")) << "a Swiss event has no session element";
    EXPECT_FALSE(text.contains("<SECTION ")) << "nor a section element";
    for (int team = 1; team <= 4; ++team)
        EXPECT_EQ(lines.count(QStringLiteral("    <TEAM TEAM_ID=\"%1\" TEAM_NAME=\"\">").arg(team)), 1) << team;
    for (const char* absent : {"<TOTAL_SCORE>", "<PLACE>", "<MASTER_POINTS>"})
        EXPECT_FALSE(text.contains(absent)) << absent << ": a Swiss team has no places or totals";
    // Eight pairs, two to each of four teams, with two boards in each of two sessions. The deeper
    // indentation is that of a pair inside its team.
    EXPECT_EQ(lines.count("        <BOARDS_PLAYED>4</BOARDS_PLAYED>"), 8) << "every pair's boards of both sessions";
    QStringList matches;
    // Steps from one match to the next until indexOf gives -1, and reduces each to its two teams
    // and the first team's score. Using the same tag as start and end makes the second block that
    // one line.
    for (qsizetype at = lines.indexOf("  <MATCH>"); at >= 0; at = lines.indexOf("  <MATCH>", at + 1))
        matches << (Block(lines, "<MATCH>", "<START_BOARD_NUMBER>", static_cast<int>(at)).mid(1, 2).join(" ") + " "
                    + Block(lines, "<TEAM_SCORE>", "<TEAM_SCORE>", static_cast<int>(at)).value(0));
    // Listed by lower team and then by opponent, not in order of play: team 1's match of session 2
    // comes before the session 1 match of teams 3 and 4.
    const QStringList expected{"<TEAM>1</TEAM> <OPPOSING_TEAM>2</OPPOSING_TEAM> <TEAM_SCORE>6</TEAM_SCORE>",
                               "<TEAM>1</TEAM> <OPPOSING_TEAM>3</OPPOSING_TEAM> <TEAM_SCORE>-1</TEAM_SCORE>",
                               "<TEAM>2</TEAM> <OPPOSING_TEAM>4</OPPOSING_TEAM> <TEAM_SCORE>16</TEAM_SCORE>",
                               "<TEAM>3</TEAM> <OPPOSING_TEAM>4</OPPOSING_TEAM> <TEAM_SCORE>15</TEAM_SCORE>"};
    EXPECT_EQ(matches.join("\n").toStdString(), expected.join("\n").toStdString()) << "each match once, team by team";
    EXPECT_EQ(DtdProblems(Report()), "");
}

}  // namespace qm

namespace qm {

// Two sections of two teams of two pairs, each section drawn as the program draws it:
// round 1 pairs 1 v 3 and 4 v 2 on boards 1 and 2, round 2 pairs 2 v 3 and 4 v 1 on
// boards 3 and 4; section B's scores are A's with the sign turned, so its first team
// loses 1 + 12 IMPs. Each match names its teams as the TEAM elements of its own block
// name them, however the sections number their teams; viewed for section B alone, the
// report holds only B's teams and match.
TEST_F(P2PTest, EachSectionsMatchNamesTheTeamsOfItsOwnBlock)
{
    // One way of numbering the sections, with the matches expected in the full report and in the
    // report filtered to section B.
    struct Case {
        bool unique;
        QStringList matches;
        QString sectionB;
    };
    for (const Case& k : {Case{true,
                               {"teams 1 2 3 4: 1 v 2 13 -13 first NS 1", "teams 1 2 3 4: 3 v 4 -13 13 first NS 5"},
                               "teams 3 4: 3 v 4 -13 13 first NS 5"},
                          Case{false,
                               {"teams 1 2: 1 v 2 13 -13 first NS A1", "teams 1 2: 1 v 2 -13 13 first NS B1"},
                               "teams 1 2: 1 v 2 -13 13 first NS B1"}}) {
        SCOPED_TRACE(k.unique ? "numbers unique across sections" : "each section numbered from 1");
        // Both passes need an empty event, since sections and scores of the first would otherwise
        // carry over. The reference to the competition is taken after this call, so that it refers
        // to the new event.
        program.NewEvent();
        cCompetition& c = Event().competition;
        c.AttachMainWindow(&main);
        c.SetFormat(false, false, 2, 2);
        c.SetUniqueNumbersAcrossSections(k.unique);
        for (const int section : {1, 2}) {
            if (section == 2)
                c.AddNewSection(1);
            cTeamMovementInitialiser draw;
            draw.SectionNo = section;
            draw.SetToDefault(c, c.DefaultRoundsPerMatch(-1), false);
            auto movement = std::make_shared<cMovement>(MovementContext{&c, &program.registry, nullptr, &Event().env});
            movement->MakeFromTeamMoveInitialiser(draw, 4);
            c.SetMovement(section, 1, movement);
        }
        Event().result.SetScoring(ScoringMethod::kImps);
        Event().result.SetIMPCalculationMethod(5);
        // Team 1 of section A gains 420 - 400 = 20 on board 1, 1 IMP, and 620 + 100 = 720 on board
        // 3, 12 IMPs. Boards 2 and 4 are level, which makes 13. Section B has the same scores
        // negated, hence -13.
        for (const int section : {1, 2})
            for (const auto& [board, ns, ew, score] : std::vector<std::array<int, 4>>{{1, 1, 3, 420},
                                                                                      {1, 4, 2, 400},
                                                                                      {2, 1, 3, -100},
                                                                                      {2, 4, 2, -100},
                                                                                      {3, 2, 3, 620},
                                                                                      {3, 4, 1, -100},
                                                                                      {4, 2, 3, 50},
                                                                                      {4, 4, 1, 50}}) {
                // Turns the pair number within a section into the event's own. With unique
                // numbers, pair 1 of section B is 1 + 4 = 5. Otherwise the section is combined
                // with the number, and the report shows it as B1.
                const int nsPair = k.unique ? ns + (section - 1) * 4 : c.MakeSectionAndNumber(section, ns);
                const int ewPair = k.unique ? ew + (section - 1) * 4 : c.MakeSectionAndNumber(section, ew);
                Add(board, nsPair, ewPair, static_cast<qint16>(section == 1 ? score : -score), 1, QString(),
                    c.BoxPlayedBy(nsPair, false, 1));
            }
        Score();
        P2PInfoSources sources;
        sources.registry = &program.registry;
        sources.competition = &c;
        info.Initialise(sources, true, false, QString(), false);

        // Each match: the TEAM_IDs of the block before it, its teams, scores and first line.
        const auto matchesOf = [&](const QStringList& lines) {
            // Takes what stands between the first closing bracket and the next opening one, which
            // is the text of an element written on a single line.
            const auto text = [](const QString& line) { return line.section(u'>', 1).section(u'<', 0, 0); };
            QStringList matches, block;
            for (qsizetype at = 0; at < lines.size(); ++at) {
                // A new participants list starts a new block, so a match is labelled with the
                // teams listed most recently before it. A match placed under the wrong section's
                // teams would show up in that label.
                if (lines[at] == "  <PARTICIPANTS>")
                    block.clear();
                else if (lines[at].startsWith("    <TEAM TEAM_ID="))
                    block << lines[at].section(u'"', 1, 1);
                if (lines[at] != "  <MATCH>")
                    continue;
                // Positions in this block: 1 and 2 are the teams, 3 and 4 the board range, 5 and 6
                // the scores. The last line is the first North-South pair, which tells whose lines
                // the match holds.
                const QStringList match = Block(lines, "<MATCH>", "<NS_PAIR_NUMBER>", static_cast<int>(at));
                matches << "teams " + block.join(u' ') + ": " + text(match.value(1)) + " v " + text(match.value(2))
                               + " " + text(match.value(5)) + " " + text(match.value(6)) + " first NS "
                               + text(match.last());
            }
            return matches.join("\n").toStdString();
        };
        EXPECT_EQ(matchesOf(ReportLines()), k.matches.join("\n").toStdString());
        EXPECT_EQ(DtdProblems(Report()), "");

        // Viewed for section B alone, the report holds B's teams and match and no other.
        Event().result.SectionFilter = 2;
        Score();
        const QStringList filtered = ReportLines();
        EXPECT_TRUE(filtered.contains("  <SECTION_COUNT>1</SECTION_COUNT>"));
        EXPECT_EQ(matchesOf(filtered), k.sectionB.toStdString());
        EXPECT_EQ(DtdProblems(Report()), "");
    }
}

}  // namespace qm
namespace qm {

// Swiss pairs in two sections numbered on from A to B, viewed for section B alone:
// the report holds B's pairs and B's lines, as the director was told.
TEST_F(P2PTest, AFilteredSwissPairsEventWithRunningNumbersWritesThatSectionAlone)
{
    cCompetition& c = Event().competition;
    c.SetUniqueNumbersAcrossSections(true);
    c.MakeSureSectionExists(1, 2);
    // The last argument shifts the pair numbers: 0 leaves section A with pairs 1 to 4, and 4 gives
    // section B pairs 5 to 8.
    Seat(1, 1, 0)->swissPairs = true;
    const std::shared_ptr<FakeMovement> b = Seat(1, 2, 4);
    b->swissPairs = true;
    // Section B plays its own box, and so its board 1 is kept apart from A's. The scores added
    // below name the same box in their last argument.
    b->boxForTables = 2;
    Add(1, 1, 2, 420, 1, QString(), 1);
    Add(1, 3, 4, 450, 1, QString(), 1);
    Add(1, 5, 6, 420, 1, QString(), 2);
    Add(1, 7, 8, 450, 1, QString(), 2);
    ASSERT_TRUE(c.IsSwissPairs());
    Event().result.SectionFilter = 2;
    Score();
    QStringList numbers;
    // The text looked for also occurs in the NS_ and EW_ tags, so the list holds the participants
    // first and then the pairs on the traveller lines. A pair of section A in either place would
    // be noticed.
    for (const QString& line : ReportLines())
        if (line.contains("PAIR_NUMBER>"))
            numbers << line.trimmed();
    EXPECT_EQ(numbers.join(" ").toStdString(),
              "<PAIR_NUMBER>5</PAIR_NUMBER> <PAIR_NUMBER>6</PAIR_NUMBER> <PAIR_NUMBER>7</PAIR_NUMBER> "
              "<PAIR_NUMBER>8</PAIR_NUMBER> <NS_PAIR_NUMBER>5</NS_PAIR_NUMBER> <EW_PAIR_NUMBER>6</EW_PAIR_NUMBER> "
              "<NS_PAIR_NUMBER>7</NS_PAIR_NUMBER> <EW_PAIR_NUMBER>8</EW_PAIR_NUMBER>");
    EXPECT_EQ(DtdProblems(Report()), "");
}

}  // namespace qm

namespace qm {

// Two teams of two pairs meet in each of two sessions; each member has a quarter of a
// point for session 1, half a point for session 2 and a point for the event. Each
// session's element carries that session's points, the last also the event's, so the
// sessions add up to the team's 1.75 (175 hundredths under the EBU), as a pair's do.
TEST_F(P2PTest, TeamsOfTwoSessionsCarryEachSessionsMasterPointsOnce)
{
    // The two sessions have the same teams, seating and scores, so what distinguishes the session
    // elements in this test is the master points.
    cCompetition& c = Event().competition;
    c.SetFormat(false, false, 2, 2);
    const auto match = [&](int session) {
        auto movement = std::make_shared<FakeMovement>(
            QStringLiteral("Match"), std::vector<FakeSeating>{{1, 1, 1, 4, 1, 2}, {2, 1, 3, 2, 1, 2}});
        movement->competition = &c;
        movement->matchPlay = true;
        movement->pairsPerTeam = 2;
        movement->boxForTables = 1;
        c.SetMovement(1, session, movement);
    };
    match(1);
    SessionPtr second;
    c.AddSession(second);
    match(2);
    cResult& result = Event().result;
    result.SetScoring(ScoringMethod::kImps);
    result.SetIMPCalculationMethod(5);
    for (const int session : {1, 2}) {
        Add(1, 1, 4, 420, session);
        Add(1, 3, 2, 170, session);
        Add(2, 1, 4, -100, session);
        Add(2, 3, 2, -100, session);
    }
    for (const int session : {1, 2}) {
        result.SetCurrentSession(session);
        Score();
    }
    result.MasterPointsLevel = 3;
    result.DefaultMasterPointsColour = 1;
    c.GoverningBodyAcronym = QStringLiteral("EBU");
    for (const int session : {1, 2})
        c.SetValidMasterPointsIn(session, 1, true);
    // Session number 0 stands for an award of the whole event. The session is part of the key, so
    // a member's three awards are stored side by side: 0.25 + 0.5 + 1 = 1.75.
    for (int pair = 1; pair <= 4; ++pair)
        for (const auto& [session, points] : std::vector<std::pair<int, double>>{{1, 0.25}, {2, 0.5}, {0, 1.0}}) {
            auto award = std::make_shared<cMasterPointAward>();
            award->Points = points;
            award->Colour = 1;
            award->SessionNo = session;
            result.GetCompetitor(pair, false)->MasterPointAwards.add(NumberKey(session, 1), award);
        }
    P2PInfoSources sources;
    sources.registry = &program.registry;
    sources.competition = &c;
    info.Initialise(sources, true, false, QString(), false);
    const QStringList lines = ReportLines();
    // Gathers the award lines between a session's opening and closing tags. If the session is not
    // found, the start is -1, the loop does not run and the comparison fails on missing lines.
    const auto pointsOfSession = [&](int session) {
        QStringList points;
        const qsizetype from = lines.indexOf(QStringLiteral("  <SESSION SESSION_ID=\"%1\">").arg(session));
        for (qsizetype at = from; at >= 0 && at < lines.size() && lines[at] != "  </SESSION>"; ++at)
            if (lines[at].contains("<MASTER_POINTS_AWARDED>"))
                points << lines[at].trimmed();
        return points.join(" ");
    };
    // A quarter point is 25 hundredths, and it is expected once for each of the two teams, not
    // added up over the pairs of the team.
    EXPECT_EQ(pointsOfSession(1),
              "<MASTER_POINTS_AWARDED>25</MASTER_POINTS_AWARDED> "
              "<MASTER_POINTS_AWARDED>25</MASTER_POINTS_AWARDED>")
        << "session 1 carries its own quarter point, team by team";
    // The session's 0.5 and the event's 1 make 150 hundredths. Together with the 25 of session 1
    // that is the 175 of a team, with the event's point counted once.
    EXPECT_EQ(pointsOfSession(2),
              "<MASTER_POINTS_AWARDED>150</MASTER_POINTS_AWARDED> "
              "<MASTER_POINTS_AWARDED>150</MASTER_POINTS_AWARDED>")
        << "the last session carries its own half point and the event's point";
    EXPECT_EQ(DtdProblems(Report()), "");
}

}  // namespace qm
