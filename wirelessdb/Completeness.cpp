// Whether the results the movement expects have arrived: every board of every movement
// row in which no competitor is missing, by section, session, pairs and board.

#include "platform/Numbers.h"
#include "program/foundation/IntegerList.h"
#include "wirelessdb/SessionTable.h"
#include "wirelessdb/Tabulink.h"

#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

namespace qm {

namespace {

// One expected result: section, session, NS, EW and board.
using CompletenessKey = std::tuple<qint16, qint16, qint32, qint32, qint32>;

}  // namespace

bool Tabulink::AllResultsReceived()
{
    cDatabase::Hold hold(db_);
    const qint16 sections = NumberOfSections();
    // A section without movement rows expects no result: only the sections that have
    // rows are looked at, so that a file whose sections are numbered up to 32767 is
    // not read section by section.
    std::vector<qint16> withRows;
    for (Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT DISTINCT Section FROM RoundData WHERE Section "
                                                         "BETWEEN 1 AND ? ORDER BY Section"),
                                          {sections});
         !rs.AtEnd(); rs.MoveNext())
        withRows.push_back(ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("Section"), 0)));
    for (qint16 section : withRows) {
        if (!AllResultsReceivedForSection(section))
            return false;
    }
    return true;
}

bool Tabulink::AllResultsReceivedForSection(qint16 SectionNo)
{
    cDatabase::Hold hold(db_);
    const bool individual = db_.isIndividual();
    cSessionTable sessions(db_, trace_);
    sessions.SetSectionNumber(SectionNo);

    // No row can expect more boards than there are results in the section, so a
    // board range wider than that (a range of billions is a fault in the file, not a
    // movement) is known incomplete without listing its boards.
    const qint64 receivedRows =
        db_.OpenRecordset(
               QStringLiteral("SELECT COUNT(*) AS Received FROM ReceivedData WHERE Section = ? AND Erased = 0"),
               {SectionNo})
            .Value(QStringLiteral("Received"))
            .toLongLong();
    bool tooWide = false;

    // Each expected key, true once its result is in.
    std::map<CompletenessKey, bool> expected;
    {
        QString sql = QStringLiteral(
            "SELECT Round, NSPair, EWPair, LowBoard, HighBoard, CustomBoards FROM RoundData "
            "WHERE Section = ? AND NSPair <> 0 AND EWPair <> 0");
        if (individual)
            sql += QStringLiteral(" AND South <> 0 AND West <> 0");
        for (Recordset rs = db_.OpenRecordset(sql, {SectionNo}); !rs.AtEnd(); rs.MoveNext()) {
            const qint16 session =
                sessions.SessionNo(ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("Round"), 0)));
            const qint32 ns = cDatabase::GetNumericField(rs, QStringLiteral("NSPair"), 0);
            const qint32 ew = cDatabase::GetNumericField(rs, QStringLiteral("EWPair"), 0);
            const auto expect = [&](qint32 board) {
                expected.emplace(CompletenessKey{SectionNo, session, ns, ew, board}, false);
            };
            cIntegerList custom;
            custom.SetTo(cDatabase::GetTextField(rs, QStringLiteral("CustomBoards")).trimmed());
            if (!custom.IsEmpty()) {
                for (int i = 1; i <= custom.Count(); ++i)
                    expect(custom.Item(i));
                continue;
            }
            const qint32 low = cDatabase::GetNumericField(rs, QStringLiteral("LowBoard"), 0);
            const qint32 high = cDatabase::GetNumericField(rs, QStringLiteral("HighBoard"), 0);
            if (std::abs(qint64{high} - low) >= receivedRows) {
                tooWide = true;
                continue;
            }
            const qint32 step = low <= high ? 1 : -1;
            for (qint32 board = low;; board += step) {
                expect(board);
                if (board == high)
                    break;
            }
        }
    }
    if (tooWide)
        return false;
    if (expected.empty())
        return true;

    Recordset rs = db_.OpenRecordset(
        QStringLiteral("SELECT Round, Board, PairNS, PairEW FROM ReceivedData WHERE Section = ? AND Erased = 0"),
        {SectionNo});
    for (; !rs.AtEnd(); rs.MoveNext()) {
        const QVariant round = rs.Value(QStringLiteral("Round"));
        if (round.isNull())
            continue;
        const CompletenessKey key{SectionNo, sessions.SessionNo(ToInt16(round.toLongLong())),
                                  cDatabase::GetNumericField(rs, QStringLiteral("PairNS"), 0),
                                  cDatabase::GetNumericField(rs, QStringLiteral("PairEW"), 0),
                                  cDatabase::GetNumericField(rs, QStringLiteral("Board"), 0)};
        const auto found = expected.find(key);
        if (found != expected.end())
            found->second = true;
    }
    for (const auto& [key, received] : expected) {
        if (!received)
            return false;
    }
    return true;
}

bool Tabulink::ResultReceivedFor(qint16 Section, qint16 table, qint16 BMRoundNo, qint16 Board)
{
    cDatabase::Hold hold(db_);
    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT ID FROM ReceivedData WHERE Section = ? AND \"Table\" = ? "
                                                    "AND Board = ? AND Round = ? AND Erased = 0 LIMIT 1"),
                                     {Section, table, Board, BMRoundNo});
    return !rs.AtEnd();
}

}  // namespace qm
