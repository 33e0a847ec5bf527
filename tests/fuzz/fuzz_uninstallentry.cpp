// The uninstall entry as the installer reads it for the folders its installs created
// (a removal deletes those again once empty, and no others) and the user's folder links
// the install followed (a removal follows those, and no other link). The bytes are the
// entry's .ini file. What is read is clean and named by the entry's own lines; written
// again with this install's folders, it reads back as those folders and the ones made
// under the prefix, never a folder made elsewhere.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "installer/UninstallEntry.h"

#include <QDir>
#include <QFile>

namespace qm::fuzz {

namespace {

// A plain write: the entry's reading is what is tried, and a synced write costs
// more than the rest of an input.
void WriteUninstallEntry(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
            "the scratch entry not written");
}

}  // namespace

int FuzzUninstallEntry(const uint8_t* data, size_t size)
{
    const QByteArray entry = Bytes(data, size);
    const QString path = ScratchPath(QStringLiteral("uninstall-entry.ini"));
    WriteUninstallEntry(path, entry);
    bool known = false;
    const QStringList folders = InstalledFoldersOf(path, &known);
    Require(folders.isEmpty() || entry.contains("CreatedFolder="), "folders read from no line");
    for (const QString& folder : folders)
        Require(folder == QDir::cleanPath(folder), "a folder read as written, not cleaned");
    const QStringList links = FollowedLinksOf(path);
    Require(links.size() <= entry.count("FollowedLink="), "a followed link read from no line");
    for (const QString& link : links)
        Require(link == QDir::cleanPath(link), "a followed link read as written, not cleaned");

    const QString prefix = ScratchPath(QStringLiteral("prefix"));
    const QString madeHere = prefix + QStringLiteral("/share/quillmark");
    const QStringList made{madeHere, ScratchPath(QStringLiteral("elsewhere")), prefix + QStringLiteral("/../beside")};
    WriteUninstallEntry(path, "[Uninstall]\n" + UninstallFolderLines(folders, made, prefix).toUtf8());
    bool knownAgain = false;
    const QStringList again = InstalledFoldersOf(path, &knownAgain);
    QStringList expected = folders;
    if (!expected.contains(madeHere))
        expected << madeHere;
    Require(knownAgain, "a written entry that says nothing of its folders");
    Require(again == expected, "the folders change when written and read again");
    return 0;
}

}  // namespace qm::fuzz
