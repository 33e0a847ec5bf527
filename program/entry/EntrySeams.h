#pragma once
// What the result entry window reaches beyond the competition and its boards: the
// awards dialog, the storing of a line on its board, the movements' travellers, and
// the window's own controls.

#include <QString>
#include <QtGlobal>

#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace qm {

class EditBox;
class MovementView;
class cBoard;
class cScoreLine;

// The awards of a line; false when the director cancelled. line is the board's line
// of these competitors, or a new one: the weighted scores of its seats are edited
// there.
class AwardsDialog {
public:
    virtual ~AwardsDialog() = default;
    virtual bool AskAwards(int board, const QString& description, int ns, int ew, int south, int west, cScoreLine& line,
                           std::array<qint16, 4>& codes) = 0;
};

// Until the awards dialog is connected every award asked for is cancelled.
class CancellingAwards : public AwardsDialog {
public:
    bool AskAwards(int, const QString&, int, int, int, int, cScoreLine&, std::array<qint16, 4>&) override
    {
        return false;
    }
};

// The "Select box number" question for a line whose box is forced.
struct BoxChoiceRequest {
    QString prompt;           // "Board box for 3 v. 5:"
    QStringList items;        // "default", then box letters
    std::vector<int> boxes;   // each item's box, 0 for "default"
    int selected = 0;         // the item chosen at first
    bool applyToAll = false;  // the lines are in order of play: all later lines may follow
};

// What the director chose: the box and whether every later line takes it too.
struct BoxChoice {
    int box = 0;
    bool applyToAll = false;
};

class BoxChooser {
public:
    virtual ~BoxChooser() = default;
    // Nothing when the director cancelled.
    virtual std::optional<BoxChoice> ChooseBox(const BoxChoiceRequest& request) = 0;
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

// What entry asks of a section's movement, read from its table cards.
class TableCardMovementQueries {
public:
    // The pairings that play the board in the box, in order of the tables (by
    // North-South number when sorted).
    std::vector<TravellerPairing> GetTravellerInfo(const MovementView& movement, int board, int box, bool sorted) const;
    // GetTravellerInfo (unsorted) of every board of the box at once: the table cards
    // are read once rather than once a board.
    std::map<int, std::vector<TravellerPairing>> TravellersByBoard(const MovementView& movement, int box) const;
    // Whether the movement seats competitors a and b (combined numbers) at one table, a
    // North-South and b East-West or, where both sides share the numbers, the other way
    // round, in a round in which the table plays the board in the box (every box when
    // box is below 0).
    bool PairsMeetOnBoard(const MovementView& movement, int board, int box, int a, int b) const;
    // The highest board the movement uses in any box.
    int HighestKnownBoard(const MovementView& movement) const;
    int MaxBoxNo(const MovementView& movement) const;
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
    // The focus to the control after the result list (before it when not forward), as
    // Tab moves it from a control of the window.
    virtual void FocusBesideTable(bool /*forward*/) {}
    // The Score Calculator over the editor for the board.
    virtual void OpenScoreCalculator(EditBox& editor, qint16& board) = 0;
    virtual void HideWindow() = 0;
};

}  // namespace qm
