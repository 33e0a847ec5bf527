// Who sits where, which boards a table plays, shared boards, where a competitor or
// a board was played, team-pair labels, and the Swiss triple table's queries.
#include "program/movements/Movement.h"

#include "program/competition/Competition.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Text.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

namespace qm {

// Answers seating and board questions from per-table slot lists, where a slot is one board set and
// a round covers boardSetsPerRound_ consecutive slots. Seats store movement numbers:
// CompetitorNoForSeat turns one into a competitor number through an optional mapping, and
// SeatIsMissing tells whether the seat is left empty. Boards come from a slot's set number and the
// table's box, looked up together in boardRanges_. The triple table differs in that its rounds are
// sub-rounds, three to a card round, each with its own pairing and share of the boards. The
// shared-board flags are worked out on first use and kept while sharedBoardsKnown_ stays true.
cIntegerList cMovement::TableList() const
{
    cIntegerList list;
    for (int t = 1; t <= MaxTableNo(); ++t)
        if (!Table(t).NS.isEmpty())
            list.Add(static_cast<qint16>(t));
    return list;
}

// Maps a seat's movement number to the competitor given that seat. Without a mapping, or when the
// number lies outside it (0 included), the number comes back unchanged, so callers cannot tell
// from the result alone whether a mapping was applied.
int cMovement::CompetitorNoForSeat(int movementNo, bool ew, bool keepMissing) const
{
    // East-West has a numbering of its own only in a forced Mitchell; otherwise both directions
    // read the one list in nsCompetitors_.
    const std::optional<CompetitorIDCollection>& mapping = forcedMitchell_ && ew ? ewCompetitors_ : nsCompetitors_;
    if (!mapping || movementNo < 1 || movementNo > mapping->size())
        return movementNo;
    const cCompetitorID& id = mapping->items()[static_cast<size_t>(movementNo) - 1];
    // With keepMissing a seat whose competitor is marked missing keeps its movement number instead
    // of the competitor's.
    if (keepMissing && missingPlayers_.contains(id.CollectionKey(Competition())))
        return movementNo;
    return id.SectionAndNumber();
}

bool cMovement::SeatIsMissing(int movementNo, bool ew) const
{
    // The competition marks competitors by their number within the section; without
    // a mapping that is the movement number in the seat.
    const int competitor = CompetitorNoForSeat(movementNo, ew, false);
    // Equal numbers mean either no mapping or a competitor sitting in the seat of its own number,
    // so the mark on that number applies directly.
    if (competitor == movementNo)
        return IsMissing(movementNo, ew);
    // A seat the seating by ranking left to nobody, because its number was marked.
    if (competitor < 1)
        return true;
    // A mark that seating took as a seat to leave empty stays with that seat: it does
    // not follow the competitor of the same number to the seat it was given.
    const int number = Competition().CompetitorNumberFromSectionAndNumber(competitor);
    // Say number 5 is marked and seat 3 was given competitor 5. If seat 5 was left to nobody, the
    // mark is used up there and seat 3 counts as occupied; if seat 5 holds someone, the mark is on
    // competitor 5 itself and seat 3 is missing.
    return IsMissing(number, ew) && CompetitorNoForSeat(number, ew, false) >= 1;
}

// Gives 0 for an empty seat. The missing test comes first, so raw callers, who want the movement
// number rather than the competitor, also get 0 there.
int cMovement::SeatCompetitorNo(int movementNo, bool ew, bool raw) const
{
    if (SeatIsMissing(movementNo, ew))
        return 0;
    return raw ? movementNo : CompetitorNoForSeat(movementNo, ew, false);
}

// At the triple table the pair sitting North-South changes with each sub-round and is not stored
// in the slots, so it is taken from the rotation in TriplesPairInRound.
int cMovement::NSAtTable(int table, int round, bool raw) const
{
    if (isSwissPairsTripleTable(table))
        return TriplesPairInRound(round, false, raw);
    return SeatCompetitorNo(Table(table).NS.at(FirstSlotOfRound(round)), false, raw);
}

int cMovement::EWAtTable(int table, int round, bool raw) const
{
    if (isSwissPairsTripleTable(table))
        return TriplesPairInRound(round, true, raw);
    return SeatCompetitorNo(Table(table).EW.at(FirstSlotOfRound(round)), true, raw);
}

int cMovement::SAtTable(int table, int round, bool raw) const
{
    return SeatCompetitorNo(Table(table).South.at(FirstSlotOfRound(round)), false, raw);
}

// West counts as an East-West seat for the mapping and the missing marks, just as South counts as
// North-South in SAtTable.
int cMovement::WAtTable(int table, int round, bool raw) const
{
    return SeatCompetitorNo(Table(table).West.at(FirstSlotOfRound(round)), true, raw);
}

// Seat codes are 0 for North or NS, 1 for South, 2 for West and 3 for East or EW. Another code
// returns the id as constructed, without a competitor set.
cCompetitorID cMovement::CompetitorID(int table, int round, int seatCode) const
{
    cCompetitorID id;
    const auto set = [&](int number, bool ew) {
        // The seat methods may return a bare or a joined number; InSection brings it to the form
        // that belongs to this section before the id is built.
        id.SetTo(Competition().InSection(sectionNo_, number), ew, forcedMitchell_);
    };
    switch (seatCode) {
    case 0:
        set(NSAtTable(table, round, false), false);
        break;
    case 1:
        set(SAtTable(table, round, false), false);
        break;
    case 2:
        set(WAtTable(table, round, false), true);
        break;
    case 3:
        set(EWAtTable(table, round, false), true);
        break;
    default:
        break;
    }
    return id;
}

QString cMovement::TeamPairText(const TeamPair& teamPair) const
{
    // The team as the event shows it: section B's team 1 is B1 under section letters,
    // whether the draw seats it as 1 or as 1001.
    const cCompetition& competition = Competition();
    // A team number below 1 names no team, so it is printed as a plain number without asking the
    // competition for a label.
    const QString team = teamPair.Team >= 1 ? competition.CompetitorIDString(
                             competition.InSection(sectionNo_, teamPair.Team), false, 2, QString())
                                            : QString::number(teamPair.Team);
    // The pair is added only where the team alone is not enough: three or more pairs to a team, or
    // match play with at least two rounds per match by default.
    if (pairsPerTeam_ >= 3 || (matchPlay_ && competition.DefaultRoundsPerMatch(-1) >= 2))
        return QStringLiteral("T") + team + QLatin1Char('/') + OrdinalSuffix(teamPair.Pair, true);
    return QStringLiteral("Team ") + team;
}

QString cMovement::NSTeamPairAtTable(int table, int round) const
{
    return TeamPairText(Table(table).NSTeamPair.at(FirstSlotOfRound(round)));
}

QString cMovement::EWTeamPairAtTable(int table, int round) const
{
    return TeamPairText(Table(table).EWTeamPair.at(FirstSlotOfRound(round)));
}

// Measures the labels of teams 1 up to the number of teams in the section, with every pair of
// each, and returns a size that holds them all. Starting from team 1, pair 1 gives a usable size
// even when the section has no teams.
cSize cMovement::SizeLargestTeamPairID(const TextMeasurer& printer) const
{
    cSize size;
    size.SetFrom(printer, TeamPairText(TeamPair{1, 1}));
    const int teams = static_cast<int>(Competition().TeamsInSection(sessionNo_, sectionNo_).size());
    for (int t = 1; t <= teams; ++t)
        for (int p = 1; p <= pairsPerTeam_; ++p)
            size.EnsureBigEnoughFor(printer, TeamPairText(TeamPair{static_cast<qint16>(t), static_cast<qint16>(p)}));
    return size;
}

// Collects the boards of all sets in one card round. With two sets a round, card round 3 reads
// slots 5 and 6. At the first slot that does not exist, or whose set has no known range in the
// table's box, it stops and returns what it has so far.
cIntegerList cMovement::CardRoundBoards(const TableRecord& table, int cardRound) const
{
    cIntegerList list;
    for (int k = 1; k <= boardSetsPerRound_; ++k) {
        const int slot = (cardRound - 1) * boardSetsPerRound_ + k;
        if (!table.BoardSet.has(slot))
            break;
        const cBoardRange* range = boardRanges_.find(NumberKey(table.BoardSet.at(slot), table.BoxNo));
        if (!range)
            break;
        list.AddAllIntegersBetween(static_cast<qint16>(range->LowBoardNo), static_cast<qint16>(range->HighBoardNo));
    }
    return list;
}

// Lists the boards scheduled for a round, whether or not the seats are filled; BoardsPlayedAtTable
// adds that test. At the triple table the round argument is a sub-round, elsewhere a card round.
cIntegerList cMovement::BoardsAtTable(int table, int round) const
{
    if (table < 1 || table > MaxTableNo())
        return cIntegerList();
    const TableRecord& record = Table(table);
    if (!isSwissPairsTripleTable(table))
        return CardRoundBoards(record, round);

    // The triple table plays a card round as three sub-rounds, a third of the boards each.
    const cIntegerList all = CardRoundBoards(record, (round + 2) / 3);
    // With 24 boards, per is 8. With 8 boards, 8 / 3 rounds up to 3, giving shares of 3, 3 and 2,
    // and the test against Count() below keeps the last share inside the list.
    const int per = static_cast<int>(RoundHalfEven(all.Count() / 3.0));
    cIntegerList part;
    // Position within the card round, from 1 to 3. Sub-round 5 belongs to card round (5 + 2) / 3 =
    // 2, so sub is 5 - 3 = 2 and, with 24 boards, items 9 to 16 are taken.
    const int sub = round - 3 * ((round + 2) / 3 - 1);
    for (int i = (sub - 1) * per + 1; i <= sub * per && i <= all.Count(); ++i)
        if (i >= 1)
            part.Add(all.Item(i));
    return part;
}

// One empty seat is enough. South and West hold players of their own only in an individual event,
// and their lists are checked for the slot before it is read.
bool cMovement::SeatsMissing(const TableRecord& table, int slot) const
{
    if (SeatIsMissing(table.NS.at(slot), false) || SeatIsMissing(table.EW.at(slot), true))
        return true;
    if (Competition().Individual()) {
        if (table.South.has(slot) && SeatIsMissing(table.South.at(slot), false))
            return true;
        if (table.West.has(slot) && SeatIsMissing(table.West.at(slot), true))
            return true;
    }
    return false;
}

// As BoardsAtTable, but empty when a seat is missing in any slot of the round, because such a
// table does not play. usingSharedBoards relies on this, so an idle table never counts as sharing.
cIntegerList cMovement::BoardsPlayedAtTable(int table, int round) const
{
    if (table < 1 || table > MaxTableNo() || round < 1)
        return cIntegerList();
    const TableRecord& record = Table(table);
    // Every slot of the round is checked, so that split sets see the round's own seats.
    const int first = FirstSlotOfRound(round);
    if (!record.NS.has(first))
        return cIntegerList();
    for (int slot = first; slot < first + boardSetsPerRound_ && record.NS.has(slot); ++slot)
        if (SeatsMissing(record, slot))
            return cIntegerList();
    return BoardsAtTable(table, round);
}

// Tells whether another table plays some of the same boards in the same round. The first call
// fills the flags for all tables, which is why the method is not const; code that changes seats,
// sets or boxes must clear sharedBoardsKnown_ or later calls return the old flags.
bool cMovement::usingSharedBoards(int table, int round)
{
    if (!sharedBoardsKnown_) {
        const int tables = MaxTableNo();
        for (int t = 1; t <= tables; ++t) {
            TableRecord& record = TableAt(t);
            // The triple table needs three flags for each slot, one per sub-round, because callers
            // ask about it by sub-round.
            record.SharedBoards.assign(record.NS.size() * (isSwissPairsTripleTable(t) ? 3 : 1));
        }
        // Each pair of tables is compared once, with t1 below t2, and a hit marks both. The last
        // table therefore needs no turn as t1.
        for (int t1 = 1; t1 < tables; ++t1) {
            const int positions = Table(t1).SharedBoards.size();
            for (int s = 1; s <= positions; ++s) {
                const cIntegerList b1 = BoardsPlayedAtTable(t1, s);
                if (b1.IsEmpty())
                    continue;
                for (int t2 = t1 + 1; t2 <= tables; ++t2) {
                    // Equal board numbers in different boxes are different physical cards, so only
                    // tables using the same box can share.
                    if (Table(t2).BoxNo != Table(t1).BoxNo)
                        continue;
                    const bool triple = isSwissPairsTripleTable(t2);
                    // The triple table's round s is its sub-rounds 3s - 2 to 3s together.
                    cIntegerList b2;
                    if (!triple)
                        b2 = BoardsPlayedAtTable(t2, s);
                    else if (Table(t2).NS.has(s) && !SeatsMissing(Table(t2), s))
                        b2 = CardRoundBoards(Table(t2), s);
                    if (b1.Overlaps(b2)) {
                        TableAt(t1).SharedBoards.set(s, true);
                        OneBased<bool>& flags = TableAt(t2).SharedBoards;
                        // Round s of the triple table starts at sub-round 3s - 2: for s = 2 that
                        // is entry 4. Entries 5 and 6 are filled in after the main loops.
                        const int entry = triple ? 3 * s - 2 : s;
                        if (flags.has(entry))
                            flags.set(entry, true);
                    }
                }
            }
        }
        // Copies the flag of each first sub-round to the other two, so the whole card round gives
        // one answer. This has to follow the comparison, which sets the first entry only.
        if (usesSwissTriples() && tables >= 1) {
            OneBased<bool>& flags = TableAt(tables).SharedBoards;
            for (int r = 1; r <= Table(1).NS.size(); ++r)
                if (flags.has(3 * r)) {
                    flags.set(3 * r - 1, flags.at(3 * r - 2));
                    flags.set(3 * r, flags.at(3 * r - 2));
                }
        }
        sharedBoardsKnown_ = true;
    }
    return Table(table).SharedBoards.at(round);
}

// Looks at the last slot of the round only, unlike BoardsPlayedAtTable, which checks every slot. A
// table or slot that does not exist counts as having nobody missing.
bool cMovement::MissingPlayersAtTable(int table, int round) const
{
    if (table < 1 || table > MaxTableNo())
        return false;
    const TableRecord& record = Table(table);
    const int slot = round * boardSetsPerRound_;
    if (!record.NS.has(slot))
        return false;
    return SeatsMissing(record, slot);
}

namespace {

// Whether a seat holds the competitor of the movement number: the same number, or the
// same competitor of the section written bare or joined with it. A teams draw seats
// its section's numbers joined (B1 as 1001), a card its bare numbers.
bool SeatHolds(const cCompetition& competition, int section, int seat, int movementNo)
{
    if (seat == movementNo)
        return true;
    return seat >= 1 && movementNo >= 1
           && competition.InSection(section, seat) == competition.InSection(section, movementNo);
}

}  // namespace

// Returns the table where the competitor sits in the round and fills found with the seat, partner
// and opponents as competitor numbers, not movement numbers. Returns 0 and leaves found untouched
// when there is no such seat or the movement is not a full one. Tables with a missing player are
// passed over unless includeMissing is set, as SatOutInRound does in order to examine the opponent
// itself.
int cMovement::FindTableFor(int competitor, bool ew, int round, SeatFound& found, bool includeMissing) const
{
    const int m = MovementNoFor(competitor, ew, false);
    const auto holds = [this, m](int seat) { return SeatHolds(Competition(), sectionNo_, seat, m); };
    // The last slot of the round, the same one MissingPlayersAtTable tests, so both judge the same
    // seats.
    const int s = round * boardSetsPerRound_;
    if (!IsFullMovement())
        return 0;
    const bool individual = Competition().Individual();
    for (int t = 1; t <= MaxTableNo(); ++t) {
        if (MissingPlayersAtTable(t, round) && !includeMissing)
            continue;
        const TableRecord& record = Table(t);
        if (!record.NS.has(s))
            continue;
        const int ns = record.NS.at(s);
        const int eastWest = record.EW.at(s);
        const int south = individual ? record.South.at(s) : 0;
        const int west = individual ? record.West.at(s) : 0;
        // In a forced Mitchell both directions have their own numbers, so pair 3 NS and pair 3 EW
        // are different competitors and the direction must match too. Otherwise a number is unique
        // and may be found on either side.
        if (holds(ns) && (!forcedMitchell_ || !ew)) {
            found.opponent = CompetitorNoForSeat(eastWest, true, false);
            if (individual) {
                found.seat = QStringLiteral("North");
                found.partner = CompetitorNoForSeat(south, false, false);
                found.secondOpponent = CompetitorNoForSeat(west, true, false);
            } else {
                found.seat = QStringLiteral("NS");
            }
            return t;
        }
        if (holds(eastWest) && (!forcedMitchell_ || ew)) {
            found.opponent = CompetitorNoForSeat(ns, false, false);
            if (individual) {
                found.seat = QStringLiteral("East");
                found.partner = CompetitorNoForSeat(west, true, false);
                found.secondOpponent = CompetitorNoForSeat(south, false, false);
            } else {
                found.seat = QStringLiteral("EW");
            }
            return t;
        }
        // In an individual the NS and EW columns hold North and East, so South's partner is read
        // from the NS column and West's from the EW column.
        if (individual && holds(south)) {
            found.seat = QStringLiteral("South");
            found.partner = CompetitorNoForSeat(ns, false, false);
            found.opponent = CompetitorNoForSeat(eastWest, true, false);
            found.secondOpponent = CompetitorNoForSeat(west, true, false);
            return t;
        }
        if (individual && holds(west)) {
            found.seat = QStringLiteral("West");
            found.partner = CompetitorNoForSeat(eastWest, true, false);
            found.opponent = CompetitorNoForSeat(ns, false, false);
            found.secondOpponent = CompetitorNoForSeat(south, false, false);
            return t;
        }
    }
    return 0;
}

// Returns the first table, in table order, where the competitor's schedule includes the board, and
// sets round to match. Without a match it returns 0 and leaves round as it was. Missing seats are
// not considered, since the boards come from BoardsAtTable.
int cMovement::FindWhereBoardWasPlayed(int board, int session, int competitor, int& round) const
{
    int section = 0;
    int number = 0;
    Competition().SplitOutSectionAndNumber(competitor, session, section, number);
    const int m = MovementNoFor(number, false, false);
    const auto holds = [this, m](int seat) { return SeatHolds(Competition(), sectionNo_, seat, m); };
    const bool forced = Competition().ForcedMitchell();
    const bool individual = Competition().Individual();
    for (int t = 1; t <= MaxTableNo(); ++t) {
        const TableRecord& record = Table(t);
        // Steps from the first slot of one round to the first slot of the next; with two sets a
        // round, j = 5 is round 3.
        for (int j = 1; j <= record.NS.size(); j += boardSetsPerRound_) {
            bool match = holds(record.NS.at(j));
            // The movement number was looked up for North-South, so in a forced Mitchell it says
            // nothing about the other seats and only the NS seat is compared.
            if (!forced && !match)
                match =
                    holds(record.EW.at(j)) || (individual && (holds(record.South.at(j)) || holds(record.West.at(j))));
            if (!match)
                continue;
            // The round of the slot, whatever the number of sets a round.
            const int r = (j - 1) / boardSetsPerRound_ + 1;
            if (BoardsAtTable(t, r).Contains(static_cast<qint16>(board))) {
                round = r;
                return t;
            }
        }
    }
    return 0;
}

// Judges by the seats stored in the movement, not by the competition's setting: the first play
// with an NS number, or the first table with any slots, decides for the whole movement. With no
// seats at all the answer is false.
bool cMovement::IsIndividual() const
{
    if (!IsFullMovement()) {
        for (const BoardSetPlays& set : boardSetPlays_)
            for (const BoardPlay& play : set.Plays)
                if (play.NS > 0)
                    return play.South >= 1;
        return false;
    }
    for (const TableRecord& table : tables_)
        if (!table.NS.isEmpty())
            return !table.South.isEmpty();
    return false;
}

QString cMovement::CompetitorLabel(int movementNo, int section, bool ew) const
{
    const int number = CompetitorNoForSeat(movementNo, ew, false);
    // With a single section in the session the bare number is unambiguous; from two sections on,
    // the label has to carry the section as well.
    if (Competition().NumberOfSections(static_cast<qint16>(sessionNo_)) >= 2) {
        cCompetitorID id(number, ew, Competition().ForcedMitchell());
        id.SetSection(Competition(), section);
        return id.ToString(Competition(), 2, QString());
    }
    return QString::number(number);
}

// Adds the competitor in a seat unless the seat is missing or the competitor is already there. The
// collection is only added to, so one collection can gather several movements.
void cMovement::AddSeatToCollection(CompetitorIDCollection& collection, int movementNo, bool ew) const
{
    if (SeatIsMissing(movementNo, ew))
        return;
    const cCompetitorID id(Competition().InSection(sectionNo_, CompetitorNoForSeat(movementNo, ew, false)), ew,
                           forcedMitchell_);
    // The key identifies the competitor, so one who sits in many slots is entered once, on the
    // first visit.
    const QString key = id.CollectionKey(Competition());
    if (!collection.contains(key))
        collection.add(key, id);
}

void cMovement::AddCompetitorsToCollection(CompetitorIDCollection& collection) const
{
    const bool individual = Competition().Individual();
    // A movement that is not full keeps its seats with the plays of each board set instead of in
    // table slots, so the two forms are walked separately.
    if (!IsFullMovement()) {
        for (const BoardSetPlays& set : boardSetPlays_)
            for (const BoardPlay& play : set.Plays) {
                AddSeatToCollection(collection, play.NS, false);
                AddSeatToCollection(collection, play.EW, true);
                if (individual) {
                    AddSeatToCollection(collection, play.South, false);
                    AddSeatToCollection(collection, play.West, true);
                }
            }
        return;
    }
    for (const TableRecord& table : tables_)
        for (int s = 1; s <= table.NS.size(); ++s) {
            AddSeatToCollection(collection, table.NS.at(s), false);
            AddSeatToCollection(collection, table.EW.at(s), true);
            if (individual) {
                AddSeatToCollection(collection, table.South.at(s), false);
                AddSeatToCollection(collection, table.West.at(s), true);
            }
        }
}

// ---- Swiss triples ----

int cMovement::SwissTriplesPair(bool mapped) const
{
    if (!usesSwissTriples())
        return 0;
    // Tables 1 to n seat pairs 1 to 2n, so the extra pair is the next number: with 7 tables it is
    // 15. The number is kept after the first call, and a later change in the number of tables does
    // not alter it unless triplesPairNo_ is reset.
    if (triplesPairNo_ < 1)
        triplesPairNo_ = ToInt16(2 * MaxTableNo() + 1, kMovementSource);
    return mapped ? CompetitorNoForSeat(triplesPairNo_, false, false) : triplesPairNo_;
}

// Gives the pair sitting in one direction in a sub-round of the triple table, as a movement number
// or as a competitor.
int cMovement::TriplesPairInRound(int subRound, bool ew, bool asMovementNo) const
{
    if (subRound < 1)
        throw Error::Runtime(err::SubscriptOutOfRange, kMovementSource);
    // Read the two strings column by column, with X the extra pair: N meets E, then E meets X,
    // then X meets N. Each pair plays two sub-rounds and sits out one, so both strings must be
    // changed together.
    const QString letters = ew ? QStringLiteral("EXN") : QStringLiteral("NEX");
    const QChar letter = subRound <= 3 ? letters.at(subRound - 1) : QChar(u'X');
    if (letter == u'X')
        return SwissTriplesPair(!asMovementNo);
    const TableRecord& record = Table(MaxTableNo());
    // Slot 1 serves for every round because the table's own two pairs stay there for the whole
    // match.
    const int number = letter == u'N' ? record.NS.at(1) : record.EW.at(1);
    return asMovementNo ? number : CompetitorNoForSeat(number, ew, false);
}

// Splits all the boards of the triple table's match into three equal parts, whereas BoardsAtTable
// splits the boards of one card round.
std::array<cIntegerList, 3> cMovement::TriplesBoardThirds() const
{
    const TableRecord& record = Table(MaxTableNo());
    const int rounds = RoundToInt16(double(record.BoardSet.size()) / boardSetsPerRound_, kMovementSource);
    cIntegerList all;
    for (int r = 1; r <= rounds; ++r)
        for (int k = 1; k <= boardSetsPerRound_; ++k) {
            const cBoardRange& range = RangeOf(record.BoardSet.at((r - 1) * boardSetsPerRound_ + k), record.BoxNo);
            all.AddAllIntegersBetween(static_cast<qint16>(range.LowBoardNo), static_cast<qint16>(range.HighBoardNo));
        }
    const int n = all.Count();
    if (n < 3)
        throw Error::User(kMovementSource, QStringLiteral("Swiss triples requre at least three boards per match."));
    // Whole division keeps the parts equal: 26 boards give 8 each, items 1 to 8, 9 to 16 and 17 to
    // 24, and the last two are in no part. The check above ensures that no part is empty.
    const int third = n / 3;
    std::array<cIntegerList, 3> parts;
    for (int p = 0; p < 3; ++p)
        for (int i = p * third + 1; i <= (p + 1) * third; ++i)
            parts[static_cast<size_t>(p)].Add(all.Item(i));
    return parts;
}

}  // namespace qm
