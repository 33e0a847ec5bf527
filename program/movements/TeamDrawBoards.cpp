// The boards of a teams draw as blocks of each match and round, boards beyond the
// highest of a box, and the two ways two matches can meet on the same boards: in sets
// of different sizes, which no movement numbers, or in the same round, which needs
// duplicated boards.
#include "program/movements/TeamMovementInitialiser.h"

#include "program/foundation/Keys.h"

#include <optional>

namespace qm {

namespace {

QString DrawnBoardsText(const DrawnBoards& block)
{
    const QString boards = block.first == block.last
                               ? QString::number(block.first)
                               : QString::number(block.first) + u'-' + QString::number(block.last);
    return SectionPrefix(block.box) + boards;
}

bool DrawnBoardsOverlap(const DrawnBoards& a, const DrawnBoards& b)
{
    return a.box == b.box && a.first <= b.last && b.first <= a.last;
}

// The first two blocks of different matches that overlap and pass the test.
template <class Test>
std::optional<std::pair<DrawnBoards, DrawnBoards>> FirstDrawnOverlap(const std::vector<DrawnBoards>& blocks, Test test)
{
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t j = i + 1; j < blocks.size(); ++j)
            if (blocks[i].match != blocks[j].match && DrawnBoardsOverlap(blocks[i], blocks[j])
                && test(blocks[i], blocks[j]))
                return std::pair{blocks[i], blocks[j]};
    return std::nullopt;
}

}  // namespace

std::vector<DrawnBoards> cTeamMovementInitialiser::BoardBlocks(int roundsPerMatch, bool longThreesomes) const
{
    std::vector<DrawnBoards> blocks;
    for (size_t m = 0; m < Matches.size(); ++m) {
        const cMatchInitialiser& match = Matches[m];
        const bool threesome = match.IsTeamsThreesome();
        const int size = cMatchInitialiser::MatchSetSize(BoardsPerMatch, roundsPerMatch, threesome, longThreesomes);
        const auto add = [&](int round, int set) {
            const int first = (set - 1) * size + 1;
            blocks.push_back(DrawnBoards{m, round, match.boxNo, first, first + size - 1});
        };
        for (int k = 1; k <= match.NumberOfBoardSets(); ++k) {
            if (!threesome) {
                add(k, match.BoardSet(k));
                continue;
            }
            // Each table of a threesome plays one of its sets in each round, the
            // next table's in the second.
            add(1, match.BoardSet(k));
            add(2, match.BoardSet(k));
        }
    }
    return blocks;
}

QString cTeamMovementInitialiser::BoardsOfTwoSizes(int roundsPerMatch, bool longThreesomes) const
{
    const auto clash = FirstDrawnOverlap(
        BoardBlocks(roundsPerMatch, longThreesomes),
        [](const DrawnBoards& a, const DrawnBoards& b) { return a.first != b.first || a.last != b.last; });
    if (!clash)
        return QString();
    const auto& [a, b] = *clash;
    return QStringLiteral(
               "Matches %1 and %2 play boards %3 and %4, which overlap in sets of different sizes. "
               "Give one of the matches other boards.")
        .arg(Matches[a.match].Protagonists(), Matches[b.match].Protagonists(), DrawnBoardsText(a), DrawnBoardsText(b));
}

QString cTeamMovementInitialiser::BoardsBeyondTheBox(int roundsPerMatch, bool longThreesomes) const
{
    for (const DrawnBoards& block : BoardBlocks(roundsPerMatch, longThreesomes)) {
        if (block.last <= MaxBoardsPerBox)
            continue;
        const cMatchInitialiser& match = Matches[block.match];
        // A table takes all its boards from one box, and each table of a threesome
        // plays two of its three sets: the three must lie in one box.
        const QString threesome = match.IsTeamsThreesome()
                                      ? QStringLiteral(" A threesome plays three sets of %1 boards, all from one box.")
                                            .arg(block.last - block.first + 1)
                                      : QString();
        return QStringLiteral(
                   "Match %1 plays boards %2, but the highest available board is %3.%4 Give the match "
                   "other boards, play fewer boards a match, or raise the highest available board number.")
            .arg(match.Protagonists(), match.Boards(BoardsPerMatch, roundsPerMatch, longThreesomes))
            .arg(MaxBoardsPerBox)
            .arg(threesome);
    }
    return QString();
}

QString cTeamMovementInitialiser::BoardsSharedInARound(int roundsPerMatch, bool longThreesomes) const
{
    const auto clash = FirstDrawnOverlap(BoardBlocks(roundsPerMatch, longThreesomes),
                                         [](const DrawnBoards& a, const DrawnBoards& b) { return a.round == b.round; });
    if (!clash)
        return QString();
    const auto& [a, b] = *clash;
    return QStringLiteral("Matches %1 and %2 both play boards %3 in round %4, which needs duplicated boards.")
        .arg(Matches[a.match].Protagonists(), Matches[b.match].Protagonists(), DrawnBoardsText(a))
        .arg(a.round);
}

}  // namespace qm
