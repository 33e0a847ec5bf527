#pragma once
// Settling the data folders. Older installations kept results, movements, reports
// and other data in folders under the install prefix. At start-up the main window
// passes each data folder through CheckCopy: the first one found there brings up
// the warning window, whose answer holds for every folder of the run. The director
// may copy the data into the personal or the shared documents folder, leave it, or
// leave it and never be asked again. A data folder under the prefix that does not
// exist is moved to the documents folder without a question.
//
// This is the warning window's state and logic; windows/ProgramFilesWarningWindow.h
// shows it, and its buttons call CopyToMy, CopyToShared, DontCopy and DontAsk.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qm {

class FolderMap;
class Prompter;
class SettingsStore;

class ProgramFilesWarning;

// The default data folder: the personal (or shared) documents folder's "Bridge", made
// when missing.
QString DefaultDataFolder(const FolderMap& folders, bool personal);

// What CheckCopy needs of the window and its owner.
class ProgramFilesWarningView {
public:
    virtual ~ProgramFilesWarningView() = default;
    // Shows the warning modally over the owner; its buttons decide. Closing it
    // without a button leaves the data where it is.
    virtual void ShowWarning(ProgramFilesWarning& warning) = 0;
    // The hourglass pointer on the owner, on or off.
    virtual void SetBusy(bool busy) = 0;
};

class ProgramFilesWarning {
public:
    // What loading the window does: reads whether the director has dismissed the
    // warning for good, and finds the install prefix.
    ProgramFilesWarning(const FolderMap& folders, SettingsStore& settings, Prompter& prompter);

    // The new location of the folder just settled.
    QString FinalPath;
    // The documents folder chosen (personal or shared).
    QString Destination;
    // The install prefix with "\" between folders and a final "\".
    QString ProgramFiles;
    qint16 TotalFilesCopied = 0;
    qint16 CopyFailures = 0;
    qint16 AlreadyExisted = 0;

    // The path, with "/" read as "\", begins with ProgramFiles (case ignored) and does
    // not lie within the personal or shared documents folder.
    bool PathIsWithinProgramFiles(const QString& path) const;
    // When path lies under the prefix, moves (copying as the director chooses) it to
    // name (such as "Bridge/Results") under the documents folder, replaces path by
    // the new location and returns true.
    bool CheckCopy(ProgramFilesWarningView& owner, QString& path, const QString& name);
    // The default data folder (DefaultDataFolder).
    QString GetQuillmarkDefaultDataDirectory(bool personal) const;

    // The window's buttons. CopyToMy and CopyToShared return false when the window
    // stays open (no documents folder was found and the director was told).
    bool CopyToMy();
    bool CopyToShared();
    void DontCopy();
    void DontAsk();

    bool doNotCopy() const { return doNotCopy_; }
    bool copyChosen() const { return copyChosen_; }

private:
    bool CopySingleFile(ProgramFilesWarningView& owner, const QString& source);
    void CopyTree(const QString& source, const QString& target);
    void Count(qint16& counter);

    const FolderMap& folders_;
    SettingsStore& settings_;
    Prompter& prompter_;
    bool doNotCopy_ = false;
    bool copyChosen_ = false;
    QString alreadyCopied_;
    QStringList documentsFolders_;  // personal and shared, in the comparison's form
};

}  // namespace qm
