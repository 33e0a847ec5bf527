/*
 * Forms the text keys that expected results are filed under, finds them again and marks them as
 * they arrive. Create stores the key that MakeKey builds, so whoever looks an item up must build
 * its key with the same flags and numbers.
 */
#include "program/scoring/ExpectedResult.h"

#include "program/foundation/IntegerList.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace qm {

QString cExpectedResult::MakeKey(int boardNo, int nsId, int ewId, bool isMitchell, bool individual, int south, int west)
{
    QString key = QStringLiteral("K") + QString::number(boardNo) + QLatin1Char('/');
    // Individual is tested first, so isMitchell has no effect on an individual table's key.
    if (individual) {
        cIntegerList players;
        for (int number : {nsId, ewId, south, west})
            players.Add(ToInt16(number));
        return key + players.ToString();
    }
    // Only the North-South number goes in, so the key is the same whoever sits East-West.
    if (isMitchell)
        return key + QString::number(nsId);
    // The smaller number goes first: 5 against 3 and 3 against 5 on board 12 both give K12/3,5.
    return key + QString::number(std::min(nsId, ewId)) + QLatin1Char(',') + QString::number(std::max(nsId, ewId));
}

void cExpectedResult::Create(int boxNo, int boardNo, int nsId, int ewId, bool isMitchell, bool individual, int south,
                             int west, int roundNo)
{
    boxNo_ = boxNo;
    boardNo_ = boardNo;
    nsNumber_ = nsId;
    roundNo_ = roundNo;
    key_ = MakeKey(boardNo, nsId, ewId, isMitchell, individual, south, west);
    // An item created afresh counts as still to come, even when the object was used before.
    Received = false;
}

QString cExpectedResult::getDetails() const
{
    return QStringLiteral("Board %1, NS=%2, round=%3").arg(boardNo_).arg(nsNumber_).arg(roundNo_);
}

const cExpectedResult* ExpectedResults::Find(const QString& key) const
{
    auto it = items_.find(key);
    return it == items_.end() ? nullptr : &it->second;
}

cExpectedResult* ExpectedResults::Find(const QString& key)
{
    auto it = items_.find(key);
    return it == items_.end() ? nullptr : &it->second;
}

int ExpectedResults::NotReceived() const
{
    int count = 0;
    for (const auto& [key, item] : items_)
        if (!item.Received)
            ++count;
    return count;
}

void ExpectedResults::MarkReceived(int session, const QString& key, bool received)
{
    if (!Expects(session))
        return;
    if (cExpectedResult* item = Find(key))
        item->Received = received;
}

}  // namespace qm
