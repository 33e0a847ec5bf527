#pragma once
// Where the club's members are kept: the records the membership gateway
// (Membership, Membership.h) works on. SqliteMemberStore keeps them in the club database
// ("ClubMembers.db"), TextListStore in the two text lists of text mode. The gateway
// holds the rules (names, matching, handicaps); a store only keeps and finds records.

#include "program/names/MembershipRecords.h"

#include "platform/Error.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace qm {

// What a store raises when another program's update kept the club database past the
// wait (number kUserError, or kCancelledError when the director gave up at the box).
inline const QString kClubDatabaseBusyText = QStringLiteral("The club database is being updated by another program.");

// Whether the error is a read or an update another program's update kept from the club
// database: what was asked for did not happen, and can be asked for again later.
inline bool IsClubDatabaseBusy(const Error& error)
{
    return (error.number() == kUserError || error.number() == kCancelledError)
           && error.description() == kClubDatabaseBusyText;
}

// Asked when another program's update holds the club database past a short wait.
class ClubDatabaseBusyHandler {
public:
    virtual ~ClubDatabaseBusyHandler() = default;
    // True to wait again, false to give up. waitedMs: how long the statement has waited
    // so far, from its first try.
    virtual bool RetryBusy(qint64 waitedMs) = 0;
};

struct MemberRecord {
    qint32 id = -1;
    QString first;
    QString middle;
    QString last;
    QString nickname;
    QString nationalNo;
    QString club;
    QString email;
    double handicap = 50.0;
    qint16 stratum = 0;
    bool leftClub = false;
};

struct PartnershipRecord {
    qint32 id1 = -1;  // the lower id
    qint32 id2 = -1;
    QString name;
    double handicap = 50.0;
};

// One posted result of a member, for handicaps: the event's date and name, the
// partner and the score without handicap.
struct HandicapResult {
    QDate date;
    QString competition;
    qint32 partner = -1;
    double score = 0;
};

class MembershipStore {
public:
    virtual ~MembershipStore() = default;

    virtual QString Folder() const = 0;
    virtual QString FileName() const = 0;

    virtual std::optional<MemberRecord> Member(qint32 id) = 0;
    // Members whose first and last names are these, without regard to case; an
    // empty first name matches every member with the surname.
    virtual std::vector<MemberRecord> MembersNamed(const QString& first, const QString& last) = 0;
    // Members whose surname has the fuzzy key.
    virtual std::vector<MemberRecord> MembersWithSurnameKey(const QString& key) = 0;
    virtual std::optional<MemberRecord> MemberWithNationalNo(const QString& number) = 0;
    // By surname, then first name.
    virtual std::vector<MemberRecord> AllMembers() = 0;
    // The members with a national number, in the same order. Only what a national list
    // shows is certain to be filled: the number, the names, the national number and
    // the club.
    virtual std::vector<MemberRecord> NationalMembers()
    {
        std::vector<MemberRecord> members = AllMembers();
        std::erase_if(members, [](const MemberRecord& m) { return m.nationalNo.isEmpty(); });
        return members;
    }
    // Adds the member under its id, or under a new one when the id is -1 or in use;
    // returns the id.
    virtual qint32 AddMember(const MemberRecord& member) = 0;
    virtual void UpdateMember(const MemberRecord& member) = 0;
    virtual void DeleteMember(qint32 id) = 0;

    virtual std::optional<PartnershipRecord> Partnership(qint32 id1, qint32 id2) = 0;
    virtual std::vector<PartnershipRecord> AllPartnerships() = 0;
    virtual void SetPartnership(const PartnershipRecord& pair) = 0;
    virtual void DeletePartnership(qint32 id1, qint32 id2) = 0;

    // The store's own settings (club name and id, Evenwright); "" when unset.
    virtual QString Meta(const QString& key) = 0;
    virtual void SetMeta(const QString& key, const QString& value) = 0;
    virtual void AddClubName(const QString& name) = 0;
    virtual bool HasClubName(const QString& name) = 0;

    // Posting results; a store that keeps no competitions answers 0.
    virtual qint32 AddCompetition(const CompetitionPosting& competition) = 0;
    virtual void AddResult(qint32 competitionId, const ResultPosting& result) = 0;
    // The member's posted results of match-point events included in handicaps,
    // newest first.
    virtual std::vector<HandicapResult> HandicapResults(qint32 member) = 0;

    // One update: every change from Begin to Commit is kept whole or not at all.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // Writes what is kept in memory (text lists); nothing for a database.
    virtual void Save() = 0;
    // Who is asked when another program keeps the store busy (none: the call raises
    // kClubDatabaseBusyText after the wait); a store no other program writes asks no one.
    virtual void SetBusyHandler(ClubDatabaseBusyHandler*) {}
    // How long a statement waits for another program's update before the handler is
    // asked; 0 for a store no other program writes.
    virtual int BusyWaitMs() const { return 0; }
    virtual void SetBusyWaitMs(int) {}
};

// Partnerships are kept with the lower id first.
inline std::pair<qint32, qint32> OrderedPair(qint32 id1, qint32 id2)
{
    return id1 <= id2 ? std::pair{id1, id2} : std::pair{id2, id1};
}

}  // namespace qm
