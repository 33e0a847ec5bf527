#pragma once
// The stored play records of the pay-to-play report: the card play of result lines
// as another scoring program delivered it (LIN text). They are kept, never read, so
// that a report written later can hand them on. One store for the whole program,
// absent until the first record is stored or read, keyed by board, session, box and
// the line's North-South number; records keep the order in which they were added.

#include "program/files/ResultsFileNeighbours.h"
#include "program/scoring/ScoringNeighbours.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace qm {

class BinaryReader;
class BinaryWriter;

// One play record.
class cLinData {
public:
    qint16 SessionNo = 0;
    qint16 boxNo = 0;
    qint16 boardNo = 0;
    qint16 NSSectionAndNo = 0;
    QString LinData;  // trimmed, never empty

    void Archive(BinaryWriter& out) const;
    void Restore(BinaryReader& in);
    QString getKey() const;
    bool operator==(const cLinData&) const = default;
};

class LinDataStore {
public:
    // "B", board, "S", session, "B", box, "N", the North-South number: B5S1B1N12.
    static QString LinDataKey(int session, int box, int board, int northSouth);

    // Trims the text; a record under its key replaces any held, a blank text removes
    // the key's record.
    void StoreLinData(qint16 session, qint16 box, qint16 board, qint16 northSouth, const QString& text);
    // The stored text; "" when none.
    QString GetLinData(int session, int box, int board, int northSouth) const;
    // Makes the store absent.
    void Clear();
    bool Present() const { return present_; }
    const std::vector<cLinData>& Records() const { return records_; }

    // ---- The results-file piece: a 16-bit count (0 when absent), then the records ----
    void SaveLinData(BinaryWriter& out) const;
    // Reads the records; the action makes the store hold them (without append, only
    // them), a record whose key is already held keeping the one held.
    CommitAction RestoreLinData(BinaryReader& in, bool append);
    // The action that empties the store (an event read from a file without records).
    CommitAction ClearLinData();

private:
    void Add(const cLinData& record);
    void Reindex();

    bool present_ = false;
    std::vector<cLinData> records_;
    QHash<QString, size_t> index_;
};

// The play records as a report's traveller lines ask them, with the report's
// "Include play data" choice.
class ReportPlayRecords : public PlayRecords {
public:
    ReportPlayRecords(const LinDataStore& store, const bool& includePlayData)
        : store_(store), includePlayData_(includePlayData)
    {}
    bool IncludePlayData() const override { return includePlayData_; }
    QString GetLinData(int session, int box, int board, int northSouthNumber) const override
    {
        return store_.GetLinData(session, box, board, northSouthNumber);
    }

private:
    const LinDataStore& store_;
    const bool& includePlayData_;
};

}  // namespace qm
