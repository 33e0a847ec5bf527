// The Swiss pairs page: its groupings and the wizard's handlers of its controls.
#include "program/wizards/SwissPage.h"

#include "program/wizards/MovementWizardState.h"

#include <algorithm>
#include <cstdlib>

namespace qm {

SwissPage::SwissPage()
{
    Regroup();
}

void SwissPage::SetTables(int tables)
{
    tables_ = std::clamp(tables, kMinimumTables, kMaximumTables);
    RefreshSwissGroupings(boardsPerMatch_);
}

void SwissPage::SetBoardsPerMatch(int boards)
{
    const int previous = boardsPerMatch_;
    boardsPerMatch_ = std::clamp(boards, BoardsPerMatchMinimum(), kMaximumBoardsPerMatch);
    RefreshSwissGroupings(previous);
}

void SwissPage::SetHighestBoard(int highest)
{
    highestBoard_ = std::clamp(highest, kMinimumHighestBoard, kMaximumHighestBoard);
}

void SwissPage::SetUsage(SwissBoardUsage usage)
{
    usage_ = usage;
    boardsPerMatch_ = std::max(boardsPerMatch_, BoardsPerMatchMinimum());
    RefreshSwissGroupings(boardsPerMatch_);
}

void SwissPage::SetTriple(bool on)
{
    triple_ = on;
    if (on)
        RefreshSwissGroupings(boardsPerMatch_);
}

void SwissPage::RefreshSwissGroupings(int previous)
{
    if (triple_) {
        // A triple's three pairs play the boards a third at a time: a move up rounds
        // up to a multiple of three, anything else down, never below 3 nor above the
        // highest multiple the range holds.
        int b = boardsPerMatch_ > previous ? boardsPerMatch_ + 2 : boardsPerMatch_;
        b = b / 3 * 3;
        b = std::clamp(b, 3, kMaximumBoardsPerMatch / 3 * 3);
        boardsPerMatch_ = b;
    }
    Regroup();
}

void SwissPage::Regroup()
{
    const int tables = tables_;
    const int bpm = boardsPerMatch_;
    groupings_.clear();
    if (usage_ == SwissBoardUsage::CommonSet)
        groupings_.push_back({QStringLiteral("Table groupings not required"), tables});
    if (tables % 2 == 0)
        groupings_.push_back({QStringLiteral("Tables in groups of 2 (not recommended)"), 2});
    for (int g = 3; g <= bpm; ++g) {
        // A single table left over would have nobody to share with.
        if (tables - tables / g * g == 1)
            continue;
        groupings_.push_back({QStringLiteral("Tables in groups of ") + QString::number(g), g});
        if (g % 2 == 0 && bpm % (g / 2) == 0)
            groupings_.push_back({QStringLiteral("Tables in groups of ") + QString::number(g)
                                      + QStringLiteral(" arranged as two parallel rows") + QStringLiteral(" with ")
                                      + QString::number(g / 2) + QStringLiteral(" tables per row"),
                                  g + kTwoRowsFlag});
    }
    // The best fit: the most tables in the last group (a whole number of groups
    // best of all), then the size nearest 6; two-row layouts are never proposed.
    chosen_ = -1;
    int best = 0;
    for (int i = 0; i < static_cast<int>(groupings_.size()); ++i) {
        const int d = groupings_[static_cast<size_t>(i)].data;
        if ((d & kTwoRowsFlag) != 0)
            continue;
        int left = tables - d * (tables / d);
        if (left == 0)
            left = 9999;
        const int chosenSize = chosen_ < 0 ? 0 : groupings_[static_cast<size_t>(chosen_)].data;
        if (chosen_ < 0 || left > best || (left == best && std::abs(d - 6) < std::abs(chosenSize - 6))) {
            chosen_ = i;
            best = left;
        }
    }
    if (chosen_ < 0) {
        groupings_.push_back({QStringLiteral("No viable table groupings for these settings"), 0});
        chosen_ = static_cast<int>(groupings_.size()) - 1;
    }
    GroupingsStep();
}

void SwissPage::ChooseGrouping(int index)
{
    if (index < 0 || index >= static_cast<int>(groupings_.size()))
        return;
    chosen_ = index;
    GroupingsStep();
}

void SwissPage::GroupingsStep()
{
    bool rows = false;
    int size = 0;
    SwissGroupSize(rows, size);
    // The players skip the boards they set up by passing them along a row.
    const int perRow = rows ? size / 2 : size;
    skipDealtEnabled_ = perRow != 0 && boardsPerMatch_ % perRow == 0;
    if (!skipDealtEnabled_)
        skipDealt_ = false;
}

void SwissPage::SetSkipDealt(bool on)
{
    skipDealt_ = on && skipDealtEnabled_;
}

void SwissPage::SwissGroupSize(bool& rows, int& size) const
{
    if (chosen_ < 0) {
        size = tables_;
        return;
    }
    const int data = groupings_[static_cast<size_t>(chosen_)].data;
    size = data & ~kTwoRowsFlag;
    rows = (data & kTwoRowsFlag) != 0;
}

SwissWizardSettings SwissPage::Settings() const
{
    SwissWizardSettings s;
    s.Tables = tables_;
    s.BoardsPerMatch = boardsPerMatch_;
    s.HighestBoard = highestBoard_;
    s.Usage = usage_;
    SwissGroupSize(s.TwoRows, s.GroupSize);
    s.Triple = triple_;
    s.SkipOwnBoards = skipDealt_;
    return s;
}

// ---- The wizard's handlers of the Swiss page -------------------------------------

void MovementWizardState::SwissTablesScrolled(int tables)
{
    titleEdited_ = false;
    swiss_.SetTables(tables);
    Changed();
}

void MovementWizardState::SwissBoardsPerMatchScrolled(int boards)
{
    swiss_.SetBoardsPerMatch(boards);
    Changed();
}

void MovementWizardState::SwissHighestBoardScrolled(int highest)
{
    swiss_.SetHighestBoard(highest);
    Changed();
}

void MovementWizardState::SetSwissUsage(SwissBoardUsage usage)
{
    swiss_.SetUsage(usage);
    Changed();
}

void MovementWizardState::SetSwissTriple(bool on)
{
    swiss_.SetTriple(on);
    Changed();
}

void MovementWizardState::SwissGroupingChosen(int index)
{
    swiss_.ChooseGrouping(index);
    Changed();
}

void MovementWizardState::SetSwissSkipDealt(bool on)
{
    swiss_.SetSkipDealt(on);
    Changed();
}

}  // namespace qm
