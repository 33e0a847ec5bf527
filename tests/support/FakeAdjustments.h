#pragma once
// The director's adjustments list for tests: a count and recorded awards, and the
// list's results-file piece (a count, then one record per adjustment) over plain
// records.

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "program/competition/CompetitorMap.h"
#include "program/competition/ResultNeighbours.h"
#include "program/foundation/Archive.h"

#include <array>
#include <vector>

namespace qm {

class FakeAdjustments : public DirectorAdjustments {
public:
    // One adjustment as the file holds it.
    struct Record {
        int type = 0;
        int number = 0;
        bool ew = false;
        bool partner = false;
        int board = 0;
        int session = 1;
        double amount = 0;
        QString reason;
        bool operator==(const Record&) const = default;
    };

    int count = 0;
    int clearCalls = 0;
    std::vector<int> mappedSections;  // the section of each map applied
    // (board, session, North-South, East-West) of each award.
    std::vector<std::array<int, 4>> awards;
    // The adjustments the file piece writes and reads.
    std::vector<Record> records;

    void Add(const Record& record)
    {
        records.push_back(record);
        count = static_cast<int>(records.size());
    }

    int Count() const override { return count; }
    void Clear() override
    {
        count = 0;
        awards.clear();
        records.clear();
        ++clearCalls;
    }
    bool AwardsExistFor(int board, int session, int northSouth, int eastWest) const override
    {
        for (const auto& a : awards)
            if (a == std::array<int, 4>{board, session, northSouth, eastWest})
                return true;
        return false;
    }
    void ProcessMapping(const cCompetitorMap& map) override { mappedSections.push_back(map.SectionNo); }
    void Archive(BinaryWriter& out, int version) const override
    {
        ArchiveInteger(out, static_cast<qint16>(records.size()));
        for (const Record& r : records) {
            ArchiveInteger(out, static_cast<qint16>(r.type));
            ArchiveInteger(out, static_cast<qint16>(version >= 12 || !r.ew ? r.number : r.number + 1000));
            if (version >= 12)
                ArchiveInteger(out, r.ew ? -1 : 0);
            ArchiveInteger(out, r.partner ? -1 : 0);
            ArchiveInteger(out, static_cast<qint16>(r.board));
            if (version >= 16)
                ArchiveInteger(out, static_cast<qint16>(r.session));
            if (version >= 34)
                out.writeDouble(r.amount);
            else
                ArchiveInteger(out, RoundToInt16(r.amount));
            ArchiveString(out, r.reason);
        }
    }
    // A file that ends before the list leaves it as it is.
    void Restore(BinaryReader& in, int version, QStringList&) override
    {
        if (in.remaining() < 2)
            return;
        const int n = RestoreInteger(in);
        if (n < 0 || n > in.remaining() / 8)
            throw Error::User(QStringLiteral("cAdjustments"), QStringLiteral("Bad adjustment count"));
        for (int i = 0; i < n; ++i) {
            Record r;
            r.type = RestoreInteger(in);
            r.number = RestoreInteger(in);
            if (version >= 12) {
                r.ew = RestoreInteger(in) != 0;
            } else if (r.number > 1000) {
                r.ew = true;
                r.number -= 1000;
            }
            r.partner = RestoreInteger(in) != 0;
            r.board = RestoreInteger(in);
            r.session = version >= 16 ? RestoreInteger(in) : 1;
            r.amount = version >= 34 ? in.readDouble() : RestoreInteger(in);
            r.reason = RestoreString(in);
            records.push_back(r);
        }
        count = static_cast<int>(records.size());
    }
};

}  // namespace qm
