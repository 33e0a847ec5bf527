#pragma once
// The uninstall entry's record of the folders the installs under it created: the
// removal deletes those again once they are empty, and no other folder it did not
// find made by its own run; and of the user's folder links the install followed. The
// install's own files with their checksums are kept as TreeWriter's records are
// (OwnFilesOf, OwnFileLines).

#include "platform/TreeWriter.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace qm {

// A text for a shell command line between single quotes: the removal script's, and the
// command that removes a file the removal leaves.
QString ShellQuoted(const QString& text);
// The folders an uninstall entry (its .ini file) says its installs created; known
// tells whether it says at all.
QStringList InstalledFoldersOf(const QString& iniPath, bool* known = nullptr);
// The user's folder links the entry says its install followed (its FollowedLink=
// lines, cleaned): a removal follows those and no other link.
QStringList FollowedLinksOf(const QString& iniPath);
// The same with where each link pointed (its FollowedLinkTarget= line after it; empty
// in an entry that does not say); complete tells whether the entry records every link
// its install found (a RecordedLinks= line), rather than those of a fixed list.
QHash<QString, QString> RecordedLinksOf(const QString& iniPath, bool* complete = nullptr);
// The menu entries and desktop icons the entry says its installs made (MenuEntry=).
QStringList MenuEntriesOf(const QString& iniPath);
// The title of the install the entry records (DisplayName=); empty when it names none.
QString DisplayNameOf(const QString& iniPath);
// The entry's lines naming the folders: those of an earlier entry, then those made
// by this install under the prefix, or for the user's settings, menu and file types
// (forUser), outermost first.
QString UninstallFolderLines(QStringList folders, const QStringList& made, const QString& prefix,
                             const QStringList& forUser = {});

}  // namespace qm
