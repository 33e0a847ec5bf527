#pragma once
// The wizard's Import page without its window: the text movement file, the
// barometer mark and up to three rovers the file does not describe, the check of
// the file and the import OK runs.

#include "program/movements/RoverDef.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace qm {

class cMovement;
class Prompter;
struct MovementContext;

class ImportPageState {
public:
    static constexpr int kRoverRows = 3;
    // A rover row as it shows: the table box and the seat list's item (0 is
    // "No Rover n", then "North/NS", "East/EW", "South", "West").
    struct RoverRow {
        QString table;
        int seat = 0;
    };

    QString FileName;
    bool Barometer = false;
    bool RoversStartRound2 = false;
    int MoveUpnTables = 0;  // the scroller, 0 to 99
    std::array<RoverRow, kRoverRows> Rows;
    // The name of the movement the file gave when last checked.
    QString ImportedName = QStringLiteral("Imported");

    // A new use of the wizard: the rover rows empty, the barometer mark as given.
    void Reset(bool barometer);
    static QStringList SeatItems(int row);
    // A whole number above 0 typed in a row without a rover seats it North/NS.
    void RoverTableTyped(int row, const QString& text);
    // Choosing "No Rover" empties the row's table.
    void RoverSeatChosen(int row, int index);
    // "1 Table", "2 Tables".
    QString MoveCaption() const;
    // The rovers of the rows that name a table; nullopt, with the message, when two
    // name the same table or a row's table does not read.
    std::optional<std::vector<cRoverDef>> RoverList(QString& error) const;
    // Why a rover's table typed is refused (empty, or a whole number, is taken; 0
    // and empty mean no rover); empty when it reads.
    static QString RoverTableRefusal(const QString& text);
    // "" when the file reads with the rovers and a movement card can carry it
    // (ImportedName then is its movement's name), else the first fault. The
    // competition is not changed.
    QString Check(const MovementContext& context);
    // Imports the file into the movement; raises what is wrong.
    void ImportInto(cMovement& movement, Prompter& prompter) const;
};

}  // namespace qm
