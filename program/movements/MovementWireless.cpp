// The movement in the wireless scoring database's form: the section record with one
// table record per table (and per rover table) and one round record per round,
// written from the movement and read back into it.
#include "program/movements/Movement.h"

#include "program/competition/Sections.h"
#include "program/competition/Competition.h"
#include "platform/Error.h"
#include "platform/Numbers.h"
#include "wirelessdb/SectionInfo.h"

#include <QRegularExpression>

#include <algorithm>

namespace qm {

namespace {

// The first board a round may start from when reading back: above any real board.
constexpr int kWirelessNoFirstBoard = 1025;

// The rounds in the record's text ("3&5", "3,5", "2-4"); none when the text is not
// such a list.
cIntegerList WirelessArrowRounds(const QString& text)
{
    static const QRegularExpression piece(QStringLiteral("^\\s*\\d+(\\s*-\\s*\\d+)?\\s*$"));
    cIntegerList rounds;
    if (text.trimmed().isEmpty())
        return rounds;
    for (const QString& item : text.split(QRegularExpression(QStringLiteral("[,&]"))))
        if (!piece.match(item).hasMatch())
            return rounds;
    try {
        rounds.SetTo(text);
    } catch (const Error&) {
        rounds.Clear();
    }
    return rounds;
}

// A whole number of the record's competitor map; anything else is a type mismatch.
qint16 WirelessMapNumber(const QString& item)
{
    bool ok = false;
    const int value = item.trimmed().toInt(&ok);
    if (!ok)
        throw Error::Runtime(err::TypeMismatch, kMovementSource);
    return ToInt16(value, kMovementSource);
}

bool WirelessRoundHasBoards(const bmProRound& round)
{
    return round.LastBoard() >= 1;
}

bool WirelessTableHasBoards(const bmTableMovement& table)
{
    for (int r = 1; r <= table.NumberOfRounds(); ++r)
        if (WirelessRoundHasBoards(table.Round(static_cast<qint16>(r))))
            return true;
    return false;
}

QString WirelessBoardListText(const cIntegerList& boards)
{
    QStringList items;
    for (const qint16 board : boards.items())
        items << QString::number(board);
    return items.join(u',');
}

}  // namespace

// ---------------------------------------------------------------- the seats' numbers

qint16 cMovement::WirelessNumber(int competitor) const
{
    // A teams draw seats its section's competitors joined with it (B1 as 1001), a card
    // its bare numbers: either way the database has the number within the section.
    return ToInt16(competitor < 1 ? competitor : Competition().CompetitorNumberFromSectionAndNumber(competitor),
                   kMovementSource);
}

int cMovement::MovementNoFromWireless(int section, int number, bool ew) const
{
    if (section < 2 || number < 1)
        return MovementNoFor(number, ew, false);
    // A competitor map holds the competitors joined with their section, and a teams
    // draw seats them so; a card seats them by their bare numbers.
    const int joined = Competition().InSection(section, number);
    const std::optional<CompetitorIDCollection>& mapping = forcedMitchell_ && ew ? ewCompetitors_ : nsCompetitors_;
    if (mapping && mapping->size() > 0) {
        const int mapped = MovementNoFor(joined, ew, true);
        return mapped != 0 ? mapped : MovementNoFor(number, ew, false);
    }
    return pairsPerTeam_ >= 1 ? joined : number;
}

// ---------------------------------------------------------------- writing

bmTableMovement cMovement::WirelessTable(int table) const
{
    const TableRecord& record = Table(table);
    bmTableMovement out;
    out.Section = static_cast<qint16>(sectionNo_);
    out.TableNumber = static_cast<qint16>(table);
    out.BoxNo = record.BoxNo;
    out.NSMovementInstructions = record.NSInstructions;
    out.EWMovementInstructions = record.EWInstructions;
    out.SMovementInstructions = record.SInstructions;
    out.WMovementInstructions = record.WInstructions;
    out.BoardMovementInstructions = record.BoardInstructions;

    if (isSwissPairsTripleTable(table)) {
        const std::array<cIntegerList, 3> thirds = TriplesBoardThirds();
        for (int r = 1; r <= 3; ++r) {
            const cIntegerList& boards = thirds[static_cast<size_t>(r) - 1];
            bmProRound round;
            round.RoundNo = static_cast<qint16>(r);
            round.NSPair = WirelessNumber(TriplesPairInRound(r, false, false));
            round.EWPair = WirelessNumber(TriplesPairInRound(r, true, false));
            round.SetFirstBoard(boards.Smallest(16383));
            round.SetLastBoard(boards.Largest());
            out.SetRound(static_cast<qint16>(r), round);
        }
        return out;
    }

    const int rounds = RoundsFromSlots(table);
    for (int r = 1; r <= rounds; ++r) {
        const int s = FirstSlotOfRound(r);
        bmProRound round;
        round.RoundNo = static_cast<qint16>(r);
        round.NSPair = WirelessNumber(CompetitorNoForSeat(record.NS.at(s), false, false));
        round.EWPair = WirelessNumber(CompetitorNoForSeat(record.EW.at(s), true, false));
        if (record.South.has(s) && record.West.has(s)) {
            round.SouthPlayer = WirelessNumber(CompetitorNoForSeat(record.South.at(s), false, false));
            round.WestPlayer = WirelessNumber(CompetitorNoForSeat(record.West.at(s), true, false));
        }
        const cIntegerList boards = CardRoundBoards(record, r);
        if (boardSetsPerRound_ >= 2) {
            round.SetBoardList(WirelessBoardListText(boards));
        } else {
            // A slot without boards is written as the round without boards.
            round.SetFirstBoard(boards.Smallest(0));
            round.SetLastBoard(std::max<qint16>(boards.Largest(), 0));
        }
        out.SetRound(static_cast<qint16>(r), round);
    }
    return out;
}

std::vector<bmTableMovement> cMovement::WirelessRoverTables(int roundCount) const
{
    // The third pair of a Swiss triple table has no seat of its own but plays there.
    const int triplePair = usesSwissTriples() ? SwissTriplesPair(true) : 0;
    auto sittingOut = [&](int round) {
        std::vector<cCompetitorID> out;
        for (const cCompetitorID& id : NotPlayingInRound(round))
            if (!triplePair || id.SectionAndNumber() != triplePair)
                out.push_back(id);
        return out;
    };
    const std::vector<cCompetitorID> rovers = sittingOut(1);
    if (rovers.empty())
        return {};
    const bool individual = Competition().Individual();
    const int count = static_cast<int>(individual ? (rovers.size() + 2) / 3 : rovers.size());
    std::vector<bmTableMovement> tables(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        tables[static_cast<size_t>(i)].Section = static_cast<qint16>(sectionNo_);
        tables[static_cast<size_t>(i)].TableNumber = ToInt16(MaxTableNo() + i + 1, kMovementSource);
    }
    for (int r = 1; r <= roundCount; ++r) {
        // The competitors who sit out are already competitor numbers.
        const std::vector<cCompetitorID> waiting = sittingOut(r);
        size_t next = 0;
        for (bmTableMovement& table : tables) {
            if (next >= waiting.size())
                break;
            bmProRound round;
            const cCompetitorID& first = waiting[next++];
            if (first.EW() && forcedMitchell_)
                round.EWPair = WirelessNumber(first.SectionAndNumber());
            else
                round.NSPair = WirelessNumber(first.SectionAndNumber());
            if (individual && next < waiting.size())
                round.SouthPlayer = WirelessNumber(waiting[next++].SectionAndNumber());
            if (individual && next < waiting.size())
                round.WestPlayer = WirelessNumber(waiting[next++].SectionAndNumber());
            // A rover table nobody needed in an earlier round holds an empty round
            // there: the rounds of a table run on without gaps.
            while (table.NumberOfRounds() < r - 1)
                table.SetRound(static_cast<qint16>(table.NumberOfRounds() + 1), bmProRound());
            table.SetRound(static_cast<qint16>(r), round);
        }
    }
    return tables;
}

bmSectionInfo cMovement::BridgemateFormat() const
{
    if (maxRoundsPerTable_ < 1)
        throw Error::User(
            kMovementSource,
            QStringLiteral("Cannot generate wireless scoring movement from score-sheet-only movement card"));
    const cCompetition& competition = Competition();

    QStringList map;
    if (nsCompetitors_)
        for (const cCompetitorID& id : *nsCompetitors_)
            map << QString::number(id.SectionAndNumber());
    // The text carries movement numbers; the movement's own list keeps its competitors.
    QStringList missing;
    for (const cCompetitorID& id : missingPlayers_) {
        cCompetitorID copy = id;
        copy.setSectionAndNumber(MovementNoFor(id.SectionAndNumber(), id.EW(), false));
        missing << copy.ToString(competition, 20, QString());
    }

    bmSectionInfo info;
    info.PairNoMap = map.join(u',');
    info.MovementName = name_;
    info.SetForcedMitchell(forcedMitchell_);
    info.MissingRounds = MissingRounds;
    info.SetMissingPairsString(missing.join(u','));
    info.Individual = competition.Individual();
    info.isSwiss = competition.IsSwiss();
    if (IsTeamsMatchPlay()) {
        const int perMatch = competition.DefaultRoundsPerMatch(-1);
        if (perMatch < 1)
            throw Error::Runtime(err::DivisionByZero, kMovementSource);
        info.BoardsPerSet = RoundToInt16(double(TotalBoards()) / perMatch, kMovementSource);
    } else {
        info.BoardsPerSet = groups_.empty() ? qint16(0) : groups_.front().BoardsPerSet;
    }
    info.UniqueCompetitorNumbering = competition.UniqueNumbersAcrossSections();
    info.PairsPerTeam = pairsPerTeam_;
    info.NumberOfTeams = ToInt16(competition.NumberOfTeams(sessionNo_, sectionNo_), kMovementSource);
    info.Flags = static_cast<qint16>((LongThreesomes ? 1 : 0) | (matchPlay_ ? 2 : 0) | (Barometer ? 4 : 0)
                                     | (IsSwissPairs() ? 8 : 0) | (usesSwissTriples() ? SwissTriplesBmFlagValue() : 0));
    if (groups_.size() == 2 && !IsTeamsMatchPlay()) {
        info.bpsStanza2 = groups_[1].BoardsPerSet;
        info.SetsInStanza1 = groups_[0].GroupSize();
    }
    info.ArrowRoundString = m_ArrowList.ToString();
    info.SkipRound = m_SkipRound;
    info.SetSectionNo(sectionNo_);
    info.SessionNo = sessionNo_;
    info.BoardSetGroupInfo = BoardSetGroupsText();
    info.BoardSetsPerRound = boardSetsPerRound_;

    int mostRounds = 0;
    for (int t = 1; t <= MaxTableNo(); ++t) {
        mostRounds = std::max(mostRounds, RoundsFromSlots(t));
        info.AddOrUpdate(WirelessTable(t));
    }
    for (const bmTableMovement& rover : WirelessRoverTables(mostRounds))
        info.AddOrUpdate(rover);
    return info;
}

// ---------------------------------------------------------------- reading back

void cMovement::FillTableFromWireless(int table, const bmTableMovement& source, bool individual, int lowestFirstBoard,
                                      bool extendSets)
{
    const int rounds = source.NumberOfRounds();
    // Slots are counted in 16 bits: more raises overflow before anything is sized.
    SetRoundsAtTable(table, ToInt16(rounds * boardSetsPerRound_, kMovementSource));
    TableRecord& record = TableAt(table);
    // South and West follow the record, whatever the competition is now.
    const int slotCount = record.NS.size();
    if (individual) {
        record.South.assign(slotCount);
        record.West.assign(slotCount);
    } else {
        record.South.clear();
        record.West.clear();
    }
    CheckBoardBox(source.BoxNo, kMovementSource);
    record.BoxNo = source.BoxNo;
    for (int r = 1; r <= rounds; ++r) {
        const bmProRound& round = source.Round(static_cast<qint16>(r));
        for (int k = 1; k <= boardSetsPerRound_; ++k) {
            const int s = (r - 1) * boardSetsPerRound_ + k;
            const int section = source.Section;
            record.NS.set(s, ToInt16(MovementNoFromWireless(section, round.NSPair, false), kMovementSource));
            record.EW.set(s, ToInt16(MovementNoFromWireless(section, round.EWPair, true), kMovementSource));
            if (record.South.has(s)) {
                record.South.set(s,
                                 ToInt16(MovementNoFromWireless(section, round.SouthPlayer, false), kMovementSource));
                record.West.set(s, ToInt16(MovementNoFromWireless(section, round.WestPlayer, true), kMovementSource));
            }
            // A round without boards keeps no set. Boards must lie in a board set of the
            // table's own box: a set found beyond the sets, or one of another box, is
            // written back as a round without boards. A record without groups (an old
            // database) has sets made up from one table here, and its other tables'
            // boards beyond them still extend them.
            const int board = (k == 1 ? round.FirstBoard() : round.LastBoard()) - lowestFirstBoard + 1;
            const bool hasBoards = WirelessRoundHasBoards(round) && board >= 1;
            const std::optional<cBoardRange> range =
                hasBoards ? FindBoardRange(board, record.BoxNo, extendSets) : std::nullopt;
            // Such a round would lose the table when written back: the record is refused
            // as it is read.
            if (hasBoards && !range)
                throw Error::User(kMovementSource,
                                  QStringLiteral("The movement in the wireless scoring database cannot be used: "
                                                 "table %1 plays boards in round %2 that belong to no board set")
                                      .arg(table)
                                      .arg(r));
            record.BoardSet.set(s, range ? ToInt16(range->SetNumber, kMovementSource) : qint16(0));
        }
        // Boards are numbered from 1: read from a lower first board, the movement's
        // boards would start there, and a round of boards numbered up to 0 is written
        // back as a round without boards.
        if (WirelessRoundHasBoards(round) && round.FirstBoard() < 1)
            throw Error::User(kMovementSource,
                              QStringLiteral("The movement in the wireless scoring database cannot be used: "
                                             "table %1 plays boards numbered below 1 in round %2")
                                  .arg(table)
                                  .arg(r));
    }
    if (!IsTeamsThreesome(table, true))
        maxRoundsPerTable_ = static_cast<qint16>(rounds);
    record.NSInstructions = source.NSMovementInstructions;
    record.EWInstructions = source.EWMovementInstructions;
    record.SInstructions = source.SMovementInstructions;
    record.WInstructions = source.WMovementInstructions;
    record.BoardInstructions = source.BoardMovementInstructions;
}

BridgemateFormatChange cMovement::SetBridgemateFormat(const bmSectionInfo& info)
{
    if (info.BoardSetsPerRound < 1)
        throw Error::Runtime(err::InvalidProcedureCall, kMovementSource);
    CompetitorIDCollection map;
    if (!info.PairNoMap.isEmpty())
        for (const QString& item : info.PairNoMap.split(u',')) {
            const cCompetitorID id(WirelessMapNumber(item), false, false);
            map.add(id.CollectionKey(Competition()), id);
        }

    const cCompetition& competition = Competition();
    Reset(false, true, true);
    // The board numbers are read relative to the lowest first board until the end.
    firstBoardNo_ = 1;
    nsCompetitors_ = std::move(map);
    ewCompetitors_.reset();
    name_ = info.MovementName;
    forcedMitchell_ = info.ForcedMitchell();
    pairsPerTeam_ = info.PairsPerTeam;
    boardSetsPerRound_ = info.BoardSetsPerRound;
    BridgemateSaysTwoWinner = info.TwoWinner;

    BridgemateFormatChange change;
    change.session = sessionNo_;
    change.section = sectionNo_;
    if ((pairsPerTeam_ >= 1) != competition.IsTeams() || info.Individual != competition.Individual()
        || forcedMitchell_ != competition.ForcedMitchell())
        change.format =
            BridgemateFormatChange::Format{info.Individual, forcedMitchell_, pairsPerTeam_, info.NumberOfTeams};
    MissingRounds = info.MissingRounds;
    if (info.NumberOfTeams < competition.NumberOfTeams(sessionNo_, sectionNo_))
        change.numberOfTeams = info.NumberOfTeams;

    LongThreesomes = (info.Flags & 1) != 0;
    matchPlay_ = (info.Flags & 2) != 0 && pairsPerTeam_ >= 1;
    Barometer = (info.Flags & 4) != 0;
    if (info.Flags & 8)
        swissFlags_ = static_cast<qint16>(1 + ((info.Flags & SwissTriplesBmFlagValue()) ? 4 : 0));

    int lowestFirstBoard = kWirelessNoFirstBoard;
    for (const bmTableMovement& table : info.Tables())
        for (int r = 1; r <= table.NumberOfRounds(); ++r) {
            const bmProRound& round = table.Round(static_cast<qint16>(r));
            if (WirelessRoundHasBoards(round))
                lowestFirstBoard = std::min<int>(lowestFirstBoard, round.FirstBoard());
        }

    int toDrop = 0;
    if (!info.BoardSetGroupInfo.isEmpty()) {
        SetBoardSetGroupsFromText(info.BoardSetGroupInfo);
        for (int t = info.NumberOfTables(); t >= 2; --t) {
            if (WirelessTableHasBoards(info.TableMovement(static_cast<qint16>(t))))
                break;
            ++toDrop;
        }
    } else {
        if (info.bpsStanza2 >= 1 || matchPlay_)
            throw Error::User(kMovementSource,
                              QStringLiteral("The wireless scoring database to which you are trying to connect was set "
                                             "up using an old version of Quillmark and does not contain sufficient "
                                             "information to reconstruct the movement"));
        if (info.BoardsPerSet < 1)
            throw Error::Runtime(err::DivisionByZero, kMovementSource);
        for (int t = 1; t <= info.NumberOfTables(); ++t) {
            const bmTableMovement& table = info.TableMovement(static_cast<qint16>(t));
            int highest = 0;
            for (int r = 1; r <= table.NumberOfRounds(); ++r)
                highest = std::max<int>(highest, table.Round(static_cast<qint16>(r)).LastBoard());
            if (highest <= 0) {
                ++toDrop;
                continue;
            }
            cBoardSetGroup group;
            group.BoardsPerSet = info.BoardsPerSet;
            const int sets = (highest + info.BoardsPerSet - 1) / info.BoardsPerSet;
            for (int s = 1; s <= sets; ++s)
                group.AddBoardSet(static_cast<qint16>(s), table.BoxNo);
            groups_ = {group};
            toDrop = 0;
        }
        MakeBoardRangeTable();
    }

    m_ArrowList = WirelessArrowRounds(info.ArrowRoundString);
    m_SkipRound = info.SkipRound;
    const int tableCount = std::max(info.NumberOfTables() - toDrop, 0);

    // The text carries movement numbers; the movement marks the competitors they stand
    // for, by their number within the section (the map above is in place).
    QString missingText = info.MissingPairsString();
    missingText.remove(u' ');
    for (const QString& item : missingText.split(u',')) {
        if (item.isEmpty())
            continue;
        cCompetitorID id;
        id.Parse(competition, item, forcedMitchell_, sessionNo_, sectionNo_, 0, true);
        const int seat = id.SectionAndNumber();
        const int competitor = seat > 0 ? CompetitorNoForSeat(seat, id.EW(), false) : 0;
        if (competitor >= 1 && competitor != seat)
            id.setSectionAndNumber(competition.CompetitorNumberFromSectionAndNumber(competitor));
        if (id.SectionAndNumber() > 0) {
            const QString key = id.CollectionKey(competition);
            if (!missingPlayers_.contains(key))
                missingPlayers_.add(key, id);
        }
    }

    tables_.assign(static_cast<size_t>(tableCount), TableRecord{});
    maxRoundsPerTable_ = 0;
    for (int t = 1; t <= tableCount; ++t)
        FillTableFromWireless(t, info.TableMovement(static_cast<qint16>(t)), info.Individual, lowestFirstBoard,
                              info.BoardSetGroupInfo.isEmpty());
    SetFirstBoardNo(lowestFirstBoard);
    return change;
}

void BridgemateFormatChange::ApplyTo(cCompetition& competition) const
{
    if (format)
        competition.SetFormat(format->individual, format->forcedMitchell, format->pairsPerTeam, format->numberOfTeams);
    if (numberOfTeams)
        competition.SetNumberOfTeams(session, section, *numberOfTeams);
}

}  // namespace qm
