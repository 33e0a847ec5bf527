// Made-up results for every board of the movement still without one, for trying the
// rest of the system out without terminals; and two members kept only to refuse.

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "wirelessdb/Tabulink.h"

#include <array>
#include <vector>

namespace qm {

void Tabulink::Diag()
{
    cDatabase::Hold hold(db_);
    cDatabase::Transaction transaction(db_);
    // Section, table, round, NS, EW, low and high board of each movement row.
    std::vector<std::array<qint16, 7>> rows;
    {
        static const std::array<QString, 7> kSampleColumns = {
            QStringLiteral("Section"), QStringLiteral("Table"),    QStringLiteral("Round"),    QStringLiteral("NSPair"),
            QStringLiteral("EWPair"),  QStringLiteral("LowBoard"), QStringLiteral("HighBoard")};
        Recordset rs = db_.OpenRecordset(QStringLiteral(
            "SELECT Section, \"Table\", Round, NSPair, EWPair, LowBoard, HighBoard FROM RoundData ORDER BY rowid"));
        for (; !rs.AtEnd(); rs.MoveNext()) {
            std::array<qint16, 7> row{};
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = ToInt16(cDatabase::GetNumericField(rs, kSampleColumns[i], 0));
            rows.push_back(row);
        }
    }
    for (const auto& [section, table, round, ns, ew, low, high] : rows) {
        for (qint32 board = low; board <= high; ++board) {
            bool held = false;
            {
                Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT 1 FROM ReceivedData WHERE Section = ? AND "
                                                                "\"Table\" = ? AND Round = ? AND Board = ? LIMIT 1"),
                                                 {section, table, round, board});
                held = !rs.AtEnd();
            }
            if (!held)
                WriteSampleResult(section, table, round, static_cast<qint16>(board), ns, ew);
        }
    }
    transaction.Commit();
}

void Tabulink::LockSessionTable()
{
    throw Error(wdb::kErrorNumber, QStringLiteral("BridgematePro"),
                QStringLiteral("LockSessionTable should never be called"));
}

void Tabulink::UnlockSessionTable()
{
    LockSessionTable();
}

}  // namespace qm
