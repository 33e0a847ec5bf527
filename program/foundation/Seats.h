#pragma once
// Seat numbering and labels used by the seating search, a text colour for coloured
// backgrounds, the sections of a session and a member's name parts. All are
// stateless; the Qt control procedures that go with them are in
// windows/ControlProcedures.h.

#include "program/foundation/IntegerList.h"
#include "program/foundation/Text.h"

#include <QString>
#include <QtGlobal>

namespace qm {

class CompetitionView;

// table x 4 + 2 for the third position, + 1 for East-West, + 0 for North-South.
qint16 SeatIndex(qint16 table, bool isEastWest, bool isThird);
// "NS at t5", "EW at t5", "3rd at t5" or "?? at t5" by the index modulo 4.
QString SeatDescription(qint16 index);
// Seats of a competitor at a table: 4 in an individual event, else 2.
qint16 MaxSeatNo(const CompetitionView& competition);
// The seat opposite: 1 and 2 swap in pairs events; 1 and 4, 2 and 3 in individual ones.
qint16 MirrorSeatNo(const CompetitionView& competition, qint16 seat);

// White (0xFFFFFF) when red + green + blue of a Windows colour value is 381 or
// less, else black (0).
quint32 ContrastingTextColour(quint32 colour);

// 1 to the number of sections of the session.
cIntegerList AllSectionsList(const CompetitionView& competition, qint16 session);

// The membership front end's name lookup.
class MemberNameSource {
public:
    virtual ~MemberNameSource() = default;
    // The member's name in a format: 7 the full name, 1, 2 and 3 its first, middle
    // and last names.
    virtual QString GetMemberName(qint32 member, qint32 nameFormat, const QString& defaultText) const = 0;
};
NameParts GetMemberNameParts(const MemberNameSource& membership, qint32 member);

}  // namespace qm
