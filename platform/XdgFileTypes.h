#pragma once
// Makes a program the desktop's handler of a file type, the freedesktop way: a
// shared-mime-info package that defines the type (globs and magic), a desktop entry
// that opens files of it, and the type's default application, set in mimeapps.list
// here. The desktop's database tools (update-mime-database, update-desktop-database)
// run where they are present, on the folders as the writer recorded them. Every file
// and folder goes through a TreeWriter, so the user's links are followed only while
// they point where they did when the run began. Only the type described here is
// defined or changed.

#include "platform/TreeWriter.h"

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace qm {

class FolderMap;

struct FileTypeDescription {
    QString mimeType;              // "application/x-..."
    QString comment;               // the type's name as file managers show it
    QStringList globs;             // "*.ext"
    QList<QByteArray> signatures;  // the bytes a file of the type begins with
    QString packageName;           // mime/packages/<packageName>.xml
    QString desktopFile;           // applications/<desktopFile>
    QString applicationName;       // the entry's Name
    QString programPath;           // the program the entry starts, with the file after it
    bool hidden = false;           // the entry opens files but stays out of the menus
};

class XdgFileTypes {
public:
    // dataHome and configHome: where the package, the entry and the default are
    // written; systemDataDirs: further folders where an installed package counts.
    XdgFileTypes(QString dataHome, QString configHome, QStringList systemDataDirs);
    // The homes of the folder map; the system folders of XDG_DATA_DIRS unless every
    // folder of the program lies under QUILLMARK_HOME.
    static XdgFileTypes ForFolders(const FolderMap& folders, const QProcessEnvironment& env);

    // Writes the package and the entry (each atomically), makes the entry the type's
    // default and tells the desktop. Raises when a file cannot be written.
    void Register(const FileTypeDescription& type) const;
    // Removes the type's package and its default, and the entry (when desktopFile is
    // set) if the entry opens no other type; tells the desktop. Raises when
    // mimeapps.list cannot be written.
    void Remove(const FileTypeDescription& type) const;
    // Runs the desktop's database tools over the packages and entries as they are now.
    void Refresh() const;
    // Deletes the desktop tools' own folders that runs stopped while a tool ran (hung up,
    // killed) left in the folders the tools build for, whether or not the tools are
    // there now; returns those deleted.
    QStringList DiscardLeftToolFolders() const;
    // The package and the entry are both found in the data folders.
    bool IsRegistered(const FileTypeDescription& type) const;

    // What the files hold.
    static QByteArray PackageXml(const FileTypeDescription& type);
    static QByteArray DesktopEntry(const FileTypeDescription& type);
    // An Exec argument as the desktop entry rules want it: quoted when it holds a
    // reserved character, then escaped for the entry's string value.
    static QString ExecArgument(const QString& argument);
    // mimeapps.list with the type's default set under "[Default Applications]" or, with
    // an empty desktopFile, removed (and a defaults section left empty with it); every
    // other line stays as it was.
    static QByteArray WithDefaultApplication(const QByteArray& mimeapps, const QString& mimeType,
                                             const QString& desktopFile);

    // The types a desktop entry opens: those of its last "MimeType=" line.
    static QStringList TypesOpenedBy(const QByteArray& entry);

    QString PackagePath(const FileTypeDescription& type) const;
    QString DesktopPath(const FileTypeDescription& type) const;
    QString MimeAppsPath() const { return configHome_ + QStringLiteral("/mimeapps.list"); }
    // The places Register and Remove write or delete in, for a writer to record.
    QStringList Places() const;
    // Writes through this writer (an installer's, which recorded the places at its
    // start) instead of one of its own made at the start of each Register and Remove.
    void UseWriter(TreeWriter* writer) { shared_ = writer; }
    // The program's own road (its writer of its own): what it writes under the type's
    // names is recorded, each file with its checksum, in the record at recordPath, and
    // a file found under one of those names is replaced or deleted only when its
    // checksum is one that record or one of others (an install's entries) keeps. Any
    // other file there is the user's own and stays as it is: Register stops, naming it,
    // before it writes anything; Remove passes it over.
    void KeepRecord(QString recordPath, QStringList others);
    // Where the program records the desktop files it wrote, under a data home.
    static QString RecordPath(const QString& dataHome);
    // What the last runs left as they found it and say so: a launcher or package another
    // program saved while a desktop tool ran. Taken once.
    QStringList TakeNotes() const { return std::exchange(notes_, {}); }

private:
    // Runs a desktop tool found on PATH with both homes set; false when it is missing or
    // failed, and then failure (when given) says how it failed, empty when it is missing.
    bool RunTool(const QString& tool, const QStringList& arguments, QString* failure = nullptr) const;
    // With onlyWhen, the edit is made only while the defaults name that application for
    // the type (empty: none), as a run's taking back of its own edit: one another program
    // made meanwhile stands.
    void WriteDefaultApplication(const QString& mimeType, const QString& desktopFile,
                                 const std::optional<QString>& onlyWhen = std::nullopt) const;
    void UpdateDatabases() const;
    // Has the writer take the run's edit of a type's default back when the run is undone.
    void TakeBackLater(TreeWriter& writer, const QString& mimeType, const QString& previous, const QString& ours) const;
    // One tool run on a folder of its own inside folder, its output moved into place.
    void UpdateDatabase(const QString& tool, const QString& folder) const;
    void RemoveEmptyDatabases() const;
    // The writer of this run: the shared one, or a fresh one of its own that records
    // the places now.
    TreeWriter& BeginRun() const;
    TreeWriter& Writer() const { return shared_ != nullptr ? *shared_ : own_; }
    // Writes the writer's manifest to the record, when there is one and it changed.
    void WriteRecord() const;
    // Raises the writer's error: a refused link as it is, any other naming the file
    // that could not be written.
    [[noreturn]] void Raise(const QString& path) const;

    QString dataHome_;
    QString configHome_;
    QStringList systemDataDirs_;
    QString record_;
    QStringList others_;
    TreeWriter* shared_ = nullptr;
    mutable TreeWriter own_;
    mutable QStringList notes_;
};

}  // namespace qm
