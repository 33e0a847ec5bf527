#pragma once
// The membership gateway for tests: members with names, national numbers, handicaps
// and strata, regular partnerships with their own handicaps, the club name with the
// names it had, the mode the main window asks about, and handicap options. Names
// are joined the simple way: "<name 1> & <name 2>"; formats 1-3 give the name parts,
// every other format the full name. Lookups of names and calls are recorded.

#include "program/foundation/Text.h"
#include "program/names/Membership.h"

#include "platform/Error.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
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

class FakeMembership : public Membership {
public:
    struct Lookup {
        qint32 member = 0;
        qint32 nameFormat = 0;
        bool operator==(const Lookup&) const = default;
    };

    std::map<qint32, FakeMember> members;
    // Unordered pair of ids -> the partnership's own handicap.
    std::map<std::pair<qint32, qint32>, double> regularPairs;
    EvenwrightSettings options;
    bool hasOptions = false;
    bool clubNumberFails = false;
    // Listing every member raises, as a store that cannot be read does.
    bool allMembersFails = false;
    std::vector<std::pair<qint32, qint16>> strataSet;
    int stratumLookups = 0;
    int handicapLookups = 0;
    mutable std::vector<Lookup> lookups;

    // Near matches by entered name (else the exact name's member); the store's
    // answer to CheckMembershipID by the file's id: its own id and the left flag.
    std::map<QString, std::vector<qint32>> nearMatches;
    std::map<qint32, std::pair<qint32, bool>> storeIds;

    // The club name, the names it had before (WasClubEverCalled), and each name stored.
    QString clubName;
    QStringList pastClubNames;
    QStringList clubNamesSet;

    // Posting: what SetCompetition answers, what was posted, how postings ended.
    qint32 competitionId = 1;
    int failAtResult = 0;  // the UpdateResult call (from 1) that raises; 0 none
    std::function<void()> onSetCompetition;
    std::vector<CompetitionPosting> competitions;
    std::vector<ResultPosting> posted;
    int ended = 0;
    int abandoned = 0;

    // Members' e-mail addresses by id, and the list of all members' addresses.
    std::map<qint32, QString> emails;
    QStringList allEmails;

    // The mode as the main window asks it.
    bool database = false;
    bool library = false;
    QString databaseFile;
    bool switchWorks = true;
    QStringList switchedTo;
    // The store's folder; a switch that works moves it and turns database mode on.
    QString folder;

    void Add(qint32 id, const QString& name, const QString& nationalNumber = QString(), double handicap = 50.0,
             qint16 stratum = 0)
    {
        members[id] = FakeMember{name, nationalNumber, handicap, stratum};
    }

    bool MembershipLibraryPresent() const override { return library; }
    bool SwitchDatabase(const QString& newFolder) override
    {
        switchedTo << newFolder;
        if (switchWorks) {
            folder = newFolder;
            database = true;
        }
        return switchWorks;
    }
    bool DatabaseMode() const override { return database; }
    QString DatabaseFolder() const override { return folder; }
    QString DatabaseFileName() const override { return databaseFile; }

    qint32 FindMember(const QString& name, bool) override
    {
        for (const auto& [id, m] : members)
            if (m.name == name)
                return id;
        return -1;
    }
    std::vector<qint32> FindNearestMatches(const QString& name) override
    {
        if (auto it = nearMatches.find(name); it != nearMatches.end())
            return it->second;
        const qint32 id = FindMember(name, false);
        return id < 0 ? std::vector<qint32>{} : std::vector<qint32>{id};
    }
    qint32 AddNewMember(const QString& first, const QString& middle, const QString& last, double parScore) override
    {
        const qint32 id = members.empty() ? 1 : members.rbegin()->first + 1;
        Add(id, FullNameFromParts({first, middle, last}), QString(), parScore < 0 ? 50.0 : parScore);
        return id;
    }
    void SetEBUNumber(qint32 id, const QString& number) override
    {
        if (members.count(id))
            members[id].nationalNumber = number;
    }
    QString GetEBUNumber(qint32 id) override
    {
        auto it = members.find(id);
        return it == members.end() ? QString() : it->second.nationalNumber;
    }
    bool AddRegularPair(qint32 id1, qint32 id2) override
    {
        regularPairs[{std::min(id1, id2), std::max(id1, id2)}] = 50.0;
        return true;
    }
    bool IsRegularPair(qint32 id1, qint32 id2, QString& pairName, double& pairHandicap) override
    {
        auto it = regularPairs.find({std::min(id1, id2), std::max(id1, id2)});
        if (it == regularPairs.end())
            return false;
        pairName = GetPairName(id1, QString(), id2, QString(), 7, false, false);
        pairHandicap = it->second;
        return true;
    }
    QString GetMemberName(qint32 id, qint32 format, const QString& defaultText) const override
    {
        lookups.push_back({id, format});
        auto it = members.find(id);
        if (it == members.end())
            return defaultText;
        const NameParts parts = SplitFullName(it->second.name);
        switch (format) {
        case 1:
            return parts.first;
        case 2:
            return parts.middle;
        case 3:
            return parts.last;
        default:
            return it->second.name;
        }
    }
    qint32 EnteredNumberToClubNumber(qint32 nationalNumber) override
    {
        if (clubNumberFails)
            throw Error::User(QStringLiteral("cMembershipInterface"), QStringLiteral("No database"));
        for (const auto& [id, m] : members)
            if (m.nationalNumber == QString::number(nationalNumber))
                return id;
        return -1;
    }
    QString GetPairName(qint32 id1, const QString& name1, qint32 id2, const QString& name2, qint32 format, bool,
                        bool) override
    {
        if (id1 < 0 && id2 < 0)
            return QString();
        return GetMemberName(id1, format, name1) + QStringLiteral(" & ") + GetMemberName(id2, format, name2);
    }
    QString ClubName() const override { return clubName; }
    void SetClubName(const QString& name) override
    {
        clubNamesSet << name;
        clubName = name;
    }
    QString ClubID() const override { return QString(); }
    bool WasClubEverCalled(const QString& name) const override
    {
        return name == clubName || pastClubNames.contains(name);
    }
    qint16 GetStratum(qint32 id) override
    {
        ++stratumLookups;
        auto it = members.find(id);
        return it == members.end() ? qint16(0) : it->second.stratum;
    }
    void SetStratum(qint32 id, qint16 stratum) override { strataSet.emplace_back(id, stratum); }
    double GetHandicap(qint32 id) override
    {
        ++handicapLookups;
        auto it = members.find(id);
        return it == members.end() ? 50.0 : it->second.handicap;
    }
    void SetHandicap(qint32 id, double parScore) override
    {
        if (members.count(id))
            members[id].handicap = parScore;
    }
    void DeleteMember(qint32 id) override { members.erase(id); }
    void DeletePair(qint32 id1, qint32 id2) override { regularPairs.erase({std::min(id1, id2), std::max(id1, id2)}); }
    std::vector<MemberListing> AllMembers(qint32 format) override
    {
        if (allMembersFails)
            throw Error::User(QStringLiteral("cMembershipInterface"), QStringLiteral("The store failed"));
        std::vector<MemberListing> out;
        for (const auto& [id, m] : members)
            out.push_back({id, GetMemberName(id, format, QString()), m.handicap});
        return out;
    }
    // Each regular pair, lower id first, named "<name 1> & <name 2>" both ways round.
    std::vector<PartnershipListing> AllPartnerships(qint32 format) override
    {
        std::vector<PartnershipListing> out;
        for (const auto& [ids, handicap] : regularPairs) {
            PartnershipListing p;
            p.id1 = ids.first;
            p.name1 = GetMemberName(ids.first, format, QString());
            p.id2 = ids.second;
            p.name2 = GetMemberName(ids.second, format, QString());
            p.pairName = p.name1 + QStringLiteral(" & ") + p.name2;
            p.pairNameReversed = p.name2 + QStringLiteral(" & ") + p.name1;
            p.parScore = handicap;
            out.push_back(p);
        }
        return out;
    }
    std::vector<NationalRecord> NationalList(qint32) override { return {}; }

    qint32 SetCompetition(const CompetitionPosting& competition) override
    {
        competitions.push_back(competition);
        if (onSetCompetition)
            onSetCompetition();
        return competitionId;
    }
    void UpdateResult(qint32, const ResultPosting& result) override
    {
        if (static_cast<int>(posted.size()) + 1 == failAtResult)
            throw Error::User(QStringLiteral("cMembershipInterface"), QStringLiteral("The store failed"));
        posted.push_back(result);
    }
    void EndResultUpdate(qint32) override { ++ended; }
    void AbandonResultUpdate(qint32) override { ++abandoned; }

    double CalculateHandicap(qint32 id1, qint32 id2, const HandicapEvent&) override
    {
        return (GetHandicap(id1) + GetHandicap(id2)) / 2;
    }
    bool EvenwrightDisabled() const override { return !hasOptions; }
    void SetEvenwrightDisabled(bool disabled) override { hasOptions = !disabled; }
    const EvenwrightSettings* EvenwrightOptions() const override { return hasOptions ? &options : nullptr; }
    void SetEvenwrightOptions(const EvenwrightSettings& o) override
    {
        options = o;
        hasOptions = true;
    }
    void RecalculateAllHandicaps() override {}

    // The store's id for a file's player (-1: unknown, added) and whether they left.
    qint32 CheckMembershipID(qint32 id, const QString&, double, bool& leftClub) override
    {
        auto it = storeIds.find(id);
        if (it == storeIds.end())
            return -1;
        leftClub = it->second.second;
        return it->second.first;
    }
    bool IsValidMembershipID(qint32 id) override { return members.count(id) > 0; }
    void Save() override {}
    QString GetEmailAddress(qint32 id) override
    {
        const auto it = emails.find(id);
        return it == emails.end() ? QString() : it->second;
    }
    QStringList GetAllEmailAddresses() override { return allEmails; }
    // The national list searched by surname and the start of the given name; each
    // search is recorded (given name, surname).
    std::vector<NationalRecord> SearchEBUList(const QString& given, const QString& surname) override
    {
        ebuSearches.emplace_back(given, surname);
        if (!ebuSearchFailure.isEmpty())
            throw Error::User(QStringLiteral("ClubMembers"), ebuSearchFailure);
        std::vector<NationalRecord> out;
        for (const NationalRecord& r : nationalList)
            if (r.surname.compare(surname, Qt::CaseInsensitive) == 0 && r.first.startsWith(given, Qt::CaseInsensitive))
                out.push_back(r);
        return out;
    }
    std::vector<NationalRecord> nationalList;
    std::vector<std::pair<QString, QString>> ebuSearches;
    // Not empty: every search fails with this description.
    QString ebuSearchFailure;
};

}  // namespace qm
