/*
 * Places texts, rules, headings and numbered notes on a print surface, working from the surface's
 * current position, font size and bold setting. Every width is measured in the font set at that
 * moment, so the size and bold must be chosen before a text is measured, wrapped or centred. Notes
 * gather in the settings through AddNote while rows are printed, and PrintNotes later lays them
 * out with WrapToWidth, starting pages through PrintPageHeading. That heading leaves its own size
 * and bold behind, so whatever prints next has to set both again.
 */
#include "program/reports/PrintCode.h"

#include "platform/Numbers.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

constexpr int kPrintCodeHeadingPoints = 18;
constexpr int kNotesPoints = 10;
constexpr int kNotesIndent = 20;
constexpr int kNoteGap = 20;

}  // namespace

int RoundTwips(double value)
{
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(RoundHalfEven(value));
}

QString ElidedText(const TextMeasurer& measurer, const QString& text, double width)
{
    if (measurer.TextWidth(text) <= width)
        return text;
    const QString ellipsis = QString(QChar(0x2026));
    // Cut only where one character as the reader sees it ends: never inside a
    // surrogate pair or between a letter and its combining marks.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    // The finder starts at the end of the text, so its first step back lands before the last
    // visible character.
    boundaries.toEnd();
    qsizetype end = text.size();
    // The ellipsis is measured together with the text kept, since both must fit. At the start of
    // the text the finder returns -1, which becomes 0 and ends the loop; the ellipsis then stands
    // alone, even in a width narrower than itself.
    while (end > 0 && measurer.TextWidth(text.left(end) + ellipsis) > width) {
        end = boundaries.toPreviousBoundary();
        if (end < 0)
            end = 0;
    }
    // Trimming keeps a blank at the cut from standing before the ellipsis.
    return text.left(end).trimmed() + ellipsis;
}

void PrintCode::PrintRightAligned(int x, int y, const QString& text)
{
    // An empty text leaves the current position as it was, unlike PrintCentred, which moves it
    // even then.
    if (text.isEmpty())
        return;
    surface_.SetCurrentY(y);
    surface_.SetCurrentX(x - surface_.TextWidth(text));
    surface_.Print(text);
}

void PrintCode::PrintCentred(int x, int y, const QString& text)
{
    surface_.SetCurrentX(x - surface_.TextWidth(text) / 2);
    surface_.SetCurrentY(y);
    surface_.Print(text);
}

void PrintCode::PrintCentredIn(int x, int width, int y, const QString& text)
{
    PrintCentred(x + RoundTwips(width / 2.0), y, text);
}

void PrintCode::SetPrinterFontSize(int points)
{
    // The y is read before the size changes and written back after it, so pieces of different
    // sizes on one row keep the same y.
    const double y = RoundHalfEven(surface_.CurrentY());
    surface_.SetFontSize(points);
    surface_.SetCurrentY(y);
}

void PrintCode::SetPrinterFont(const QString& font)
{
    QString size = font.trimmed().toUpper();
    // " 24b " becomes "24B", then size 24 with bold on. Without the B, bold is switched off and
    // not merely left alone.
    const bool bold = size.endsWith(u'B');
    if (bold)
        size = size.chopped(1).trimmed();
    SetPrinterFontSize(size.toInt());
    surface_.SetBold(bold);
}

qint32 PrintCode::InchesToTwips(double inches)
{
    // There are 1440 twips to the inch, so 0.3 inches gives 432. The range is not checked here;
    // InchesTextToTwips does that before calling.
    return static_cast<qint32>(RoundHalfEven(inches * 1440.0));
}

cSize PrintCode::MeasureText(const QString& text) const
{
    cSize size;
    size.SetFrom(surface_, text);
    return size;
}

int PrintCode::WidestChunk(const QString& text, int n) const
{
    int widest = 0;
    // "NSEW" with n of 2 measures "NS" and "EW"; a last piece may be shorter. The n must be above
    // 0, or start would not advance.
    for (qsizetype start = 0; start < text.size(); start += n)
        widest = std::max(widest, RoundTwips(surface_.TextWidth(text.mid(start, n))));
    return widest;
}

void PrintCode::DrawVerticalRule(int x, int y1, int y2, int thickness)
{
    surface_.SetLineWidth(1);
    surface_.SetLineStyle(0);
    // The rule straddles x: at x 100 a thickness of 15 fills 92.5 to 107.5.
    const double left = x - thickness / 2.0;
    surface_.FillRectangle(left, y1, left + thickness, y2, kPrintBlack);
}

void PrintCode::DrawHorizontalRule(int x1, int x2, int y, int thickness)
{
    surface_.SetLineWidth(1);
    surface_.SetLineStyle(0);
    const double top = y - thickness / 2.0;
    surface_.FillRectangle(x1, top, x2, top + thickness, kPrintBlack);
}

void PrintCode::PrintUnderlinedHeading(const QString& text)
{
    const int x = RoundTwips(surface_.CurrentX());
    const int y = RoundTwips(surface_.CurrentY());
    const int height = RoundTwips(surface_.TextHeight(text));
    // Whole-number division: a height of 440 gives a bar of 29, and a height under 15 gives 0.
    const int thickness = height / 15;
    surface_.SetLineWidth(1);
    surface_.SetLineStyle(0);
    surface_.FillRectangle(x, y + height + 1, x + surface_.TextWidth(text), y + height + 1 + thickness, kPrintBlack);
    surface_.SetCurrentX(x);
    surface_.SetCurrentY(y);
    surface_.Print(text);
    surface_.SetCurrentY(surface_.CurrentY() + 1 + thickness);
}

void PrintCode::PrintPageHeading(const QString& heading)
{
    // Bold and size come first because the centring below measures the heading in the current
    // font.
    surface_.SetBold(true);
    SetPrinterFontSize(kPrintCodeHeadingPoints);
    surface_.SetCurrentY(Measures().PrintTopGap);
    surface_.SetCurrentX((surface_.PrintableWidth() - Measures().PrintRightMargin - surface_.TextWidth(heading)) / 2);
    PrintUnderlinedHeading(heading);
}

int PrintCode::AvailableWidth() const
{
    return RoundTwips(surface_.PrintableWidth() - Measures().PrintRightMargin);
}

int PrintCode::BodyBottom() const
{
    return RoundTwips(surface_.PrintableHeight() - Measures().PrintBottomMargin - Measures().PrintBottomGap);
}

int PrintCode::AddNote(const QString& text)
{
    settings_.Notes << text;
    // The count after adding is the note's number, starting at 1, and PrintNotes prints the same
    // number beside it.
    return NotesCount();
}

int PrintCode::PrintNotes(int y, int top, int lineHeight, const QString& heading, int bottom)
{
    const int count = NotesCount();
    if (count < 1)
        return y;
    SetPrinterFontSize(kNotesPoints);
    const int indent = Measures().PrintLeftMargin + kNotesIndent;
    // The number column has room for three digits and the bracket, measured at the notes' size set
    // just above.
    const int numberEdge = RoundTwips(surface_.TextWidth(QStringLiteral("888)")) + indent);
    const int textX = numberEdge + kNoteGap;
    const double width = surface_.PrintableWidth() - Measures().PrintRightMargin - textX;
    // The first test asks for two lines, so that "Notes:" is not left at the foot of a page
    // without a note under it. With a line height of 200 and bottom at 14000, a y of 13700 starts
    // a page.
    bool needsPage = y + 2 * lineHeight > bottom;
    bool headed = false;
    for (int i = 1; i <= count; ++i) {
        const QStringList lines = WrapToWidth(settings_.Notes[i - 1], width);
        for (qsizetype k = 0; k < lines.size(); ++k) {
            if (needsPage) {
                surface_.NewPage();
                PrintPageHeading(heading);
                y = top;
                SetPrinterFontSize(kNotesPoints);
            }
            // The flag is still set after a page change, so "Notes:" is repeated at the top of
            // each further page.
            if (!headed || needsPage) {
                surface_.SetBold(true);
                surface_.SetCurrentY(y);
                surface_.SetCurrentX(indent);
                surface_.Print(QStringLiteral("Notes:"));
                y += lineHeight;
                headed = true;
            }
            surface_.SetBold(false);
            if (k == 0)
                PrintRightAligned(numberEdge, y, QStringLiteral("%1)").arg(i));
            surface_.SetCurrentX(textX);
            surface_.SetCurrentY(y);
            surface_.Print(lines[k]);
            y += lineHeight;
            // Tested after each line but acted on only when another line follows, so the last note
            // never starts an empty page.
            needsPage = y + lineHeight > bottom;
        }
    }
    SetPrinterFontSize(kNotesPoints);
    return y;
}

QStringList PrintCode::WrapToWidth(const QString& text, double width) const
{
    QStringList lines;
    QString line;
    const auto fits = [&](const QString& candidate) { return surface_.TextWidth(candidate) <= width; };
    // A text that fits is returned untouched; one that is broken loses repeated blanks, as its
    // words are joined again with one.
    if (fits(text))
        return {text};
    for (QString word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + u' ' + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        // A word wider than the line alone is cut where it meets the edge.
        while (word.size() > 1 && !fits(word)) {
            // At least one character is taken each time, even if it is wider than the line, so the
            // loop comes to an end.
            qsizetype cut = word.size() - 1;
            while (cut > 1 && !fits(word.left(cut)))
                --cut;
            lines << word.left(cut);
            word = word.mid(cut);
        }
        // What is left of a cut word opens the next line, and following words may join it.
        line = word;
    }
    // A text of blanks alone that is too wide yields one empty line, so the list is never empty.
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

}  // namespace qm
