/*
 * Looks up replacement competitor numbers in one or two hash tables; Initialise chooses how many
 * and must run before an entry is set.
 */
#include "wirelessdb/CompetitorMap.h"

#include "platform/Error.h"

namespace qm::wdb {

void CompetitorMap::Initialise(bool ForcedMitchell)
{
    ns_.clear();
    ew_.clear();
    split_ = ForcedMitchell;
    initialised_ = true;
}

qint16 CompetitorMap::MappingFor(qint16 PlayerNo, bool EW) const
{
    // Before Initialise both maps are empty, so the answer is 0.
    return mapFor(EW).value(PlayerNo, 0);
}

void CompetitorMap::SetMappingFor(qint16 PlayerNo, bool EW, qint16 NewNumber)
{
    if (!initialised_)
        throw Error::Runtime(err::ObjectNotSet, QStringLiteral("CompetitorMap"));
    (EW && split_ ? ew_ : ns_).insert(PlayerNo, NewNumber);
}

}  // namespace qm::wdb
