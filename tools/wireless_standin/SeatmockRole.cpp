/*
 * Plays the simulated-terminal program for one run over a shared folder. The newest movement file
 * gives the date, the script is parsed line by line into a map of results files keyed by section
 * and table, and the map is then written out under names built from that date. No results file is
 * written until the whole script has been read, so a bad line leaves the folder without new
 * results. Progress and errors share one buffered stream, which RunSeatmockRole flushes on each
 * return.
 */
#include "tools/wireless_standin/SeatmockRole.h"

#include "program/foundation/SharedFolder.h"
#include "program/wireless/Seatmock.h"
#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <utility>

namespace {

using qm::Error;
using qm::SeatmockMovement;
using qm::SeatmockResult;
using qm::SeatmockResultsFile;

QTextStream& SeatmockRoleOut()
{
    static QTextStream out(stdout);
    return out;
}

QString SeatmockRoleFolder(const QStringList& args)
{
    for (const QString& arg : args) {
        if (QFileInfo(arg).isDir())
            return arg;
    }
    return QDir::currentPath();
}

// Appends count words, starting at from, to numbers. On failure the numbers read so far stay in
// the vector, so callers drop the line instead of using them.
bool SeatmockRoleNumbers(const QStringList& words, qsizetype from, qsizetype count, std::vector<qint32>& numbers)
{
    if (words.size() < from + count)
        return false;
    for (qsizetype k = from; k < from + count; ++k) {
        bool ok = false;
        numbers.push_back(words[k].toInt(&ok));
        if (!ok)
            return false;
    }
    return true;
}

// The script's results files, by section and table.
using SeatmockRoleFiles = std::map<std::pair<qint16, qint16>, SeatmockResultsFile>;

SeatmockResultsFile& SeatmockRoleFile(SeatmockRoleFiles& files, qint32 section, qint32 table)
{
    // The first mention of a table creates its entry, and later ones find the same entry with its
    // results kept. Key and fields are narrowed alike, so the file name and the contents agree.
    SeatmockResultsFile& file = files[{static_cast<qint16>(section), static_cast<qint16>(table)}];
    file.version = 2;
    file.section = static_cast<qint16>(section);
    file.table = static_cast<qint16>(table);
    return file;
}

// One script line into the files; false for a seatmock line that cannot be read.
bool SeatmockRoleLine(const QString& line, SeatmockRoleFiles& files)
{
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    std::vector<qint32> n;
    if (words.value(0) == QStringLiteral("seatmock")) {
        // "seatmock 1 2 3 4 5 = H7" gives n = {1, 2, 3, 4, 5}, with "=" in words[6] and "H7" in
        // words[7]. The size check covers the result word, which the number reader does not count;
        // a missing lead becomes an empty string.
        if (!SeatmockRoleNumbers(words, 1, 5, n) || words.size() < 7)
            return false;
        SeatmockResultsFile& file = SeatmockRoleFile(files, n[0], n[1]);
        SeatmockResult result{static_cast<qint16>(n[4]), static_cast<qint16>(n[2]), static_cast<qint16>(n[3]), words[6],
                              words.value(7)};
        // The file's own pairs come from the table's first result; later results keep their pairs
        // to themselves.
        if (file.results.empty()) {
            file.ns = result.ns;
            file.ew = result.ew;
        }
        file.results.push_back(std::move(result));
        return true;
    }
    if (words.value(0) == QStringLiteral("seatmock-members")) {
        if (!SeatmockRoleNumbers(words, 1, 6, n))
            return false;
        // Members alone are enough to create a file, which is then written with 0 results. n[2] to
        // n[5] fill seats 0 to 3 in the order of the line, and a repeated line replaces the
        // earlier numbers.
        SeatmockResultsFile& file = SeatmockRoleFile(files, n[0], n[1]);
        for (size_t seat = 0; seat < 4; ++seat)
            file.members[seat] = n[seat + 2];
    }
    // Blank lines and lines with another first word count as read.
    return true;
}

// The bytes of a regular file of the folder, read through its descriptor (the folder is
// shared: no name there is opened by a path); empty when there is none.
QByteArray SeatmockRoleRead(qm::SharedFolder& folder, const QString& name)
{
    const qm::SharedFolder::Opened opened = folder.openExisting(name, O_RDONLY, false);
    QFile file;
    if (opened.fd < 0 || !file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (opened.fd >= 0)
            ::close(opened.fd);
        return QByteArray();
    }
    // At most 1 MiB is taken, which bounds the memory a file in the shared folder can claim.
    return file.read(1024 * 1024);
}

// Writes a file of the folder under a temporary name and renames it over its own, as
// the simulated-terminal program does; false when it could not.
bool SeatmockRoleWrite(qm::SharedFolder& folder, const QString& name, const QByteArray& bytes)
{
    const QString temporary = name + QStringLiteral(".tmp");
    const qm::SharedFolder::Opened made = folder.create(temporary, O_WRONLY, 0660, true);
    QFile file;
    if (made.fd < 0 || !file.open(made.fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (made.fd >= 0)
            ::close(made.fd);
        return false;
    }
    // write may only fill QFile's buffer, so a full disk can first show in flush; both must
    // succeed before the rename. A failed write therefore leaves a file already under the final
    // name untouched.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return written && folder.rename(temporary, name, true) == 0;
}

// The date name of the newest movement file, after logging each one; "" when none.
QString SeatmockRoleReadMovements(qm::SharedFolder& folder)
{
    QStringList names = folder.list({QStringLiteral("*.skInf")});
    names.removeIf([&](const QString& name) { return folder.kindOf(name) != qm::SharedFolder::Kind::kFile; });
    // Oldest first, so the last name is the newest. Files with the same second keep the order list
    // gave them.
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        return folder.modifiedSecs(a) < folder.modifiedSecs(b);
    });
    for (const QString& name : names) {
        // An Error concerns one file only: it is logged and the loop goes on. Such a file still
        // counts when the newest name is chosen.
        try {
            const SeatmockMovement movement = qm::ReadSeatmockInfo(SeatmockRoleRead(folder, name));
            SeatmockRoleOut() << "movement " << name << ": " << movement.tableCount << " tables, "
                              << movement.roundCount << " rounds, " << movement.tableRounds.size() << " table-rounds\n";
        } catch (const Error& error) {
            SeatmockRoleOut() << "movement " << name << ": " << error.description() << '\n';
        }
    }
    // Only the last suffix is dropped, so "a.b.skInf" yields "a.b".
    return names.isEmpty() ? QString() : QFileInfo(names.last()).completeBaseName();
}

}  // namespace

int RunSeatmockRole(const QStringList& args)
{
    qm::SharedFolder folder(SeatmockRoleFolder(args));
    const QString date = SeatmockRoleReadMovements(folder);
    QTextStream& out = SeatmockRoleOut();
    if (date.isEmpty()) {
        out << "no movement file in " << folder.path() << '\n';
        out.flush();
        return 2;
    }
    SeatmockRoleFiles files;
    const QString scriptPath = qEnvironmentVariable("QUILLMARK_WIRELESS_SCRIPT");
    // Without a script the map stays empty: the movements are logged, nothing is written and the
    // status is 0.
    if (!scriptPath.isEmpty()) {
        QFile script(scriptPath);
        if (!script.open(QIODevice::ReadOnly | QIODevice::Text)) {
            out << "cannot read the script " << scriptPath << '\n';
            out.flush();
            return 2;
        }
        while (!script.atEnd()) {
            const QString line = QString::fromUtf8(script.readLine()).trimmed();
            if (!SeatmockRoleLine(line, files)) {
                out << "bad script line: " << line << '\n';
                out.flush();
                return 2;
            }
        }
    }
    int status = 0;
    // The map yields the files by section, then table; key {1, 2} with date D becomes
    // "D_1_2.skResults". A failed write sets the status to 1, but the remaining tables are still
    // tried.
    for (const auto& [key, file] : files) {
        const QString name = QStringLiteral("%1_%2_%3.skResults").arg(date).arg(key.first).arg(key.second);
        if (SeatmockRoleWrite(folder, name, qm::SeatmockResultsBytes(file))) {
            out << "wrote " << name << ": " << file.results.size() << " results\n";
        } else {
            out << "cannot write " << name << '\n';
            status = 1;
        }
    }
    out.flush();
    return status;
}
