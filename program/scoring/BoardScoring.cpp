// The scoring side of a board: the seats' frequency tables, match points for every
// seat of every line, the average awards once the competitors' own percentages are
// known, and the weighted-score services.
#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Seats.h"
#include "program/foundation/Text.h"
#include "program/scoring/Board.h"
#include "program/scoring/ScoringNeighbours.h"

namespace qm {

namespace {
bool IsEastWestSeat(int seat)
{
    return seat % 2 == 0;
}
}  // namespace

bool cBoard::ScoreUp(int top, int scoringMethod, int sectionFilter)
{
    const int seats = env_->MaxSeatNo();
    for (const ScoreLinePtr& line : lines_)
        for (int seat = 1; seat <= 4 && line->NSScore() == nsscore::kAwarded; ++seat)
            if (line->IsNaturalOwnerOfWeightedScore(seat))
                if (cWeightedScores* set = line->GetWeightedScoresForSeat(seat))
                    set->PrepareForScoring();
    BuildFrequencyTable(top, sectionFilter);
    if (scoringMethod == kImps)
        return ScoreBoardIMPs(top, sectionFilter);
    if (scoringMethod == kAggregate)
        return ScoreBoardAggregate(top, sectionFilter);

    ScoringResults& results = *env_->results;
    for (const ScoreLinePtr& held : lines_) {
        cScoreLine& line = *held;
        if (!line.IsInSection(sectionFilter))
            continue;
        for (int seat = 1; seat <= seats; ++seat) {
            ScoreMatchPointSeat(line, seat, top);
            const qint16 mirror = MirrorSeatNo(*env_->competition, static_cast<qint16>(seat));
            results.UpdateScoreCard(line.PlayerInSeat(seat), IsEastWestSeat(seat), boardNo, line.ResultType(seat),
                                    line.CompetitorScore(seat), line.PlayerInSeat(mirror), 0, 0);
        }
    }
    scored_ = true;
    return true;
}

void cBoard::ScoreMatchPointSeat(cScoreLine& line, int seat, int top)
{
    const qint16 code = line.Award(seat);
    line.SetResultType(seat, code);
    const cFrequencyTable& table = tables_[static_cast<size_t>(seat - 1)];
    switch (ScoreKind(code)) {
    case kKindDidNotPlay:
        line.SetResultType(seat, award::kDidNotPlay);
        line.SetCompetitorScore(seat, 0);
        break;
    case kKindBridgeScore:
        line.SetCompetitorScore(seat, table.ScoreFor(line.NSScore()));
        break;
    case kKindAssigned:
        line.SetCompetitorScore(seat, CodeToAwardedScore(*env_->competition, code));
        break;
    case kKindPercentage:
        // Worked out wide: p x top leaves 16 bits from a top of 328.
        line.SetCompetitorScore(seat, qint64(code - award::kPercentZero) * top / 100.0);
        break;
    case kKindAverage:
        // Set once the competitor's own average is known.
        break;
    case kKindWeighted: {
        line.SetCompetitorScore(seat, 0);
        cWeightedScores* set = line.GetWeightedScoresForSeat(seat);
        if (!set)
            break;  // a weighted code without its split scores nothing
        double total = 0;
        for (int j = 1; j <= set->LineCount(); ++j) {
            set->SetCompetitionPoints(j, seat, table.ScoreFor(set->Line(j).Score));
            total += set->FactoredScore(j, seat);
        }
        line.SetCompetitorScore(seat, total);
        break;
    }
    default:
        break;
    }
}

void cBoard::BuildFrequencyTable(int top, int sectionFilter)
{
    ContainsWeightedScores = false;
    const int seats = env_->MaxSeatNo();
    tableCount_ = seats;
    for (int seat = 1; seat <= seats; ++seat) {
        cFrequencyTable& table = tables_[static_cast<size_t>(seat - 1)];
        table.Clear();
        table.NorthOrSouth = !IsEastWestSeat(seat);
        table.ACBLScale = env_->competition->ACBLPairsScoring();
        table.IMPDecimals = env_->competition->IMPRoundingDecimals();
    }
    for (const ScoreLinePtr& held : lines_) {
        const cScoreLine& line = *held;
        if (!line.IsInSection(sectionFilter))
            continue;
        for (int seat = 1; seat <= seats; ++seat) {
            cFrequencyTable& table = tables_[static_cast<size_t>(seat - 1)];
            switch (line.PlayerAwardType(seat)) {
            case kKindBridgeScore:
                table.Add(line.NSScore(), 1);
                break;
            case kKindWeighted:
                if (const cWeightedScores* set = line.GetWeightedScoresForSeat(seat)) {
                    ContainsWeightedScores = true;
                    for (int j = 1; j <= set->LineCount(); ++j)
                        table.Add(set->Line(j).Score, set->Line(j).Percent / 100.0);
                }
                break;
            default:
                break;
            }
        }
    }
    for (int seat = 1; seat <= seats; ++seat)
        tables_[static_cast<size_t>(seat - 1)].ScoreTable(top);
}

bool cBoard::ScoreBoardIMPs(int, int)
{
    return false;
}

bool cBoard::ScoreBoardAggregate(int, int)
{
    return false;
}

void cBoard::UpdateSpecialPercentages(int sectionFilter)
{
    const int seats = env_->MaxSeatNo();
    for (const ScoreLinePtr& held : lines_) {
        cScoreLine& line = *held;
        if (!line.IsInSection(sectionFilter))
            continue;
        for (int seat = 1; seat <= seats; ++seat) {
            if (line.PlayerAwardType(seat) != kKindAverage)
                continue;
            if (const std::optional<double> points =
                    env_->results->CompetitorPoints(line.PlayerInSeat(seat), IsEastWestSeat(seat), boardNo))
                line.SetCompetitorScore(seat, *points);
        }
    }
}

cWeightedScores* cBoard::GetWeightedScoreByIndex(int line, int seat) const
{
    if (seat < 1 || seat > env_->MaxSeatNo())
        return nullptr;
    const ScoreLinePtr held = ScoreLine(line);
    if (!held || !held->IsNaturalOwnerOfWeightedScore(seat))
        return nullptr;
    return held->GetWeightedScoresForSeat(seat);
}

QString cBoard::WeightedScoresSummary(bool html) const
{
    if (!ContainsWeightedScores)
        return QString();
    const bool sessions = env_->competition->NumberOfSessions() > 1;
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    if (html) {
        text = QStringLiteral("<table><tr><th>");
        if (sessions)
            text += SessionTitle(SessionNo, false) + QStringLiteral(", ");
        text += QStringLiteral("Board ") + QString::number(boardNo) + QStringLiteral("</th></tr>") + crlf;
    } else {
        text = sessions ? SessionTitle(SessionNo, false) + QStringLiteral(", Board ") : QStringLiteral("Board ");
        text += QString::number(boardNo) + crlf;
    }
    // The sets' own breakdowns follow the heading once the sets report themselves.
    return text;
}

const cFrequencyTable* cBoard::FrequencyTable(int seat) const
{
    if (seat < 1 || seat > tableCount_)
        return nullptr;
    return &tables_[static_cast<size_t>(seat - 1)];
}

}  // namespace qm
