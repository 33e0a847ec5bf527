/*
 * Gives windows and report code short calls for settings, default paths, page names, path tests
 * and file copying, and keeps no state of its own. The settings calls build a cCompTypeRegSettings
 * on the spot or read and write two registry hives through the Registry passed in. CopyFileQuietly
 * turns the errors thrown by CopyFileAtomically into a false result and an optional message box.
 * IsFixedDrive finds the mounted file system of a path and leaves the verdict to IsFixedDevice,
 * which takes the kernel's folder as a parameter and so can be run against a made-up tree.
 */
#include "program/foundation/SettingsWrappers.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Interaction.h"
#include "program/foundation/Paths.h"
#include "program/foundation/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace qm {

QString GetTypeSettingString(Registry& registry, CompType type, const QString& name, const QString& pairsDefault,
                             const QString& individualDefault, const QString& butlerDefault,
                             const QString& teamsDefault, const QString& aggregateDefault)
{
    return cCompTypeRegSettings(registry, type)
        .GetString(name, pairsDefault, individualDefault, butlerDefault, teamsDefault, aggregateDefault);
}

void SetTypeSettingString(Registry& registry, CompType type, const QString& name, const QString& value)
{
    cCompTypeRegSettings(registry, type).SetString(name, value);
}

qint32 GetTypeOptions(Registry& registry, CompType type)
{
    return cCompTypeRegSettings(registry, type).GetOptions();
}

void SetTypeOptions(Registry& registry, CompType type, qint32 mask, qint32 bits)
{
    cCompTypeRegSettings(registry, type).SetOptions(mask, bits);
}

QString GetUserOrMachineString(const Registry& registry, const QString& key, const QString& name,
                               const QString& defaultValue)
{
    // The machine-wide result becomes the default of the per-user read. With "A" stored for the
    // machine and nothing for the user the answer is "A"; with neither stored it is defaultValue.
    const QString machine = registry.GetRegString(Hive::LocalMachine, key, name, defaultValue);
    return registry.GetRegString(Hive::CurrentUser, key, name, machine);
}

void SetUserAndMachineString(const Registry& registry, const QString& key, const QString& name, const QString& value)
{
    registry.SetRegString(Hive::LocalMachine, key, name, value);
    registry.SetRegString(Hive::CurrentUser, key, name, value);
}

QString P2PRegistryKey()
{
    return kProgramKey + QStringLiteral("\\P2P");
}

QString BridgemateProServerPath(const FolderMap& folders)
{
    return JoinPath(GetSpecialFolderPath(folders, 38, false), QStringLiteral("Bridgemate Pro/BMPro.exe"));
}

QString BridgepadServerPath(const FolderMap& folders)
{
    return JoinPath(GetSpecialFolderPath(folders, 38, false), QStringLiteral("BridgePad/BridgePad/BridgePad.exe"));
}

QString TeamPageFileName(qint16 team, const QString& prefix)
{
    const QString number = QString::number(team);
    if (prefix.isEmpty())
        return QStringLiteral("Team") + number + QStringLiteral(".htm");
    return prefix + QStringLiteral("_team_") + number + QStringLiteral(".htm");
}

QString PersonalPageFileName(const QString& competitorId, bool individual, const QString& prefix)
{
    // The prefix replaces the "Player_" or "Pair_" start, so with a prefix the individual flag has
    // no effect on the name.
    if (!prefix.isEmpty())
        return prefix + QStringLiteral("_pr_") + competitorId + QStringLiteral(".htm");
    return (individual ? QStringLiteral("Player_") : QStringLiteral("Pair_")) + competitorId + QStringLiteral(".htm");
}

bool IsAbsolutePath(const QString& path)
{
    return StartsWithSlash(path);
}

bool IsFixedDrive(const QString& path)
{
    if (!path.startsWith(u'/'))
        return false;
    const QStorageInfo storage(path);
    if (!storage.isValid() || !storage.isReady())
        return false;
    return IsFixedDevice(storage.fileSystemType(), storage.device(), QStringLiteral("/sys"));
}

bool IsFixedDevice(const QByteArray& fileSystemType, const QByteArray& device, const QString& sysRoot)
{
    for (const char* network : {"nfs", "nfs4", "cifs", "smbfs", "smb3", "fuse.sshfs", "9p", "afs"}) {
        if (fileSystemType == network)
            return false;
    }
    // File systems without a device node behind them, such as tmpfs, have a source that is not
    // under /dev/ and do not count as fixed.
    if (!device.startsWith("/dev/"))
        return false;
    // /dev/mapper/name and the like are links to the kernel's own name (dm-0).
    const QString devicePath = QFile::decodeName(device);
    // The canonical path is empty when the device node cannot be resolved; the name is then taken
    // from the device path as given.
    const QString canonical = QFileInfo(devicePath).canonicalFilePath();
    const QString name = QFileInfo(canonical.isEmpty() ? devicePath : canonical).fileName();
    // The kernel's entry of the block device; a partition's disk is the folder above it.
    QString entry = QFileInfo(JoinPath(sysRoot, QStringLiteral("class/block/") + name)).canonicalFilePath();
    if (entry.isEmpty())
        return true;  // nothing known of it: a local disk
    // A partition's folder lies inside its disk's folder, and the removable flag belongs to the
    // disk. For "/dev/sda1" the entry ends in "sda/sda1", which holds a "partition" file, so
    // FolderOf steps up to "sda" and the flag is read there.
    if (QFileInfo::exists(JoinPath(entry, QStringLiteral("partition"))))
        entry = FolderOf(entry);
    QFile removable(JoinPath(entry, QStringLiteral("removable")));
    if (!removable.open(QIODevice::ReadOnly))
        return true;  // a device the kernel does not call removable (device mapper, md)
    // The kernel ends the flag with a newline, so "1\n" has to be trimmed before it is compared.
    return removable.read(16).trimmed() != "1";
}

QString ShortPath(const QString& path)
{
    return path;
}

namespace {

QString CanonicalPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for something that does not exist. The cleaned absolute path
    // stands in for it, so SamePath can still match two spellings of a file not yet written, such
    // as "out/../a.htm" and "a.htm".
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}  // namespace

void CopyFileAtomically(const QString& source, const QString& destination)
{
    QFile in(source);
    if (!in.exists())
        throw Error::Runtime(err::FileNotFound, QStringLiteral("CopyFileQuietly"));
    if (!in.open(QIODevice::ReadOnly))
        throw Error(err::PermissionDenied, QStringLiteral("CopyFileQuietly"), in.errorString());
    AtomicWriter out(destination);
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(256 * 1024);
        // atEnd has just said there is more to read, so an empty chunk means a failed read.
        // Without this check the loop could spin or a shortened copy could be committed.
        if (chunk.isEmpty())
            throw Error(err::DeviceIOError, QStringLiteral("CopyFileQuietly"), in.errorString());
        out.write(chunk);
    }
    // Reached only when the whole source was read; an exception above leaves before the commit. An
    // empty source skips the loop and commits an empty file.
    out.commit();
}

bool SamePath(const QString& a, const QString& b)
{
    return CanonicalPath(a) == CanonicalPath(b);
}

bool CopyFileQuietly(const QString& source, const QString& destination, bool showMessage, Prompter& prompter)
{
    try {
        CopyFileAtomically(source, destination);
        return true;
    } catch (const Error& e) {
        // Only Error is caught here, so an exception of another type passes through to the caller.
        if (showMessage)
            prompter.ask(
                QStringLiteral("File Copy Failed"),
                QStringLiteral("Failed to copy file %1 to %2:\n\n%3").arg(source, destination, e.description()),
                MsgIcon::Exclamation);
        return false;
    }
}

bool ConfirmOverwrite(const QString& path, bool inBatch, Prompter& prompter, OverwriteBatchQuestion* batch)
{
    const QFileInfo info(path);
    // A folder under the path also gives true without a question: there is no file to overwrite,
    // and the later write has to report the problem itself.
    if (!info.exists() || info.isDir())
        return true;
    // Tested before inBatch, so an earlier Yes-all also holds for a call made with inBatch false,
    // provided the batch object is passed.
    if (batch && batch->answer == OverwriteBatchQuestion::YesAll)
        return true;
    // With inBatch set but no batch object, control falls through to the plain Yes/No box.
    if (inBatch && batch) {
        batch->ask(path);
        return batch->answer == OverwriteBatchQuestion::Yes || batch->answer == OverwriteBatchQuestion::YesAll;
    }
    return prompter.ask(QStringLiteral("File already exists"),
                        QStringLiteral("File %1 already exists.\n\nOverwrite it?").arg(path), MsgIcon::Question,
                        MsgButtons::YesNo)
           == MsgAnswer::Yes;
}

}  // namespace qm
