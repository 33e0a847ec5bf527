#pragma once
// What the traveller and table-card print window shows and keeps. Each kind keeps
// its own margins, overfill and colours ("Traveller Settings", "Table Card
// Settings"); the traveller headings are kept by competition type, the last-use note
// for table cards. Margins and the overfill are kept as typed (inches); colours are
// 0xRRGGBB.

#include "program/foundation/TypeOptions.h"
#include "program/reports/PrintSettings.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

namespace qm {

class Registry;

// The margins in the order the window lists them.
enum class CardMargin { Top, Bottom, Left, Right };
constexpr int kCardMarginCount = 4;

// The normal colour of a card or traveller when none is kept: teal.
constexpr quint32 kDefaultCardColour = 0x00C0C0;

struct CardPrintTexts {
    QString headings;       // travellers
    QString lastUsePrompt;  // table cards
    std::array<QString, kCardMarginCount> margins;
    QString overfill;
    quint32 background = kDefaultCardColour;
    quint32 arrowColour = kDefaultCardColour;
    quint32 lastUseColour = kDefaultCardColour;
    bool monochrome = true;
};

// "0.3", "0.3", "0.3", "0".
QString DefaultCardMarginText(CardMargin m);
CardPrintTexts LoadCardPrintTexts(Registry& registry, CompType type, bool tableCards);
// Keeps the margins, the overfill, the background and "Monochrome"; for table cards
// the arrow and last-use colours and the note, for travellers the headings.
void StoreCardPrintTexts(Registry& registry, CompType type, bool tableCards, const CardPrintTexts& texts);
// The margins in twips and twice the overfill.
TravellerMeasurements CardMeasurementsFrom(const CardPrintTexts& texts);

// Three or more comma-separated headings.
bool EnoughTravellerHeadings(const QString& headings);
// The traveller caption with the movement's missing competitors: a pair event names
// the first; an individual drops one "." or "," from the end and names them all.
QString TravellerCaption(const QString& caption, bool individual, const std::vector<QString>& missing);

}  // namespace qm
