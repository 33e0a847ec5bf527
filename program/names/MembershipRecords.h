#pragma once
// What crosses the club membership gateway (Membership.h): the handicap options, the
// event a handicap is worked out for, the postings of results, and the listings of
// members, partnerships and the national list. Member ids are 32-bit; -1 means no
// member (a guest).

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace qm {

// Where the club's settings ("Governing Body", "DB Folder") live under each settings root.
inline const QString kClubKey = QStringLiteral("Software\\Vantrow\\Bridge\\ClubDatabase");

// The event a handicap is worked out for: its own results are left out, and the
// weeks limit counts back from its date.
struct HandicapEvent {
    QString name;
    QDate date;
    bool individual = false;
    // An event's own results, posted under its name and date, are not its history.
    // Off when no event is meant (the recalculation of every handicap): then a
    // competition posted that day without a name counts like any other.
    bool leaveOutOwnResults = true;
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

// The Evenwright options as the store keeps them: the handicap-calculation options.
// Storing them re-enables the calculation.
class EvenwrightSettings {
public:
    qint16 WeeksLimit = 0;    // 0: no time limit
    qint16 ResultsLimit = 0;  // 0: no limit on the number of results
    qint16 PartnerWeighting = 50;
    double RegularPairMultiplier = 1.0;
    double RegularPairAdder = 0.0;
    double DefaultNonMemberHandicap = 50.0;

    // 50 to 100: how far a regular partnership's own handicap counts.
    int PartnershipWeighting() const { return PartnerWeighting; }
    // The regular-pair penalty is asked for.
    bool AdjustmentSwitch() const { return RegularPairMultiplier != 1.0 || RegularPairAdder != 0.0; }
    // A regular pair's handicap with the penalty applied.
    double Adjustment(double handicap) const { return handicap * RegularPairMultiplier + RegularPairAdder; }
};

}  // namespace qm
