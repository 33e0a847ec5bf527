// A section's movement in the wireless database: writing it, reading it back, and the
// changes made while play goes on.

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/foundation/Trace.h"
#include "wirelessdb/SessionTable.h"
#include "wirelessdb/Tabulink.h"

namespace qm {

namespace {

const QString kMovementSource = QStringLiteral("BridgematePro");

// The preferred column's number unless it is Null or 0, else the fallback's.
qint16 MovementPreferredNumber(const Recordset& rs, const QString& preferred, const QString& fallback)
{
    // The fallback is read first so that it can stand in for a Null preferred value; the last line
    // then covers a preferred 0. With NSPair 7, a RealNS of Null or 0 gives 7, while a RealNS of 5
    // gives 5.
    const qint32 a = cDatabase::GetNumericField(rs, fallback, 0);
    const qint32 b = cDatabase::GetNumericField(rs, preferred, a);
    return ToInt16(b != 0 ? b : a, kMovementSource);
}

// A number of the row, which must not be Null.
qint16 MovementRequiredNumber(const Recordset& rs, const QString& column)
{
    if (rs.Value(column).isNull())
        throw Error::Runtime(err::TypeMismatch, kMovementSource);
    return ToInt16(cDatabase::GetNumericField(rs, column), kMovementSource);
}

}  // namespace

// ---------------------------------------------------------------- writing

void Tabulink::SetMovement(const bmSectionInfo& SectionInfo)
{
    // Look every table up first: a record that lacks one raises before anything is
    // written (the transaction would undo it anyway).
    for (qint16 t = 1; t <= SectionInfo.NumberOfTables(); ++t)
        SectionInfo.TableMovement(t);
    // writeMovementRows deletes the old rows before it inserts the new ones, so both must take
    // effect together.
    cDatabase::Transaction transaction(db_);
    writeMovementRows(SectionInfo);
    transaction.Commit();
}

// Opens no transaction itself: SetMovement and ResetMovement each call it inside their own and
// commit afterwards. The session has to exist with enough rounds before the RoundData part, since
// the round range to delete and the running round numbers both come from the session table.
void Tabulink::writeMovementRows(const bmSectionInfo& info)
{
    const qint16 section = info.SectionNo();
    const qint16 session = info.SessionNo;
    const qint16 maxRounds = info.MaxRounds();
    cSessionTable sessions(db_, trace_);
    sessions.SetSectionNumber(section);
    sessions.makeSureSessionExists(session, maxRounds);
    qint32 stored = 0;
    {
        Recordset rs =
            db_.OpenRecordset(QStringLiteral("SELECT NumberOfRounds FROM ZelSession WHERE Session = ? AND Section = ?"),
                              {session, section});
        stored = cDatabase::GetNumericField(rs, QStringLiteral("NumberOfRounds"), 0);
    }
    // The round count is only raised here. With 9 rounds stored, a movement of 7 leaves the 9, and
    // one of 11 raises it to 11.
    if (maxRounds > stored)
        SetRoundsInSession(session, maxRounds);

    // This table has no section key: it keeps one row for the whole database, so the section
    // written last decides what GetCompetitionType returns for every section.
    db_.Execute(QStringLiteral("DELETE FROM ZelCompetitionDetails"));
    db_.Execute(QStringLiteral("INSERT INTO ZelCompetitionDetails (PairsPerTeam, NumberOfTeams, "
                               "UniqueCompetitorNumbers, ForcedMitchell, Individual) VALUES (?, ?, ?, ?, ?)"),
                {info.PairsPerTeam, info.NumberOfTeams, cDatabase::SQLBool(info.UniqueCompetitorNumbering),
                 cDatabase::SQLBool(info.ForcedMitchell()), cDatabase::SQLBool(info.Individual)});

    bool haveInfo = false;
    {
        Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT Section FROM ZelMovementInfo WHERE Section = ? AND "
                                                        "Session = ?"),
                                         {section, session});
        haveInfo = !rs.AtEnd();
    }
    // A bare key row is inserted when there is none, so that the one UPDATE below serves new and
    // existing sessions alike.
    if (!haveInfo)
        db_.Execute(QStringLiteral("INSERT INTO ZelMovementInfo (Section, Session) VALUES (?, ?)"), {section, session});
    db_.Execute(QStringLiteral("UPDATE ZelMovementInfo SET Name = ?, MissingPairs = ?, MissingRounds = ?, "
                               "SkipRound = ?, ArrowRounds = ?, Flags = ?, BoardsPerSet = ?, SetsInStanza1 = ?, "
                               "bpsStanza2 = ?, BoardSetGroups = ?, CompNoMap = ?, BoardSetsPerRound = ? "
                               "WHERE Section = ? AND Session = ?"),
                {info.MovementName, info.MissingPairsString(), info.MissingRounds, info.SkipRound,
                 info.ArrowRoundString, info.Flags, info.BoardsPerSet, info.SetsInStanza1, info.bpsStanza2,
                 info.BoardSetGroupInfo, info.PairNoMap, info.BoardSetsPerRound, section, session});

    SetMinimumTableCount(section, info.NumberOfTables());

    // Every session, a Swiss one too, replaces its own rows.
    db_.Execute(QStringLiteral("DELETE FROM ZelMovementInstructions WHERE Section = ? AND Session = ?"),
                {section, session});
    // RoundData is selected by round and not by session: its rounds run on through the sessions,
    // so the range from first to last round picks out this session's rows. The range is taken
    // after the session was made and extended above, so that it covers all the rounds inserted
    // below.
    db_.Execute(QStringLiteral("DELETE FROM RoundData WHERE Section = ? AND Round >= ? AND Round <= ?"),
                {section, sessions.FirstRound(session), sessions.LastRound(session)});

    const bool firstGeneration = bridgemateVersion_ < 2;
    for (qint16 t = 1; t <= info.NumberOfTables(); ++t) {
        const bmTableMovement& table = info.TableMovement(t);
        db_.Execute(QStringLiteral("INSERT INTO ZelMovementInstructions (Section, Session, TableNo, "
                                   "NSMovementInstructions, EWMovementInstructions, SMovementInstructions, "
                                   "WMovementInstructions, BoardMovementInstructions) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {section, session, t, table.NSMovementInstructions, table.EWMovementInstructions,
                     table.SMovementInstructions, table.WMovementInstructions, table.BoardMovementInstructions});
        for (qint16 r = 1; r <= table.NumberOfRounds(); ++r) {
            const bmProRound& round = table.Round(r);
            // CheckMissing yields the number the terminals get, with the second argument true for
            // the East-West side. The unchanged numbers go into the Real columns of the same row.
            // If it gives 0 for pair 5, the row has NSPair 0 and RealNS 5, and GetMovement reads
            // the 5 back.
            qint16 ns = info.CheckMissing(round.NSPair, false);
            qint16 ew = info.CheckMissing(round.EWPair, true);
            const qint16 south = info.CheckMissing(round.SouthPlayer, false);
            const qint16 west = info.CheckMissing(round.WestPlayer, true);
            // Those terminals know no half-empty table: the table sits out.
            if (firstGeneration && (ns == 0 || ew == 0 || (info.Individual && (south == 0 || west == 0)))) {
                // Only the two pair columns are cleared. The Real columns still take their values
                // from the round, so the planned seating can be read back.
                ns = 0;
                ew = 0;
            }
            // The table's round r counts from 1 within the session, while RoundData holds the
            // running number across sessions; RoundWithinSession turns it back when reading.
            const qint16 running = sessions.BMRoundNo(session, r);
            // A round is stored either as a board list or as a low and high board, and the other
            // form is left Null. GetMovement relies on this: it takes the list if there is one and
            // the range otherwise.
            const bool custom = round.MultipleBoardSets();
            db_.Execute(
                QStringLiteral("INSERT INTO RoundData (Section, \"Table\", BoxNo, Round, NSPair, EWPair, "
                               "South, West, CustomBoards, LowBoard, HighBoard, RealNS, RealEW, RealS, RealW) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {section, t, table.BoxNo, running, ns, ew, south, west,
                 custom ? QVariant(round.boardList()) : QVariant(), custom ? QVariant() : QVariant(round.FirstBoard()),
                 custom ? QVariant() : QVariant(round.LastBoard()), round.NSPair, round.EWPair, round.SouthPlayer,
                 round.WestPlayer});
        }
    }
}

// ---------------------------------------------------------------- reading

bmSectionInfo Tabulink::GetCompetitionType()
{
    cDatabase::Hold hold(db_);
    bmSectionInfo info;
    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT * FROM ZelCompetitionDetails"));
    // Without a stored row the caller gets a new record's defaults, not an error.
    if (rs.AtEnd())
        return info;
    info.PairsPerTeam = ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("PairsPerTeam"), 0), kMovementSource);
    info.SetForcedMitchell(cDatabase::GetBooleanField(rs, QStringLiteral("ForcedMitchell"), false));
    // Unlike the other two flags here, this one falls back to true.
    info.UniqueCompetitorNumbering = cDatabase::GetBooleanField(rs, QStringLiteral("UniqueCompetitorNumbers"), true);
    info.Individual = cDatabase::GetBooleanField(rs, QStringLiteral("Individual"), false);
    info.NumberOfTeams = ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("NumberOfTeams"), 0), kMovementSource);
    return info;
}

// Builds the record in layers: the competition's settings, the session's ZelMovementInfo row, then
// for each table its rounds from RoundData and its instruction texts. Without a ZelMovementInfo
// row there is no movement, and nothing is returned even if RoundData has rows. The winner type is
// worked out last, because it needs the pair numbers of all tables.
std::optional<bmSectionInfo> Tabulink::GetMovement(qint16 SectionNo, qint16 SessionNo)
{
    cDatabase::Hold hold(db_);
    cSessionTable sessions(db_, trace_);
    sessions.SetSectionNumber(SectionNo);
    bmSectionInfo info = GetCompetitionType();
    // Teams keep the stored ForcedMitchell setting; for pairs and individuals it is cleared below
    // and worked out from the rounds.
    const bool teams = info.PairsPerTeam >= 2;
    info.SetSectionNo(SectionNo);
    info.SessionNo = SessionNo;
    {
        Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT * FROM ZelMovementInfo WHERE Section = ? AND "
                                                        "Session = ?"),
                                         {SectionNo, SessionNo});
        if (rs.AtEnd())
            return std::nullopt;
        // Both helpers read from the row of this block's recordset, which they hold by reference,
        // so they can't be used beyond the block.
        const auto number = [&rs](const char* column) {
            return ToInt16(cDatabase::GetNumericField(rs, QLatin1String(column), 0), kMovementSource);
        };
        const auto text = [&rs](const char* column) { return cDatabase::GetTextField(rs, QLatin1String(column)); };
        info.MovementName = text("Name");
        info.SetMissingPairsString(text("MissingPairs"));
        info.MissingRounds = number("MissingRounds");
        info.SkipRound = number("SkipRound");
        info.ArrowRoundString = text("ArrowRounds");
        info.Flags = number("Flags");
        info.BoardsPerSet = number("BoardsPerSet");
        info.SetsInStanza1 = number("SetsInStanza1");
        info.bpsStanza2 = number("bpsStanza2");
        info.BoardSetGroupInfo = text("BoardSetGroups");
        info.PairNoMap = text("CompNoMap");
        // An empty value means one set per round, as a new record has.
        info.BoardSetsPerRound =
            text("BoardSetsPerRound").trimmed().isEmpty() ? qint16(1) : number("BoardSetsPerRound");
    }
    const qint16 tables = NumberOfTables(SectionNo);
    if (!teams)
        info.SetForcedMitchell(false);  // the rows decide
    // These running round numbers limit the RoundData query to the wanted session.
    const qint16 first = sessions.FirstRound(SessionNo);
    const qint16 last = sessions.LastRound(SessionNo);
    cIntegerList nsNumbers;
    cIntegerList ewNumbers;
    bool sameNumberBothSides = false;
    // The last table added to the record, used to find gaps in the numbering.
    qint16 lastAdded = 0;
    for (qint16 t = 1; t <= tables; ++t) {
        Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT * FROM RoundData WHERE Section = ? AND \"Table\" = ? "
                                                        "AND Round >= ? AND Round <= ? ORDER BY Round"),
                                         {SectionNo, t, first, last});
        // A table without rounds in this session is passed over for now; whether it appears in the
        // record depends on a later table having rounds.
        if (rs.AtEnd())
            continue;
        // Fills the numbers skipped since the last table with rounds. If only tables 1 and 4 have
        // rows, tables 2 and 3 are added empty when t reaches 4. Empty tables after the last one
        // with rows are not added.
        for (qint16 gap = static_cast<qint16>(lastAdded + 1); gap < t; ++gap) {
            bmTableMovement empty;
            empty.TableNumber = gap;
            info.AddOrUpdate(empty);
        }
        bmTableMovement table;
        table.TableNumber = t;
        // The box number is repeated in each round's row; the first row's value is taken for the
        // table.
        table.BoxNo = ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("BoxNo"), 0), kMovementSource);
        for (; !rs.AtEnd(); rs.MoveNext()) {
            bmProRound round;
            // The Real columns come first because NSPair and its like may have been set to 0 for
            // the terminals. The fallback serves rows whose Real column is empty.
            round.NSPair = MovementPreferredNumber(rs, QStringLiteral("RealNS"), QStringLiteral("NSPair"));
            round.EWPair = MovementPreferredNumber(rs, QStringLiteral("RealEW"), QStringLiteral("EWPair"));
            round.SouthPlayer = MovementPreferredNumber(rs, QStringLiteral("RealS"), QStringLiteral("South"));
            round.WestPlayer = MovementPreferredNumber(rs, QStringLiteral("RealW"), QStringLiteral("West"));
            nsNumbers.Add(round.NSPair);
            ewNumbers.Add(round.EWPair);
            if (round.NSPair == round.EWPair)
                sameNumberBothSides = true;
            const QString custom = cDatabase::GetTextField(rs, QStringLiteral("CustomBoards")).trimmed();
            if (!custom.isEmpty()) {
                round.SetBoardList(custom);
            } else {
                round.SetFirstBoard(
                    ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("LowBoard"), 0), kMovementSource));
                round.SetLastBoard(
                    ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("HighBoard"), 0), kMovementSource));
            }
            // Turns the running number back into the round within this session, which is also the
            // position SetRound files it under.
            round.RoundNo = sessions.RoundWithinSession(
                SessionNo, ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("Round"), 0), kMovementSource));
            table.SetRound(round.RoundNo, round);
        }
        Recordset instructions = db_.OpenRecordset(
            QStringLiteral("SELECT * FROM ZelMovementInstructions WHERE Section = ? AND Session = ? AND TableNo = ?"),
            {SectionNo, SessionNo, t});
        // The instruction row is optional: without one the texts stay as a new table has them, and
        // the rounds are still returned.
        if (!instructions.AtEnd()) {
            table.NSMovementInstructions =
                cDatabase::GetTextField(instructions, QStringLiteral("NSMovementInstructions"));
            table.EWMovementInstructions =
                cDatabase::GetTextField(instructions, QStringLiteral("EWMovementInstructions"));
            table.BoardMovementInstructions =
                cDatabase::GetTextField(instructions, QStringLiteral("BoardMovementInstructions"));
            table.SMovementInstructions =
                cDatabase::GetTextField(instructions, QStringLiteral("SMovementInstructions"));
            table.WMovementInstructions =
                cDatabase::GetTextField(instructions, QStringLiteral("WMovementInstructions"));
        }
        info.AddOrUpdate(table);
        lastAdded = t;
    }
    // A pair can't play itself, so a row such as NS 3 against EW 3 shows that the two sides are
    // numbered separately.
    if (sameNumberBothSides)
        info.SetForcedMitchell(true);
    // With NS numbers 1 to 3 and EW numbers 4 to 6 nothing overlaps, so there are two winners. If
    // pair 4 also sits North-South once, the sets overlap and there is one. Forced Mitchell is
    // tested first, because there the same number on both sides means different pairs.
    info.TwoWinner = info.ForcedMitchell() || !nsNumbers.Overlaps(ewNumbers);
    return info;
}

// ---------------------------------------------------------------- changes during play

void Tabulink::setUpdateFromRound(qint16 SectionNo, qint16 Round, bool Swiss, qint16 TableNo)
{
    QStringList conditions;
    // The round comes first in the list because its placeholder, in SET, stands before those of
    // the WHERE clause. A Swiss change stores the round plus 256: round 5 becomes 261.
    QVariantList values{static_cast<qint32>(Round) + (Swiss ? 256 : 0)};
    // A section below 1 or a table of 0 or less adds no condition, so the update then reaches
    // every section or every table. Each condition is added along with its value to keep
    // placeholders and values in step.
    if (SectionNo >= 1) {
        conditions << QStringLiteral("Section = ?");
        values << SectionNo;
    }
    if (TableNo > 0) {
        conditions << QStringLiteral("\"Table\" = ?");
        values << TableNo;
    }
    QString sql = QStringLiteral("UPDATE Tables SET UpdateFromRound = ?");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    db_.Execute(sql, values);
}

void Tabulink::UpdateMovementFromRound(qint16 SectionNo, qint16 FirstChangedRound, qint16 TableNo)
{
    // The round is passed on as it is, so it must already be the running number;
    // UpdateMovementFromRoundEx takes a round within a session instead.
    setUpdateFromRound(SectionNo, FirstChangedRound, false, TableNo);
}

void Tabulink::updateSessionRound(qint16 SectionNo, qint16 SessionNo, qint16 FirstChangedRound, bool Swiss,
                                  qint16 TableNo)
{
    cDatabase::Hold hold(db_);
    if (SectionNo >= 1) {
        setUpdateFromRound(SectionNo, BMRoundNumber(SectionNo, SessionNo, FirstChangedRound), Swiss, TableNo);
        return;
    }
    // For all sections the update goes section by section, not in one statement, because the
    // running number is worked out for each section and may differ between them.
    const qint16 highest = HighestSectionInRoundData();
    // The test for s > 0 ends the loop should highest be 32767: the next step wraps to a negative
    // number, which would still be below highest.
    for (qint16 s = 1; s <= highest && s > 0; ++s)
        setUpdateFromRound(s, BMRoundNumber(s, SessionNo, FirstChangedRound), Swiss, TableNo);
}

void Tabulink::UpdateMovementFromRoundEx(qint16 SectionNo, qint16 SessionNo, qint16 FirstChangedRound, qint16 TableNo)
{
    updateSessionRound(SectionNo, SessionNo, FirstChangedRound, false, TableNo);
}

void Tabulink::UpdateSwissMovementFromRound(qint16 SectionNo, qint16 SessionNo, qint16 FirstChangedRound,
                                            qint16 TableNo)
{
    updateSessionRound(SectionNo, SessionNo, FirstChangedRound, true, TableNo);
}

// Replaces a movement during play, in one transaction: the movement's rows are rewritten, the
// results already received are renumbered through Mapping, and each table is reset. With a null
// Mapping the results keep their pair numbers.
void Tabulink::ResetMovement(const bmSectionInfo& Movement, const wdb::CompetitorMap* Mapping)
{
    // As in SetMovement, a missing table raises here, before anything is written.
    for (qint16 t = 1; t <= Movement.NumberOfTables(); ++t)
        Movement.TableMovement(t);
    cDatabase::Transaction transaction(db_);
    writeMovementRows(Movement);
    const qint16 section = Movement.SectionNo();
    if (Mapping) {
        cSessionTable sessions(db_, trace_);
        sessions.SetSectionNumber(section);
        const qint16 first = sessions.FirstRound(Movement.SessionNo);
        const qint16 last = sessions.LastRound(Movement.SessionNo);
        struct Received {
            qint64 id;
            qint16 ns, ew, table, round, board;
            bool read;
        };
        // The results are all read before any is changed, so the updates and deletions below don't
        // disturb the query they come from.
        QList<Received> results;
        {
            Recordset rs =
                db_.OpenRecordset(QStringLiteral("SELECT * FROM ReceivedData WHERE Section = ? AND Round >= ? "
                                                 "AND Round <= ? ORDER BY ID"),
                                  {section, first, last});
            for (; !rs.AtEnd(); rs.MoveNext())
                results.append(Received{
                    rs.Value(QStringLiteral("ID")).toLongLong(), MovementRequiredNumber(rs, QStringLiteral("PairNS")),
                    MovementRequiredNumber(rs, QStringLiteral("PairEW")),
                    ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("Table")), kMovementSource),
                    ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("Round")), kMovementSource),
                    ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("Board")), kMovementSource),
                    cDatabase::GetBooleanField(rs, QStringLiteral("Processed"), false)});
        }
        for (const Received& r : results) {
            // Each result is mapped once, from the numbers read above, and written back by its ID.
            // A swap of pairs 3 and 5 therefore works: a result changed from 3 to 5 is not picked
            // up again and turned back to 3.
            const qint16 ns = Mapping->MappingFor(r.ns, false);
            const qint16 ew = Mapping->MappingFor(r.ew, true);
            // Both sides need a new number of at least 1. If NS 3 maps to 8 but EW 11 maps to 0,
            // the result is deleted, not kept with one side renumbered.
            if (ns >= 1 && ew >= 1) {
                db_.Execute(QStringLiteral("UPDATE ReceivedData SET PairNS = ?, PairEW = ? WHERE ID = ?"),
                            {ns, ew, r.id});
                continue;
            }
            db_.Execute(QStringLiteral("DELETE FROM ReceivedData WHERE ID = ?"), {r.id});
            // The trace gives the old pair numbers, as the result has no complete new pairing, and
            // notes whether it had been processed yet. Without a trace object the result is
            // dropped silently.
            if (trace_)
                trace_->TraceBareLine(
                    QStringLiteral("Result dropped by the renumbering of section %1%2: table %3 round %4 "
                                   "board %5, NS %6 EW %7")
                        .arg(section)
                        .arg(r.read ? QString() : QStringLiteral(" (not yet read)"))
                        .arg(r.table)
                        .arg(r.round)
                        .arg(r.board)
                        .arg(r.ns)
                        .arg(r.ew));
        }
    }
    // The tables are reset only after the new rows and the renumbered results are in place, and
    // before the commit, so a failure here undoes those as well.
    for (qint16 t = 1; t <= Movement.NumberOfTables(); ++t)
        ResetTable(Movement.TableMovement(t), Movement.SessionNo);
    transaction.Commit();
}

void Tabulink::ClearCompetitorIDs(qint16 SectionNo)
{
    // The section is the only condition, so its numbers go for all tables and rounds at once.
    db_.Execute(QStringLiteral("DELETE FROM PlayerNumbers WHERE Section = ?"), {SectionNo});
}

}  // namespace qm
