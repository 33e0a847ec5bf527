#pragma once
// Reading a card from text.

#include <QString>

namespace qm {

// Suit index 0 clubs, 1 diamonds, 2 hearts, 3 spades, -1 none; suit gets "C", "D",
// "H", "S" or "", rank "x", "10", one of "AKQJ98765432" or "".
int ParseCard(const QString& text, QString& suit, QString& rank);

}  // namespace qm
