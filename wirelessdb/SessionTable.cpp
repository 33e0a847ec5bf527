/*
 * Converts between a session's own rounds and the section's running rounds, and keeps both in step
 * when a session changes size. SetSectionNumber comes first: it loads the ZelSession rows and adds
 * up their round counts to find where each session starts. Lookups by session number go through
 * findSession, which can also write a size for a session that has 0 rounds or append a new
 * session. ResetSize changes the stored rounds first and then corrects the loaded records to
 * match.
 */
#include "wirelessdb/SessionTable.h"

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/foundation/Trace.h"
#include "wirelessdb/Database.h"

namespace qm {

namespace {

const QString kSessionTableSource = QStringLiteral("cSessionTable");

// The tables whose rows carry a section's running round.
const char* const kSessionTableRoundTables[] = {"RoundData", "ReceivedData", "IntermediateData"};

}  // namespace

cSessionTable::cSessionTable(cDatabase& db, const Trace* trace) : db_(db), trace_(trace) {}

void cSessionTable::traceLine(const QString& text) const
{
    if (trace_)
        trace_->TraceBareLine(text);
}

void cSessionTable::SetSectionNumber(qint16 SectionNo)
{
    section_ = SectionNo;
    records_.clear();
    try {
        cDatabase::Hold hold(db_);
        Recordset rs = db_.OpenRecordset(
            QStringLiteral("SELECT Session, NumberOfRounds FROM ZelSession WHERE Section = ? ORDER BY Session"),
            {SectionNo});
        qint16 running = 1;
        for (; !rs.AtEnd(); rs.MoveNext()) {
            const QVariant session = rs.ValueAt(0);
            const QVariant rounds = rs.ValueAt(1);
            // Raised into the handler below: one null discards all the rows, since each later
            // start depends on the counts before it.
            if (session.isNull() || rounds.isNull())
                throw Error::Runtime(err::TypeMismatch, kSessionTableSource);
            SessionRecord r;
            r.session = ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("Session")), kSessionTableSource);
            r.rounds = ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("NumberOfRounds")), kSessionTableSource);
            // Sessions of 5 and 4 rounds start at 1 and 6, and leave running at 10.
            r.firstRound = running;
            records_.append(r);
            running = Add16(running, r.rounds, kSessionTableSource);
        }
    } catch (const Error&) {
        traceLine(QStringLiteral("ZelSession table not found or empty"));
        // Rows read before the failure are dropped as well, so a half-loaded list is not used.
        records_.clear();
    }
    // Keeps at least one record after every load, which findSession relies on when it answers
    // position 0 for an unknown session.
    if (records_.isEmpty())
        records_.append(SessionRecord{1, 1, 0});
}

qint16 cSessionTable::GetSessionAndRound(qint16 BMRoundNo, qint16& RoundWithinSession) const
{
    // With sessions starting at 1 and 6, running round 8 passes both records and gives session 2,
    // round 8 - 6 + 1 = 3. A round before the first start, such as 0, is returned unchanged as
    // session 1. When a session of 0 rounds shares its start with the next one, the later session
    // wins.
    qint16 session = 1;
    RoundWithinSession = BMRoundNo;
    for (const SessionRecord& r : records_) {
        if (r.firstRound > BMRoundNo)
            break;
        session = r.session;
        RoundWithinSession = static_cast<qint16>(BMRoundNo - r.firstRound + 1);
    }
    return session;
}

qint16 cSessionTable::SessionNo(qint16 BMRoundNo) const
{
    qint16 round = 0;
    return GetSessionAndRound(BMRoundNo, round);
}

qint16 cSessionTable::roundsUpToData(qint16 firstRound)
{
    // With 9 as the highest round, a session starting at 6 gets 4 rounds. One starting at 12 would
    // get -2, which becomes 0.
    const int rounds = HighestRoundInSection(db_, section_) - firstRound + 1;
    return static_cast<qint16>(qMax(0, rounds));
}

qsizetype cSessionTable::findSession(qint16 SessionNo, bool create, qint16 rounds)
{
    // The section is 0 until SetSectionNumber is called.
    if (section_ < 1)
        throw Error(wdb::kErrorNumber, kSessionTableSource,
                    QStringLiteral("Attempt to use session table without selecting section."));
    qint16 running = 1;
    for (qsizetype i = 0; i < records_.size(); ++i) {
        SessionRecord& r = records_[i];
        if (r.session == SessionNo) {
            // A count of 0 is taken as a size not yet known, so even a plain lookup can write to
            // ZelSession here.
            if (r.rounds == 0) {
                const qint16 size = rounds != 0 ? rounds : roundsUpToData(running);
                writeSessionRow(SessionNo, size);
                // The last session can grow without moving any other.
                if (i == records_.size() - 1)
                    r.rounds = size;
            }
            return i;
        }
        running = Add16(running, r.rounds, kSessionTableSource);
    }
    if (!create) {
        traceLine(QStringLiteral("Attempt to find session (%1) not specified in ZelSession table").arg(SessionNo));
        // Position 0 is the first record, so an unknown session is answered with that session's
        // rounds.
        return 0;
    }
    // After the loop, running is one past the last session's final round, which is where the new
    // session starts.
    const qint16 size = rounds != 0 ? rounds : roundsUpToData(running);
    writeSessionRow(SessionNo, size);
    records_.append(SessionRecord{SessionNo, running, size});
    return records_.size() - 1;
}

// The reference points into records_, so it must not be held across a call that can append a
// session.
const cSessionTable::SessionRecord& cSessionTable::record(qint16 SessionNo)
{
    return records_.at(findSession(SessionNo, false, 0));
}

void cSessionTable::writeSessionRow(qint16 SessionNo, qint16 rounds)
{
    cDatabase::Hold hold(db_);
    bool exists = false;
    {
        Recordset rs = db_.OpenRecordset(
            QStringLiteral("SELECT Session FROM ZelSession WHERE Section = ? AND Session = ?"), {section_, SessionNo});
        // The row is looked up first because the record in memory may be the stand-by one made for
        // a section without rows.
        exists = !rs.AtEnd();
    }
    if (exists)
        db_.Execute(QStringLiteral("UPDATE ZelSession SET NumberOfRounds = ? WHERE Section = ? AND Session = ?"),
                    {rounds, section_, SessionNo});
    else
        db_.Execute(QStringLiteral("INSERT INTO ZelSession (Section, Session, NumberOfRounds) VALUES (?, ?, ?)"),
                    {section_, SessionNo, rounds});
}

qint16 cSessionTable::FirstRound(qint16 SessionNo)
{
    return record(SessionNo).firstRound;
}

qint16 cSessionTable::LastRound(qint16 SessionNo)
{
    const SessionRecord& r = record(SessionNo);
    // A session of 0 rounds ends one before it starts: a start of 6 gives 5.
    return static_cast<qint16>(r.firstRound + r.rounds - 1);
}

qint16 cSessionTable::BMRoundNo(qint16 SessionNo, qint16 RoundNo)
{
    // Round 3 of a session that starts at 6 is running round 6 + 3 - 1 = 8. The round is not
    // checked against the session's size.
    return Sub16(Add16(FirstRound(SessionNo), RoundNo, kSessionTableSource), 1, kSessionTableSource);
}

qint16 cSessionTable::RoundWithinSession(qint16 SessionNo, qint16 BMRoundNo)
{
    // The reverse of BMRoundNo: 8 + 1 - 6 = 3. A running round before the session gives 0 or less.
    return Sub16(Add16(BMRoundNo, 1, kSessionTableSource), FirstRound(SessionNo), kSessionTableSource);
}

void cSessionTable::makeSureSessionExists(qint16 SessionNo, qint16 RoundsInSession)
{
    findSession(SessionNo, true, RoundsInSession);
}

void cSessionTable::ResetSize(qint16 SessionNo, qint16 NewSize)
{
    // Opened before findSession, which may already write the session's row.
    cDatabase::Transaction transaction(db_);
    const qsizetype position = findSession(SessionNo, true, NewSize);
    const SessionRecord current = records_.at(position);
    // findSession gives a new session, or a last one with 0 rounds, its size at once, so there is
    // often nothing left to move.
    if (current.rounds == NewSize) {
        transaction.Commit();
        return;
    }
    const qint32 first = current.firstRound;
    const qint32 old = current.rounds;
    // Cutting a session that starts at 6 from 4 rounds to 2 deletes rounds 8 and 9. This must
    // precede the shift, which brings the next session's round 10 down to 8, into the range
    // deleted here.
    if (old > NewSize) {
        for (const char* table : kSessionTableRoundTables)
            db_.Execute(QStringLiteral("DELETE FROM %1 WHERE Section = ? AND Round >= ? AND Round < ?")
                            .arg(QLatin1String(table)),
                        {section_, first + NewSize, first + old});
    }
    // Negative when the session shrinks. Growing from 4 rounds to 6 gives 2, and round 10 becomes
    // 12.
    const qint32 shift = NewSize - old;
    // The limit is the session's old end, so its own remaining rounds stay where they are.
    for (const char* table : kSessionTableRoundTables)
        db_.Execute(QStringLiteral("UPDATE %1 SET Round = Round + ? WHERE Section = ? AND Round >= ?")
                        .arg(QLatin1String(table)),
                    {shift, section_, first + old});
    writeSessionRow(SessionNo, NewSize);
    transaction.Commit();
    // The records change only after the commit, so a failed write does not shift the starts held
    // in memory.
    records_[position].rounds = NewSize;
    for (qsizetype i = position + 1; i < records_.size(); ++i)
        records_[i].firstRound = static_cast<qint16>(records_[i].firstRound + shift);
}

qint16 cSessionTable::NumberOfSections()
{
    // Asks the whole table rather than the loaded records, so no section need be selected.
    cDatabase::Hold hold(db_);
    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT max(Section) FROM ZelSession"));
    const QVariant highest = rs.ValueAt(0);
    if (highest.isNull())
        throw Error::Runtime(err::TypeMismatch, kSessionTableSource);
    return ToInt16(highest.toLongLong(), kSessionTableSource);
}

}  // namespace qm
