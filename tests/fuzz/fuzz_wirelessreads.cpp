// The rows the table terminals and other programs write into the wireless scoring
// database, as the poll, a resume and the progress window read them: results, seat
// entries, round progress, hand records, terminal settings, competitors, table owners
// and sessions. One sound database (two sections, their movement and a hand record)
// is opened once per process; each input changes its rows inside a transaction
// (WirelessFuzz.h), the read the first byte chooses runs, and the transaction is rolled
// back, so every input starts from the same rows without a file being written.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/WirelessFuzz.h"

#include "wirelessdb/HandRecords.h"
#include "wirelessdb/ResultData.h"
#include "wirelessdb/Tabulink.h"

#include <algorithm>
#include <functional>
#include <vector>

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

// The link to the sound database, open for the whole process.
Tabulink& WirelessreadsLink()
{
    static Tabulink& link = []() -> Tabulink& {
        Tabulink& made =
            PrimedLinkForProcess(QStringLiteral("wirelessreads"), QStringLiteral("reads.bws"), kWirelessreadsClock);
        WirelessreadsMovement(made);
        made.createHandRecordTable();
        return made;
    }();
    return link;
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

using WirelessRead = std::function<void(Tabulink&)>;

void AddResultReads(std::vector<WirelessRead>& reads)
{
    // Another program may write any ID, 0 and below too: the rows are told apart and
    // marked by it, so each row is handed over once and the next read finds none.
    reads.emplace_back([](Tabulink& link) {
        QList<qint32> ids;
        for (const ResultData& row : link.ResultsReceived()) {
            Require(!ids.contains(row.RowID()), "two result rows read back with one ID");
            ids << row.RowID();
        }
        Require(link.ResultsReceived().isEmpty(), "a result row read back twice");
    });
    reads.emplace_back([](Tabulink& link) { link.GetAllBoards(); });
    for (qint16 board = 0; board <= 4; ++board) {
        reads.emplace_back([board](Tabulink& link) { link.GetBoardResults(1, board, 0, 0); });
        reads.emplace_back([board](Tabulink& link) { link.FindResult(1, board, 1, 1, 4); });
    }
    // The poll's road: what it reads and marks is not read again.
    reads.emplace_back([](Tabulink& link) {
        QList<qint64> marks;
        for (const ResultData& row : link.UnreadResults(marks, 8))
            marks << row.RowID();
        link.MarkResultsRead(marks);
        QList<qint64> again;
        for (const ResultData& row : link.UnreadResults(again, 8))
            Require(!marks.contains(row.RowID()), "a result row read again after it was marked");
        for (const qint64 id : std::as_const(again))
            Require(!marks.contains(id), "a row passed over again after it was marked");
    });
}

void AddProgressReads(std::vector<WirelessRead>& reads)
{
    reads.emplace_back([](Tabulink& link) { link.getCompetitionState(); });
    reads.emplace_back([](Tabulink& link) { link.AllResultsReceived(); });
    for (qint16 section = 1; section <= 2; ++section) {
        reads.emplace_back([section](Tabulink& link) { link.AllResultsReceivedForSection(section); });
        for (qint16 table = 1; table <= 3; ++table) {
            reads.emplace_back([section, table](Tabulink& link) { link.GetRoundInfo(section, table); });
            reads.emplace_back([section, table](Tabulink& link) { link.GetRoundInfoEx(section, 1, table); });
            reads.emplace_back([section, table](Tabulink& link) { link.FirstIncompleteRound(section, table, 1); });
            reads.emplace_back([section, table](Tabulink& link) { link.FirstUnscoredRound(section, table, 1); });
            reads.emplace_back([section, table](Tabulink& link) { link.ResultReceivedFor(section, table, 1, 1); });
            reads.emplace_back([section, table](Tabulink& link) { link.getLoggedOnPlayerNames(section, table); });
            reads.emplace_back([section, table](Tabulink& link) { link.getTableOwnerID(section, table); });
            reads.emplace_back([section, table](Tabulink& link) { link.getTableOwnerObject(section, table); });
            reads.emplace_back(
                [section, table](Tabulink& link) { link.MembershipNumber(section, table, QStringLiteral("N")); });
        }
        reads.emplace_back([section](Tabulink& link) { link.LoggedOnTables(section); });
        reads.emplace_back([section](Tabulink& link) { link.GetCompetitorInfo(section, 1, false, false, false); });
        reads.emplace_back([section](Tabulink& link) { link.GetCompetitorInfo(section, 4, true, true, true); });
    }
}

void AddPeopleReads(std::vector<WirelessRead>& reads)
{
    reads.emplace_back([](Tabulink& link) {
        int reported = 0;
        link.SetMembershipNumberInfo(
            [&reported](qint16, qint16, bool, bool, qint16, qint32, const QString&) { ++reported; });
        link.CheckPlayerNumbers();
    });
    reads.emplace_back([](Tabulink& link) { link.CompetitorList(); });
    reads.emplace_back([](Tabulink& link) { link.GetPlayersSection(1); });
    reads.emplace_back([](Tabulink& link) { link.getClubMembershipList(); });
    reads.emplace_back([](Tabulink& link) {
        const std::vector<bmTableOwnership> owners = link.getTableOwnersList();
        Require(!link.haveTableOwnersChanged(owners), "the table owners changed between two reads");
    });
    reads.emplace_back([](Tabulink& link) { link.getTableOwnedBy(QStringLiteral("{0}")); });
    reads.emplace_back([](Tabulink& link) { link.getCountOfAndroidLogins(); });
}

void AddSessionReads(std::vector<WirelessRead>& reads)
{
    reads.emplace_back([](Tabulink& link) { link.getHandRecords(); });
    reads.emplace_back([](Tabulink& link) { link.GetSettings(); });
    reads.emplace_back([](Tabulink& link) { link.HighestSectionInRoundData(); });
    reads.emplace_back([](Tabulink& link) { link.FirstSessionInDatabase(); });
    reads.emplace_back([](Tabulink& link) { link.LastSessionInDatabase(); });
    for (qint16 section = 1; section <= 2; ++section) {
        reads.emplace_back([section](Tabulink& link) {
            link.SetSelectedSection(section);
            qint16 round = 0;
            link.GetSessionAndRound(2, round);
        });
        reads.emplace_back([section](Tabulink& link) {
            link.SetSelectedSection(section);
            link.SessionNo(3);
        });
        reads.emplace_back([section](Tabulink& link) { link.BMRoundNumber(section, 1, 2); });
    }
}

// Every read the poll, a resume and the progress window make, one entry each.
const std::vector<WirelessRead>& WirelessReads()
{
    static const std::vector<WirelessRead> reads = [] {
        std::vector<WirelessRead> all;
        AddResultReads(all);
        AddProgressReads(all);
        AddPeopleReads(all);
        AddSessionReads(all);
        return all;
    }();
    return reads;
}

}  // namespace

// The first byte chooses the read; the rest changes the rows. One read an input: the
// reads of one input would be a few hundred statements and hold the fuzzer to a few
// dozen inputs a second.
int FuzzWirelessReads(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    return Guarded([&] {
        Tabulink& link = WirelessreadsLink();
        cDatabase& db = link.Database();
        cDatabase::Hold hold(db);
        cDatabase::Transaction changes(db);  // never committed: the rows go back as they were
        static TableColumns columns;
        ChangeRows(db, WirelessreadsTables(db), columns, data + 1, size - 1);
        const std::vector<WirelessRead>& reads = WirelessReads();
        reads[data[0] % reads.size()](link);
    });
}

}  // namespace qm::fuzz
