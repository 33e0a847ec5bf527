#pragma once
// The page a printed document is drawn on, in twips (1440 to the inch) from the top
// left of the printable area, y growing down the page. The surface keeps the drawing
// state (current position, font, line and fill settings, text colour, orientation);
// a concrete surface draws texts and filled rectangles, measures texts in its current
// font and says how large the printable area is.
//
// A page begins with its first drawing: an orientation set before it applies to it,
// and a new page asked for while nothing is on the current one makes no empty page.

#include "program/foundation/Geometry.h"

#include <QString>
#include <QtGlobal>

namespace qm {

enum class PageOrientation { Portrait = 1, Landscape = 2 };
enum class ColourMode { Monochrome = 1, Colour = 2 };

// Colours are 0xRRGGBB.
constexpr quint32 kPrintBlack = 0x000000;
constexpr quint32 kPrintWhite = 0xFFFFFF;

class PrintSurface : public TextMeasurer {
public:
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void SetCurrentX(double x) { currentX_ = x; }
    void SetCurrentY(double y) { currentY_ = y; }

    const QString& FontName() const { return fontName_; }
    double FontSize() const { return fontSize_; }
    bool Bold() const { return bold_; }
    void SetFontName(const QString& name);
    void SetFontSize(double points);
    void SetBold(bool bold);

    int LineWidth() const { return lineWidth_; }
    int LineStyle() const { return lineStyle_; }
    void SetLineWidth(int width) { lineWidth_ = width; }
    void SetLineStyle(int style) { lineStyle_ = style; }
    // 0 solid, 1 transparent.
    int FillStyle() const { return fillStyle_; }
    void SetFillStyle(int style) { fillStyle_ = style; }
    quint32 FillColour() const { return fillColour_; }
    void SetFillColour(quint32 colour) { fillColour_ = colour; }
    quint32 TextColour() const { return textColour_; }
    void SetTextColour(quint32 colour) { textColour_ = colour; }

    PageOrientation Orientation() const { return orientation_; }
    // Applies from the next page begun; the page being drawn keeps its own.
    void SetOrientation(PageOrientation orientation) { orientation_ = orientation; }
    ColourMode Colours() const { return colourMode_; }
    void SetColourMode(ColourMode mode) { colourMode_ = mode; }
    int Copies() const { return copies_; }
    void SetCopies(int copies) { copies_ = copies; }

    // The printable area in the orientation of the page being drawn (or the next).
    virtual double PrintableWidth() const = 0;
    virtual double PrintableHeight() const = 0;

    // Prints text at the current position, then moves to the start of the next line:
    // x back to 0, y down by the text's height.
    void Print(const QString& text);
    // A rectangle filled in colour, outline and inside, between two corners.
    void FillRectangle(double x1, double y1, double x2, double y2, quint32 colour);
    // Ends the current page; the next drawing begins a new one.
    void NewPage();
    // Ends the document: the last page is finished and the job handed over.
    void EndDoc();

    // Pages begun so far.
    int PageCount() const { return pages_; }

    // Every letter of the text has its shape in the current font or in a font the
    // surface falls back to; false when some letter would print blank or as a box.
    virtual bool CanDraw(const QString& text) const
    {
        Q_UNUSED(text);
        return true;
    }

protected:
    // A page begins, in the orientation given, before its first drawing.
    virtual void BeginPage(PageOrientation orientation) = 0;
    virtual void DrawText(double x, double y, const QString& text) = 0;
    virtual void DrawRectangle(double left, double top, double right, double bottom, quint32 colour) = 0;
    virtual void FinishDocument() = 0;
    // Font name, size or bold changed.
    virtual void FontChanged() {}

private:
    void EnsurePage();

    double currentX_ = 0;
    double currentY_ = 0;
    QString fontName_;
    double fontSize_ = 10;
    bool bold_ = false;
    int lineWidth_ = 1;
    int lineStyle_ = 0;
    int fillStyle_ = 1;
    quint32 fillColour_ = kPrintBlack;
    quint32 textColour_ = kPrintBlack;
    PageOrientation orientation_ = PageOrientation::Portrait;
    ColourMode colourMode_ = ColourMode::Colour;
    int copies_ = 1;
    int pages_ = 0;
    bool pageOpen_ = false;
};

}  // namespace qm
