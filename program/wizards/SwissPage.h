#pragma once
// The wizard's Swiss pairs page: tables, boards per match, how the boards are
// provided, a triple at the last table, and the table groupings the numbers allow
// with the one that fits best chosen. What it holds is what the Swiss pairs
// generator is given.

#include "program/movements/WizardSettings.h"

#include <QString>

#include <vector>

namespace qm {

// One entry of the groupings list: its text and its code, the group size with
// kTwoRowsFlag added when the group sits in two parallel rows (0: no grouping).
struct SwissGrouping {
    QString text;
    int data = 0;
};

class SwissPage {
public:
    static constexpr int kTwoRowsFlag = 0x4000;
    static constexpr int kMinimumTables = 6;
    static constexpr int kMaximumTables = 1000;
    static constexpr int kMaximumBoardsPerMatch = 20;
    static constexpr int kMinimumHighestBoard = 24;
    static constexpr int kMaximumHighestBoard = 99;

    SwissPage();

    int Tables() const { return tables_; }
    int BoardsPerMatch() const { return boardsPerMatch_; }
    // 1 with duplicated boards, else 2.
    int BoardsPerMatchMinimum() const { return usage_ == SwissBoardUsage::CommonSet ? 1 : 2; }
    int HighestBoard() const { return highestBoard_; }
    SwissBoardUsage Usage() const { return usage_; }
    bool Triple() const { return triple_; }
    bool SkipDealt() const { return skipDealt_; }
    bool SkipDealtEnabled() const { return skipDealtEnabled_; }
    const std::vector<SwissGrouping>& Groupings() const { return groupings_; }
    // The entry chosen; -1 when none is.
    int ChosenGrouping() const { return chosen_; }

    // Each change brings the groupings up to date (the boards per match first
    // snapped to a multiple of three while the last table is a triple).
    void SetTables(int tables);
    void SetBoardsPerMatch(int boards);
    void SetHighestBoard(int highest);
    void SetUsage(SwissBoardUsage usage);
    void SetTriple(bool on);
    void ChooseGrouping(int index);
    // Ignored while the grouping does not allow it.
    void SetSkipDealt(bool on);

    // The chosen grouping's size and whether it sits in two rows; with none chosen
    // the size is the number of tables and rows is left as it is.
    void SwissGroupSize(bool& rows, int& size) const;
    SwissWizardSettings Settings() const;

private:
    void RefreshSwissGroupings(int previous);
    void Regroup();
    void GroupingsStep();

    int tables_ = kMinimumTables;
    int boardsPerMatch_ = 4;
    int highestBoard_ = kMinimumHighestBoard;
    SwissBoardUsage usage_ = SwissBoardUsage::CommonSet;
    bool triple_ = false;
    bool skipDealt_ = false;
    bool skipDealtEnabled_ = false;
    std::vector<SwissGrouping> groupings_;
    int chosen_ = -1;
};

}  // namespace qm
