// The card sheet: how many travellers or cards fit a page, upright or turned, where
// each goes, how far a background reaches; and the drawing procedures they are
// made of, on the recording surface.

#include "CardFixture.h"

#include "program/reports/CardSheet.h"
#include "tests/support/ExpectError.h"

namespace qm {
namespace {

// Layout tests set the sizes and margins and read the answer from the sheet, which works on the
// fixture's settings and recording surface. Nothing is printed, so the checks are exact numbers in
// twips.
class SheetLayout : public CardFixture {
protected:
    CardSheet sheet{code};
    // The arguments run top, bottom, left, right, and name edges of the upright paper. They take
    // effect at the next ChoosePage, not on a page already chosen.
    void Margins(qint32 top, qint32 bottom, qint32 left, qint32 right)
    {
        settings.travellers.TravellerTopMargin = top;
        settings.travellers.TravellerBottomMargin = bottom;
        settings.travellers.TravellerLeftMargin = left;
        settings.travellers.TravellerRightMargin = right;
    }
};

TEST_F(SheetLayout, CountsWhatFitsWithTheGapBetweenItems)
{
    sheet.ItemSize = cSize(3000, 1000);
    cRect r;
    // Gaps lie only between items, so three items need two gaps. One twip less drops the count to
    // two, and a height of 999 holds no row of 1000 at all.
    r.SetWidth(3 * 3000 + 2 * CardSheet::kItemGap);
    r.SetHeight(1000);
    EXPECT_EQ(sheet.CountThatFit(r), cSize(3, 1));
    r.SetWidth(r.Width() - 1);
    EXPECT_EQ(sheet.CountThatFit(r), cSize(2, 1));
    r.SetHeight(999);
    EXPECT_EQ(sheet.CountThatFit(r), cSize(2, 0));
}

TEST_F(SheetLayout, TurnsThePageOnlyWhenMoreItemsFit)
{
    // The printable area is 11000 x 15000 upright, margins none.
    Margins(0, 0, 0, 0);
    struct Case {
        cSize item;
        PageOrientation orientation;
        cSize fit;
        qint32 pageWidth;
    };
    // A turn needs strictly more items. At 4500 square both ways hold six, so the page stays
    // upright; at 6000 x 5000 upright holds two and turned holds four, so it turns.
    const Case cases[] = {
        {{4500, 4500}, PageOrientation::Portrait, {2, 3}, 11000},   // 3 x 2 turned ties
        {{6000, 5000}, PageOrientation::Landscape, {2, 2}, 15000},  // 1 x 2 upright
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.Width);
        sheet.ItemSize = c.item;
        sheet.ChoosePage(QStringLiteral("PrintTravellers"));
        EXPECT_EQ(surface.Orientation(), c.orientation);
        EXPECT_EQ(sheet.FitCount, c.fit);
        EXPECT_EQ(sheet.PageRect.Width(), c.pageWidth);
    }

    // The turned page keeps the margins on their own edges of the paper.
    Margins(10, 20, 30, 40);
    sheet.ItemSize = cSize(6000, 5000);
    sheet.ChoosePage(QStringLiteral("PrintTravellers"));
    EXPECT_EQ(surface.Orientation(), PageOrientation::Landscape);
    // The paper's top edge becomes the turned page's left, so the top margin of 10 is found there
    // and the left margin of 30 at its top. The bottom margin comes off the long side and the
    // right margin off the short one.
    EXPECT_EQ(sheet.PageRect.Left, 10);
    EXPECT_EQ(sheet.PageRect.Top, 30);
    EXPECT_EQ(sheet.PageRect.Right, 15000 - 20);
    EXPECT_EQ(sheet.PageRect.Bottom, 11000 - 40);
}

TEST_F(SheetLayout, SpreadsTheFreeSpaceEvenlyRoundingHalvesToEven)
{
    // This right margin leaves a page 9903 wide. Three items of 3000 leave 903 free, which is 301
    // for each item.
    Margins(0, 0, 0, 11000 - 9903);
    sheet.ItemSize = cSize(3000, 14000);
    sheet.ChoosePage(QStringLiteral("PrintTravellers"));
    EXPECT_EQ(sheet.FitCount, cSize(3, 1));
    EXPECT_EQ(sheet.Spacing.Width, 301);
    // Half the spacing comes before the first item, and each step is 3000 + 301. The exact places
    // 150.5, 3451.5 and 6752.5 round to the even neighbours 150, 3452 and 6752. Down the page,
    // 1000 is free and half of it gives 500.
    EXPECT_EQ(sheet.SlotX(1), 150);
    EXPECT_EQ(sheet.SlotX(2), 3452);
    EXPECT_EQ(sheet.SlotX(3), 6752);
    EXPECT_EQ(sheet.SlotY(1), 500);
}

TEST_F(SheetLayout, AnItemTooTallBothWaysIsRefusedBeforeAnythingIsDrawn)
{
    // 16000 is more than the paper's long side of 15000, so turning cannot help. The name handed
    // to ChoosePage comes back as the source of the error.
    sheet.ItemSize = cSize(3000, 16000);
    EXPECT_TRUE(ExpectError([&] { sheet.ChoosePage(QStringLiteral("PrintTableCards")); }, kUserError,
                            "Paper not big enough!", "PrintTableCards"));
    EXPECT_TRUE(surface.ops.empty());
    EXPECT_EQ(surface.PageCount(), 0);

    // Margins past both edges of the paper leave no room either way (two negative
    // counts do not make a positive page).
    Margins(20000, 0, 20000, 0);
    sheet.ItemSize = cSize(3000, 1000);
    EXPECT_TRUE(ExpectError([&] { sheet.ChoosePage(QStringLiteral("PrintTravellers")); }, kUserError,
                            "Paper not big enough!", "PrintTravellers"));
    EXPECT_EQ(surface.PageCount(), 0);
}

TEST_F(SheetLayout, TheOverfillIsCutToTheSpacingAndWhiteDrawsNoBackground)
{
    settings.travellers.TravellerOverfill = 400;
    cRect item;
    item.SetRect(1000, 1000, 2000, 3000);

    sheet.ColourPrinting = true;
    sheet.BackgroundColour = 0x00C0C0;
    // Each direction is cut on its own: 400 becomes 300 across, where the spacing is smaller, and
    // stays 400 down.
    sheet.LimitOverfill(cSize(300, 500));
    EXPECT_EQ(sheet.OverfillSize, cSize(300, 400));
    sheet.FillBackground(item);
    ASSERT_EQ(surface.Rectangles().size(), 1u);
    const auto fill = surface.Rectangles()[0];
    // Half the overfill goes to each side: 150 left and right, 200 above and below. Neighbouring
    // backgrounds can then meet in the middle of the spacing but not overlap.
    EXPECT_EQ(fill.x, 850);
    EXPECT_EQ(fill.right, 3150);
    EXPECT_EQ(fill.y, 800);
    EXPECT_EQ(fill.bottom, 2200);
    EXPECT_EQ(fill.colour, 0x00C0C0u);

    // A sheet given no colour has no overfill even though the setting is still 400. It draws on
    // the same surface, so the count of one rectangle is the earlier fill.
    CardSheet white(code);
    white.LimitOverfill(cSize(300, 500));
    EXPECT_EQ(white.OverfillSize, cSize(0, 0));
    white.FillBackground(item);
    EXPECT_EQ(surface.Rectangles().size(), 1u);
}

class CardDrawing : public SheetLayout {};

TEST_F(CardDrawing, AFrameIsFourBarsInsideItsRectangle)
{
    cRect r;
    // SetRect takes top, left, bottom, right, while HasBar below takes left, top, right, bottom.
    r.SetRect(100, 200, 700, 1200);
    surface.SetLineWidth(3);
    sheet.DrawFrame(r, 25);
    const auto bars = surface.Rectangles();
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_TRUE(HasBar(surface, 200, 100, 1200, 125));
    EXPECT_TRUE(HasBar(surface, 200, 100, 225, 700));
    EXPECT_TRUE(HasBar(surface, 200, 675, 1200, 700));
    EXPECT_TRUE(HasBar(surface, 1175, 100, 1200, 700));
    // 950 between the inner edges of the side bars; the line width is put back.
    EXPECT_EQ(bars[3].x - bars[1].right, 950);
    EXPECT_EQ(surface.LineWidth(), 3);
}

TEST_F(CardDrawing, MeasuresAndPrintsLinesBandByBand)
{
    surface.SetFontSize(10);  // a character 120 wide, a line 240 high
    // The odd starting size shows that empty text leaves it untouched. Otherwise the width is that
    // of the longest line, 3 x 120, and the height is that of one line, not of both.
    cSize size(5, 7);
    EXPECT_EQ(sheet.MeasureLines(QString(), size), 0);
    EXPECT_EQ(size, cSize(5, 7));
    EXPECT_EQ(sheet.MeasureLines(QStringLiteral("a\r\nbcd"), size), 2);
    EXPECT_EQ(size, cSize(360, 240));

    cRect r;
    // The rectangle is the band for one line, 300 high. PrintLines moves it down by its own height
    // after each line, so the caller can go on from where it ends.
    r.SetRect(1000, 0, 1300, 1200);
    sheet.PrintLines(r, QString());
    EXPECT_TRUE(surface.ops.empty());
    EXPECT_EQ(r.Top, 1000);

    // The closing line break makes a second, empty line, which is printed and takes a band too.
    // The letter is centred: (1200 - 120) / 2 = 540 across and 1000 + (300 - 240) / 2 = 1030 down.
    sheet.PrintLines(r, QStringLiteral("a\r\n"));
    ASSERT_EQ(surface.Texts().size(), 2u);
    EXPECT_EQ(surface.Texts()[0].x, 540);
    EXPECT_EQ(surface.Texts()[0].y, 1030);
    EXPECT_EQ(surface.Texts()[1].y, 1330);
    EXPECT_EQ(r.Top, 1600);
    EXPECT_EQ(r.Bottom, 1900);
}

TEST_F(CardDrawing, InvertedTextIsWhiteBoldOnABlackBoxGrownLeftAndUp)
{
    surface.SetFontSize(10);
    // Starting from another fill style shows that PrintInRect sets it to 1 itself.
    surface.SetFillStyle(0);
    cRect r;
    r.SetRect(1000, 2000, 1400, 2600);
    sheet.PrintInRect(r, QStringLiteral("1"), true, true, true, 20, 20);
    ASSERT_EQ(surface.ops.size(), 2u);
    // The box must come first or it would cover the text. It grows by 20 to the left and up only;
    // right and bottom stay at 2600 and 1400.
    const auto& box = surface.ops[0];
    EXPECT_EQ(box.kind, RecordingPrintSurface::Op::Rectangle);
    EXPECT_EQ(box.x, 1980);
    EXPECT_EQ(box.y, 980);
    EXPECT_EQ(box.right, 2600);
    EXPECT_EQ(box.bottom, 1400);
    EXPECT_EQ(box.colour, kPrintBlack);
    const auto& text = surface.ops[1];
    EXPECT_EQ(text.text, QStringLiteral("1"));
    EXPECT_TRUE(text.bold);
    EXPECT_EQ(text.colour, kPrintWhite);
    // The text is centred in the rectangle as given, not in the grown box: 2000 + (600 - 120) / 2
    // = 2240.
    EXPECT_EQ(text.x, 2240);
    EXPECT_EQ(text.y, 1080);
    // Afterwards: bold as before, black text, transparent fills.
    EXPECT_FALSE(surface.Bold());
    EXPECT_EQ(surface.TextColour(), kPrintBlack);
    EXPECT_EQ(surface.FillStyle(), 1);

    // A rectangle without area fills nothing.
    cRect empty;
    empty.SetRect(10, 10, 10, 500);
    sheet.FillRect(empty, kPrintBlack);
    EXPECT_EQ(surface.ops.size(), 2u);
}

}  // namespace
}  // namespace qm
