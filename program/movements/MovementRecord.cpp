// The movement's record in the results file: flags and sizes, the score-sheet
// plays, the tables, the board-set groups, the missing competitors, the
// competitor mapping and the name. Its layout depends on the file's version.
#include "program/movements/Movement.h"

#include "program/competition/Competition.h"
#include "program/foundation/Archive.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

namespace qm {

namespace {

// These bits are stored in results files, so a value cannot change without misreading the files
// already written. They are combined into one integer by SaveRecordFormat and taken apart by
// RestoreRecordFormat.
enum RecordFlag : qint16 {
    kFlagForcedMitchell = 1,
    kFlagLongThreesomes = 8,
    kFlagMatchPlay = 64,
    kFlagTwoGroups = 128,
    kFlagBarometer = 256,
    kFlagSwissPairs = 512,
};

constexpr qint16 kOldEastWest = 1000;  // added to East-West numbers before flags were stored

// True is stored as -1 and false as 0. The reader of the missing competitors tests for not 0, so
// it takes either form of true.
void ArchiveBool(BinaryWriter& out, bool value)
{
    ArchiveInteger(out, value ? qint16(-1) : qint16(0));
}

// A stored count, checked against the bytes left: each counted item takes at least
// itemBytes. A negative count is none.
int CheckedCount(BinaryReader& in, qint16 count, int itemBytes)
{
    if (count <= 0)
        return 0;
    // Made before callers size a container or start a loop by the count, so a damaged count is
    // measured against the file first.
    in.require(qint64(count) * itemBytes);
    return count;
}

// A count of -1 says there is no list at all, which differs from an empty list stored as 0.
// RestoreCompetitorList depends on that difference to tell "no mapping" from "a mapping of
// nobody".
void ArchiveCompetitorList(BinaryWriter& out, const std::optional<CompetitorIDCollection>& list, int version)
{
    if (!list) {
        ArchiveInteger(out, -1);
        return;
    }
    ArchiveInteger(out, ToInt16(list->size(), kMovementSource));
    for (const cCompetitorID& id : *list)
        id.Save(out, version);
}

std::optional<CompetitorIDCollection> RestoreCompetitorList(BinaryReader& in, int version,
                                                            const cCompetition& competition)
{
    const qint16 count = RestoreInteger(in);
    // Has to be tested before CheckedCount, which turns a negative count into 0 and would make an
    // absent list an empty one.
    if (count < 0)
        return std::nullopt;
    CompetitorIDCollection list;
    const int n = CheckedCount(in, count, 6);
    for (int i = 0; i < n; ++i) {
        cCompetitorID id;
        id.Restore(in, version);
        // The key is not in the file; it is worked out again from the competition, which must
        // therefore have its format set before the movement is read.
        list.add(id.CollectionKey(competition), id);
    }
    return list;
}

}  // namespace

// Writes the parts in a fixed order, with the version deciding which are present. The record has
// no marks between its parts, so RestoreMovementInfo must read them under the same conditions and
// in the same order; a change to one needs the same change in the other. It is not const because
// writing the tables may fill in team pairs.
void cMovement::SaveMovementInfo(BinaryWriter& out, int version)
{
    if (version >= 12)
        SaveRecordFormat(out, version);
    // From version 14 a full movement leaves this part out, since its plays can be worked out from
    // the tables. Earlier versions expect the part in any case, and a full movement then writes a
    // count of 0.
    if (!IsFullMovement() || version < 14)
        SaveBoardSetPlays(out, version);
    if (version == 0)
        ArchiveString(out, QString());
    if (version >= 12)
        SaveRecordTables(out, version);
    if (version >= 20) {
        ArchiveInteger(out, ToInt16(static_cast<qint64>(groups_.size()), kMovementSource));
        for (const cBoardSetGroup& group : groups_)
            group.Archive(out, version);
    }
    if (version >= 1)
        SaveMissingPlayers(out, version);
    if (version >= 29) {
        ArchiveCompetitorList(out, nsCompetitors_, version);
        ArchiveCompetitorList(out, ewCompetitors_, version);
    }
    if (version >= 1)
        ArchiveString(out, name_);
}

void cMovement::SaveRecordFormat(BinaryWriter& out, int version) const
{
    const cCompetition& competition = Competition();
    // Only versions 18 and 19 describe a second group this way. From version 20 the groups are
    // written in full by SaveMovementInfo.
    const bool twoGroups = (version == 18 || version == 19) && ArchivedGroupCount() == 2;
    qint16 flags = 0;
    if (forcedMitchell_)
        flags |= kFlagForcedMitchell;
    if (LongThreesomes)
        flags |= kFlagLongThreesomes;
    if (matchPlay_)
        flags |= kFlagMatchPlay;
    if (twoGroups)
        flags |= kFlagTwoGroups;
    if (Barometer)
        flags |= kFlagBarometer;
    if (swissFlags_ != 0)
        flags |= kFlagSwissPairs;
    ArchiveInteger(out, flags);
    ArchiveInteger(out, maxRoundsPerTable_);
    ArchiveInteger(out, MissingRounds);
    ArchiveInteger(out, boardSetsPerRound_);
    // Older readers rebuild the groups from this one size, so it has to be there even without a
    // group; 1 is then written.
    ArchiveInteger(out, groups_.empty() ? qint16(1) : groups_.front().BoardsPerSet);
    if (version >= 21)
        ArchiveInteger(out, firstBoardNo_);
    if (version >= 13 && version <= 15) {
        ArchiveInteger(out, pairsPerTeam_);
        if (pairsPerTeam_ > 0) {
            // The number of boards per round for a team match. With 24 boards and 8 rounds it is
            // 3; a match-play movement without long threesomes halves that to 1.5, which rounds to
            // the even 2. A match of 0 rounds gives 0 instead of a division by zero.
            // RestoreRecordFormat reads the value only to get past it.
            const int roundsPerMatch = competition.DefaultRoundsPerMatch(competition.TeamMovementOptions());
            double perRound = roundsPerMatch != 0 ? RoundHalfEven(double(TotalBoards()) / roundsPerMatch) : 0.0;
            if (matchPlay_ && !LongThreesomes)
                perRound = RoundHalfEven(perRound / 2);
            ArchiveInteger(out, RoundToInt16(perRound, kMovementSource));
        }
    }
    if (twoGroups) {
        ArchiveInteger(out, groups_[0].GroupSize());
        ArchiveInteger(out, groups_[1].BoardsPerSet);
    }
    // The flag bit is set for older versions as well, but these three values follow only from
    // version 20 on. The reader has to test both the version and the bit.
    if (version >= 20 && swissFlags_ != 0) {
        ArchiveInteger(out, swissFlags_);
        ArchiveInteger(out, boardsPerBox_);
        ArchiveInteger(out, tableGroupSize_);
    }
}

void cMovement::SaveBoardSetPlays(BinaryWriter& out, int version) const
{
    // A full movement writes no plays, whatever boardSetPlays_ holds, so the count is forced to 0.
    const int n = IsFullMovement() ? 0 : boardSetPlays_.size();
    ArchiveInteger(out, ToInt16(n, kMovementSource));
    for (int s = 1; s <= n; ++s) {
        const OneBased<BoardPlay>& plays = boardSetPlays_.at(s).Plays;
        ArchiveInteger(out, ToInt16(plays.size(), kMovementSource));
        for (const BoardPlay& play : plays) {
            ArchiveInteger(out, play.NS);
            qint16 ew = play.EW;
            // Before version 12 a single number had to show the side as well, so in a forced
            // Mitchell EW pair 5 is written as 1005. RestoreBoardSetPlays takes the 1000 off
            // again.
            if (version < 12 && forcedMitchell_)
                ew = Add16(ew, kOldEastWest, kMovementSource);
            ArchiveInteger(out, ew);
            ArchiveInteger(out, play.South);
            ArchiveInteger(out, play.West);
        }
    }
}

// Writes each table's instructions and then its slots. A slot holds either two team pairs or the
// seat numbers, followed in both cases by its board set. RestoreRecordTables counts on the same
// choice when it works out the bytes per slot.
void cMovement::SaveRecordTables(BinaryWriter& out, int version)
{
    const bool individual = Competition().Individual();
    ArchiveInteger(out, ToInt16(MaxTableNo(), kMovementSource));
    for (TableRecord& table : tables_) {
        if (version >= 27)
            ArchiveInteger(out, table.BoxNo);
        ArchiveString(out, table.BoardInstructions);
        ArchiveString(out, table.NSInstructions);
        ArchiveString(out, table.EWInstructions);
        if (individual) {
            ArchiveString(out, table.SInstructions);
            ArchiveString(out, table.WInstructions);
        }
        // Before version 14 the slot count is not stored. The reader takes it from the sets per
        // round and rounds per table in the format part, so exactly that many slots must be
        // written even if the table's own list has another length.
        const int slotCount = version >= 14 ? table.BoardSet.size() : boardSetsPerRound_ * maxRoundsPerTable_;
        if (version >= 14)
            ArchiveInteger(out, ToInt16(slotCount, kMovementSource));
        for (int s = 1; s <= slotCount; ++s) {
            // From version 19 a team movement stores team and pair in place of the NS and EW
            // numbers; the reader gets the numbers back through PairNosFromTeamPairs.
            if (pairsPerTeam_ > 0 && version >= 19) {
                // A team pair not yet known is worked out from the slot's pair.
                if (table.NSTeamPair.at(s).Team == 0)
                    table.NSTeamPair.set(s, PairNoToTeamPair(table.NS.at(s)));
                if (table.EWTeamPair.at(s).Team == 0)
                    table.EWTeamPair.set(s, PairNoToTeamPair(table.EW.at(s)));
                for (const TeamPair& tp : {table.NSTeamPair.at(s), table.EWTeamPair.at(s)}) {
                    ArchiveInteger(out, tp.Team);
                    ArchiveInteger(out, tp.Pair);
                }
            } else {
                ArchiveInteger(out, table.NS.at(s));
                ArchiveInteger(out, table.EW.at(s));
                if (individual) {
                    ArchiveInteger(out, table.South.at(s));
                    ArchiveInteger(out, table.West.at(s));
                }
            }
            ArchiveInteger(out, table.BoardSet.at(s));
        }
    }
}

// From version 12 each entry is a number and a separate side, 4 bytes in all. Older files have one
// number, with 1000 added for EW: pair 7 becomes 1007.
void cMovement::SaveMissingPlayers(BinaryWriter& out, int version) const
{
    ArchiveInteger(out, ToInt16(missingPlayers_.size(), kMovementSource));
    for (const cCompetitorID& id : missingPlayers_) {
        if (version >= 12) {
            ArchiveInteger(out, ToInt16(id.SectionAndNumber(), kMovementSource));
            ArchiveBool(out, id.EW());
        } else {
            ArchiveInteger(out, ToInt16(id.SectionAndNumber() + (id.EW() ? kOldEastWest : 0), kMovementSource));
        }
    }
}

// What the record's flags and sizes say beyond the movement's own fields: how the
// board-set groups of a file before version 20 are rebuilt.
struct cMovement::RecordSizes {
    // Starts as the caller's value and is replaced by the stored one in versions 13 to 15. That
    // replacement does not touch pairsPerTeam_, which keeps the caller's value.
    int perTeam = 0;
    // The caller's default, used only for files before version 12; later files give their own
    // value.
    qint16 boardsPerSet = 0;
    bool twoGroups = false;
    // Read only when twoGroups is set, and applied to the second rebuilt group.
    qint16 secondGroupBoards = 0;
};

// Reads the parts in the order SaveMovementInfo writes them, after clearing what the movement
// held. The fields are filled as the reading goes on, so a failure halfway leaves a partly loaded
// movement. The keep argument matters only at the end, where it holds back
// DeriveSkipAndArrowRounds.
void cMovement::RestoreMovementInfo(BinaryReader& in, int version, bool keep, QStringList& warnings, int pairsPerTeam,
                                    int defaultBoardsPerSet)
{
    Reset(false, true, true);
    ClearMissingPlayers();
    maxRoundsPerTable_ = 0;
    pairsPerTeam_ = ToInt16(pairsPerTeam, kMovementSource);
    RecordSizes sizes;
    sizes.perTeam = pairsPerTeam;
    sizes.boardsPerSet = ToInt16(defaultBoardsPerSet, kMovementSource);
    firstBoardNo_ = 1;

    // Has to come first: forcedMitchell_ and the slot sizes set here decide how the plays, tables
    // and missing competitors below are read.
    if (version >= 12) {
        RestoreRecordFormat(in, version, sizes);
    } else {
        // Older files keep no flags: the competition, whose format the results
        // file has set already, says whether NS and EW are numbered apart.
        forcedMitchell_ = Competition().ForcedMitchell();
    }
    // Must be the same condition as in SaveMovementInfo, or everything after this part is read
    // from the wrong place.
    if (!IsFullMovement() || version < 14) {
        // Files that end here are old ones written before the plays were kept.
        if (in.atEnd())
            return;
        RestoreBoardSetPlays(in, version);
    }
    if (version == 0)
        name_ = RestoreString(in);
    if (version >= 12)
        RestoreRecordTables(in, version, sizes.perTeam);
    // Files from version 20 hold the groups themselves. For older ones they are rebuilt, which has
    // to wait until the tables are in.
    if (version >= 20)
        RestoreRecordGroups(in, version);
    else
        RebuildRecordGroups(sizes);
    // A Swiss match whose boards circulate, saved before such a match was marked,
    // is all of its group's sets as well.
    if (IsSwissPairs() && SwissBoardsMoveOn())
        swissFlags_ = static_cast<qint16>(swissFlags_ | 2);
    MakeBoardRangeTable();
    if (version >= 1)
        RestoreMissingPlayers(in, version, warnings);
    if (version >= 29) {
        nsCompetitors_ = RestoreCompetitorList(in, version, Competition());
        ewCompetitors_ = RestoreCompetitorList(in, version, Competition());
    }
    if (version >= 1)
        name_ = RestoreString(in);
    if (!keep)
        DeriveSkipAndArrowRounds();
}

// Reads the flags first, because they tell which of the optional values follow. Values that are no
// longer needed are still read, so that the next part starts at the right place.
void cMovement::RestoreRecordFormat(BinaryReader& in, int version, RecordSizes& sizes)
{
    const qint16 flags = RestoreInteger(in);
    forcedMitchell_ = (flags & kFlagForcedMitchell) != 0;
    LongThreesomes = (flags & kFlagLongThreesomes) != 0;
    matchPlay_ = (flags & kFlagMatchPlay) != 0;
    sizes.twoGroups = (flags & kFlagTwoGroups) != 0;
    Barometer = (flags & kFlagBarometer) != 0;
    maxRoundsPerTable_ = RestoreInteger(in);
    MissingRounds = RestoreInteger(in);
    boardSetsPerRound_ = RestoreInteger(in);
    sizes.boardsPerSet = RestoreInteger(in);
    if (version >= 21)
        firstBoardNo_ = RestoreInteger(in);
    if (version >= 13 && version <= 15) {
        // The second integer is the boards per round that SaveRecordFormat works out. It is there
        // only when the first is above 0, and it is dropped.
        sizes.perTeam = RestoreInteger(in);
        if (sizes.perTeam > 0)
            RestoreInteger(in);
    }
    if (sizes.twoGroups) {
        // The size of the first group is dropped, as the groups are rebuilt from the tables; only
        // the boards per set of the second group are kept.
        RestoreInteger(in);
        sizes.secondGroupBoards = RestoreInteger(in);
    }
    if (version >= 20 && (flags & kFlagSwissPairs) != 0) {
        swissFlags_ = RestoreInteger(in);
        boardsPerBox_ = RestoreInteger(in);
        tableGroupSize_ = RestoreInteger(in);
    }
}

void cMovement::RestoreBoardSetPlays(BinaryReader& in, int version)
{
    // A set takes at least the 2 bytes of its own count. Each play below takes 8: four numbers of
    // 2 bytes.
    const int n = CheckedCount(in, RestoreInteger(in), 2);
    boardSetPlays_.assign(n);
    for (int s = 1; s <= n; ++s) {
        const int m = CheckedCount(in, RestoreInteger(in), 8);
        for (int p = 0; p < m; ++p) {
            BoardPlay play;
            play.NS = RestoreInteger(in);
            play.EW = RestoreInteger(in);
            play.South = RestoreInteger(in);
            play.West = RestoreInteger(in);
            // Undoes the old marking of EW numbers: 1005 becomes 5. A number of 1000 or less is
            // left as it is.
            if (version < 12 && forcedMitchell_ && play.EW > kOldEastWest)
                play.EW = static_cast<qint16>(play.EW - kOldEastWest);
            boardSetPlays_.at(s).Plays.append(play);
        }
    }
    // The plays of a full movement were read only to get past them. GetBoardPlays works them out
    // from the tables, so no second copy is kept.
    if (IsFullMovement())
        boardSetPlays_.clear();
}

// Fills the tables in two steps: the stored values first, then, for team movements, the pair
// numbers that follow from the team pairs. The competition's individual setting must be known by
// now, as it decides whether South and West entries are expected.
void cMovement::RestoreRecordTables(BinaryReader& in, int version, int perTeam)
{
    const bool individual = Competition().Individual();
    const int tableCount = CheckedCount(in, RestoreInteger(in), 6);
    tables_.assign(static_cast<size_t>(tableCount), TableRecord{});
    for (int t = 1; t <= tableCount; ++t) {
        TableRecord& table = TableAt(t);
        if (version >= 27)
            table.BoxNo = RestoreInteger(in);
        table.BoardInstructions = RestoreString(in);
        table.NSInstructions = RestoreString(in);
        table.EWInstructions = RestoreString(in);
        if (individual) {
            table.SInstructions = RestoreString(in);
            table.WInstructions = RestoreString(in);
        }
        const bool teamPairs = pairsPerTeam_ > 0 && version >= 19;
        // Bytes for one slot, at 2 per number: two team pairs and a set make 10, four seats and a
        // set make 10, two seats and a set make 6.
        const int slotBytes = teamPairs ? 10 : individual ? 10 : 6;
        // The count worked out for old files is a product of two stored values and could be
        // negative, so it is held at 0 or above.
        const int slotCount = version >= 14 ? CheckedCount(in, RestoreInteger(in), slotBytes)
                                            : std::max(boardSetsPerRound_ * maxRoundsPerTable_, 0);
        // A table without slots still gets one in each list, so that code asking for slot 1 finds
        // an entry.
        if (slotCount == 0) {
            table.NS.assign(1);
            table.EW.assign(1);
            table.South.assign(1);
            table.West.assign(1);
            table.BoardSet.assign(1);
            continue;
        }
        // The count worked out for files before version 14 has not been checked yet. Two stored
        // values can multiply to over a billion, so the byte total needs 64 bits.
        in.require(qint64(slotCount) * slotBytes);
        SetRoundsAtTable(t, slotCount);
        for (int s = 1; s <= slotCount; ++s) {
            // Only the team pairs are set here. The NS and EW numbers of these slots wait for
            // PairNosFromTeamPairs, after the last table.
            if (teamPairs) {
                const qint16 nsTeam = RestoreInteger(in);
                const qint16 nsPair = RestoreInteger(in);
                const qint16 ewTeam = RestoreInteger(in);
                const qint16 ewPair = RestoreInteger(in);
                table.NSTeamPair.set(s, TeamPair{nsTeam, nsPair});
                table.EWTeamPair.set(s, TeamPair{ewTeam, ewPair});
            } else {
                table.NS.set(s, RestoreInteger(in));
                table.EW.set(s, RestoreInteger(in));
                if (individual) {
                    table.South.set(s, RestoreInteger(in));
                    table.West.set(s, RestoreInteger(in));
                }
            }
            table.BoardSet.set(s, RestoreInteger(in));
        }
    }
    MatchTableLists();
    if (version >= 19 && perTeam >= 1) {
        // An Error while working out the pair numbers does not stop the load; the parts of the
        // record after the tables are still read.
        try {
            PairNosFromTeamPairs();
        } catch (const Error&) {
        }
    }
}

void cMovement::RestoreRecordGroups(BinaryReader& in, int version)
{
    const int groupCount = CheckedCount(in, RestoreInteger(in), 8);
    // The groups are read into a local list and moved in together, so a failure on the way does
    // not leave groups_ half replaced.
    std::vector<cBoardSetGroup> groups(static_cast<size_t>(groupCount));
    for (cBoardSetGroup& group : groups)
        group.Restore(in, version);
    groups_ = std::move(groups);
    RebuildRoundsPlayed();
    SortGroupsByIntroducedRound();
}

// Stands in for the stored groups in files before version 20: the groups come from the tables, and
// their boards per set from the sizes in the format part.
void cMovement::RebuildRecordGroups(const RecordSizes& sizes)
{
    BuildBoardSetGroups(26);
    // In match play without long threesomes, a group used in threesomes gets half the boards: 8
    // per set becomes 4. Other groups take the stored size unchanged.
    for (cBoardSetGroup& group : groups_)
        group.BoardsPerSet = group.UsedInThreesomes() && sizes.perTeam > 0 && matchPlay_ && !LongThreesomes
                                 ? RoundToInt16(sizes.boardsPerSet / 2.0, kMovementSource)
                                 : sizes.boardsPerSet;
    // Must follow the loop, which would otherwise overwrite the second group's own size.
    if (sizes.twoGroups && groups_.size() > 1)
        groups_[1].BoardsPerSet = sizes.secondGroupBoards;
    if (sizes.perTeam > 0 && matchPlay_)
        MatchTableLists();
}

// Reads the marks in either of the two forms that SaveMissingPlayers writes. forcedMitchell_ must
// be set already, since it decides whether an old number can carry an EW mark and is also part of
// each id.
void cMovement::RestoreMissingPlayers(BinaryReader& in, int version, QStringList& warnings)
{
    const cCompetition& competition = Competition();
    const int count = CheckedCount(in, RestoreInteger(in), version >= 12 ? 4 : 2);
    for (int i = 0; i < count; ++i) {
        qint16 number = RestoreInteger(in);
        bool ew = false;
        // Any value but 0 means EW, which fits the -1 written by ArchiveBool.
        if (version >= 12)
            ew = RestoreInteger(in) != 0;
        else if (forcedMitchell_ && number > kOldEastWest) {
            number = static_cast<qint16>(number - kOldEastWest);
            ew = true;
        }
        const cCompetitorID id(number, ew, forcedMitchell_);
        const QString key = id.CollectionKey(competition);
        // The list is keyed by competitor, so a repeated mark is found before it is added. The
        // first one stays and the load goes on with a warning.
        if (missingPlayers_.contains(key)) {
            warnings << QStringLiteral(
                            "The movement of section %1 marks %2 missing twice; the second mark was "
                            "dropped.")
                            .arg(sectionNo_)
                            .arg(id.ToString(competition));
            continue;
        }
        missingPlayers_.add(key, id);
    }
}

}  // namespace qm
