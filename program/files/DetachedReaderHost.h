#pragma once
// A host for reads that reach no neighbour of the program: no membership settling,
// board conflicts merged, no wireless session. The event and its replacement are the
// deriving class's own.

#include "program/files/ResultsFileNeighbours.h"

#include <QString>

namespace qm {

class DetachedReaderHost : public ReaderHost {
public:
    void SettleMembership(EventModel&, int, bool) override {}
    BoardConflictAnswer AskBoardConflict(const QString&) override { return {BoardConflictAnswer::Merge, false}; }
    QString ConnectedWirelessDatabase() const override { return QString(); }
    QString GetCurrentBridgemateFile() const override { return QString(); }
    void ResumeWireless() override {}
};

}  // namespace qm
