/*
 * Holds play records in a vector, in the order they were added, with a hash from each record's key
 * to its position there. Whatever moves records must bring the hash back into step. Saving writes
 * the vector directly, while restoring and clearing return actions, so the store changes only when
 * the caller runs them and a read that throws leaves it as it was.
 */
#include "program/files/LinDataStore.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "program/foundation/Archive.h"
#include "program/foundation/Text.h"

namespace qm {

namespace {

const QString kLinDataSource = QStringLiteral("LinDataStore");

}  // namespace

void cLinData::Archive(BinaryWriter& out) const
{
    // Restore reads the fields in this same order, so the two must change together.
    for (const qint16 field : {SessionNo, boxNo, boardNo, NSSectionAndNo})
        ArchiveInteger(out, field);
    ArchiveString(out, LinData);
}

void cLinData::Restore(BinaryReader& in)
{
    SessionNo = RestoreInteger(in);
    boxNo = RestoreInteger(in);
    boardNo = RestoreInteger(in);
    NSSectionAndNo = RestoreInteger(in);
    LinData = RestoreString(in);
}

QString cLinData::getKey() const
{
    return LinDataStore::LinDataKey(SessionNo, boxNo, boardNo, NSSectionAndNo);
}

// The parameters start with the session but the text starts with the board: (1, 2, 5, 12) gives
// B5S1B2N12.
QString LinDataStore::LinDataKey(int session, int box, int board, int northSouth)
{
    return QStringLiteral("B%1S%2B%3N%4").arg(board).arg(session).arg(box).arg(northSouth);
}

void LinDataStore::StoreLinData(qint16 session, qint16 box, qint16 board, qint16 northSouth, const QString& text)
{
    const QString trimmed = TrimBlanks(text);
    const QString key = LinDataKey(session, box, board, northSouth);
    const auto held = index_.constFind(key);
    if (held != index_.constEnd()) {
        // Erasing moves the later records down one place, which makes their indexed positions
        // stale until Reindex. Replacing the second of three records leaves the old third in
        // second place and puts the new one last.
        records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(*held));
        Reindex();
    }
    if (trimmed.isEmpty())
        return;
    present_ = true;
    Add(cLinData{session, box, board, northSouth, trimmed});
}

QString LinDataStore::GetLinData(int session, int box, int board, int northSouth) const
{
    const auto held = index_.constFind(LinDataKey(session, box, board, northSouth));
    return held == index_.constEnd() ? QString() : records_[*held].LinData;
}

void LinDataStore::Clear()
{
    present_ = false;
    records_.clear();
    index_.clear();
}

void LinDataStore::Add(const cLinData& record)
{
    // The size before the push is the position the record is about to take. Callers make sure the
    // key is not held already.
    index_.insert(record.getKey(), records_.size());
    records_.push_back(record);
}

void LinDataStore::Reindex()
{
    index_.clear();
    for (size_t i = 0; i < records_.size(); ++i)
        index_.insert(records_[i].getKey(), i);
}

void LinDataStore::SaveLinData(BinaryWriter& out) const
{
    ArchiveInteger(out, ToInt16(static_cast<qint64>(records_.size()), kLinDataSource));
    for (const cLinData& record : records_)
        record.Archive(out);
}

CommitAction LinDataStore::RestoreLinData(BinaryReader& in, bool append)
{
    const int count = RestoreInteger(in);
    // Each record takes at least ten bytes.
    if (count < 0 || count > in.remaining() / 10)
        throw Error::User(kLinDataSource, QStringLiteral("Bad play record count %1").arg(count));
    // The count has been checked against the bytes left, so a damaged one cannot ask for a huge
    // vector: with 35 bytes left, 3 passes and 4 throws.
    std::vector<cLinData> read(static_cast<size_t>(count));
    for (cLinData& record : read)
        record.Restore(in);
    return [this, read = std::move(read), append] {
        if (!append)
            Clear();
        for (const cLinData& record : read) {
            present_ = true;
            // This also settles duplicates within the file itself: the first one read stays.
            if (!index_.contains(record.getKey()))
                Add(record);
        }
    };
}

CommitAction LinDataStore::ClearLinData()
{
    return [this] { Clear(); };
}

}  // namespace qm
