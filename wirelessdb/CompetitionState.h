#pragma once
// The progress of a wireless session as the progress window shows it: the event holds
// its tables, each table its rounds, each round its boards and the boards that have a
// result. Plain values that never touch the database; Tabulink's getCompetitionState
// builds a tree from the movement rows and updateCompetitionState marks the boards
// whose results have come in. Rounds are running rounds.

#include "program/foundation/IntegerList.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace qm {

// One round at one table.
class bmRoundState {
public:
    // Adds every board from lowBoard to highBoard inclusive, in either order.
    void add(qint16 lowBoard, qint16 highBoard) { boards_.AddAllIntegersBetween(lowBoard, highBoard); }
    // True when set, or when the round has no boards.
    bool isSitOut() const { return sitOut_ || boards_.IsEmpty(); }
    void setIsSitOut(bool value) { sitOut_ = value; }
    qint16 totalBoards() const { return boards_.Count(); }
    // "1-3, 5".
    QString boardList() const { return boards_.ToPrettyString(); }
    // The boards less the boards marked played (a marked board need not be one of the
    // round's); raises overflow beyond 16 bits.
    qint16 boardsToScore() const;
    // The round's boards not marked played, "1, 3".
    QString toScoreList() const;
    void markAsPlayed(qint16 BoardNo) { played_.Add(BoardNo); }
    void markAsNotPlayed(qint16 BoardNo) { played_.Remove(BoardNo); }

private:
    cIntegerList boards_;
    cIntegerList played_;
    bool sitOut_ = false;
};

// One table with its rounds 1 to nRounds; a round without data has no state.
class bmTableState {
public:
    // Stores the numbers and names the table: "B7" for section 2 table 7 when
    // isMultiSection, "7" otherwise.
    void setSectionAndTable(qint16 SectionNo, qint16 TableNo, bool isMultiSection);
    const QString& tableName() const { return name_; }
    // Always raises: the name follows from the section and table.
    [[noreturn]] void setTableName(const QString& newName);
    qint16 sectionNumber() const { return section_; }
    qint16 TableNumber() const { return table_; }
    qint16 nRounds() const { return static_cast<qint16>(rounds_.size()); }
    // The round's state; null below 1, above nRounds and for a round without data.
    const bmRoundState* roundState(qint16 RoundNo) const;
    bmRoundState* roundState(qint16 RoundNo);
    // Adds the boards to the round, creating it (and the rounds before it, without
    // data) as needed. A round below 1 raises "Subscript out of range".
    void addRoundData(qint16 RoundNo, qint16 lowBoard, qint16 highBoard);
    // Creates the round as addRoundData does and marks it a sit-out.
    void noteSitOut(qint16 RoundNo);
    // Marks the board played in the round; nothing for a round without data.
    void markAsPlayed(qint16 RoundNo, qint16 BoardNo);
    // boardsToScore summed over the rounds that have data and are no sit-out.
    qint16 countNotScored() const;

private:
    bmRoundState& round(qint16 RoundNo);

    QString name_;
    qint16 section_ = 0;
    qint16 table_ = 0;
    std::vector<std::optional<bmRoundState>> rounds_;  // index 0 is round 1
};

// The event: its tables in the order added, found by name (the first of a name).
class bmCompState {
public:
    bool isMultiSection = false;

    // Appends a copy of the table.
    void addTable(const bmTableState& NewTable);
    qint16 tableCount() const { return static_cast<qint16>(tables_.size()); }
    // The table at a 1-based position; any other raises "Subscript out of range".
    const bmTableState& table(qint16 index) const;
    bmTableState& table(qint16 index);
    // Null when no table has the name.
    const bmTableState* findTableByName(const QString& tableName) const;
    bmTableState* findTableByName(const QString& tableName);
    // countNotScored summed over the tables; raises overflow beyond 16 bits.
    qint16 scoresToCome() const;
    // The largest nRounds; 0 without tables.
    qint16 MaxRounds() const;

private:
    std::vector<bmTableState> tables_;
    QHash<QString, qsizetype> byName_;
};

}  // namespace qm
