/*
 * Writes, reads back and deletes the desktop entry files that start installed programs. CreateLink
 * asks LinkPath for the file's place, has a TreeWriter make the folders and writes the bytes
 * MenuEntryBytes builds. LinkTarget reverses that encoding to find the program again, and
 * DeleteLinksIn uses it to choose the entries to remove. The escaping helpers work in pairs, so a
 * change to one needs the matching change in the other. Deletion has to come after the program's
 * own removal, since an entry whose target still exists is kept.
 */
#include "installer/InstallLinks.h"

#include "installer/InstallFolders.h"
#include "platform/ReadOnlyFile.h"
#include "platform/TreeWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qm {

namespace {

// LinkTarget turns away a larger file, so a huge file with the right suffix is not loaded into
// memory.
constexpr qint64 kMaxLinkFileSize = 64 * 1024;

// A value of a desktop entry file: backslashes and line ends escaped.
QString DesktopEntryValue(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

// The target as the quoted first word of an Exec line.
QString QuotedExecWord(const QString& target)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : target) {
        // Inside double quotes these four need a backslash of their own, apart from the escaping
        // DesktopEntryValue adds afterwards.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        // A "%" begins a field code in an Exec line, so "100%.sh" is written as "100%%.sh";
        // FirstExecWord folds the pair back.
        quoted += c == QLatin1Char('%') ? QStringLiteral("%%") : QString(c);
    }
    return quoted + QLatin1Char('"');
}

// Undoes DesktopEntryValue (and the "\s" of other writers).
QString PlainEntryValue(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash that ends the value has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        // Any other escaped character stands for itself, which also covers the doubled backslash.
        out += next == QLatin1Char('s')   ? QChar(' ')
               : next == QLatin1Char('n') ? QChar('\n')
               : next == QLatin1Char('t') ? QChar('\t')
               : next == QLatin1Char('r') ? QChar('\r')
                                          : next;
    }
    return out;
}

// Expects text that PlainEntryValue has already decoded, the reverse of the order in
// MenuEntryBytes. A quoted word may hold spaces and ends at the first unescaped quote; an unquoted
// one ends at the first space.
QString FirstExecWord(const QString& exec)
{
    QString word;
    qsizetype i = 0;
    while (i < exec.size() && exec[i] == QLatin1Char(' '))
        ++i;
    if (i < exec.size() && exec[i] == QLatin1Char('"')) {
        for (++i; i < exec.size() && exec[i] != QLatin1Char('"'); ++i) {
            if (exec[i] == QLatin1Char('\\') && i + 1 < exec.size())
                ++i;
            word += exec[i];
        }
    } else {
        for (; i < exec.size() && exec[i] != QLatin1Char(' '); ++i)
            word += exec[i];
    }
    return word.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// Expects "\" already turned into "/". Only a whole step of ".." is refused, so "a..b" passes and
// "x/../y" does not. An empty part passes, which a request without a group relies on.
bool IsSafeLinkPart(const QString& part)
{
    return !part.startsWith(QLatin1Char('/')) && !part.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

}  // namespace

LinkPlaces LinkPlaces::FromEnvironment(const QProcessEnvironment& env, bool root)
{
    LinkPlaces places;
    places.allUsersStartMenu = root ? QStringLiteral("/usr/local/share/applications") : QString();
    const QString home = env.value(QStringLiteral("QUILLMARK_HOME"));
    if (!home.isEmpty()) {
        // Everything stays under the home: the machine's menu too.
        places.allUsersStartMenu.clear();
        places.userStartMenu = QDir::cleanPath(home + QStringLiteral("/applications"));
        places.userDesktop = QDir::cleanPath(home + QStringLiteral("/desktop"));
        return places;
    }
    QString data = env.value(QStringLiteral("XDG_DATA_HOME"));
    // An unset, empty or relative value is passed over; with HOME at /home/u the entries then go
    // to /home/u/.local/share/applications.
    if (!QDir::isAbsolutePath(data))
        data = env.value(QStringLiteral("HOME"), QDir::homePath()) + QStringLiteral("/.local/share");
    places.userStartMenu = QDir::cleanPath(data + QStringLiteral("/applications"));
    places.userDesktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return places;
}

// A start menu link "Tools\Bridge.lnk" in the group "Apps" gives the menu folder plus
// "/Apps/Tools/Bridge.desktop"; as a desktop icon the same request gives the desktop folder plus
// "/Bridge.desktop".
QString LinkPath(const LinkPlaces& places, LinkChoice choice, const LinkRequest& request, ZelString* error)
{
    const char* kind = request.desktop ? "desktop icon" : "start menu link";
    QString name = request.linkName.ToQString().replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (request.desktop)
        name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
        name.chop(4);
    name += QStringLiteral(".desktop");
    // Comes before the name check, so the choice of none reports no error, whatever the name.
    if (choice == LinkChoice::None)
        return QString();
    const QString group = request.group.ToQString().replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!IsSafeLinkPart(name) || !IsSafeLinkPart(group)) {
        error->Format("Illegal link name in install file: %s", request.linkName.Text());
        return QString();
    }
    QString folder;
    if (choice == LinkChoice::AllUsersIfPossible || choice == LinkChoice::AllUsers) {
        // A desktop icon has no place for all users: AllUsers fails below, while
        // AllUsersIfPossible falls back to the user's desktop.
        folder = request.desktop ? QString() : places.allUsersStartMenu;
        if (folder.isEmpty() && choice == LinkChoice::AllUsers) {
            error->Format("Failed to locate all users' %s.", kind);
            return QString();
        }
    }
    if (folder.isEmpty())
        folder = request.desktop ? places.userDesktop : places.userStartMenu;
    if (folder.isEmpty()) {
        error->Format("Failed to locate current user's %s.", kind);
        return QString();
    }
    if (!request.desktop && !group.isEmpty())
        folder += QLatin1Char('/') + group;
    return folder + QLatin1Char('/') + name;
}

QByteArray MenuEntryBytes(const QString& title, const QString& target, const QString& startIn)
{
    // The target is escaped twice, first as a quoted Exec word and then as an entry value, so
    // /opt/a$b is stored as "/opt/a\\$b". One arg call takes all three values, because chained
    // calls would also replace a "%2" found inside a title.
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nPath=%3\n")
        .arg(DesktopEntryValue(title), DesktopEntryValue(QuotedExecWord(target)), DesktopEntryValue(startIn))
        .toUtf8();
}

ZelString CreateLink(const LinkPlaces& places, LinkChoice choice, const LinkRequest& request, ZelString* linkPath,
                     TreeWriter* writer)
{
    TreeWriter own;
    TreeWriter& tree = writer != nullptr ? *writer : own;
    ZelString error("");
    // An empty path is either a refusal, with the reason in error, or the choice of none; then ""
    // is returned as for success and *linkPath stays untouched.
    const QString path = LinkPath(places, choice, request, &error);
    if (path.isEmpty())
        return error;
    const QString name = QFileInfo(path).fileName();
    if (!tree.MakeFolders(QFileInfo(path).path()) && !tree.refused().isEmpty())
        return ZelString(LinkRefusedText(tree.refused()));
    const QString target = request.target.ToQString();
    const QString startIn = request.startIn.IsEmpty() ? QFileInfo(target).path() : request.startIn.ToQString();
    // Only the last suffix is dropped, so "Bridge 2.1.desktop" gives the title "Bridge 2.1".
    const QString title = request.title.IsEmpty() ? QFileInfo(name).completeBaseName() : request.title.ToQString();
    if (!tree.WriteOwnFile(path, MenuEntryBytes(title, target, startIn), 0644)) {
        if (!tree.foreign().isEmpty())
            return ZelString(tree.error());
        return tree.refused().isEmpty() ? ZelString("Failed to save link.")
                                        : ZelString(LinkRefusedText(tree.refused()));
    }
    if (linkPath)
        linkPath->AssignQString(path);
    return ZelString("");
}

ZelString LinkTarget(const ZelString& linkPath)
{
    ReadOnlyFile file;
    if (!file.open(linkPath.ToQString()) || file.size() > kMaxLinkFileSize)
        return ZelString("");
    const QStringList lines = QString::fromUtf8(file.read(kMaxLinkFileSize)).split(QLatin1Char('\n'));
    // Exec lines under other headings are passed over; the first one under [Desktop Entry]
    // decides.
    bool inEntry = false;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.startsWith(QLatin1String("Exec=")))
            return ZelString(FirstExecWord(PlainEntryValue(line.mid(5))));
    }
    return ZelString("");
}

// Handles the files first and the subfolders after them. Removing a folder is left to the caller's
// level, so the folder DeleteLinks starts from stays even when it ends up empty.
bool DeleteLinksIn(const QString& folder, const QString& name, bool withSubfolders, bool topLevel, int* count,
                   TreeWriter& writer, const QStringList* only)
{
    if (!writer.Refused(folder).isEmpty())
        return false;
    QDir dir(folder);
    bool empty = true;
    QStringList subfolders;
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        // Dot entries are neither touched nor counted, so a folder holding nothing else is still
        // reported as empty.
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        if (entry.isDir() && !entry.isSymLink()) {
            subfolders << entry.fileName();
            continue;
        }
        // The paths in only are compared as text, so they must be cleaned and begin with the
        // folder as it is spelled here.
        if (entry.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0
            && (only == nullptr || only->contains(QDir::cleanPath(entry.filePath())))) {
            const QString target = LinkTarget(ZelString(entry.filePath())).ToQString();
            const qsizetype kept = writer.kept().size();
            // The same file name is not enough: the target must also be missing. An entry that
            // RemoveOwnFile adds to kept() is not counted as deleted and keeps the folder from
            // being empty.
            if (!target.isEmpty() && QFileInfo(target).fileName().compare(name, Qt::CaseInsensitive) == 0
                && !QFileInfo::exists(target) && writer.RemoveOwnFile(entry.filePath())
                && writer.kept().size() == kept) {
                ++*count;
                continue;
            }
        }
        empty = false;
    }
    // The subfolders are not looked into here, so their mere presence makes the folder count as
    // not empty.
    if (!withSubfolders)
        return empty && subfolders.isEmpty();
    for (const QString& sub : subfolders) {
        const bool subEmpty = DeleteLinksIn(dir.filePath(sub), name, true, false, count, writer, only);
        if (subEmpty && !(topLevel && sub == QLatin1String("Programs")) && writer.RemoveFolder(dir.filePath(sub)))
            continue;
        empty = false;
    }
    return empty;
}

int DeleteLinks(const ZelString& name, const ZelString& folder, bool withSubfolders, TreeWriter* writer,
                const QStringList* only)
{
    // QDir takes an empty path as the current directory, whose entries would then be searched.
    if (folder.IsEmpty())
        return 0;
    TreeWriter own;
    int count = 0;
    DeleteLinksIn(folder.ToQString(), name.ToQString(), withSubfolders, true, &count, writer != nullptr ? *writer : own,
                  only);
    return count;
}

}  // namespace qm
