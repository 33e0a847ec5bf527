#pragma once
// The club database: "ClubMembers.db", an SQLite file made with its tables on first
// use. Every statement binds its values. Another program may write to it at the same
// time (the club database manager's import): a statement waits a second (or the wait
// set) for its update to end, then asks the busy handler whether to wait again; without
// one, or when it says no, the call raises kClubDatabaseBusyText.

#include "program/names/MembershipStore.h"

#include <QString>

namespace qm {

inline const QString kClubDatabaseFile = QStringLiteral("ClubMembers.db");

class SqliteMemberStore : public MembershipStore {
public:
    // Opens, or makes, the database in the folder; raises when it cannot. Opening an
    // existing database writes nothing.
    explicit SqliteMemberStore(const QString& folder);
    ~SqliteMemberStore() override;
    SqliteMemberStore(const SqliteMemberStore&) = delete;
    SqliteMemberStore& operator=(const SqliteMemberStore&) = delete;

    QString Folder() const override { return folder_; }
    QString FileName() const override;

    std::optional<MemberRecord> Member(qint32 id) override;
    std::vector<MemberRecord> MembersNamed(const QString& first, const QString& last) override;
    std::vector<MemberRecord> MembersWithSurnameKey(const QString& key) override;
    std::optional<MemberRecord> MemberWithNationalNo(const QString& number) override;
    std::vector<MemberRecord> AllMembers() override;
    // Reads only the columns a national list shows: each column read costs a
    // conversion for every member of a national list.
    std::vector<MemberRecord> NationalMembers() override;
    qint32 AddMember(const MemberRecord& member) override;
    void UpdateMember(const MemberRecord& member) override;
    void DeleteMember(qint32 id) override;

    std::optional<PartnershipRecord> Partnership(qint32 id1, qint32 id2) override;
    std::vector<PartnershipRecord> AllPartnerships() override;
    void SetPartnership(const PartnershipRecord& pair) override;
    void DeletePartnership(qint32 id1, qint32 id2) override;

    QString Meta(const QString& key) override;
    void SetMeta(const QString& key, const QString& value) override;
    void AddClubName(const QString& name) override;
    bool HasClubName(const QString& name) override;

    qint32 AddCompetition(const CompetitionPosting& competition) override;
    void AddResult(qint32 competitionId, const ResultPosting& result) override;
    std::vector<HandicapResult> HandicapResults(qint32 member) override;

    void Begin() override;
    void Commit() override;
    void Rollback() override;
    void Save() override {}
    void SetBusyHandler(ClubDatabaseBusyHandler* handler) override { busy_ = handler; }
    int BusyWaitMs() const override { return busyWaitMs_; }
    void SetBusyWaitMs(int ms) override;

private:
    bool SchemaPresentOrBusy();
    void MakeSchema();

    QString folder_;
    QString connection_;
    ClubDatabaseBusyHandler* busy_ = nullptr;
    int busyWaitMs_;
};

}  // namespace qm
