/*
 * Measures text with the font's metrics on the paint device and converts to the caller's units by
 * the device's logical resolution.
 */
#include "program/foundation/windows/PrintMeasure.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QStringList>

#include <algorithm>

namespace qm {

PaintDeviceMeasurer::PaintDeviceMeasurer(QPaintDevice* device, const QFont& font, double unitsPerInch)
    : device_(device), font_(font), unitsPerInch_(unitsPerInch)
{}

double PaintDeviceMeasurer::TextWidth(const QString& text) const
{
    const QFontMetricsF metrics(font_, device_);
    double widest = 0.0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // At 600 dots to the inch and 1440 units, an advance of 300 becomes 300 * 1440 / 600 = 720.
    return widest * unitsPerInch_ / device_->logicalDpiX();
}

double PaintDeviceMeasurer::TextHeight(const QString& text) const
{
    const QFontMetricsF metrics(font_, device_);
    // An empty text counts as one line, and a trailing line break adds another.
    const auto lines = text.count(QLatin1Char('\n')) + 1;
    return metrics.height() * static_cast<double>(lines) * unitsPerInch_ / device_->logicalDpiY();
}

}  // namespace qm
