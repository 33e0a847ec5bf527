/*
 * Each override adds one to calls and hands back a fixed answer, so a caller sees a store with no
 * members, partnerships, meta values or results, whatever it has written before. Methods that
 * return a value pass it through Count, and the void ones raise the counter directly. Begin,
 * Commit, Rollback and Save count as well, so even a transaction around no other work shows up.
 */
#pragma once
// A store that counts every call and keeps nothing: a gateway that should answer
// without its store leaves the count at 0.

#include "program/names/MembershipStore.h"

namespace qm {

class CountingStore : public MembershipStore {
public:
    // Mutable because Folder and FileName are const overrides and must still be counted. Nothing
    // here sets it back to 0.
    mutable int calls = 0;

    // Const so that the const overrides can use it too. The type comes from the argument, which is
    // why the callers spell out the empty vector or optional they return.
    template <class T>
    T Count(T value) const
    {
        ++calls;
        return value;
    }

    QString Folder() const override { return Count(QStringLiteral("/lists")); }
    QString FileName() const override { return Count(QString()); }
    std::optional<MemberRecord> Member(qint32) override { return Count(std::optional<MemberRecord>{}); }
    std::vector<MemberRecord> MembersNamed(const QString&, const QString&) override
    {
        return Count(std::vector<MemberRecord>{});
    }
    std::vector<MemberRecord> MembersWithSurnameKey(const QString&) override
    {
        return Count(std::vector<MemberRecord>{});
    }
    std::optional<MemberRecord> MemberWithNationalNo(const QString&) override
    {
        return Count(std::optional<MemberRecord>{});
    }
    std::vector<MemberRecord> AllMembers() override { return Count(std::vector<MemberRecord>{}); }
    // Each added member gets the id 1, yet Member(1) still finds no one.
    qint32 AddMember(const MemberRecord&) override { return Count(1); }
    void UpdateMember(const MemberRecord&) override { ++calls; }
    void DeleteMember(qint32) override { ++calls; }
    std::optional<PartnershipRecord> Partnership(qint32, qint32) override
    {
        return Count(std::optional<PartnershipRecord>{});
    }
    std::vector<PartnershipRecord> AllPartnerships() override { return Count(std::vector<PartnershipRecord>{}); }
    void SetPartnership(const PartnershipRecord&) override { ++calls; }
    void DeletePartnership(qint32, qint32) override { ++calls; }
    QString Meta(const QString&) override { return Count(QString()); }
    void SetMeta(const QString&, const QString&) override { ++calls; }
    void AddClubName(const QString&) override { ++calls; }
    bool HasClubName(const QString&) override { return Count(false); }
    qint32 AddCompetition(const CompetitionPosting&) override { return Count(0); }
    void AddResult(qint32, const ResultPosting&) override { ++calls; }
    std::vector<HandicapResult> HandicapResults(qint32) override { return Count(std::vector<HandicapResult>{}); }
    void Begin() override { ++calls; }
    void Commit() override { ++calls; }
    void Rollback() override { ++calls; }
    void Save() override { ++calls; }
};

}  // namespace qm
