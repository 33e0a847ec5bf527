#pragma once
// One player as the competitor lists and the club membership list give them.

#include <QString>
#include <QtGlobal>

namespace qm {

struct bmPlayerDetails {
    qint16 SectionNo = 0;
    qint16 CompetitorNo = 0;
    // The membership number entered for the player, or a member's club number.
    qint32 ClubNumber = 0;
    bool SecondPlayer = false;  // South or West
    QString CompetitorName;
    bool SittingEW = false;  // in round 1
    qint16 InitialTable = 0;
    QString InitialSeat;  // "N", "S", "E" or "W"
    QString EBUNo;        // the national membership number

    bool operator==(const bmPlayerDetails&) const = default;
};

}  // namespace qm
