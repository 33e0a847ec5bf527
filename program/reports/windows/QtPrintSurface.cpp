#include "program/reports/windows/QtPrintSurface.h"

#include "platform/Error.h"
#include "platform/ui/TextGlyphs.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinter>

namespace qm {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr int kTwipsPerPoint = 20;
const QString kSource = QStringLiteral("QtPrintSurface");

QPageLayout::Orientation QtOrientation(PageOrientation orientation)
{
    return orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QColor Colour(quint32 rgb)
{
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

}  // namespace

QtPrintSurface::QtPrintSurface(QPrinter& printer) : printer_(printer), measurer_(&printer, QFont())
{
    FontChanged();
}

QtPrintSurface::~QtPrintSurface()
{
    if (painter_.isActive())
        painter_.end();
}

QFont QtPrintSurface::Font() const
{
    // A font with no family crashes the preview's recording: with no name set (an
    // emptied print font setting) the default family stands in.
    QFont font;
    if (!FontName().trimmed().isEmpty())
        font.setFamily(FontName());
    font.setPointSizeF(FontSize());
    font.setBold(Bold());
    return font;
}

void QtPrintSurface::FontChanged()
{
    measurer_.setFont(Font());
}

double QtPrintSurface::PrintableWidth() const
{
    QPageLayout layout = printer_.pageLayout();
    layout.setOrientation(QtOrientation(Orientation()));
    return layout.paintRect(QPageLayout::Inch).width() * kTwipsPerInch;
}

double QtPrintSurface::PrintableHeight() const
{
    QPageLayout layout = printer_.pageLayout();
    layout.setOrientation(QtOrientation(Orientation()));
    return layout.paintRect(QPageLayout::Inch).height() * kTwipsPerInch;
}

bool QtPrintSurface::CanDraw(const QString& text) const
{
    // Laid out as it prints, with the fonts the text falls back to.
    return DrawsEveryCharacter(text, Font(), &printer_);
}

void QtPrintSurface::BeginPage(PageOrientation orientation)
{
    if (!painter_.isActive())
        sheet_ = orientation;
    const bool turned = turnsPages_ && orientation != sheet_;
    printer_.setPageOrientation(QtOrientation(turnsPages_ ? sheet_ : orientation));
    if (!painter_.isActive()) {
        // The copies asked for apply to the whole document.
        printer_.setCopyCount(Copies());
        if (!painter_.begin(&printer_))
            throw Error(err::DeviceIOError, kSource,
                        QStringLiteral("The printer \"%1\" could not start the document.").arg(printer_.printerName()));
    } else if (!printer_.newPage()) {
        throw Error(err::DeviceIOError, kSource, QStringLiteral("The printer could not start a new page."));
    }
    painter_.resetTransform();
    if (turned && orientation == PageOrientation::Landscape) {
        // The page's top runs down the sheet's right edge.
        painter_.translate(printer_.width(), 0);
        painter_.rotate(90);
    } else if (turned) {
        // The page's top runs up the sheet's left edge.
        painter_.translate(0, printer_.height());
        painter_.rotate(-90);
    }
    painter_.scale(printer_.logicalDpiX() / kTwipsPerInch, printer_.logicalDpiY() / kTwipsPerInch);
}

void QtPrintSurface::DrawText(double x, double y, const QString& text)
{
    if (text.isEmpty())
        return;
    // Drawn in twips: the font's size in twips, its top at y.
    QFont font = Font();
    font.setPixelSize(qRound(FontSize() * kTwipsPerPoint));
    painter_.setFont(font);
    painter_.setPen(Colour(TextColour()));
    const double ascent = QFontMetricsF(measurer_.font(), &printer_).ascent() * kTwipsPerInch / printer_.logicalDpiY();
    painter_.drawText(QPointF(x, y + ascent), text);
}

void QtPrintSurface::DrawRectangle(double left, double top, double right, double bottom, quint32 colour)
{
    painter_.fillRect(QRectF(left, top, right - left, bottom - top), Colour(colour));
}

void QtPrintSurface::FinishDocument()
{
    if (painter_.isActive() && !painter_.end())
        throw Error(err::DeviceIOError, kSource, QStringLiteral("The printer could not finish the document."));
}

void QtPrintSurface::Abort()
{
    if (painter_.isActive()) {
        printer_.abort();
        painter_.end();
    }
}

}  // namespace qm
