// The rows the table terminals and other programs write into the wireless scoring
// database, as the poll, a resume and the progress window read them: results, seat
// entries, round progress, hand records, terminal settings, competitors, table owners
// and sessions. One sound database (two sections, their movement and a hand record)
// is opened once per process; each input changes its rows inside a transaction
// (WirelessFuzz.h), the readers run, and the transaction is rolled back, so every
// input starts from the same rows without a file being written.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/WirelessFuzz.h"

#include "platform/Settings.h"
#include "wirelessdb/HandRecords.h"
#include "wirelessdb/ResultData.h"
#include "wirelessdb/Tabulink.h"

#include <QDir>

#include <algorithm>

namespace qm::fuzz {
namespace {

const FixedClock kWirelessreadsClock(QDateTime(QDate(2015, 6, 2), QTime(19, 30, 0)));

void WirelessreadsMovement(Tabulink& link)
{
    WriteTwoSectionMitchell(link, true);
    bmHandRecords hands;
    bmDeal& deal = hands.newBoard(1, 1);
    deal.NorthHand().SetSpadeHolding(QStringLiteral("AKQ"));
    deal.SouthHand().SetHeartHolding(QStringLiteral("JT9"));
    hands.WriteToDatabase(link);
}

// The link to the sound database, open for the whole process. It is never destroyed:
// Qt's database statics may be gone before a static of ours at exit.
Tabulink& WirelessreadsLink()
{
    static Tabulink* const link = [] {
        const QString folder = ScratchPath(QStringLiteral("wirelessreads"));
        QDir().mkpath(folder);
        auto* settings = new SettingsStore;
        settings->setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kFolderValue, folder);
        settings->setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kNameValue,
                            QStringLiteral("reads.bws"));
        auto* made =
            new Tabulink(TabulinkEnvironment{*settings, kWirelessreadsClock, nullptr, QStringLiteral("FUZZ-PC"), 50});
        made->PrimeDatabase();
        WirelessreadsMovement(*made);
        made->createHandRecordTable();
        return made;
    }();
    return *link;
}

const QStringList& WirelessreadsTables(cDatabase& db)
{
    static const QStringList tables = [&db] {
        QStringList names;
        for (Recordset rs = db.OpenRecordset(QStringLiteral(
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name"));
             !rs.AtEnd(); rs.MoveNext())
            names << rs.Value(QStringLiteral("name")).toString();
        return names;
    }();
    return tables;
}

void ReadResults(Tabulink& link)
{
    Guarded([&] {
        for (const ResultData& row : link.ResultsReceived())
            Require(row.RowID() > 0, "a result row read back without its ID");
    });
    Guarded([&] { link.GetAllBoards(); });
    for (qint16 board = 0; board <= 4; ++board) {
        Guarded([&] { link.GetBoardResults(1, board, 0, 0); });
        Guarded([&] { link.FindResult(1, board, 1, 1, 4); });
    }
    Guarded([&] {
        for (int i = 0; i < 8 && link.GetResult(); ++i) {
        }
    });
}

void ReadProgress(Tabulink& link)
{
    Guarded([&] { link.getCompetitionState(); });
    Guarded([&] { link.AllResultsReceived(); });
    for (qint16 section = 1; section <= 2; ++section) {
        Guarded([&] { link.AllResultsReceivedForSection(section); });
        for (qint16 table = 1; table <= 3; ++table) {
            Guarded([&] { link.GetRoundInfo(section, table); });
            Guarded([&] { link.GetRoundInfoEx(section, 1, table); });
            Guarded([&] { link.FirstIncompleteRound(section, table, 1); });
            Guarded([&] { link.FirstUnscoredRound(section, table, 1); });
            Guarded([&] { link.ResultReceivedFor(section, table, 1, 1); });
            Guarded([&] { link.getLoggedOnPlayerNames(section, table); });
            Guarded([&] { link.getTableOwnerID(section, table); });
            Guarded([&] { link.getTableOwnerObject(section, table); });
            Guarded([&] { link.MembershipNumber(section, table, QStringLiteral("N")); });
        }
        Guarded([&] { link.LoggedOnTables(section); });
        Guarded([&] { link.GetCompetitorInfo(section, 1, false, false, false); });
        Guarded([&] { link.GetCompetitorInfo(section, 4, true, true, true); });
    }
}

void ReadPeople(Tabulink& link)
{
    int reported = 0;
    link.SetMembershipNumberInfo(
        [&reported](qint16, qint16, bool, bool, qint16, qint32, const QString&) { ++reported; });
    Guarded([&] { link.CheckPlayerNumbers(); });
    Guarded([&] { link.CompetitorList(); });
    Guarded([&] { link.GetPlayersSection(1); });
    Guarded([&] { link.getClubMembershipList(); });
    Guarded([&] {
        const std::vector<bmTableOwnership> owners = link.getTableOwnersList();
        Require(!link.haveTableOwnersChanged(owners), "the table owners changed between two reads");
    });
    Guarded([&] { link.getTableOwnedBy(QStringLiteral("{0}")); });
    Guarded([&] { link.getCountOfAndroidLogins(); });
}

void ReadSessions(Tabulink& link)
{
    Guarded([&] { link.getHandRecords(); });
    Guarded([&] { link.GetSettings(); });
    Guarded([&] { link.HighestSectionInRoundData(); });
    Guarded([&] { link.FirstSessionInDatabase(); });
    Guarded([&] { link.LastSessionInDatabase(); });
    for (qint16 section = 1; section <= 2; ++section) {
        link.SetSelectedSection(section);
        Guarded([&] {
            qint16 round = 0;
            link.GetSessionAndRound(2, round);
        });
        Guarded([&] { link.SessionNo(3); });
        Guarded([&] { link.BMRoundNumber(section, 1, 2); });
    }
}

}  // namespace

int FuzzWirelessReads(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        Tabulink& link = WirelessreadsLink();
        cDatabase& db = link.Database();
        cDatabase::Hold hold(db);
        cDatabase::Transaction changes(db);  // never committed: the rows go back as they were
        ChangeRows(db, WirelessreadsTables(db), data, size);
        ReadResults(link);
        ReadProgress(link);
        ReadPeople(link);
        ReadSessions(link);
    });
}

}  // namespace qm::fuzz
