#pragma once
// What printing keeps between runs: the page measurements the print window set at
// its last OK (twips, 0 before the first), the card margins, the printer chosen, and the notes, the
// small-font drop and the competitors' names that the board results print with.

#include "program/scoring/TravellerSurface.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace qm {

struct PrintMeasurements {
    qint32 PrintTopGap = 0;
    qint32 PrintTopMargin = 0;
    qint32 PrintBottomMargin = 0;
    qint32 PrintBottomGap = 0;
    qint32 PrintLeftMargin = 0;
    qint32 PrintRightMargin = 0;
};

// The travellers' and table cards' margins (twips) and twice the overfill of their
// backgrounds, as the card print window set them at its last OK (0 before the first).
struct TravellerMeasurements {
    qint32 TravellerTopMargin = 0;
    qint32 TravellerBottomMargin = 0;
    qint32 TravellerLeftMargin = 0;
    qint32 TravellerRightMargin = 0;
    qint32 TravellerOverfill = 0;
};

struct PrintSettings {
    PrintMeasurements measurements;
    TravellerMeasurements travellers;
    // The printer's name as the print window lists it; empty for the default.
    QString printer;
    // The footnotes of the block being printed, numbered from 1.
    QStringList Notes;
    // How much lower an 8 point text prints than a 10 point one on its line.
    int SmallFontDrop = 0;
    // Names the competitors of a board's lines; set by the board results.
    std::shared_ptr<TravellerNames> BoardReport;
};

}  // namespace qm
