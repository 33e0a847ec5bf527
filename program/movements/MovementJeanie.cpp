// The movement the outside movement wizard writes: one line a round, for each
// table in turn three fields of two characters (NS pair, EW pair, board set), a
// blank reading as 0.
#include "program/movements/JeanieMovement.h"
#include "program/movements/Movement.h"
#include "program/movements/MovementLines.h"

#include "program/competition/Competition.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Interaction.h"

namespace qm {

namespace {

// Loads a wizard's fixed-width text into the movement, taking the name, table count and round
// count from the source object and the pairs and board sets from the file. The file is read whole,
// the movement is reset and sized, and the fields are filled round by round before the derived
// tables are built. A failure at any stage clears the movement, and the file-level method turns it
// into a warning and a false result.
constexpr qint64 kMaxJeanieBytes = 4 * 1024 * 1024;

Error JeanieError(const QString& description)
{
    return Error(kUserError, kMovementSource, description);
}

// The two-character field at the 1-based position, which moves past it.
qint16 ReadJeanieField(const QString& line, int& position)
{
    // Both characters must exist: a field at position 3 needs a line of at least 4.
    if (line.size() < position + 1)
        throw JeanieError(QStringLiteral("Line too short in Jeanie file"));
    int value = 0;
    for (int i = 0; i < 2; ++i) {
        const QChar c = line[position - 1 + i];
        if (c != u' ' && (c < u'0' || c > u'9'))
            throw JeanieError(QStringLiteral("Jeanie file line contains non digits."));
        // A blank counts as the digit 0 in its place, so " 7" reads as 7 but "7 " reads as 70.
        value = value * 10 + (c == u' ' ? 0 : c.unicode() - u'0');
    }
    position += 2;
    return static_cast<qint16>(value);
}

}  // namespace

void cMovement::ReadJeanieBytes(const QByteArray& bytes, const JeanieMovement& source)
{
    try {
        const int tables = source.Tables();
        const int rounds = source.Rounds();
        if (tables < 2 || tables > 100)
            throw JeanieError(QStringLiteral("The movement has %1 tables; a movement needs 2 to 100.").arg(tables));
        // The upper limit keeps the count within the 16-bit field that stores it below.
        if (rounds < 1 || rounds > 32767)
            throw JeanieError(QStringLiteral("The movement has %1 rounds.").arg(rounds));
        sharedBoardsKnown_ = false;
        firstBoardNo_ = 1;
        boardsPerBox_ = RegistryBoardsPerBox();
        ClearMissingPlayers();
        boardSetPlays_.clear();
        pairsPerTeam_ = 0;
        swissFlags_ = 0;
        forcedMitchell_ = source.MitchellFlag() != 0;
        // The competition takes the movement's format once the file has read.
        const std::optional<FormatChange> change = PlanFormatChange(false, 0);
        name_ = source.Name();
        Reset(false, false, false);
        boardSetsPerRound_ = 1;
        Barometer = false;
        maxRoundsPerTable_ = static_cast<qint16>(rounds);
        tables_.assign(static_cast<size_t>(tables), TableRecord{});
        // The columns are sized before reading because the loop below sets rounds by index.
        for (TableRecord& table : tables_)
            for (OneBased<qint16>* column : {&table.NS, &table.EW, &table.BoardSet})
                column->assign(rounds);

        const QStringList lines = MovementFileLines(bytes);
        // Each round needs its own line, with six characters per table: 18 for three tables.
        // Further lines or characters are not read.
        for (int r = 1; r <= rounds; ++r) {
            if (r > lines.size())
                throw JeanieError(QStringLiteral("The Jeanie file ends before round %1.").arg(r));
            const QString& line = lines[r - 1];
            int position = 1;
            for (TableRecord& table : tables_) {
                table.NS.set(r, ReadJeanieField(line, position));
                table.EW.set(r, ReadJeanieField(line, position));
                table.BoardSet.set(r, ReadJeanieField(line, position));
            }
        }
        // Applied only after every field has been read, so a malformed line throws before the
        // competition's format is set here. No planned change means no call.
        if (change)
            Competition().SetFormat(change->individual, change->forcedMitchell, change->pairsPerTeam,
                                    change->numberOfTeams);
        // These steps come last because the rounds must be filled before anything is derived from
        // them.
        BuildBoardSetGroups(26);
        MakeBoardRangeTable();
        DeriveSkipAndArrowRounds();
    } catch (const Error& e) {
        // Clears the partly filled movement, then passes the description on as a user error from
        // this source.
        ClearAfterFailedRead();
        throw JeanieError(e.description());
    }
}

bool cMovement::ReadFromJeanieFile(const QString& fileName, const JeanieMovement& source, Prompter& prompter)
{
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(fileName, kMaxJeanieBytes);
    } catch (const Error& e) {
        ClearAfterFailedRead();
        prompter.warn(QStringLiteral("Failed to open temporary file"), e.description());
        return false;
    }
    try {
        ReadJeanieBytes(bytes, source);
    } catch (const Error& e) {
        // The movement has already been cleared by the method that threw, so only the warning
        // remains.
        prompter.warn(QStringLiteral("Read fail on temporary file"), e.description());
        return false;
    }
    return true;
}

}  // namespace qm
