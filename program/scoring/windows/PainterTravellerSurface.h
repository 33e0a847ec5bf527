#pragma once
// The traveller rows' printing surface over a painter whose device works at 1440
// units an inch (twips): a printer or a PDF writer set to that resolution. Texts
// are drawn right-aligned with the top of the line at y; footnotes are collected
// for the report to print after the travellers.

#include "program/foundation/windows/PrintMeasure.h"
#include "program/scoring/TravellerSurface.h"

#include <QFont>
#include <QStringList>

class QPainter;

namespace qm {

class PainterTravellerSurface : public TravellerSurface {
public:
    // The painter must be active on its device; font gives the family of both sizes.
    PainterTravellerSurface(QPainter& painter, const QFont& font);

    void PrintRightAligned(int x, int y, const QString& text) override;
    void SetPrinterFontSize(int points) override;
    int AddNote(const QString& text) override;
    int SmallFontOffset() const override { return smallFontOffset_; }
    double TextWidth(const QString& text) const override { return measurer_.TextWidth(text); }

    const QStringList& Notes() const { return notes_; }

private:
    QPainter& painter_;
    PaintDeviceMeasurer measurer_;
    QStringList notes_;
    int smallFontOffset_ = 0;
};

}  // namespace qm
