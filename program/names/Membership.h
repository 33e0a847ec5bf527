#pragma once
// The club membership gateway: the one way the program reaches the club's members,
// partnerships, handicaps, strata, national numbers and the posting of results.
// Member ids are 32-bit; -1 means no member (a guest). cMembershipInterface
// (MembershipInterface.h) is the program's; tests use tests/support/FakeMembership.h.

#include "program/foundation/Seats.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace qm {

// Where the club's settings ("Governing Body", "DB Folder") live under each settings root.
inline const QString kClubKey = QStringLiteral("Software\\Vantrow\\Bridge\\ClubDatabase");

// The handicap-calculation options of the store.
class HandicapOptions {
public:
    virtual ~HandicapOptions() = default;
    // 50 to 100: how far a regular partnership's own handicap counts.
    virtual int PartnershipWeighting() const = 0;
    // The regular-pair penalty is asked for.
    virtual bool AdjustmentSwitch() const = 0;
    // A regular pair's handicap with the penalty applied.
    virtual double Adjustment(double handicap) const = 0;
};

// The event a handicap is worked out for: its own results are left out, and the
// weeks limit counts back from its date.
struct HandicapEvent {
    QString name;
    QDate date;
    bool individual = false;
};

// A competition as it is registered with the store before its results are posted.
struct CompetitionPosting {
    QString name;
    QDate date;
    bool individual = false;
    qint16 scoring = 0;  // 0 match points, 1 IMPs, 2 aggregate
    qint16 impCalculation = 0;
    bool swiss = false;
    bool flag = false;
    qint16 masterPointsLevel = 0;
    qint16 tablesInPlay = 0;
    qint16 rankings = 1;
    QString governingBody;
    qint16 colour = 0;
    bool includeInHandicaps = false;
    qint16 teams = 0;
};

// One master-point award of a posted competitor.
struct PostedAward {
    qint16 session = 0;  // below 1: the event's overall ranking
    double points = 0;
    qint32 colour = 0;
};

// One competitor's posted line.
struct ResultPosting {
    qint32 id1 = -1;
    QString name1;
    qint32 id2 = -1;
    QString name2;
    double scoreExcludingHandicap = 0;
    double rankingScore = 0;
    std::vector<PostedAward> awards;
    double parScore = -1.0;  // -1.0: the event is not handicapped
};

// One entry of a member or partnership listing.
struct MemberListing {
    qint32 id = -1;
    QString name;
    double parScore = 50.0;
};
struct PartnershipListing {
    qint32 id1 = -1;
    QString name1;
    qint32 id2 = -1;
    QString name2;
    QString pairName;
    QString pairNameReversed;
    double parScore = 50.0;
};

// One record of the national membership list: number, first name, surname, member
// id (-1 when not a club member), club.
struct NationalRecord {
    QString number;
    QString first;
    QString surname;
    qint32 id = -1;
    QString club;
};

// The Evenwright options as the store keeps them. Storing them re-enables the
// calculation.
class EvenwrightSettings : public HandicapOptions {
public:
    qint16 WeeksLimit = 0;    // 0: no time limit
    qint16 ResultsLimit = 0;  // 0: no limit on the number of results
    qint16 PartnerWeighting = 50;
    double RegularPairMultiplier = 1.0;
    double RegularPairAdder = 0.0;
    double DefaultNonMemberHandicap = 50.0;

    int PartnershipWeighting() const override { return PartnerWeighting; }
    bool AdjustmentSwitch() const override { return RegularPairMultiplier != 1.0 || RegularPairAdder != 0.0; }
    double Adjustment(double handicap) const override { return handicap * RegularPairMultiplier + RegularPairAdder; }
};

class Membership : public MemberNameSource {
public:
    // ---- Mode and store ----
    // The database library was made (at start-up or by SwitchDatabase).
    virtual bool MembershipLibraryPresent() const = 0;
    // Moves to database mode with the database in the folder; false when it cannot
    // be opened (the mode stays).
    virtual bool SwitchDatabase(const QString& folder) = 0;
    virtual bool DatabaseMode() const = 0;
    virtual QString DatabaseFolder() const = 0;
    virtual QString DatabaseFileName() const = 0;

    // ---- Members ----
    // flag true: the full name must match; false: its first and last words.
    virtual qint32 FindMember(const QString& name, bool flag) = 0;
    // Members whose names are near the name, best first.
    virtual std::vector<qint32> FindNearestMatches(const QString& name) = 0;
    virtual qint32 AddNewMember(const QString& first, const QString& middle, const QString& last, double parScore) = 0;
    virtual void SetEBUNumber(qint32 id, const QString& number) = 0;
    virtual QString GetEBUNumber(qint32 id) = 0;
    virtual bool AddRegularPair(qint32 id1, qint32 id2) = 0;
    // True for a stored partnership; pairName and parScore then hold its own.
    virtual bool IsRegularPair(qint32 id1, qint32 id2, QString& pairName, double& parScore) = 0;
    // (GetMemberName comes from MemberNameSource: formats 1-3 the name parts, 6 first
    // and last, 7 the full name, 9 first name or nickname, 10 "Last, First Middle".)
    // The member who has that club number; the number itself in text mode.
    virtual qint32 EnteredNumberToClubNumber(qint32 number) = 0;
    virtual QString GetPairName(qint32 id1, const QString& name1, qint32 id2, const QString& name2, qint32 format,
                                bool transferSurname, bool flag) = 0;
    virtual QString ClubName() const = 0;
    // Storing another name keeps the old one as a past name (WasClubEverCalled).
    virtual void SetClubName(const QString& name) = 0;
    virtual QString ClubID() const = 0;
    virtual bool WasClubEverCalled(const QString& name) const = 0;
    virtual qint16 GetStratum(qint32 id) = 0;
    virtual void SetStratum(qint32 id, qint16 stratum) = 0;
    virtual double GetHandicap(qint32 id) = 0;
    virtual void SetHandicap(qint32 id, double parScore) = 0;
    virtual void DeleteMember(qint32 id) = 0;
    virtual void DeletePair(qint32 id1, qint32 id2) = 0;
    virtual std::vector<MemberListing> AllMembers(qint32 format) = 0;
    virtual std::vector<PartnershipListing> AllPartnerships(qint32 format) = 0;
    // The national membership list the store holds; empty in text mode.
    virtual std::vector<NationalRecord> NationalList(qint32 format) = 0;

    // ---- Posting results ----
    // The competition id; below 1 when the competition cannot be stored. Begins one
    // update that EndResultUpdate keeps and AbandonResultUpdate undoes whole; posting
    // the same name and date again replaces the earlier results.
    virtual qint32 SetCompetition(const CompetitionPosting& competition) = 0;
    virtual void UpdateResult(qint32 competitionId, const ResultPosting& result) = 0;
    virtual void EndResultUpdate(qint32 competitionId) = 0;
    virtual void AbandonResultUpdate(qint32 competitionId) = 0;

    // ---- Handicaps ----
    virtual double CalculateHandicap(qint32 id1, qint32 id2, const HandicapEvent& event) = 0;
    virtual bool EvenwrightDisabled() const = 0;
    virtual void SetEvenwrightDisabled(bool disabled) = 0;
    // The stored options; nullptr in text mode.
    virtual const EvenwrightSettings* EvenwrightOptions() const = 0;
    virtual void SetEvenwrightOptions(const EvenwrightSettings& options) = 0;
    virtual void RecalculateAllHandicaps() = 0;

    // ---- Checks, saving, e-mail, the national list ----
    // A player read from a results file: see MembershipInterface.cpp.
    virtual qint32 CheckMembershipID(qint32 id, const QString& name, double parScore, bool& leftClub) = 0;
    virtual bool IsValidMembershipID(qint32 id) = 0;
    // Text mode writes its lists.
    virtual void Save() = 0;
    virtual QString GetEmailAddress(qint32 id) = 0;
    virtual QStringList GetAllEmailAddresses() = 0;
    virtual std::vector<NationalRecord> SearchEBUList(const QString& first, const QString& surname) = 0;
};

}  // namespace qm
