#pragma once
// The old-to-new competitor numbers of a section whose movement or numbering changed
// during play, by which the results already received are renumbered. Outside a forced
// Mitchell a number means the same pair on either side, so both sides share one map; in
// a forced Mitchell NS 3 and EW 3 are different pairs with maps of their own.

#include <QHash>
#include <QtGlobal>

namespace qm::wdb {

class CompetitorMap {
public:
    // Starts empty maps; earlier entries are dropped.
    void Initialise(bool ForcedMitchell);
    // The new number of an old one on that side; 0 when there is none.
    qint16 MappingFor(qint16 PlayerNo, bool EW) const;
    // Raises (object not set) before Initialise.
    void SetMappingFor(qint16 PlayerNo, bool EW, qint16 NewNumber);

private:
    const QHash<qint16, qint16>& mapFor(bool EW) const { return EW && split_ ? ew_ : ns_; }

    bool initialised_ = false;
    bool split_ = false;
    QHash<qint16, qint16> ns_;
    QHash<qint16, qint16> ew_;
};

}  // namespace qm::wdb
