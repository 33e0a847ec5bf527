#pragma once
// The club's members for tests: the program's membership gateway over a store kept in
// memory. MemoryMemberStore is text mode's lists without their files; it also keeps
// the competitions and results posted to it, as the club database does, counts the
// updates and the members read, and can be told to fail where a damaged database
// raises. ClubMembers is the gateway over one, with the settings and the trace it is
// built with and helpers that fill its store.

#include "program/foundation/Registry.h"
#include "program/foundation/Text.h"
#include "program/foundation/Trace.h"
#include "program/names/Membership.h"
#include "program/names/TextListStore.h"

#include "platform/Error.h"
#include "platform/Folders.h"
#include "platform/Interaction.h"
#include "platform/Settings.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qm {

class MemoryMemberStore : public TextListStore {
public:
    MemoryMemberStore() : TextListStore(QStringLiteral("/club"), QByteArray(), QByteArray()) {}

    // What Folder and FileName answer; "" the lists' own.
    QString folder;
    QString fileName;

    // Posting: what AddCompetition answers, what was stored, and how updates ended.
    qint32 competitionId = 1;
    std::function<void()> onAddCompetition;
    std::vector<CompetitionPosting> competitions;
    std::vector<ResultPosting> posted;
    int begun = 0;
    int committed = 0;
    int rolledBack = 0;

    // Failures: the AddResult call (from 1) that raises, 0 none; a search by national
    // number, a listing of every member or a search by name raises.
    int failAtResult = 0;
    bool nationalNumberSearchFails = false;
    bool listingFails = false;
    QString namedSearchFailure;

    // Every search by name: first name and surname.
    std::vector<std::pair<QString, QString>> namedSearches;
    int memberReads = 0;

    QString Folder() const override { return folder.isEmpty() ? TextListStore::Folder() : folder; }
    QString FileName() const override { return fileName.isEmpty() ? TextListStore::FileName() : fileName; }
    std::optional<MemberRecord> Member(qint32 id) override
    {
        ++memberReads;
        return TextListStore::Member(id);
    }
    std::vector<MemberRecord> MembersNamed(const QString& first, const QString& last) override
    {
        namedSearches.emplace_back(first, last);
        if (!namedSearchFailure.isEmpty())
            throw Error::User(QStringLiteral("ClubMembers"), namedSearchFailure);
        return TextListStore::MembersNamed(first, last);
    }
    std::optional<MemberRecord> MemberWithNationalNo(const QString& number) override
    {
        if (nationalNumberSearchFails)
            throw Error::User(QStringLiteral("ClubMembers"), QStringLiteral("No database"));
        return TextListStore::MemberWithNationalNo(number);
    }
    std::vector<MemberRecord> AllMembers() override
    {
        if (listingFails)
            throw Error::User(QStringLiteral("ClubMembers"), QStringLiteral("The store failed"));
        return TextListStore::AllMembers();
    }

    qint32 AddCompetition(const CompetitionPosting& competition) override
    {
        competitions.push_back(competition);
        if (onAddCompetition)
            onAddCompetition();
        return competitionId;
    }
    void AddResult(qint32, const ResultPosting& result) override
    {
        if (static_cast<int>(posted.size()) + 1 == failAtResult)
            throw Error::User(QStringLiteral("ClubMembers"), QStringLiteral("The store failed"));
        posted.push_back(result);
    }
    void Begin() override { ++begun; }
    void Commit() override { ++committed; }
    void Rollback() override { ++rolledBack; }
    void Save() override {}
};

// What the gateway is built with: settings in memory and a trace that writes nothing.
struct ClubMembersContext {
    SettingsStore settings;
    Registry registry{FolderMap::FromEnvironment(), settings};
    SystemClock clock;
    Trace trace{QString(), clock};
};

class ClubMembers : private ClubMembersContext, public Membership {
public:
    explicit ClubMembers(bool databaseMode = false)
        : Membership(registry, trace, std::make_unique<MemoryMemberStore>(), databaseMode)
    {}

    // The store, while the gateway works over its own (not after SwitchDatabase).
    MemoryMemberStore& memory() { return static_cast<MemoryMemberStore&>(Store()); }
    // Database mode on or off over the same members.
    void SetDatabaseMode(bool on) { UseStore(std::make_unique<MemoryMemberStore>(std::move(memory())), on); }

    // A member under the id, from "First [Middle] Last"; one already there is replaced.
    void Add(qint32 id, const QString& name, const QString& nationalNumber = QString(), double handicap = 50.0,
             qint16 stratum = 0)
    {
        const NameParts parts = SplitFullName(name);
        MemberRecord m;
        m.id = id;
        m.first = parts.first;
        m.middle = parts.middle;
        m.last = parts.last;
        m.nationalNo = nationalNumber;
        m.handicap = handicap;
        m.stratum = stratum;
        MemoryMemberStore& store = memory();
        if (store.TextListStore::Member(id))
            store.UpdateMember(m);
        else
            store.AddMember(m);
    }
    // A regular partnership with its own handicap, named "<name 1> & <name 2>".
    void AddPair(qint32 id1, qint32 id2, double handicap = 50.0)
    {
        const auto [low, high] = OrderedPair(id1, id2);
        memory().SetPartnership({low, high, GetPairName(low, QString(), high, QString(), 7, false, false), handicap});
    }
};

}  // namespace qm
