// The terminals' options (the one row of Settings) and the neutral competition and
// movement rows that PrimeZelTables rebuilds from RoundData.

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "wirelessdb/Tabulink.h"

namespace qm {

namespace {

// Reads and writes the terminal options in Settings, and rebuilds the competition, movement and
// session rows from RoundData. The typed setters all end in setOption, which checks the column
// name against the table before it updates; GetSettings reads the same columns back and tolerates
// absent ones. PrimeZelTables works separately, inside one transaction: it measures RoundData
// first, then replaces the rows that depend on those figures.
const QString kTerminalSettingsSource = QStringLiteral("BridgematePro");

}  // namespace

void Tabulink::setOption(const QString& FieldName, const QVariant& NewValue)
{
    // Keeps the file open across both the column lookup and the update.
    cDatabase::Hold hold(db_);
    // Only a column of Settings may be named: the name goes into the statement.
    const QStringList columns = db_.ColumnNames(QStringLiteral("Settings"));
    qsizetype found = -1;
    for (qsizetype i = 0; i < columns.size() && found < 0; ++i) {
        if (columns.at(i).compare(FieldName, Qt::CaseInsensitive) == 0)
            found = i;
    }
    // An SQL parameter can stand for a value but not for a column, so the name must match a real
    // one, in any letter case. The statement then uses the table's own spelling, while the value
    // is bound.
    if (found < 0)
        throw Error(wdb::kErrorNumber, kTerminalSettingsSource, QStringLiteral("Unknown setting ") + FieldName);
    // There is no WHERE clause, so with no row in Settings the update changes nothing and raises
    // nothing.
    db_.Execute(QStringLiteral("UPDATE Settings SET \"%1\" = ?").arg(columns.at(found)), {NewValue});
}

void Tabulink::SetBooleanOption(const QString& FieldName, bool NewValue)
{
    SetIntegerOption(FieldName, NewValue ? 1 : 0);
}

void Tabulink::SetIntegerOption(const QString& FieldName, qint16 NewValue)
{
    setOption(FieldName, NewValue);
}

void Tabulink::SetStringOption(const QString& FieldName, const QString& NewValue)
{
    setOption(FieldName, NewValue);
}

bmSettings Tabulink::GetSettings()
{
    bmSettings settings;
    cDatabase::Hold hold(db_);
    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT * FROM Settings"));
    // Without a row the initial values of bmSettings are returned, all false; the defaults below
    // apply only once a row exists.
    if (rs.AtEnd())
        return settings;
    // Looks for the column before reading it, so a file whose Settings table lacks an option
    // yields that option's default.
    const auto flag = [&rs](const char* column, bool defaultValue) {
        const QString name = QString::fromLatin1(column);
        return rs.IndexOf(name) < 0 ? defaultValue : cDatabase::GetBooleanField(rs, name, defaultValue);
    };
    settings.ShowResults = flag("ShowResults", true);
    settings.RepeatResults = flag("RepeatResults", false);
    settings.LeadCard = flag("LeadCard", false);
    settings.ShowPercentage = flag("ShowPercentage", true);
    settings.BM2PINcode = rs.IndexOf(QStringLiteral("BM2PINcode")) < 0
                              ? QString()
                              : cDatabase::GetTextField(rs, QStringLiteral("BM2PINcode"));
    settings.BM2ConfirmNP = flag("BM2ConfirmNP", false);
    settings.BM2ScoreRecap = flag("BM2ScoreRecap", false);
    settings.BM2Ranking = flag("BM2Ranking", true);
    return settings;
}

qint16 Tabulink::PrimeZelTables(bool Individual, bool Teams)
{
    Q_UNUSED(Teams);  // the terminals know no team events
    cDatabase::Transaction transaction(db_);
    qint16 rounds = 12;
    qint16 sections = 1;
    {
        // An aggregate query gives one row even for an empty table, with nulls in it; the null
        // checks then keep 12 rounds and 1 section.
        Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT max(Round), max(Section) FROM RoundData"));
        if (!rs.ValueAt(0).isNull())
            rounds = ToInt16(rs.ValueAt(0).toLongLong());
        if (!rs.ValueAt(1).isNull())
            sections = ToInt16(rs.ValueAt(1).toLongLong());
    }
    db_.Execute(QStringLiteral("DELETE FROM ZelCompetitionDetails"));
    db_.Execute(QStringLiteral("INSERT INTO ZelCompetitionDetails (ForcedMitchell, UniqueCompetitorNumbers, "
                               "Individual, PairsPerTeam, NumberOfTeams) VALUES (0, 1, ?, 0, 0)"),
                {Individual ? -1 : 0});
    db_.Execute(QStringLiteral("DELETE FROM ZelMovementInfo"));
    // The test for above 0 ends the loop if sections is 32767, where the increment would wrap to a
    // negative number.
    for (qint16 section = 1; section <= sections && section > 0; ++section) {
        qint16 boardsPerSet = 2;
        {
            Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT LowBoard, HighBoard FROM RoundData WHERE "
                                                            "Section = ? AND \"Table\" = 1 AND Round = 1"),
                                             {section});
            if (!rs.AtEnd()) {
                // Both ends count: boards 5 to 8 give 8 + 1 - 5 = 4. A reversed range gives less
                // than 1 and leaves the default of 2.
                const qint32 size = cDatabase::GetNumericField(rs, QStringLiteral("HighBoard"), 0) + 1
                                    - cDatabase::GetNumericField(rs, QStringLiteral("LowBoard"), 0);
                if (size >= 1)
                    boardsPerSet = ToInt16(size);
            }
        }
        db_.Execute(QStringLiteral("INSERT INTO ZelMovementInfo (Section, Session, Name, ForcedMitchell, MissingPairs, "
                                   "PairsPerTeam, SkipRound, ArrowRounds, Flags, BoardsPerSet, SetsInStanza1, "
                                   "bpsStanza2, BoardSetGroups, CompNoMap, BoardSetsPerRound) "
                                   "VALUES (?, 1, 'Unknown movement', 0, '', 0, 0, '', 2, ?, 0, 0, '', '', 1)"),
                    {section, boardsPerSet});
    }
    // A failure is reported by the return value, so it is turned into an error here to leave
    // before the commit.
    if (!ClearSessionTable())
        throw Error(wdb::kErrorNumber, kTerminalSettingsSource, QStringLiteral("Failed to clear the session table"));
    db_.Execute(QStringLiteral("INSERT INTO ZelSession (Session, NumberOfRounds) VALUES (1, ?)"), {rounds});
    transaction.Commit();
    return sections;
}

}  // namespace qm
