#pragma once
// The desktop's file types as an installer changes them: a type defined with its
// globs and the program that opens it, or removed again. XdgDesktopFileTypes does
// it through XdgFileTypes, the one writer of packages, entries and defaults.

#include "platform/XdgFileTypes.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace qm {

struct DesktopFileType {
    QString mimeType;     // "application/x-..."
    QString comment;      // the type's name as file managers show it
    QStringList globs;    // "*.ext"
    QString desktopFile;  // "<program>.desktop"
    QString name;         // the entry's Name
    QString program;      // the program the entry starts, with the file after it
};

class DesktopFileTypes {
public:
    virtual ~DesktopFileTypes() = default;
    // Raises an Error when a file cannot be written.
    virtual void Define(const DesktopFileType& type) = 0;
    // The type's package, its default, and the entry when it opens nothing else of ours.
    virtual void Remove(const QString& mimeType, const QString& desktopFile) = 0;
    // The files Define writes for the type, each with its bytes; none by default.
    virtual QHash<QString, QByteArray> FilesOf(const DesktopFileType& type) const
    {
        (void)type;
        return {};
    }
    // The places Define and Remove write in, and the writer (of the run that recorded
    // them) to write through; none of either by default.
    virtual QStringList Places() const { return {}; }
    virtual void UseWriter(TreeWriter* writer) { (void)writer; }
    // Has the desktop read the packages and entries again: after a removal that stopped
    // put back what it had taken away. Raises an Error as Define does.
    virtual void Refresh() {}
    // What the last calls left as they found it and say so (another program's launcher or
    // package saved while a desktop tool ran); taken once.
    virtual QStringList TakeNotes() { return {}; }
    // Deletes what runs stopped while a desktop tool ran left of the tool's own folders;
    // returns those deleted.
    virtual QStringList DiscardLeftToolFolders() { return {}; }
};

// Writes under an XDG data home (mime/packages, applications) and config home
// (mimeapps.list). The package is named after the type; the entry stays out of the
// menus, where the installer puts its own links.
class XdgDesktopFileTypes : public DesktopFileTypes {
public:
    XdgDesktopFileTypes(const QString& dataHome, const QString& configHome);
    void Define(const DesktopFileType& type) override;
    void Remove(const QString& mimeType, const QString& desktopFile) override;
    QHash<QString, QByteArray> FilesOf(const DesktopFileType& type) const override;
    QStringList Places() const override { return writer_.Places(); }
    void UseWriter(TreeWriter* writer) override { writer_.UseWriter(writer); }
    void Refresh() override { writer_.Refresh(); }
    QStringList TakeNotes() override { return writer_.TakeNotes(); }
    QStringList DiscardLeftToolFolders() override { return writer_.DiscardLeftToolFolders(); }

    // The description XdgFileTypes writes for an installer's type.
    static FileTypeDescription Description(const DesktopFileType& type);

    QString PackagePath(const QString& mimeType) const;
    QString EntryPath(const QString& desktopFile) const;
    QString MimeAppsPath() const { return writer_.MimeAppsPath(); }

private:
    XdgFileTypes writer_;
};

}  // namespace qm
