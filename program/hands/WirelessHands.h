#pragma once
// Where deals go for the wireless scoring database: the wireless library's hand
// records, as the conversion uses them. The wireless subsystem supplies the real
// objects; every error they raise passes through to the caller.

#include <QString>
#include <QtGlobal>

namespace qm {

// One hand of a wireless deal record. Each setter takes one suit's cards ("AK1098",
// a void empty) and raises when the library refuses a card.
class WirelessHandRecord {
public:
    virtual ~WirelessHandRecord() = default;
    virtual void SetSpadeHolding(const QString& cards) = 0;
    virtual void SetHeartHolding(const QString& cards) = 0;
    virtual void SetDiamondHolding(const QString& cards) = 0;
    virtual void SetClubHolding(const QString& cards) = 0;
};

// One deal of the records: its four hands, made with the deal.
class WirelessDealRecord {
public:
    virtual ~WirelessDealRecord() = default;
    virtual WirelessHandRecord& NorthHand() = 0;
    virtual WirelessHandRecord& SouthHand() = 0;
    virtual WirelessHandRecord& EastHand() = 0;
    virtual WirelessHandRecord& WestHand() = 0;
};

// The hand-record table being filled. newBoard adds a deal keyed by section and
// board and raises when that key is already in use.
class WirelessHandRecordSink {
public:
    virtual ~WirelessHandRecordSink() = default;
    virtual WirelessDealRecord& newBoard(qint16 board, qint16 section) = 0;
};

}  // namespace qm
