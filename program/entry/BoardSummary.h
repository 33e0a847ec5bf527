#pragma once
// The lines of the result entry list for one board: the pairings still expected to
// play it (from the movement, or from another board of its set) with the results
// already stored merged in. A stored result takes the place of the suggestion that
// names the same competitors, and suggestions that share a competitor with a
// stored result are dropped.

#include "program/scoring/ResultEntryData.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace qm {

class CompetitionView;

// A competitor of a suggested line: the number, with its section letter when the
// session has two or more sections and numbers start again in each.
QString SuggestionLabel(const CompetitionView& competition, int section, int number);

// The value of the digits at the start of text; 0 when it does not start with one.
qint16 LeadingPairNumber(const QString& text);

// Merges a stored result into the lines collected so far: a suggestion of its box
// (of any box when the stored result's box lies beyond the movements' boxes) with
// exactly its competitors becomes the stored line; suggestions sharing a competitor
// with it are marked as clashing. Without an exact match the stored line goes after
// the most similar suggestion, or at the end. A movement's suggestions all stay: a
// stored line it does not suggest goes after them (atEnd), and none is marked.
void MergeStoredLine(std::vector<cResultEntryData>& lines, const cResultEntryData& stored, int maxMovementBox,
                     const CompetitionView& competition, bool atEnd = false);

// Drops the suggestions marked as clashing with a stored result.
void RemoveClashingSuggestions(std::vector<cResultEntryData>& lines);

// Orders the lines by box, then by the North-South number; equal keys keep their order.
void SortByBoxAndPair(std::vector<cResultEntryData>& lines);

// Some line is still a suggestion without a result.
bool AnySuggestionLeft(const std::vector<cResultEntryData>& lines);

}  // namespace qm
