#include "platform/XdgFileTypes.h"

#include "platform/Files.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamWriter>

#include <utility>

namespace qm {

namespace {

// How long one desktop tool may take before it is given up.
constexpr int kXdgToolTimeoutMs = 15000;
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

bool XdgFileTypes::RunTool(const QString& tool, const QStringList& arguments) const
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return false;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome_);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome_);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(kXdgToolTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void XdgFileTypes::WriteDefaultApplication(const QString& mimeType, const QString& desktopFile) const
{
    const QString path = MimeAppsPath();
    QByteArray old;
    if (QFileInfo::exists(path))
        old = ReadWholeFile(path, 1024 * 1024);
    const QByteArray now = WithDefaultApplication(old, mimeType, desktopFile);
    if (now == old)
        return;
    if (desktopFile.isEmpty() && now.trimmed().isEmpty()) {
        // The list held nothing but our default: it goes with it.
        QFile::remove(path);
        return;
    }
    QDir().mkpath(configHome_);
    WriteFileAtomically(path, now);
}

// After a removal: a MIME database built from no package and a desktop cache that
// lists no type are only what the tools made for us; they go, with folders left empty.
void XdgFileTypes::RemoveEmptyDatabases() const
{
    const QString mime = dataHome_ + QStringLiteral("/mime");
    const QDir packages(mime + QStringLiteral("/packages"));
    if (packages.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty()) {
        static const char* const kGenerated[] = {"aliases",   "generic-icons", "globs",      "globs2",
                                                 "icons",     "magic",         "mime.cache", "subclasses",
                                                 "treemagic", "types",         "version",    "XMLnamespaces"};
        for (const char* name : kGenerated)
            QFile::remove(mime + QLatin1Char('/') + QLatin1String(name));
        // The media-type folders the tool emptied.
        for (const QString& media : QDir(mime).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QDir(mime).rmdir(media);
        QDir().rmdir(mime);
    }
    const QString applications = dataHome_ + QStringLiteral("/applications");
    const QString cache = applications + QStringLiteral("/mimeinfo.cache");
    QFile cacheFile(cache);
    if (cacheFile.open(QIODevice::ReadOnly)) {
        const QByteArray text = cacheFile.read(64 * 1024).trimmed();
        cacheFile.close();
        if (text == "[MIME Cache]")
            QFile::remove(cache);
    }
    QDir().rmdir(applications);
}

void XdgFileTypes::UpdateDatabases() const
{
    RunTool(QStringLiteral("update-mime-database"), {dataHome_ + QStringLiteral("/mime")});
    RunTool(QStringLiteral("update-desktop-database"), {dataHome_ + QStringLiteral("/applications")});
}

void XdgFileTypes::Register(const FileTypeDescription& type) const
{
    const QString package = PackagePath(type);
    const QString desktop = DesktopPath(type);
    QDir().mkpath(QFileInfo(package).path());
    QDir().mkpath(QFileInfo(desktop).path());
    WriteFileAtomically(package, PackageXml(type));
    WriteFileAtomically(desktop, DesktopEntry(type));
    if (!RunTool(QStringLiteral("xdg-mime"), {QStringLiteral("default"), type.desktopFile, type.mimeType}))
        WriteDefaultApplication(type.mimeType, type.desktopFile);
    UpdateDatabases();
}

void XdgFileTypes::Remove(const FileTypeDescription& type) const
{
    QFile::remove(PackagePath(type));
    // xdg-mime cannot take a default away; the list is edited here.
    WriteDefaultApplication(type.mimeType, QString());
    if (!type.desktopFile.isEmpty()) {
        // Only an entry that opens this type and nothing else.
        const QString desktop = DesktopPath(type);
        QFile entry(desktop);
        if (entry.open(QIODevice::ReadOnly)) {
            const QStringList opens = TypesOpenedBy(entry.read(kXdgEntryLimit));
            entry.close();
            if (opens == QStringList{type.mimeType})
                QFile::remove(desktop);
        }
    }
    UpdateDatabases();
    RemoveEmptyDatabases();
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
