#pragma once
// Menu entries and desktop icons for what the installer installs: desktop entry files
// (.desktop) in the menu's applications folders and on the desktop.

#include "stringlib/ZelString.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

namespace qm {

class TreeWriter;

// Where a link goes: for all users if possible, else the current user; all users;
// the current user; none.
enum class LinkChoice : int { AllUsersIfPossible = 0, AllUsers = 1, CurrentUser = 2, None = 3 };

// The folders links are made in; an empty one is not available.
struct LinkPlaces {
    QString allUsersStartMenu;
    QString userStartMenu;
    QString userDesktop;  // the desktop has no folder for all users

    // Under QUILLMARK_HOME its "applications" and "desktop" (and no machine's menu);
    // else the XDG data home's applications and the desktop folder, and the machine's
    // menu for root.
    static LinkPlaces FromEnvironment(const QProcessEnvironment& env, bool root);
};

struct LinkRequest {
    ZelString linkName;  // may hold subfolders in the start menu; ".lnk" becomes ".desktop"
    ZelString target;
    ZelString title;    // the entry's Name
    ZelString group;    // a subfolder of the start menu
    ZelString startIn;  // the working folder; empty: the target's folder
    bool desktop = false;
};

// Where the link goes; empty for the choice of none, or with the error text set.
QString LinkPath(const LinkPlaces& places, LinkChoice choice, const LinkRequest& request, ZelString* error);
// "" on success, else the error text; *linkPath receives the file made.
// The entry and its folders go through writer (without one, a writer of its own that
// follows no link).
ZelString CreateLink(const LinkPlaces& places, LinkChoice choice, const LinkRequest& request,
                     ZelString* linkPath = nullptr, TreeWriter* writer = nullptr);
// The entry CreateLink writes for a program (target), with its title and working folder.
QByteArray MenuEntryBytes(const QString& title, const QString& target, const QString& startIn);
// The program a link starts: the first word of its Exec line, "" when unreadable.
ZelString LinkTarget(const ZelString& linkPath);
// Deletes the links in folder (and its subfolders) whose target's file name is name
// (any case) and whose target no longer exists; folders left empty are removed, except
// a top-level "Programs". Returns how many links were deleted.
// Every deletion goes through writer, as for CreateLink; a link among the folders is
// passed over, never followed. With only, no entry but those it names is deleted.
int DeleteLinks(const ZelString& name, const ZelString& folder, bool withSubfolders, TreeWriter* writer = nullptr,
                const QStringList* only = nullptr);
// One folder's part of DeleteLinks; true when the folder ended up empty.
bool DeleteLinksIn(const QString& folder, const QString& name, bool withSubfolders, bool topLevel, int* count,
                   TreeWriter& writer, const QStringList* only = nullptr);

}  // namespace qm
