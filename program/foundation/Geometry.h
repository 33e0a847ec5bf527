#pragma once
// Sizes and rectangles for laying out printed pages, in the printer's units
// (twips, 1440 to the inch, unless the caller measures in other units). Texts are
// measured by the measurer the caller hands in: the printer's own font on its
// paint device (windows/PrintMeasure.h).
//
// Every sum, difference and product is checked: a result outside 32 bits raises the
// overflow error, and fields assigned before it keep their new values.

#include <QString>
#include <QtGlobal>

namespace qm {

// Measures texts as they would print, in the current units (fractions allowed).
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual double TextWidth(const QString& text) const = 0;
    virtual double TextHeight(const QString& text) const = 0;
};

class cSize {
public:
    cSize() = default;
    cSize(qint32 width, qint32 height) : Width(width), Height(height) {}

    qint32 Width = 0;
    qint32 Height = 0;

    // The text's printed width and height, rounded half to even.
    void SetFrom(const TextMeasurer& printer, const QString& text);
    // Grows to at least the text's printed extent; an extent above 32767 raises overflow.
    void EnsureBigEnoughFor(const TextMeasurer& printer, const QString& text);
    void MinWidth(qint32 width);
    void MinHeight(qint32 height);
    // At least the other's measures; with bothWays the other then grows to this one's.
    void AsBigAs(cSize& other, bool bothWays = false);
    void AsHighAs(cSize& other, bool bothWays = false);
    void AsWideAs(cSize& other, bool bothWays = false);
    qint32 Area() const;
    void Inflate(qint32 dx, qint32 dy);
    void InflateSize(const cSize& other) { Inflate(other.Width, other.Height); }

    bool operator==(const cSize&) const = default;
};

class cRect {
public:
    qint32 Left = 0;
    qint32 Right = 0;
    qint32 Top = 0;
    qint32 Bottom = 0;

    // Note the order: top, left, bottom, right.
    void SetRect(qint32 top, qint32 left, qint32 bottom, qint32 right);
    void SetRectFromSize(qint32 top, qint32 left, const cSize& size);
    // Swaps edges so that Left <= Right and Top <= Bottom.
    void Normalise();
    bool IsEmpty() const { return Bottom <= Top || Right <= Left; }

    qint32 Width() const;
    void SetWidth(qint32 width);
    qint32 Height() const;
    void SetHeight(qint32 height);
    cSize Size() const { return cSize(Width(), Height()); }
    // Keeps Left and Top.
    void SetSize(const cSize& size);

    // Transposes: Left with Top, Right with Bottom.
    void Rotate();
    cRect Clone() const { return *this; }
    // Moves the top-left corner to (left, top), keeping width and height.
    void MoveTo(qint32 left, qint32 top);
    // Grows by exactly dx and dy around the centre; dx / 2 (half to even) goes left.
    void Expand(qint32 dx, qint32 dy);

    bool operator==(const cRect&) const = default;
};

}  // namespace qm
