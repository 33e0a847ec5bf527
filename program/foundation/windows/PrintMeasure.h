#pragma once
// Texts measured as they print: with a font on a paint device (a printer, a PDF
// writer), in units of unitsPerInch (twips, 1440 to the inch, by default).
// A text of several lines is as wide as its widest line and as high as its lines.

#include "program/foundation/Geometry.h"

#include <QFont>

class QPaintDevice;

namespace qm {

class PaintDeviceMeasurer : public TextMeasurer {
public:
    PaintDeviceMeasurer(QPaintDevice* device, const QFont& font, double unitsPerInch = 1440.0);

    double TextWidth(const QString& text) const override;
    double TextHeight(const QString& text) const override;

    void setFont(const QFont& font) { font_ = font; }
    const QFont& font() const { return font_; }

private:
    QPaintDevice* device_;
    QFont font_;
    double unitsPerInch_;
};

}  // namespace qm
