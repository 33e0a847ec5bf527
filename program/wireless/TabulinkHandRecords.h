#pragma once
// The wireless database's hand records as the hand set fills them: each deal the
// conversion asks for is made in the records, its four hands set through the records'
// own card checks.

#include "program/hands/WirelessHands.h"
#include "wirelessdb/HandRecords.h"

#include <memory>
#include <vector>

namespace qm {

class TabulinkHandRecords : public WirelessHandRecordSink {
public:
    explicit TabulinkHandRecords(bmHandRecords& records);
    ~TabulinkHandRecords() override;
    WirelessDealRecord& newBoard(qint16 board, qint16 section) override;

private:
    class Hand;
    class Deal;
    bmHandRecords& records_;
    std::vector<std::unique_ptr<Deal>> deals_;
};

}  // namespace qm
