#pragma once
// What a board prints its traveller rows on: a narrow printing surface in printer
// units (twips, y growing down the page) with two font sizes, right-aligned texts
// and numbered footnotes, and the report that names the competitors of a line.

#include <QString>

namespace qm {

class cBoard;

class TravellerSurface {
public:
    virtual ~TravellerSurface() = default;
    // Prints text with its right edge at x on the line whose top is y; nothing for "".
    virtual void PrintRightAligned(int x, int y, const QString& text) = 0;
    // Changes the font size (points) for what is measured and printed next.
    virtual void SetPrinterFontSize(int points) = 0;
    // Appends a footnote and returns its number (1 for the first).
    virtual int AddNote(const QString& text) = 0;
    // How much lower a small (8 point) text prints than a 10 point one on its line.
    virtual int SmallFontOffset() const = 0;
    // The width of text in the current font.
    virtual double TextWidth(const QString& text) const = 0;
};

// The competitors' column texts of the traveller report.
class TravellerNames {
public:
    virtual ~TravellerNames() = default;
    // The number and name of one side of a board's line (1-based).
    virtual QString NoAndName(const cBoard& board, int line, bool eastWest) const = 0;
};

}  // namespace qm
