#pragma once
// Board-set groups: the board sets that are in play together across the tables of
// a movement (or of one teams match), with their common boards per set and the
// rounds in which they are played. A board set is named by its number and its box.

#include "program/foundation/IntegerList.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace qm {

class BinaryReader;
class BinaryWriter;

struct cBoardSetId {
    qint16 boxNo = 0;
    qint16 BoardSetNo = 1;
};

class cBoardSetGroup {
public:
    qint16 BoardsPerSet = 1;
    // Teams match play: the match that plays the group; 0 otherwise.
    qint16 MatchID = 0;
    // The smallest boards per set the size dialog offers for the group.
    qint16 MinBps = 1;

    // Rounds recorded; 1 when none is.
    qint16 NumberOfBsRoundsPlayed() const;
    cIntegerList BsRoundsPlayed() const { return rounds_; }
    void ClearRoundsPlayed() { rounds_.Clear(); }
    void AddBsRoundPlayed(qint16 round) { rounds_.Add(round); }
    void SetBsRoundsPlayed(const cIntegerList& rounds) { rounds_ = rounds; }
    // The smallest round recorded; 1 when none is.
    qint16 IntroducedInRound() const { return rounds_.Smallest(1); }

    cBoardSetGroup Clone() const { return *this; }

    // A pair already present is ignored.
    void AddBoardSet(qint16 setNo, qint16 box);
    void AddFromList(qint16 box, const cIntegerList& setNos);
    // Moves every board set's box by offset; overflow raises and changes nothing.
    void AdjustAllBoxNos(qint16 offset);
    cIntegerList GetAllBoxNos() const;
    qint16 GroupSize() const;
    // 1-based, in the order added; outside 1..GroupSize raises "Subscript out of range".
    const cBoardSetId& Item(int index) const;
    // The sets are also kept as numbers in order, so a set is found without a walk
    // over the group (a movement asks for every table and round, and a large one
    // has groups of a hundred sets).
    bool Contains(qint16 setNo, qint16 box) const
    {
        return std::binary_search(order_.begin(), order_.end(), OrderKey(setNo, box));
    }
    // Same match and a board set in common.
    bool Overlaps(const cBoardSetGroup& other) const;
    // Takes in the other group's sets and rounds; the lower match and the higher MinBps.
    void CombineWith(const cBoardSetGroup& other);
    bool UsedInThreesomes() const { return MatchID > 0 && GroupSize() % 3 == 0; }

    // The group's record in the results file.
    void Archive(BinaryWriter& out, int fileVersion) const;
    // Reads the record; on failure the group is left as it was.
    void Restore(BinaryReader& in, int fileVersion);

    // "round;bps;match;sets;box;MinBps", with a box number and a set list added for
    // every further box.
    QString ToString() const;
    // Reads the text form; fields that cannot be read keep the reset values.
    void FromString(const QString& text);

private:
    static quint32 OrderKey(qint16 setNo, qint16 box) { return (quint32(quint16(box)) << 16) | quint16(setNo); }
    void ResetGroup();
    cIntegerList AllBoardSetNos() const;
    cIntegerList BoardSetNosInBox(qint16 box) const;

    std::vector<cBoardSetId> sets_;  // in the order added
    std::vector<quint32> order_;     // OrderKey of every set, ascending
    cIntegerList rounds_;
};

}  // namespace qm
