#include "program/wireless/Seatmock.h"

#include "program/competition/Competition.h"
#include "program/competition/CompetitorID.h"
#include "program/foundation/Archive.h"
#include "program/foundation/CompetitionDate.h"
#include "program/foundation/SetAside.h"
#include "program/foundation/SharedFolder.h"
#include "program/movements/Movement.h"
#include "platform/Files.h"
#include "program/wireless/SharedFolderFile.h"
#include "wirelessdb/Tabulink.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>

namespace qm {
namespace {

// The competitor the movement file leaves out: the first missing one of the session,
// by its number within section 1 and its side (kept only where sides count apart).
struct SeatmockExcluded {
    int number = 0;
    bool directional = false;
    bool ew = false;

    bool Excludes(int pair, bool ewSide) const { return pair == number && (!directional || ew == ewSide); }
};

SeatmockExcluded SeatmockExcludedOf(const cCompetition& competition, int session)
{
    SeatmockExcluded excluded;
    const std::vector<cCompetitorID> missing = competition.AllMissingCompetitors(session);
    if (missing.empty())
        return excluded;
    int section = 0;
    int number = 0;
    competition.SplitOutSectionAndNumber(missing.front().SectionAndNumber(), session, section, number);
    if (section == 1) {
        excluded.number = number;
        excluded.directional = missing.front().Directional();
        excluded.ew = missing.front().EW();
    }
    return excluded;
}

// A seat's competitor as a number within section 1; 0 for an empty or missing seat.
qint16 SeatmockPairNumber(const cCompetition& competition, int session, int competitor)
{
    if (competitor < 1)
        return 0;
    int section = 0;
    int number = 0;
    competition.SplitOutSectionAndNumber(competitor, session, section, number);
    return static_cast<qint16>(number);
}

}  // namespace

SeatmockMovement SeatmockMovementOf(const cCompetition& competition, int session)
{
    SeatmockMovement file;
    const auto* movement = dynamic_cast<const cMovement*>(competition.GetMovement(1, session).get());
    if (!movement || !movement->IsFullMovement())
        return file;
    file.tableCount = static_cast<qint16>(movement->MaxTableNo());
    file.roundCount = static_cast<qint16>(movement->MaxRoundsPerTable());
    const SeatmockExcluded excluded = SeatmockExcludedOf(competition, session);
    for (int table = 1; table <= file.tableCount; ++table) {
        const int rounds = std::min<int>(file.roundCount, movement->RoundsAtTable(table));
        for (int round = 1; round <= rounds; ++round) {
            SeatmockTableRound record;
            record.table = table;
            record.round = round;
            record.ns = SeatmockPairNumber(competition, session, movement->NSAtTable(table, round, false));
            record.ew = SeatmockPairNumber(competition, session, movement->EWAtTable(table, round, false));
            // A side without a pair (empty, or a missing competitor of any section) has
            // nothing for a terminal to play.
            if (record.ns == 0 || record.ew == 0 || excluded.Excludes(record.ns, false)
                || excluded.Excludes(record.ew, true))
                continue;
            record.boards = movement->BoardsAtTable(table, round);
            file.tableRounds.push_back(std::move(record));
        }
    }
    return file;
}

QByteArray SeatmockInfoBytes(const SeatmockMovement& movement)
{
    BinaryWriter out;
    out.writeI16(0);
    out.writeI16(2);
    out.writeI16(1);
    out.writeI16(movement.tableCount);
    out.writeI16(movement.roundCount);
    for (const SeatmockTableRound& record : movement.tableRounds) {
        ArchiveString(out, record.boards.ToString());
        out.writeI16(record.ns);
        out.writeI16(record.ew);
    }
    return out.take();
}

SeatmockMovement ReadSeatmockInfo(const QByteArray& bytes)
{
    BinaryReader in(bytes);
    SeatmockMovement movement;
    in.readI16();  // marker
    in.readI16();  // format version
    const qint16 sections = in.readI16();
    if (sections < 1)
        return movement;
    movement.tableCount = in.readI16();
    movement.roundCount = in.readI16();
    while (!in.atEnd()) {
        SeatmockTableRound record;
        record.boards.SetTo(RestoreString(in));
        record.ns = in.readI16();
        record.ew = in.readI16();
        movement.tableRounds.push_back(std::move(record));
    }
    return movement;
}

namespace {

const QString kSeatmockReadSource = QStringLiteral("Seatmock");

// The bytes of a results file, read only when its name is a regular file of its own.
QByteArray ReadSeatmockBytes(const QString& path)
{
    SharedFolderFile file(path, SharedFolderFile::Access::kRead);
    QByteArray bytes;
    bool overLimit = false;
    if (!file.isOpen() || !file.read(kSeatmockResultsMaxBytes, &bytes, &overLimit))
        throw Error(file.outcome() == SharedFolderFile::Outcome::kMissing ? err::FileNotFound : err::PermissionDenied,
                    kSeatmockReadSource, QStringLiteral("Cannot read the file %1: %2").arg(path, file.errorText()));
    if (overLimit)
        throw Error(err::PathFileAccessError, kSeatmockReadSource,
                    QStringLiteral("The file %1 is too large to be read").arg(path));
    return bytes;
}

}  // namespace

QString SeatmockDateName(const QDate& date)
{
    return CompetitionDate::Format(date);
}

QString WriteSeatmockInfoFile(const QString& basePath, const SeatmockMovement& movement, SetAsideResult* setAside)
{
    SharedFolder folder(SharedFolder::FolderOf(basePath));
    return WriteSeatmockInfoFile(folder, SharedFolder::NameOf(basePath), movement, setAside);
}

QString WriteSeatmockInfoFile(SharedFolder& folder, const QString& baseName, const SeatmockMovement& movement,
                              SetAsideResult* setAside)
{
    const QString infoName = baseName + QStringLiteral(".skInf");
    const QString tempName = baseName + QStringLiteral(".skTemp");
    // As the director is told of them.
    const QString infoPath = folder.filePath(infoName);
    const QString tempPath = folder.filePath(tempName);
    // A movement of an earlier session must not stay behind.
    if (folder.kindOf(infoName) == SharedFolder::Kind::kFile)
        folder.remove(infoName);
    {
        // Created anew: a link planted under the temporary name is set aside, not followed.
        SharedFolderFile temp(folder, tempName, SharedFolderFile::Access::kCreateNew);
        if (setAside && !temp.setAsidePath().isEmpty())
            *setAside = SetAsideResult{temp.setAsidePath(), 0, temp.refusalText()};
        if (!temp.isOpen())
            return QStringLiteral("Failed to create temporary file ") + tempPath + QStringLiteral("\r\n\r\n")
                   + temp.errorText();
        if (!temp.write(SeatmockInfoBytes(movement)) || !temp.finish()) {
            const QString reason = temp.errorText();
            folder.remove(tempName);
            return QStringLiteral("Write  fail on temporary file ") + tempPath + QStringLiteral("\r\n\r\n") + reason;
        }
    }
    // One rename puts the whole file in place at once: Seatmock never sees part of it.
    // Anything but a regular file of one name under the final name is set aside first.
    SetAsideResult kept;
    const int error = folder.rename(tempName, infoName, true, &kept);
    if (setAside && !setAside->done() && kept.done())
        *setAside = kept;
    if (error != 0) {
        const QString reason = RenameFailureText(error, kept);
        folder.remove(tempName);
        return QStringLiteral("Failed to rename temporary file as ") + infoPath + QStringLiteral("\r\n\r\n") + reason;
    }
    return {};
}

SeatmockResultsFile ParseSeatmockResults(const QByteArray& bytes)
{
    BinaryReader in(bytes);
    SeatmockResultsFile file;
    const qint16 first = in.readI16();
    if (first < 0) {
        file.version = in.readI16();
        file.section = in.readI16();
    } else {
        file.section = first;
    }
    file.table = in.readI16();
    file.ns = in.readI16();
    file.ew = in.readI16();
    for (qint32& member : file.members)
        member = in.readI32();
    // The records end at a board below 1, or where the file ends between records.
    while (!in.atEnd()) {
        SeatmockResult result;
        result.board = in.readI16();
        if (result.board < 1)
            break;
        result.ns = in.readI16();
        result.ew = in.readI16();
        result.result = RestoreString(in);
        if (file.version >= 2)
            result.lead = RestoreString(in);
        file.results.push_back(std::move(result));
    }
    return file;
}

QByteArray SeatmockResultsBytes(const SeatmockResultsFile& file)
{
    BinaryWriter out;
    // The plain form (the section first) only says version 1 of a section that is
    // not negative.
    if (file.version != 1 || file.section < 0) {
        out.writeI16(-1);
        out.writeI16(file.version);
    }
    out.writeI16(file.section);
    out.writeI16(file.table);
    out.writeI16(file.ns);
    out.writeI16(file.ew);
    for (const qint32 member : file.members)
        out.writeI32(member);
    for (const SeatmockResult& result : file.results) {
        out.writeI16(result.board);
        out.writeI16(result.ns);
        out.writeI16(result.ew);
        ArchiveString(out, result.result);
        if (file.version >= 2)
            ArchiveString(out, result.lead);
    }
    out.writeI16(0);
    return out.take();
}

bool SeatmockFileTable(const QString& fileName, int& section, int& table)
{
    section = 0;
    table = 0;
    qsizetype at = fileName.indexOf(u'_');
    if (at < 0)
        return true;
    auto readNumber = [&](int& number) {
        for (++at; at < fileName.size() && fileName[at].isDigit() && fileName[at].unicode() < 128; ++at) {
            number = number * 10 + (fileName[at].unicode() - u'0');
            if (number > std::numeric_limits<qint16>::max())
                return false;
        }
        return true;
    };
    if (!readNumber(section))
        return false;
    if (at < fileName.size() && fileName[at] == u'_')
        return readNumber(table);
    return true;
}

std::vector<SeatmockPolledFile> SeatmockResultsReader::NextSeatmockResultsFiles(Tabulink& bm, const QString& folder,
                                                                                const QDate& date)
{
    // Listed through the folder's gateway, links, FIFOs and folders too, so that what is
    // planted under such a name is met (and set aside) rather than passed over.
    const QString prefix = SeatmockDateName(date) + u'_';
    const QString suffix = QStringLiteral(".skResults");
    std::vector<SeatmockPolledFile> polled;
    const SharedFolder shared(folder);
    for (const QString& name : shared.list({prefix + QStringLiteral("*") + suffix})) {
        if (!name.startsWith(prefix) || !name.endsWith(suffix))
            continue;
        int section = 0;
        int table = 0;
        if (!SeatmockFileTable(name, section, table) || section < 1 || table < 1
            || table > bm.NumberOfTables(static_cast<qint16>(section)))
            continue;
        if (std::optional<SeatmockPolledFile> file = ReadSeatmockResultsFile(shared.filePath(name)))
            polled.push_back(std::move(*file));
    }
    return polled;
}

std::optional<SeatmockPolledFile> SeatmockResultsReader::ReadSeatmockResultsFile(const QString& path)
{
    SeatmockPolledFile file{path, std::nullopt, QString(), QString()};
    try {
        file.contents = ParseSeatmockResults(ReadSeatmockBytes(path));
    } catch (const Error& error) {
        return ReadFailed(path, error);
    }
    failures_.erase(path);
    return file;
}

std::optional<SeatmockPolledFile> SeatmockResultsReader::ReadFailed(const QString& path, const Error& error)
{
    // Gone (not a link to nothing, which is set aside like any other refusal).
    const SharedFolder::Kind kind = SharedFolder(SharedFolder::FolderOf(path)).kindOf(SharedFolder::NameOf(path));
    if (kind == SharedFolder::Kind::kMissing) {
        failures_.erase(path);
        return std::nullopt;
    }
    // A file being written may be read whole at a later poll; a link, a FIFO, a folder or
    // a file of other names never becomes one, and goes at once.
    if (kind != SharedFolder::Kind::kOther && ++failures_[path] < kSeatmockFailedPollLimit)
        return std::nullopt;
    failures_.erase(path);
    // Beside what was kept before, never over it.
    return SeatmockPolledFile{path, std::nullopt, SetAside(path).keptAs, error.description()};
}

}  // namespace qm
