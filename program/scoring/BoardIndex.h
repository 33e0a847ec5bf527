#pragma once
// cBoardIndex: walks the boards of a competition session by session, box by box,
// board number by board number, optionally skipping boards with too few results,
// counting the results of one section, visiting one board number only, and (when
// the movements are known) stopping at boards the movement plays that have no
// results yet; the current board is then null.
//
//   for (cBoard* b = index.BOF(...); !index.AtEOF(); b = index.NextBoard()) { ... }

#include "program/foundation/IntegerList.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace qm {

class cBoard;
class MovementQueries;
struct ScoringEnv;

// The first board of the box in the session: the lowest first board of the sections'
// movements that play boards in it; 1 when none does.
int FirstBoardOfBox(const ScoringEnv& env, int session, int box);

class cBoardIndex {
public:
    explicit cBoardIndex(const ScoringEnv& env) : env_(&env) {}

    // Starts a walk (session -1: every session) and returns its first board.
    cBoard* BOF(int sessionNo, bool includeMissingBoards, int minPlays, int sectionFilter, int boardNoFilter,
                bool ignoreEmergencyBoxes);
    // The next board; null at the end or at a missing board (see EOF).
    cBoard* NextBoard();
    bool AtEOF() const;
    cBoard* CurrentBoard(bool createIfNecessary) const;

    int boardNo() const { return boardNo_; }
    int boxNo() const { return boxNo_; }
    int SessionNo() const { return sessionNo_; }
    QString BoardIDString() const;

private:
    void Advance();
    void CollectMovements(int session);
    // The first and (unless one board is asked for) the highest board of the current
    // box, from the movements that play it.
    void MovementsBoundsOfBox();

    const ScoringEnv* env_;
    int sessionNo_ = 0;
    bool allSessions_ = false;
    cIntegerList boxes_;
    int boxPosition_ = 0;
    int boxNo_ = 0;
    int boardNo_ = 0;
    int highestBoard_ = 0;
    int minPlays_ = 0;
    int sectionFilter_ = 0;
    int boardNoFilter_ = 0;
    bool includeMissing_ = false;
    std::vector<const MovementQueries*> movements_;
    // Without movements, the highest board of each box, asked once per session.
    std::vector<std::pair<int, int>> highestByBox_;
    int highestByBoxSession_ = -1;
    // Of the current box: below it a board no movement plays is not reported missing.
    int firstBoardNo_ = 1;
};

}  // namespace qm
