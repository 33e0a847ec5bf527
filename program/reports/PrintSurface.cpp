/*
 * Keeps the page and cursor state that concrete surfaces draw through: Print and FillRectangle
 * open a page first if none is open, NewPage only marks it closed, and each font setter stores its
 * value before FontChanged tells the subclass.
 */
#include "program/reports/PrintSurface.h"

#include <algorithm>

namespace qm {

void PrintSurface::SetFontName(const QString& name)
{
    fontName_ = name;
    FontChanged();
}

void PrintSurface::SetFontSize(double points)
{
    fontSize_ = points;
    FontChanged();
}

void PrintSurface::SetBold(bool bold)
{
    bold_ = bold;
    FontChanged();
}

void PrintSurface::EnsurePage()
{
    if (pageOpen_)
        return;
    pageOpen_ = true;
    ++pages_;
    BeginPage(orientation_);
}

void PrintSurface::Print(const QString& text)
{
    EnsurePage();
    DrawText(currentX_, currentY_, text);
    const double height = TextHeight(text);
    currentX_ = 0;
    currentY_ += height;
}

void PrintSurface::FillRectangle(double x1, double y1, double x2, double y2, quint32 colour)
{
    EnsurePage();
    // The corners may come in either order; DrawRectangle gets them sorted.
    DrawRectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), colour);
}

void PrintSurface::NewPage()
{
    pageOpen_ = false;
    currentX_ = 0;
    currentY_ = 0;
}

void PrintSurface::EndDoc()
{
    FinishDocument();
    pageOpen_ = false;
}

}  // namespace qm
