#include "program/wireless/TabulinkHandRecords.h"

namespace qm {

class TabulinkHandRecords::Hand : public WirelessHandRecord {
public:
    explicit Hand(bmHand& hand) : hand_(hand) {}
    void SetSpadeHolding(const QString& cards) override { hand_.SetSpadeHolding(cards); }
    void SetHeartHolding(const QString& cards) override { hand_.SetHeartHolding(cards); }
    void SetDiamondHolding(const QString& cards) override { hand_.SetDiamondHolding(cards); }
    void SetClubHolding(const QString& cards) override { hand_.SetClubHolding(cards); }

private:
    bmHand& hand_;
};

class TabulinkHandRecords::Deal : public WirelessDealRecord {
public:
    explicit Deal(bmDeal& deal)
        : north_(deal.NorthHand()), south_(deal.SouthHand()), east_(deal.EastHand()), west_(deal.WestHand())
    {}
    WirelessHandRecord& NorthHand() override { return north_; }
    WirelessHandRecord& SouthHand() override { return south_; }
    WirelessHandRecord& EastHand() override { return east_; }
    WirelessHandRecord& WestHand() override { return west_; }

private:
    Hand north_;
    Hand south_;
    Hand east_;
    Hand west_;
};

TabulinkHandRecords::TabulinkHandRecords(bmHandRecords& records) : records_(records) {}

TabulinkHandRecords::~TabulinkHandRecords() = default;

WirelessDealRecord& TabulinkHandRecords::newBoard(qint16 board, qint16 section)
{
    deals_.push_back(std::make_unique<Deal>(records_.newBoard(board, section)));
    return *deals_.back();
}

}  // namespace qm
