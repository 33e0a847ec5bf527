#include "platform/XdgFileTypes.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/ReadOnlyFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <utility>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

// How long one desktop tool may take before it is given up.
constexpr int kXdgToolTimeoutMs = 15000;
// The most of a failed tool's output read for its message.
constexpr qint64 kXdgToolSaidLimit = 4096;
const QString kXdgDefaultsSection = QStringLiteral("[Default Applications]");
// The most of mimeapps.list read, and how often it is read again when another program
// changed it between the reading and the writing.
constexpr qint64 kXdgMimeAppsLimit = 1024 * 1024;
constexpr int kXdgEditTries = 20;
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

// The name a tool's own folder begins with, inside the folder it builds for.
constexpr char kXdgToolFolderPrefix[] = ".quillmark-tool-";
// The most of one package or launcher copied for a tool: they are a few kilobytes.
constexpr qint64 kXdgInputLimit = 4 * 1024 * 1024;

// One entry of a tool's folder as it stands: its kind and which file it is, so that a
// file written anew in place (a new inode or a new time) shows.
struct XdgEntryState {
    char kind = 'f';  // 'f' file, 'd' folder, 'l' link, 'o' other
    quint64 inode = 0;
    qint64 size = 0;
    qint64 changed = 0;
    bool operator==(const XdgEntryState&) const = default;
};

// Every entry below folder, links not followed, by its path from the folder; a tool's
// own folder (a run's, at work or left) is not among them.
QHash<QString, XdgEntryState> XdgFolderState(const QString& folder)
{
    QHash<QString, XdgEntryState> state;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(folder.size() + 1);
        if (relative.startsWith(QLatin1String(kXdgToolFolderPrefix)))
            continue;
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
        state.insert(relative, entry);
    }
    return state;
}

// What each desktop tool writes in the folder it builds for: update-mime-database its
// tables at the top and the media-type folders of one XML file a type (never the
// packages, its input); update-desktop-database its cache. Never a link, nothing else.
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

// What a tool reads from the folder it builds for, by path from that folder:
// update-mime-database the packages, update-desktop-database the launchers (in
// subfolders too, never in a hidden one: a tool's own folder is hidden).
QStringList XdgToolInputs(const QString& tool, const QString& live)
{
    const bool mime = tool == QLatin1String("update-mime-database");
    const QString from = mime ? live + QStringLiteral("/packages") : live;
    QDirIterator it(from, {mime ? QStringLiteral("*.xml") : QStringLiteral("*.desktop")}, QDir::Files,
                    mime ? QDirIterator::NoIteratorFlags : QDirIterator::Subdirectories);
    QStringList inputs;
    while (it.hasNext())
        inputs << it.next().mid(live.size() + 1);
    inputs.sort();
    return inputs;
}

// A package or launcher as it reads now (through the user's link to it), when it is a
// file of a bounded size; opened without waiting, for a FIFO under the name.
std::optional<QByteArray> XdgReadInput(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kXdgInputLimit
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    return ReadBounded(file, kXdgInputLimit);
}

// What a tool built in its own folder that goes into place: the files under the names
// it generates. A link anywhere in it stops the run, and nothing it built is used.
QStringList XdgToolOutput(const QString& tool, const QString& scratch)
{
    const QHash<QString, XdgEntryState> state = XdgFolderState(scratch);
    QStringList links;
    QStringList output;
    for (auto it = state.cbegin(); it != state.cend(); ++it) {
        if (it->kind == 'l')
            links << it.key();
        else if (XdgToolMayWrite(tool, it.key(), it->kind) && it->kind == 'f')
            output << it.key();
    }
    if (!links.isEmpty()) {
        links.sort();
        throw Error(err::PathFileAccessError, QStringLiteral("XdgFileTypes"),
                    QStringLiteral("%1 put a symbolic link among what it built (%2): nothing it built was used")
                        .arg(tool, links.join(QStringLiteral(", "))));
    }
    output.sort();
    return output;
}

// After a tool ran on its own folder: what changed meanwhile in the folder it builds
// for is other programs' doing (a browser saving a launcher, another installer its
// package, another program's run of the same tool with its "types.new" and the like),
// never the tool's, and never the run's to take away: it is left as it is and named in
// notes. Only the tool's own folder is judged (XdgToolOutput); what stands in the live
// folder under a name the tool generates is replaced by its output, never through a
// link (the writer refuses one on the way).
void XdgNoteOthersSaves(const QString& tool, const QString& place, const QString& live,
                        const QHash<QString, XdgEntryState>& before, QStringList& notes)
{
    const QHash<QString, XdgEntryState> after = XdgFolderState(live);
    QStringList others;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const auto was = before.constFind(it.key());
        if ((was != before.cend() && *was == *it) || XdgToolMayWrite(tool, it.key(), it->kind) || it->kind == 'd')
            continue;
        others << it.key();
    }
    others.sort();
    const QStringList inputs = XdgToolInputs(tool, live);
    for (const QString& name : std::as_const(others)) {
        notes << QStringLiteral("%1/%2 was saved while %3 ran; it was left as it is").arg(place, name, tool);
        // A package or launcher saved after the inputs were read is missing from the tables
        // the tool built (and from the other program's own run's, once those replace them).
        if (inputs.contains(name))
            notes << QStringLiteral(
                         "The desktop's tables may not hold %1/%2 yet: run \"%3 %1\" to bring them up to date")
                         .arg(place, name, tool);
    }
}

// The files of the tool's earlier output in the live folder that this run's output no
// longer holds (a type whose package is gone): only those that stood there before the
// tool ran and are as they were, never one another program wrote meanwhile.
QStringList XdgStaleOutput(const QString& tool, const QHash<QString, XdgEntryState>& before,
                           const QHash<QString, XdgEntryState>& now, const QStringList& output)
{
    QStringList stale;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto was = before.constFind(it.key());
        if (it->kind == 'f' && it.key().contains(QLatin1Char('/')) && XdgToolMayWrite(tool, it.key(), 'f')
            && !output.contains(it.key()) && was != before.cend() && *was == *it)
            stale << it.key();
    }
    stale.sort();
    return stale;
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

// The application the defaults sections name for the type (the first line of it), empty
// when none does.
QString XdgDefaultOf(const QByteArray& mimeapps, const QString& mimeType)
{
    const QByteArray key = mimeType.toUtf8() + '=';
    bool defaults = false;
    for (const QByteArray& line : mimeapps.split('\n')) {
        if (XdgIsSectionHeader(line))
            defaults = line.trimmed() == kXdgDefaultsSection.toUtf8();
        else if (defaults && line.startsWith(key))
            return QString::fromUtf8(line.mid(key.size()).trimmed());
    }
    return QString();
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
    // A run that ends before the tool (hung up, killed) ends the tool with it: it never
    // goes on writing for a run that is gone.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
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

// mimeapps.list is every program's: the desktop's settings and other programs edit it
// too. The edit is made on the list as read and put in place only while the list still
// holds what was read; when it changed meanwhile, it is read again and the edit made
// anew, so that nobody's edit is lost.
void XdgFileTypes::WriteDefaultApplication(const QString& mimeType, const QString& desktopFile,
                                           const std::optional<QString>& onlyWhen) const
{
    TreeWriter& writer = Writer();
    const QString path = MimeAppsPath();
    if (!writer.Refused(path).isEmpty())
        throw Error(err::PathFileAccessError, QStringLiteral("XdgFileTypes"), LinkRefusedText(writer.Refused(path)));
    const auto read = [&path] {
        return QFileInfo(path).exists() ? ReadWholeFile(path, kXdgMimeAppsLimit) : QByteArray();
    };
    for (int attempt = 0; attempt < kXdgEditTries; ++attempt) {
        const QByteArray old = read();
        const QByteArray now = WithDefaultApplication(old, mimeType, desktopFile);
        if (now == old || (onlyWhen && XdgDefaultOf(old, mimeType) != *onlyWhen))
            return;
        if (desktopFile.isEmpty() && now.trimmed().isEmpty() && !QFileInfo(path).isSymLink()) {
            // The list held nothing but our default: it goes with it, unless someone wrote to it.
            if (read() != old)
                continue;
            // A removal that stops puts the list back; when another program made a new one
            // meanwhile, our line goes back into that (taken back after the list's own put
            // back, for it is registered first).
            if (!onlyWhen && writer.IsStaging())
                TakeBackLater(writer, mimeType, XdgDefaultOf(old, mimeType), desktopFile);
            if (!writer.RemoveShared(path))
                Raise(path);
            return;
        }
        if (!writer.MakeFolders(configHome_))
            Raise(path);
        std::optional<TreeWriter::StagedFile> staged = writer.Stage(path);
        const mode_t mode = XdgExistingMode(path, 0644);
        if (!staged || staged->device().write(now) != now.size() || !staged->MakeDurable(mode))
            Raise(path);
        // The copy is on the disc already: the check is followed by the rename alone.
        if (read() != old)
            continue;
        // A removal that stops, or an install taken back, takes back its own line alone,
        // never the old list over what others changed in it since.
        const bool lineBack = writer.IsStaging();
        if (!staged->Commit(mode, !lineBack))
            Raise(path);
        if (!onlyWhen)
            TakeBackLater(writer, mimeType, XdgDefaultOf(old, mimeType), desktopFile);
        return;
    }
    throw Error(err::PathFileAccessError, QStringLiteral("XdgFileTypes"),
                QStringLiteral("%1 changed each time it was read, so the default application of %2 was not %3; "
                               "try again once other programs are done with it")
                    .arg(path, mimeType, desktopFile.isEmpty() ? QStringLiteral("taken away") : QStringLiteral("set")));
}

// The type's default as it was (previous) set again, while the list still names what the
// run set (ours): when a removal stops, or when an install is taken back.
void XdgFileTypes::TakeBackLater(TreeWriter& writer, const QString& mimeType, const QString& previous,
                                 const QString& ours) const
{
    std::function<bool()> undo = [this, mimeType, previous, ours] {
        try {
            WriteDefaultApplication(mimeType, previous, ours);
            return true;
        } catch (const Error&) {
            return false;
        }
    };
    if (writer.IsStaging())
        writer.OnPutBack(std::move(undo), MimeAppsPath());
    else
        writer.OnTakeBack(std::move(undo), MimeAppsPath());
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

// A tool's own folder, made fresh by the writer inside the folder the tool builds for,
// held open (the tool's way in) and locked while the run uses it; it goes with all the
// tool put in it when the object goes.
class XdgToolFolder {
public:
    XdgToolFolder(TreeWriter& writer, const QString& folder)
        : writer_(writer), fd_(writer.MakeScratch(folder, kXdgToolFolderPrefix, &path_))
    {}
    ~XdgToolFolder()
    {
        if (fd_)
            writer_.DiscardScratch(path_, fd_);
    }
    XdgToolFolder(const XdgToolFolder&) = delete;
    XdgToolFolder& operator=(const XdgToolFolder&) = delete;
    explicit operator bool() const { return static_cast<bool>(fd_); }
    // As the writer names it, and as the tool reaches it.
    const QString& path() const { return path_; }
    // A copy for the tool, at a path under the folder.
    bool Write(const QString& relative, const QByteArray& data) const
    {
        return writer_.WriteScratchFile(fd_, relative, data.isNull() ? QByteArray("") : data);
    }
    bool MakeFolder(const QString& relative) const { return writer_.WriteScratchFile(fd_, relative, QByteArray()); }
    QString Name() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_.get()); }

private:
    TreeWriter& writer_;
    QString path_;
    TreeWriter::Descriptor fd_;
};

// Each tool builds on a folder only the run has written in: a fresh folder of its own
// inside the one it builds for, given copies of the packages (or launchers) found there.
// Its output may hold no link; only the files the tool generates are moved into place,
// by the writer. A package or launcher another program saves meanwhile is never touched
// (it is in the caches from the next update on), nor is anything else that appears
// there meanwhile: only the tool's own folder is judged.
QStringList XdgFileTypes::DiscardLeftToolFolders() const
{
    QStringList gone;
    for (const QString& folder : {dataHome_ + QStringLiteral("/mime"), dataHome_ + QStringLiteral("/applications")}) {
        if (QFileInfo(folder).isDir())
            gone << Writer().DiscardLeftScratch(folder, kXdgToolFolderPrefix);
    }
    return gone;
}

void XdgFileTypes::UpdateDatabases() const
{
    DiscardLeftToolFolders();
    const std::pair<QString, QString> tools[] = {
        {QStringLiteral("update-mime-database"), dataHome_ + QStringLiteral("/mime")},
        {QStringLiteral("update-desktop-database"), dataHome_ + QStringLiteral("/applications")}};
    for (const auto& [tool, folder] : tools) {
        // Nothing to build from (no packages, no entries): the tool has nothing to do, and
        // what it made before goes with the empty databases.
        const QString input =
            tool == QLatin1String("update-mime-database") ? folder + QStringLiteral("/packages") : folder;
        if (QFileInfo(input).isDir() && !QStandardPaths::findExecutable(tool).isEmpty())
            UpdateDatabase(tool, folder);
    }
}

void XdgFileTypes::UpdateDatabase(const QString& tool, const QString& folder) const
{
    TreeWriter& writer = Writer();
    const auto refuse = [](const QString& link) {
        throw Error(err::PathFileAccessError, QStringLiteral("XdgFileTypes"), LinkRefusedText(link));
    };
    if (const QString refused = writer.Refused(folder); !refused.isEmpty())
        refuse(refused);
    const QString place = writer.Resolved(folder);
    const XdgHeldFolder held(writer, folder);
    if (!writer.refused().isEmpty())
        refuse(writer.refused());
    const QString live = held.Name(place);
    const XdgToolFolder own(writer, folder);
    if (!own) {
        if (!writer.refused().isEmpty())
            refuse(writer.refused());
        throw Error(err::PathFileAccessError, QStringLiteral("XdgFileTypes"), writer.error());
    }
    // The MIME tool wants its packages folder, empty or not.
    if (tool == QLatin1String("update-mime-database") && !own.MakeFolder(QStringLiteral("packages")))
        Raise(own.path() + QStringLiteral("/packages"));
    // The live folder as it stands before the inputs are read: a file of the tool's kind
    // there now was made from a package read below, unless the package went meanwhile.
    const QHash<QString, XdgEntryState> before = XdgFolderState(live);
    for (const QString& name : XdgToolInputs(tool, live)) {
        const std::optional<QByteArray> bytes = XdgReadInput(live + QLatin1Char('/') + name);
        if (bytes && !own.Write(name, *bytes))
            Raise(own.path() + QLatin1Char('/') + name);
    }
    QString failure;
    RunTool(tool, {own.Name()}, &failure);
    if (const QString now = writer.Refused(folder); !now.isEmpty())
        refuse(now);
    XdgNoteOthersSaves(tool, place, live, before, notes_);
    // A tool that failed is reported with its own error; what it left half made goes with
    // its folder. A full disc is said as such: the tools' advice (to run them as root)
    // does not apply.
    if (!failure.isEmpty() && failure.contains(QLatin1String("No space left on device")))
        throw Error(err::PathFileAccessError, QStringLiteral("XdgFileTypes"),
                    QStringLiteral("%1 could not write in %2: the disc is full. Make room there and run this again; "
                                   "the tool's advice to run it as root does not apply.")
                        .arg(tool, place));
    if (!failure.isEmpty())
        throw Error(err::PathFileAccessError, QStringLiteral("XdgFileTypes"), failure);
    const QStringList output = XdgToolOutput(tool, own.Name());
    for (const QString& name : output) {
        const QString target = folder + QLatin1Char('/') + name;
        if (!writer.MakeFolders(QFileInfo(target).path())
            || !writer.Publish(own.path() + QLatin1Char('/') + name, target))
            Raise(target);
    }
    // The MIME tool rewrites its media-type folders whole: a type's file it did not write
    // this time (its package is gone) goes, as it would have in place.
    // Already gone (another program's run of the tool took it) is what was wanted.
    const QHash<QString, XdgEntryState> after = XdgFolderState(live);
    const QStringList stale = XdgStaleOutput(tool, before, after, output);
    for (const QString& name : stale) {
        if (!writer.Remove(folder + QLatin1Char('/') + name) && writer.errorCode() != ENOENT)
            Raise(folder + QLatin1Char('/') + name);
    }
    // The media-type folders of the files of the earlier output this run's output no longer
    // holds: those taken away above, and those another program's run of the tool took.
    QStringList media;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QString& name = it.key();
        if (it->kind != 'f' || !name.contains(QLatin1Char('/')) || !XdgToolMayWrite(tool, name, 'f')
            || output.contains(name) || (after.contains(name) && !stale.contains(name)))
            continue;
        const QString type = name.section(QLatin1Char('/'), 0, 0) + QLatin1Char('/');
        if (!media.contains(type) && std::none_of(output.cbegin(), output.cend(), [&type](const QString& kept) {
                return kept.startsWith(type);
            }))
            media << type;
    }
    // A media-type folder that held only those goes with them; one holding anything else stays.
    for (const QString& type : std::as_const(media))
        writer.RemoveFolder(folder + QLatin1Char('/') + type.chopped(1));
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
            const QStringList opens = TypesOpenedBy(ReadBounded(entry, kXdgEntryLimit));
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
