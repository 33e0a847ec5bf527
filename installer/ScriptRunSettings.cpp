// The script's settings commands, kept in the program's settings store.
#include "installer/DrtCommands.h"
#include "installer/InstallLinks.h"
#include "installer/ScriptRun.h"
#include "installer/UninstallEntry.h"
#include "platform/Error.h"
#include "platform/Folders.h"
#include "platform/ReadOnlyFile.h"
#include "platform/Secrets.h"
#include "platform/Settings.h"
#include "platform/XdgFileTypes.h"
#include "stringlib/MemoryBlock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace qm {

namespace {

const char kRegistryReadFail[] = "Read fail on installation file whilst reading registry setting data.";

// Where the n-th zero-ended text of a block from offset on begins; the size when the
// block ends first.
std::size_t RegistryFieldStart(const MemoryBlock& block, std::size_t offset, int n)
{
    const std::size_t size = block.size();
    for (; n > 0 && offset < size; --n)
        offset += ::strnlen(block.data() + offset, size - offset) + 1;
    return offset < size ? offset : size;
}

ZelString RegistryField(const MemoryBlock& block, std::size_t offset, int n)
{
    const std::size_t start = RegistryFieldStart(block, offset, n);
    const std::size_t length = ::strnlen(block.data() + start, block.size() - start);
    return ZelString(QString::fromUtf8(block.data() + start, static_cast<qsizetype>(length)));
}

std::uint32_t RegistryLe32(const MemoryBlock& block, std::size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(block.data()[offset + static_cast<std::size_t>(i)]);
    return value;
}

// The store's root for a record's root code; none for the roots this system lacks.
std::optional<Hive> RegistryHive(std::uint32_t root)
{
    switch (root) {
    case 0x80000000u:
        return Hive::ClassesRoot;
    case 0x80000001u:
        return Hive::CurrentUser;
    case 0x80000002u:
        return Hive::LocalMachine;
    default:
        return std::nullopt;
    }
}

constexpr qint64 kUninstallEntryLimit = 1024 * 1024;

// The files under the prefix whose bytes a release fixes whatever it was built with, with
// the checksum each known release's package wrote (an entry that records no files of its
// own leaves the rest to this): the charge-code list.
struct KnownReleaseFile {
    const char* path;
    QByteArray sha256;
};
const KnownReleaseFile kKnownReleaseFiles[] = {
    {"share/quillmark/EBUChargeCodes.txt",
     QByteArrayLiteral("82c694a0b44b7e5bcf124ba90db535ddf01ba9f5c55e2fbd27b675584708647c")},
};
// The most menu entries looked at for an entry that names none of its own.
constexpr int kKnownReleaseMenuLimit = 1000;

bool UninstallNameUsable(const ZelString& name)
{
    return !name.IsEmpty() && name.FindChar('/') == name.Length() && !name.Equals(".") && !name.Equals("..");
}

bool WriteUninstallFile(TreeWriter& writer, const QString& path, const QByteArray& bytes, mode_t mode)
{
    return writer.MakeFolders(QFileInfo(path).path()) && writer.WriteFile(path, bytes, mode);
}

}  // namespace

QString ShellQuoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QHash<QString, QString> RecordedLinksOf(const QString& iniPath, bool* complete)
{
    QHash<QString, QString> links;
    bool said = false;
    ReadOnlyFile file;
    if (file.open(iniPath)) {
        QString last;
        for (const QByteArray& raw : file.read(kUninstallEntryLimit).split('\n')) {
            const QString line = QString::fromUtf8(raw);
            if (line.startsWith(QLatin1String("RecordedLinks="))) {
                said = true;
            } else if (line.startsWith(QLatin1String("FollowedLink="))) {
                last = QDir::cleanPath(line.mid(13));
                links.insert(last, QString());
            } else if (line.startsWith(QLatin1String("FollowedLinkTarget=")) && !last.isEmpty()) {
                links.insert(last, line.mid(19));
                last.clear();
            }
        }
    }
    if (complete)
        *complete = said;
    return links;
}

namespace {

// The values of the entry's lines that begin with key, each cleaned as a path; said
// tells whether a line begins with marker.
QStringList UninstallEntryPaths(const QString& iniPath, QLatin1String key, QLatin1String marker = QLatin1String(),
                                bool* said = nullptr, bool clean = true)
{
    QStringList paths;
    bool found = false;
    ReadOnlyFile file;
    if (file.open(iniPath)) {
        for (const QByteArray& raw : file.read(kUninstallEntryLimit).split('\n')) {
            const QString line = QString::fromUtf8(raw);
            if (!marker.isEmpty() && line.startsWith(marker))
                found = true;
            else if (line.startsWith(key))
                paths << (clean ? QDir::cleanPath(line.mid(key.size())) : line.mid(key.size()));
        }
    }
    if (said)
        *said = found;
    return paths;
}

}  // namespace

QStringList FollowedLinksOf(const QString& iniPath)
{
    return UninstallEntryPaths(iniPath, QLatin1String("FollowedLink="));
}

QStringList MenuEntriesOf(const QString& iniPath)
{
    return UninstallEntryPaths(iniPath, QLatin1String("MenuEntry="));
}

QString DisplayNameOf(const QString& iniPath)
{
    return UninstallEntryPaths(iniPath, QLatin1String("DisplayName="), {}, nullptr, false).value(0);
}

QStringList InstalledFoldersOf(const QString& iniPath, bool* known)
{
    return UninstallEntryPaths(iniPath, QLatin1String("CreatedFolder="), QLatin1String("CreatedFolders="), known);
}

QString UninstallFolderLines(QStringList folders, const QStringList& made, const QString& prefix,
                             const QStringList& forUser)
{
    const QString under = QDir::cleanPath(prefix) + QLatin1Char('/');
    for (const QString& folder : made) {
        const QString clean = QDir::cleanPath(folder);
        // The prefix itself and the folders above it that the install made count too.
        const bool prefixOrAbove = under.startsWith(clean + QLatin1Char('/')) || clean == QLatin1String("/");
        if ((clean.startsWith(under) || prefixOrAbove || forUser.contains(folder)) && !folders.contains(clean))
            folders << clean;
    }
    QString lines = QStringLiteral("CreatedFolders=%1\n").arg(folders.size());
    for (const QString& folder : folders)
        lines += QStringLiteral("CreatedFolder=%1\n").arg(folder);
    return lines;
}

ScriptRegistryRecord ScriptRegistryRecord::Read(PackageReader& reader, int command)
{
    MemoryBlock block;
    try {
        reader.ReadData(block);
    } catch (const ZelString&) {
        ZelString::ThrowText(kRegistryReadFail);
    }
    const int texts = command == drt::DRT_REGSTRING ? 3 : command == drt::DRT_DEL_REG_SECTION ? 1 : 2;
    if (block.size() < 8)
        ZelString::ThrowText(kRegistryReadFail);
    // Each text must end within the block, and a number must follow them whole.
    std::size_t end = 8;
    for (int i = 0; i < texts; ++i) {
        const void* zero = std::memchr(block.data() + end, 0, block.size() - end);
        if (zero == nullptr)
            ZelString::ThrowText(kRegistryReadFail);
        end = static_cast<std::size_t>(static_cast<const char*>(zero) - block.data()) + 1;
    }
    if (command == drt::DRT_REGDWORD && block.size() - end < 4)
        ZelString::ThrowText(kRegistryReadFail);
    ScriptRegistryRecord record;
    record.root = RegistryLe32(block, 0);
    record.flags = RegistryLe32(block, 4);
    record.key = RegistryField(block, 8, 0);
    if (texts > 1)
        record.name = RegistryField(block, 8, 1);
    if (command == drt::DRT_REGSTRING)
        record.text = RegistryField(block, 8, 2);
    if (command == drt::DRT_REGDWORD)
        record.number = RegistryLe32(block, end);
    return record;
}

const char* ScriptRegistryRecord::RootName() const
{
    static const char* const kScriptRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",     "HKEY_LOCAL_MACHINE",
                                                   "HKEY_USERS",        "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG",
                                                   "HKEY_DYN_DATA"};
    return root >= 0x80000000u && root < 0x80000007u ? kScriptRootNames[root - 0x80000000u] : "Unknown root key";
}

// Another run's change of the settings takes moments (a desktop tool run at most): a run
// waits this long for it before it stops.
constexpr int kSettingsLockWaitMs = 120 * 1000;

bool ScriptRun::HoldSettings()
{
    if (settingsHolds_++ > 0 || machine_.settings == nullptr || !machine_.settings->fileBacked() || diagnostic_)
        return true;
    const QString prefix = QDir::cleanPath(machine_.folders.prefix());
    const QString folder = machine_.folders.map().path(Folder::MachineConfig);
    // A removal never makes the folder: with none there, no other run has settings to lose.
    settingsLock_ = writer_.LockFolder(folder, 0, nullptr, !removing_);
    if (!settingsLock_ && writer_.errorCode() == EWOULDBLOCK) {
        RunSettingsHook(prefix, SettingsHold::Waiting);
        settingsLock_ = writer_.LockFolder(folder, kSettingsLockWaitMs, nullptr, !removing_);
    }
    if (!settingsLock_ && !(removing_ && writer_.errorCode() == ENOENT)) {
        if (abort_.IsEmpty())
            abort_.AssignQString(
                writer_.errorCode() == EWOULDBLOCK
                    ? QStringLiteral(
                          "Another installation or removal of %1 kept its settings in %2 too long to wait for")
                          .arg(ProductName(), folder)
                    : writer_.error());
        return false;
    }
    machine_.settings->reload();
    RunSettingsHook(prefix, SettingsHold::Held);
    return true;
}

void ScriptRun::ReleaseSettings()
{
    if (--settingsHolds_ == 0)
        settingsLock_ = TreeWriter::Descriptor();
}

void ScriptRun::SetRegistryValue(int command)
{
    ScriptRegistryRecord record = ScriptRegistryRecord::Read(reader_, command);
    ZelString line;
    try {
        record.key = ExpandEscapes(record.key, variables_, machine_.sources);
        record.name = ExpandEscapes(record.name, variables_, machine_.sources);
        if (command == drt::DRT_REGSTRING)
            record.text = ExpandEscapes(record.text, variables_, machine_.sources);
    } catch (const ZelString& message) {
        line.Format("Error in install file - bad string in registry setting: %s", message.Text());
        Say(line, kWindow | kLog);
        return;
    }
    const std::optional<Hive> hive = RegistryHive(record.root);
    SettingsStore* store = machine_.settings;
    if (!hive || store == nullptr || record.key.IsEmpty()) {
        line.Format("Error 0x%08X opening registry section %s", static_cast<unsigned>(ENOENT), record.key.Text());
        Say(line, kWindow | kLog);
        return;
    }
    if (RefuseChangedPlaces())
        return;
    const QString key = record.key.ToQString();
    const QString name = record.name.ToQString();
    const HeldSettings held(*this);
    if (!held)
        return;
    if ((record.flags & 1) == 0 && store->value(*hive, key, name)) {
        line.Format("Registry value %s already set", record.name.Text());
        Say(line, verbose_ ? kWindow | kLog : kLog);
        return;
    }
    try {
        SetSetting(
            *hive, key, name,
            command == drt::DRT_REGSTRING ? RegValue::String(record.text.ToQString()) : RegValue::Dword(record.number));
    } catch (const Error&) {
        line.Format("Error 0x%08X setting registry value %s", static_cast<unsigned>(EIO), record.name.Text());
        Say(line, kWindow | kLog);
        return;
    }
    if (*hive == Hive::ClassesRoot)
        typeKeys_ << key.section(QLatin1Char('\\'), 0, 0);
    line.Format("Registry value %s set OK", record.name.Text());
    Say(line, verbose_ ? kWindow | kLog : kLog);
}

void ScriptRun::SetSetting(Hive hive, const QString& key, const QString& name, const RegValue& value)
{
    SettingsStore& store = *machine_.settings;
    SettingSet set{hive, key, name, value, store.value(hive, key, name), QString()};
    const QStringList keys = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (qsizetype depth = 1; depth <= keys.size() && set.madeKey.isEmpty(); ++depth) {
        const QString path = keys.first(depth).join(QLatin1Char('\\'));
        if (!store.keyExists(hive, path))
            set.madeKey = path;
    }
    store.setValue(hive, key, name, value);
    if (!removing_)
        settingsSet_.push_back(std::move(set));
}

namespace {

bool KeyHoldsValues(const SettingsStore& store, Hive hive, const QString& key)
{
    if (!store.valueNames(hive, key).isEmpty())
        return true;
    const QStringList subKeys = store.subKeys(hive, key);
    return std::any_of(subKeys.cbegin(), subKeys.cend(),
                       [&](const QString& sub) { return KeyHoldsValues(store, hive, key + QLatin1Char('\\') + sub); });
}

}  // namespace

QStringList ScriptRun::TakeBackSettings()
{
    QStringList left;
    SettingsStore* store = machine_.settings;
    const HeldSettings held(*this);
    if (!held && store != nullptr)
        return {QStringLiteral("%1: its settings could not be taken back (%2)")
                    .arg(machine_.folders.map().path(Folder::MachineConfig), writer_.error())};
    for (auto set = settingsSet_.crbegin(); store != nullptr && set != settingsSet_.crend(); ++set) {
        const Folder folder = set->hive == Hive::CurrentUser ? Folder::UserConfig : Folder::MachineConfig;
        const QString file =
            machine_.folders.map().path(folder) + QLatin1Char('/') + SettingsStore::FileName(set->hive);
        try {
            // A value another program set since is theirs now: it stays.
            if (store->value(set->hive, set->key, set->name) == set->value) {
                if (set->before)
                    store->setValue(set->hive, set->key, set->name, *set->before);
                else
                    store->deleteValue(set->hive, set->key, set->name);
            }
            if (!set->madeKey.isEmpty() && store->keyExists(set->hive, set->madeKey)
                && !KeyHoldsValues(*store, set->hive, set->madeKey))
                store->deleteKey(set->hive, set->madeKey);
        } catch (const Error& error) {
            if (!left.contains(file))
                left << QStringLiteral("%1: its settings could not be taken back (%2)").arg(file, error.description());
        }
    }
    settingsSet_.clear();
    return left;
}

void ScriptRun::DeleteRegistry(int command)
{
    const ScriptRegistryRecord record = ScriptRegistryRecord::Read(reader_, command);
    const std::optional<Hive> hive = RegistryHive(record.root);
    if (RefuseChangedPlaces())
        return;
    const HeldSettings held(*this);
    if (!held)
        return;
    ZelString line;
    // The user's settings of the program are shared by its installations in every
    // prefix: they stay while another stands.
    if (removing_ && command == drt::DRT_DEL_REG_SECTION && hive == Hive::CurrentUser && !record.key.IsEmpty()) {
        if (const QStringList remaining = RemainingPrefixes(); !remaining.isEmpty()) {
            Say(ZelString(QStringLiteral("Kept registry section %1 for %2 in %3")
                              .arg(record.key.ToQString(), ProductName(), remaining.last())),
                kWindow);
            return;
        }
    }
    // An empty key path would be the whole root: it is never deleted.
    if (command == drt::DRT_DEL_REG_SECTION && hive == Hive::CurrentUser && !record.key.IsEmpty()
        && !ForgetSecretsUnder(record.key.ToQString()))
        return;
    if (hive && machine_.settings != nullptr && !record.key.IsEmpty()) {
        try {
            if (command == drt::DRT_DEL_REG_SECTION)
                machine_.settings->deleteKey(*hive, record.key.ToQString());
            else
                machine_.settings->deleteValue(*hive, record.key.ToQString(), record.name.ToQString());
        } catch (const Error&) {
            // Reported as done either way, as a missing key or value is.
        }
    }
    if (command == drt::DRT_DEL_REG_SECTION)
        line.Format("Deleted registry section %s", record.key.Text());
    else
        line.Format("Removed registry key %s", record.name.Text());
    Say(line, kWindow);
}

namespace {

// The key and every key below it that the store holds.
void AddKeysBelow(const SettingsStore& store, const QString& key, QStringList& keys, int depth = 0)
{
    keys << key;
    if (depth >= 32)
        return;
    for (const QString& sub : store.subKeys(Hive::CurrentUser, key))
        AddKeysBelow(store, key + QLatin1Char('\\') + sub, keys, depth + 1);
}

}  // namespace

// The secrets the program kept under a per-user settings section go with it, as its
// values do: their lines in the per-user file of secrets at once (a removal stages the
// old file with the rest), their keyring entries when the run has done all it does,
// since those cannot be put back. Keyring entries cannot be listed: their ids are made
// from every key of the section and every name the program keeps a secret under.
// False when a link on the way to the file stops the run.
bool ScriptRun::ForgetSecretsUnder(const QString& section)
{
    QStringList keys;
    if (machine_.settings != nullptr)
        AddKeysBelow(*machine_.settings, section, keys);
    else
        keys << section;
    const QString path = SecretFilePath(machine_.folders.map());
    if (RefuseLink(ZelString(path)))
        return false;
    ZelString line;
    try {
        SecretFileEntries entries = ReadSecretFile(path);
        const std::size_t before = entries.size();
        for (auto it = entries.begin(); it != entries.end();) {
            if (!SecretIdUnder(it->first, section)) {
                ++it;
                continue;
            }
            keys << SecretIdKey(it->first);
            it = entries.erase(it);
        }
        if (entries.size() != before && !writer_.WriteFile(path, SecretFileBytes(entries), 0600)) {
            line.Format("Failed to remove the saved passwords from %s: %s", path.toUtf8().constData(),
                        writer_.error().toUtf8().constData());
            Say(line, kWindow | kLog);
        }
    } catch (const Error& error) {
        line.Format("Failed to remove the saved passwords from %s: %s", path.toUtf8().constData(),
                    error.description().toUtf8().constData());
        Say(line, kWindow | kLog);
    }
    keys.removeDuplicates();
    for (const QString& key : std::as_const(keys)) {
        for (const QString& name : KeptSecretNames()) {
            try {
                secretsToForget_ << SecretId(key, name);
            } catch (const Error&) {
                // A key no secret could have been kept under.
            }
        }
    }
    if (!removing_)
        ForgetKeyringSecrets();
    return true;
}

void ScriptRun::ForgetKeyringSecrets()
{
    const QStringList ids = std::exchange(secretsToForget_, QStringList());
    SecretBackend* keyring = machine_.keyring;
    if (ids.isEmpty() || keyring == nullptr || !keyring->available())
        return;
    // A keyring that fails (or does not answer) once is asked no more.
    QString failure;
    for (const QString& id : ids) {
        try {
            keyring->remove(id);
        } catch (const Error& error) {
            failure = error.description();
            break;
        }
    }
    if (!failure.isEmpty()) {
        ZelString line;
        line.Format("Failed to remove the saved passwords from the keyring: %s", failure.toUtf8().constData());
        Say(line, kWindow | kLog);
    }
}

QString ScriptRun::UninstallFolder() const
{
    return UninstallFolderOf(machine_.folders.prefix());
}

void ScriptRun::PlantUninstallEntry()
{
    MemoryBlock block;
    try {
        reader_.ReadData(block);
    } catch (const ZelString&) {
        ZelString::ThrowText(kRegistryReadFail);
    }
    const QString title = session_.title();
    const qsizetype vn = title.indexOf(QStringLiteral(" vn "));
    const ZelString name(vn < 0 ? title : title.left(vn));
    ZelString line;
    line.Format("Creating uninstall information for package %s", name.Text());
    Say(line, kWindow | kLog);
    const ZelString program = RegistryField(block, 0, 0);
    const ZelString icon = RegistryField(block, 0, 1);
    const ZelString version = RegistryField(block, 0, 2);
    if (!UninstallNameUsable(name) || !IsSafePackageName(program) || !IsSafePackageName(icon))
        ZelString::ThrowText(IllegalFileNameMessage(name).Text());
    const QString uninstall = UnderOutput(program).ToQString();
    const QString base = UninstallFolder() + QLatin1Char('/') + name.ToQString();
    // An entry whose removal program is not there would offer a removal that cannot run.
    if (unwritten_.contains(QDir::cleanPath(uninstall)) || !QFileInfo(uninstall).isFile()) {
        line.Format("Failed to write uninstall information for package %s", name.Text());
        Say(line, kWindow | kLog);
        removalMissing_ = true;
        return;
    }
    if (RefuseLink(ZelString(base + QStringLiteral(".ini"))) || RefuseLink(ZelString(base + QStringLiteral(".sh"))))
        return;
    MakeFolder(ZelString(UninstallFolder()));
    QString ini = QStringLiteral("[Uninstall]\nUninstallString=%1\n").arg(uninstall);
    if (!icon.IsEmpty())
        ini += QStringLiteral("DisplayIcon=%1\n").arg(UnderOutput(icon).ToQString());
    ini += QStringLiteral("DisplayName=%1\n").arg(title);
    if (!version.IsEmpty())
        ini += QStringLiteral("DisplayVersion=%1\n").arg(version.ToQString());
    ini += QStringLiteral("Publisher=%1\nNoRepair=1\n").arg(session_.provider());
    uninstallBase_ = base;
    uninstallHead_ = ini;
    // The removal program deletes its own file at the end, so a copy of it is run; the
    // copy goes again once it has run, whatever its end (a removal refused, or finding the
    // program gone, included), with its exit status kept.
    const QString script = QStringLiteral(
                               "#!/bin/sh\n"
                               "# Removes %1.\n"
                               "set -e\n"
                               "copy=$(mktemp \"${TMPDIR:-/tmp}/quillmark-remove.XXXXXX\")\n"
                               "trap 'rm -f \"$copy\"' EXIT\n"
                               "cp %2 \"$copy\"\n"
                               "chmod 700 \"$copy\"\n"
                               "\"$copy\" --prefix %3 \"$@\"\n")
                               .arg(title, ShellQuoted(uninstall), ShellQuoted(machine_.folders.prefix()));
    if (!WriteUninstallEntry() || !WriteUninstallFile(writer_, base + QStringLiteral(".sh"), script.toUtf8(), 0755)) {
        line.Format("Failed to write uninstall information for package %s", name.Text());
        Say(line, kWindow | kLog);
        removalMissing_ = true;
    }
}

// The entry's .ini: its head, the folders made so far (with those of an earlier
// install under the same entry) and the user's folder links followed.
bool ScriptRun::WriteUninstallEntry()
{
    const QString ini = uninstallBase_ + QStringLiteral(".ini");
    NoteUserFoldersMade();
    QString text = uninstallHead_;
    // The folders a first install killed before made are this one's, as its journal says.
    QStringList made = madeForUser_ + madeFolders_;
    for (const QString& folder : InstalledFoldersOf(journal_)) {
        if (!made.contains(folder) && QFileInfo(folder).isDir())
            made << folder;
    }
    text += UninstallFolderLines(InstalledFoldersOf(ini), made, machine_.folders.prefix(),
                                 madeForUser_ + InstalledFoldersOf(journal_));
    text += UserLinkLines();
    // The menu entries of an earlier install under the same entry, then this one's.
    QStringList menu = MenuEntriesOf(ini);
    for (const QString& entry : std::as_const(menuEntries_)) {
        if (!menu.contains(entry))
            menu << entry;
    }
    for (const QString& entry : std::as_const(menu))
        text += QStringLiteral("MenuEntry=%1\n").arg(entry);
    text += OwnFileLines(writer_.manifest());
    return WriteUninstallFile(writer_, ini, text.toUtf8(), 0644);
}

// The entry's files: its .ini, its .sh and the journal beside them.
QStringList ScriptRun::EntryFiles() const
{
    const ZelString name(ProductName());
    if (!UninstallNameUsable(name))
        return {};
    const QString base = UninstallFolder() + QLatin1Char('/') + name.ToQString();
    return {base + QStringLiteral(".ini"), base + QStringLiteral(".sh"), base + QStringLiteral(".journal")};
}

// A first install, and an upgrade over an entry that records its files, journal each
// file before they write it, with the folders they made so far: a run killed part way
// leaves nothing the next run does not take as the install's (an entry of an earlier
// release, recording no files, proves them by its known bytes instead).
void ScriptRun::JournalOwnFile(const QString& path, const QByteArray& sum)
{
    if ((entryBefore_ && !entryRecordsFiles_) || journal_.isEmpty() || removing_ || sum.isEmpty())
        return;
    journaled_.insert(QDir::cleanPath(path), sum);
    if (!entryBefore_ && !QFileInfo(UninstallFolder()).isDir() && !MakeFolder(ZelString(UninstallFolder())))
        return;
    // Kept with what an earlier run stopped part way journaled, until an entry records it all.
    QHash<QString, QByteArray> all = OwnFilesOf(journal_);
    all.insert(journaled_);
    writer_.WriteFile(journal_, (OwnFileLines(all) + JournalFolderLines()).toUtf8(), 0644);
}

// The folders a first install may make (those missing when it started on the way to
// every place it writes), those the run made, and those a run before it killed named, for
// the journal: the next run records those it finds as the install's, and the removal
// takes them when empty.
QString ScriptRun::JournalFolderLines()
{
    NoteUserFoldersMade();
    QStringList folders = InstalledFoldersOf(journal_);
    for (const QString& folder : std::as_const(plannedFolders_)) {
        if (!folders.contains(folder))
            folders << folder;
    }
    return UninstallFolderLines(folders, madeForUser_ + madeFolders_, machine_.folders.prefix(), madeForUser_);
}

// A first install journals, before it makes anything more, the folders it may make: a
// run killed before it names what it made leaves none that the next run does not know.
void ScriptRun::JournalPlannedFolders()
{
    if (entryBefore_ || removing_ || diagnostic_ || journal_.isEmpty())
        return;
    QStringList places = scriptFiles_;
    places << journal_;
    for (const auto& [folder, there] : std::as_const(watched_))
        places << folder + QStringLiteral("/-");
    for (const QString& place : std::as_const(places)) {
        QStringList missing;
        for (QString folder = QFileInfo(place).path();
             !QFileInfo(folder).exists() && !QFileInfo(folder).isSymLink() && folder != QFileInfo(folder).path();
             folder = QFileInfo(folder).path())
            missing.prepend(QDir::cleanPath(folder));
        for (const QString& folder : std::as_const(missing)) {
            if (!plannedFolders_.contains(folder))
                plannedFolders_ << folder;
        }
    }
    plannedFolders_ << madeFolders_;  // the prefix itself, made to lock it
    plannedFolders_.removeDuplicates();
    if (!MakeFolder(ZelString(UninstallFolder()))
        || !writer_.WriteFile(journal_, (OwnFileLines(OwnFilesOf(journal_)) + JournalFolderLines()).toUtf8(), 0644))
        Say(ZelString(QStringLiteral("Failed to write %1: %2").arg(journal_, writer_.error())), kWindow | kLog);
}

void ScriptRun::JournalAllOwnFiles()
{
    if (journal_.isEmpty() || removing_ || diagnostic_)
        return;
    QHash<QString, QByteArray> all = OwnFilesOf(journal_);
    all.insert(writer_.manifest());
    if (!writer_.MakeFolders(QFileInfo(journal_).path())
        || !writer_.WriteFile(journal_, (OwnFileLines(all) + JournalFolderLines()).toUtf8(), 0644))
        Say(ZelString(QStringLiteral("Failed to write %1: %2").arg(journal_, writer_.error())), kWindow | kLog);
}

void ScriptRun::DropJournal()
{
    if (!journal_.isEmpty() && QFileInfo::exists(journal_))
        writer_.Remove(journal_);
}

void ScriptRun::DeleteUninstallEntry()
{
    reader_.SkipData();
    const ZelString name(session_.title());
    // An empty name, or one reaching another folder, names no entry.
    if (!UninstallNameUsable(name))
        return;
    const QString base = UninstallFolder() + QLatin1Char('/') + name.ToQString();
    writer_.Remove(base + QStringLiteral(".ini"));
    writer_.Remove(base + QStringLiteral(".sh"));
    if (QFileInfo::exists(base + QStringLiteral(".journal")))
        writer_.Remove(base + QStringLiteral(".journal"));
    if (MadeByTheInstall(UninstallFolder()))
        writer_.RemoveFolder(UninstallFolder());
}

// The files an earlier install under the entry made, with their checksums: what the
// run may replace or delete as its own (and replace: those the program recorded when
// it registered its file types). An entry that does not record them (of an
// earlier version) leaves the rule as it was; with no entry, nothing is the run's yet.
void ScriptRun::ReadManifest()
{
    const QString title = session_.title();
    const qsizetype vn = title.indexOf(QStringLiteral(" vn "));
    const ZelString name(vn < 0 ? title : title.left(vn));
    if (diagnostic_ || !UninstallNameUsable(name))
        return;
    const QString ini = UninstallFolder() + QLatin1Char('/') + name.ToQString() + QStringLiteral(".ini");
    entryBefore_ = QFileInfo::exists(ini);
    bool said = false;
    const QHash<QString, QByteArray> files = OwnFilesOf(ini, &said);
    journal_ = UninstallFolder() + QLatin1Char('/') + name.ToQString() + QStringLiteral(".journal");
    writer_.SetManifest(files, said || !QFileInfo::exists(ini), InstalledFoldersOf(ini) + InstalledFoldersOf(journal_));
    entryRecordsFiles_ = said;
    // An entry of an earlier release: what it made among the user's files is proved its
    // own only by the bytes the known releases wrote there.
    if (!said && QFileInfo::exists(ini))
        writer_.RequireProof(KnownReleaseFiles(ini));
    // A run stopped part way (an upgrade killed, an install whose entry could not be
    // written): the files it wrote are as much the install's.
    writer_.AlsoOwn(OwnFilesOf(journal_));
    // What the program registered itself under the same names is the install's to replace.
    writer_.AlsoOwn(OwnFilesOf(XdgFileTypes::RecordPath(machine_.folders.map().path(Folder::XdgDataHome))));
    if (!removing_)
        AlsoOwnOtherPrefixesMenuEntries();
}

QMultiHash<QString, QByteArray> ScriptRun::KnownReleaseFiles(const QString& ini) const
{
    const auto sum = [](const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    };
    const QString prefix = QDir::cleanPath(machine_.folders.prefix());
    const QString title = DisplayNameOf(ini);
    QMultiHash<QString, QByteArray> known;
    for (const KnownReleaseFile& file : kKnownReleaseFiles)
        known.insert(prefix + QLatin1Char('/') + QLatin1String(file.path), file.sha256);
    // The menu entries: each as the releases wrote it for a program under the prefix, titled
    // as the install was (or, given no title, after its file). Those the entry names, or,
    // when it names none, those of the menu's.
    QStringList entries = MenuEntriesOf(ini);
    if (entries.isEmpty() && !machine_.links.userStartMenu.isEmpty()) {
        QDirIterator walk(machine_.links.userStartMenu, {QStringLiteral("*.desktop")}, QDir::Files,
                          QDirIterator::Subdirectories);
        while (walk.hasNext() && entries.size() < kKnownReleaseMenuLimit)
            entries << QDir::cleanPath(walk.next());
    }
    for (const QString& entry : std::as_const(entries)) {
        const QString target = QDir::cleanPath(LinkTarget(ZelString(entry)).ToQString());
        if (!target.startsWith(prefix + QLatin1Char('/')))
            continue;
        for (const QString& name : {title, QFileInfo(entry).completeBaseName()})
            known.insert(entry, sum(MenuEntryBytes(name, target, QFileInfo(target).path())));
    }
    // The file types' package and entry, named for the install's title.
    known.unite(FileTypeFilesOfTheStore(title));
    return known;
}

// What stands after an install that could not write all it was to.
bool ScriptRun::SayWhatStands()
{
    if (removing_ || diagnostic_)
        return false;
    if (!entryBefore_ && !ProgramsThere())
        return true;
    if (!removalMissing_)
        return false;
    // An upgrade whose entry could not be brought up to date: the earlier version's
    // removal (its entry and its program) is still there, and removes this one too.
    const QString ini = UninstallFolder() + QLatin1Char('/') + ProductName() + QStringLiteral(".ini");
    const QString removal = UninstallEntryPaths(ini, QLatin1String("UninstallString="), {}, nullptr, false).value(0);
    JournalAllOwnFiles();
    if (entryBefore_ && !removal.isEmpty() && QFileInfo(removal).isFile()) {
        Say(ZelString(QStringLiteral("%1 is installed, but its entry could not be brought up to date: the removal of "
                                     "the earlier version is still in place and removes it. Running the installer "
                                     "again once there is room (or once the files above can be written) finishes it.")
                          .arg(ProductName())),
            kWindow | kLog);
        return false;
    }
    // The program stands without the means to remove it: that is said, with what
    // finishes it.
    Say(ZelString(QStringLiteral("%1 is installed but its removal is not. Running the installer again "
                                 "once there is room (or once the files above can be written) finishes it.")
                      .arg(ProductName())),
        kWindow | kLog);
    return false;
}

bool ScriptRun::ProgramsThere() const
{
    const QString prefix = QDir::cleanPath(machine_.folders.prefix()) + QLatin1Char('/');
    for (const QString& entry : menuEntries_) {
        const QString target = QDir::cleanPath(LinkTarget(ZelString(entry)).ToQString());
        if (target.startsWith(prefix) && (unwritten_.contains(target) || !QFileInfo(target).isFile()))
            return false;
    }
    return true;
}

// A removal that waited for the prefix: the run that held it may have removed the
// program meanwhile. Its entry and the machine's settings are read again as they are
// now: with neither left (the settings' files of the machine gone with the program's
// classes), nothing of it is installed.
bool ScriptRun::StillInstalled()
{
    const ZelString name(ProductName());
    if (!UninstallNameUsable(name))
        return true;
    if (machine_.settings != nullptr)
        machine_.settings->reload();
    const QString registry = machine_.folders.map().path(Folder::MachineConfig) + QLatin1Char('/');
    if (QFileInfo::exists(UninstallFolder() + QLatin1Char('/') + name.ToQString() + QStringLiteral(".ini")))
        return true;
    if (!QFileInfo::exists(registry + QStringLiteral("classes.reg.json"))
        && !QFileInfo::exists(registry + QStringLiteral("machine.reg.json")))
        return false;
    // The machine's settings are the user's, shared by every prefix: when the file types
    // there record the prefixes that installed them and none is this one, they are
    // another prefix's, no sign of the program here.
    return machine_.settings == nullptr || !FileTypesRecordOnlyOtherPrefixes();
}

// A removal reads from its entry which folders the install created: only those go
// again when empty. An entry that does not say (or none) leaves the rule as it was.
void ScriptRun::ReadInstalledFolders()
{
    const ZelString name(session_.title());
    if (!UninstallNameUsable(name))
        return;
    const QString ini = UninstallFolder() + QLatin1Char('/') + name.ToQString() + QStringLiteral(".ini");
    entryFound_ = QFileInfo::exists(ini);
    // With the folders a run that did not finish journaled (a first install's).
    const QString journal = UninstallFolder() + QLatin1Char('/') + name.ToQString() + QStringLiteral(".journal");
    installedFolders_ = OwnFolders(InstalledFoldersOf(ini, &installedFoldersKnown_) + InstalledFoldersOf(journal));
    linksOfInstall_ = RecordedLinksOf(ini, &entryNamesLinks_);
    menuEntries_ = MenuEntriesOf(ini);
}

// Of the folders an entry names, those a removal may delete: under the prefix, or the
// program's own settings, menu and file-type folders and the folders below the home
// that hold them. Any other line names a folder of the user's, which stays.
QStringList ScriptRun::OwnFolders(const QStringList& named) const
{
    const QString prefix = QDir::cleanPath(machine_.folders.prefix()) + QLatin1Char('/');
    const QString home = QDir::cleanPath(machine_.folders.home()) + QLatin1Char('/');
    const FolderMap& map = machine_.folders.map();
    const QString data = map.path(Folder::XdgDataHome);
    QStringList own{map.path(Folder::UserConfig),
                    map.path(Folder::MachineConfig),
                    data + QStringLiteral("/mime/packages"),
                    data + QStringLiteral("/applications"),
                    machine_.links.userStartMenu,
                    machine_.links.userDesktop};
    own.removeAll(QString());
    // The folders above those go only within the home, or within the desktop's own homes
    // where the user set them elsewhere.
    const QStringList bounds{home, QDir::cleanPath(data) + QLatin1Char('/'),
                             QDir::cleanPath(map.path(Folder::XdgConfigHome)) + QLatin1Char('/')};
    own << QDir::cleanPath(machine_.folders.prefix());
    QStringList kept;
    for (const QString& folder : named) {
        bool ours = folder.startsWith(prefix);
        if (folder + QLatin1Char('/') == home)
            continue;  // never the home itself
        for (const QString& place : std::as_const(own)) {
            const QString clean = QDir::cleanPath(place);
            if (clean != folder && !clean.startsWith(folder + QLatin1Char('/')))
                continue;
            for (const QString& bound : bounds)
                ours =
                    ours || (bound == home ? folder.startsWith(home) : (folder + QLatin1Char('/')).startsWith(bound));
        }
        if (ours)
            kept << folder;
    }
    return kept;
}

// The entry's lines naming every link of the user's this install found on its way, with
// where each pointed: the removal follows these while they point there, and no other.
QString ScriptRun::UserLinkLines() const
{
    const QMap<QString, QString> links = writer_.UserLinks();
    QString lines = QStringLiteral("RecordedLinks=%1\n").arg(links.size());
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        lines += QStringLiteral("FollowedLink=%1\nFollowedLinkTarget=%2\n").arg(it.key(), it.value());
    return lines;
}

bool ScriptRun::MadeByTheInstall(const QString& folder) const
{
    return !removing_ || !installedFoldersKnown_
           || installedFolders_.contains(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

}  // namespace qm
