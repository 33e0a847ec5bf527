// The app's device and board files: table requests, players and results dropped into
// the shared folder, read into the wireless database and deleted once what they hold is
// stored.
#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/wireless/TrickpostFolder.h"
#include "program/files/EventModel.h"
#include "program/wireless/TrickpostEvent.h"
#include "program/wireless/TrickpostHost.h"
#include "program/wireless/TrickpostInterface.h"
#include "program/wireless/TrickpostText.h"
#include "wirelessdb/Database.h"
#include "wirelessdb/Tabulink.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <limits>
#include <set>

namespace qm {

namespace {

// Names the source in errors raised by the free helpers here; the class's own methods give kSource
// instead.
const QString kTrickpostDeviceSource = QStringLiteral("Trickpost Interface");

// The lines of a file of the app, CR LF or LF, each at most kLineLimit characters.
QStringList TrickpostAppLines(const QByteArray& bytes)
{
    // Splitting bytes that end in LF leaves one empty piece at the end, which is dropped, so
    // "a\nb\n" gives two lines. Only one is dropped: a blank line before it stays. Empty bytes
    // give no lines at all, and the first TrickpostLineAt then raises.
    QByteArrayList raw = bytes.split('\n');
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    QStringList lines;
    for (QByteArray& line : raw) {
        if (line.endsWith('\r'))
            line.chop(1);
        // Measured after the CR is gone. One line too long raises for the whole list, so the
        // caller gets none of the lines, not even those before it.
        if (line.size() > TrickpostInterface::kLineLimit)
            throw Error(err::InputPastEndOfFile, kTrickpostDeviceSource, QStringLiteral("Line too long"));
        lines.append(cp1252::Decode(line));
    }
    return lines;
}

// A line asked for beyond the last raises as reading past the end of a file does.
const QString& TrickpostLineAt(const QStringList& lines, qsizetype index)
{
    // Only the upper end is checked, so index must not be negative. The reference returned points
    // into lines and holds only as long as that list is left unchanged.
    if (index >= lines.size())
        throw Error::Runtime(err::InputPastEndOfFile, kTrickpostDeviceSource);
    return lines.at(index);
}

// A whole number, blanks around it allowed; anything else raises type mismatch, a
// number beyond the bounds overflow.
qint64 TrickpostNumber(const QString& text, qint64 low, qint64 high)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    const qlonglong value = trimmed.toLongLong(&ok);
    // The conversion fails both for text that is no number and for one too large for 64 bits, so
    // the characters are looked at again to tell the two apart: "99999999999999999999" raises
    // overflow, "12a" and an empty field raise type mismatch.
    if (!ok) {
        bool isDigits = !trimmed.isEmpty();
        for (QChar c : trimmed.mid(trimmed.startsWith(u'-') || trimmed.startsWith(u'+') ? 1 : 0))
            isDigits = isDigits && c.isDigit();
        throw Error::Runtime(isDigits ? err::Overflow : err::TypeMismatch, kTrickpostDeviceSource);
    }
    // Catches what fits 64 bits but not the type the caller wants: "40000" asked for as a 16-bit
    // number raises overflow here.
    if (value < low || value > high)
        throw Error::Overflow(kTrickpostDeviceSource);
    return value;
}

qint16 TrickpostInt16(const QString& text)
{
    // The bounds passed are those of the type itself, so the cast cannot cut the value.
    return static_cast<qint16>(
        TrickpostNumber(text, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

qint32 TrickpostInt32(const QString& text)
{
    return static_cast<qint32>(
        TrickpostNumber(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// The digits at the front of text from pos on, as a 16-bit number (0 for none).
qint16 TrickpostLeadingDigits(const QString& text, qsizetype& pos)
{
    // Moves pos past the digits, so the caller goes on with what follows them. With no digit at
    // pos it stays where it was, and a run above 32767 raises overflow.
    const qsizetype start = pos;
    while (pos < text.size() && text.at(pos).isDigit())
        ++pos;
    return pos == start ? qint16(0) : TrickpostInt16(text.mid(start, pos - start));
}

// Sorts what follows the version number, and the order of the tests counts: a single character
// gives 4 whatever it is, and a text holding both words gives 3. The words are matched in lower
// case, so the caller must lower the text first.
int TrickpostReleaseType(const QString& rest)
{
    if (rest.isEmpty())
        return 1;
    if (rest.size() == 1)
        return 4;
    if (rest.contains(QStringLiteral("beta")))
        return 3;
    if (rest.contains(QStringLiteral("free")))
        return 2;
    return 0;
}

}  // namespace

void TrickpostInterface::Poll()
{
    // With no mode set a poll touches neither the folder nor the database.
    if (!mode_)
        return;
    CheckIfNeedToRetryMovement();
    PollDeviceAndResultFiles();
    WriteCompetitionStateFile(true);
    MakeSureCompetitorsFileExists();
}

void TrickpostInterface::PollDeviceAndResultFiles()
{
    // The mark lasts for one poll: cleared here, it lets files put back because the database was
    // held be tried again. Old temporary files are renamed before the listings, so that one
    // finished now is taken in the same poll. Device files go before board files, and a database
    // found busy by the first call also stops the second.
    databaseBusy_ = false;
    RenameOldTempFiles();
    PollAppFiles(QStringLiteral("tpDevice-*.txt"), true);
    PollAppFiles(QStringLiteral("tpBoard-*.txt"), false);
}

void TrickpostInterface::PollAppFiles(const QString& pattern, bool devices)
{
    // Links and other things that are not files are listed too, to be refused and logged.
    // A file claimed by a poll that was stopped before it finished is finished first:
    // taking a result again changes nothing.
    // Once another program is found holding the database, the files left wait for the
    // next poll rather than each wait out the lock.
    for (const QString& claimed : s_.folder->list(folder_, {pattern + kClaimedSuffix})) {
        if (databaseBusy_)
            return;
        WriteLogLine(QStringLiteral("Finishing claimed file ") + claimed);
        // Without the suffix the name is again the one the app gave, from which HandleAppFile
        // takes the device ID and to which the file may go back.
        HandleAppFile(claimed.chopped(kClaimedSuffix.size()), PathOf(claimed), devices);
    }
    for (const QString& name : s_.folder->list(folder_, {pattern})) {
        if (databaseBusy_)
            return;
        if (!devices)
            WriteLogLine(QStringLiteral("Found result file ") + name);
        // An empty answer means the rename failed. The file is then left unread under its own
        // name, where the next poll lists it again.
        const QString claimed = ClaimAppFile(PathOf(name));
        if (!claimed.isEmpty())
            HandleAppFile(name, claimed, devices);
    }
}

// Settles what becomes of one claimed file. name is the app's own file name, claimed the path the
// file has now. Each outcome tries to delete the file, put it back or set it aside. Where such a
// move fails and the file keeps its claimed name, the next poll finds it in its first loop.
void TrickpostInterface::HandleAppFile(const QString& name, const QString& claimed, bool device)
{
    AppFile outcome = AppFile::kDone;
    QString refusal;
    if (device) {
        // The ID runs from the first dash to the first dot after it. In "tpDevice-AB12.txt" the
        // dash is at 8 and the dot at 13, so 4 characters from 9 on give "AB12"; a further dash
        // belongs to the ID.
        const qsizetype dash = name.indexOf(u'-');
        const qsizetype dot = name.indexOf(u'.', dash + 1);
        const QString deviceID = name.mid(dash + 1, dot - dash - 1);
        // An empty ID would match a table without an owner, and one unfit for a file
        // name cannot be answered: such a file changes no table.
        if (!trickpost::IsPassableOwnerID(deviceID)) {
            WriteLogLine(QStringLiteral("Device file ") + name + QStringLiteral(" ignored - invalid device ID"));
            s_.folder->remove(claimed);
            return;
        }
        outcome = ProcessDeviceFile(claimed, deviceID);
    } else {
        outcome = ProcessResultFile(claimed, &refusal);
    }
    switch (outcome) {
    case AppFile::kDone:
        s_.folder->remove(claimed);
        break;
    case AppFile::kUnreadable:
        KeepUnreadable(PathOf(name), claimed);
        break;
    case AppFile::kBusy: {
        // Back under its own name for the next poll, unless the app has sent it again:
        // then it is finished as a claimed file.
        databaseBusy_ = true;
        QString why;
        s_.folder->renameNoReplace(claimed, PathOf(name), &why);
        break;
    }
    case AppFile::kSetAside:
        SetAside(PathOf(name), claimed);
        break;
    case AppFile::kRefused: {
        // ProcessResultFile fills refusal for this outcome, so the message to the director can
        // tell both what was not stored and where its file is. If no kept name comes back, the
        // message falls back on the plain name with .bad.
        const QString kept = SetAside(PathOf(name), claimed);
        ReportError(refusal + QStringLiteral(". Its file was renamed ")
                        + QFileInfo(kept.isEmpty() ? PathOf(name) + QStringLiteral(".bad") : kept).fileName(),
                    QString(), true);
        break;
    }
    }
}

// Answers nullopt when bytes can be used, otherwise the outcome the caller must return as it
// stands. A refused file is set aside at once, since trying again is not expected to help, while a
// failed read goes through KeepUnreadable and gets more polls. A file over the limit is no failure
// here: overLimit leaves that to the caller.
std::optional<TrickpostInterface::AppFile> TrickpostInterface::ReadAppFile(const QString& path, const QString& kind,
                                                                           qint64 limit, QByteArray* bytes,
                                                                           bool* overLimit)
{
    switch (s_.folder->read(path, limit, bytes, overLimit)) {
    case TrickpostFolder::ReadResult::kRead:
        return std::nullopt;
    case TrickpostFolder::ReadResult::kRefused:
        WriteLogLine(QStringLiteral("Refused ") + kind + QStringLiteral(" file ") + path + QStringLiteral(": ")
                     + s_.folder->readRefusal());
        return AppFile::kSetAside;
    case TrickpostFolder::ReadResult::kFailed:
        break;
    }
    WriteLogLine(QStringLiteral("Failed to open ") + kind + QStringLiteral(" file ") + path);
    return AppFile::kUnreadable;
}

QString TrickpostInterface::ClaimAppFile(const QString& path)
{
    // Claimed under a name of its own, the file cannot be replaced by the app while it
    // is read: a file the app writes again meanwhile waits for the next poll.
    const QString claimed = path + kClaimedSuffix;
    QString why;
    if (s_.folder->rename(path, claimed, &why) != TrickpostFolder::RenameResult::kDone) {
        WriteLogLine(QStringLiteral("Failed to claim ") + path + QStringLiteral(": ") + why);
        return QString();
    }
    return claimed;
}

// Gives a file that fails to open several polls before giving it up. The failures are counted by
// file name over the polls; were kUnreadablePolls 3, the first two would put the file back and the
// third would set it aside and tell the director.
void TrickpostInterface::KeepUnreadable(const QString& original, const QString& claimed)
{
    const QString name = QFileInfo(original).fileName();
    const int polls = ++unreadable_[name];
    QString why;
    if (polls < kUnreadablePolls) {
        // Back under its own name for the next poll, unless the app has sent it again.
        s_.folder->renameNoReplace(claimed, original, &why);
        return;
    }
    // Forgetting the count lets a later file of the same name start with its full number of tries.
    unreadable_.remove(name);
    const QString kept = SetAside(original, claimed);
    ReportError(QStringLiteral("File ") + name + QStringLiteral(" could not be read and was renamed ")
                    + QFileInfo(kept.isEmpty() ? original + QStringLiteral(".bad") : kept).fileName(),
                QString(), true);
}

QString TrickpostInterface::SetAside(const QString& original, const QString& claimed)
{
    // Beside what was kept before, never over it.
    // The folder's gateway tells the log where it went, or why it could not go.
    QString why;
    return s_.folder->setAside(claimed, original, &why);
}

void TrickpostInterface::RenameOldTempFiles()
{
    // Ages are compared in whole minutes, so the wait is between just over one minute and two. A
    // file changed at 10:00:59 is taken from 10:02:00 on, and so is one changed at 10:00:00. One
    // dated in the future gives a negative age and is left alone.
    const qint64 nowMinute = s_.clock->now().toSecsSinceEpoch() / 60;
    const QStringList names =
        s_.folder->list(folder_, {QStringLiteral("tpDevice-*.txt.tmp"), QStringLiteral("tpBoard-*.txt.tmp")});
    for (const QString& name : names) {
        const QString path = PathOf(name);
        // Only a regular file of one name is finished; anything else under such a name
        // is left to the app.
        const qint64 modified = s_.folder->modifiedSecs(path);
        if (modified < 0 || nowMinute - modified / 60 < 2)
            continue;
        WriteLogLine(QStringLiteral("Renaming old tmp file ") + path);
        // Never over a file of that name: the app has sent a newer one. A link or
        // anything else planted there is set aside first, never followed.
        QString why;
        // Taking off the 4 characters of ".tmp" gives the name that PollAppFiles looks for.
        if (s_.folder->renameNoReplace(path, path.chopped(4), &why) != TrickpostFolder::RenameResult::kDone)
            WriteLogLine(QStringLiteral("Failed to rename ") + path + QStringLiteral(": ") + why);
    }
}

// Works through a file laid out by line: competition ID, app version, table request, then players.
// Each step needs the one before to succeed. What was done before an error stays done, and unless
// the database was in use the file counts as dealt with and is deleted, the error going only to
// the log.
TrickpostInterface::AppFile TrickpostInterface::ProcessDeviceFile(const QString& path, const QString& deviceID)
{
    QByteArray bytes;
    bool overLimit = false;
    if (const std::optional<AppFile> unread =
            ReadAppFile(path, QStringLiteral("device"), kDeviceFileLimit, &bytes, &overLimit))
        return *unread;
    const QString display = DeviceDisplayName(deviceID);
    try {
        const QStringList lines = TrickpostAppLines(bytes);
        if (TrickpostLineAt(lines, 0) != competitionID_)
            WriteLogLine(QStringLiteral("Device file for ") + deviceID
                         + QStringLiteral(" ignored - wrong competition ID"));
        else if (ReadDeviceVersion(TrickpostLineAt(lines, 1), deviceID, display))
            ReadTableRequest(lines, deviceID, display);
        // Raised only after the lines read have been worked through: a request already carried out
        // stands, and the error ends in the handler below, which logs the file as failed.
        if (overLimit)
            throw Error(err::InputPastEndOfFile, kSource, QStringLiteral("File too large"));
        WriteLogLine(QStringLiteral("Device file processed OK"));
    } catch (const Error& e) {
        WriteLogLine(QStringLiteral("Read fail on device file ") + path + QStringLiteral(": ") + e.description());
        // The whole file is read again at the next poll, so every step of a table request must
        // bear being repeated.
        if (IsInUseError(e))
            return AppFile::kBusy;
    }
    return AppFile::kDone;
}

// Answers whether the table request may be read. Only a line that does not begin with "v" is
// turned down, with word to the director and a message file for the device. The numbers themselves
// are just logged: "V2.10 beta" is lowered and gives major 2, minor 10 and release type 3, while
// "v2" gives 2.0 and type 1.
bool TrickpostInterface::ReadDeviceVersion(const QString& line, const QString& deviceID, const QString& display)
{
    const QString version = line.trimmed().toLower();
    if (!version.startsWith(u'v')) {
        ReportError(QStringLiteral("Device ") + display + QStringLiteral(" is using an obsolete version of Trickpost"),
                    QString(), true);
        WriteDeviceErrorFile(deviceID, QStringLiteral("X"));
        return false;
    }
    // Starts just after the "v". Each call moves pos on, so what is left from pos at the end is
    // the release text.
    qsizetype pos = 1;
    const qint16 major = TrickpostLeadingDigits(version, pos);
    qint16 minor = 0;
    if (pos < version.size() && version.at(pos) == u'.') {
        ++pos;
        minor = TrickpostLeadingDigits(version, pos);
    }
    const int release = TrickpostReleaseType(version.mid(pos).trimmed());
    WriteLogLine(QStringLiteral("Device file for ") + display + QStringLiteral(" running Trickpost Vn. ")
                 + QString::number(major) + u'.' + QString::number(minor) + QStringLiteral(" (")
                 + trickpost::ReleaseTypeName(release) + u')');
    return true;
}

void TrickpostInterface::ReadTableRequest(const QStringList& lines, const QString& deviceID, const QString& display)
{
    const QString& request = TrickpostLineAt(lines, 2);
    WriteLogLine(QStringLiteral("  table info: ") + request);
    if (!request.startsWith(u'#')) {
        WriteLogLine(QStringLiteral("Device file has invalid table info line"));
        return;
    }
    // The line reads #section:table:flags, so "#1:5:FC" asks for table 5 of section 1 with both
    // flags. A part that is absent reads as empty: that means no flags, but for section or table
    // it raises type mismatch.
    const QStringList parts = request.mid(1).split(u':');
    const qint16 section = TrickpostInt16(parts.value(0));
    const qint16 table = TrickpostInt16(parts.value(1));
    const QString flags = parts.value(2).toUpper();
    // Table 0 gives up whatever table the device holds. The section on the line is not used then,
    // though it must still read as a number, and player lines after it are passed over.
    if (table == 0) {
        ReleaseTable(deviceID, display);
        return;
    }
    // This reports no refusal back, which is why the owner is read anew below. The ID is trimmed
    // for that comparison because SetTableLogOn stores it trimmed.
    AllocateTable(section, table, flags, deviceID);
    // Players are taken only from the device that holds the table: a device refused
    // it must not overwrite the names entered at the table's owner.
    if (GetTableOwnerID(section, table) != deviceID.trimmed()) {
        WriteLogLine(QStringLiteral("  Player info ignored: table ") + TableLabel(section, table)
                     + QStringLiteral(" is not held by ") + display);
        return;
    }
    const qsizetype last = lines.size();
    // Counts the lines after the first three. The check comes before any player is stored, so too
    // many lines leave the names as they were, though the table is already allocated.
    if (last - 3 > kPlayerLineLimit)
        throw Error(err::InputPastEndOfFile, kSource, QStringLiteral("Too many player lines"));
    for (qsizetype i = 3; i < last; ++i)
        ReadPlayerEntry(lines.at(i), section, table, deviceID);
}

void TrickpostInterface::ReleaseTable(const QString& deviceID, const QString& display)
{
    const QString owned = GetBridgeMateObject().getTableOwnedBy(deviceID);
    if (owned.isEmpty()) {
        WriteLogLine(QStringLiteral("Unable to deallocate table owned by ") + display
                     + QStringLiteral(" as the device doesn't own any tables"));
        return;
    }
    // The owned table comes as one section letter and a number: "B12" gives 'B' - 'A' + 1 = 2 and
    // table 12. The empty case must be gone by now, as the first character is read here.
    const qint16 section = static_cast<qint16>(owned.at(0).toUpper().unicode() - u'A' + 1);
    const qint16 table = TrickpostInt16(owned.mid(1));
    WriteLogLine(QStringLiteral("Deallocating table ") + owned + QStringLiteral(" owned by ") + display);
    SetTableLogOn(section, table, QString());
}

void TrickpostInterface::AllocateTable(qint16 section, qint16 table, const QString& flags, const QString& deviceID)
{
    // With F the device takes the table even from another owner. That owner is logged off first,
    // because SetTableLogOn never replaces an owner that is still there: it would turn the new
    // device away instead. A table the device already holds is left as it is.
    if (flags.contains(u'F')) {
        const QString owner = GetTableOwnerID(section, table);
        if (!owner.isEmpty() && owner != deviceID) {
            WriteLogLine(QStringLiteral("  Director has chosen allocated table ") + QString::number(table)
                         + QStringLiteral(". Logging off previous owner ") + DeviceDisplayName(owner));
            SetTableLogOn(section, table, QString());
            WriteDeviceErrorFile(owner, QStringLiteral("X"));
        }
    }
    WriteLogLine(QStringLiteral("  Allocating table ") + QString::number(table) + QStringLiteral(" to ")
                 + LookupDeviceName(deviceID, true));
    SetTableLogOn(section, table, deviceID);
    if (flags.contains(u'C'))
        GetBridgeMateObject().ClearPlayerData(section, table);
}

// Reads one line of at least five fields: seat, a number, a member number, a second member number
// and the name. A shorter line is skipped and the next one still read, but a bad number in the
// second or third field raises and ends the reading of the file.
void TrickpostInterface::ReadPlayerEntry(const QString& line, qint16 section, qint16 table, const QString& deviceID)
{
    WriteLogLine(QStringLiteral("  Player info: ") + line);
    QString text = line;
    text.remove(u'\r');
    text.remove(u'\n');
    const QStringList fields = text.split(u':');
    if (fields.size() < 5)
        return;
    const QString seat = fields.at(0).left(1).toUpper();
    // The value is not used; the call is there for its check, since a field that is no number
    // raises.
    TrickpostInt32(fields.at(1));
    qint32 member = TrickpostInt32(fields.at(2));
    const QString name = fields.at(4).trimmed();
    // The fourth field counts only when the third gives no member number: "N:1:0:4711:Name" stores
    // 4711. If the fourth cannot be read either, -1 stands for no number rather than an error, so
    // that a name alone can still be stored.
    if (member < 1) {
        try {
            member = TrickpostInt32(fields.at(3));
        } catch (const Error&) {
            member = -1;
        }
    }
    const QString where = QStringLiteral("  Section ") + QString::number(section) + QStringLiteral(" table ")
                          + QString::number(table) + QStringLiteral(" sitting ") + seat + QStringLiteral(": ");
    if (name.isEmpty() && member < 0) {
        WriteLogLine(where + QStringLiteral("Request clear name entry"));
        return;
    }
    WriteLogLine(where + name + QStringLiteral(" (") + QString::number(member) + u')');
    // Only a real member number is looked up, as 0 and -1 would match people who have nothing in
    // common.
    if (member > 0)
        TellOtherTablesOfMember(member, section, table, seat, name, deviceID);
    GetBridgeMateObject().SetPlayerName(section, table, seat, name, member);
}

// Tells both sides when a member entered here is also recorded at another table. Each message
// names the other table but the seat at the receiver's own: a member at table 5 North, now entered
// at table 2 East, gives "P:2:N:" and the new name to the owner of table 5, and "P:5:E:" and the
// recorded name to this device.
void TrickpostInterface::TellOtherTablesOfMember(qint32 member, qint16 section, qint16 table, const QString& seat,
                                                 const QString& name, const QString& deviceID)
{
    Tabulink& link = GetBridgeMateObject();
    std::set<std::pair<qint16, qint16>> told;
    QString toThisDevice;
    for (const bmPlayerDetails& record : link.CompetitorList()) {
        if (record.ClubNumber != member || (record.SectionNo == section && record.InitialTable == table))
            continue;
        // One message for each table, even if the member is recorded there twice; the first record
        // found gives the seat.
        if (told.insert({record.SectionNo, record.InitialTable}).second)
            WriteDeviceErrorFile(
                link.getTableOwnerID(record.SectionNo, record.InitialTable),
                QStringLiteral("P:") + TableLabel(section, table) + u':' + record.InitialSeat + u':' + name);
        // Overwritten by each match, so the device hears only of the last table found, in a single
        // message after the loop.
        toThisDevice = QStringLiteral("P:") + TableLabel(record.SectionNo, record.InitialTable) + u':' + seat + u':'
                       + record.CompetitorName;
    }
    if (!toThisDevice.isEmpty())
        WriteDeviceErrorFile(deviceID, toThisDevice);
}

QString TrickpostInterface::TableLabel(qint16 section, qint16 table) const
{
    // The section letter is needed only where a table number could mean two tables: table 12 of
    // section 2 is "B12" with two or more sections, otherwise "12".
    if (s_.host->Event().competition.NumberOfSections(PlayedSession()) >= 2)
        return Tabulink::SectionLetter(section) + QString::number(table);
    return QString::number(table);
}

// What a board file of the app holds, as the audit file tells it.
struct TrickpostInterface::AppResult {
    qint16 section = 0;
    qint16 table = 0;
    qint16 round = 0;
    qint16 board = 0;
    // In an individual event these two are the numbers of North and East alone; South and West go
    // only into the audit line.
    qint16 ns = 0;
    qint16 ew = 0;
    QString contract;
    QString declarer;
    QString result;
    QString lead;
    // Set when the declarer field begins with A. The contract field then holds the award, not a
    // contract.
    bool awarded = false;
    QString auditLine;
};

// Checks that the file holds a whole result before TakeAppResult looks at the fields. The first
// line is the competition ID, the second the result. refusal is filled only when the outcome is
// kRefused.
TrickpostInterface::AppFile TrickpostInterface::ProcessResultFile(const QString& path, QString* refusal)
{
    WriteLogLine(QStringLiteral("Result file ") + path);
    QByteArray bytes;
    bool overLimit = false;
    if (const std::optional<AppFile> unread =
            ReadAppFile(path, QStringLiteral("result"), kBoardFileLimit, &bytes, &overLimit))
        return *unread;
    QString first;
    QStringList fields;
    try {
        // Checked before anything is used, unlike in a device file: an oversized result file is
        // set aside unread.
        if (overLimit)
            throw Error(err::InputPastEndOfFile, kSource, QStringLiteral("File too large"));
        const QStringList lines = TrickpostAppLines(bytes);
        first = TrickpostLineAt(lines, 0);
        WriteLogLine(QStringLiteral("Data: ") + first);
        // value() gives an empty text when there is no second line, so a file of one line reaches
        // the test below instead of failing here.
        fields = lines.value(1).split(u':');
        if (lines.size() >= 2)
            WriteLogLine(QStringLiteral("Data: ") + lines.at(1));
        // A file cut short holds no result: it is kept for the director to see.
        if (lines.size() < 2 || fields.size() < 9) {
            WriteLogLine(QStringLiteral("Result file ") + path + QStringLiteral(" ignored - it holds no whole result"));
            return AppFile::kSetAside;
        }
    } catch (const Error& e) {
        WriteLogLine(QStringLiteral("Read fail on result file ") + path + QStringLiteral(": ") + e.description());
        return AppFile::kSetAside;
    }
    return TakeAppResult(path, first, fields, refusal);
}

TrickpostInterface::AppFile TrickpostInterface::TakeAppResult(const QString& path, const QString& competitionID,
                                                              const QStringList& fields, QString* refusal)
{
    AppResult read;
    try {
        // Read before the competition ID is compared, because the log tells an ignored result by
        // its audit line. A file with a bad field is therefore set aside even if it belongs to
        // another competition.
        read = ReadAppResult(fields);
    } catch (const Error& e) {
        // A field that does not read: kept for the director to see, as a file cut short.
        WriteLogLine(QStringLiteral("Read fail on result file ") + path + QStringLiteral(": ") + e.description());
        return AppFile::kSetAside;
    }
    if (competitionID != competitionID_) {
        WriteLogLine(QStringLiteral("Result file ignored - wrong competition ID"));
        WriteLogLine(QStringLiteral("Ignored result was: ") + read.auditLine);
        return AppFile::kDone;
    }
    // The file goes only once the database holds its result, and the audit file tells
    // what was received once it is known whether it was stored.
    try {
        StoreAppResult(read);
    } catch (const Error& e) {
        // No audit line is written here: the file comes back at the next poll, and a line now
        // would record the same result twice.
        if (IsInUseError(e)) {
            WriteLogLine(QStringLiteral("Result file ") + path + QStringLiteral(" kept for the next poll: ")
                         + e.description());
            return AppFile::kBusy;
        }
        WriteLogLine(QStringLiteral("Read fail on result file ") + path + QStringLiteral(": ") + e.description());
        AppendAuditLine(read.auditLine + QStringLiteral(" - NOT STORED"));
        if (refusal)
            *refusal = QStringLiteral("The result from table ") + TableLabel(read.section, read.table)
                       + QStringLiteral(", round ") + QString::number(read.round) + QStringLiteral(", board ")
                       + QString::number(read.board) + QStringLiteral(" was not stored: ") + e.description();
        return AppFile::kRefused;
    }
    AppendAuditLine(read.auditLine);
    WriteLogLine(QStringLiteral("Result file processed OK"));
    return AppFile::kDone;
}

// Takes fields 0 to 5 as section, table, round, board and the two sides, 6 and 7 as South and
// West, 8 as the contract. Those must be present, which ProcessResultFile has checked; declarer,
// result and lead may be absent and are then empty.
TrickpostInterface::AppResult TrickpostInterface::ReadAppResult(const QStringList& fields) const
{
    const bool individual = s_.host->Event().competition.Individual();
    AppResult r;
    r.section = TrickpostInt16(fields.at(0));
    r.table = TrickpostInt16(fields.at(1));
    r.round = TrickpostInt16(fields.at(2));
    r.board = TrickpostInt16(fields.at(3));
    r.ns = TrickpostInt16(fields.at(4));
    r.ew = TrickpostInt16(fields.at(5));
    // Outside an individual event these fields are not read as numbers at all, so whatever they
    // hold cannot make the file fail.
    const qint16 south = individual ? TrickpostInt16(fields.at(6)) : qint16(0);
    const qint16 west = individual ? TrickpostInt16(fields.at(7)) : qint16(0);
    r.contract = fields.at(8).toUpper();
    r.declarer = fields.value(9).toUpper();
    r.result = fields.value(10);
    r.lead = fields.value(11);
    r.awarded = r.declarer.startsWith(u'A');

    QString& line = r.auditLine;
    // For section 1, table 5, round 2, board 7, pairs 3 and 4 and 3NT by N with result "=", the
    // line is "1,7," and the time, then ",T5 R2 Brd7: N=3 E=4: 3NT by N made =". The time is when
    // the file was read, not when the board was played.
    line = QString::number(r.section) + u',' + QString::number(r.board) + u','
           + s_.clock->now().toString(QStringLiteral("yyMMdd HHmmss")) + QStringLiteral(",T") + QString::number(r.table)
           + QStringLiteral(" R") + QString::number(r.round) + QStringLiteral(" Brd") + QString::number(r.board)
           + QStringLiteral(": N=") + QString::number(r.ns) + QStringLiteral(" E=") + QString::number(r.ew);
    if (individual)
        line += QStringLiteral(" S=") + QString::number(south) + QStringLiteral(" W=") + QString::number(west);
    if (r.awarded) {
        line += QStringLiteral(": Awarded ") + r.contract;
    } else {
        line += QStringLiteral(": ") + r.contract + QStringLiteral(" by ") + r.declarer + QStringLiteral(" made ")
                + r.result;
        if (!r.lead.isEmpty())
            line += QStringLiteral(" lead ") + r.lead;
    }
    return r;
}

void TrickpostInterface::StoreAppResult(const AppResult& r)
{
    // Any declarer but N or S counts for East-West, an award included. It is worked out from the
    // record, before the local declarer is emptied for an award.
    const qint16 declarerPair = (r.declarer == QStringLiteral("N") || r.declarer == QStringLiteral("S")) ? r.ns : r.ew;
    QString contract = r.contract;
    QString declarer = r.declarer;
    if (options_.xForStar)
        contract.replace(u'*', u'x');
    Tabulink& link = GetBridgeMateObject();
    link.SetBridgepadCompatibilityMode(bridgepadCompatibility_);
    // An award is stored in the contract field behind an "A", with no declarer: "60-40" becomes
    // "A60-40".
    if (r.awarded) {
        contract = QStringLiteral("A") + contract;
        declarer.clear();
    }
    // The app numbers its rounds on across the sessions, as the event file gave them; a
    // number no session has there is taken as a round of the session played.
    const cCompetition& competition = s_.host->Event().competition;
    // If the table plays 9 rounds in session 1, the app's round 11 is stored as round 2 of session
    // 2.
    const auto played = trickpost::SessionOfAppRound(competition, r.section, r.table, r.round);
    const qint16 session = static_cast<qint16>(played ? played->first : PlayedSession());
    const qint16 roundInSession = played ? static_cast<qint16>(played->second) : r.round;
    link.SetResultEx(r.section, session, roundInSession, r.table, r.board, r.ns, r.ew, declarerPair, declarer, contract,
                     r.result, r.lead);
}

// Frees the table for an empty owner, otherwise logs the device on only if nobody holds it. A
// table held by someone else keeps its owner, and no answer tells the caller so: it must read the
// owner again. The event file is rewritten only where the log-on was changed.
void TrickpostInterface::SetTableLogOn(qint16 SectionNo, qint16 TableNo, const QString& OwnerID)
{
    const QString owner = OwnerID.trimmed();
    Tabulink& link = GetBridgeMateObject();
    if (owner.isEmpty()) {
        link.LogOnTableEx(SectionNo, TableNo, false, QString());
        RewriteEventFile();
        return;
    }
    const QString current = link.getTableOwnerID(SectionNo, TableNo);
    if (current.isEmpty()) {
        link.LogOnTableEx(SectionNo, TableNo, true, owner);
        RewriteEventFile();
    } else if (current == owner) {
    } else if (current.compare(QStringLiteral("BridgeMate"), Qt::CaseInsensitive) == 0) {
        // This owner has no device that reads message files, so the director is told instead of
        // the owner.
        QString names = link.getLoggedOnPlayerNames(SectionNo, TableNo);
        names.replace(u';', QStringLiteral("; "));
        ReportError(QStringLiteral("Table ") + Tabulink::SectionLetter(SectionNo) + QString::number(TableNo)
                        + QStringLiteral(" already started by ") + names,
                    QString(), true);
    } else {
        // The device turned away is told the first player name that is not blank; with none there
        // the message is just "T:".
        QString first;
        for (const QString& name : link.getLoggedOnPlayerNames(SectionNo, TableNo).split(u';')) {
            if (!name.trimmed().isEmpty()) {
                first = name.trimmed();
                break;
            }
        }
        WriteDeviceErrorFile(owner, QStringLiteral("T:") + first);
    }
}

QString TrickpostInterface::GetTableOwnerID(qint16 SectionNo, qint16 TableNo)
{
    return GetBridgeMateObject().getTableOwnerID(SectionNo, TableNo);
}

void TrickpostInterface::WriteDeviceErrorFile(const QString& owner, const QString& text)
{
    // Neither of these stands for a device that could read the file, so callers may pass on any
    // owner they find without asking first.
    if (owner == QStringLiteral("BridgeMate") || owner.isEmpty())
        return;
    if (!trickpost::IsPassableOwnerID(owner)) {
        WriteLogLine(QStringLiteral("No message file for device ") + owner
                     + QStringLiteral(": its ID cannot name a file. Message was: ") + text);
        return;
    }
    try {
        WriteExchangeFile(trickpost::DeviceErrorFileName(owner), [&](TrickpostLines& out) { out.line(text); });
    } catch (const TrickpostWriteFailure& failure) {
        // Only a failure while writing is reported and ended here, so the caller goes on. One at
        // another stage is passed up, where ProcessDeviceFile can still tell a database in use
        // from other errors.
        if (failure.stage != TrickpostWriteStage::kWrite)
            throw failure.error;
        ReportError(failure.error.description(), QStringLiteral("Write fail on temporary file"), true);
    }
}

void TrickpostInterface::AppendAuditLine(const QString& text)
{
    // An event without an audit file name keeps no audit, and the callers need not ask.
    if (!auditFile_.isEmpty())
        log_.WriteAuditLine(auditFile_, text);
}

bool TrickpostInterface::HaveTableOwnersChanged(const std::optional<std::vector<bmTableOwnership>>& previous)
{
    // Without an earlier list to compare with, the owners count as changed.
    if (!previous)
        return true;
    return GetBridgeMateObject().haveTableOwnersChanged(*previous);
}

}  // namespace qm
