// The progress of a session from the movement rows and the results in: the state tree
// of the progress window, and the round queries of one table.

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Trace.h"
#include "wirelessdb/SessionTable.h"
#include "wirelessdb/Tabulink.h"

#include <optional>
#include <vector>

namespace qm {

namespace {

// Builds the played and unplayed picture of a session by setting the movement rows of RoundData
// against the results in ReceivedData. The state tree is made in two passes: the movement lays out
// tables and rounds, then the results are marked on it, matched by table name. The round queries
// work on one table and count rounds in two ways, running through the whole movement or from the
// first round of a session, with the session bounds taken from cSessionTable. Rows are read in a
// fixed order that the loops rely on.
const QString kRoundProgressSource = QStringLiteral("BridgematePro");

qint16 RoundProgressNumber(const Recordset& rs, const QString& column, qint32 defaultValue)
{
    return ToInt16(cDatabase::GetNumericField(rs, column, defaultValue), kRoundProgressSource);
}

// A number of the row that must hold a value.
qint16 RoundProgressRequired(const Recordset& rs, const QString& column)
{
    // Null is turned away before the read, whose default of 0 must not stand in for a movement
    // value. A stored 0 passes, and GetRoundInfo takes it as an empty seat when it is a pair
    // number.
    if (rs.Value(column).isNull())
        throw Error::Runtime(err::TypeMismatch, kRoundProgressSource);
    return RoundProgressNumber(rs, column, 0);
}

// The name a table has in the state tree.
QString RoundProgressTableName(qint16 section, qint16 table, bool multiSection)
{
    // The name comes from the same setSectionAndTable call that named the tables in
    // getCompetitionState, so a result finds its table by an equal name. Both sides must pass the
    // same multi-section flag.
    bmTableState named;
    named.setSectionAndTable(section, table, multiSection);
    return named.tableName();
}

}  // namespace

// ---------------------------------------------------------------- state tree

bmCompState Tabulink::getCompetitionState()
{
    bmCompState state;
    cDatabase::Hold hold(db_);
    const bool individual = db_.isIndividual();
    try {
        {
            Recordset top =
                db_.OpenRecordset(QStringLiteral("SELECT Section FROM RoundData ORDER BY Section DESC LIMIT 1"));
            // The highest section number decides, not the number of sections: sections 1 and 3
            // give 3 >= 2, and so does a movement holding section 2 alone.
            state.isMultiSection = cDatabase::GetNumericField(top, QStringLiteral("Section"), 1) >= 2;
        }
        Recordset rs = db_.OpenRecordset(
            QStringLiteral("SELECT Section, \"Table\", Round, NSPair, EWPair, South, West, LowBoard, HighBoard "
                           "FROM RoundData ORDER BY Section, \"Table\", Round"));
        // Points at the table added last. It is fetched again after each addTable, and comparing
        // with it alone is enough because the query keeps the rows of one table together; in
        // another order a table could be added twice.
        bmTableState* current = nullptr;
        for (; !rs.AtEnd(); rs.MoveNext()) {
            const qint16 section = RoundProgressNumber(rs, QStringLiteral("Section"), 1);
            const qint16 table = RoundProgressNumber(rs, QStringLiteral("Table"), 1);
            const qint16 round = RoundProgressNumber(rs, QStringLiteral("Round"), 1);
            // One empty side is enough for a sit-out. An individual movement has four separate
            // players, so South and West count there as well.
            bool sitOut = RoundProgressNumber(rs, QStringLiteral("NSPair"), 0) == 0
                          || RoundProgressNumber(rs, QStringLiteral("EWPair"), 0) == 0;
            if (individual) {
                sitOut = sitOut || RoundProgressNumber(rs, QStringLiteral("South"), 0) == 0
                         || RoundProgressNumber(rs, QStringLiteral("West"), 0) == 0;
            }
            bmTableState next;
            next.setSectionAndTable(section, table, state.isMultiSection);
            if (current == nullptr || current->tableName() != next.tableName()) {
                state.addTable(next);
                // Tables are numbered from 1 here, so the count is the index of the newest one.
                current = &state.table(state.tableCount());
            }
            current->addRoundData(round, RoundProgressNumber(rs, QStringLiteral("LowBoard"), 1),
                                  RoundProgressNumber(rs, QStringLiteral("HighBoard"), 1));
            if (sitOut)
                current->noteSitOut(round);
        }
        rs.Close();
        // Runs after the tree is complete, since results can be marked only on tables already
        // there. Being inside the try, an error here still leaves the tables and rounds read so
        // far in the returned state.
        updateCompetitionState(state);
    } catch (const Error& e) {
        // The progress window shows what could be read.
        if (trace_)
            trace_->TraceBareLine(QStringLiteral("Competition state incomplete: ") + e.description());
    }
    return state;
}

void Tabulink::updateCompetitionState(bmCompState& cState)
{
    cDatabase::Hold hold(db_);
    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT Section, \"Table\", Round, Board FROM ReceivedData"));
    for (; !rs.AtEnd(); rs.MoveNext()) {
        const qint16 section = RoundProgressNumber(rs, QStringLiteral("Section"), 1);
        // A row no terminal could have sent for a lettered section names no table.
        if (cState.isMultiSection && (section < 1 || section > 26))
            continue;
        const qint16 table = RoundProgressNumber(rs, QStringLiteral("Table"), 1);
        bmTableState* found = cState.findTableByName(RoundProgressTableName(section, table, cState.isMultiSection));
        // A result for a table that the movement does not have is passed over.
        if (found != nullptr) {
            found->markAsPlayed(RoundProgressNumber(rs, QStringLiteral("Round"), 1),
                                RoundProgressNumber(rs, QStringLiteral("Board"), 0));
        }
    }
}

// ---------------------------------------------------------------- round queries

std::vector<bmProRound> Tabulink::GetRoundInfo(qint16 Section, qint16 TableNo)
{
    cDatabase::Hold hold(db_);
    const bool individual = db_.isIndividual();
    cSessionTable sessions(db_, trace_);
    sessions.SetSectionNumber(Section);
    // The descending order puts the highest round first, so the vector gets its full size from the
    // first row and later rows fit in it.
    Recordset rs = db_.OpenRecordset(
        QStringLiteral("SELECT * FROM RoundData WHERE \"Table\" = ? AND Section = ? ORDER BY Round DESC"),
        {TableNo, Section});
    std::vector<bmProRound> rounds;
    if (rs.AtEnd())
        return rounds;
    const qint16 highest = RoundProgressRequired(rs, QStringLiteral("Round"));
    if (highest < 1)
        throw Error::Runtime(err::SubscriptOutOfRange, kRoundProgressSource);
    // Entry n - 1 holds running round n. With rows for rounds 5, 4 and 2 there are five entries,
    // and those for 3 and 1 stay as constructed.
    rounds.resize(static_cast<size_t>(highest));
    std::optional<bmSectionInfo> missing;  // read at the first empty seat
    for (; !rs.AtEnd(); rs.MoveNext()) {
        const qint16 running = RoundProgressRequired(rs, QStringLiteral("Round"));
        // The check on the highest round does not cover the lower ones: a later row with round 0
        // would give index -1.
        if (running < 1)
            throw Error::Runtime(err::SubscriptOutOfRange, kRoundProgressSource);
        bmProRound& record = rounds[static_cast<size_t>(running - 1)];
        qint16 ns = RoundProgressRequired(rs, QStringLiteral("NSPair"));
        qint16 ew = RoundProgressRequired(rs, QStringLiteral("EWPair"));
        qint16 south = RoundProgressNumber(rs, QStringLiteral("South"), 0);
        qint16 west = RoundProgressNumber(rs, QStringLiteral("West"), 0);
        if (ns == 0 || ew == 0 || (individual && (south == 0 || west == 0))) {
            // The optional is filled even if the section has no row in ZelMovementInfo, so the
            // lookup runs at most once per call.
            if (!missing)
                missing = missingPairsOf(Section, individual);
            if (!missing->MissingPairsString().isEmpty()) {
                // A number already in the seat is kept; for a 0 the number in the matching Real
                // column goes through CheckMissing, with the flag telling the East-West side. If
                // the section lists no missing pairs, the zeros stay.
                const auto seated = [&](qint16 number, const QString& real, bool eastWest) {
                    return number != 0 ? number : missing->CheckMissing(RoundProgressNumber(rs, real, 0), eastWest);
                };
                ns = seated(ns, QStringLiteral("RealNS"), false);
                ew = seated(ew, QStringLiteral("RealEW"), true);
                if (individual) {
                    south = seated(south, QStringLiteral("RealS"), false);
                    west = seated(west, QStringLiteral("RealW"), true);
                }
            }
        }
        record.m_bmProRound = running;
        record.Session = sessions.GetSessionAndRound(running, record.RoundNo);
        record.NSPair = ns;
        record.EWPair = ew;
        record.SouthPlayer = south;
        record.WestPlayer = west;
        const QString custom = cDatabase::GetTextField(rs, QStringLiteral("CustomBoards")).trimmed();
        // A custom board list takes precedence; LowBoard and HighBoard are read only when it is
        // blank.
        if (!custom.isEmpty()) {
            record.SetBoardList(custom);
        } else {
            record.SetFirstBoard(RoundProgressNumber(rs, QStringLiteral("LowBoard"), 0));
            record.SetLastBoard(RoundProgressNumber(rs, QStringLiteral("HighBoard"), 0));
        }
    }
    return rounds;
}

bmSectionInfo Tabulink::missingPairsOf(qint16 Section, bool individual)
{
    bmSectionInfo info;
    info.SetSectionNo(Section);
    Recordset rs = db_.OpenRecordset(
        QStringLiteral("SELECT ForcedMitchell, MissingPairs FROM ZelMovementInfo WHERE Section = ? AND Session = 1"),
        {Section});
    if (!rs.AtEnd()) {
        info.SetForcedMitchell(cDatabase::GetBooleanField(rs, QStringLiteral("ForcedMitchell"), false));
        info.SetMissingPairsString(cDatabase::GetTextField(rs, QStringLiteral("MissingPairs")));
        info.Individual = individual;
    }
    return info;
}

// After the filter a position no longer gives the running round: if rounds 1 to 5 belong to
// another session, round 6 moves from index 5 to 0. Use m_bmProRound for the number.
std::vector<bmProRound> Tabulink::GetRoundInfoEx(qint16 Section, qint16 SessionNo, qint16 TableNo)
{
    std::vector<bmProRound> rounds = GetRoundInfo(Section, TableNo);
    std::erase_if(rounds, [SessionNo](const bmProRound& round) { return round.Session != SessionNo; });
    return rounds;
}

// Round is always selected, ahead of the given columns, which become part of the SQL text and must
// be written as SQL names. A SessionNo of 0 or less selects the whole movement and leaves
// firstRound at 1.
Recordset Tabulink::sessionRoundRows(const QString& columns, qint16 Section, qint16 table, qint16 SessionNo,
                                     qint16& firstRound)
{
    cSessionTable sessions(db_, trace_);
    sessions.SetSectionNumber(Section);
    QString sql = QStringLiteral("SELECT Round, ") + columns
                  + QStringLiteral(" FROM RoundData WHERE Section = ? AND \"Table\" = ?");
    QVariantList values{Section, table};
    firstRound = 1;
    if (SessionNo > 0) {
        firstRound = sessions.FirstRound(SessionNo);
        sql += QStringLiteral(" AND Round >= ? AND Round <= ?");
        values << firstRound << sessions.LastRound(SessionNo);
    }
    return db_.OpenRecordset(sql + QStringLiteral(" ORDER BY Round ASC"), values);
}

// Gives the first round with at least one board lacking a result, counted from the start of the
// session, or 0 if there is none.
qint16 Tabulink::FirstIncompleteRound(qint16 Section, qint16 table, qint16 SessionNo)
{
    cDatabase::Hold hold(db_);
    qint16 first = 1;
    Recordset rs =
        sessionRoundRows(QStringLiteral("CustomBoards, LowBoard, HighBoard"), Section, table, SessionNo, first);
    for (; !rs.AtEnd(); rs.MoveNext()) {
        const qint16 running = RoundProgressRequired(rs, QStringLiteral("Round"));
        // With a session starting at running round 6, running round 8 gives 8 + 1 - 6 = 3.
        const qint16 answer = Sub16(Add16(running, 1, kRoundProgressSource), first, kRoundProgressSource);
        cIntegerList boards;
        boards.SetTo(cDatabase::GetTextField(rs, QStringLiteral("CustomBoards")).trimmed());
        if (boards.IsEmpty()) {
            boards.AddAllIntegersBetween(RoundProgressNumber(rs, QStringLiteral("LowBoard"), 0),
                                         RoundProgressNumber(rs, QStringLiteral("HighBoard"), 0));
        }
        for (qint16 board : boards.items()) {
            if (!ResultReceivedFor(Section, table, running, board))
                return answer;
        }
    }
    return 0;
}

// Unlike FirstIncompleteRound, one result is enough to pass a round: with boards 1 to 3 and a
// result for board 1, that round is incomplete but not unscored. The answer is counted the same
// way, and 0 means no such round.
qint16 Tabulink::FirstUnscoredRound(qint16 Section, qint16 table, qint16 SessionNo)
{
    cDatabase::Hold hold(db_);
    qint16 first = 1;
    Recordset rs = sessionRoundRows(QStringLiteral("LowBoard, HighBoard"), Section, table, SessionNo, first);
    for (; !rs.AtEnd(); rs.MoveNext()) {
        const qint16 running = RoundProgressRequired(rs, QStringLiteral("Round"));
        const qint16 low = RoundProgressRequired(rs, QStringLiteral("LowBoard"));
        const qint16 high = RoundProgressRequired(rs, QStringLiteral("HighBoard"));
        bool scored = false;
        // The counter is wider than the board numbers, so a high of 32767 still ends the loop. If
        // low is above high, nothing is looked up and the round counts as unscored.
        for (qint32 board = low; board <= high && !scored; ++board)
            scored = ResultReceivedFor(Section, table, running, static_cast<qint16>(board));
        if (!scored)
            return Sub16(Add16(running, 1, kRoundProgressSource), first, kRoundProgressSource);
    }
    return 0;
}

}  // namespace qm
