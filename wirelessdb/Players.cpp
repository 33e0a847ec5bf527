// The players at the tables: the membership numbers and names keyed in at the seats
// (PlayerNumbers), reported to the scoring program, and the names and numbers it
// writes back.

#include "platform/Error.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "program/foundation/Trace.h"
#include "wirelessdb/Tabulink.h"

#include <QList>

namespace qm {

namespace {

// Where a seat's competitor stands in a round-1 RoundData row.
struct PlayersSeat {
    // These fields are put into SQL text and reported to the handler, so they hold fixed names
    // chosen in PlayersSeatOf and not text taken from an entry.
    QString direction;   // "N", "S", "E", "W"
    QString column;      // the competitor's column
    QString realColumn;  // the number the movement itself puts there
    bool ew = false;
    bool second = false;
};

// In a pairs event both partners share one competitor number, so South reads NSPair like North and
// West reads EWPair like East. In an individual event South and West have columns of their own.
// For example, ew and second both true give direction "W" with EWPair and RealEW for pairs, but
// West and RealW for an individual.
PlayersSeat PlayersSeatOf(bool ew, bool second, bool individual)
{
    PlayersSeat seat;
    seat.ew = ew;
    seat.second = second;
    if (!ew) {
        seat.direction = second ? QStringLiteral("S") : QStringLiteral("N");
        seat.column = second && individual ? QStringLiteral("South") : QStringLiteral("NSPair");
        seat.realColumn = second && individual ? QStringLiteral("RealS") : QStringLiteral("RealNS");
    } else {
        seat.direction = second ? QStringLiteral("W") : QStringLiteral("E");
        seat.column = second && individual ? QStringLiteral("West") : QStringLiteral("EWPair");
        seat.realColumn = second && individual ? QStringLiteral("RealW") : QStringLiteral("RealEW");
    }
    return seat;
}

// A membership number as keyed: a whole number, else raises (type mismatch).
qint32 PlayersNumber(const QString& text)
{
    bool ok = false;
    // toInt reports failure through ok for empty text, for letters and for a value outside 32
    // bits, so those three raise alike. Blanks around the digits are accepted.
    const qint32 number = text.trimmed().toInt(&ok);
    if (!ok)
        throw Error::Runtime(err::TypeMismatch, QStringLiteral("BridgematePro"));
    return number;
}

// A whole-number column that must hold a value.
qint16 PlayersRequired16(const Recordset& rs, const QString& column)
{
    // Null has to be told apart from 0 before the conversion: CheckPlayerNumbers takes a
    // competitor of 0 as a sign to look further, while a Null leaves the entry for a later call.
    if (rs.Value(column).isNull())
        throw Error::Runtime(err::TypeMismatch, QStringLiteral("BridgematePro"));
    return ToInt16(cDatabase::GetNumericField(rs, column, 0));
}

// Takes a null trace, so callers can pass trace_ on without testing it.
void PlayersTrace(const Trace* trace, const QString& text)
{
    if (trace)
        trace->TraceBareLine(text);
}

// Opens the file for a member whose failures go to the trace only; false (traced) when
// it cannot be opened.
bool PlayersOpen(cDatabase& db, const Trace* trace, const QString& member)
{
    // A caller that gets true has to end with CloseDB. One that gets false returns at once,
    // without closing.
    try {
        db.OpenDB();
        return true;
    } catch (const Error& e) {
        PlayersTrace(trace, member + QStringLiteral(": Failed to open database"));
        PlayersTrace(trace, e.description());
        return false;
    }
}

}  // namespace

// Reports the unprocessed seat entries to membershipHandler_ and then marks them processed. An
// entry passes through three steps: its direction becomes a seat, the seat's round-1 row in
// RoundData gives the competitor, and the handler receives the result. An Error in any of these
// leaves Processed at 0 for that entry, while the others go on.
void Tabulink::CheckPlayerNumbers()
{
    cDatabase::Hold hold(db_);
    const bool individual = db_.isIndividual();

    // The entries are read first, so handlers that write PlayerNumbers while this runs
    // neither hide entries from it nor bring one round twice.
    struct Entry {
        qint64 rowid = 0;
        QVariant number, name, section, table, direction;
    };
    QList<Entry> entries;
    // A failure during this read ends the call before any entry is reported or marked, so the next
    // call starts again from the same rows.
    try {
        Recordset rs =
            db_.OpenRecordset(QStringLiteral("SELECT rowid AS EntryRow, Number, Name, Section, \"Table\", "
                                             "Direction FROM PlayerNumbers WHERE Processed = 0 "
                                             "ORDER BY Section, \"Table\", rowid"));
        for (; !rs.AtEnd(); rs.MoveNext())
            entries << Entry{rs.Value(QStringLiteral("EntryRow")).toLongLong(),
                             rs.Value(QStringLiteral("Number")),
                             rs.Value(QStringLiteral("Name")),
                             rs.Value(QStringLiteral("Section")),
                             rs.Value(QStringLiteral("Table")),
                             rs.Value(QStringLiteral("Direction"))};
    } catch (const Error&) {
        return;
    }

    for (const Entry& entry : std::as_const(entries)) {
        // The try is inside the loop so that one entry that cannot be read does not hold up those
        // after it.
        try {
            if (entry.section.isNull() || entry.table.isNull())
                throw Error::Runtime(err::TypeMismatch, QStringLiteral("BridgematePro"));
            // A Null or blank Number becomes empty text here and raises, so a seat without a
            // number is not reported until one is filled in.
            qint32 membership = PlayersNumber(entry.number.toString());
            const QString name = entry.name.isNull() ? QString() : entry.name.toString();
            const qint16 section = ToInt16(entry.section.toLongLong());
            const qint16 table = ToInt16(entry.table.toLongLong());
            // A Null direction becomes empty text and takes the unknown-seat branch below.
            const QString direction = entry.direction.isNull() ? QString() : entry.direction.toString().toUpper();

            // North is the case with both flags false, which is why it has no branch of its own
            // and why an unknown seat ends up there too.
            bool ew = false;
            bool second = false;
            if (direction == u"S") {
                second = true;
            } else if (direction == u"E") {
                ew = true;
            } else if (direction == u"W") {
                ew = true;
                second = true;
            } else if (direction != u"N") {
                membership = -1;  // an unknown seat reports as North with no number
            }
            const PlayersSeat seat = PlayersSeatOf(ew, second, individual);

            bool report = true;
            qint16 competitor = 0;
            // A table number of 0 or more is looked up in the movement. A negative one carries the
            // competitor itself and needs no lookup.
            if (table >= 0) {
                Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT %1 AS Competitor, %2 AS RealCompetitor "
                                                                "FROM RoundData WHERE Section = ? AND \"Table\" = ? "
                                                                "AND Round = 1")
                                                     .arg(seat.column, seat.realColumn),
                                                 {section, table});
                // Without a round-1 row there is no competitor to report. The entry still reaches
                // the update below and is marked, unlike one that raised.
                if (rs.AtEnd()) {
                    report = false;
                } else {
                    competitor = PlayersRequired16(rs, QStringLiteral("Competitor"));
                    // A competitor of 0 means the movement row has nobody in that seat. The number
                    // the movement itself puts there is then passed to CheckMissing, together with
                    // the section's forced-Mitchell setting and missing pairs, and its answer is
                    // what gets reported. Session 1 is asked for because the row is that of round
                    // 1.
                    if (competitor == 0) {
                        const qint16 real = PlayersRequired16(rs, QStringLiteral("RealCompetitor"));
                        Recordset info = db_.OpenRecordset(QStringLiteral("SELECT ForcedMitchell, MissingPairs FROM "
                                                                          "ZelMovementInfo WHERE Section = ? AND "
                                                                          "Session = 1"),
                                                           {section});
                        // With no ZelMovementInfo row for the section the competitor stays 0 and
                        // is reported as 0.
                        if (!info.AtEnd()) {
                            bmSectionInfo description;
                            description.SetSectionNo(section);
                            description.SetForcedMitchell(
                                cDatabase::GetBooleanField(info, QStringLiteral("ForcedMitchell"), false));
                            description.Individual = individual;
                            description.SetMissingPairsString(
                                cDatabase::GetTextField(info, QStringLiteral("MissingPairs")));
                            competitor = description.CheckMissing(real, seat.ew);
                        }
                    }
                }
            } else {
                // Table -7, for example, reports competitor 7.
                competitor = static_cast<qint16>(-table);
            }
            // The handler runs before the entry is marked, so an Error raised inside it keeps the
            // entry for the next call. With no handler set, entries are still marked.
            if (report && membershipHandler_)
                membershipHandler_(section, table, seat.ew, seat.second, competitor, membership, name);
            // The rowid names this one row; section, table and direction could match several.
            db_.Execute(QStringLiteral("UPDATE PlayerNumbers SET Processed = 1 WHERE rowid = ?"), {entry.rowid});
        } catch (const Error&) {
            // Left unreported, so the next call tries it again.
        }
    }
}

// Stores a name and number for a seat, adding the entry or changing it when the name differs. Both
// writes set Processed to 0, so CheckPlayerNumbers will report the entry. An Error goes to the
// trace and not to the caller.
void Tabulink::SetPlayerName(qint16 Section, qint16 table, const QString& seat, const QString& PlayerName,
                             qint32 MembershipNumber)
{
    // This test comes before the file is opened, so returning here leaves nothing to close.
    if (seat.isEmpty() || table == 0)
        return;
    const auto traceLine = [this](const QString& text) { PlayersTrace(trace_, text); };
    if (!PlayersOpen(db_, trace_, QStringLiteral("SetPlayerName")))
        return;
    // Names and membership numbers are personal: the trace names the seat only.
    const QString where = QStringLiteral("section %1, table %2, seat %3").arg(Section).arg(table).arg(seat);
    try {
        // Shortened before the comparison as well as before the write. A name of 25 characters
        // compared in full would differ from the 18 stored and be written again on each call.
        const QString name = PlayerName.left(18);
        const QString now = cDatabase::DateTimeValue(clock_.now());
        Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT Name FROM PlayerNumbers WHERE Section = ? AND "
                                                        "\"Table\" = ? AND Direction = ?"),
                                         {Section, table, seat});
        // Both branches close the recordset before writing to the table it reads. A stored name
        // equal to the shortened one causes no write at all.
        if (rs.AtEnd()) {
            rs.Close();
            traceLine(QStringLiteral("SetPlayerName: adding the entry of ") + where);
            db_.Execute(QStringLiteral("INSERT INTO PlayerNumbers (Section, \"Table\", Direction, Number, Name, "
                                       "Updated, Processed, TimeLog) VALUES (?, ?, ?, ?, ?, -1, 0, ?)"),
                        {Section, table, seat, QString::number(MembershipNumber), name, now});
        } else if (cDatabase::GetTextField(rs, QStringLiteral("Name")) != name) {
            rs.Close();
            traceLine(QStringLiteral("SetPlayerName: updating the entry of ") + where);
            db_.Execute(QStringLiteral("UPDATE PlayerNumbers SET Name = ?, Number = ?, Updated = 1, Processed = 0, "
                                       "TimeLog = ? WHERE Section = ? AND \"Table\" = ? AND Direction = ?"),
                        {name, QString::number(MembershipNumber), now, Section, table, seat});
        }
    } catch (const Error& e) {
        traceLine(QStringLiteral("Failed to set PlayerNumbers for ") + where);
        traceLine(e.description());
    }
    // Reached after a caught Error as well, so it pairs with the opening in PlayersOpen on both
    // paths.
    db_.CloseDB();
}

// The seat's entry: updated (its first row) or added, with its number and the time.
void Tabulink::writeSeatNumber(qint16 Section, qint16 table, const QString& seat, const QString& number)
{
    const QString now = cDatabase::DateTimeValue(clock_.now());
    // Looking for the row and writing it share one transaction, and an Error in either leaves
    // before Commit.
    cDatabase::Transaction transaction(db_);
    QVariant row;
    {
        Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT rowid FROM PlayerNumbers WHERE Section = ? AND "
                                                        "\"Table\" = ? AND Direction = ? ORDER BY rowid LIMIT 1"),
                                         {Section, table, seat});
        // Stays Null when the seat has no entry, which selects the insert below. The block around
        // the query ends the recordset before the write starts.
        row = rs.ValueAt(0);
    }
    if (row.isNull())
        db_.Execute(QStringLiteral("INSERT INTO PlayerNumbers (Section, \"Table\", Direction, Number, TimeLog) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {Section, table, seat, number, now});
    else
        db_.Execute(QStringLiteral("UPDATE PlayerNumbers SET Number = ?, TimeLog = ? WHERE rowid = ?"),
                    {number, now, row});
    transaction.Commit();
}

// A number below 1 is ignored here, so this method cannot clear an entry; ResetMembershipNumber
// can, by writing 0. An Error passes on to the caller.
void Tabulink::SetMemberNumber(qint16 Section, qint16 table, const QString& seat, qint32 MembershipNumber)
{
    if (MembershipNumber < 1)
        return;
    writeSeatNumber(Section, table, seat, QString::number(MembershipNumber));
}

// Works from a competitor instead of a table: it finds where the competitor sits in round 1 and
// gives that seat the number. Failures go to the trace, which names the competitor and not the
// member.
void Tabulink::ResetMembershipNumber(qint16 Section, qint16 Competitor, bool EW, bool SecondPlayer, qint32 MemberID)
{
    // A negative number is stored as 0, which MembershipNumber returns for a seat without a number
    // as well.
    MemberID = qMax(MemberID, 0);
    const auto traceLine = [this](const QString& text) { PlayersTrace(trace_, text); };
    if (!PlayersOpen(db_, trace_, QStringLiteral("ResetMembershipNumber")))
        return;
    try {
        const PlayersSeat seat = PlayersSeatOf(EW, SecondPlayer, db_.isIndividual());
        QVariant table;
        {
            // The column name is put in as text because SQL cannot bind a name as a value. If
            // several tables match, the lowest is used.
            Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT \"Table\" FROM RoundData WHERE Round = 1 AND "
                                                            "Section = ? AND %1 = ? ORDER BY \"Table\" LIMIT 1")
                                                 .arg(seat.column),
                                             {Section, Competitor});
            table = rs.ValueAt(0);
        }
        // A competitor without a round-1 table is passed over, with no write and no trace line.
        if (!table.isNull())
            writeSeatNumber(Section, ToInt16(table.toLongLong()), seat.direction, QString::number(MemberID));
    } catch (const Error& e) {
        traceLine(QStringLiteral("Failed to reset membership number for competitor ") + QString::number(Competitor));
        traceLine(e.description());
    }
    db_.CloseDB();
}

// Reads the entry with the lowest rowid, the same one writeSeatNumber updates when a seat has
// several. An Error from the query reaches the caller.
qint32 Tabulink::MembershipNumber(qint16 Section, qint16 table, const QString& seat)
{
    cDatabase::Hold hold(db_);
    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT Number FROM PlayerNumbers WHERE Section = ? AND "
                                                    "\"Table\" = ? AND Direction = ? ORDER BY rowid LIMIT 1"),
                                     {Section, table, seat});
    bool ok = false;
    const qint32 number = rs.ValueAt(0).toString().trimmed().toInt(&ok);
    // No entry, a Null and text that is not a whole number all give 0, where PlayersNumber would
    // raise.
    return ok ? number : 0;
}

// Finds the competitor's first round-1 table in the section, matching any of the four seat
// columns, and then tells from the same row which side it was. With NSPair 3 and EWPair 8,
// competitor 8 gives true and 3 gives false. A competitor not found gives false too, so false
// alone does not prove a North-South seat.
bool Tabulink::EWAtRound1(qint16 Section, qint16 CompNumber)
{
    cDatabase::Hold hold(db_);
    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT EWPair, West FROM RoundData WHERE Round = 1 AND "
                                                    "Section = ? AND (NSPair = ? OR EWPair = ? OR South = ? OR "
                                                    "West = ?) ORDER BY Section, \"Table\" LIMIT 1"),
                                     {Section, CompNumber, CompNumber, CompNumber, CompNumber});
    if (rs.AtEnd())
        return false;
    // A number that stands on both sides of the row counts as East-West.
    return cDatabase::GetNumericField(rs, QStringLiteral("EWPair"), 0) == CompNumber
           || cDatabase::GetNumericField(rs, QStringLiteral("West"), 0) == CompNumber;
}

}  // namespace qm
