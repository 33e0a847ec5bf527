// Who sits where and what was entered for them, and the club's membership list.

#include "platform/Error.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "program/foundation/Trace.h"
#include "wirelessdb/MembershipList.h"
#include "wirelessdb/Tabulink.h"

#include <array>
#include <optional>
#include <vector>

namespace qm {

namespace {

const QString kCompetitorsSource = QStringLiteral("BridgematePro");

// The default applies to a null column and also to a recordset at its end, whose values read as
// null.
qint16 CompetitorsNumber(const Recordset& rs, const QString& column, qint32 defaultValue)
{
    return ToInt16(cDatabase::GetNumericField(rs, column, defaultValue), kCompetitorsSource);
}

}  // namespace

// ---------------------------------------------------------------- competitors

bmPlayerDetails Tabulink::GetCompetitorInfo(qint16 Section, qint16 CompetitorNo, bool DuplicateNumbers, bool EW,
                                            bool Player2)
{
    // Keeps the database open across both queries. Being declared first, it is released last,
    // after the recordsets have handed their statements back.
    cDatabase::Hold hold(db_);
    bmPlayerDetails details;
    details.SectionNo = Section;
    details.CompetitorNo = CompetitorNo;
    details.SecondPlayer = Player2;
    // Stays -1 when no starting table or no entry for the seat is found, so the caller can tell
    // this from a stored 0.
    details.ClubNumber = -1;
    // Finds the lowest table where the number starts in round 1 on the given side. No row gives an
    // empty optional; a row with a null table gives 0, which the check below rejects as well.
    const auto startTable = [&](bool eastWest) {
        Recordset rs = db_.OpenRecordset(
            QStringLiteral("SELECT \"Table\" FROM RoundData WHERE Round = 1 AND Section = ? AND %1 = ? "
                           "ORDER BY \"Table\" LIMIT 1")
                .arg(eastWest ? QStringLiteral("EWPair") : QStringLiteral("NSPair")),
            {Section, CompetitorNo});
        return rs.AtEnd() ? std::optional<qint32>() : cDatabase::GetNumericField(rs, QStringLiteral("Table"), 0);
    };
    // The caller's EW counts only when both sides use the same numbers. Otherwise a number belongs
    // to one side, found by trying NS first and then EW.
    bool eastWest = DuplicateNumbers && EW;
    std::optional<qint32> table = startTable(eastWest);
    if (!table && !DuplicateNumbers) {
        eastWest = true;
        table = startTable(eastWest);
    }
    if (!table || *table <= 0)
        return details;
    // Entries are stored by seat, not by competitor: an EW pair's second player is looked up under
    // W, an NS pair's first under N.
    const QString seat = eastWest ? (Player2 ? QStringLiteral("W") : QStringLiteral("E"))
                                  : (Player2 ? QStringLiteral("S") : QStringLiteral("N"));
    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT Number, name FROM PlayerNumbers WHERE Section = ? AND "
                                                    "\"Table\" = ? AND Direction = ? ORDER BY rowid LIMIT 1"),
                                     {Section, *table, seat});
    if (!rs.AtEnd()) {
        details.ClubNumber = cDatabase::GetNumericField(rs, QStringLiteral("Number"), -1);
        details.CompetitorName = cDatabase::GetTextField(rs, QStringLiteral("name"));
    }
    return details;
}

std::vector<bmPlayerDetails> Tabulink::CompetitorList()
{
    cDatabase::Hold hold(db_);
    std::vector<bmPlayerDetails> list;
    Recordset rs = db_.OpenRecordset(
        QStringLiteral("SELECT Number, Name, Section, \"Table\", Direction FROM PlayerNumbers ORDER BY rowid"));
    for (; !rs.AtEnd(); rs.MoveNext()) {
        bmPlayerDetails details;
        // Defaults to 0 here, not -1 as in GetCompetitorInfo; the test below treats everything
        // under 1 as no number.
        details.ClubNumber = cDatabase::GetNumericField(rs, QStringLiteral("Number"), 0);
        details.CompetitorName = cDatabase::GetTextField(rs, QStringLiteral("Name")).trimmed();
        details.SectionNo = CompetitorsNumber(rs, QStringLiteral("Section"), 0);
        details.InitialTable = CompetitorsNumber(rs, QStringLiteral("Table"), 0);
        details.InitialSeat = cDatabase::GetTextField(rs, QStringLiteral("Direction")).left(1).toUpper();
        // Rows reset by ClearPlayerData have an empty name and number 0, so they drop out here. A
        // name without a number, or a number without a name, is enough to stay.
        if ((details.CompetitorName.isEmpty() && details.ClubNumber < 1) || details.InitialTable < 1)
            continue;
        // The position in "NSEW" encodes the seat: N 0, S 1, E 2, W 3. An empty seat needs its own
        // test because indexOf finds an empty string at 0.
        const int seat = QStringLiteral("NSEW").indexOf(details.InitialSeat);
        if (details.InitialSeat.isEmpty() || seat < 0)
            continue;
        Recordset pairs = db_.OpenRecordset(
            QStringLiteral("SELECT NSPair, EWPair FROM RoundData WHERE Section = ? AND \"Table\" = ? AND Round = 1"),
            {details.SectionNo, details.InitialTable});
        // Without a round 1 row for the table there is no competitor number to give the player.
        if (pairs.AtEnd())
            continue;
        // Positions 2 and 3 are the EW side and odd positions the second player, so W, at 3, is
        // the second player of the EWPair column.
        details.SittingEW = seat >= 2;
        details.SecondPlayer = seat % 2 == 1;
        details.CompetitorNo =
            CompetitorsNumber(pairs, details.SittingEW ? QStringLiteral("EWPair") : QStringLiteral("NSPair"), 0);
        if (details.CompetitorNo > 0)
            list.push_back(details);
    }
    return list;
}

// Rows are read in rowid order and each overwrites its seat's slot, so the last row for a seat
// wins, where GetCompetitorInfo takes the first.
QString Tabulink::getLoggedOnPlayerNames(qint16 Section, qint16 table)
{
    cDatabase::Hold hold(db_);
    std::array<QString, 4> names;
    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT Direction, name FROM PlayerNumbers WHERE Section = ? AND "
                                                    "\"Table\" = ? ORDER BY rowid"),
                                     {Section, table});
    for (; !rs.AtEnd(); rs.MoveNext()) {
        const QString seat = cDatabase::GetTextField(rs, QStringLiteral("Direction")).left(1).toUpper();
        const int slot = seat.isEmpty() ? -1 : QStringLiteral("NSEW").indexOf(seat);
        if (slot >= 0)
            names[static_cast<size_t>(slot)] = cDatabase::GetTextField(rs, QStringLiteral("name"));
    }
    // Empty seats keep their place, so there are at least three separators: Ann at N and Bob at W
    // give "Ann;;;Bob".
    return names[0] + u';' + names[1] + u';' + names[2] + u';' + names[3];
}

void Tabulink::ClearPlayerData(qint16 SectionNo, qint16 TableNo)
{
    cDatabase::Hold hold(db_);
    cDatabase::Transaction transaction(db_);
    // The rows are kept and only their contents reset, so a later entry for the seat can still
    // find its row.
    db_.Execute(QStringLiteral("UPDATE PlayerNumbers SET Number = '0', Name = '', Updated = 1, Processed = 0, "
                               "TimeLog = ? WHERE Section = ? AND \"Table\" = ?"),
                {cDatabase::DateTimeValue(clock_.now()), SectionNo, TableNo});
    // Without this the transaction's destructor would roll the update back.
    transaction.Commit();
}

qint16 Tabulink::GetPlayersSection(qint16 PlayerNo)
{
    cDatabase::Hold hold(db_);
    Recordset rs = db_.OpenRecordset(
        QStringLiteral("SELECT Section FROM RoundData WHERE NSPair = ? OR EWPair = ? ORDER BY rowid LIMIT 1"),
        {PlayerNo, PlayerNo});
    // Section 1 is the answer both when no movement row has the number and when the row found has
    // a null section. For a number used in several sections the lowest rowid decides.
    return rs.AtEnd() ? qint16(1) : CompetitorsNumber(rs, QStringLiteral("Section"), 1);
}

// ---------------------------------------------------------------- membership list

void Tabulink::ClearMembershipList() noexcept
{
    // The method is noexcept, so an Error escaping it would end the program. The hold sits inside
    // the try because opening the database can raise too.
    try {
        cDatabase::Hold hold(db_);
        db_.Execute(QStringLiteral("DELETE FROM PlayerNames"));
    } catch (const Error& e) {
        if (trace_)
            trace_->TraceBareLine(QStringLiteral("ClearMembershipList: ") + e.description());
    }
}

void Tabulink::AddPlayerToMembershipList(qint32 MembershipNo, const QString& PlayerName)
{
    cDatabase::Hold hold(db_);
    const QString name = PlayerName.left(18);
    bool listed = false;
    {
        // The block ends the recordset, and with it the read, before the table is written.
        Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT ID FROM PlayerNames WHERE ID = ?"), {MembershipNo});
        listed = !rs.AtEnd();
    }
    // An update leaves strID alone; an insert fills it with the number as text, so 123 is stored
    // as ID 123 and strID "123".
    if (listed)
        db_.Execute(QStringLiteral("UPDATE PlayerNames SET Name = ? WHERE ID = ?"), {name, MembershipNo});
    else
        db_.Execute(QStringLiteral("INSERT INTO PlayerNames (ID, Name, strID) VALUES (?, ?, ?)"),
                    {MembershipNo, name, QString::number(MembershipNo)});
}

std::vector<bmPlayerDetails> Tabulink::getClubMembershipList(const QString& EBUMemberListDb)
{
    std::vector<bmPlayerDetails> members;
    {
        // The block releases the session database before the separate membership file is opened
        // and searched.
        cDatabase::Hold hold(db_);
        for (Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT ID, Name FROM PlayerNames ORDER BY rowid"));
             !rs.AtEnd(); rs.MoveNext()) {
            bmPlayerDetails member;
            member.CompetitorName = cDatabase::GetTextField(rs, QStringLiteral("Name"));
            member.ClubNumber = cDatabase::GetNumericField(rs, QStringLiteral("ID"), 0);
            members.push_back(member);
        }
    }
    if (EBUMemberListDb.isEmpty())
        return members;
    // The national numbers complete the list as far as the file allows.
    try {
        MembershipFile file(EBUMemberListDb);
        // Prepared once and run again with each member's name. When several rows share a name, the
        // lowest rowid supplies the id.
        QSqlQuery byName =
            file.Prepare(QStringLiteral("SELECT id FROM PlayerNameDatabase WHERE Name = ? ORDER BY rowid LIMIT 1"));
        for (bmPlayerDetails& member : members) {
            MembershipFile::Run(byName, {member.CompetitorName});
            // A member whose name is not found keeps EBUNo as it was constructed.
            if (byName.next())
                member.EBUNo = byName.value(0).toString();
        }
    } catch (const Error& e) {
        // An error part way through ends only the number lookup: the whole list is still returned,
        // with the numbers found up to then.
        if (trace_)
            trace_->TraceBareLine(QStringLiteral("Membership numbers not read: ") + e.description());
    }
    return members;
}

}  // namespace qm
