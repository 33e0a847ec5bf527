#pragma once
// One competitor of an event: a pair, or a single player in an individual event.
// It holds the players' names, club ids and national numbers, the pair's name, its
// handicap and strata, and one score record per session. Competitors are made by
// the results container on demand and owned by its pools.

#include "program/competition/CompetitorID.h"
#include "program/competition/ResultCollection.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class BinaryReader;
class BinaryWriter;
class cCompetition;
class cResult;
class cXMLTag;
class HandicapOptions;
class MembershipFrontEnd;
struct cMasterPointAward;

// The naming part of a competitor, carried across a movement change.
struct cIdentity {
    qint32 Player1ID = -1;
    qint32 Player2ID = -1;
    QString Player1Name;
    QString Player2Name;
    QString PartnershipName;
};

// The score state of one session; the scoring members fill it.
struct SessionData {
    // Award code of each board (index 0 unused); 10171 is an ordinary result.
    std::vector<qint16> BoardCodes = std::vector<qint16>(1, 0);
    // Directions sat in this session: 1 North-South, 2 East-West.
    qint16 Poles = 0;
};

class cCompetitor;
using CompetitorPtr = std::shared_ptr<cCompetitor>;

// Competitors in ascending combined number, each under its pool key "N<number>S0".
using CompetitorPool = ResultCollection<cCompetitor>;

// The key of a combined number in a pool: the number key with section 0.
QString PoolKey(int sectionAndNumber);

class cCompetitor : public std::enable_shared_from_this<cCompetitor> {
public:
    // Makes a blank competitor with one score record per session of the competition.
    explicit cCompetitor(cResult& results);

    // ---- The record ----
    qint16 SectionAndNumber = 0;
    bool IsEW = false;
    qint16 SwissSeatCode = 0;     // working value of the Swiss seating; not stored
    qint16 SwissSitOutCount = 0;  // not stored
    bool Processed = false;       // working mark of seating by ranking; not stored
    QString Player1Name;
    bool RatePlayer1 = true;
    QString Player2Name;
    bool RatePlayer2 = true;
    double ParScore = 50.0;  // the handicap in use; 50 means none
    QString Initials;
    std::vector<std::shared_ptr<cMasterPointAward>> MasterPointAwards;
    // The competitor's own name format when the competition's is 9; bit 0x1000
    // forbids moving a surname between the players.
    qint16 ForcedNameFormat = 0;
    QString Player1NationalNumber;
    QString Player2NationalNumber;
    QString PairName;
    qint16 Player1Stratum = 0;  // 0: not yet looked up
    qint16 Player2Stratum = 0;
    // Index 1 to the number of sessions; index 0 unused.
    std::vector<SessionData> SessionScores;

    // ---- Results-file record ----
    // Writes the record of the file version; from version 12 it begins with the
    // combined number plus numberOffset.
    void Archive(BinaryWriter& file, int fileVersion, int numberOffset) const;
    // Reads the record less its number and returns whether it holds anything worth
    // keeping. A damaged or short record raises and leaves the competitor unchanged.
    bool Restore(BinaryReader& file, int fileVersion);
    // The fewest bytes a record of the version can take, number included when stored.
    static int MinimumRecordBytes(int fileVersion);

    // ---- Names and ids ----
    void RestorePlayersFromXMLTag(const cXMLTag& element);
    QString Name(bool fullNames, bool numberWhenUnnamed, bool transferSurname) const;
    QString IndividualFullName(bool secondPlayer) const;
    // Sets the players from one text such as "Ann Lee & Bob Ray" or "Ann and Bob Ray".
    void CompetitorName(const QString& text);
    qint32 Player1ID() const { return player1ID_; }
    qint32 Player2ID() const { return player2ID_; }
    // A different id refreshes the player's national number from the membership store.
    void SetPlayer1ID(qint32 id);
    void SetPlayer2ID(qint32 id);
    void SetDefaultNames();
    // The player's national number, fetched once from the store when empty.
    QString EBUNumber(bool secondPlayer);
    void SetEBUNumber(bool secondPlayer, const QString& number);
    void MakeInitials();
    cIdentity Identity() const;
    // Takes names and ids from the identity; an empty one is made first when absent.
    void SetIdentity(std::optional<cIdentity>& identity);

    // ---- Handicaps and strata ----
    double CalculatedHandicap() const;
    // Negative handicaps are looked up; options may be null.
    double GetDefaultInitialHandicap(const HandicapOptions* options, double handicap1, double handicap2) const;
    qint16 Stratum(bool secondPlayer);
    void SetStratum(bool secondPlayer, qint16 stratum);
    // Empty when the calculator's answer could not be had.
    std::optional<qint16> PairStratum();

    // ---- Selection and pools ----
    // flags: 1 played only, 2 named only, 4 played or named. pole 1 North-South,
    // 2 East-West, anything else both. session -1 is the whole event.
    bool MatchesCriteria(quint8 flags, int pole, int section, int session) const;
    void AddToPool(CompetitorPool& pool);
    void RemoveFromPool(CompetitorPool& pool) const;
    cCompetitorID GetID() const;
    int SectionNo(int session) const;

    // ---- Session records ----
    void SetNumberOfSessions(int n);
    void SetPole(int session, int bits);
    // Session 0 is the current session.
    int PolesPlayed(int session) const;
    // Named, or a player has an id.
    bool HasID() const;
    // session -1: any session. Without anyResult only an ordinary result counts.
    bool HasPlayed(int session, bool anyResult) const;

private:
    const cCompetition& competition() const;
    // The membership front end; raises when there is none.
    MembershipFrontEnd& membership() const;
    const SessionData& Session(int session) const;
    SessionData& Session(int session);
    void ReadXmlPlayer(const cXMLTag& player, int k);

    cResult* results_;
    qint32 player1ID_ = -1;
    qint32 player2ID_ = -1;
};

}  // namespace qm
