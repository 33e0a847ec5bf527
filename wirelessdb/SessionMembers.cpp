// The session table as the scoring program sees it: filling and sizing it, asking which
// session a running round belongs to, and a table's reload round.

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "wirelessdb/SessionTable.h"
#include "wirelessdb/Tabulink.h"

namespace qm {

namespace {

const QString kSessionMembersSource = QStringLiteral("BridgematePro");

// The first Session of ZelSession in the order given; 1 without one or on error.
qint16 SessionMembersEdgeSession(cDatabase& db, bool highest)
{
    try {
        cDatabase::Hold hold(db);
        Recordset rs = db.OpenRecordset(highest ? QStringLiteral("SELECT max(Session) FROM ZelSession")
                                                : QStringLiteral("SELECT min(Session) FROM ZelSession"));
        // An aggregate over an empty table still returns one row, holding null, so the null test
        // and not AtEnd tells that there are no sessions.
        const QVariant v = rs.ValueAt(0);
        return v.isNull() ? qint16(1) : ToInt16(v.toLongLong());
    } catch (const Error&) {
        // Callers get the same answer for a failed read as for an empty table.
        return 1;
    }
}

}  // namespace

qint16 Tabulink::HighestSectionInRoundData()
{
    try {
        cDatabase::Hold hold(db_);
        Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT max(Section) FROM RoundData"));
        const QVariant v = rs.ValueAt(0);
        // An empty RoundData also gives 1, so ClearSessionTable still writes a row for section 1.
        return v.isNull() ? qint16(1) : ToInt16(v.toLongLong());
    } catch (const Error&) {
        return 1;
    }
}

bool Tabulink::ClearSessionTable()
{
    try {
        // The delete and the new rows belong together: without the transaction, a failure halfway
        // would leave some sections with no session row.
        cDatabase::Transaction transaction(db_);
        db_.Execute(QStringLiteral("DELETE FROM ZelSession"));
        const qint16 highest = HighestSectionInRoundData();
        // The test for section > 0 ends the loop when the highest section is 32767, where the
        // increment wraps to a negative number. Section numbers without rounds get a row too:
        // sections 1 and 3 in RoundData give rows for 1, 2 and 3, each with session 1 alone.
        for (qint16 section = 1; section <= highest && section > 0; ++section)
            db_.Execute(QStringLiteral("INSERT INTO ZelSession (Section, Session, NumberOfRounds) VALUES (?, 1, ?)"),
                        {section, HighestRoundInSection(db_, section)});
        transaction.Commit();
        return true;
    } catch (const Error&) {
        return false;
    }
}

void Tabulink::SetRoundsInSectionInSession(qint16 SectionNo, qint16 SessionNo, qint16 nRounds)
{
    cDatabase::Hold hold(db_);
    cSessionTable sessions(db_, trace_);
    // The section must be selected first, or ResetSize raises. ResetSize adds the session when it
    // is missing and moves the rounds of later sessions.
    sessions.SetSectionNumber(SectionNo);
    sessions.ResetSize(SessionNo, nRounds);
}

void Tabulink::SetRoundsInSession(qint16 SessionNo, qint16 nRounds)
{
    // Round counts are kept for each section, and neither argument names one, so the call raises
    // whatever it is given.
    Q_UNUSED(SessionNo);
    Q_UNUSED(nRounds);
    throw Error(wdb::kErrorNumber, kSessionMembersSource,
                QStringLiteral("Attempt to set RoundsInSession without specifying section"));
}

qint16 Tabulink::FirstSessionInDatabase()
{
    return SessionMembersEdgeSession(db_, false);
}

qint16 Tabulink::LastSessionInDatabase()
{
    return SessionMembersEdgeSession(db_, true);
}

qint16 Tabulink::GetSessionAndRound(qint16 BmProRoundNo, qint16& ActualRoundNo)
{
    // The section comes from the object's own selection rather than an argument, so one must be
    // selected before this method or SessionNo is called.
    if (selectedSection_ < 1)
        throw Error(wdb::kErrorNumber, kSessionMembersSource,
                    QStringLiteral("Attempt to get session details without specifying section"));
    cDatabase::Hold hold(db_);
    cSessionTable sessions(db_, trace_);
    sessions.SetSectionNumber(selectedSection_);
    return sessions.GetSessionAndRound(BmProRoundNo, ActualRoundNo);
}

qint16 Tabulink::SessionNo(qint16 BmProRoundNo)
{
    // Needed only to receive the round within the session, which is dropped.
    qint16 round = 0;
    return GetSessionAndRound(BmProRoundNo, round);
}

qint16 Tabulink::BMRoundNumber(qint16 SectionNo, qint16 SessionNo, qint16 RoundNo)
{
    cDatabase::Hold hold(db_);
    cSessionTable sessions(db_, trace_);
    sessions.SetSectionNumber(SectionNo);
    return sessions.BMRoundNo(SessionNo, RoundNo);
}

// Looks for the table's first round with fewer results than boards and stores it as the round to
// update from.
void Tabulink::ResetTable(const bmTableMovement& table, qint16 SessionNo)
{
    cDatabase::Hold hold(db_);
    cSessionTable sessions(db_, trace_);
    sessions.SetSectionNumber(table.Section);
    const qint16 rounds = table.NumberOfRounds();
    // Declared outside the loop because the value at which it stops is used afterwards.
    qint16 round = 1;
    for (; round <= rounds; ++round) {
        const bmProRound& r = table.Round(round);
        const qint16 first = r.FirstBoard();
        const qint16 last = r.LastBoard();
        Recordset rs =
            db_.OpenRecordset(QStringLiteral("SELECT count(*) AS ResultsIn FROM ReceivedData WHERE Section = ? "
                                             "AND \"Table\" = ? AND Round = ? AND Board >= ? AND Board <= ?"),
                              {table.Section, table.TableNumber, sessions.BMRoundNo(SessionNo, round), first, last});
        // Boards 4 to 6 call for 6 + 1 - 4 = 3 results; two stop the search at this round.
        if (cDatabase::GetNumericField(rs, QStringLiteral("ResultsIn")) < last + 1 - first)
            break;
    }
    // Of five rounds, a stop at 1 to 4 is written. A stop at 5, or 6 when no round fell short,
    // leaves UpdateFromRound as it was. The value written is the running round, not the session's
    // own.
    if (round < rounds)
        db_.Execute(QStringLiteral("UPDATE Tables SET UpdateFromRound = ? WHERE Section = ? AND \"Table\" = ?"),
                    {sessions.BMRoundNo(SessionNo, round), table.Section, table.TableNumber});
}

}  // namespace qm
