/*
 * Holds one section's movement in memory as tables and rounds, and answers questions about it.
 * Records go in through SetRound and AddOrUpdate, which keep the rounds without gaps and the table
 * numbers unique; the lookups then walk those lists. Whether missing pairs are kept apart by side
 * follows ForcedMitchell, which is worked out from the rounds while it is not set. The
 * missing-pairs text is parsed on the first CheckMissing, and the result is kept until Clear,
 * SetForcedMitchell or SetMissingPairsString drops it.
 */
#include "wirelessdb/SectionInfo.h"

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/foundation/Text.h"

#include <algorithm>

namespace qm {

namespace {

const QString kSectionInfoSource = QStringLiteral("bmSectionInfo");
const QString kTableMovementSource = QStringLiteral("bmTableMovement");

}  // namespace

// ---------------------------------------------------------------- bmProRound

cIntegerList bmProRound::Boards() const
{
    // The list text is parsed afresh on each call, so FirstBoard, LastBoard and boardList all
    // follow this one choice. The text "3,7-9" gives 3, 7, 8, 9; without a list, a range of 4 to 6
    // gives 4, 5, 6.
    cIntegerList boards;
    boards.SetTo(boardList_);
    if (boards.IsEmpty())
        boards.AddAllIntegersBetween(firstBoard_, lastBoard_);
    return boards;
}

void bmProRound::SetFirstBoard(qint16 NewBoardNo)
{
    firstBoard_ = NewBoardNo;
    // Boards prefers the list, so a list left here would hide the new bound. The other bound keeps
    // its own stored value, not the list's, so a change from list to range has to set both ends.
    boardList_.clear();
}

qint16 bmProRound::LastBoard() const
{
    return Boards().Largest();
}

void bmProRound::SetLastBoard(qint16 NewBoardNo)
{
    lastBoard_ = NewBoardNo;
    boardList_.clear();
}

QString bmProRound::boardList() const
{
    QStringList items;
    const cIntegerList boards = Boards();
    for (const qint16 board : boards.items())
        items << QString::number(board);
    return items.join(u',');
}

// ---------------------------------------------------------------- bmTableMovement

const bmProRound& bmTableMovement::Round(qint16 RoundNo) const
{
    // Rounds count from 1 and the list from 0: round 3 is at index 2.
    if (RoundNo < 1 || RoundNo > rounds_.size())
        throw Error::Runtime(err::InvalidProcedureCall, kTableMovementSource);
    return rounds_.at(RoundNo - 1);
}

void bmTableMovement::SetRound(qint16 RoundNo, const bmProRound& NewRound)
{
    // With three rounds held, 1 to 3 replace, 4 appends, and 0 or 5 raises. New rounds must
    // therefore arrive in ascending order.
    if (RoundNo >= 1 && RoundNo <= rounds_.size()) {
        rounds_[RoundNo - 1] = NewRound;
        return;
    }
    if (RoundNo != rounds_.size() + 1)
        throw Error(kUserError, kTableMovementSource,
                    QStringLiteral("Rounds within bmpro movement list must be contiguous"));
    rounds_.append(NewRound);
}

void bmTableMovement::Clear()
{
    // TableNumber, Section and BoxNo keep their values.
    NSMovementInstructions.clear();
    EWMovementInstructions.clear();
    BoardMovementInstructions.clear();
    SMovementInstructions.clear();
    WMovementInstructions.clear();
    rounds_.clear();
}

bool bmTableMovement::MustBeForcedMitchell() const
{
    return std::any_of(rounds_.cbegin(), rounds_.cend(), [](const bmProRound& r) { return r.MustBeForcedMitchell(); });
}

// ---------------------------------------------------------------- bmSectionInfo

void bmSectionInfo::Clear()
{
    SessionNo = 1;
    MissingRounds = 0;
    PairsPerTeam = 0;
    SkipRound = 0;
    ArrowRoundString.clear();
    Flags = 0;
    BoardsPerSet = 0;
    UniqueCompetitorNumbering = true;
    SetsInStanza1 = 0;
    bpsStanza2 = 0;
    BoardSetsPerRound = 1;
    Individual = false;
    TwoWinner = false;
    isSwiss = false;
    section_ = 1;
    forcedMitchell_ = Tristate::Unknown;
    tables_.clear();
    // The text itself survives, but its split into sides depends on the forced Mitchell state
    // reset above, so it must be parsed again.
    missingParsed_ = false;
}

void bmSectionInfo::SetSectionNo(qint16 NewSection)
{
    section_ = NewSection;
    for (bmTableMovement& table : tables_)
        table.Section = NewSection;
}

void bmSectionInfo::AddOrUpdate(const bmTableMovement& NewTable)
{
    if (!tables_.isEmpty() && tables_.front().Section != section_)
        throw Error(kUserError, kSectionInfoSource, QStringLiteral("Attempting to add table from wrong section"));
    // Removing before appending keeps each table number at most once, which lets TableMovement
    // stop at its first match.
    tables_.removeIf([&NewTable](const bmTableMovement& t) { return t.TableNumber == NewTable.TableNumber; });
    tables_.append(NewTable);
    // The stored copy takes this section's number, whatever Section the caller's record held.
    tables_.back().Section = section_;
}

const bmTableMovement& bmSectionInfo::TableMovement(qint16 TableNumber) const
{
    for (const bmTableMovement& table : tables_) {
        if (table.TableNumber == TableNumber)
            return table;
    }
    throw Error::Runtime(err::InvalidProcedureCall, kSectionInfoSource);
}

qint16 bmSectionInfo::MaxRounds() const
{
    qint16 most = 0;
    for (const bmTableMovement& table : tables_)
        most = std::max(most, table.NumberOfRounds());
    return most;
}

qint16 bmSectionInfo::FindWherePlayed(qint16 BoardNo, qint16 RoundNo) const
{
    for (const bmTableMovement& table : tables_) {
        // Tables may differ in length; without this test Round would raise for a shorter one and
        // end the search.
        if (RoundNo < 1 || table.NumberOfRounds() < RoundNo)
            continue;
        const bmProRound& round = table.Round(RoundNo);
        // This compares with the span, not the list: a custom list of 1 and 9 also matches board
        // 5.
        if (round.FirstBoard() <= BoardNo && BoardNo <= round.LastBoard())
            return table.TableNumber;
    }
    return 0;
}

bool bmSectionInfo::ForcedMitchell() const
{
    switch (forcedMitchell_) {
    case Tristate::No:
        return false;
    case Tristate::Yes:
        return true;
    case Tristate::Unknown:
        break;
    }
    // The answer is not stored, so it follows tables added later.
    return std::any_of(tables_.cbegin(), tables_.cend(),
                       [](const bmTableMovement& t) { return t.MustBeForcedMitchell(); });
}

void bmSectionInfo::SetForcedMitchell(bool IsForcedMitchell)
{
    forcedMitchell_ = IsForcedMitchell ? Tristate::Yes : Tristate::No;
    missingParsed_ = false;
}

void bmSectionInfo::SetMissingPairsString(const QString& MissingList)
{
    missingText_ = MissingList;
    missingParsed_ = false;
}

void bmSectionInfo::parseMissingPairs() const
{
    missingNS_.Clear();
    missingEW_.Clear();
    // Saved so that CheckMissing reads the lists by the same split they were filled with.
    missingSplit_ = ForcedMitchell();
    QString text = missingText_;
    text.remove(u' ');
    text.remove(u'\t');
    // Splitting an empty text would give one empty item rather than none.
    const QStringList items = text.isEmpty() ? QStringList() : text.split(u',');
    for (QString item : items) {
        cIntegerList* side = &missingNS_;
        // An item can be empty, as between the commas of "5,,7", and back() needs at least one
        // character.
        const QChar last = item.isEmpty() ? QChar() : item.back().toUpper();
        if (last == u'E' || last == u'W') {
            // In a forced Mitchell "3,5E,7w" puts 3 in the NS list and 5 and 7 in the EW list;
            // otherwise all three go to the NS list, which then serves both sides.
            if (missingSplit_)
                side = &missingEW_;
            item.chop(1);
        } else if (last == u'N' || last == u'S') {
            item.chop(1);
        }
        side->Add(RoundToInt16(LeadingNumber(item), kSectionInfoSource));
    }
    // Set last, so that an item that raises leaves the text unparsed and the next call starts
    // over.
    missingParsed_ = true;
}

qint16 bmSectionInfo::CheckMissing(qint16 PairNo, bool EW) const
{
    // Must come before missingSplit_ is read, because the parse sets it.
    if (!missingParsed_)
        parseMissingPairs();
    const cIntegerList& side = EW && missingSplit_ ? missingEW_ : missingNS_;
    return side.Contains(PairNo) ? qint16(0) : PairNo;
}

}  // namespace qm
