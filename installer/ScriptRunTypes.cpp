// File types: the extension and program keys of the classes root in the settings
// store, and the desktop's own types made from them.
#include "installer/DrtCommands.h"
#include "installer/InstallLinks.h"
#include "installer/ScriptRun.h"
#include "installer/UninstallEntry.h"
#include "platform/DesktopFileTypes.h"
#include "platform/Error.h"
#include "platform/Folders.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "platform/TreeWriter.h"
#include "platform/XdgFileTypes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMap>

namespace qm {

namespace {

// The program of a verb's command line: its first item (a double-quoted item may
// hold blanks), one double quote stripped from each end.
QString TypeCommandProgram(const QString& command)
{
    ZelString line(command);
    line.ReplaceChar('\t', ' ');
    StringList items;
    items.Split(line, " ", StringList::kDropEmpty | StringList::kTrimItems, "\"");
    QString program = items.GetAt(0).ToQString();
    if (program.startsWith(QLatin1Char('"')))
        program.remove(0, 1);
    if (program.endsWith(QLatin1Char('"')))
        program.chop(1);
    return program.trimmed();
}

QString TypeFileName(const QString& path)
{
    qsizetype cut = -1;
    for (const QChar separator : {QLatin1Char('\\'), QLatin1Char('/'), QLatin1Char(':')})
        cut = std::max(cut, path.lastIndexOf(separator));
    return path.mid(cut + 1);
}

// The key under a file type's program key that records each prefix that installed it
// (a value named by the prefix, holding the command that install opens the type with;
// empty in the records of earlier releases): the desktop's files of the type are the
// user's, shared by every prefix, and go with the last.
const QString kInstalledInKey = QStringLiteral("\\InstalledIn");
// The most of a file of a type read for its checksum: they are a few kilobytes.
constexpr qint64 kOwnFileHandOverLimit = 1024 * 1024;

// path with the folder from at its start replaced by to; empty when path is not under from.
QString MovedToPrefix(const QString& path, const QString& from, const QString& to)
{
    const QString clean = QDir::cleanPath(path);
    const QString base = QDir::cleanPath(from);
    if (path.isEmpty() || !clean.startsWith(base + QLatin1Char('/')))
        return QString();
    return QDir::cleanPath(to) + clean.mid(base.size());
}

QString TypeMimeName(const QString& progId)
{
    return QStringLiteral("application/x-") + progId.toLower().replace(QLatin1Char('.'), QLatin1Char('-'));
}

}  // namespace

QString ScriptRun::OpenCommand(const QString& progId) const
{
    return machine_.settings
        ->stringValue(Hive::ClassesRoot, progId + QStringLiteral("\\shell\\open\\command"), QString())
        .trimmed();
}

QString ScriptRun::OpenCommandProgram(const QString& progId) const
{
    return TypeCommandProgram(OpenCommand(progId));
}

// The desktop's types the classes root defines by the extensions among keys (each with a
// program that opens it), named for the entry as name.
QList<DesktopFileType> ScriptRun::FileTypesOfTheStore(const QStringList& keys, const QString& name) const
{
    SettingsStore* store = machine_.settings;
    QList<DesktopFileType> types;
    if (store == nullptr)
        return types;
    QMap<QString, QStringList> globsByType;
    for (const QString& key : keys) {
        if (!key.startsWith(QLatin1Char('.')))
            continue;
        const QString progId = store->stringValue(Hive::ClassesRoot, key, QString()).trimmed();
        if (!progId.isEmpty() && !OpenCommandProgram(progId).isEmpty())
            globsByType[progId] << QLatin1Char('*') + key.toLower();
    }
    for (auto it = globsByType.cbegin(); it != globsByType.cend(); ++it) {
        const QString program = OpenCommandProgram(it.key());
        DesktopFileType type;
        type.mimeType = TypeMimeName(it.key());
        type.comment = store->stringValue(Hive::ClassesRoot, it.key(), QString(), it.key());
        type.globs = it.value();
        type.desktopFile = TypeFileName(program) + QStringLiteral(".desktop");
        type.name = name;
        type.program = program;
        types << type;
    }
    return types;
}

// The files the file types of the classes root make on the desktop, as the install
// named name writes them, with their checksums.
QMultiHash<QString, QByteArray> ScriptRun::FileTypeFilesOfTheStore(const QString& name) const
{
    QMultiHash<QString, QByteArray> sums;
    if (machine_.settings == nullptr || machine_.fileTypes == nullptr)
        return sums;
    for (const DesktopFileType& type :
         FileTypesOfTheStore(machine_.settings->subKeys(Hive::ClassesRoot, QString()), name)) {
        const QHash<QString, QByteArray> files = machine_.fileTypes->FilesOf(type);
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            sums.insert(it.key(), QCryptographicHash::hash(it.value(), QCryptographicHash::Sha256).toHex());
    }
    return sums;
}

// A removal that leaves the file type to another prefix: the type's files this install
// wrote, still as it wrote them, may be the other's last removal's to delete, so their
// checksums join the program's own record of its desktop files, which every removal
// takes as the installation's (the other prefix's install may never have written them).
void ScriptRun::HandOverFileTypeFiles()
{
    if (machine_.fileTypes != nullptr)
        HandOverFiles(FileTypeFilesOfTheStore(session_.title()).uniqueKeys());
}

// The files among paths this install wrote, still as it wrote them, join the program's
// own record of its desktop files: the last removal in any prefix takes them.
void ScriptRun::HandOverFiles(const QStringList& paths)
{
    if (!entryRecordsFiles_)
        return;
    const QString record = XdgFileTypes::RecordPath(machine_.folders.map().path(Folder::XdgDataHome));
    QHash<QString, QByteArray> recorded = OwnFilesOf(record);
    const QHash<QString, QByteArray> before = recorded;
    for (const QString& path : paths) {
        const QByteArray sum = writer_.manifest().value(QDir::cleanPath(path));
        if (sum.isEmpty() || !QFileInfo(path).isFile() || QFileInfo(path).isSymLink())
            continue;
        try {
            if (QCryptographicHash::hash(ReadWholeFile(path, kOwnFileHandOverLimit), QCryptographicHash::Sha256).toHex()
                == sum)
                recorded.insert(QDir::cleanPath(path), sum);
        } catch (const Error&) {
            // Gone or grown meanwhile: not as this install wrote it.
        }
    }
    if (recorded != before
        && (!writer_.MakeFolders(QFileInfo(record).path())
            || !writer_.WriteFile(record, OwnFileLines(recorded).toUtf8(), 0600)))
        abort_.AssignQString(QStringLiteral("Failed to write %1: %2").arg(record, writer_.error()));
}

// A removal that leaves the type to the installation in another prefix: a type that
// opens this prefix's program opens that installation's from now on (the command its
// install recorded, or, in a record of an earlier release, this one's with the prefix
// changed), and so do the desktop's entry and default of the type. Returns the program
// the type opens; raises as the store does.
QString ScriptRun::HandTypeTo(const QString& progId, const QString& remaining)
{
    const QString ours = machine_.folders.prefix();
    const QString program = OpenCommandProgram(progId);
    if (MovedToPrefix(program, ours, ours).isEmpty())
        return program;
    QString command = machine_.settings->stringValue(Hive::ClassesRoot, progId + kInstalledInKey, remaining).trimmed();
    if (command.isEmpty()) {
        const QString moved = MovedToPrefix(program, ours, remaining);
        command = OpenCommand(progId);
        const qsizetype at = command.indexOf(program);
        if (!QFileInfo(moved).isFile() || at < 0)
            return program;  // no such program there: the type goes on naming this one's
        command.replace(at, program.size(), moved);
    }
    machine_.settings->setValue(Hive::ClassesRoot, progId + QStringLiteral("\\shell\\open\\command"), QString(),
                                RegValue::String(command));
    if (machine_.fileTypes == nullptr)
        return OpenCommandProgram(progId);
    const QString title =
        DisplayNameOf(UninstallFolderOf(remaining) + QLatin1Char('/') + ProductName() + QStringLiteral(".ini"));
    for (const DesktopFileType& type : FileTypesOfTheStore(machine_.settings->subKeys(Hive::ClassesRoot, QString()),
                                                           title.isEmpty() ? session_.title() : title)) {
        if (type.mimeType != TypeMimeName(progId))
            continue;
        try {
            machine_.fileTypes->Define(type);
        } catch (const Error& e) {
            Say(ZelString(e.description()), kWindow | kLog);
        }
        SayFileTypeNotes();
    }
    return OpenCommandProgram(progId);
}

// The type's files the install in another prefix wrote (its entry records them, as they
// were written) are this install's to replace too: the type opens this prefix's program
// from now on, and the last removal takes them.
void ScriptRun::AlsoOwnOtherPrefixesTypeFiles(const QStringList& progIds)
{
    const QMultiHash<QString, QByteArray> typeFiles = FileTypeFilesOfTheStore(session_.title());
    QHash<QString, QByteArray> theirs;
    for (const QString& progId : progIds) {
        for (const QString& other : OtherPrefixesOf(progId)) {
            const QHash<QString, QByteArray> files =
                OwnFilesOf(UninstallFolderOf(other) + QLatin1Char('/') + ProductName() + QStringLiteral(".ini"));
            for (auto it = files.cbegin(); it != files.cend(); ++it) {
                if (typeFiles.contains(it.key()) || typeFiles.contains(QDir::cleanPath(it.key())))
                    theirs.insert(QDir::cleanPath(it.key()), it.value());
            }
        }
    }
    if (!theirs.isEmpty())
        writer_.AlsoOwn(theirs);
}

// The menu entries the installs in other prefixes made (their entries record them, as
// they were written) are this install's to replace too: the one menu entry of the name
// starts the program installed last, as the file type opens it, rather than the install
// refusing it as a file of the user's.
void ScriptRun::AlsoOwnOtherPrefixesMenuEntries()
{
    QHash<QString, QByteArray> theirs;
    for (const QString& other : RemainingPrefixes()) {
        const QString ini = UninstallFolderOf(other) + QLatin1Char('/') + ProductName() + QStringLiteral(".ini");
        const QHash<QString, QByteArray> files = OwnFilesOf(ini);
        for (const QString& entry : MenuEntriesOf(ini)) {
            if (files.contains(entry))
                theirs.insert(entry, files.value(entry));
        }
    }
    if (!theirs.isEmpty())
        writer_.AlsoOwn(theirs);
}

bool ScriptRun::FileTypesRecordOnlyOtherPrefixes() const
{
    const QString ours = QDir::cleanPath(machine_.folders.prefix());
    bool recorded = false;
    for (const QString& key : machine_.settings->subKeys(Hive::ClassesRoot, QString())) {
        for (const QString& prefix : machine_.settings->valueNames(Hive::ClassesRoot, key + kInstalledInKey)) {
            if (QDir::cleanPath(prefix) == ours)
                return false;
            recorded = true;
        }
    }
    return recorded;
}

QStringList ScriptRun::RemainingPrefixes() const
{
    QStringList remaining;
    if (machine_.settings == nullptr)
        return remaining;
    for (const QString& key : machine_.settings->subKeys(Hive::ClassesRoot, QString())) {
        if (!machine_.settings->keyExists(Hive::ClassesRoot, key + kInstalledInKey))
            continue;
        for (const QString& prefix : OtherPrefixesOf(key)) {
            if (!remaining.contains(prefix))
                remaining << prefix;
        }
    }
    return remaining;
}

// A removal that leaves the program installed in another prefix: the menu entries of
// this install that start this prefix's program of the name given start that
// installation's from now on (written as its install writes them), rather than going;
// one whose program that installation lacks goes as it would.
void ScriptRun::HandMenuEntriesOver(const ZelString& name)
{
    const QStringList remaining = RemainingPrefixes();
    if (remaining.isEmpty())
        return;
    const QString ours = machine_.folders.prefix();
    const QString title =
        DisplayNameOf(UninstallFolderOf(remaining.last()) + QLatin1Char('/') + ProductName() + QStringLiteral(".ini"));
    QStringList handed;
    for (const QString& entry : std::as_const(menuEntries_)) {
        const QString target = LinkTarget(ZelString(entry)).ToQString();
        const QString moved = MovedToPrefix(target, ours, remaining.last());
        if (moved.isEmpty() || QFileInfo(target).fileName().compare(name.ToQString(), Qt::CaseInsensitive) != 0
            || !QFileInfo(moved).isFile() || RefuseLink(ZelString(entry)))
            continue;
        const QByteArray bytes = MenuEntryBytes(title.isEmpty() ? QFileInfo(entry).completeBaseName() : title, moved,
                                                QFileInfo(moved).path());
        if (!writer_.WriteOwnFile(entry, bytes, 0644)) {
            Say(ZelString(writer_.error()), kWindow);
            continue;
        }
        handed << entry;
        Say(ZelString(QStringLiteral("Kept menu entry %1 for %2 in %3: it starts %4 now")
                          .arg(entry, ProductName(), remaining.last(), moved)),
            kWindow);
    }
    HandOverFiles(handed);
}

QStringList ScriptRun::OtherPrefixesOf(const QString& progId) const
{
    const QString ours = QDir::cleanPath(machine_.folders.prefix());
    QStringList others;
    for (const QString& prefix : machine_.settings->valueNames(Hive::ClassesRoot, progId + kInstalledInKey)) {
        if (QDir::cleanPath(prefix) != ours
            && QFileInfo::exists(UninstallFolderOf(prefix) + QLatin1Char('/') + ProductName() + QStringLiteral(".ini")))
            others << prefix;
    }
    return others;
}

void ScriptRun::DefineFileTypes()
{
    if (machine_.settings == nullptr || machine_.fileTypes == nullptr)
        return;
    const HeldSettings held(*this);
    if (!held)
        return;
    // Each type's program key records this prefix among those that installed it.
    QStringList progIds;
    for (const QString& key : std::as_const(typeKeys_)) {
        const QString progId = key.startsWith(QLatin1Char('.'))
                                   ? machine_.settings->stringValue(Hive::ClassesRoot, key, QString()).trimmed()
                                   : QString();
        if (progId.isEmpty() || progIds.contains(progId))
            continue;
        progIds << progId;
        try {
            SetSetting(Hive::ClassesRoot, progId + kInstalledInKey, QDir::cleanPath(machine_.folders.prefix()),
                       RegValue::String(OpenCommand(progId)));
        } catch (const Error& e) {
            Say(ZelString(e.description()), kWindow | kLog);
        }
    }
    AlsoOwnOtherPrefixesTypeFiles(progIds);
    for (const DesktopFileType& type : FileTypesOfTheStore(typeKeys_, session_.title())) {
        try {
            machine_.fileTypes->Define(type);
        } catch (const Error& e) {
            Say(ZelString(e.description()), kWindow | kLog);
            typesNotRegistered_ << type.mimeType;
        }
        SayFileTypeNotes();
    }
}

void ScriptRun::SayFileTypeNotes()
{
    if (machine_.fileTypes == nullptr)
        return;
    for (const QString& note : machine_.fileTypes->TakeNotes())
        Say(ZelString(note), kWindow | kLog);
}

void ScriptRun::DeregisterFileType(const ZelString& text)
{
    StringList items;
    items.Split(text, ";", StringList::kDropEmpty | StringList::kTrimItems, "\"");
    QString extension = items.GetAt(0).ToQString();
    items.RemoveAt(0);
    if (!extension.startsWith(QLatin1Char('.')))
        extension.prepend(QLatin1Char('.'));
    QStringList programs;
    bool dropTemplate = items.Count() == 0;
    for (int i = 0; i < items.Count(); ++i) {
        const QString program = items.GetAt(i).ToQString();
        if (program.compare(QLatin1String("shell:new"), Qt::CaseInsensitive) == 0)
            dropTemplate = true;
        else
            programs << program;
    }
    SettingsStore* store = machine_.settings;
    const HeldSettings held(*this);
    if (!held)
        return;
    const QString progId =
        store == nullptr ? QString() : store->stringValue(Hive::ClassesRoot, extension, QString()).trimmed();
    // Installed in another prefix too: the type stays for it, and only this prefix's
    // record of it goes.
    const QStringList others = progId.isEmpty() ? QStringList() : OtherPrefixesOf(progId);
    if (!others.isEmpty()) {
        QString program;
        try {
            store->deleteValue(Hive::ClassesRoot, progId + kInstalledInKey, QDir::cleanPath(machine_.folders.prefix()));
            program = HandTypeTo(progId, others.last());
        } catch (const Error& e) {
            abort_.AssignQString(e.description());
            return;
        }
        HandOverFileTypeFiles();
        Say(ZelString(QStringLiteral("Kept file type %1 for %2 in %3: it opens %4 now")
                          .arg(extension, ProductName(), others.last(), program)),
            kWindow);
        return;
    }
    if (!progId.isEmpty() && extension.size() > 1) {
        if (dropTemplate)
            store->deleteKey(Hive::ClassesRoot, extension + QStringLiteral("\\ShellNew"));
        RemoveVerbs(extension, progId, programs, items.Count() == 0);
    }
    ZelString line;
    line.Format("Deregistered file type %s", extension.toUtf8().constData());
    Say(line, kWindow);
}

void ScriptRun::RemoveVerbs(const QString& extension, const QString& progId, const QStringList& programs, bool whole)
{
    SettingsStore& store = *machine_.settings;
    const QString shell = progId + QStringLiteral("\\shell");
    if (!whole) {
        for (const QString& verb : store.subKeys(Hive::ClassesRoot, shell)) {
            const QString program = TypeFileName(TypeCommandProgram(
                store
                    .stringValue(Hive::ClassesRoot, shell + QLatin1Char('\\') + verb + QStringLiteral("\\Command"),
                                 QString())
                    .trimmed()));
            for (const QString& name : programs) {
                if (!program.isEmpty() && program.compare(name, Qt::CaseInsensitive) == 0) {
                    store.deleteKey(Hive::ClassesRoot, shell + QLatin1Char('\\') + verb);
                    break;
                }
            }
        }
    }
    if (!whole && !store.subKeys(Hive::ClassesRoot, shell).isEmpty())
        return;
    const QString desktopFile = TypeFileName(OpenCommandProgram(progId));
    store.deleteKey(Hive::ClassesRoot, progId);
    store.deleteKey(Hive::ClassesRoot, extension);
    if (removing_)
        RemoveProgramsRegistration();
    if (machine_.fileTypes == nullptr)
        return;
    try {
        machine_.fileTypes->Remove(TypeMimeName(progId),
                                   desktopFile.isEmpty() ? QString() : desktopFile + QStringLiteral(".desktop"));
    } catch (const Error& e) {
        // The desktop still maps the type: the removal stops with the desktop's own reason.
        abort_.AssignQString(e.description());
    }
    SayFileTypeNotes();
}

// The files the program wrote itself when it registered its file types again (Tools >
// Register Application), as its record names them with their checksums: they go with
// the program while they are as it wrote them; one changed since stays, named. The
// record goes once nothing it names is left. Only a removal whose entry records its own
// files takes them: without that record nothing here is proved the program's.
void ScriptRun::RemoveProgramsRegistration()
{
    if (!entryRecordsFiles_)
        return;
    const QString record = XdgFileTypes::RecordPath(machine_.folders.map().path(Folder::XdgDataHome));
    const QHash<QString, QByteArray> files = OwnFilesOf(record);
    const qsizetype kept = writer_.kept().size();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QFileInfo there(it.key());
        if (!there.exists() && !there.isSymLink())
            continue;
        if (!writer_.RemoveOwnFile(it.key())) {
            DeletionFailed(it.key());
            return;
        }
    }
    if (writer_.kept().size() == kept && QFileInfo(record).isFile() && !writer_.Remove(record))
        DeletionFailed(record);
}

}  // namespace qm
