/*
 * Lays equal-sized cards out in a grid on the page and draws their rules, fills and text on the
 * print surface. ChoosePage has to run once ItemSize is known and before any card is placed: it
 * settles the orientation, the page rectangle, the number of cards and the spacing. SlotX and
 * SlotY turn those into card positions, and FillBackground uses the overfill limited by the same
 * spacing. The drawing helpers share one surface, so the state each leaves behind matters to the
 * next.
 */
#include "program/reports/CardSheet.h"

#include "platform/Error.h"
#include "platform/Numbers.h"

#include <cmath>

namespace qm {

// Only "\r\n" breaks a line; a lone "\n" stays inside it. Empty text would give one empty line, so
// PrintLines and MeasureLines test for it first.
QStringList CardLines(const QString& text)
{
    return text.split(QStringLiteral("\r\n"));
}

// The rule is a filled rectangle with x, y as its top left corner, and the thickness grows
// downwards or to the right. A horizontal rule at 100, 200 with length 500 and thickness 20 covers
// 100 to 600 across and 200 to 220 down.
void CardSheet::DrawRule(qint32 x, qint32 y, qint32 length, qint32 thickness, bool horizontal)
{
    const int width = surface_.LineWidth();
    const int style = surface_.LineStyle();
    surface_.SetLineWidth(1);
    surface_.SetLineStyle(0);
    const double x2 = static_cast<double>(x) + (horizontal ? length : thickness);
    const double y2 = static_cast<double>(y) + (horizontal ? thickness : length);
    surface_.FillRectangle(x, y, x2, y2, kPrintBlack);
    surface_.SetLineWidth(width);
    surface_.SetLineStyle(style);
}

void CardSheet::DrawFrame(const cRect& r, qint32 thickness)
{
    DrawRule(r.Left, r.Top, r.Width(), thickness, true);
    DrawRule(r.Left, r.Top, r.Height(), thickness, false);
    // Since a rule grows down and right from its start, the bottom and right ones begin one
    // thickness inside the edge, which keeps the frame within r.
    DrawRule(r.Left, r.Bottom - thickness, r.Width(), thickness, true);
    DrawRule(r.Right - thickness, r.Top, r.Height(), thickness, false);
}

void CardSheet::FillRect(const cRect& r, quint32 colour)
{
    if (r.IsEmpty())
        return;
    const int style = surface_.FillStyle();
    const quint32 fill = surface_.FillColour();
    const quint32 text = surface_.TextColour();
    surface_.SetFillStyle(0);
    surface_.SetFillColour(colour);
    surface_.SetTextColour(colour);
    surface_.FillRectangle(r.Left, r.Top, r.Right, r.Bottom, colour);
    surface_.SetFillStyle(style);
    surface_.SetFillColour(fill);
    surface_.SetTextColour(text);
}

void CardSheet::PrintInRect(const cRect& r, const QString& text, bool centreAcross, bool centreDown, bool inverted,
                            qint32 growLeft, qint32 growTop)
{
    cSize size;
    size.SetFrom(surface_, text);
    // Half the spare room goes before the text: a width of 1000 with text 400 wide starts it 300
    // from the left. Text wider than r gives a negative offset and sticks out equally on both
    // sides.
    const double x = centreAcross ? r.Left + (static_cast<double>(r.Width()) - size.Width) / 2 : r.Left;
    const double y = centreDown ? r.Top + (static_cast<double>(r.Height()) - size.Height) / 2 : r.Top;
    surface_.SetCurrentX(x);
    surface_.SetCurrentY(y);
    if (!inverted) {
        surface_.Print(text);
        return;
    }
    cRect box;
    // The top is passed before the left here, so y comes first.
    box.SetRectFromSize(static_cast<qint32>(RoundHalfEven(y)), static_cast<qint32>(RoundHalfEven(x)), size);
    cRect black = r;
    black.Top = r.Top - growTop;
    black.Left = r.Left - growLeft;
    // The black box has to be filled before the text is printed, or it would cover it. It can grow
    // past r only to the left and top.
    FillRect(black, kPrintBlack);
    surface_.SetCurrentX(box.Left);
    surface_.SetCurrentY(box.Top);
    const bool bold = surface_.Bold();
    surface_.SetBold(true);
    surface_.SetTextColour(kPrintWhite);
    surface_.Print(text);
    surface_.SetBold(bold);
    // Unlike bold, the text colour and fill style don't return to their earlier values: the caller
    // gets black text and fill style 1.
    surface_.SetTextColour(kPrintBlack);
    surface_.SetFillStyle(1);
}

// Each line is centred in a band as high as r, and r moves down one band per line. With r from 100
// to 300, two lines leave it at 500 to 700, ready for whatever follows; empty text leaves it in
// place.
void CardSheet::PrintLines(cRect& r, const QString& text)
{
    if (text.isEmpty())
        return;
    const qint32 band = r.Height();
    for (const QString& line : CardLines(text)) {
        PrintInRect(r, line, true, true);
        r.Top = r.Bottom;
        r.Bottom = r.Top + band;
    }
}

int CardSheet::MeasureLines(const QString& text, cSize& size) const
{
    if (text.isEmpty())
        return 0;
    const QStringList lines = CardLines(text);
    for (const QString& line : lines)
        size.EnsureBigEnoughFor(surface_, line);
    return static_cast<int>(lines.size());
}

cSize CardSheet::CountThatFit(const cRect& r) const
{
    // n cards need n widths and n - 1 gaps, so adding one gap to the room makes a plain division
    // work: room 1000, card 300 and gap 50 give 1050 / 350 = 3. Margins larger than the page make
    // the result negative, which becomes 0 below.
    const double across = std::floor((static_cast<double>(r.Width()) + kItemGap) / (ItemSize.Width + kItemGap));
    const double down = std::floor((static_cast<double>(r.Height()) + kItemGap) / (ItemSize.Height + kItemGap));
    return cSize(static_cast<qint32>(std::max(0.0, across)), static_cast<qint32>(std::max(0.0, down)));
}

void CardSheet::ChoosePage(const QString& errorSource)
{
    const TravellerMeasurements& m = code_.Settings().travellers;
    surface_.SetOrientation(PageOrientation::Portrait);
    PageRect = cRect();
    PageRect.SetWidth(static_cast<qint32>(RoundHalfEven(surface_.PrintableWidth())));
    PageRect.SetHeight(static_cast<qint32>(RoundHalfEven(surface_.PrintableHeight())));
    // The margins come off only after the full printable size is set, so Right and Bottom still
    // stand at the page edges when theirs are subtracted.
    PageRect.Left = m.TravellerLeftMargin;
    PageRect.Top = m.TravellerTopMargin;
    PageRect.Right = PageRect.Right - m.TravellerRightMargin;
    PageRect.Bottom = PageRect.Bottom - m.TravellerBottomMargin;
    const cSize upright = CountThatFit(PageRect);
    cRect turned = PageRect.Clone();
    turned.Rotate();
    const cSize sideways = CountThatFit(turned);
    // Landscape has to hold more cards to win; a tie stays portrait. 2 by 4 upright against 3 by 3
    // sideways turns the page, 9 against 8.
    if (sideways.Area() <= upright.Area()) {
        FitCount = upright;
    } else {
        surface_.SetOrientation(PageOrientation::Landscape);
        PageRect = turned;
        FitCount = sideways;
    }
    // This also guards the divisions below, where a count of 0 across or down would be a divisor.
    if (FitCount.Area() == 0)
        throw Error::User(errorSource, QStringLiteral("Paper not big enough!"));
    const double width =
        (static_cast<double>(PageRect.Width()) - static_cast<double>(FitCount.Width) * ItemSize.Width) / FitCount.Width;
    const double height =
        (static_cast<double>(PageRect.Height()) - static_cast<double>(FitCount.Height) * ItemSize.Height)
        / FitCount.Height;
    Spacing = cSize(static_cast<qint32>(RoundHalfEven(width)), static_cast<qint32>(RoundHalfEven(height)));
    LimitOverfill(Spacing);
}

void CardSheet::LimitOverfill(const cSize& spacing)
{
    if (!ColourPrinting)
        return;
    const qint32 overfill = code_.Settings().travellers.TravellerOverfill;
    // The overfill is held to the spacing on each axis: 288 with a spacing of 100 becomes 100.
    OverfillSize = cSize(std::min(overfill, spacing.Width), std::min(overfill, spacing.Height));
}

qint32 CardSheet::SlotX(int column) const
{
    // Columns count from 1, with half a spacing before the first. Left 432, spacing 100 and card
    // width 3000 give 482 and then 3582. Rounding only the final sum keeps errors from adding up
    // across the page.
    const double x =
        Spacing.Width / 2.0 + PageRect.Left + (static_cast<double>(ItemSize.Width) + Spacing.Width) * (column - 1);
    return static_cast<qint32>(RoundHalfEven(x));
}

qint32 CardSheet::SlotY(int row) const
{
    const double y =
        Spacing.Height / 2.0 + PageRect.Top + (static_cast<double>(ItemSize.Height) + Spacing.Height) * (row - 1);
    return static_cast<qint32>(RoundHalfEven(y));
}

void CardSheet::FillBackground(const cRect& item)
{
    if (!ColourPrinting)
        return;
    // This is a solid fill reaching beyond the card, so it has to come before the card's own rules
    // and text.
    cRect grown = item.Clone();
    grown.Expand(OverfillSize.Width, OverfillSize.Height);
    FillRect(grown, BackgroundColour);
}

}  // namespace qm
