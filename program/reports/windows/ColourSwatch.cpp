/*
 * Paints a tool button in a 24-bit colour; a click opens the colour dialog, and its answer goes
 * through SetColour just as a caller's colour does.
 */
#include "program/reports/windows/ColourSwatch.h"

#include <QColorDialog>

namespace qm {

ColourSwatch::ColourSwatch(QWidget* parent) : QToolButton(parent)
{
    setMinimumSize(40, 20);
    SetColour(0xFFFFFF);
    connect(this, &QToolButton::clicked, this, [this] { Choose(); });
}

void ColourSwatch::SetColour(quint32 colour)
{
    // Drops any alpha byte: 0xFF0000FF becomes 0x0000FF, written in the style as #0000ff.
    colour &= 0xFFFFFF;
    const bool changed = colour != colour_;
    colour_ = colour;
    // Scoped to the sample itself, so nothing shown over it takes its colour.
    setStyleSheet(QStringLiteral("qm--ColourSwatch { background-color: #%1; }").arg(colour_, 6, 16, QLatin1Char('0')));
    if (changed)
        emit colourChanged(colour_);
}

void ColourSwatch::Choose()
{
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(colour_), window());
    // A cancelled dialog gives an invalid colour, and the present one stays.
    if (chosen.isValid())
        SetColour(static_cast<quint32>(chosen.rgb()) & 0xFFFFFF);
}

}  // namespace qm
