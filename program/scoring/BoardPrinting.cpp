// A board's rows of the printed travellers: the competitors, North-South's score,
// each side's points (shrunk, or moved to a footnote, when too wide) and the
// contract with its declarer centred in a band.
#include "program/scoring/Board.h"

#include "platform/Numbers.h"
#include "program/competition/Result.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/ScoringNeighbours.h"
#include "program/scoring/TravellerSurface.h"

#include <algorithm>

namespace qm {

namespace {

constexpr int kRowPoints = 10;
constexpr int kSmallPoints = 8;

// A column beyond the caller's list gives offset 0, so its text is placed at the row's own x.
int Column(std::span<const int> columns, size_t column)
{
    return column < columns.size() ? columns[column] : 0;
}

}  // namespace

// North-South, East-West, South and West each have an ordinary result somewhere in
// the session; South and West only in an individual event.
std::array<bool, 4> cBoard::PresentSides(const cScoreLine& line) const
{
    // The order follows the seat numbers less one: seat 3, South, is at index 2. Outside an
    // individual event the last two stay false without asking the results.
    const cResult& results = *env_->results;
    const bool individual = Individual();
    return {results.RealResultsFor(line.NS(), false), results.RealResultsFor(line.EW, true),
            individual && results.RealResultsFor(line.SouthPlayer, false),
            individual && results.RealResultsFor(line.WestPlayer, true)};
}

// Measures in whatever font size the surface has at the time, so the caller must set the size
// first. Seats 1 and 3 make up one side, 2 and 4 the other, and the text is built by the same call
// as in PrintPoints so that both agree.
int cBoard::PointsWidth(const TravellerSurface& surface, const cScoreLine& line, bool eastWest) const
{
    const std::array<bool, 4> present = PresentSides(line);
    const int first = eastWest ? 2 : 1;
    const int second = eastWest ? 4 : 3;
    QString actual;
    const QString text =
        PointsText(line.CompetitorScore(first), line.Award(first), line.CompetitorScore(second), line.Award(second),
                   present[static_cast<size_t>(first - 1)], present[static_cast<size_t>(second - 1)], actual);
    return static_cast<int>(RoundHalfEven(surface.TextWidth(text)));
}

int cBoard::WidestResultWidth(const TravellerSurface& surface) const
{
    const int filter = env_->results->SectionFilter;
    // Stays 0 when no line belongs to the filtered section.
    int widest = 0;
    for (const ScoreLinePtr& line : lines_) {
        if (!line->IsInSection(filter))
            continue;
        widest = std::max({widest, PointsWidth(surface, *line, false), PointsWidth(surface, *line, true)});
    }
    return widest;
}

// Both widths are only read here, though passed by reference: declarerWidth is the band for the
// declarer's letter and pointsWidth the room each side's points may take.
void cBoard::PrintResults(TravellerSurface& surface, const TravellerNames& names, int x, int y,
                          std::span<const int> columns, int lineHeight, int& declarerWidth, int& pointsWidth) const
{
    const int filter = env_->results->SectionFilter;
    const bool smallRows = Individual() && env_->competition->Scoring() == ScoringMethod::kAggregate;
    const int offset = surface.SmallFontOffset();
    for (size_t i = 0; i < lines_.size(); ++i) {
        const cScoreLine& line = *lines_[i];
        // Set again for each line, because the points and the contract of the row before may have
        // left the small size behind.
        surface.SetPrinterFontSize(smallRows ? kSmallPoints : kRowPoints);
        const std::array<bool, 4> present = PresentSides(line);
        if (!line.IsInSection(filter))
            continue;
        // Counts from 1 over all the board's lines, filtered ones included, so the third line is
        // still 3 when the second is not printed.
        const int index = static_cast<int>(i) + 1;
        surface.PrintRightAligned(x + Column(columns, 1), y, names.NoAndName(*this, index, false));
        surface.PrintRightAligned(x + Column(columns, 2), y, names.NoAndName(*this, index, true));
        // Bridge scores are multiples of ten; a line holding any other value leaves this column
        // blank.
        if (IsMultipleOf10(line.NSScore()))
            surface.PrintRightAligned(x + Column(columns, 3), y, QString::number(line.NSScore()));
        PrintPoints(surface, x + Column(columns, 5), y, line.CompetitorScore(1), line.Award(1), line.CompetitorScore(3),
                    line.Award(3), pointsWidth, QStringLiteral("NS"), present[0], present[2]);
        PrintPoints(surface, x + Column(columns, 6), y, line.CompetitorScore(2), line.Award(2), line.CompetitorScore(4),
                    line.Award(4), pointsWidth, QStringLiteral("EW"), present[1], present[3]);

        surface.SetPrinterFontSize(kSmallPoints);
        const QString contract = line.ContractEtc;
        const int contractY = y + offset;
        // Looks for a space before the last character: "3NT N" splits into "3NT" and "N". The
        // length test keeps the index valid and guarantees some text before the space.
        if (contract.size() > 2 && contract.at(contract.size() - 2) == u' ') {
            surface.PrintRightAligned(x + Column(columns, 7), contractY, contract.left(contract.size() - 2));
            const QString declarer = contract.right(1);
            // Half the spare room is left on the right of the letter. In a band of 12 a letter 7
            // wide has a margin of 2.5, which rounds to the even 2, so it ends 2 short of column
            // 8.
            const double margin = (declarerWidth - surface.TextWidth(declarer)) / 2.0;
            surface.PrintRightAligned(x + Column(columns, 8) - static_cast<int>(RoundHalfEven(margin)), contractY,
                                      declarer);
        } else {
            // Text without a separate declarer is printed whole, ending at column 8 and running
            // left across the contract's column.
            surface.PrintRightAligned(x + Column(columns, 8), contractY, contract);
        }
        // Reached only by printed lines, so lines of other sections leave no gap.
        y += lineHeight;
    }
    // Leaves the surface at the normal row size for whatever is printed next.
    surface.SetPrinterFontSize(kRowPoints);
}

void cBoard::PrintPoints(TravellerSurface& surface, int x, int y, double a, qint16 ta, double b, qint16 tb, int width,
                         const QString& side, bool present1, bool present2) const
{
    QString actual;
    QString text = PointsText(a, ta, b, tb, present1, present2, actual);
    const int kind = ScoreKind(ta);
    // Only the first competitor's award decides the kind. In an individual event, partners whose
    // awards or scores differ also get the small size.
    const bool small = kind == kKindAssigned || kind == kKindPercentage || (Individual() && (ta != tb || a != b));
    const int offset = surface.SmallFontOffset();
    surface.SetPrinterFontSize(small ? kSmallPoints : kRowPoints);
    int line = small ? y + offset : y;
    // Widths depend on the current font, so the size has to be set before each measurement. Text
    // that is already small measures the same again and goes straight to a note.
    if (surface.TextWidth(text) > width) {
        surface.SetPrinterFontSize(kSmallPoints);
        line = y + offset;
        if (surface.TextWidth(text) > width) {
            const int note =
                surface.AddNote(QStringLiteral("Director allocated scores to ") + side + QStringLiteral(" on board ")
                                + BoardDisplayString() + QStringLiteral(": ") + text);
            // The full text now stands in the note, and the cell shows just its mark, such as *3
            // for note 3, in the small size and at the shifted height.
            text = u'*' + QString::number(note);
        }
    }
    surface.PrintRightAligned(x, line, text);
}

}  // namespace qm
