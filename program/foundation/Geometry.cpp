/*
 * Grows sizes to fit measured texts and other sizes, and places, resizes and shifts rectangles by
 * their four edges. Sums and differences are formed in 64 bits and narrowed by one checked
 * conversion, which is given the class name as the error's source. A rectangle stores edges only,
 * so its width and height are worked out on request and are negative while its edges stand in
 * reverse order.
 */
#include "program/foundation/Geometry.h"

#include "platform/Numbers.h"

#include <algorithm>

namespace qm {

namespace {

const QString kSizeSource = QStringLiteral("cSize");
const QString kRectSource = QStringLiteral("cRect");

qint32 Sum(qint64 a, qint64 b, const QString& source)
{
    return ToInt32(a + b, source);
}

qint32 Difference(qint64 a, qint64 b, const QString& source)
{
    return ToInt32(a - b, source);
}

}  // namespace

void cSize::SetFrom(const TextMeasurer& printer, const QString& text)
{
    Width = RoundToInt32(printer.TextWidth(text), kSizeSource);
    Height = RoundToInt32(printer.TextHeight(text), kSizeSource);
}

void cSize::EnsureBigEnoughFor(const TextMeasurer& printer, const QString& text)
{
    MinWidth(RoundToInt16(printer.TextWidth(text), kSizeSource));
    MinHeight(RoundToInt16(printer.TextHeight(text), kSizeSource));
}

void cSize::MinWidth(qint32 width)
{
    Width = std::max(Width, width);
}

void cSize::MinHeight(qint32 height)
{
    Height = std::max(Height, height);
}

// The second call passes false, which ends the exchange after one step back. Sizes of 10 by 40 and
// 30 by 20 both end as 30 by 40.
void cSize::AsBigAs(cSize& other, bool bothWays)
{
    MinWidth(other.Width);
    MinHeight(other.Height);
    if (bothWays)
        other.AsBigAs(*this, false);
}

void cSize::AsHighAs(cSize& other, bool bothWays)
{
    MinHeight(other.Height);
    if (bothWays)
        other.AsHighAs(*this, false);
}

void cSize::AsWideAs(cSize& other, bool bothWays)
{
    MinWidth(other.Width);
    if (bothWays)
        other.AsWideAs(*this, false);
}

qint32 cSize::Area() const
{
    // Widening one factor before multiplying lets the full product reach the range check.
    return ToInt32(static_cast<qint64>(Width) * Height, kSizeSource);
}

void cSize::Inflate(qint32 dx, qint32 dy)
{
    Width = Sum(Width, dx, kSizeSource);
    Height = Sum(Height, dy, kSizeSource);
}

void cRect::SetRect(qint32 top, qint32 left, qint32 bottom, qint32 right)
{
    Top = top;
    Left = left;
    Bottom = bottom;
    Right = right;
}

void cRect::SetRectFromSize(qint32 top, qint32 left, const cSize& size)
{
    Top = top;
    Left = left;
    Bottom = Sum(top, size.Height, kRectSource);
    Right = Sum(left, size.Width, kRectSource);
}

void cRect::Normalise()
{
    if (Bottom < Top)
        std::swap(Top, Bottom);
    if (Right < Left)
        std::swap(Left, Right);
}

qint32 cRect::Width() const
{
    return Difference(Right, Left, kRectSource);
}

void cRect::SetWidth(qint32 width)
{
    Right = Sum(Left, width, kRectSource);
}

qint32 cRect::Height() const
{
    return Difference(Bottom, Top, kRectSource);
}

void cRect::SetHeight(qint32 height)
{
    Bottom = Sum(Top, height, kRectSource);
}

void cRect::SetSize(const cSize& size)
{
    SetWidth(size.Width);
    SetHeight(size.Height);
}

// Width and height change places: edges left 1, top 2, right 11, bottom 5 (10 by 3) become left 2,
// top 1, right 5, bottom 11 (3 by 10).
void cRect::Rotate()
{
    std::swap(Left, Top);
    std::swap(Right, Bottom);
}

void cRect::MoveTo(qint32 left, qint32 top)
{
    // Both offsets are taken before an edge moves, because Left and Top are overwritten below.
    const qint32 dx = Difference(left, Left, kRectSource);
    const qint32 dy = Difference(top, Top, kRectSource);
    Left = Sum(Left, dx, kRectSource);
    Right = Sum(Right, dx, kRectSource);
    Top = Sum(Top, dy, kRectSource);
    Bottom = Sum(Bottom, dy, kRectSource);
}

void cRect::Expand(qint32 dx, qint32 dy)
{
    // The far edge takes what the rounded half leaves, so the total stays exact: a dx of 3 moves
    // Left by 2 and Right by 1, a dx of 5 moves them by 2 and 3.
    const qint32 hx = RoundToInt32(dx / 2.0, kRectSource);
    const qint32 hy = RoundToInt32(dy / 2.0, kRectSource);
    Left = Difference(Left, hx, kRectSource);
    Right = Sum(Right, static_cast<qint64>(dx) - hx, kRectSource);
    Top = Difference(Top, hy, kRectSource);
    Bottom = Sum(Bottom, static_cast<qint64>(dy) - hy, kRectSource);
}

}  // namespace qm
