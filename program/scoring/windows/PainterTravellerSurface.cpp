/*
 * Places text on a painter from positions in twips, using one font for both measuring and drawing.
 * The constructor measures two sizes and leaves the larger one set; each later size change goes to
 * the measurer first and then to the painter, so widths and drawn text agree.
 */
#include "program/scoring/windows/PainterTravellerSurface.h"

#include "platform/Numbers.h"

#include <QFontMetricsF>
#include <QPainter>

namespace qm {

namespace {

constexpr int kRowPoints = 10;
constexpr int kSmallPoints = 8;
constexpr double kTwipsPerInch = 1440.0;

QFont Sized(QFont font, int points)
{
    font.setPointSize(points);
    return font;
}

}  // namespace

PainterTravellerSurface::PainterTravellerSurface(QPainter& painter, const QFont& font)
    : painter_(painter), measurer_(painter.device(), Sized(font, kRowPoints), kTwipsPerInch)
{
    const double rowHeight = measurer_.TextHeight(QStringLiteral("0"));
    measurer_.setFont(Sized(font, kSmallPoints));
    const double smallHeight = measurer_.TextHeight(QStringLiteral("0"));
    measurer_.setFont(Sized(font, kRowPoints));
    smallFontOffset_ = static_cast<int>(RoundHalfEven(rowHeight - smallHeight));
    painter_.setFont(measurer_.font());
}

void PainterTravellerSurface::SetPrinterFontSize(int points)
{
    measurer_.setFont(Sized(measurer_.font(), points));
    painter_.setFont(measurer_.font());
}

void PainterTravellerSurface::PrintRightAligned(int x, int y, const QString& text)
{
    if (text.isEmpty())
        return;
    QPaintDevice* device = painter_.device();
    const QFontMetricsF metrics(measurer_.font(), device);
    const double toDevice = device->logicalDpiX() / kTwipsPerInch;
    const double width = metrics.horizontalAdvance(text);
    const double ascent = metrics.ascent();
    // The painter wants the baseline's left end, so the width comes off the right edge x and the
    // ascent is added to y. At 600 dots an inch, x = 720 puts the right edge at 300.
    painter_.drawText(QPointF(x * toDevice - width, y * device->logicalDpiY() / kTwipsPerInch + ascent), text);
}

int PainterTravellerSurface::AddNote(const QString& text)
{
    notes_ << text;
    // The count after appending is the note's number, so the first is 1.
    return static_cast<int>(notes_.size());
}

}  // namespace qm
