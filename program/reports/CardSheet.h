#pragma once
// Travellers and table cards are printed several to a sheet and cut apart. A card
// sheet holds one job's layout (the size of one item, how many fit across and down,
// the free space shared out between them, how far a coloured background reaches past
// an item's edges) and the small drawing procedures the items are made of: solid
// bars, frames, filled rectangles, a text placed in a rectangle (plain, or white bold
// on a black box) and texts of several lines.
//
// Positions are twips from the top left of the printable area, held in 32 bits.

#include "program/foundation/Geometry.h"
#include "program/reports/PrintCode.h"

#include <QString>
#include <QtGlobal>

namespace qm {

class CardSheet {
public:
    // The least space between neighbouring items when counting how many fit.
    static constexpr qint32 kItemGap = 360;

    explicit CardSheet(PrintCode& code) : code_(code), surface_(code.Surface()) {}

    PrintCode& Code() { return code_; }
    PrintSurface& Surface() { return surface_; }

    // ---- Drawing ----
    // A solid black bar from (x, y), length along it and thickness across.
    void DrawRule(qint32 x, qint32 y, qint32 length, qint32 thickness, bool horizontal);
    // The rectangle's four sides as bars inside it.
    void DrawFrame(const cRect& r, qint32 thickness);
    // Nothing for a rectangle without area.
    void FillRect(const cRect& r, quint32 colour);
    // The text at the rectangle's left and top, or centred across it and down it. An
    // inverted text is white and bold on a black box that fills the rectangle, grown
    // to the left and upwards; afterwards the text is black and fills transparent.
    void PrintInRect(const cRect& r, const QString& text, bool centreAcross, bool centreDown, bool inverted = false,
                     qint32 growLeft = 0, qint32 growTop = 0);
    // Each line of the text (lines end with CR LF) centred in its own band the height
    // of r, r moving down a band a line; nothing for "".
    void PrintLines(cRect& r, const QString& text);
    // The number of lines of the text, size grown to fit each; 0 for "".
    int MeasureLines(const QString& text, cSize& size) const;

    // ---- Layout ----
    // How many items fit across and down r with kItemGap between them.
    cSize CountThatFit(const cRect& r) const;
    // Upright or turned, whichever holds more items (a tie stays upright), inside the
    // card margins; raises "Paper not big enough!" (source errorSource) when not even
    // one fits. Sets the page rectangle, the count, the spacing and the overfill.
    void ChoosePage(const QString& errorSource);
    // The overfill, cut to the spacing; only when printing in colour.
    void LimitOverfill(const cSize& spacing);
    // Where the item of column c (row r) begins, from 1.
    qint32 SlotX(int column) const;
    qint32 SlotY(int row) const;
    // The item's background, grown by the overfill; nothing when not in colour.
    void FillBackground(const cRect& item);

    cSize ItemSize;
    cRect PageRect;
    cSize FitCount;
    cSize Spacing;
    cSize OverfillSize;
    bool ColourPrinting = false;
    quint32 BackgroundColour = kPrintWhite;

private:
    PrintCode& code_;
    PrintSurface& surface_;
};

// The text's lines, split at each CR LF.
QStringList CardLines(const QString& text);

}  // namespace qm
