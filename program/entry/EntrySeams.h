#pragma once
// What the result entry window reaches beyond the competition and its boards: the
// awards dialog, the storing of a line on its board, the movements' travellers, and
// the window's own controls.

#include <QString>
#include <QtGlobal>

#include <array>
#include <span>
#include <vector>

namespace qm {

class EditBox;
class MovementView;
class cBoard;

// The percentages of an award; false when the director cancelled.
class AwardsDialog {
public:
    virtual ~AwardsDialog() = default;
    virtual bool AskAwards(int board, const QString& description, int ns, int ew, int south, int west,
                           std::array<qint16, 4>& codes) = 0;
};

// Until the awards dialog exists every award asked for is cancelled.
class CancellingAwards : public AwardsDialog {
public:
    bool AskAwards(int, const QString&, int, int, int, int, std::array<qint16, 4>&) override { return false; }
};

// Stores a checked line on its board, replacing a line of the same competitors;
// returns the board's result code.
class EntryLineStore {
public:
    virtual ~EntryLineStore() = default;
    virtual qint32 AddScoreInformingWirelessSystem(cBoard& board, int ns, int ew, qint16 score,
                                                   const QString& description, std::span<const qint16> awards,
                                                   int south, int west, const QString& lead) = 0;
};

// Stores straight on the board.
class BoardLineStore : public EntryLineStore {
public:
    qint32 AddScoreInformingWirelessSystem(cBoard& board, int ns, int ew, qint16 score, const QString& description,
                                           std::span<const qint16> awards, int south, int west,
                                           const QString& lead) override;
};

// One pairing a movement expects at a board: combined competitor numbers.
struct TravellerPairing {
    int ns = 0;
    int ew = 0;
    int south = 0;
    int west = 0;
};

// What entry asks of a section's movement.
class EntryMovementQueries {
public:
    virtual ~EntryMovementQueries() = default;
    // The pairings that play the board in the box, in order of the tables (by
    // North-South number when sorted).
    virtual std::vector<TravellerPairing> GetTravellerInfo(const MovementView& movement, int board, int box,
                                                           bool sorted) const = 0;
    // The highest board the movement uses in any box.
    virtual int HighestKnownBoard(const MovementView& movement) const = 0;
    virtual int MaxBoxNo(const MovementView& movement) const = 0;
};

// The answers read from the movement's table cards.
class TableCardMovementQueries : public EntryMovementQueries {
public:
    std::vector<TravellerPairing> GetTravellerInfo(const MovementView& movement, int board, int box,
                                                   bool sorted) const override;
    int HighestKnownBoard(const MovementView& movement) const override;
    int MaxBoxNo(const MovementView& movement) const override;
};

// Where the entry controller's focus is, as the window reports it.
enum class EntryFocus { Editor, BoardBox, Other };

// The window's controls, as the controller drives them.
class EntryView {
public:
    virtual ~EntryView() = default;
    virtual bool Visible() const = 0;
    virtual void FocusEditor() = 0;
    virtual void FocusBoardBox() = 0;
    // The Score Calculator over the editor for the board.
    virtual void OpenScoreCalculator(EditBox& editor, qint16& board) = 0;
    virtual void HideWindow() = 0;
};

}  // namespace qm
