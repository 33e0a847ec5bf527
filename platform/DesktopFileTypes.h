#pragma once
// The desktop's file types as an installer changes them: a type defined with its
// globs and the program that opens it (a shared-mime-info package, a desktop entry
// and the type's default application), or removed again. The desktop's tools
// (update-mime-database, update-desktop-database) run where they are present.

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
};

// Writes under an XDG data home (mime/packages, applications) and config home
// (mimeapps.list).
class XdgDesktopFileTypes : public DesktopFileTypes {
public:
    XdgDesktopFileTypes(QString dataHome, QString configHome);
    void Define(const DesktopFileType& type) override;
    void Remove(const QString& mimeType, const QString& desktopFile) override;

    QString PackagePath(const QString& mimeType) const;
    QString EntryPath(const QString& desktopFile) const;
    QString MimeAppsPath() const { return configHome_ + QStringLiteral("/mimeapps.list"); }
    // mimeapps.list with the type's default set (or, with an empty desktopFile,
    // removed) under "[Default Applications]"; every other line stays.
    static QByteArray WithDefault(const QByteArray& mimeapps, const QString& mimeType, const QString& desktopFile);

private:
    void RunTool(const QString& tool, const QStringList& arguments) const;

    QString dataHome_;
    QString configHome_;
};

}  // namespace qm
