/*
 * Holds the design of the scoring database as constant data, used in two stages. The script
 * creates the base tables of a new file; the list of entries then names the columns and further
 * tables that Tabulink::CheckDatabaseStructure makes sure of, in a fresh file as well as in an
 * older one. Two helpers turn a design type word into an SQLite column definition and test the
 * spelling of a name. Nothing here opens a database or keeps state between calls.
 */
#include "wirelessdb/Structure.h"

#include "platform/Error.h"

#include <array>

namespace qm::wdb {

namespace {

// Yes/no columns hold integers (1 or -1 yes, 0 no); text matches without regard to
// case; dates are text "yyyy-MM-dd hh:mm:ss".
const char* const kScript[] = {
    "CREATE TABLE Clients (ID INTEGER PRIMARY KEY AUTOINCREMENT, Computer TEXT COLLATE NOCASE)",
    "CREATE TABLE Settings (ShowResults INTEGER)",
    "CREATE TABLE Section (ID INTEGER, Letter TEXT COLLATE NOCASE, Tables INTEGER, "
    "Description TEXT COLLATE NOCASE, MissingPair INTEGER)",
    "CREATE TABLE Tables (Section INTEGER, \"Table\" INTEGER, ComputerID INTEGER, "
    "Status INTEGER DEFAULT 0, LogOnOff INTEGER DEFAULT 0)",
    "CREATE TABLE RoundData (Section INTEGER, \"Table\" INTEGER, Round INTEGER, NSPair INTEGER, "
    "EWPair INTEGER, LowBoard INTEGER, HighBoard INTEGER)",
    "CREATE TABLE ReceivedData (ID INTEGER PRIMARY KEY AUTOINCREMENT, Section INTEGER, \"Table\" INTEGER, "
    "Round INTEGER, Board INTEGER, PairNS INTEGER, PairEW INTEGER, Declarer INTEGER, "
    "\"NS/EW\" TEXT COLLATE NOCASE, Contract TEXT COLLATE NOCASE, Result TEXT COLLATE NOCASE, "
    "LeadCard TEXT COLLATE NOCASE, Remarks TEXT COLLATE NOCASE, DateLog TEXT, TimeLog TEXT, "
    "Processed INTEGER DEFAULT 0, Processed1 INTEGER DEFAULT 0, Processed2 INTEGER DEFAULT 0, "
    "Processed3 INTEGER DEFAULT 0, Processed4 INTEGER DEFAULT 0, Erased INTEGER DEFAULT 0, "
    "custom_bs_score INTEGER, custom_bs_declarer TEXT COLLATE NOCASE)",
    "CREATE TABLE IntermediateData (Section INTEGER, \"Table\" INTEGER, Round INTEGER, Board INTEGER)",
    "CREATE TABLE PlayerNumbers (Section INTEGER, \"Table\" INTEGER, Direction TEXT COLLATE NOCASE, "
    "Number TEXT COLLATE NOCASE, Processed INTEGER DEFAULT 0)",
};

// The order matters. The first entry must stay the version column: the check makes sure of it
// alone, reads the version, and goes on to the rest only when that is below kDesignVersion. A new
// entry therefore reaches files already at version 3 only if kDesignVersion is raised too. For a
// table the script does not create, such as PlayerNames, the entry marked true must come before
// its other columns. A size of 0 on a column entry is passed on by the check as 10.
constexpr StructureEntry kEntries[] = {
    {"Settings", "QZdbDesignVn", "Integer", 0, "0", false},
    {"Settings", "RepeatResults", "Bit", 0, "0", false},
    {"Settings", "LeadCard", "Bit", 0, "0", false},
    {"Settings", "BM2ValidateLeadCard", "Bit", 0, "0", false},
    {"Settings", "ScorePoints", "Integer", 0, "0", false},
    {"Settings", "ShowPercentage", "Bit", 0, "1", false},
    {"Settings", "MemberNumbers", "Bit", 0, "0", false},
    {"Settings", "AutoShutDownBPC", "Bit", 0, "1", false},
    {"Settings", "BM2PINcode", "Text", 4, "9153", false},
    {"Settings", "BM2ConfirmNP", "Bit", 0, "1", false},
    {"Settings", "BM2RemainingBoards", "Bit", 0, "1", false},
    {"Settings", "BM2NextSeatings", "Bit", 0, "1", false},
    {"Settings", "BM2ScoreRecap", "Bit", 0, "1", false},
    {"Settings", "BM2ScoreCorrection", "Bit", 0, "1", false},
    {"Settings", "BM2AutoBoardNumber", "Bit", 0, "1", false},
    {"Settings", "BM2ResultsOverview", "Integer", 0, "0", false},
    {"Settings", "BM2ShowPlayerNames", "Integer", 0, "0", false},
    {"Settings", "BM2Ranking", "Integer", 0, "0", false},
    {"ReceivedData", "ExternalUpdate", "Bit", 0, "0", false},
    {"PlayerNumbers", "name", "Text", 19, nullptr, false},
    {"PlayerNumbers", "Updated", "Bit", 0, "0", false},
    {"PlayerNumbers", "TimeLog", "TimeStamp", 0, nullptr, false},
    {"PlayerNames", "ID", "integer", 0, nullptr, true},
    {"PlayerNames", "Name", "Text", 18, nullptr, false},
    {"PlayerNames", "strID", "Text", 18, nullptr, false},
    {"Tables", "UpdateFromRound", "integer", 0, "0", false},
    {"Tables", "ownerGUID", "Text", 40, "Scoring program", false},
    {"RoundData", "South", "integer", 0, "0", false},
    {"RoundData", "West", "integer", 0, "0", false},
    {"RoundData", "CustomBoards", "Memo", 0, nullptr, false},
    {"RoundData", "BoxNo", "integer", 0, "0", false},
    {"RoundData", "RealNS", "integer", 0, "0", false},
    {"RoundData", "RealEW", "integer", 0, "0", false},
    {"RoundData", "RealS", "integer", 0, "0", false},
    {"RoundData", "RealW", "integer", 0, "0", false},
    {"ZelCompetitionDetails", "ForcedMitchell", "bit", 0, nullptr, true},
    {"ZelCompetitionDetails", "UniqueCompetitorNumbers", "bit", 0, "1", false},
    {"ZelCompetitionDetails", "Individual", "bit", 0, "0", false},
    {"ZelCompetitionDetails", "PairsPerTeam", "integer", 0, "0", false},
    {"ZelCompetitionDetails", "NumberOfTeams", "integer", 0, "0", false},
    {"ZelMovementInfo", "Section", "integer", 0, nullptr, true},
    {"ZelMovementInfo", "Session", "integer", 0, nullptr, false},
    {"ZelMovementInfo", "Name", "Text", 10, nullptr, false},
    {"ZelMovementInfo", "ForcedMitchell", "bit", 0, nullptr, false},
    {"ZelMovementInfo", "MissingPairs", "Text", 10, nullptr, false},
    {"ZelMovementInfo", "MissingRounds", "integer", 0, nullptr, false},
    {"ZelMovementInfo", "PairsPerTeam", "integer", 0, nullptr, false},
    {"ZelMovementInfo", "SkipRound", "integer", 0, nullptr, false},
    {"ZelMovementInfo", "ArrowRounds", "Text", 10, nullptr, false},
    {"ZelMovementInfo", "Flags", "integer", 0, nullptr, false},
    {"ZelMovementInfo", "BoardsPerSet", "integer", 0, nullptr, false},
    {"ZelMovementInfo", "SetsInStanza1", "integer", 0, nullptr, false},
    {"ZelMovementInfo", "bpsStanza2", "integer", 0, nullptr, false},
    {"ZelMovementInfo", "BoardSetGroups", "Memo", 0, "", false},
    {"ZelMovementInfo", "CompNoMap", "Memo", 0, "", false},
    {"ZelMovementInfo", "BoardSetsPerRound", "integer", 0, "1", false},
    {"ZelMovementInstructions", "Section", "integer", 0, nullptr, true},
    {"ZelMovementInstructions", "Session", "integer", 0, nullptr, false},
    {"ZelMovementInstructions", "TableNo", "integer", 0, nullptr, false},
    {"ZelMovementInstructions", "NSMovementInstructions", "memo", 0, "", false},
    {"ZelMovementInstructions", "EWMovementInstructions", "memo", 0, "", false},
    {"ZelMovementInstructions", "BoardMovementInstructions", "memo", 0, "", false},
    {"ZelMovementInstructions", "SMovementInstructions", "memo", 0, "", false},
    {"ZelMovementInstructions", "WMovementInstructions", "memo", 0, "", false},
    {"ZelSession", "Session", "integer", 0, nullptr, true},
    {"ZelSession", "Section", "integer", 0, "1", false},
    {"ZelSession", "NumberOfRounds", "integer", 0, nullptr, false},
};

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it. It
// must never be empty, since the check takes front() and then subspan(1).
std::span<const StructureEntry> StructureEntries()
{
    return kEntries;
}

// Gives one statement per element, because Qt's SQLite driver runs a single statement per exec. No
// transaction is included: BuildEmptyDatabase puts BEGIN before the list and COMMIT after it.
QStringList EmptyDatabaseScript()
{
    QStringList statements;
    for (const char* s : kScript)
        statements << QString::fromLatin1(s);
    return statements;
}

// Case and outer spaces are ignored because the entries spell the words both ways: "Memo" and
// "memo" both give TEXT COLLATE NOCASE. The text size has no part in the result.
QString ColumnDefinition(const QString& type)
{
    const QString t = type.trimmed();
    if (t.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("Memo"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("TEXT COLLATE NOCASE");
    // A yes/no column becomes a plain integer, so a Bit default of "1" in the entries means yes.
    if (t.compare(QLatin1String("Bit"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("Integer"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("INTEGER");
    // Dates get no NOCASE, unlike other text. Written as "yyyy-MM-dd hh:mm:ss" they sort by time
    // when compared as text.
    if (t.compare(QLatin1String("TimeStamp"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("TEXT");
    // The message quotes the word as it was passed in, before trimming.
    throw Error(kUserError, QStringLiteral("cDatabase"), QStringLiteral("Unknown column type %1").arg(type));
}

// Accepts "BM2Ranking" and "_x", but not "2nd" (leading digit), "NS/EW" (slash) or an empty name.
// It does not look for SQL keywords: "Table" passes, and still needs its double quotes in a
// statement.
bool IsPlainName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        // The ranges are ASCII only, so an accented letter, or either half of a surrogate pair,
        // fails the test.
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        // A digit counts only from the second character on, hence the test on i.
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

}  // namespace qm::wdb
