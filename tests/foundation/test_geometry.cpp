// Sizes and rectangles for printed layouts, and texts measured on a paint device.
#include "program/foundation/Geometry.h"
#include "program/foundation/windows/PrintMeasure.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <limits>

namespace qm {
namespace {

// Takes left, top, right, bottom, the order in which expected values are written here. SetRect has
// another order, so the two argument lists cannot be swapped.
cRect Rect(qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    cRect r;
    r.Left = left;
    r.Top = top;
    r.Right = right;
    r.Bottom = bottom;
    return r;
}

// Passes only if f throws an Error with the overflow number; another type of exception goes on to
// the test. FAIL returns from this helper alone, so the calling test continues after it.
void ExpectOverflow(const std::function<void()>& f)
{
    try {
        f();
        FAIL() << "no overflow";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::Overflow);
    }
}

TEST(Rect, SetRectTakesTopLeftBottomRight)
{
    cRect r;
    // Top is 10, left 20, bottom 110 and right 220, which gives a width of 220 - 20 = 200 and a
    // height of 100.
    r.SetRect(10, 20, 110, 220);
    EXPECT_EQ(r, Rect(20, 10, 220, 110));
    EXPECT_EQ(r.Width(), 200);
    EXPECT_EQ(r.Height(), 100);
    // Top and left come first here too: left 6 plus width 30 gives right 36, and top 5 plus height
    // 40 gives bottom 45.
    r.SetRectFromSize(5, 6, cSize(30, 40));
    EXPECT_EQ(r, Rect(6, 5, 36, 45));
}

struct ExpandCase {
    qint32 dx, dy;
    cRect expected;
};

class RectExpand : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(RectExpand, GrowsAroundTheCentre)
{
    cRect r = Rect(0, 0, 10, 10);
    r.Expand(GetParam().dx, GetParam().dy);
    EXPECT_EQ(r, GetParam().expected);
}

// The width grows by exactly dx. The left edge takes half of it, rounded half to even, and the
// right edge the rest: 3 moves left by 2 and right by 1, 5 by 2 and 3, 7 by 4 and 3. Negative
// amounts shrink the same way.
INSTANTIATE_TEST_SUITE_P(Amounts, RectExpand,
                         ::testing::Values(ExpandCase{3, 3, Rect(-2, -2, 11, 11)},
                                           ExpandCase{5, 1, Rect(-2, 0, 13, 11)}, ExpandCase{7, 0, Rect(-4, 0, 13, 10)},
                                           ExpandCase{-4, -2, Rect(2, 1, 8, 9)}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so a minus sign is spelt out: -4 and -2 give
                             // "ByMinus4xMinus2".
                             auto n = [](qint32 v) { return (v < 0 ? "Minus" : "") + std::to_string(v < 0 ? -v : v); };
                             return "By" + n(info.param.dx) + "x" + n(info.param.dy);
                         });

TEST(Rect, RotateNormaliseMoveAndSize)
{
    cRect r = Rect(1, 2, 3, 4);
    r.Rotate();
    EXPECT_EQ(r, Rect(2, 1, 4, 3));

    // Both pairs of edges are the wrong way round, which counts as empty until Normalise swaps
    // each pair.
    cRect backwards = Rect(10, 8, 0, 2);
    EXPECT_TRUE(backwards.IsEmpty());
    backwards.Normalise();
    EXPECT_EQ(backwards, Rect(0, 2, 10, 8));

    // No width is enough to be empty, whatever the height.
    cRect flat = Rect(5, 0, 5, 100);
    EXPECT_TRUE(flat.IsEmpty());

    cRect moved = Rect(10, 20, 40, 60);
    // MoveTo takes the left edge first, unlike SetRect, and keeps the size of 30 by 40. SetSize
    // then holds the top left corner, so right becomes -5 + 7 = 2.
    moved.MoveTo(-5, 0);
    EXPECT_EQ(moved, Rect(-5, 0, 25, 40));
    moved.SetSize(cSize(7, 9));
    EXPECT_EQ(moved, Rect(-5, 0, 2, 9));
    EXPECT_EQ(moved.Size(), cSize(7, 9));
    EXPECT_EQ(moved.Clone(), moved);
}

TEST(Rect, OverflowKeepsEarlierFields)
{
    cRect r = Rect(0, 0, std::numeric_limits<qint32>::max(), 10);
    // Expand works on the fields in place and does not roll back: left is set, the right edge
    // overflows, and top is never reached.
    ExpectOverflow([&] { r.Expand(4, 2); });
    EXPECT_EQ(r.Left, -2);  // assigned before the right edge overflowed
    EXPECT_EQ(r.Top, 0);
    EXPECT_EQ(r.Right, std::numeric_limits<qint32>::max());
}

TEST(Size, AsBigAsOneOrBothWays)
{
    cSize a(10, 5), b(7, 8);
    // Each dimension becomes the larger of the two. Without the flag only the receiver grows; with
    // true the argument is raised to the same size as well.
    a.AsBigAs(b);
    EXPECT_EQ(a, cSize(10, 8));
    EXPECT_EQ(b, cSize(7, 8));

    cSize c(10, 5), d(7, 8);
    c.AsBigAs(d, true);
    EXPECT_EQ(c, cSize(10, 8));
    EXPECT_EQ(d, cSize(10, 8));

    cSize e(10, 5), f(7, 8);
    // Only the height is compared, so the width of f stays 7 until AsWideAs raises it to 10.
    e.AsHighAs(f, true);
    EXPECT_EQ(e, cSize(10, 8));
    EXPECT_EQ(f, cSize(7, 8));
    e.AsWideAs(f, true);
    EXPECT_EQ(f, cSize(10, 8));
}

TEST(Size, ArithmeticIsChecked)
{
    cSize s(3, 4);
    s.Inflate(2, -1);
    EXPECT_EQ(s, cSize(5, 3));
    s.InflateSize(cSize(1, 1));
    EXPECT_EQ(s.Area(), 24);
    // 70000 * 70000 is 4,900,000,000, more than 32 bits with a sign can hold.
    cSize big(70000, 70000);
    ExpectOverflow([&] { (void)big.Area(); });
}

// Fixed fractional extents, to see the rounding.
struct FixedMeasurer : TextMeasurer {
    double width = 0, height = 0;
    double TextWidth(const QString&) const override { return width; }
    double TextHeight(const QString&) const override { return height; }
};

TEST(Size, MeasuredExtentsRoundHalfToEven)
{
    FixedMeasurer printer;
    printer.width = 100.5;
    printer.height = 41.5;
    cSize s;
    s.SetFrom(printer, QStringLiteral("x"));
    EXPECT_EQ(s, cSize(100, 42));
    s = cSize(50, 60);
    // Grows only where the text needs more room: width 50 rises to 100, while height 60 already
    // exceeds the measured 42.
    s.EnsureBigEnoughFor(printer, QStringLiteral("x"));
    EXPECT_EQ(s, cSize(100, 60));
    // A measured extent must fit 16 bits, though the size itself holds larger numbers such as the
    // 70000 above.
    printer.width = 32768;
    ExpectOverflow([&] { s.EnsureBigEnoughFor(printer, QStringLiteral("x")); });
}

TEST(PrintMeasure, TextOnAPdfDeviceInTwips)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    QFont font(QStringLiteral("Sans Serif"), 12);

    const QString text = QStringLiteral("Table 12 North-South");
    // The metrics are built on the printer, so they count its dots. Dividing by its dots per inch
    // and multiplying by 1440 gives twips.
    const QFontMetricsF metrics(font, &printer);
    PaintDeviceMeasurer measure(&printer, font);
    EXPECT_NEAR(measure.TextWidth(text), metrics.horizontalAdvance(text) * 1440.0 / printer.logicalDpiX(), 1e-6);
    EXPECT_NEAR(measure.TextHeight(text), metrics.height() * 1440.0 / printer.logicalDpiY(), 1e-6);
    // A line break counts: two lines are twice as high as one, whatever their letters.
    EXPECT_NEAR(measure.TextHeight(QStringLiteral("a\nb")), 2 * measure.TextHeight(text), 1e-6);

    cSize size;
    size.SetFrom(measure, text);
    EXPECT_EQ(size.Width, static_cast<qint32>(RoundHalfEven(measure.TextWidth(text))));
    EXPECT_GT(size.Width, 0);
    // A 12 point line is a sixth of an inch high or a little more.
    EXPECT_GE(size.Height, 240);
}

}  // namespace
}  // namespace qm
