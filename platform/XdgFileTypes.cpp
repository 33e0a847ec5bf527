#include "platform/XdgFileTypes.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamWriter>

#include <algorithm>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

// How long one desktop tool may take before it is given up.
constexpr int kXdgToolTimeoutMs = 15000;
// The most of a failed tool's output read for its message.
constexpr qint64 kXdgToolSaidLimit = 4096;
const QString kXdgDefaultsSection = QStringLiteral("[Default Applications]");
// The most of a desktop entry read: ours are a few hundred bytes.
constexpr qint64 kXdgEntryLimit = 1024 * 1024;

// A signature as a shared-mime-info string value: printable ASCII as it is,
// anything else (and the backslash) escaped.
QString XdgMagicValue(const QByteArray& bytes)
{
    QString value;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u == '\\')
            value += QStringLiteral("\\\\");
        else if (u >= 0x20 && u < 0x7F)
            value += QLatin1Char(c);
        else
            value += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
    }
    return value;
}

// One entry of a tool's folder as it stands: its kind and which file it is, so that a
// file written anew in place (a new inode or a new time) shows.
struct XdgEntryState {
    char kind = 'f';  // 'f' file, 'd' folder, 'l' link, 'o' other
    quint64 inode = 0;
    qint64 size = 0;
    qint64 changed = 0;
    bool operator==(const XdgEntryState&) const = default;
};

// Every entry below folder, links not followed, by its path from the folder.
QHash<QString, XdgEntryState> XdgFolderState(const QString& folder)
{
    QHash<QString, XdgEntryState> state;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        XdgEntryState entry;
        entry.kind = S_ISLNK(info.st_mode) ? 'l' : S_ISDIR(info.st_mode) ? 'd' : S_ISREG(info.st_mode) ? 'f' : 'o';
        entry.inode = static_cast<quint64>(info.st_ino);
        // A folder changes with what is put in it: only the entries in it count.
        if (entry.kind != 'd') {
            entry.size = static_cast<qint64>(info.st_size);
            entry.changed = static_cast<qint64>(info.st_ctim.tv_sec) * 1000000000LL + info.st_ctim.tv_nsec;
        }
        state.insert(path.mid(folder.size() + 1), entry);
    }
    return state;
}

// What each desktop tool may write in its folder: update-mime-database its tables at
// the top and the media-type folders of one XML file a type (never the packages, its
// input); update-desktop-database its cache. Never a link, nothing else.
bool XdgToolMayWrite(const QString& tool, const QString& relative, char kind)
{
    static const QStringList kMimeTables{
        QStringLiteral("aliases"),    QStringLiteral("generic-icons"), QStringLiteral("globs"),
        QStringLiteral("globs2"),     QStringLiteral("icons"),         QStringLiteral("magic"),
        QStringLiteral("mime.cache"), QStringLiteral("subclasses"),    QStringLiteral("treemagic"),
        QStringLiteral("types"),      QStringLiteral("version"),       QStringLiteral("XMLnamespaces")};
    const QStringList parts = relative.split(QLatin1Char('/'));
    if (tool == QLatin1String("update-desktop-database"))
        return kind == 'f' && relative == QLatin1String("mimeinfo.cache");
    if (parts.size() == 1)
        return (kind == 'f' && kMimeTables.contains(relative))
               || (kind == 'd' && relative != QLatin1String("packages"));
    return parts.size() == 2 && kind == 'f' && parts[0] != QLatin1String("packages")
           && parts[1].endsWith(QLatin1String(".xml"));
}

// After a tool ran: what it made that is not its to write goes again, and the run
// stops, naming it; or, when the tool failed (failure says how), with the tool's own
// error, for what a failed tool leaves is its unfinished work, not a write elsewhere.
void XdgCheckToolWrites(TreeWriter& writer, const QString& tool, const QString& place, const QString& held,
                        const QHash<QString, XdgEntryState>& before, const QString& failure)
{
    const QHash<QString, XdgEntryState> after = XdgFolderState(held);
    QStringList outside;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const auto was = before.constFind(it.key());
        if ((was == before.cend() || !(*was == *it)) && !XdgToolMayWrite(tool, it.key(), it->kind))
            outside << it.key();
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()) && !XdgToolMayWrite(tool, it.key(), it->kind))
            outside << it.key();
    }
    if (outside.isEmpty() && failure.isEmpty())
        return;
    // What it made goes, innermost first; what it changed or deleted can only be named.
    std::sort(outside.begin(), outside.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& name : std::as_const(outside)) {
        if (!before.contains(name))
            writer.Discard(place + QLatin1Char('/') + name);
    }
    if (!failure.isEmpty())
        throw Error(err::PathFileAccessError, QStringLiteral("XdgFileTypes"), failure);
    std::sort(outside.begin(), outside.end());
    for (QString& name : outside)
        name.prepend(place + QLatin1Char('/'));
    throw Error(err::PathFileAccessError, QStringLiteral("XdgFileTypes"),
                QStringLiteral("%1 wrote %2, which is not its to write; what it made there was taken away")
                    .arg(tool, outside.join(QStringLiteral(", "))));
}

bool XdgIsSectionHeader(const QByteArray& line)
{
    return line.trimmed().startsWith('[');
}

// Takes every line of the type (key: "type=") out of every defaults section, for
// a desktop reads them all; a section left with nothing in it goes too. False when
// no section had one.
bool XdgRemoveDefaults(QList<QByteArray>& lines, const QByteArray& key)
{
    bool changed = false;
    for (qsizetype section = 0; section < lines.size(); ++section) {
        if (lines[section].trimmed() != kXdgDefaultsSection.toUtf8())
            continue;
        qsizetype end = section + 1;
        while (end < lines.size() && !XdgIsSectionHeader(lines[end]))
            ++end;
        bool removedHere = false;
        for (qsizetype i = end - 1; i > section; --i)
            if (lines[i].startsWith(key)) {
                lines.removeAt(i);
                --end;
                removedHere = true;
            }
        if (!removedHere)
            continue;
        changed = true;
        bool empty = true;
        for (qsizetype i = section + 1; i < end; ++i)
            empty = empty && lines[i].trimmed().isEmpty();
        if (empty) {
            lines.remove(section, end - section);
            --section;
        }
    }
    return changed;
}

// The mode of the file at path (through a link), or fallback when there is none.
mode_t XdgExistingMode(const QString& path, mode_t fallback)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return fallback;
    return static_cast<mode_t>(info.st_mode & 07777);
}

}  // namespace

XdgFileTypes::XdgFileTypes(QString dataHome, QString configHome, QStringList systemDataDirs)
    : dataHome_(std::move(dataHome)), configHome_(std::move(configHome)), systemDataDirs_(std::move(systemDataDirs))
{}

XdgFileTypes XdgFileTypes::ForFolders(const FolderMap& folders, const QProcessEnvironment& env)
{
    QStringList system;
    if (env.value(QStringLiteral("QUILLMARK_HOME")).isEmpty()) {
        const QString dirs = env.value(QStringLiteral("XDG_DATA_DIRS"));
        system =
            (dirs.isEmpty() ? QStringLiteral("/usr/local/share:/usr/share") : dirs).split(u':', Qt::SkipEmptyParts);
    }
    return XdgFileTypes(folders.path(Folder::XdgDataHome), folders.path(Folder::XdgConfigHome), system);
}

QString XdgFileTypes::PackagePath(const FileTypeDescription& type) const
{
    return dataHome_ + QStringLiteral("/mime/packages/") + type.packageName + QStringLiteral(".xml");
}

QString XdgFileTypes::DesktopPath(const FileTypeDescription& type) const
{
    return dataHome_ + QStringLiteral("/applications/") + type.desktopFile;
}

QByteArray XdgFileTypes::PackageXml(const FileTypeDescription& type)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    w.writeStartElement(QStringLiteral("mime-info"));
    w.writeStartElement(QStringLiteral("mime-type"));
    w.writeAttribute(QStringLiteral("type"), type.mimeType);
    w.writeTextElement(QStringLiteral("comment"), type.comment);
    if (!type.signatures.isEmpty()) {
        w.writeStartElement(QStringLiteral("magic"));
        w.writeAttribute(QStringLiteral("priority"), QStringLiteral("50"));
        for (const QByteArray& signature : type.signatures) {
            w.writeEmptyElement(QStringLiteral("match"));
            w.writeAttribute(QStringLiteral("type"), QStringLiteral("string"));
            w.writeAttribute(QStringLiteral("offset"), QStringLiteral("0"));
            w.writeAttribute(QStringLiteral("value"), XdgMagicValue(signature));
        }
        w.writeEndElement();
    }
    for (const QString& glob : type.globs) {
        w.writeEmptyElement(QStringLiteral("glob"));
        w.writeAttribute(QStringLiteral("pattern"), glob);
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

QString XdgFileTypes::ExecArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);
    QString arg;
    for (const QChar c : argument) {
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            arg += u'\\';
        arg += c;
    }
    if (quote)
        arg = u'"' + arg + u'"';
    // The entry's string value escapes its own backslashes and control characters;
    // a literal percent sign is doubled for the field codes.
    arg.replace(u'\\', QStringLiteral("\\\\"));
    arg.replace(u'\n', QStringLiteral("\\n"));
    arg.replace(u'\t', QStringLiteral("\\t"));
    arg.replace(u'%', QStringLiteral("%%"));
    return arg;
}

QByteArray XdgFileTypes::DesktopEntry(const FileTypeDescription& type)
{
    QString entry = QStringLiteral("[Desktop Entry]\n");
    entry += QStringLiteral("Type=Application\n");
    entry += QStringLiteral("Name=") + type.applicationName + u'\n';
    entry += QStringLiteral("Comment=") + type.comment + u'\n';
    entry += QStringLiteral("Exec=") + ExecArgument(type.programPath) + QStringLiteral(" %f\n");
    entry += QStringLiteral("Terminal=false\n");
    entry += QStringLiteral("Categories=Office;\n");
    entry += QStringLiteral("MimeType=") + type.mimeType + QStringLiteral(";\n");
    if (type.hidden)
        entry += QStringLiteral("NoDisplay=true\n");
    return entry.toUtf8();
}

QByteArray XdgFileTypes::WithDefaultApplication(const QByteArray& mimeapps, const QString& mimeType,
                                                const QString& desktopFile)
{
    const QByteArray key = mimeType.toUtf8() + '=';
    const QByteArray ours = key + desktopFile.toUtf8();
    const bool removing = desktopFile.isEmpty();
    QList<QByteArray> lines = mimeapps.split('\n');
    const bool endsWithNewline = mimeapps.isEmpty() || mimeapps.endsWith('\n');
    if (endsWithNewline)
        lines.removeLast();
    qsizetype section = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed() == kXdgDefaultsSection.toUtf8()) {
            section = i;
            break;
        }
    if (section < 0) {
        if (removing)
            return mimeapps;
        // A new section at the end, after one blank line; blank lines that ended the
        // file still end it.
        qsizetype at = lines.size();
        while (at > 0 && lines[at - 1].isEmpty())
            --at;
        lines.insert(at, ours);
        lines.insert(at, kXdgDefaultsSection.toUtf8());
        lines.insert(at, QByteArray());
    } else {
        qsizetype end = section + 1;
        while (end < lines.size() && !XdgIsSectionHeader(lines[end]))
            ++end;
        qsizetype found = -1;
        for (qsizetype i = section + 1; i < end && found < 0; ++i)
            if (lines[i].startsWith(key))
                found = i;
        if (removing) {
            if (!XdgRemoveDefaults(lines, key))
                return mimeapps;
        } else if (found >= 0) {
            lines[found] = ours;
        } else {
            // After the section's last line that holds anything.
            qsizetype at = end;
            while (at > section + 1 && lines[at - 1].isEmpty())
                --at;
            lines.insert(at, ours);
        }
    }
    if (lines.isEmpty())
        return QByteArray();
    return lines.join('\n') + '\n';
}

QStringList XdgFileTypes::Places() const
{
    return {dataHome_ + QStringLiteral("/mime/packages"), dataHome_ + QStringLiteral("/applications"), MimeAppsPath()};
}

void XdgFileTypes::KeepRecord(QString recordPath, QStringList others)
{
    record_ = QDir::cleanPath(recordPath);
    others_ = std::move(others);
}

QString XdgFileTypes::RecordPath(const QString& dataHome)
{
    return dataHome + QStringLiteral("/quillmark/desktop-files");
}

TreeWriter& XdgFileTypes::BeginRun() const
{
    if (shared_ != nullptr)
        return *shared_;
    own_ = TreeWriter();
    own_.Record(record_.isEmpty() ? Places() : Places() << record_);
    if (!record_.isEmpty()) {
        own_.SetManifest(OwnFilesOf(record_), true);
        for (const QString& other : others_)
            own_.AlsoOwn(OwnFilesOf(other));
    }
    return own_;
}

void XdgFileTypes::WriteRecord() const
{
    if (record_.isEmpty() || shared_ != nullptr)
        return;
    const QByteArray lines = OwnFileLines(own_.manifest()).toUtf8();
    QFile old(record_);
    if (old.open(QIODevice::ReadOnly) && old.read(lines.size() + 1) == lines)
        return;
    old.close();
    if (!own_.MakeFolders(QFileInfo(record_).path()) || !own_.WriteFile(record_, lines, 0600))
        Raise(record_);
}

void XdgFileTypes::Raise(const QString& path) const
{
    const TreeWriter& writer = Writer();
    const bool named = !writer.refused().isEmpty() || writer.foreign() == QDir::cleanPath(path);
    throw Error(err::PathFileAccessError, QStringLiteral("XdgFileTypes"),
                named ? writer.error() : QStringLiteral("Cannot write the file %1: %2").arg(path, writer.error()));
}

bool XdgFileTypes::RunTool(const QString& tool, const QStringList& arguments, QString* failure) const
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return false;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), Writer().Resolved(dataHome_));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Writer().Resolved(configHome_));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(kXdgToolTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        if (failure != nullptr)
            *failure = QStringLiteral("%1 did not finish").arg(tool);
        return false;
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    if (failure != nullptr) {
        // What the tool said of it, its last line, bounded.
        const QString said = QString::fromLocal8Bit(process.read(kXdgToolSaidLimit)).trimmed();
        const QString last = said.section(QLatin1Char('\n'), -1).trimmed();
        *failure = QStringLiteral("%1 failed (exit code %2)").arg(tool).arg(process.exitCode())
                   + (last.isEmpty() ? QString() : QStringLiteral(": ") + last);
    }
    return false;
}

void XdgFileTypes::WriteDefaultApplication(const QString& mimeType, const QString& desktopFile) const
{
    TreeWriter& writer = Writer();
    const QString path = MimeAppsPath();
    if (!writer.Refused(path).isEmpty())
        throw Error(err::PathFileAccessError, QStringLiteral("XdgFileTypes"), LinkRefusedText(writer.Refused(path)));
    const QFileInfo info(path);
    QByteArray old;
    if (info.exists())
        old = ReadWholeFile(path, 1024 * 1024);
    const QByteArray now = WithDefaultApplication(old, mimeType, desktopFile);
    if (now == old)
        return;
    if (desktopFile.isEmpty() && now.trimmed().isEmpty() && !info.isSymLink()) {
        // The list held nothing but our default: it goes with it.
        if (!writer.Remove(path))
            Raise(path);
        return;
    }
    if (!writer.MakeFolders(configHome_) || !writer.WriteFile(path, now, XdgExistingMode(path, 0644)))
        Raise(path);
}

// After a removal: a MIME database built from no package and a desktop cache that
// lists no type are only what the tools made for us; they go, with folders left empty.
void XdgFileTypes::RemoveEmptyDatabases() const
{
    TreeWriter& writer = Writer();
    const QString mime = dataHome_ + QStringLiteral("/mime");
    const QDir packages(mime + QStringLiteral("/packages"));
    if (writer.Refused(packages.path()).isEmpty()
        && packages.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty()) {
        static const char* const kGenerated[] = {"aliases",   "generic-icons", "globs",      "globs2",
                                                 "icons",     "magic",         "mime.cache", "subclasses",
                                                 "treemagic", "types",         "version",    "XMLnamespaces"};
        for (const char* name : kGenerated) {
            const QString file = mime + QLatin1Char('/') + QLatin1String(name);
            if (QFileInfo(file).isFile() && !QFileInfo(file).isSymLink())
                writer.Remove(file);
        }
        // The media-type folders the tool emptied.
        for (const QString& media : QDir(mime).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
            if (media != QLatin1String("packages"))
                writer.RemoveFolder(mime + QLatin1Char('/') + media);
        }
        // The folders the install found are the user's: they stay.
        if (writer.FolderOfTheInstall(packages.path()))
            writer.RemoveFolder(packages.path());
        if (writer.FolderOfTheInstall(mime))
            writer.RemoveFolder(mime);
    }
    const QString applications = dataHome_ + QStringLiteral("/applications");
    const QString cache = applications + QStringLiteral("/mimeinfo.cache");
    QFile cacheFile(cache);
    if (writer.Refused(cache).isEmpty() && cacheFile.open(QIODevice::ReadOnly)) {
        const QByteArray text = cacheFile.read(64 * 1024).trimmed();
        cacheFile.close();
        if (text == "[MIME Cache]")
            writer.Remove(cache);
    }
    if (writer.FolderOfTheInstall(applications))
        writer.RemoveFolder(applications);
}

// The folder held open for a tool, and the name by which the tool reaches it: through
// the descriptor the writer's walk opened, so that a link put in the folder's place (or
// above it) once it was checked leads nowhere else. The descriptor is the tool's too (it
// is not closed on exec).
class XdgHeldFolder {
public:
    XdgHeldFolder(TreeWriter& writer, const QString& folder) : fd_(writer.Hold(folder)) {}
    // The held folder's name, or place when it could not be opened (it is not there).
    QString Name(const QString& place) const { return fd_ ? QStringLiteral("/proc/self/fd/%1").arg(fd_.get()) : place; }

private:
    TreeWriter::Descriptor fd_;
};

// Each tool writes only into its own folder: right before it runs, that folder and
// those above it are checked under the rule, and the tool is given the folder as the
// writer recorded it, held open. Afterwards the folder is checked again and may hold
// nothing the tool may not write: anything else it made there is taken away again,
// and the run stops, naming it.
void XdgFileTypes::UpdateDatabases() const
{
    TreeWriter& writer = Writer();
    const std::pair<QString, QString> tools[] = {
        {QStringLiteral("update-mime-database"), dataHome_ + QStringLiteral("/mime")},
        {QStringLiteral("update-desktop-database"), dataHome_ + QStringLiteral("/applications")}};
    for (const auto& [tool, folder] : tools) {
        // Nothing to build from (no packages, no entries): the tool has nothing to do, and
        // what it made before goes with the empty databases.
        const QString input =
            tool == QLatin1String("update-mime-database") ? folder + QStringLiteral("/packages") : folder;
        if (!QFileInfo(input).isDir())
            continue;
        const QString refused = writer.Refused(folder);
        if (!refused.isEmpty())
            throw Error(err::PathFileAccessError, QStringLiteral("XdgFileTypes"), LinkRefusedText(refused));
        const QString place = writer.Resolved(folder);
        const XdgHeldFolder held(writer, folder);
        if (!writer.refused().isEmpty())
            throw Error(err::PathFileAccessError, QStringLiteral("XdgFileTypes"), LinkRefusedText(writer.refused()));
        const QHash<QString, XdgEntryState> before = XdgFolderState(held.Name(place));
        QString failure;
        RunTool(tool, {held.Name(place)}, &failure);
        const QString now = writer.Refused(folder);
        if (!now.isEmpty())
            throw Error(err::PathFileAccessError, QStringLiteral("XdgFileTypes"), LinkRefusedText(now));
        // A tool that failed (a full disc) is reported with its own error; what it left
        // half made is taken away, and it is not blamed for it.
        XdgCheckToolWrites(writer, tool, place, held.Name(place), before, failure);
    }
}

void XdgFileTypes::Register(const FileTypeDescription& type) const
{
    TreeWriter& writer = BeginRun();
    const QString package = PackagePath(type);
    const QString desktop = DesktopPath(type);
    const QByteArray xml = PackageXml(type);
    const QByteArray entry = DesktopEntry(type);
    // A file of the user's under either name stops the run before anything is written.
    if (!writer.MayWriteOwn(package, xml))
        Raise(package);
    if (!writer.MayWriteOwn(desktop, entry))
        Raise(desktop);
    if (!writer.MakeFolders(QFileInfo(package).path()) || !writer.WriteOwnFile(package, xml))
        Raise(package);
    if (!writer.MakeFolders(QFileInfo(desktop).path()) || !writer.WriteOwnFile(desktop, entry))
        Raise(desktop);
    WriteRecord();
    WriteDefaultApplication(type.mimeType, type.desktopFile);
    UpdateDatabases();
}

void XdgFileTypes::Remove(const FileTypeDescription& type) const
{
    TreeWriter& writer = BeginRun();
    const QString package = PackagePath(type);
    if (QFileInfo(package).exists() || QFileInfo(package).isSymLink()) {
        if (!writer.RemoveOwnFile(package))
            Raise(package);
    }
    WriteDefaultApplication(type.mimeType, QString());
    if (!type.desktopFile.isEmpty()) {
        // Only an entry that opens this type and nothing else.
        const QString desktop = DesktopPath(type);
        QFile entry(desktop);
        if (writer.Refused(desktop).isEmpty() && QFileInfo(desktop).isFile() && entry.open(QIODevice::ReadOnly)) {
            const QStringList opens = TypesOpenedBy(entry.read(kXdgEntryLimit));
            entry.close();
            if (opens == QStringList{type.mimeType} && !writer.RemoveOwnFile(desktop))
                Raise(desktop);
        }
    }
    WriteRecord();
    UpdateDatabases();
    RemoveEmptyDatabases();
}

void XdgFileTypes::Refresh() const
{
    BeginRun();
    UpdateDatabases();
}

QStringList XdgFileTypes::TypesOpenedBy(const QByteArray& entry)
{
    QStringList opens;
    for (const QByteArray& line : entry.split('\n'))
        if (line.startsWith("MimeType="))
            opens = QString::fromUtf8(line.mid(9)).split(u';', Qt::SkipEmptyParts);
    return opens;
}

bool XdgFileTypes::IsRegistered(const FileTypeDescription& type) const
{
    bool package = false;
    bool desktop = false;
    for (const QString& dir : QStringList{dataHome_} + systemDataDirs_) {
        package =
            package
            || QFileInfo::exists(dir + QStringLiteral("/mime/packages/") + type.packageName + QStringLiteral(".xml"));
        desktop = desktop || QFileInfo::exists(dir + QStringLiteral("/applications/") + type.desktopFile);
    }
    return package && desktop;
}

}  // namespace qm
