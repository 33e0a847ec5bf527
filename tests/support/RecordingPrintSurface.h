#pragma once
// A print surface that draws nothing and logs what it is asked to draw, page by
// page. Its font is simple arithmetic: a character is 12 twips per point wide, a
// line 24 twips per point high, bold alike; the printable area is 11000 x 15000
// twips upright and turned for landscape.

#include "program/reports/PrintSurface.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <utility>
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

    // Every two texts of a page whose inked boxes (blanks at either end left out, a
    // line high) overlap, as "page: "a" at x,y / "b" at x,y"; the pieces of a tie
    // brace, drawn to join, are left out.
    QStringList OverlappingTexts() const
    {
        QStringList found;
        const std::vector<Op> texts = Texts();
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const Op& a = texts[i];
                const Op& b = texts[j];
                if (a.page != b.page || Ink(a).first >= Ink(a).second || Ink(b).first >= Ink(b).second
                    || (BracePiece(a) && BracePiece(b)))
                    continue;
                const bool across = Ink(a).first < Ink(b).second && Ink(b).first < Ink(a).second;
                const bool down = a.y < b.y + 24.0 * b.points && b.y < a.y + 24.0 * a.points;
                if (across && down)
                    found << QStringLiteral("%1: %2 / %3").arg(a.page).arg(Described(a), Described(b));
            }
        return found;
    }
    // The texts matching pattern whose ink crosses an upright rule of its page.
    QStringList TextsOverRules(const QRegularExpression& pattern) const
    {
        QStringList found;
        for (const Op& op : Texts()) {
            const auto [left, right] = Ink(op);
            if (left >= right || !pattern.match(op.text).hasMatch())
                continue;
            for (const Op& rule : Rectangles(op.page))
                if (rule.right - rule.x < rule.bottom - rule.y && left < rule.right && rule.x < right
                    && op.y < rule.bottom && rule.y < op.y + 24.0 * op.points) {
                    found << QStringLiteral("%1: %2").arg(op.page).arg(Described(op));
                    break;
                }
        }
        return found;
    }
    // The texts whose ink starts left of or above the printable area or runs past it,
    // each page measured in its own orientation.
    QStringList TextsOutside() const
    {
        QStringList found;
        for (const Op& op : Texts()) {
            const auto [left, right] = Ink(op);
            const bool upright = op.page < 1 || static_cast<size_t>(op.page) > pages.size()
                                 || pages[static_cast<size_t>(op.page) - 1] == PageOrientation::Portrait;
            if (left < right && (left < 0 || op.y < 0 || right > (upright ? 11000 : 15000)))
                found << QStringLiteral("%1: %2").arg(op.page).arg(Described(op));
        }
        return found;
    }

protected:
    // From the first to past the last character that is not a blank.
    std::pair<double, double> Ink(const Op& op) const
    {
        qsizetype first = 0;
        qsizetype end = op.text.size();
        while (first < end && op.text[first] == u' ')
            ++first;
        while (end > first && op.text[end - 1] == u' ')
            --end;
        const double width = 12.0 * op.points;
        return {op.x + width * first, op.x + width * end};
    }
    static QString Described(const Op& op)
    {
        return QStringLiteral("\"%1\" at %2,%3").arg(op.text).arg(op.x).arg(op.y);
    }
    static bool BracePiece(const Op& op)
    {
        return op.text.size() == 1 && op.text[0].unicode() >= 0x23A7 && op.text[0].unicode() <= 0x23AA;
    }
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
