/*
 * Builds the line list of one board by merging stored results into the suggested pairings. The
 * functions share the caller's vector and the clash mark on its lines: MergeStoredLine sets the
 * mark, and RemoveClashingSuggestions acts on it, so removal belongs after the last merge.
 */
#include "program/entry/BoardSummary.h"

#include "program/foundation/CompetitionView.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Text.h"

#include <algorithm>
#include <limits>

namespace qm {

namespace {

// Line types of an entry record.
constexpr int kSuggestion = 1;

}  // namespace

QString SuggestionLabel(const CompetitionView& competition, int section, int number)
{
    if (competition.UniqueNumbersAcrossSections())
        return QString::number(number);
    return CompetitorLabel(competition, section, number);
}

qint16 LeadingPairNumber(const QString& text)
{
    qint32 value = 0;
    for (QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            break;
        value = value * 10 + (ch.unicode() - u'0');
        // Tested after each digit, so the sum cannot overflow: "40000" stops at its fifth digit
        // and gives 32767.
        if (value > std::numeric_limits<qint16>::max())
            return std::numeric_limits<qint16>::max();
    }
    return static_cast<qint16>(value);
}

void MergeStoredLine(std::vector<cResultEntryData>& lines, const cResultEntryData& stored, int maxMovementBox,
                     const CompetitionView& competition, bool atEnd)
{
    const bool anyBox = stored.boxNo() > maxMovementBox;
    bool exact = false;
    int best = 0;
    // With no similar suggestion the stored line goes after the last one.
    size_t place = lines.empty() ? 0 : lines.size() - 1;
    for (size_t j = 0; j < lines.size(); ++j) {
        cResultEntryData& line = lines[j];
        if (line.LineType() != kSuggestion || !(anyBox || line.boxNo() == stored.boxNo()))
            continue;
        const int similarity = stored.SimilarityOfCompetitors(line, competition);
        if (similarity > 0 && !atEnd)
            line.ClashesWithActualResult = true;
        if (similarity == cResultEntryData::ExactMatch) {
            // The mark is cleared after the copy, because the test above or an earlier stored
            // result may have set it, and the line would be dropped with the suggestions. The loop
            // runs on, so later suggestions are still marked.
            line.CopyFrom(stored);
            line.ClashesWithActualResult = false;
            exact = true;
        } else if (similarity > best) {
            best = similarity;
            place = j;
        }
    }
    if (exact)
        return;
    if (atEnd) {
        lines.push_back(stored);
        return;
    }
    // If the best match is at index 2, the stored line is inserted at 3, just below it.
    const size_t at = lines.empty() ? 0 : place + 1;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), stored);
}

void RemoveClashingSuggestions(std::vector<cResultEntryData>& lines)
{
    std::erase_if(lines, [](const cResultEntryData& line) { return line.ClashesWithActualResult; });
}

void SortByBoxAndPair(std::vector<cResultEntryData>& lines)
{
    std::stable_sort(lines.begin(), lines.end(), [](const cResultEntryData& a, const cResultEntryData& b) {
        if (a.boxNo() != b.boxNo())
            return a.boxNo() < b.boxNo();
        return LeadingPairNumber(a.OriginalNS) < LeadingPairNumber(b.OriginalNS);
    });
}

bool AnySuggestionLeft(const std::vector<cResultEntryData>& lines)
{
    return std::any_of(lines.begin(), lines.end(),
                       [](const cResultEntryData& line) { return line.LineType() == kSuggestion; });
}

}  // namespace qm
