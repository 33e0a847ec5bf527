#pragma once
// A stand-in for the wireless library's hand records with the library's rules: a
// second deal with the same section and board is refused (the key is in use), and
// a holding may hold only A K Q J T 2-9 and "1" (the ten, a following "0" skipped)
// once blanks are removed; anything else raises "Illegal card specified".

#include "platform/Error.h"
#include "program/hands/WirelessHands.h"

#include <QString>

#include <map>
#include <memory>
#include <utility>

namespace qm {

class FakeWirelessHand : public WirelessHandRecord {
public:
    void SetSpadeHolding(const QString& cards) override { Accept(0, cards); }
    void SetHeartHolding(const QString& cards) override { Accept(1, cards); }
    void SetDiamondHolding(const QString& cards) override { Accept(2, cards); }
    void SetClubHolding(const QString& cards) override { Accept(3, cards); }

    // The cards kept, in rank order with "T" for the ten, and the texts as given.
    QString suits[4];
    QString given[4];

private:
    void Accept(int suit, const QString& cards)
    {
        given[suit] = cards;
        suits[suit] = Ordered(cards);
    }

    static QString Ordered(const QString& cards)
    {
        static const QString ranks = QStringLiteral("AKQJT98765432");
        QString text = cards.toUpper();
        text.remove(u' ');
        QString found;
        for (qsizetype i = 0; i < text.size(); ++i) {
            QChar c = text.at(i);
            if (c == u'1') {
                c = u'T';
                if (i + 1 < text.size() && text.at(i + 1) == u'0')
                    ++i;
            }
            if (!ranks.contains(c))
                throw Error::User(QStringLiteral("bmHand"), QStringLiteral("Illegal card specified"));
            found += c;
        }
        QString ordered;
        for (QChar r : ranks) {
            if (found.contains(r))
                ordered += r;
        }
        return ordered;
    }
};

class FakeWirelessDeal : public WirelessDealRecord {
public:
    WirelessHandRecord& NorthHand() override { return north; }
    WirelessHandRecord& SouthHand() override { return south; }
    WirelessHandRecord& EastHand() override { return east; }
    WirelessHandRecord& WestHand() override { return west; }

    FakeWirelessHand north, south, east, west;
};

class FakeWirelessHandRecords : public WirelessHandRecordSink {
public:
    WirelessDealRecord& newBoard(qint16 board, qint16 section) override
    {
        auto& slot = deals[{section, board}];
        if (slot)
            throw Error::Runtime(err::KeyAlreadyExists, QStringLiteral("bmHandRecords"));
        slot = std::make_unique<FakeWirelessDeal>();
        return *slot;
    }

    // Keyed by section and board.
    std::map<std::pair<qint16, qint16>, std::unique_ptr<FakeWirelessDeal>> deals;
};

}  // namespace qm
