// The board's read-only face: who played it in which seat and with whom, and its
// lines turned into traveller rows with each side's points text.
#include "program/scoring/Board.h"

#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Text.h"
#include "program/scoring/ScoringNeighbours.h"

#include <algorithm>
#include <cmath>

namespace qm {

// Format flags of CompetitorIDString for a traveller row.
static constexpr int kRowIdFlags = 2;

// A missing line reads as not played, so callers need no null check, but they can't tell it from a
// line that exists and is still unplayed.
qint16 cBoard::NSScore(int scoreLineNo) const
{
    const ScoreLinePtr line = ScoreLine(scoreLineNo);
    return line ? line->NSScore() : nsscore::kNotPlayed;
}

QString cBoard::ContractInformation(int scoreLineNo) const
{
    const ScoreLinePtr line = ScoreLine(scoreLineNo);
    return line ? line->ContractEtc : QString();
}

QString cBoard::LeadCard(int scoreLineNo) const
{
    const ScoreLinePtr line = ScoreLine(scoreLineNo);
    return line ? line->LeadCard.trimmed() : QString();
}

// Leads are trimmed before the test, as in LeadCard(), so a lead of blanks alone does not count;
// false on a board with no lines.
bool cBoard::IncludesLeadCards() const
{
    return std::any_of(lines_.begin(), lines_.end(),
                       [](const ScoreLinePtr& line) { return !line->LeadCard.trimmed().isEmpty(); });
}

bool cBoard::ScoreLineToBeIncluded(int scoreLineNo) const
{
    return ScoreLineToBeIncluded(scoreLineNo, env_->results->SectionFilter);
}

// A line counts only if it exists, belongs to the section and has its seats filled, 0 meaning an
// empty seat.
bool cBoard::ScoreLineToBeIncluded(int scoreLineNo, int section) const
{
    const ScoreLinePtr line = ScoreLine(scoreLineNo);
    if (!line || !line->IsInSection(section) || line->NS() == 0 || line->EW == 0)
        return false;
    // South and West have numbers of their own only in an individual event; otherwise NS and EW
    // are enough.
    return !Individual() || (line->SouthPlayer != 0 && line->WestPlayer != 0);
}

std::optional<cResultEntryData> cBoard::GetResultData(int index, int section, bool html) const
{
    if (section == 0)
        return MakeResultRow(index, html);
    int counted = 0;
    // The section test must come first: the short circuit keeps lines of other sections from
    // advancing the counter.
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i]->Section() == section && ++counted == index)
            return MakeResultRow(static_cast<int>(i) + 1, false);
    return std::nullopt;
}

std::optional<cResultEntryData> cBoard::MakeResultRow(int index, bool html) const
{
    const ScoreLinePtr line = ScoreLine(index);
    if (!line)
        return std::nullopt;
    const cCompetition& competition = *env_->competition;
    const QString blank = html ? QStringLiteral("&nbsp;") : QString();
    cResultEntryData row;
    row.setBoxNo(boxNo);
    // The row keeps the board-wide line number, even when it was found by its position within a
    // section.
    row.ScoreLineNo = static_cast<qint16>(index);
    row.OriginalNS = competition.CompetitorIDString(line->NS(), false, kRowIdFlags, QString());
    row.OriginalEW = competition.CompetitorIDString(line->EW, true, kRowIdFlags, QString());
    if (Individual()) {
        row.OriginalSouth = competition.CompetitorIDString(line->SouthPlayer, false, kRowIdFlags, QString());
        row.OriginalWest = competition.CompetitorIDString(line->WestPlayer, true, kRowIdFlags, QString());
    }
    row.SetOriginalContract(line->ContractDetails());
    row.SetLeadString(line->LeadCard);

    const qint16 score = line->NSScore();
    // Real scores are multiples of 10, and codes such as kAwarded are not, so this test separates
    // points from codes before any number is printed.
    if (IsMultipleOf10(score)) {
        if (score == 0) {
            // Passed out: nothing to either side, shown alike.
            row.OriginalNSScore = QStringLiteral("0");
            row.OriginalEWScore = QStringLiteral("0");
        } else if (score < 0) {
            // The score is held from the NS side: -420 leaves NS blank and shows 420 for EW.
            row.OriginalNSScore = blank;
            row.OriginalEWScore = QString::number(-score);
        } else {
            row.OriginalNSScore = QString::number(score);
            row.OriginalEWScore = blank;
        }
    } else {
        row.OriginalNSScore = blank;
        row.OriginalEWScore = blank;
        if (score == nsscore::kAwarded)
            for (int seat = 1; seat <= 4; ++seat)
                row.SetAward(seat, line->Award(seat));
    }

    // Until the board is scored up, the points fields stay as the row was created.
    if (ScoredUp()) {
        if (IsNotPlayedScore(score)) {
            row.OriginalNSPts = blank;
            row.OriginalEWPts = blank;
        } else {
            // Results 1 and 3 are the NS side's and 2 and 4 the EW side's, so each call pairs a
            // competitor with the partner whose presence flag follows.
            row.OriginalNSPts =
                PointsText(line->CompetitorScore(1), line->ResultType(1), line->CompetitorScore(3), line->ResultType(3),
                           !row.OriginalNS.isEmpty(), !row.OriginalSouth.isEmpty(), row.ActualNSPts);
            row.OriginalEWPts =
                PointsText(line->CompetitorScore(2), line->ResultType(2), line->CompetitorScore(4), line->ResultType(4),
                           !row.OriginalEW.isEmpty(), !row.OriginalWest.isEmpty(), row.ActualEWPts);
        }
    }
    return row;
}

// Returns the display text for one side and always overwrites actual, clearing it when ScoreText
// supplied no actual value. Outside individual events only a, ta and present1 matter.
QString cBoard::PointsText(double a, qint16 ta, double b, qint16 tb, bool present1, bool present2,
                           QString& actual) const
{
    const CompetitionView& competition = *env_->competition;
    QString actual1;
    QString actual2;
    QString text;
    if (Individual()) {
        if (present1) {
            // Partners share one figure only if both are present, their result types match and
            // their scores differ by less than 1e-5; the tolerance absorbs floating-point noise.
            // Otherwise both are shown, parted by a slash.
            if (std::abs(a - b) < 1e-5 && present2 && ta == tb) {
                text = ScoreText(competition, a, ta, actual1, false);
                // Copying the value makes the merge below yield it once instead of twice.
                actual2 = actual1;
            } else {
                text = ScoreText(competition, a, ta, actual1, false) + u'/'
                       + ScoreText(competition, b, tb, actual2, false);
            }
        } else if (present2) {
            text = ScoreText(competition, b, tb, actual1, false);
        }
    } else if (present1) {
        text = ScoreText(competition, a, ta, actual1, false);
    }
    if (actual1.isEmpty() && actual2.isEmpty())
        actual.clear();
    else if (actual2.isEmpty() || actual2 == actual1)
        actual = actual1;
    else
        actual = actual1 + u'/' + actual2;
    return text;
}

// Gives the seat on the line ScoreLineContaining finds for the competitor, or an empty string if
// there is none.
QString cBoard::CompSeatString(const cCompetitor& competitor) const
{
    const int n = competitor.SectionAndNumber;
    const ScoreLinePtr line = ScoreLine(ScoreLineContaining(n, competitor.IsEW));
    if (!line)
        return QString();
    const bool individual = Individual();
    const bool split = env_->competition->ForcedMitchell();
    // In a forced Mitchell one number can sit in both directions, so IsEW must agree as well. With
    // 5 in both NS and EW, an EW competitor 5 fails here and gets EW below. Without the split the
    // number alone decides.
    if (n == line->NS() && !(competitor.IsEW && split))
        return individual ? QStringLiteral("N") : QStringLiteral("NS");
    if (n == line->EW && (competitor.IsEW || !split))
        return individual ? QStringLiteral("E") : QStringLiteral("EW");
    if (!individual)
        return QString();
    if (n == line->SouthPlayer)
        return QStringLiteral("S");
    if (n == line->WestPlayer)
        return QStringLiteral("W");
    return QString();
}

// Only individual events have partners here: North with South, East with West. The first line
// holding the number decides, and null comes back if no line holds it.
CompetitorPtr cBoard::PartnerOf(const cCompetitor* competitor) const
{
    if (!competitor || !Individual())
        return nullptr;
    const int n = competitor->SectionAndNumber;
    const cResult& results = *env_->results;
    for (const ScoreLinePtr& line : lines_) {
        if (n == line->NS())
            return results.GetCompetitor(line->SouthPlayer, false);
        if (n == line->SouthPlayer)
            return results.GetCompetitor(line->NS(), false);
        if (n == line->EW)
            return results.GetCompetitor(line->WestPlayer, true);
        if (n == line->WestPlayer)
            return results.GetCompetitor(line->EW, true);
    }
    return nullptr;
}

// Gives two numbers per line, or four in an individual event, in line order. Empty seats (0) and
// repeats are kept, so a caller needing distinct competitors must filter them.
std::vector<int> cBoard::Participants() const
{
    std::vector<int> numbers;
    numbers.reserve(lines_.size() * static_cast<size_t>(env_->MaxSeatNo()));
    const bool individual = Individual();
    for (const ScoreLinePtr& line : lines_) {
        if (individual) {
            numbers.push_back(line->WestPlayer);
            numbers.push_back(line->SouthPlayer);
        }
        numbers.push_back(line->NS());
        numbers.push_back(line->EW);
    }
    return numbers;
}

// Gives 0 for a board without lines. The int casts give std::max the single element type its list
// form requires.
int cBoard::HighestPairNo() const
{
    int highest = 0;
    const bool individual = Individual();
    for (const ScoreLinePtr& line : lines_) {
        highest = std::max({highest, int(line->NS()), int(line->EW)});
        if (individual)
            highest = std::max({highest, int(line->SouthPlayer), int(line->WestPlayer)});
    }
    return highest;
}

}  // namespace qm
