/*
 * Fills the wireless database's hand records from a hand file. The whole file is read before the
 * first board is made, so a read error leaves the records untouched, while an error during filling
 * leaves the boards added before it.
 */
#include "program/wireless/TabulinkHandRecords.h"

#include "platform/Error.h"
#include "program/hands/DealFiles.h"
#include "program/hands/HandText.h"

namespace qm {

void AddToHandRecords(const std::vector<WirelessDeal>& deals, bmHandRecords& records)
{
    for (const WirelessDeal& d : deals) {
        bmDeal& deal = records.newBoard(d.board, 1);
        // Must follow the order of d.hands: North, South, East, West, not clockwise round the
        // table. Another order would give hands to the wrong seats.
        bmHand* const seats[] = {&deal.NorthHand(), &deal.SouthHand(), &deal.EastHand(), &deal.WestHand()};
        for (size_t seat = 0; seat < d.hands.size(); ++seat) {
            const std::array<QString, 4>& suits = d.hands[seat];
            seats[seat]->SetSpadeHolding(suits[0]);
            seats[seat]->SetHeartHolding(suits[1]);
            seats[seat]->SetDiamondHolding(suits[2]);
            seats[seat]->SetClubHolding(suits[3]);
        }
    }
}

void ReadHandRecords(const QString& path, bmHandRecords& records, ErrorListWindow* errorWindow, Prompter* prompter,
                     const Trace* trace)
{
    try {
        AddToHandRecords(ReadWirelessDeals(path, errorWindow, prompter, trace), records);
    } catch (const Error& e) {
        // Only Error is reworded with the path; other exceptions pass as they are.
        throw Error::User(QStringLiteral("readHandRecords"), QStringLiteral("Unable to read hands file ") + path
                                                                 + hands::kCrLf + hands::kCrLf + e.description());
    }
}

}  // namespace qm
