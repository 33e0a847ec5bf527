#include "program/scoring/WeightedScores.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "program/foundation/Archive.h"

namespace qm {

void cWeightedScores::ClearArray()
{
    lines_.assign(1, WeightedLine{});
}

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
    Line(line).CompetitionPoints[SeatSlot(seat)] = points;
    scoredSeats_ |= static_cast<quint16>(1u << seat);
}

double cWeightedScores::FactoredScore(int line, int seat) const
{
    return Line(line).Percent * CompetitionPoints(line, seat) / 100.0;
}

bool cWeightedScores::SeatScored(int seat) const
{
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
    std::vector<WeightedLine> lines(static_cast<size_t>(count));
    for (WeightedLine& line : lines) {
        line.Percent = RestoreInteger(in);
        line.Score = RestoreInteger(in);
        line.ResultString = RestoreString(in);
    }
    lines_ = std::move(lines);
}

}  // namespace qm
