/*
 * Splits and joins path strings, tests and creates folders on disk, and settles with the user
 * where an output file may go. The string functions share LastSeparator, so they agree on where a
 * folder ends, and they never touch the disk. CheckOutputFile ties the rest together: it tests the
 * path, asks through the prompter, and then either creates the folder through CreateHierarchy or
 * takes a new path from the chooser and tests again.
 */
#include "program/foundation/Paths.h"

#include "platform/Error.h"
#include "platform/Folders.h"
#include "platform/Interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

bool IsSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

qsizetype LastSeparator(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsSeparator(path.at(i)))
            return i;
    }
    return -1;
}

}  // namespace

QString JoinPath(const QString& folder, const QString& file, const QString& separator)
{
    // An empty folder adds no separator, so a bare file name does not turn into a path under the
    // root.
    if (folder.isEmpty() || IsSeparator(folder.back()))
        return folder + file;
    return folder + separator + file;
}

QString FitFileName(const QString& head, const QString& tail)
{
    QString kept = head;
    // Measured in encoded bytes, not characters, since one character may take several bytes. It
    // reads kept by reference, so each pass of the loop measures the shortened text.
    const auto fits = [&] { return QFile::encodeName(kept + tail).size() <= kFileNameMaxBytes; };
    // Ends with an empty head at the latest; a tail that is too long by itself is returned uncut.
    // With the tail ".pdf", a head of 300 plain letters is cut to 251.
    while (!kept.isEmpty() && !fits()) {
        // A character outside the 16-bit range is stored as two units, and both must go together.
        const bool pair =
            kept.size() >= 2 && kept.back().isLowSurrogate() && kept.at(kept.size() - 2).isHighSurrogate();
        kept.chop(pair ? 2 : 1);
        while (kept.endsWith(u' '))
            kept.chop(1);
    }
    return kept + tail;
}

QString FolderOf(const QString& path)
{
    const qsizetype i = LastSeparator(path);
    // "/a.txt" and "a.txt" both give ""; OutputFolderOf tells them apart by the leading slash.
    return i < 0 ? QString() : path.left(i);
}

QString FileNameOf(const QString& path)
{
    // With no separator the index is -1, so mid starts at 0 and returns the whole path.
    return path.mid(LastSeparator(path) + 1);
}

QString ExtensionOf(const QString& path)
{
    const QString name = FileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString ChangeExtension(const QString& path, const QString& extension)
{
    const qsizetype nameStart = LastSeparator(path) + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before nameStart belongs to a folder: "/a.b/c" has its dot at 2 and its name at 5, so
    // the extension is added and nothing is cut.
    const QString stem = dot >= nameStart ? path.left(dot) : path;
    return extension.startsWith(u'.') ? stem + extension : stem + u'.' + extension;
}

bool StartsWithSlash(const QString& text)
{
    return !text.isEmpty() && IsSeparator(text.front());
}

void StripTrailingSlashes(QString& path, bool keepRoot)
{
    while (!path.isEmpty() && IsSeparator(path.back())) {
        // Without keepRoot, "/" is stripped to an empty string.
        if (keepRoot && path.size() == 1)
            return;
        path.chop(1);
    }
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool FolderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

void CreateHierarchy(const QString& path, bool skipNetworkPaths, bool localOnly)
{
    const QString source = QStringLiteral("CreateHierarchy");
    // The closing separator lets the loop below find the last level like the others: "/a/b/"
    // yields "/a", then "/a/b".
    QString p = JoinPath(path, QString());  // ends with a separator unless empty
    p.replace(u'\\', u'/');

    qsizetype scan;
    if (p.startsWith(QLatin1String("//"))) {
        // Tested before skipNetworkPaths, so a network path raises when both flags are set.
        if (localOnly)
            throw Error::User(source, QStringLiteral("Path %1 indicates a networked resource.  "
                                                     "A local path, starting with /, is required")
                                          .arg(path));
        if (skipNetworkPaths)
            return;
        const qsizetype device = p.indexOf(u'/', 2);
        if (device < 0)
            return;
        // Moves past the slash after the server name and into the share name, so the first level
        // tried for "//server/share/x/" is "//server/share" and never the server alone.
        scan = device + 2;
    } else if (p.startsWith(u'/')) {
        // Steps over the root slash, which would otherwise give an empty level.
        scan = 1;
    } else if (localOnly) {
        throw Error::User(source, QStringLiteral("Path %1 doesn't start with /.  "
                                                 "An absolute path (starting with /) is required")
                                      .arg(path));
    } else {
        throw Error::User(source, QStringLiteral("Path %1 is a relative path.  "
                                                 "An absolute path (starting with /) is required")
                                      .arg(path));
    }

    // A level that cannot be made is passed over (one above may be a mount point the
    // user cannot write); the folder not made at the end is an error, with the system's
    // reason for the first level that failed.
    int failure = 0;
    QString failed;
    while (scan < p.size()) {
        const qsizetype slash = p.indexOf(u'/', scan);
        if (slash < 0)
            break;
        const QString level = p.left(slash);
        // EEXIST is no failure: something with that name is there already, perhaps made since the
        // isDir test. The test of failure comes last, so mkdir still runs for the levels after a
        // failed one while only the first reason is kept.
        if (!QFileInfo(level).isDir() && ::mkdir(QFile::encodeName(level).constData(), 0777) != 0 && errno != EEXIST
            && failure == 0) {
            failure = errno;
            failed = level;
        }
        scan = slash + 1;
    }
    // When no level recorded a failure, a file is standing where the last folder should be, since
    // mkdir then reports only EEXIST; ENOTDIR gives the message a fitting reason.
    if (!QFileInfo(p).isDir())
        throw Error(err::PathNotFound, source,
                    QStringLiteral("Cannot make the folder %1: %2")
                        .arg(failed.isEmpty() ? path : failed,
                             QString::fromLocal8Bit(std::strerror(failure != 0 ? failure : ENOTDIR))));
}

namespace {

// The folder a path's file lives in; a file directly under the root lives in "/".
QString OutputFolderOf(const QString& path)
{
    const QString folder = FolderOf(path);
    return folder.isEmpty() && StartsWithSlash(path) ? QStringLiteral("/") : folder;
}

// Read-only: its owner may not write it, or the file system says this process may
// not (a file of another user, a read-only mount).
bool IsReadOnlyFile(const QString& path)
{
    if (!FileExists(path))
        return false;
    // The owner's write bit is looked at separately because the access test below succeeds for
    // root even on a file marked read-only.
    if (!(QFile::permissions(path) & QFileDevice::WriteOwner))
        return true;
    // AT_EACCESS checks with the effective user and group, the ones that count when the file is
    // opened for writing.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) != 0;
}

// A Yes / No / Cancel question whose No leads to choosing another output file.
MsgAnswer AskOrChooseAnother(Prompter& prompter, const QString& title, const QString& text)
{
    return prompter.ask(title,
                        text
                            + QStringLiteral("\n\nIf you choose No you will be given the chance to select a "
                                             "different output file name."),
                        MsgIcon::Question, MsgButtons::YesNoCancel);
}

bool CreateOutputFolder(const QString& folder, Prompter& prompter)
{
    try {
        CreateHierarchy(folder, true, false);
        return true;
    } catch (const Error& e) {
        // The error ends here as a message, and the false return makes CheckOutputFile give up
        // without offering another file.
        prompter.ask(QStringLiteral("Failed to create folder"), e.description(), MsgIcon::Exclamation);
        return false;
    }
}

// Lets the director pick another file, starting in the nearest folder that exists;
// false when cancelled.
bool ChooseAnotherFile(QString& path, const QString& ext, FileChooser& chooser)
{
    QString start = OutputFolderOf(path);
    // Each step drops the last level, so the walk ends at an existing folder or at "". If neither
    // "/x/y" nor "/x" exists, start becomes "" and then "/".
    while (!start.isEmpty() && !FolderExists(start))
        start = FolderOf(start);
    if (start.isEmpty())
        start = QStringLiteral("/");
    FileRequest request;
    // A Save box: the file chosen is written, so a new name will do.
    request.mode = FileRequest::Mode::Save;
    request.title = QStringLiteral("Select alternative file");
    request.filter = ext + QStringLiteral(" Files (*.") + ext + QStringLiteral(")|All Files (*)");
    request.folder = start;
    request.fileName = FileNameOf(path);
    request.defaultExtension = ext;
    const QString chosen = chooser.choose(request);
    // Cancelling leaves path as it was.
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

}  // namespace

bool CheckOutputFile(QString& path, Prompter& prompter, FileChooser& chooser)
{
    // Taken once, before the loop, so the chooser goes on offering the caller's file type even
    // after a name with another extension was picked.
    const QString ext = ExtensionOf(path);
    // Each pass either returns or ends in ChooseAnotherFile, whose new path goes through all the
    // tests again.
    for (;;) {
        const QString folder = OutputFolderOf(path);
        const bool folderExists = FolderExists(folder);
        // A folder must be caught first, because IsReadOnlyFile answers false for one and the path
        // would then be accepted as writable.
        if (folderExists && FolderExists(path)) {
            if (prompter.ask(QStringLiteral("Folder Selected"),
                             path
                                 + QStringLiteral("\nis a folder.  Would you like to select a different output "
                                                  "file name?"),
                             MsgIcon::Question, MsgButtons::OKCancel)
                != MsgAnswer::OK)
                return false;
        } else if (folderExists && IsReadOnlyFile(path)) {
            const MsgAnswer a = AskOrChooseAnother(
                prompter, QStringLiteral("File Is Read Only"),
                QStringLiteral("File:\n") + path + QStringLiteral("\nis read only.  Would you like to overwrite it?"));
            if (a == MsgAnswer::Yes) {
                QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
                return true;
            }
            if (a != MsgAnswer::No)
                return false;
        } else if (folderExists) {
            return true;
        } else {
            const MsgAnswer a =
                AskOrChooseAnother(prompter, QStringLiteral("Folder not found"),
                                   QStringLiteral("Folder:\n") + folder
                                       + QStringLiteral("\ndoes not exist.  Would you like to create it?"));
            if (a == MsgAnswer::Yes)
                return CreateOutputFolder(folder, prompter);
            // Anything but Yes or No counts as cancelling.
            if (a != MsgAnswer::No)
                return false;
        }
        if (!ChooseAnotherFile(path, ext, chooser))
            return false;
    }
}

QString GetSpecialFolderPath(const FolderMap& folders, int csidl, bool create)
{
    QString path = folders.specialFolder(csidl, create);
    if (path.isEmpty() && csidl == 46)
        path = folders.specialFolder(5, create);
    // keepRoot leaves a folder that is just "/" intact, and an unknown folder stays "".
    StripTrailingSlashes(path, true);
    return path;
}

}  // namespace qm
