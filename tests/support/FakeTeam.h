/*
 * Keeps a team's state in public fields that a test sets and reads directly, and answers the cTeam
 * interface from them. The order of the member list doubles as the playing position. Archive and
 * Restore pass the list through a stream, and Factory hands out empty teams.
 */
#pragma once
// A team for tests: a number and a list of member pairs. Its results-file record
// is the team number, a member count and the members, all 16-bit.

#include "program/competition/Neighbours.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace qm {

class FakeTeam : public cTeam {
public:
    int teamNo = 0;
    std::vector<int> members;
    int defaultCalls = 0;

    int TeamNo() const override { return teamNo; }
    void SetTeamNo(int number) override { teamNo = number; }
    void GetDefaultMembers() override
    {
        ++defaultCalls;
        // Team 3 gets the pairs 31 and 32, in place of whatever was listed before.
        members = {teamNo * 10 + 1, teamNo * 10 + 2};
    }
    bool Contains(int competitorNumber) const override
    {
        return std::find(members.begin(), members.end(), competitorNumber) != members.end();
    }
    // Every session selects the members in their listed order.
    int PlayerOffset(int, int competitorNumber) const override
    {
        // Positions count from 1, which leaves 0 to mean a competitor who is not in the team.
        const auto at = std::find(members.begin(), members.end(), competitorNumber);
        return at == members.end() ? 0 : static_cast<int>(at - members.begin()) + 1;
    }
    // The inverse of PlayerOffset: with members {31, 32}, position 2 gives 32, while 0 and 3 give
    // 0.
    int PlayerSelected(int, int position) const override
    {
        return position >= 1 && position <= static_cast<int>(members.size())
                   ? members[static_cast<size_t>(position) - 1]
                   : 0;
    }
    // pair -> its twin; a pair without an entry has none.
    std::map<int, int> twins;
    int Twin(const QString& competitorNumber) const override
    {
        // Entries work one way: twins[31] = 32 gives 32 no twin. Text that is not a number is
        // looked up as 0.
        const auto it = twins.find(competitorNumber.toInt());
        if (it == twins.end())
            throw Error::User(QStringLiteral("cTeam"), QStringLiteral("Pair ") + competitorNumber
                                                           + QStringLiteral(" have no twin in session 1"));
        return it->second;
    }
    void Archive(BinaryWriter& out, int) const override
    {
        out.writeI16(static_cast<qint16>(teamNo));
        out.writeI16(static_cast<qint16>(members.size()));
        for (int m : members)
            out.writeI16(static_cast<qint16>(m));
    }
    void Restore(BinaryReader& in, int, bool) override
    {
        // Reading starts at the member count, so the team number that Archive puts first must
        // already have been taken from the stream.
        const int count = in.readI16();
        // Filled aside, so that an exception while reading leaves the old members in place.
        std::vector<int> read;
        for (int i = 0; i < count; ++i)
            read.push_back(in.readI16());
        members = std::move(read);
    }

    cIntegerList MemberNumbers() const override
    {
        cIntegerList numbers;
        for (const int m : members)
            numbers.Add(static_cast<qint16>(m));
        return numbers;
    }
    void CopyNameAndMembers(const cTeam& other) override
    {
        // Adjustments and twins are not copied.
        teamNo = other.TeamNo();
        name = other.GetName(true);
        const cIntegerList numbers = other.MemberNumbers();
        members.assign(numbers.items().begin(), numbers.items().end());
    }
    QString name;
    double adjustments = 0;
    QString GetName(bool) const override { return name; }
    QString TeamIDString() const override { return QString::number(teamNo); }
    double AdjustmentsTotal() const override { return adjustments; }

    static TeamFactory Factory()
    {
        return [] { return std::make_shared<FakeTeam>(); };
    }
};

}  // namespace qm
