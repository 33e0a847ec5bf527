#pragma once
// A membership front end for tests: members by id with their name parts. An
// unknown member gives the default text, and every lookup is recorded.

#include "program/foundation/Seats.h"
#include "program/foundation/Text.h"

#include <map>
#include <vector>

namespace qm {

class FakeMembership : public MemberNameSource {
public:
    struct Lookup {
        qint32 member = 0;
        qint32 nameFormat = 0;
        bool operator==(const Lookup&) const = default;
    };

    std::map<qint32, NameParts> members;
    mutable std::vector<Lookup> lookups;

    QString GetMemberName(qint32 member, qint32 nameFormat, const QString& defaultText) const override
    {
        lookups.push_back({member, nameFormat});
        const auto it = members.find(member);
        if (it == members.end())
            return defaultText;
        switch (nameFormat) {
        case 1:
            return it->second.first;
        case 2:
            return it->second.middle;
        case 3:
            return it->second.last;
        default:
            return FullNameFromParts(it->second);
        }
    }
};

}  // namespace qm
