#pragma once
// The print surface over a Qt printer (a real printer or a PDF file): a painter
// scaled to twips, texts measured with the printer's own font metrics and drawn
// with their top at y. The first drawing begins the job; a failure to begin it
// raises an error.

#include "program/foundation/windows/PrintMeasure.h"
#include "program/reports/PrintSurface.h"

#include <QPainter>

class QPrinter;

namespace qm {

class QtPrintSurface : public PrintSurface {
public:
    explicit QtPrintSurface(QPrinter& printer);
    ~QtPrintSurface() override;
    QtPrintSurface(const QtPrintSurface&) = delete;
    QtPrintSurface& operator=(const QtPrintSurface&) = delete;

    double TextWidth(const QString& text) const override { return measurer_.TextWidth(text); }
    double TextHeight(const QString& text) const override { return measurer_.TextHeight(text); }
    double PrintableWidth() const override;
    double PrintableHeight() const override;
    bool CanDraw(const QString& text) const override;

    // Leaves the job unfinished (the printer then discards what it holds).
    void Abort();

    // Keeps every page on the sheet of the first and draws a page turned the other way
    // on it a quarter turn round, as the printer puts it on paper. A preview shows all
    // its pages on one sheet: a page left in its own orientation would be cut there.
    void SetTurnsPagesOntoFirstSheet(bool turns) { turnsPages_ = turns; }

protected:
    void BeginPage(PageOrientation orientation) override;
    void DrawText(double x, double y, const QString& text) override;
    void DrawRectangle(double left, double top, double right, double bottom, quint32 colour) override;
    void FinishDocument() override;
    void FontChanged() override;

private:
    QFont Font() const;

    QPrinter& printer_;
    QPainter painter_;
    PaintDeviceMeasurer measurer_;
    bool turnsPages_ = false;
    PageOrientation sheet_ = PageOrientation::Portrait;
};

}  // namespace qm
