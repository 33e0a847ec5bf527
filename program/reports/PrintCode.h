#pragma once
// The small procedures every printed page is made of, over a print surface: texts
// placed right-aligned or centred, font sizes, solid rules, the underlined page
// heading, measurements in inches, and the numbered notes printed under board
// results and ranking lists. Boards print their traveller rows through it.

#include "program/foundation/Geometry.h"
#include "program/reports/PrintSettings.h"
#include "program/reports/PrintSurface.h"
#include "program/scoring/TravellerSurface.h"

#include <QString>
#include <QStringList>

namespace qm {

class PrintCode : public TravellerSurface {
public:
    PrintCode(PrintSurface& surface, PrintSettings& settings) : surface_(surface), settings_(settings) {}

    PrintSurface& Surface() { return surface_; }
    PrintSettings& Settings() { return settings_; }
    const PrintMeasurements& Measures() const { return settings_.measurements; }

    // Nothing for ""; otherwise text printed with its right edge at x on the line y.
    void PrintRightAligned(int x, int y, const QString& text) override;
    // Text centred on x on the line y (also "").
    void PrintCentred(int x, int y, const QString& text);
    void PrintCentredIn(int x, int width, int y, const QString& text);
    // The current y is kept, rounded to a whole twip.
    void SetPrinterFontSize(int points) override;
    // "10", "10B", "24B": a size in points, bold when followed by B.
    void SetPrinterFont(const QString& font);
    static qint32 InchesToTwips(double inches);
    cSize MeasureText(const QString& text) const;
    // The widest of text's pieces of n characters.
    int WidestChunk(const QString& text, int n) const;
    void DrawVerticalRule(int x, int y1, int y2, int thickness);
    void DrawHorizontalRule(int x1, int x2, int y, int thickness);
    // The text at the current position with a bar under it; y moves below the bar.
    void PrintUnderlinedHeading(const QString& text);
    // The page heading: 18 points bold, underlined, centred between 0 and the
    // available width (the printable width less the right margin), at the top gap.
    // Bold stays on and the size at 18.
    void PrintPageHeading(const QString& heading);

    void ClearNotes() { settings_.Notes.clear(); }
    int AddNote(const QString& text) override;
    int NotesCount() const { return static_cast<int>(settings_.Notes.size()); }
    // "Notes:" and the numbered notes from y, starting a page (with its heading, the
    // body then from top) when the block would pass bottom. A note wider than the page
    // goes on over further lines under its first. Returns the y below.
    int PrintNotes(int y, int top, int lineHeight, const QString& heading, int bottom);
    // The text in lines no wider than width in the current font, broken at blanks (a
    // word wider than that alone, within it).
    QStringList WrapToWidth(const QString& text, double width) const;

    int SmallFontOffset() const override { return settings_.SmallFontDrop; }
    double TextWidth(const QString& text) const override { return surface_.TextWidth(text); }
    double TextHeight(const QString& text) const { return surface_.TextHeight(text); }
    // Printable width less the right margin, rounded.
    int AvailableWidth() const;
    // Printable height less the bottom margin and the bottom gap, rounded.
    int BodyBottom() const;

private:
    PrintSurface& surface_;
    PrintSettings& settings_;
};

// Rounded half to even, as every printed position is.
int RoundTwips(double value);

// The text as it is when it fits width at the measurer's font, else cut short with
// an ellipsis so that it does.
QString ElidedText(const TextMeasurer& measurer, const QString& text, double width);

}  // namespace qm
