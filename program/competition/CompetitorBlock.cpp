// The competitors' block of the results file. From version 12 each pool is a
// counted list of numbered records; before that, one record per competitor number
// from 1 to the highest (East-West ones from 1001), blank records filling the gaps.
#include "program/competition/Competition.h"
#include "program/competition/Result.h"

#include "program/foundation/Archive.h"
#include "program/foundation/Keys.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

namespace qm {

namespace {
const QString kCompetitorBlockSource = QStringLiteral("cResult");
constexpr int kNumberedLayout = 12;

// The pool is kept in ascending combined number, so its last item holds the highest one; an empty
// pool gives 0.
int LastNumber(const CompetitorPool& pool)
{
    return pool.isEmpty() ? 0 : pool.items().back()->SectionAndNumber;
}

// Refuses a count that the bytes left cannot hold, before anything is made of it.
void RequireRecords(const BinaryReader& file, int count, int fileVersion)
{
    if (count < 0)
        throw Error::Runtime(err::InputPastEndOfFile, QStringLiteral("BinaryReader"));
    // The product is taken in 64 bits so that it cannot overflow. Even a count the file can't hold
    // is refused here, before the loops that follow make a competitor for each record.
    file.require(qint64(count) * cCompetitor::MinimumRecordBytes(fileVersion));
}

// The state of both pools, to put back when a block cannot be read whole.
class PoolSnapshot {
public:
    // Two things are saved: the pools' lists, and a copy by value of each competitor's record. The
    // lists alone would not do, because Restore writes into competitors already in the pools.
    PoolSnapshot(CompetitorPool& northSouth, CompetitorPool& eastWest)
        : northSouth_(northSouth), eastWest_(eastWest), nsItems_(northSouth), ewItems_(eastWest)
    {
        for (const CompetitorPool* pool : {&northSouth, &eastWest})
            for (const CompetitorPtr& c : *pool)
                records_.emplace_back(c, *c);
    }
    // The old records are assigned into the same objects, so pointers held to them elsewhere stay
    // good. Putting the lists back then drops the competitors that the failed read added.
    void putBack()
    {
        for (auto& [competitor, record] : records_)
            *competitor = record;
        northSouth_ = nsItems_;
        eastWest_ = ewItems_;
    }

private:
    CompetitorPool& northSouth_;
    CompetitorPool& eastWest_;
    CompetitorPool nsItems_;
    CompetitorPool ewItems_;
    std::vector<std::pair<CompetitorPtr, cCompetitor>> records_;
};
}  // namespace

void cResult::ArchiveCompetitorInfo(BinaryWriter& file, int fileVersion) const
{
    if (fileVersion < kNumberedLayout) {
        ArchiveOldLayout(file, fileVersion);
        return;
    }
    for (const CompetitorPool* pool : {&northSouth_, &eastWest_}) {
        ArchiveInteger(file, ToInt16(pool->size(), kCompetitorBlockSource));
        for (const CompetitorPtr& c : *pool)
            c->Archive(file, fileVersion, 0);
    }
}

void cResult::ArchiveOldLayout(BinaryWriter& file, int fileVersion) const
{
    const bool forcedMitchell = competition().ForcedMitchell();
    const int lastNS = LastNumber(northSouth_);
    const int lastEW = LastNumber(eastWest_);
    if ((forcedMitchell && lastNS > 1000) || lastEW > 999)
        throw Error::User(kCompetitorBlockSource,
                          QStringLiteral("Competitor numbers are incompatible with old file format"));
    // With East-West numbers up to 12 the count is 1012: records 1 to 1000 stand for North-South
    // and 1001 to 1012 for East-West. With no East-West competitor it is simply the highest
    // North-South number.
    const int count = lastEW > 0 ? lastEW + 1000 : lastNS;

    // The records go to a buffer first, so that a failure leaves nothing half written.
    BinaryWriter block;
    block.keepFullTexts(file.fullTexts(), file.fileOffset());
    ArchiveInteger(block, static_cast<qint16>(count));
    // One blank serves for every gap and never enters a pool. The cast is needed because the
    // constructor takes a container it may change, while this method is const.
    cCompetitor blank(const_cast<cResult&>(*this));
    for (int i = 1; i <= count; ++i) {
        const bool fromEastWest = forcedMitchell && i > 1000;
        const int number = fromEastWest ? i - 1000 : i;
        const CompetitorPtr found = (fromEastWest ? eastWest_ : northSouth_).find(PoolKey(number));
        if (found) {
            found->Archive(block, fileVersion, 0);
        } else {
            blank.SectionAndNumber = static_cast<qint16>(i);
            blank.Archive(block, fileVersion, 0);
        }
    }
    file.writeBytes(block.data());
}

void cResult::RestoreCompetitorInfo(BinaryReader& file, int fileVersion, bool ewInThousands)
{
    // Both the snapshot and the position must be taken before the first read, as the count itself
    // can already fail.
    PoolSnapshot snapshot(northSouth_, eastWest_);
    const qint64 start = file.position();
    try {
        if (fileVersion < kNumberedLayout) {
            RestoreOldLayout(file, fileVersion, ewInThousands);
        } else {
            // North-South comes first, in the order ArchiveCompetitorInfo writes the pools.
            RestorePoolBlock(file, fileVersion, false);
            RestorePoolBlock(file, fileVersion, true);
        }
    } catch (...) {
        // After this the pools and the reader stand as they did before the call, and the caller
        // still gets the original error.
        snapshot.putBack();
        file.seek(start);
        throw;
    }
}

void cResult::RestorePoolBlock(BinaryReader& file, int fileVersion, bool ew)
{
    const int count = RestoreInteger(file);
    RequireRecords(file, count, fileVersion);
    for (int k = 0; k < count; ++k) {
        // The number is read here because Restore takes the record without it, and it decides
        // which competitor receives the rest.
        const int number = RestoreInteger(file);
        const CompetitorPtr c = MakeSureCompetitorExists(number, ew);
        if (!c)
            throw Error::Runtime(err::ObjectNotSet, kCompetitorBlockSource);  // no competitor has number 0
        c->Restore(file, fileVersion);
    }
}

void cResult::RestoreOldLayout(BinaryReader& file, int fileVersion, bool ewInThousands)
{
    const int count = RestoreInteger(file);
    RequireRecords(file, count, fileVersion);
    for (int i = 1; i <= count; ++i) {
        qint16 number = static_cast<qint16>(i);
        // With the flag set, record 1005 becomes East-West number 5; number is changed by the
        // call, so the lines below must use it and not i.
        const bool ew = SplitThousandFlag(number, ewInThousands);
        CompetitorPtr c = GetCompetitor(number, ew);
        const bool made = !c;
        if (made) {
            c = std::make_shared<cCompetitor>(*this);
            c->SectionAndNumber = number;
            c->IsEW = ew;
        }
        // Even a blank record has to be read, to bring the reader to the next one.
        const bool hasData = c->Restore(file, fileVersion);
        // A competitor made for a gap is dropped here, while one already in a pool stays there
        // even when its record is blank.
        if (made && hasData)
            c->AddToPool(ew ? eastWest_ : northSouth_);
    }
}

}  // namespace qm
