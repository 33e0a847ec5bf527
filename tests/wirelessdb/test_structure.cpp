// The structure check: a new database reaches the current design in one check, an
// up-to-date one is left alone, an older one gets what it lacks.
#include "platform/Error.h"
#include "tests/wirelessdb/WirelessFixture.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <algorithm>

namespace qm {
namespace {

// Every table and column the check makes sure of.
const std::pair<const char*, const char*> kDesign[] = {
    {"Settings",
     "QZdbDesignVn RepeatResults LeadCard BM2ValidateLeadCard ScorePoints ShowPercentage MemberNumbers "
     "AutoShutDownBPC BM2PINcode BM2ConfirmNP BM2RemainingBoards BM2NextSeatings BM2ScoreRecap "
     "BM2ScoreCorrection BM2AutoBoardNumber BM2ResultsOverview BM2ShowPlayerNames BM2Ranking"},
    {"ReceivedData", "ExternalUpdate"},
    {"PlayerNumbers", "Name Updated TimeLog"},
    {"PlayerNames", "ID Name strID"},
    {"Tables", "UpdateFromRound ownerGUID"},
    {"RoundData", "South West CustomBoards BoxNo RealNS RealEW RealS RealW"},
    {"ZelCompetitionDetails", "ForcedMitchell UniqueCompetitorNumbers Individual PairsPerTeam NumberOfTeams"},
    {"ZelMovementInfo",
     "Section Session Name ForcedMitchell MissingPairs MissingRounds PairsPerTeam SkipRound "
     "ArrowRounds Flags BoardsPerSet SetsInStanza1 bpsStanza2 BoardSetGroups CompNoMap "
     "BoardSetsPerRound"},
    {"ZelMovementInstructions",
     "Section Session TableNo NSMovementInstructions EWMovementInstructions "
     "BoardMovementInstructions SMovementInstructions WMovementInstructions"},
    {"ZelSession", "Session Section NumberOfRounds"},
};

// The tests read structure and contents straight from the file with SQL, and use the trace lines
// to tell whether a check was made or skipped. The check runs when an object is created on a file,
// so creating one is the action under test.
class StructureTest : public WirelessTest {
protected:
    // The design number stored in the file. In these tests 3 is current, and a lower number makes
    // the next object on the file run the check.
    int version(const QString& path)
    {
        return Scalar(path, QStringLiteral("SELECT QZdbDesignVn FROM Settings")).toInt();
    }
    // A checked database turned back into an older file: version 2, RoundData without
    // RealW and holding three rows.
    void makeVersion2(const QString& path)
    {
        // The object is not kept; it is gone before the file is changed below.
        primed(path);
        // The rows are inserted after the column is dropped, so they are real old rows, and a test
        // can see what value they get when it comes back. The version is lowered too, since with 3
        // the file would count as up to date and be left alone.
        Exec(path, {QStringLiteral("ALTER TABLE RoundData DROP COLUMN RealW"),
                    QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round) VALUES (1, 1, 1)"),
                    QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round) VALUES (1, 2, 1)"),
                    QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round) VALUES (1, 1, 2)"),
                    QStringLiteral("UPDATE Settings SET QZdbDesignVn = 2")});
        // Makes sure the column is really gone, or the tests would pass without any repair. The
        // assertion returns from this helper only; the calling test goes on.
        ASSERT_FALSE(Columns(path, QStringLiteral("RoundData")).contains(QStringLiteral("RealW")));
    }
};

TEST_F(StructureTest, NewDatabaseReachesTheDesignInOneCheck)
{
    primed(eventPath());
    int entries = 0;
    for (const auto& [table, columns] : kDesign) {
        const QStringList present = Columns(eventPath(), QString::fromLatin1(table));
        // The names are split at single spaces, and compared without regard to case because SQLite
        // treats column names that way.
        for (const QString& column : QString::fromLatin1(columns).split(u' ')) {
            ++entries;
            EXPECT_TRUE(present.contains(column, Qt::CaseInsensitive)) << table << "." << column.toStdString();
        }
    }
    // Guards the list itself: 18 + 1 + 3 + 3 + 2 + 8 + 5 + 16 + 8 + 3 = 67. If the space at the
    // end of a piece of a string were lost, two names would run together and the count would fall.
    EXPECT_EQ(entries, 67);
    // One Settings row with the current version and the starting values of the options. A second
    // row would fail the comparison too.
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT QZdbDesignVn, ShowResults, ShowPercentage, AutoShutDownBPC, "
                                               "BM2Ranking, BM2PINcode, BM2ConfirmNP, RepeatResults FROM Settings")),
              (QList<QVariantList>{{3, 1, 1, 1, 0, QStringLiteral("9153"), 1, 0}}));
    // Priming also registers this computer, under ID 1.
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT ID, Computer FROM Clients")),
              (QList<QVariantList>{{1, QStringLiteral("SCORING-PC")}}));
    EXPECT_TRUE(traceLines().contains(QStringLiteral("Checking database tables")));
    EXPECT_FALSE(traceLines().contains(QStringLiteral("Some fields not created. Not updating version no.")));
}

TEST_F(StructureTest, UpToDateDatabaseIsLeftAlone)
{
    primed(eventPath());
    const QString schema = Schema(eventPath());
    // Priming has already traced checks of its own, so the count before is compared with the count
    // after, and not with 0.
    const int checks = traceLines().count(QStringLiteral("Checking database tables"));
    auto second = objectOn(eventPath());
    EXPECT_EQ(Schema(eventPath()), schema);
    EXPECT_EQ(traceLines().count(QStringLiteral("Checking database tables")), checks);
    EXPECT_EQ(traceLines().back(), QStringLiteral("Database tables already up to date"));
    // Opening the file again adds no second settings row and no second client.
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM Settings")).toInt(), 1);
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM Clients")).toInt(), 1);
    EXPECT_EQ(second->ComputerID(), 1);
}

TEST_F(StructureTest, OlderDatabaseGetsTheMissingColumn)
{
    makeVersion2(eventPath());
    auto object = objectOn(eventPath());
    // The three rows are older than the column, and each must read 0 in it.
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT RealW FROM RoundData")), (QList<QVariantList>{{0}, {0}, {0}}));
    EXPECT_EQ(version(eventPath()), 3);
}

TEST_F(StructureTest, ColumnThatCannotBeAddedKeepsTheVersion)
{
    makeVersion2(eventPath());
    // PlayerNumbers as a view: no column can be added to it.
    Exec(eventPath(),
         {QStringLiteral("DROP TABLE PlayerNumbers"),
          QStringLiteral("CREATE VIEW PlayerNumbers AS SELECT 1 AS Section, 1 AS \"Table\", 'N' AS Direction")});
    // The failed column must not raise out of the creation; it is only traced.
    auto object = objectOn(eventPath());
    const QStringList lines = traceLines();
    // Only the start of the line is compared; what follows the colon is left open.
    const auto failed = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
        return line.startsWith(QStringLiteral("Failed to create field name in table PlayerNumbers: "));
    });
    EXPECT_NE(failed, lines.end()) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Some fields not created. Not updating version no.")));
    // The version stays at 2, so the file still counts as old and the next object would check it
    // again.
    EXPECT_EQ(version(eventPath()), 2);
    // One table that fails does not stop the others or undo them: RealW is added and filled with 0
    // all the same.
    EXPECT_TRUE(Columns(eventPath(), QStringLiteral("RoundData")).contains(QStringLiteral("RealW")));
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT RealW FROM RoundData")), (QList<QVariantList>{{0}, {0}, {0}}));
}

TEST_F(StructureTest, MissingFileIsNotCreated)
{
    const QString missing = at(QStringLiteral("Nothing here.bws"));
    std::unique_ptr<Tabulink> object;
    // SQLite normally creates a missing file when it opens one, so creating the object must
    // neither raise nor leave an empty file or a journal behind.
    EXPECT_NO_THROW(object = objectOn(missing));
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(missing + QStringLiteral("-journal")));
    // The ID is 1 although there is no file to register the computer in.
    EXPECT_EQ(object->ComputerID(), 1);
    EXPECT_FALSE(traceLines().contains(QStringLiteral("Checking database tables")));
    // The first member that needs the file says what is wrong.
    try {
        object->NumberOfSections();
        ADD_FAILURE() << "no file";
    } catch (const Error& e) {
        EXPECT_EQ(e.source(), QStringLiteral("cDatabase"));
        // The message must name the path, so that the user can see which file was looked for.
        EXPECT_TRUE(e.description().contains(missing));
    }
    // Looked at again, because the failed call did try to use the file and might have made it.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

}  // namespace
}  // namespace qm
