#pragma once
// Reading a card from text.

#include <QString>

namespace qm {

// Suit index 0 clubs, 1 diamonds, 2 hearts, 3 spades, -1 none; suit gets "C", "D",
// "H", "S" or "", rank "x", "10" (for a "1" or a "T"), one of "AKQJ98765432" or "".
int ParseCard(const QString& text, QString& suit, QString& rank);

// A lead card's whole text read: one suit letter and one rank in either order, blanks
// and letter case aside ("h10", "10H", "TH", "SK", "Sx"). card is written
// rank first, as leads are shown ("10H", "KS", "xS"); the empty text is no lead. refusal says why a text is no card.
struct LeadReading {
    QString card;
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};
LeadReading ReadLeadCard(const QString& text);

}  // namespace qm
