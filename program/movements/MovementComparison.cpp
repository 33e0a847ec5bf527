// Two movements of one section held against each other: the same basic movement
// (tables, boxes, board sets and seats of the rounds both have), and the first
// difference from the movement read back from the wireless scoring database.
#include "program/movements/Movement.h"

#include "program/competition/Competition.h"
#include "platform/Error.h"

#include <algorithm>

namespace qm {

namespace {

// The flag is the expected movement's own value and is used only when the other movement's value
// differs, so the wording is reversed: true gives " isn't for ".
QString ComparisonIsOrIsntFor(bool flag)
{
    return flag ? QStringLiteral(" isn't for ") : QStringLiteral(" is for ");
}

}  // namespace

// Slots run round by round, with round and k both counted from 1. At two board sets per round,
// round 3 with k = 2 is slot (3 - 1) * 2 + 2 = 6.
int cMovement::BoardSetOnTable(int table, int round, int k) const
{
    return Table(table).BoardSet.at((round - 1) * boardSetsPerRound_ + k);
}

bool cMovement::SameBasicMovementAs(const cMovement& other) const
{
    if (MaxTableNo() != other.MaxTableNo())
        return false;
    if (other.BoardSetsPerRound() != boardSetsPerRound_ || other.TotalBoards() != TotalBoards())
        return false;
    for (int t = 1; t <= MaxTableNo(); ++t) {
        if (other.BoxNoAtTable(t) != Table(t).BoxNo)
            return false;
        // Only the rounds both tables have are compared, so 7 rounds against 5 can still match on
        // the first 5.
        const int rounds = std::min(RoundsFromSlots(t), other.RoundsAtTable(t));
        for (int r = 1; r <= rounds; ++r) {
            if (NSAtTable(t, r, false) != other.NSAtTable(t, r, false)
                || EWAtTable(t, r, false) != other.EWAtTable(t, r, false))
                return false;
            for (int k = 1; k <= boardSetsPerRound_; ++k)
                if (BoardSetOnTable(t, r, k) != other.BoardSetOnTable(t, r, k))
                    return false;
        }
    }
    return true;
}

// Returns the tail of a sentence, leading space included, for CheckMatches to put after its
// subject. An empty string means the table agrees, so every difference must produce some text.
QString cMovement::CheckTableMatches(const cMovement& other, int t) const
{
    // Must come first: the calls below ask the other movement about table t.
    if (t > other.MaxTableNo())
        return QStringLiteral(" has a different number of tables.");
    const QString at = QStringLiteral(" at table %1").arg(t);
    const int rounds = RoundsAtTable(t);
    if (rounds != other.RoundsAtTable(t))
        return QStringLiteral(" has a different number of rounds") + at + u'.';
    // In an individual the NS and EW numbers are single players, North and East, so the wording
    // changes and South and West are compared as well.
    const bool individual = IsIndividual();
    for (int r = 1; r <= rounds; ++r) {
        const QString where = at + QStringLiteral(" in round %1.").arg(r);
        if (NSAtTable(t, r, false) != other.NSAtTable(t, r, false))
            return (individual ? QStringLiteral(" has a different North") : QStringLiteral(" has a different NS"))
                   + where;
        if (EWAtTable(t, r, false) != other.EWAtTable(t, r, false))
            return (individual ? QStringLiteral(" has a different East") : QStringLiteral(" has a different EW"))
                   + where;
        if (individual && SAtTable(t, r, false) != other.SAtTable(t, r, false))
            return QStringLiteral(" has a different South") + where;
        if (individual && WAtTable(t, r, false) != other.WAtTable(t, r, false))
            return QStringLiteral(" has a different West") + where;
        if (BoardsAtTable(t, r).ToString() != other.BoardsAtTable(t, r).ToString())
            return QStringLiteral(" specifies different boards on table %1 in round %2.").arg(t).arg(r);
    }
    return QString();
}

// Throws a user error for the first difference and returns quietly when none is found. Properties
// of the whole movement are tried before the tables, so a wrong kind of movement is reported as
// that and not as a stray seat difference.
void cMovement::CheckMatches(const cMovement& other) const
{
    const QString subject = sectionNo_ < 2
                                ? QStringLiteral("The movement in the wireless database")
                                : QStringLiteral("The section %1 movement in the wireless database").arg(sectionNo_);
    QString difference;
    if (IsSwissPairs() != other.IsSwissPairs()) {
        difference = ComparisonIsOrIsntFor(IsSwissPairs()) + QStringLiteral("Swiss pairs.");
    } else if (IsIndividual() != other.IsIndividual()) {
        difference = ComparisonIsOrIsntFor(IsIndividual()) + QStringLiteral("an individual.");
    } else if (pairsPerTeam_ != other.PairsPerTeam()) {
        // A value below 1 means no teams. Expected 2 against 0 gives "isn't a teams movement", 0
        // against 2 gives "is a teams movement", and 2 against 4 falls to the last branch.
        if (pairsPerTeam_ >= 1 && other.PairsPerTeam() < 1)
            difference = QStringLiteral(" isn't a teams movement.");
        else if (pairsPerTeam_ < 1)
            difference = QStringLiteral(" is a teams movement.");
        else
            difference = QStringLiteral(" is for a different number of players per team.");
    } else if (forcedMitchell_ != other.ForcedMitchell()) {
        difference = (forcedMitchell_ ? QStringLiteral(" doesn't use") : QStringLiteral(" uses"))
                     + QStringLiteral(" the same set of pair numbers for NS and EW.");
    } else {
        // The isEmpty test ends the loop at the first difference; without it a later matching
        // table would overwrite the text with an empty string.
        for (int t = 1; t <= MaxTableNo() && difference.isEmpty(); ++t)
            difference = CheckTableMatches(other, t);
    }
    if (!difference.isEmpty())
        throw Error::User(kMovementSource, subject + difference);
}

}  // namespace qm
