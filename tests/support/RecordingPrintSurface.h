#pragma once
// A print surface that draws nothing and logs what it is asked to draw, page by
// page. Its font is simple arithmetic: a character is 12 twips per point wide, a
// line 24 twips per point high, bold alike; the printable area is 11000 x 15000
// twips upright and turned for landscape.

#include "program/reports/PrintSurface.h"

#include <QString>

#include <vector>

namespace qm {

class RecordingPrintSurface : public PrintSurface {
public:
    struct Op {
        enum Kind { Text, Rectangle } kind;
        int page;
        double x;
        double y;
        double right;  // rectangles: the far corner
        double bottom;
        QString text;
        double points;
        bool bold;
        QString font;
        quint32 colour;
    };

    std::vector<Op> ops;
    std::vector<PageOrientation> pages;
    bool finished = false;

    double TextWidth(const QString& text) const override { return 12.0 * FontSize() * text.size(); }
    double TextHeight(const QString&) const override { return 24.0 * FontSize(); }
    double PrintableWidth() const override { return Orientation() == PageOrientation::Portrait ? 11000 : 15000; }
    double PrintableHeight() const override { return Orientation() == PageOrientation::Portrait ? 15000 : 11000; }

    // The texts (or rectangles) logged, in order, optionally of one page (1-based).
    std::vector<Op> Texts(int page = 0) const { return Of(Op::Text, page); }
    std::vector<Op> Rectangles(int page = 0) const { return Of(Op::Rectangle, page); }
    // The first text logged equal to text (nullptr when none), from position from on.
    const Op* Find(const QString& text, size_t from = 0) const
    {
        for (size_t i = from; i < ops.size(); ++i)
            if (ops[i].kind == Op::Text && ops[i].text == text)
                return &ops[i];
        return nullptr;
    }
    std::vector<Op> All(const QString& text) const
    {
        std::vector<Op> found;
        for (const Op& op : ops)
            if (op.kind == Op::Text && op.text == text)
                found.push_back(op);
        return found;
    }
    // The right edge of a logged text.
    double RightOf(const Op& op) const { return op.x + 12.0 * op.points * op.text.size(); }

protected:
    std::vector<Op> Of(Op::Kind kind, int page) const
    {
        std::vector<Op> found;
        for (const Op& op : ops)
            if (op.kind == kind && (page == 0 || op.page == page))
                found.push_back(op);
        return found;
    }
    void BeginPage(PageOrientation orientation) override { pages.push_back(orientation); }
    void DrawText(double x, double y, const QString& text) override
    {
        ops.push_back({Op::Text, PageCount(), x, y, 0, 0, text, FontSize(), Bold(), FontName(), TextColour()});
    }
    void DrawRectangle(double left, double top, double right, double bottom, quint32 colour) override
    {
        ops.push_back(
            {Op::Rectangle, PageCount(), left, top, right, bottom, QString(), FontSize(), Bold(), FontName(), colour});
    }
    void FinishDocument() override { finished = true; }
};

}  // namespace qm
