/*
 * Holds a weighted score as a list of results with percentages, numbered from 1, with competition
 * points for up to four seats on each. SetPercent adjusts the rows below the one edited, and a row
 * it appends carries the score 101 until SetResult fills it, which is what Complete looks for.
 * SetCompetitionPoints stores a line's points and marks the seat, and Report chooses its columns
 * by those marks. Save and Recover move percentages, scores and result texts in the same order,
 * but not the points.
 */
#include "program/scoring/WeightedScores.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "program/competition/Competition.h"
#include "program/foundation/Archive.h"
#include "program/scoring/FrequencyTable.h"
#include "program/scoring/ScoreLine.h"
#include "program/scoring/ScoringNeighbours.h"

namespace qm {

void cWeightedScores::ClearArray()
{
    // One default line remains, so that Line(1) and the front() in SingleScoreDummy have something
    // to work on.
    lines_.assign(1, WeightedLine{});
}

// The reference lasts only until lines are added or cut, as the vector may then move or drop them.
const WeightedLine& cWeightedScores::Line(int line) const
{
    if (line < 1 || line > static_cast<int>(lines_.size()))
        throw Error::Runtime(err::SubscriptOutOfRange, QStringLiteral("cWeightedScores"));
    return lines_[static_cast<size_t>(line - 1)];
}

WeightedLine& cWeightedScores::Line(int line)
{
    return const_cast<WeightedLine&>(static_cast<const cWeightedScores&>(*this).Line(line));
}

void cWeightedScores::AddLine(qint16 percent, const QString& resultString, qint16 score)
{
    WeightedLine line;
    line.Percent = percent;
    line.ResultString = resultString;
    line.Score = score;
    lines_.push_back(line);
}

cWeightedScores cWeightedScores::Clone() const
{
    cWeightedScores copy;
    copy.CopyFrom(*this);
    return copy;
}

void cWeightedScores::CopyFrom(const cWeightedScores& source)
{
    boardNo = source.boardNo;
    lines_ = source.lines_;
}

// The rows above the line are subtracted from 100: with 60 and 30 in rows 1 and 2, row 3 may hold
// 10. When the rows above leave less than 1, the error names the row at which that happened.
qint16 cWeightedScores::MaxPercentForLine(int line) const
{
    Line(line);
    int remainder = 100;
    for (int k = 1; k < line; ++k) {
        remainder -= Line(k).Percent;
        if (remainder < 1)
            throw Error::User(
                QStringLiteral("cWeightedScores"),
                QStringLiteral("Percentages in rows 1 to ") + QString::number(k) + QStringLiteral(" exceed 99%"));
    }
    return static_cast<qint16>(remainder);
}

// The rows above stay fixed and those below absorb the change. With 50, 30 and 20, setting row 1
// to 70 leaves 30: row 2 keeps its 30, nothing is left for row 3 and it is cut. Setting row 1 to
// 40 leaves 60: row 2 keeps 30 and the last row grows to 30.
void cWeightedScores::SetPercent(int line, qint16 value)
{
    const qint16 most = MaxPercentForLine(line);
    if (value > most)
        value = most;
    Line(line).Percent = value;
    int remainder = most - value;
    // A last row below its limit gets a new row for the rest: a single row set to 60 is followed
    // by one of 40, with no result yet.
    if (line == LineCount()) {
        if (remainder >= 1)
            AddLine(static_cast<qint16>(remainder), QString(), 101);
        return;
    }
    for (int k = line + 1; k <= LineCount(); ++k) {
        if (remainder < 1) {
            lines_.resize(static_cast<size_t>(k - 1));
            return;
        }
        WeightedLine& next = Line(k);
        if (k == LineCount()) {
            next.Percent = static_cast<qint16>(remainder);
            return;
        }
        if (next.Percent > remainder)
            next.Percent = static_cast<qint16>(remainder);
        remainder -= next.Percent;
    }
}

void cWeightedScores::SetResult(int line, const QString& text, qint16 score)
{
    WeightedLine& target = Line(line);
    target.ResultString = text;
    target.Score = score;
}

namespace {
size_t SeatSlot(int seat)
{
    if (seat < 1 || seat > 4)
        throw Error::Runtime(err::SubscriptOutOfRange, QStringLiteral("cWeightedScores"));
    return static_cast<size_t>(seat - 1);
}
}  // namespace

double cWeightedScores::FrequencyOf(qint16 score) const
{
    for (const WeightedLine& line : lines_)
        if (line.Score == score)
            return line.Percent / 100.0;
    return 0;
}

void cWeightedScores::SingleScoreDummy(qint16 score)
{
    ClearArray();
    lines_.front().Score = score;
}

double cWeightedScores::CompetitionPoints(int line, int seat) const
{
    return Line(line).CompetitionPoints[SeatSlot(seat)];
}

void cWeightedScores::SetCompetitionPoints(int line, int seat, double points)
{
    // The store comes first, as it throws for a line or seat out of range before the seat is
    // marked. Seats 1 to 4 use bits 1 to 4, and one scored line is enough to mark the seat.
    Line(line).CompetitionPoints[SeatSlot(seat)] = points;
    scoredSeats_ |= static_cast<quint16>(1u << seat);
}

double cWeightedScores::FactoredScore(int line, int seat) const
{
    // A 40% line worth 12 points contributes 40 * 12 / 100 = 4.8.
    return Line(line).Percent * CompetitionPoints(line, seat) / 100.0;
}

bool cWeightedScores::SeatScored(int seat) const
{
    // A seat out of range gets false here rather than an error, and the test keeps the shift
    // within bounds.
    return seat >= 1 && seat <= 4 && (scoredSeats_ & (1u << seat)) != 0;
}

bool cWeightedScores::Complete() const
{
    for (const WeightedLine& line : lines_)
        if (line.Score == 101)
            return false;
    return true;
}

QString cWeightedScores::P2PString() const
{
    QString text;
    for (const WeightedLine& line : lines_) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += line.ResultString + QLatin1Char('(') + QString::number(line.Percent) + QStringLiteral("%)");
    }
    return text;
}

QString cWeightedScores::Report(const cScoreLine& scoreLine, bool html) const
{
    const cCompetition& competition = *scoreLine.Env().competition;
    const int seats = scoreLine.Env().MaxSeatNo();
    const bool individual = competition.Individual();
    const bool matchPoints = competition.Scoring() == ScoringMethod::kMatchPoints;
    const int decimals = competition.RoundingDecimals();
    const QString crlf = QStringLiteral("\r\n");
    const QString rowStart = html ? QStringLiteral("<tr>") : QString();
    const QString rowEnd = html ? QStringLiteral("</tr>") + crlf : crlf;
    const QString cellStart = html ? QStringLiteral("<td>") : QStringLiteral("\t");
    const QString rightCellStart = html ? QStringLiteral("<td align=right>") : QStringLiteral("\t");
    const QString cellEnd = html ? QStringLiteral("</td>") : QString();

    // Under match points a line's points are shown against the rest of the field
    // rather than against the split's other lines: the tables say how much of the
    // split scored no better than each line.
    cFrequencyTable northSouth;
    cFrequencyTable eastWest;
    eastWest.NorthOrSouth = false;
    if (matchPoints) {
        for (const WeightedLine& line : lines_) {
            northSouth.AddPercent(line.Score, line.Percent);
            eastWest.AddPercent(line.Score, line.Percent);
        }
        northSouth.MakeCumulative();
        eastWest.MakeCumulative();
    }
    // Seats without points are left out, and the header, the rows and the total line all follow
    // this list.
    std::vector<int> scoredSeats;
    for (int seat = 1; seat <= seats; ++seat)
        if (SeatScored(seat))
            scoredSeats.push_back(seat);

    auto cell = [&](const WeightedLine& line, int seat) {
        const double weight = line.Percent / 100.0;
        double points = line.CompetitionPoints[static_cast<size_t>(seat - 1)];
        if (matchPoints) {
            const cFrequencyTable& table = seat % 2 == 0 ? eastWest : northSouth;
            // With a 60% line at cumulative frequency 1 and a 40% line at 0.4, the points change
            // by 1 - 2 + 0.6 = -0.4 and 1 - 0.8 + 0.4 = 0.6. Weighted, that is -0.24 and 0.24, so
            // the split's total is unchanged.
            points = points + 1 - 2 * table.FrequencyFor(line.Score) + weight;
        }
        if (line.Percent == 100)
            return NumberText(RoundHalfEven(points, decimals));
        // The product is rounded from the unrounded points, so the printed factors may not
        // multiply out to it exactly.
        return QString::number(line.Percent) + QStringLiteral("% of ") + NumberText(RoundHalfEven(points, decimals))
               + QStringLiteral(" = ") + NumberText(RoundHalfEven(line.Percent * points / 100, decimals));
    };

    QString text;
    if (html) {
        static const char* const kSeatNames[] = {"NS", "EW", "S", "W"};
        static const char* const kIndividualSeatNames[] = {"N", "E", "S", "W"};
        text = QStringLiteral("<table border=1>") + crlf
               + QStringLiteral("<tr><th>Weight</th><th>Result</th><th>Score</th>");
        for (const int seat : scoredSeats)
            text += QStringLiteral("<th>") + QLatin1String((individual ? kIndividualSeatNames : kSeatNames)[seat - 1])
                    + QStringLiteral(" (") + (individual ? QStringLiteral("Plyr") : QStringLiteral("Pair")) + u' '
                    + QString::number(scoreLine.PlayerInSeat(seat)) + QStringLiteral(")</th>");
        text += crlf;
    }
    for (const WeightedLine& line : lines_) {
        text += rowStart + cellStart + QString::number(line.Percent) + u'%' + cellEnd + cellStart + line.ResultString
                + cellEnd + cellStart + QString::number(line.Score) + cellEnd;
        for (const int seat : scoredSeats)
            text += cellStart + cell(line, seat) + cellEnd;
        text += rowEnd;
    }
    text += html ? QStringLiteral("<tr><th align=right  colspan = 3>Total:</th>") : QStringLiteral("\t\t\t\tTotal:\t");
    // The total comes from the score line itself, not from adding the cells, and is rounded to 2
    // decimals whatever the event's rounding.
    for (const int seat : scoredSeats)
        text += rightCellStart + NumberText(RoundHalfEven(scoreLine.CompetitorScore(seat), 2)) + cellEnd;
    text += rowEnd;
    if (html)
        text += QStringLiteral("</table>") + crlf;
    return text;
}

qint16 cWeightedScores::PrintReport(double, double) const
{
    return 0;
}

void cWeightedScores::Save(BinaryWriter& out, int) const
{
    ArchiveInteger(out, LineCount());
    for (const WeightedLine& line : lines_) {
        ArchiveInteger(out, line.Percent);
        ArchiveInteger(out, line.Score);
        ArchiveString(out, line.ResultString);
    }
}

void cWeightedScores::Recover(BinaryReader& in, int)
{
    const qint16 count = RestoreInteger(in);
    if (count < 0)
        throw Error::User(QStringLiteral("cWeightedScores"),
                          QStringLiteral("File format error - weighted scores with %1 lines").arg(count));
    in.require(qint64(count) * 6);  // each line takes at least six bytes
    // Read into a local list first, so that a failure part way through leaves the present lines as
    // they were.
    std::vector<WeightedLine> lines(static_cast<size_t>(count));
    for (WeightedLine& line : lines) {
        line.Percent = RestoreInteger(in);
        line.Score = RestoreInteger(in);
        line.ResultString = RestoreString(in);
    }
    lines_ = std::move(lines);
}

}  // namespace qm
