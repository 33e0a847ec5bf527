// The files written for the app, byte for byte: the event, names, competitors, hands,
// board results, ranking and competition state.
#include "tests/wireless/TrickpostFixture.h"

#include "program/foundation/ScoreCodes.h"
#include "wirelessdb/HandRecords.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

namespace qm {
namespace {

QByteArray TrickpostGolden(const char* name)
{
    QFile file(qEnvironmentVariable("QUILLMARK_SOURCE_DIR") + QStringLiteral("/tests/wireless/golden/")
               + QLatin1StringView(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TrickpostEventTest : public TrickpostTest {
protected:
    // Two tables of two rounds a session; table 1 shares its boards in round 2.
    void twoTables(FakeTrickpostMovement& m, int firstPair)
    {
        using Round = FakeTrickpostMovement::Round;
        m.tables[1] = {Round{firstPair, firstPair + 1, 0, 0, QStringLiteral("1-3"), false},
                       Round{firstPair, firstPair + 2, 0, 0, QStringLiteral("4-6"), true}};
        m.tables[2] = {Round{firstPair + 2, firstPair + 3, 0, 0, QStringLiteral("4-6"), false},
                       Round{firstPair + 1, firstPair + 3, 0, 0, QStringLiteral("1-2, 7"), false}};
    }
    FakeTrickpostMovement second;
};

TEST_F(TrickpostEventTest, TheEventFileGivesTablesRoundsAndOwners)
{
    link->CreateSection(1, 2);
    host.name = QStringLiteral("Ben & Jerry's <Cup>");
    host.session = 2;
    host.scoring = ScoringMethod::kImps;
    host.impMethod = 5;
    second.name = QStringLiteral("Howell & Co");
    second.boardMoves[1] = QStringLiteral("Move <down>");
    twoTables(movement, 1);
    twoTables(second, 5);
    host.movements[{1, 2}] = &second;
    link->LogOnTableEx(1, 1, true, QStringLiteral("DEV-1"));
    trickpost.Initialise(QStringLiteral("3.2.1"));
    trickpost.StartInterface(eventPath(), folder(), false, false);
    trickpost.SetEventOptions(TrickpostEventOptions{true, true, false, false, true, QStringLiteral("1234"), false, 2});
    trickpost.WriteInfoFile(host.date, host.name);

    EXPECT_EQ(bytes(QStringLiteral("tpInfo.xml")), TrickpostGolden("tpInfo.xml"));
    EXPECT_FALSE(bytes(QStringLiteral("tpInfo.xml")).contains("Jerry'"));
    ASSERT_TRUE(trickpost.CopyTableOwners());
    EXPECT_EQ(trickpost.CopyTableOwners()->size(), 2u);
    EXPECT_FALSE(trickpost.HaveTableOwnersChanged(trickpost.CopyTableOwners()));
    link->LogOnTableEx(1, 2, true, QStringLiteral("DEV-2"));
    EXPECT_TRUE(trickpost.HaveTableOwnersChanged(trickpost.CopyTableOwners()));
    EXPECT_TRUE(trickpost.HaveTableOwnersChanged(std::nullopt));
}

TEST_F(TrickpostEventTest, EventKindAndScoringAttributes)
{
    const struct {
        ScoringMethod scoring;
        int method;
        bool individual, teams, swiss, last;
        const char* expected;
    } cases[] = {
        {ScoringMethod::kImps, 5, false, false, false, false,
         R"(ivn="3" type="Pairs" winners="2" scoring="head2head" swiss="N")"},
        {ScoringMethod::kImps, 1, false, false, false, false,
         R"(ivn="2" type="Pairs" winners="2" scoring="crossimp" swiss="N")"},
        {ScoringMethod::kImps, 4, false, true, false, false,
         R"(ivn="2" type="Teams" winners="1" scoring="impvmedian" swiss="N")"},
        {ScoringMethod::kImps, 2, true, false, false, false,
         R"(ivn="2" type="Individual" winners="1" scoring="impvmean" swiss="N")"},
        {ScoringMethod::kAggregate, 5, false, false, true, false,
         R"(ivn="2" type="Pairs" winners="1" scoring="MP" swiss="Y")"},
        {ScoringMethod::kMatchPoints, 0, false, false, true, true,
         R"(ivn="2" type="Pairs" winners="1" scoring="MP" swiss="L")"},
    };
    seatTables(1);
    start();
    for (const auto& c : cases) {
        host.scoring = c.scoring;
        host.impMethod = c.method;
        host.individual = c.individual;
        host.teams = c.teams;
        host.swiss = c.swiss;
        host.swissLastRound = c.last;
        trickpost.WriteInfoFile(host.date, host.name);
        EXPECT_TRUE(bytes(QStringLiteral("tpInfo.xml")).contains(c.expected)) << c.expected;
    }
    host.swiss = false;
    host.forcedMitchell = true;
    host.individual = host.teams = false;
    trickpost.WriteInfoFile(host.date, host.name);
    EXPECT_TRUE(bytes(QStringLiteral("tpInfo.xml")).contains(R"(winners="2")"));
}

TEST_F(TrickpostEventTest, RoundsCountOnAcrossSessions)
{
    link->CreateSection(1, 1);
    std::vector<FakeTrickpostMovement> sessions(3);
    for (int s = 0; s < 3; ++s) {
        for (int r = 0; r < 7; ++r)
            sessions[s].tables[1].push_back(FakeTrickpostMovement::Round{1, 2, 0, 0, QStringLiteral("1"), r == 0});
        host.movements[{1, s + 1}] = &sessions[s];
    }
    host.session = 3;
    start();
    const QString text = QString::fromLatin1(bytes(QStringLiteral("tpInfo.xml")));
    QStringList numbers;
    for (const auto& m :
         QRegularExpression(QStringLiteral("<round number=\"(\\d+)\" boowarning=\"(.)\">")).globalMatch(text))
        numbers << m.captured(1) + m.captured(2);
    QStringList expected;
    for (int r = 1; r <= 21; ++r)
        expected << QString::number(r) + ((r - 1) % 7 == 0 ? u'n' : u'y');
    EXPECT_EQ(numbers, expected);

    // A session without a movement moves nothing on.
    host.movements.erase({1, 2});
    trickpost.WriteInfoFile(host.date, host.name);
    EXPECT_EQ(QString::fromLatin1(bytes(QStringLiteral("tpInfo.xml"))).count(QStringLiteral("<round ")), 14);
    EXPECT_TRUE(bytes(QStringLiteral("tpInfo.xml")).contains("<round number=\"14\""));
}

TEST_F(TrickpostEventTest, BoardOrderWarningOptions)
{
    seatTables(1);
    movement.tables[1][0].shared = true;
    start();
    for (int option : {0, 1, 2}) {
        TrickpostEventOptions options;
        options.booWarning = option;
        trickpost.SetEventOptions(options);
        trickpost.WriteInfoFile(host.date, host.name);
        EXPECT_TRUE(bytes(QStringLiteral("tpInfo.xml")).contains(option == 1 ? "boowarning=\"y\"" : "boowarning=\"n\""))
            << option;
    }
}

TEST_F(TrickpostEventTest, OldAuditFilesGoWhenTheEventFileIsWritten)
{
    seatTables(1);
    for (const char* name : {"audit_Old.txt", "audit_New.txt"})
        QFile(dir.filePath(QLatin1StringView(name))).open(QIODevice::WriteOnly);
    QFile old(dir.filePath(QStringLiteral("audit_Old.txt")));
    old.open(QIODevice::ReadWrite);
    old.setFileTime(clock.now().addDays(-15), QFileDevice::FileModificationTime);
    old.close();
    QFile recent(dir.filePath(QStringLiteral("audit_New.txt")));
    recent.open(QIODevice::ReadWrite);
    recent.setFileTime(clock.now().addDays(-3), QFileDevice::FileModificationTime);
    recent.close();
    start();
    EXPECT_FALSE(app.exists(QStringLiteral("audit_Old.txt")));
    EXPECT_TRUE(app.exists(QStringLiteral("audit_New.txt")));
    EXPECT_EQ(trickpost.AuditFilePath(), dir.filePath(QStringLiteral("audit_SpringPairs010225.txt")));
}

using TrickpostNamesTest = TrickpostEventTest;

TEST_F(TrickpostNamesTest, NamesAreEscapedTwiceInElementContent)
{
    seatTables(1);
    host.membership.SetClubName(QStringLiteral("Bath & District"));
    host.membership.Add(12, QStringLiteral("Brontë & Co"), QStringLiteral("4411"));
    host.membership.Add(13, QStringLiteral("Ann <Lee> Zee"));
    host.membership.Add(14, QStringLiteral("Zoë Zoo"), QStringLiteral("7788"));
    start();
    trickpost.WriteNamesFiles(true, false);
    EXPECT_EQ(bytes(QStringLiteral("tpNames.xml")),
              QByteArray("<?xml version=\"1.0\"?>\r\n"
                         "<club name=\"Bath & District\">\r\n"
                         "\t<member number=\"12\" ebu=\"4411\">Bront&amp;euml; &amp;amp; Co</member>\r\n"
                         "\t<member number=\"13\" ebu=\"\">Ann &amp;lt;Lee&amp;gt; Zee</member>\r\n"
                         "\t<member number=\"14\" ebu=\"7788\">Zo&amp;euml; Zoo</member>\r\n"
                         "</club>\r\n"));
    EXPECT_EQ(bytes(QStringLiteral("tpEBUNames.xml")),
              QByteArray("<?xml version=\"1.0\"?>\r\n"
                         "<club name=\"EBU members\">\r\n"
                         "\t<member ebu=\"4411\">Bront&amp;euml; &amp;amp; Co</member>\r\n"
                         "\t<member ebu=\"7788\">Zo&amp;euml; Zoo</member>\r\n"
                         "</club>\r\n"));

    // The club list goes once a run.
    QFile::remove(dir.filePath(QStringLiteral("tpNames.xml")));
    trickpost.WriteNamesFiles(false, false);
    EXPECT_FALSE(app.exists(QStringLiteral("tpNames.xml")));
}

TEST_F(TrickpostNamesTest, AClubListThatKeepsFailingIsShownAtTheNinthFailureAndNotTriedAgain)
{
    seatTables(1);
    start();
    disk.failRenamesTo[QStringLiteral("tpNames.xml")] = 1000;
    disk.failWith = TrickpostFolder::RenameResult::kOther;
    trickpost.WriteNamesFiles(false, false);
    for (int tick = 2; tick <= 8; ++tick)
        trickpost.CheckIfNeedToRetryMovement();
    EXPECT_TRUE(host.shown.isEmpty());
    EXPECT_EQ(trickpost.ClubListRetryCount(), 8);
    trickpost.CheckIfNeedToRetryMovement();
    EXPECT_EQ(host.shown, QStringList{QStringLiteral("Failed to export Club Membership List")});
    EXPECT_EQ(trickpost.ClubListRetryCount(), 0);
    const int renames = disk.failRenamesTo[QStringLiteral("tpNames.xml")];
    trickpost.CheckIfNeedToRetryMovement();
    EXPECT_EQ(disk.failRenamesTo[QStringLiteral("tpNames.xml")], renames);  // no more tries
}

TEST_F(TrickpostNamesTest, CompetitorsOfAForcedMitchell)
{
    link->CreateSection(2, 1);
    FakeTrickpostMovement sectionB;
    sectionB.forcedMitchell = true;
    sectionB.tables[1] = {FakeTrickpostMovement::Round{1001, 1003, 0, 0, QStringLiteral("1"), false}};
    sectionB.competitors = {{1001, false}, {1003, true}};
    host.movements[{2, 1}] = &sectionB;
    host.sections = 2;
    host.forcedMitchell = true;
    host.competitors[{1001, false}] = {TrickpostPlayer{12, QStringLiteral("4411"), QStringLiteral("Brontë & Co")},
                                       TrickpostPlayer{-1, QStringLiteral("0"), QStringLiteral("Guest")}};
    seatTables(1);
    start();
    trickpost.WriteCompetitorsFile();
    EXPECT_EQ(bytes(QStringLiteral("tpComps.xml")),
              QByteArray("<?xml version=\"1.0\"?>\r\n"
                         "<competitors compid=\"SpringPairs010225\">\r\n"
                         "\t<section number=\"1\">\r\n"
                         "\t</section>\r\n"
                         "\t<section number=\"2\">\r\n"
                         "\t\t<comp number=\"1001\" p=\"1\" clubno=\"12\" ebu=\"4411\" ew=\"n\">Bront&amp;euml; "
                         "&amp;amp; Co</comp>\r\n"
                         "\t\t<comp number=\"1001\" p=\"2\" clubno=\"-1\" ebu=\"0\" ew=\"n\">Guest</comp>\r\n"
                         "\t\t<comp number=\"1003\" p=\"1\" clubno=\"-1\" ebu=\"0\" ew=\"y\"/>\r\n"
                         "\t\t<comp number=\"1003\" p=\"2\" clubno=\"-1\" ebu=\"0\" ew=\"y\"/>\r\n"
                         "\t</section>\r\n"
                         "</competitors>\r\n"));
}

TEST_F(TrickpostNamesTest, TeamsAndIndividualCompetitors)
{
    seatTables(1);
    movement.competitors = {{3, false}};
    host.teamOf[3] = 7;
    host.teams = true;
    start();
    trickpost.WriteCompetitorsFile();
    EXPECT_TRUE(bytes(QStringLiteral("tpComps.xml"))
                    .contains("<comp number=\"3\" team=\"7\" p=\"2\" clubno=\"-1\" ebu=\"0\"/>"));
    host.teams = false;
    host.individual = true;
    trickpost.WriteCompetitorsFile();
    EXPECT_EQ(bytes(QStringLiteral("tpComps.xml")).count("<comp "), 1);
}

TEST_F(TrickpostNamesTest, ADeletedCompetitorsFileComesBackAtTheNextTick)
{
    seatTables(1);
    start();
    trickpost.WriteCompetitorsFile();
    ASSERT_TRUE(app.exists(QStringLiteral("tpComps.xml")));
    QFile::remove(dir.filePath(QStringLiteral("tpComps.xml")));
    trickpost.Poll();
    EXPECT_TRUE(app.exists(QStringLiteral("tpComps.xml")));
    EXPECT_TRUE(dailyLog().contains(QStringLiteral("tpComps.xml not found - recreating it.")));
}

TEST_F(TrickpostNamesTest, ASessionStartWritesEveryFile)
{
    seatTables(1);
    cBoard& board = boards.board(1);
    host.boards = {&board};
    host.nsList = std::vector<cRankingListStrings>{};
    bmHandRecords hands;
    hands.newBoard(1);
    hands.WriteToDatabase(*link);
    trickpost.Initialise(QStringLiteral("3.2.1"));
    trickpost.StartInterface(eventPath(), folder(), false, false);
    trickpost.SetCompetitionID(host.date, host.name);
    TrickpostEventOptions options;
    options.inputLead = options.validateLead = true;
    trickpost.SetEventOptions(options);
    trickpost.WriteSessionStartFiles(true);
    for (const char* name : {"tpNames.xml", "tpEBUNames.xml", "tpInfo.xml", "tpCompState.xml", "tpComps.xml",
                             "tpResults-1.xml", "tpRanking.xml", "tpHands.xml"})
        EXPECT_TRUE(app.exists(QLatin1StringView(name))) << name;
    EXPECT_TRUE(board.IsPublished());

    // Without validated leads there is no hands file.
    QFile::remove(dir.filePath(QStringLiteral("tpHands.xml")));
    trickpost.SetEventOptions(TrickpostEventOptions{});
    trickpost.WriteSessionStartFiles(false);
    EXPECT_FALSE(app.exists(QStringLiteral("tpHands.xml")));
}

TEST_F(TrickpostNamesTest, HandRecords)
{
    seatTables(1);
    start();
    bmHandRecords hands;
    bmDeal& deal = hands.newBoard(4);
    deal.NorthHand().SetSpadeHolding(QStringLiteral("AKQ"));
    deal.NorthHand().SetHeartHolding(QStringLiteral("T98"));
    deal.NorthHand().SetDiamondHolding(QStringLiteral("7654"));
    deal.NorthHand().SetClubHolding(QStringLiteral("32"));
    trickpost.WriteHandsFile(hands);
    EXPECT_EQ(bytes(QStringLiteral("tpHands.xml")), TrickpostGolden("tpHands.xml"));
}

class TrickpostResultsTest : public TrickpostEventTest {
protected:
    static constexpr std::array<qint16, 4> kPlayed{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};
    static void Add(cBoard& board, int ns, int ew, qint16 nsScore, const char* contract,
                    std::array<qint16, 4> awards = kPlayed, const char* lead = "")
    {
        ASSERT_EQ(board.AddScore(ns, ew, nsScore, QLatin1StringView(contract), awards, true, 0, 0, 0,
                                 QLatin1StringView(lead)),
                  boardcode::kStored);
    }
};

TEST_F(TrickpostResultsTest, BoardResultLines)
{
    seatTables(1);
    cBoard& board = boards.board(7, 2);
    Add(board, 3, 5, nsscore::kAwarded, "",
        {award::kAveragePlus, award::kAverageMinus, award::kPlayed, award::kPlayed});
    Add(board, 1, 2, -420, "4Sx", kPlayed, "s10");
    Add(board, 4, 6, nsscore::kNotPlayed, "X");
    host.boards = {&board};
    start();
    trickpost.WriteUnpublishedBoardResults();
    EXPECT_EQ(bytes(QStringLiteral("tpResults-B:7.xml")),
              QByteArray("<?xml version=\"1.0\"?>\r\n"
                         "<board number=\"7\" compid=\"SpringPairs010225\">\r\n"
                         "\t<result ns=\"3\"  ew=\"5\" contract=\"Awarded\" awardns=\"A+\" awardew=\"A-\" />\r\n"
                         "\t<result ns=\"1\"  ew=\"2\" contract=\"4S*\" lead=\"TS\" score=\"-420\"/>\r\n"
                         "\t<result ns=\"4\"  ew=\"6\" contract=\"X\" score=\"-\"/>\r\n"
                         "</board>\r\n"));
    EXPECT_TRUE(board.IsPublished());
}

TEST_F(TrickpostResultsTest, AFailedBoardStaysUnpublishedAndIsReported)
{
    seatTables(1);
    cBoard& one = boards.board(1);
    cBoard& two = boards.board(2);
    host.boards = {&one, &two};
    start();
    disk.failRenamesTo[QStringLiteral("tpResults-1.xml")] = 1000;
    trickpost.WriteUnpublishedBoardResults();
    EXPECT_FALSE(one.IsPublished());
    EXPECT_TRUE(two.IsPublished());
    ASSERT_EQ(host.shown, QStringList{QStringLiteral("Errors reported writing board result files")});
    // Three tries of the rename, then eight more of it, each logged.
    EXPECT_EQ(disk.failRenamesTo[QStringLiteral("tpResults-1.xml")], 1000 - 27);
    EXPECT_EQ(dailyLog().count(QStringLiteral("Error: Board 1: -2147221504 Permission denied")), 8);
}

TEST_F(TrickpostResultsTest, RankingFile)
{
    seatTables(1);
    host.toCome = 12;
    host.nsList = std::vector<cRankingListStrings>{
        {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("62.50"), QStringLiteral("Brontë & Co")}};
    host.ewList = std::vector<cRankingListStrings>{};
    start();
    trickpost.WriteRankingFile();
    EXPECT_EQ(bytes(QStringLiteral("tpRanking.xml")),
              QByteArray("<?xml version=\"1.0\"?>\r\n"
                         "<rankings compid=\"SpringPairs010225\" waitingfor = \"12\" >\r\n"
                         "\t<ns>\r\n"
                         "\t\t<rank place=\"1\" comp=\"3\" score=\"62.50\" names=\"Bront&euml; &amp; Co\" >\r\n"
                         "Bront&euml; &amp; Co</rank>\r\n"
                         "\t</ns>\r\n"
                         "\t<ew>\r\n"
                         "\t</ew>\r\n"
                         "</rankings>\r\n"));
    host.ewList.reset();
    trickpost.WriteRankingFile();
    EXPECT_FALSE(bytes(QStringLiteral("tpRanking.xml")).contains("<ew>"));
    // Without a North-South list the old file stays.
    host.nsList.reset();
    host.toCome = 3;
    trickpost.WriteRankingFile();
    EXPECT_TRUE(bytes(QStringLiteral("tpRanking.xml")).contains("waitingfor = \"12\""));
}

TEST_F(TrickpostResultsTest, StateFileCountsRoundsAcrossSessions)
{
    link->CreateSection(1, 1);
    FakeTrickpostMovement first;
    for (int r = 0; r < 6; ++r)
        first.tables[1].push_back(FakeTrickpostMovement::Round{1, 2, 0, 0, QStringLiteral("1"), false});
    movement.tables[1] = first.tables[1];
    movement.firstIncomplete[1] = 3;
    host.movements[{1, 1}] = &first;
    host.movements[{1, 2}] = &movement;
    host.session = 2;
    start();
    trickpost.WriteCompetitionStateFile(false);
    EXPECT_EQ(bytes(QStringLiteral("tpCompState.xml")), QByteArray("<?xml version=\"1.0\"?>\r\n"
                                                                   "<compstate compid=\"SpringPairs010225\">\r\n"
                                                                   "\t<section number=\"1\">\r\n"
                                                                   "\t\t<table number=\"1\" nextround=\"9\"/>\r\n"
                                                                   "\t</section>\r\n"
                                                                   "</compstate>\r\n"));
    EXPECT_FALSE(trickpost.CompetitionStateChanged());
    QFile::remove(dir.filePath(QStringLiteral("tpCompState.xml")));
    trickpost.WriteCompetitionStateFile(true);
    EXPECT_FALSE(app.exists(QStringLiteral("tpCompState.xml")));
    trickpost.SetCompetitionStateChanged();
    trickpost.WriteCompetitionStateFile(true);
    EXPECT_TRUE(app.exists(QStringLiteral("tpCompState.xml")));
}

}  // namespace
}  // namespace qm
