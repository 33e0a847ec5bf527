/*
 * Packs a table and position into one seat index and labels it, finds opposite seats, and supplies
 * a few small lookups. SeatDescription undoes SeatIndex, so both must keep the factor of 4.
 */
#include "program/foundation/Seats.h"

#include "platform/Numbers.h"
#include "program/foundation/CompetitionView.h"

namespace qm {

qint16 SeatIndex(qint16 table, bool isEastWest, bool isThird)
{
    // Third position wins when both flags are set. Table 5 East-West gives 5 * 4 + 1 = 21.
    const qint32 position = isThird ? 2 : (isEastWest ? 1 : 0);
    return ToInt16(static_cast<qint32>(table) * 4 + position, QStringLiteral("SeatIndex"));
}

QString SeatDescription(qint16 index)
{
    static const char* const kLabels[] = {"NS at t", "EW at t", "3rd at t", "?? at t"};
    // A negative index leaves a negative remainder; adding 4 and reducing again keeps the
    // subscript within 0 to 3.
    const int position = ((index % 4) + 4) % 4;
    return QString::fromLatin1(kLabels[position]) + QString::number(index / 4);
}

qint16 MaxSeatNo(const CompetitionView& competition)
{
    return competition.Individual() ? 4 : 2;
}

qint16 MirrorSeatNo(const CompetitionView& competition, qint16 seat)
{
    // Opposite seats add up to 5 in individual events, else 3.
    return ToInt16(MaxSeatNo(competition) + 1 - static_cast<qint32>(seat), QStringLiteral("MirrorSeatNo"));
}

quint32 ContrastingTextColour(quint32 colour)
{
    // 0x7F7F7F sums to 381 and gets white text, 0x808080 to 384 and gets black.
    const quint32 sum = (colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF);
    return sum <= 381 ? 0xFFFFFFu : 0u;
}

cIntegerList AllSectionsList(const CompetitionView& competition, qint16 session)
{
    cIntegerList sections;
    sections.SetToAllIntegersUpTo(competition.NumberOfSections(session));
    return sections;
}

NameParts GetMemberNameParts(const MemberNameSource& membership, qint32 member)
{
    NameParts name;
    name.first = membership.GetMemberName(member, 1, QString());
    name.middle = membership.GetMemberName(member, 2, QString());
    name.last = membership.GetMemberName(member, 3, QString());
    return name;
}

}  // namespace qm
