#pragma once
// One run of the script interpreter: the state it keeps from the first record to the
// end, and the commands, spread over ScriptRun*.cpp by what they act on.

#include "installer/InstallLinks.h"
#include "installer/ScriptInterpreter.h"
#include "installer/SetupSession.h"
#include "installer/StringList.h"
#include "platform/DesktopFileTypes.h"
#include "platform/Settings.h"
#include "platform/TreeWriter.h"
#include "stringlib/ZelString.h"

#include <QFile>
#include <QHash>
#include <QMultiHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace qm {

// A settings record's data: root, flags, key path, value name and, for a setting,
// the text or the number.
struct ScriptRegistryRecord {
    std::uint32_t root = 0;
    std::uint32_t flags = 0;
    ZelString key;
    ZelString name;
    ZelString text;
    std::uint32_t number = 0;

    // Reads the current record's data; a failed or short read is thrown.
    static ScriptRegistryRecord Read(PackageReader& reader, int command);
    const char* RootName() const;
};

// The inventory or the log: 8-bit lines ended by CR LF; a failed write closes it and
// later lines are dropped.
class ScriptTextFile {
public:
    bool Create(const ZelString& path, TreeWriter& writer);
    bool Append(const ZelString& path, TreeWriter& writer);
    void WriteLine(const ZelString& text);
    void Close() { file_.close(); }
    bool isOpen() const { return file_.isOpen(); }

private:
    QFile file_;
};

class ScriptRun {
public:
    ScriptRun(SetupSession& session, WorkerChannel& channel, ScriptMachine& machine);
    ~ScriptRun();
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;
    void Run();

private:
    // Where a message goes.
    enum To : unsigned { kWindow = 1, kLog = 2, kInventory = 4 };

    void Say(const ZelString& text, unsigned to);
    void Say(const char* text, unsigned to) { Say(ZelString(text), to); }
    // False when another run holds the prefix: nothing was done.
    bool Start();
    // Names what the program keeps of its own that a removal leaves (settings, state).
    void SayWhatStays();
    // The program's own places a removal leaves, each with what it holds.
    QList<QPair<QString, const char*>> OwnPlacesLeft() const;
    // The folder holds nothing but those places and what they hold.
    bool HoldsOnlyWhatStays(const QString& folder) const;
    // The title without its version (" vn ..."): the program's name, and its entry's.
    QString ProductName() const;
    // One install or removal at a time in a prefix: its folder locked for the run.
    bool LockPrefix();
    // A removal, once it holds the prefix: its install's entry, or the machine's
    // settings files, are still there (the settings read again).
    bool StillInstalled();
    // "Quillmark is not installed in <prefix>".
    QString NotInstalledText() const;
    void List();
    bool SkippedBySection(int command, const ZelString& text);
    void Execute(int command, const ZelString& text);
    bool ExecuteFileCommand(int command, const ZelString& text);
    bool ExecuteOtherCommand(int command, const ZelString& text);
    bool Guarded(int number);
    void Finish();
    void SayUnwritten();
    // An install that could not write all it was to: says what stands (the earlier
    // version's removal still in place, or the program installed without its removal).
    // True when the program itself is not there and nothing earlier is: the run is to be
    // taken back.
    bool SayWhatStands();
    // The programs the install's menu entries start (those under the prefix) are there,
    // none of them a file the run failed to write.
    bool ProgramsThere() const;
    // An upgrade over an entry records each file's new checksum before the file is
    // replaced: a run stopped part way (killed) leaves files the entry does not know yet,
    // and the next run and the removal take them as the install's own by the journal.
    void JournalOwnFile(const QString& path, const QByteArray& sum);
    QString JournalFolderLines();
    void JournalPlannedFolders();
    // An install whose entry could not be written journals every file it made, so that
    // the next run finishes it.
    void JournalAllOwnFiles();
    // The journal goes once the entry records what it did.
    void DropJournal();
    // Says what the desktop's file types left as they found it.
    void SayFileTypeNotes();
    void ReportDependencies();
    bool RunEndProgram();
    ZelString Resolve(const ZelString& designation, bool keepDriveC = false);
    ZelString UnderOutput(const ZelString& name);

    // Files (ScriptRunFiles.cpp).
    void TempFolder(const ZelString& text);
    void OutputFolder(const ZelString& text);
    bool InstallFile(bool underUpdate);
    void NoteUnwritten(const QString& file);
    void Dependency(int command, const ZelString& text);
    bool DependencyPresent(const ZelString& name);
    void Delete(const ZelString& text);
    void DeleteIfEmpty(const ZelString& text);
    void DeleteAtExit(const ZelString& text);
    void LogName(const ZelString& text);
    void TidyTemporaryFiles();
    bool MakeFolder(const ZelString& folder);
    // What a path is checked for: a file written at its own place, a folder made or
    // written into, or a deletion (which acts on a link at its last part itself).
    enum class LinkCheck { File, Folder, Deletion };
    bool RefuseLink(const ZelString& path, LinkCheck check = LinkCheck::File);
    void RecordTree();
    void ReadManifest();
    // What the known releases, whose entries do not record their files, wrote for this
    // install (at the entry ini): the checksums that prove a file theirs.
    QMultiHash<QString, QByteArray> KnownReleaseFiles(const QString& ini) const;
    void DeletionFailed(const QString& path);
    // Deletes one of the install's files: Kept when it changed since it was installed.
    enum class Deletion { Deleted, Kept, Failed };
    Deletion DeleteInstalled(const QString& path);
    QStringList PathsOfTheScript();
    void NoteScriptPath(int command, const ZelString& text, StringList& variables, QStringList& paths);
    QStringList RecordedPlaces() const;
    QStringList DesktopFolders() const;
    // What killed runs left: a removal's staging folders, and the temporaries of a writer
    // killed while it wrote one of the install's files (the entry's and the journal's).
    void DiscardLeftStaging();
    // The entry's files: its .ini and .sh, and the journal beside them.
    QStringList EntryFiles() const;
    // A link put on the way to one of the recorded places during the run stops it.
    bool RefuseChangedPlaces();
    void WatchUserFolders();
    void NoteUserFoldersMade();
    void RemoveMadeFoldersWithin(const QString& folder);
    // Returns what it left in place, each with why.
    QStringList RollBack();
    bool EndRemoval();
    void AlternativeDestinations(const ZelString& text);

    // Programs (ScriptRunPrograms.cpp).
    ProgramRun RunAndWait(const ZelString& path, const QStringList& arguments, const QString& workingFolder,
                          const QProcessEnvironment& extra = QProcessEnvironment());
    void RunNow();
    void Link(const ZelString& text);
    ZelString MakeLink(LinkChoice choice, const LinkRequest& request);
    void DeleteLinks(const ZelString& text);
    void Unzip();
    QString RegCompPath() const;
    ProgramRun RunRegComp(const QStringList& arguments, const ZelString& path);
    void Register();
    void Unregister(const ZelString& text);
    QStringList ClassesNaming(const QString& library) const;
    void SayComponentsKept(const QStringList& clsids);

    // Settings, file types and the uninstall entry (ScriptRunSettings.cpp).
    void SetRegistryValue(int command);
    void DeleteRegistry(int command);
    bool ForgetSecretsUnder(const QString& section);
    void ForgetKeyringSecrets();
    QString UninstallFolder() const;
    void PlantUninstallEntry();
    void DeleteUninstallEntry();
    void ReadInstalledFolders();
    QStringList OwnFolders(const QStringList& named) const;
    QString UserLinkLines() const;
    bool WriteUninstallEntry();
    bool MadeByTheInstall(const QString& folder) const;

    // File types (ScriptRunTypes.cpp).
    QString OpenCommand(const QString& progId) const;
    QString OpenCommandProgram(const QString& progId) const;
    QList<DesktopFileType> FileTypesOfTheStore(const QStringList& keys, const QString& name) const;
    QMultiHash<QString, QByteArray> FileTypeFilesOfTheStore(const QString& name) const;
    void DefineFileTypes();
    void DeregisterFileType(const ZelString& text);
    void RemoveVerbs(const QString& extension, const QString& progId, const QStringList& programs, bool whole);
    void RemoveProgramsRegistration();
    // The other prefixes the file type of progId is installed in: those its record names
    // whose entry is still there. None recorded is this prefix alone.
    QStringList OtherPrefixesOf(const QString& progId) const;
    void HandOverFileTypeFiles();
    void HandOverFiles(const QStringList& paths);
    QString HandTypeTo(const QString& progId, const QString& remaining);
    // The other prefixes the file types' records name whose entry is still there.
    QStringList RemainingPrefixes() const;
    void HandMenuEntriesOver(const ZelString& name);
    void AlsoOwnOtherPrefixesMenuEntries();
    // The file types' records name prefixes, and none of them is this one.
    bool FileTypesRecordOnlyOtherPrefixes() const;
    void AlsoOwnOtherPrefixesTypeFiles(const QStringList& progIds);

    // The user's settings are shared by the runs in every prefix: each read-change-write of
    // them (and each run of regcomp, which writes them too) holds the user's settings lock
    // (an flock on the machine settings' folder) and reads them afresh first. Holds made
    // while one stands are one. False, with the run stopped, when it cannot be had.
    bool HoldSettings();
    void ReleaseSettings();
    class HeldSettings {
    public:
        explicit HeldSettings(ScriptRun& run) : run_(run), held_(run.HoldSettings()) {}
        ~HeldSettings() { run_.ReleaseSettings(); }
        HeldSettings(const HeldSettings&) = delete;
        HeldSettings& operator=(const HeldSettings&) = delete;
        explicit operator bool() const { return held_; }

    private:
        ScriptRun& run_;
        const bool held_;
    };

    // Settings an install set (ScriptRunSettings.cpp): each with what stood there
    // before, so that a run taken back sets it back.
    struct SettingSet {
        Hive hive;
        QString key;
        QString name;
        RegValue value;
        std::optional<RegValue> before;
        QString madeKey;  // the outermost key the setting made, empty when none
    };
    // Sets a value and, on an install, records it for TakeBackSettings. Raises as the store does.
    void SetSetting(Hive hive, const QString& key, const QString& name, const RegValue& value);
    // What a run taken back set, set back while it still holds what the run set (the keys
    // it made go once empty); what could not be is returned, each with why.
    QStringList TakeBackSettings();

    SetupSession& session_;
    WorkerChannel& channel_;
    ScriptMachine& machine_;
    PackageReader& reader_;
    RunOutcome& outcome_;
    bool diagnostic_ = false;
    bool removing_ = false;
    bool verbose_ = false;

    ZelString installFolder_;
    ZelString inventoryPath_;
    ZelString logName_{"Install Log.txt"};
    ZelString abort_;
    ZelString endProgram_;
    ZelString lastInstalled_;
    QStringList registeredHere_;  // the components this run registered, in order
    ZelString group_;
    ZelString startIn_;
    ZelString linkTitle_;
    bool updateMode_ = false;
    std::string conditions_;
    bool dependencyPending_ = false;
    bool removeShared_ = false;
    bool ended_ = false;
    StringList variables_;
    StringList separators_;
    ScriptTextFile inventory_;
    ScriptTextFile log_;
    QStringList deleteAtExit_;
    QStringList written_;      // files this run wrote, for the tidy-up
    QStringList madeFiles_;    // those of them that were not there before
    QStringList unwritten_;    // the package's files that could not be written
    QStringList madeFolders_;  // folders this run created, outermost first
    bool refused_ = false;     // the package asked for something unsafe: the run is undone
    bool inventoryMade_ = false;
    QStringList installedFolders_;  // a removal: the folders its install created
    bool installedFoldersKnown_ = false;
    // Every create, write, chmod, rename and deletion of the run, under the one rule for
    // the user's links.
    TreeWriter writer_;
    TreeWriter::Descriptor prefixLock_;
    TreeWriter::Descriptor settingsLock_;  // the user's settings, while a change holds them
    int settingsHolds_ = 0;
    QHash<QString, QString> linksOfInstall_;  // a removal: the links its install followed, and where to
    bool entryFound_ = false;                 // a removal: its install's entry was read
    bool entryRecordsFiles_ = false;          // the entry records its own files with their checksums
    bool removalMissing_ = false;             // the package's uninstall entry could not be written
    bool entryBefore_ = false;                // an install: an entry under the same name was there
    QStringList scriptFiles_;                 // the files the script writes or deletes, as RecordTree read them
    QString journal_;                         // an upgrade's journal beside the entry, empty when none is kept
    QHash<QString, QByteArray> journaled_;    // what it records
    bool entryNamesLinks_ = false;            // and it records the links with their targets
    QStringList menuEntries_;                 // the menu entries made by the install (and, removing, its entry's)
    // The user's folders that the settings store, the menu and the file types write
    // into, each with the nearest of its folders that was there when the run started.
    QList<QPair<QString, QString>> watched_;
    QStringList madeForUser_;     // folders made for them during the run, outermost first
    QStringList plannedFolders_;  // a first install: the folders missing on the way to its places when it began
    QString uninstallBase_;       // the uninstall entry written by this run, without ".ini"
    QString uninstallHead_;       // its lines before the folders
    ZelString logPath_;
    QStringList typeKeys_;                 // keys of the classes root set by this run
    std::vector<SettingSet> settingsSet_;  // an install: the values it set, in order
    QStringList typesNotRegistered_;       // the desktop's file types that could not be made
    QStringList secretsToForget_;          // keyring ids of the secrets of the settings sections deleted
};

}  // namespace qm
