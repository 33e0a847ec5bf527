/*
 * Turns the Windows-style folder designations of an install script into paths on this system, and
 * holds the path helpers that go with them. ResolveFolder normalises the separators, then picks a
 * base from a named folder, a drive or the install prefix, and joins the remaining parts to it.
 * The special folders are worked out on request, and the documents search is not repeated once it
 * has given a result. The helpers work on the text of a path and accept both kinds of slash,
 * except for those that look at or make folders on disk.
 */
#include "installer/InstallFolders.h"

#include "platform/TreeWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <cctype>
#include <cstring>
#include <strings.h>

namespace qm {

namespace {

bool HasDriveLetter(const char* s)
{
    // s[1] is read only when s[0] is a letter, so an empty string is not read past its end. The
    // cast is needed because isalpha is undefined for negative char values.
    return std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':';
}

// The text after the first "\", or "" when there is none.
ZelString AfterFirstPart(const ZelString& designation)
{
    const std::size_t slash = designation.FindChar('\\');
    return slash < designation.Length() ? designation.Mid(slash + 1) : ZelString("");
}

// base joined with a designation's rest, its "\" made "/"; false when a part is "..".
bool JoinDesignation(const QString& base, const ZelString& rest, ZelString* path)
{
    QString joined = base;
    const QStringList parts = rest.ToQString().split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // A ".." fails the whole join and leaves *path as it was, so a designation cannot name a
        // folder above its base.
        if (part == QLatin1String(".."))
            return false;
        if (part == QLatin1String("."))
            continue;
        if (!joined.endsWith(QLatin1Char('/')))
            joined += QLatin1Char('/');
        joined += part;
    }
    // With an empty base and no parts the result is the root, not an empty path.
    path->AssignQString(joined.isEmpty() ? QStringLiteral("/") : joined);
    return true;
}

}  // namespace

InstallFolders::InstallFolders(const FolderMap& folders, const QString& prefix, const QString& home)
    : folders_(folders), prefix_(prefix), home_(home)
{}

bool InstallFolders::ResolveFolder(const ZelString& designation, bool keepDriveC, ZelString* path,
                                   ZelString* error) const
{
    ZelString d(designation);
    // Both replacements must come before the splitting below, since AfterFirstPart looks for "\"
    // alone and the drive test for ":". "C|/Data" becomes "C:\Data".
    d.ReplaceChar('/', '\\');
    d.ReplaceChar('|', ':');
    const ZelString first = FirstPathPart(d);
    static const char* const kNamedFolders[] = {"My Documents", "Shared Documents", "Program Files"};
    static const int kNamedNumbers[] = {5, 46, 38};
    QString base;
    ZelString rest;
    for (int i = 0; i < 3 && base.isEmpty(); ++i) {
        // Named folders match without regard to case, and only as the whole first part: "my
        // documents/Scores" gives the documents folder with "Scores" as the rest.
        if (strcasecmp(first.Text(), kNamedFolders[i]) == 0) {
            base = SpecialFolder(kNamedNumbers[i]).ToQString();
            rest = AfterFirstPart(d);
        }
    }
    if (base.isEmpty() && strcasecmp(first.Text(), "Windows") == 0) {
        error->Assign("Windows folders are not supported on this system.");
        return false;
    }
    if (base.isEmpty()) {
        const char* s = d.Text();
        // Drive C is the only one with a counterpart here; any other letter is refused with an
        // error.
        if (HasDriveLetter(s) && std::toupper(static_cast<unsigned char>(s[0])) != 'C') {
            error->Format("Drive %c: is not available on this system.", s[0]);
            return false;
        }
        // With the prefix "/opt/x", "C:\Data" becomes "/opt/x/Data", or "/Data" when keepDriveC is
        // set. A designation without a drive, such as "Data", goes below the prefix in either
        // case.
        base = HasDriveLetter(s) && keepDriveC ? QStringLiteral("/") : prefix_;
        rest = HasDriveLetter(s) ? d.Mid(2) : d;
    }
    if (!JoinDesignation(base, rest, path)) {
        // The message quotes the designation as the script wrote it, not the normalised copy.
        error->Format("Illegal folder in install file: %s", designation.Text());
        return false;
    }
    return true;
}

ZelString InstallFolders::SpecialFolder(int number) const
{
    ResolveSpecialFolders();
    // Any number other than 38 and 46 gives the documents folder.
    return number == 38 ? programFiles_ : number == 46 ? shared_ : documents_;
}

void InstallFolders::ResolveSpecialFolders() const
{
    programFiles_.AssignQString(prefix_);
    // A filled documents_ marks the work below as done, which matters because the fallback may
    // walk the whole home folder.
    if (!documents_.IsEmpty())
        return;
    QString documents = folders_.path(Folder::Documents);
    if (documents.isEmpty()) {
        // Without a documents folder of the desktop's, the first "Documents" below home.
        documents = FindFolder(ZelString(home_), ZelString("Documents")).ToQString();
        if (documents.isEmpty())
            documents = home_ + QStringLiteral("/Documents");
        // Made, through the run's writer, when something is put in it.
    }
    documents_.AssignQString(documents);
    const QString shared = folders_.path(Folder::CommonDocuments);
    // Without a common documents folder, shared files go to the user's own documents.
    shared_.AssignQString(shared.isEmpty() ? documents : shared);
}

// Looks directly in root first, then searches each subfolder to its full depth before the next
// one. The result is therefore the first match met, not always the one nearest to root; "" means
// none.
ZelString FindFolder(const ZelString& root, const ZelString& name)
{
    const QString start = root.ToQString();
    const QString direct = start + QLatin1Char('/') + name.ToQString();
    if (QFileInfo(direct).isDir())
        return ZelString(direct);
    // Symbolic links are not descended into, as a link back to a parent folder would make the
    // recursion endless.
    const QStringList subfolders = QDir(start).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& sub : subfolders) {
        if (sub.startsWith(QLatin1Char('.')))
            continue;
        const ZelString found = FindFolder(ZelString(start + QLatin1Char('/') + sub), name);
        if (!found.IsEmpty())
            return found;
    }
    return ZelString("");
}

void CreateFolderPath(const ZelString& path)
{
    if (!path.IsEmpty())
        TreeWriter().MakeFolders(path.ToQString());
}

ZelString JoinPath(const ZelString& folder, const ZelString& name)
{
    ZelString joined(folder);
    if (!joined.EndsWithChar('\\') && !joined.EndsWithChar('/'))
        joined.AppendChar('/');
    joined.AppendString(name);
    return joined;
}

void SplitPath(const ZelString& path, ZelString* folder, ZelString* name)
{
    const char* s = path.Text();
    std::size_t at = 0;
    // The last separator wins. Testing s[0] first keeps the loop from reading beyond an empty
    // string, as it starts at index 1.
    for (std::size_t i = 1; s[0] && s[i]; ++i) {
        if (s[i] == '\\' || s[i] == '/' || s[i] == ':')
            at = i;
    }
    if (at == 0) {
        folder->Assign("");
        *name = path;
        return;
    }
    *folder = path.Left(s[at] == ':' ? at + 1 : at);
    *name = path.Mid(at + 1);
}

bool FileExists(const ZelString& path)
{
    const QFileInfo info(path.ToQString());
    // A folder does not count as a file. QFileInfo follows symbolic links, so a link whose target
    // is gone counts as missing.
    return info.exists() && !info.isDir();
}

std::size_t ExtensionPosition(const ZelString& path, bool withDot)
{
    const char* s = path.Text();
    const std::size_t length = path.Length();
    // Searching backwards finds the last dot, and stopping at a separator keeps a dot in a folder
    // name from counting. "a.tar.gz" gives 5 with the dot and 6 without; "v1.2/readme" gives its
    // length, 11.
    for (std::size_t i = length; i > 0; --i) {
        const char c = s[i - 1];
        if (c == '\\' || c == '/' || c == ':')
            break;
        if (c == '.')
            return withDot ? i - 1 : i;
    }
    return length;
}

ZelString Extension(const ZelString& path)
{
    return path.Mid(ExtensionPosition(path, false));
}

ZelString SetExtension(const ZelString& path, const char* extension)
{
    // Without an extension the position is the end of the path, so the new one is simply added.
    // The extension is passed without its dot: "setup.exe" with "log" gives "setup.log".
    const std::size_t dot = ExtensionPosition(path, true);
    ZelString result = path.Left(dot);
    result.AppendChar('.');
    result.Append(extension);
    return result;
}

ZelString FirstPathPart(const ZelString& path)
{
    const char* s = path.Text();
    // strcspn returns the full length when there is no separator, so a single name comes back
    // whole; a path that starts with a separator gives an empty part.
    const std::size_t stop = std::strcspn(s, "\\/");
    return path.Left(stop);
}

}  // namespace qm
