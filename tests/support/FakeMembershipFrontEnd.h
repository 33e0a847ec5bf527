/*
 * Answers membership questions from maps the test fills, and notes some of the questions so the
 * test can check them. Pair names are built through GetMemberName and CalculateHandicap works
 * through GetHandicap, so those calls also show in formatsAsked and handicapLookups. A stratum
 * that is set goes to a separate list and leaves the members as they were, so a later GetStratum
 * still gives the member's own value.
 */
#pragma once
// A membership front end for tests: members with names, national numbers,
// handicaps and strata, regular partnerships with their own handicaps, and
// handicap options. Names are joined the simple way: "<name 1> & <name 2>".

#include "program/competition/ResultNeighbours.h"

#include "platform/Error.h"

#include <QString>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace qm {

struct FakeMember {
    QString name;
    QString nationalNumber;
    double handicap = 50.0;
    qint16 stratum = 0;
};

class FakeHandicapOptions : public HandicapOptions {
public:
    int weighting = 100;
    bool adjust = false;
    double offset = 0;  // the adjustment adds this
    int PartnershipWeighting() const override { return weighting; }
    bool AdjustmentSwitch() const override { return adjust; }
    double Adjustment(double handicap) const override { return handicap + offset; }
};

class FakeMembershipFrontEnd : public MembershipFrontEnd {
public:
    std::map<qint32, FakeMember> members;
    // Unordered pair of ids -> the partnership's own handicap.
    std::map<std::pair<qint32, qint32>, double> regularPairs;
    FakeHandicapOptions options;
    // While this is false, EvenwrightOptions gives null, whatever the test has put in options.
    bool hasOptions = false;
    bool clubNumberFails = false;
    std::vector<std::pair<qint32, qint16>> strataSet;
    int stratumLookups = 0;
    int handicapLookups = 0;
    std::vector<qint32> formatsAsked;

    void Add(qint32 id, const QString& name, const QString& nationalNumber = QString(), double handicap = 50.0,
             qint16 stratum = 0)
    {
        members[id] = FakeMember{name, nationalNumber, handicap, stratum};
    }

    // An unknown id counts as 50, so a member on 60 with an unknown partner gives 55.
    double CalculateHandicap(qint32 id1, qint32 id2) override { return (GetHandicap(id1) + GetHandicap(id2)) / 2; }
    qint32 EnteredNumberToClubNumber(qint32 nationalNumber) override
    {
        if (clubNumberFails)
            throw Error::User(QStringLiteral("cMembershipInterface"), QStringLiteral("No database"));
        // The number is compared as decimal text, so a stored "0123" is not found by 123. If two
        // members share a number the lower id wins, as the map runs in id order.
        for (const auto& [id, m] : members)
            if (m.nationalNumber == QString::number(nationalNumber))
                return id;
        return -1;
    }
    HandicapOptions* EvenwrightOptions() override { return hasOptions ? &options : nullptr; }
    qint32 FindMember(const QString& name, int) override
    {
        for (const auto& [id, m] : members)
            if (m.name == name)
                return id;
        return -1;
    }
    QString GetEBUNumber(qint32 id) override
    {
        auto it = members.find(id);
        return it == members.end() ? QString() : it->second.nationalNumber;
    }
    double GetHandicap(qint32 id) override
    {
        ++handicapLookups;
        auto it = members.find(id);
        return it == members.end() ? 50.0 : it->second.handicap;
    }
    QString GetMemberName(qint32 id, qint32 format, const QString& defaultText) override
    {
        formatsAsked.push_back(format);
        auto it = members.find(id);
        if (it != members.end())
            return it->second.name;
        // The default text serves negative ids only; an id from 0 up with no member gives an empty
        // string.
        return id < 0 ? defaultText : QString();
    }
    QString GetPairName(qint32 id1, const QString& name1, qint32 id2, const QString& name2, qint32 format, bool,
                        bool) override
    {
        // One known side is enough: id 3 held as "Ann", with id -1 and name2 "Bob", gives "Ann &
        // Bob".
        if (id1 < 0 && id2 < 0)
            return QString();
        return GetMemberName(id1, format, name1) + QStringLiteral(" & ") + GetMemberName(id2, format, name2);
    }
    qint16 GetStratum(qint32 id) override
    {
        ++stratumLookups;
        auto it = members.find(id);
        return it == members.end() ? qint16(0) : it->second.stratum;
    }
    bool IsRegularPair(qint32 id1, qint32 id2, QString& pairName, double& pairHandicap) override
    {
        // Keys must be stored lower id first: asking for 5 and 2 looks up {2, 5}. When no entry is
        // found, both output arguments keep the caller's values.
        auto it = regularPairs.find({std::min(id1, id2), std::max(id1, id2)});
        if (it == regularPairs.end())
            return false;
        pairName = GetPairName(id1, QString(), id2, QString(), 7, false, false);
        pairHandicap = it->second;
        return true;
    }
    void SetStratum(qint32 id, qint16 stratum) override { strataSet.emplace_back(id, stratum); }
};

}  // namespace qm
