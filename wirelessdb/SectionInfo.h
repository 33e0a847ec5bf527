#pragma once
// The records by which one section's movement for one session passes between the
// scoring program and the wireless database: the section (the movement's parameters
// and its tables), each table (instructions, box and rounds) and each round at a table
// (who sits where, which boards). Plain values: adding a record to its container copies
// it. Errors carry kUserError with the class name as source. Qt Core only.

#include "program/foundation/IntegerList.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace qm {

// One round at one table. The boards are either a list (custom boards: the list text is
// set) or the range from FirstBoard to LastBoard.
class bmProRound {
public:
    qint16 NSPair = 0;  // North in an individual
    qint16 EWPair = 0;  // East in an individual
    qint16 Session = 0;
    qint16 RoundNo = 0;  // within the session
    qint16 SouthPlayer = 0;
    qint16 WestPlayer = 0;
    qint16 m_bmProRound = 0;  // the running round when read from the database
    bool Processed = false;

    bool MustBeForcedMitchell() const { return NSPair == EWPair; }
    // The smallest and largest board; setting either makes the boards a range.
    qint16 FirstBoard() const { return Boards().Smallest(); }
    void SetFirstBoard(qint16 NewBoardNo);
    qint16 LastBoard() const;
    void SetLastBoard(qint16 NewBoardNo);
    // True when the boards are a custom list.
    bool MultipleBoardSets() const { return !boardList_.trimmed().isEmpty(); }
    // The boards ascending, joined by "," (a range too).
    QString boardList() const;
    // Stores the list text as it is ("," or "&" between items, "a-b" for a run); one
    // that gives no board leaves the range in force.
    void SetBoardList(const QString& NewList) { boardList_ = NewList; }
    // The boards: the list when it gives any, else every board of the range (board 0
    // alone when nothing is set).
    cIntegerList Boards() const;

    bool operator==(const bmProRound&) const = default;

private:
    QString boardList_;
    qint16 firstBoard_ = 0;
    qint16 lastBoard_ = 0;
};

// One table of a section's movement with its rounds 1 to n, without gaps.
class bmTableMovement {
public:
    qint16 TableNumber = 0;
    qint16 Section = 0;
    qint16 BoxNo = 0;
    QString NSMovementInstructions;  // North in an individual
    QString EWMovementInstructions;  // East in an individual
    QString BoardMovementInstructions;
    QString SMovementInstructions;
    QString WMovementInstructions;

    // The round; a number not held raises (invalid procedure call).
    const bmProRound& Round(qint16 RoundNo) const;
    // Replaces the round, or adds it when it is the next one; any other number raises
    // "Rounds within bmpro movement list must be contiguous" and stores nothing.
    void SetRound(qint16 RoundNo, const bmProRound& NewRound);
    // The instruction texts empty and no rounds.
    void Clear();
    qint16 NumberOfRounds() const { return static_cast<qint16>(rounds_.size()); }
    // True when any round seats one number on both sides.
    bool MustBeForcedMitchell() const;

    bool operator==(const bmTableMovement&) const = default;

private:
    QList<bmProRound> rounds_;
};

// One section's movement for one session.
class bmSectionInfo {
public:
    bmSectionInfo() { Clear(); }

    QString MovementName;  // kept by Clear
    qint16 SessionNo = 1;
    qint16 MissingRounds = 0;
    qint16 PairsPerTeam = 0;
    qint16 NumberOfTeams = 0;  // kept by Clear
    QString PairNoMap;         // kept by Clear
    qint16 SkipRound = 0;
    QString ArrowRoundString;  // arrow-switched rounds joined by "&"
    qint16 Flags = 0;          // stored and returned unchanged
    qint16 BoardsPerSet = 0;
    bool UniqueCompetitorNumbering = true;
    qint16 SetsInStanza1 = 0;
    qint16 bpsStanza2 = 0;
    QString BoardSetGroupInfo;  // kept by Clear
    qint16 BoardSetsPerRound = 1;
    bool Individual = false;
    bool TwoWinner = false;  // worked out when the movement is read
    bool isSwiss = false;

    // The defaults above (keeping the fields marked so and the missing-pairs text),
    // section 1, no tables, forced Mitchell not yet known.
    void Clear();

    qint16 SectionNo() const { return section_; }
    // Also the section of every table held.
    void SetSectionNo(qint16 NewSection);

    // Adds the table, in this section, at the end; one with its number is replaced
    // (and so moves to the end).
    void AddOrUpdate(const bmTableMovement& NewTable);
    qint16 NumberOfTables() const { return static_cast<qint16>(tables_.size()); }
    // The table with that number; a number not held raises (invalid procedure call).
    const bmTableMovement& TableMovement(qint16 TableNumber) const;
    // The tables in the order they were added.
    const QList<bmTableMovement>& Tables() const { return tables_; }
    // The largest round count of the tables; 0 without tables.
    qint16 MaxRounds() const;
    // The first table, in list order, whose round RoundNo spans the board; 0 for none.
    qint16 FindWherePlayed(qint16 BoardNo, qint16 RoundNo) const;

    // As set; while not set, true when any table must be a forced Mitchell.
    bool ForcedMitchell() const;
    void SetForcedMitchell(bool IsForcedMitchell);

    // The missing pairs or players: items separated by ",", each a number with an
    // optional side letter ("5E", "7w"; N, S, E, W).
    const QString& MissingPairsString() const { return missingText_; }
    void SetMissingPairsString(const QString& MissingList);
    // 0 when the number is missing on that side, else PairNo. Outside a forced Mitchell
    // both sides share one list.
    qint16 CheckMissing(qint16 PairNo, bool EW) const;

private:
    enum class Tristate { Unknown, No, Yes };
    void parseMissingPairs() const;

    qint16 section_ = 1;
    Tristate forcedMitchell_ = Tristate::Unknown;
    QString missingText_;
    QList<bmTableMovement> tables_;
    // The parsed missing lists; the EW list is used only under a forced Mitchell.
    mutable bool missingParsed_ = false;
    mutable bool missingSplit_ = false;
    mutable cIntegerList missingNS_;
    mutable cIntegerList missingEW_;
};

}  // namespace qm
