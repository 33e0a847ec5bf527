/*
 * Translates an installer's file type into the description that the writer works from, and passes
 * it on. Defining, removing, listing and locating all go through the same translation, so the
 * paths asked for and the files written derive from the same fields.
 */
#include "platform/DesktopFileTypes.h"

namespace qm {

XdgDesktopFileTypes::XdgDesktopFileTypes(const QString& dataHome, const QString& configHome)
    : writer_(dataHome, configHome, QStringList())
{}

FileTypeDescription XdgDesktopFileTypes::Description(const DesktopFileType& type)
{
    FileTypeDescription description;
    description.mimeType = type.mimeType;
    description.comment = type.comment;
    description.globs = type.globs;
    description.packageName = type.mimeType;
    // A slash would act as a folder separator in a file name: "application/x-demo" becomes
    // "application-x-demo".
    description.packageName.replace(QLatin1Char('/'), QLatin1Char('-'));
    description.desktopFile = type.desktopFile;
    description.applicationName = type.name;
    description.programPath = type.program;
    description.hidden = true;
    return description;
}

QString XdgDesktopFileTypes::PackagePath(const QString& mimeType) const
{
    return writer_.PackagePath(Description(DesktopFileType{mimeType, {}, {}, {}, {}, {}}));
}

QString XdgDesktopFileTypes::EntryPath(const QString& desktopFile) const
{
    // The initialisers go by position, and desktopFile is the fourth field of DesktopFileType;
    // reordering the QString fields there would misplace this value without a compile error.
    return writer_.DesktopPath(Description(DesktopFileType{{}, {}, {}, desktopFile, {}, {}}));
}

void XdgDesktopFileTypes::Define(const DesktopFileType& type)
{
    writer_.Register(Description(type));
}

QHash<QString, QByteArray> XdgDesktopFileTypes::FilesOf(const DesktopFileType& type) const
{
    const FileTypeDescription description = Description(type);
    return {{writer_.PackagePath(description), XdgFileTypes::PackageXml(description)},
            {writer_.DesktopPath(description), XdgFileTypes::DesktopEntry(description)}};
}

void XdgDesktopFileTypes::Remove(const QString& mimeType, const QString& desktopFile)
{
    writer_.Remove(Description(DesktopFileType{mimeType, {}, {}, desktopFile, {}, {}}));
}

}  // namespace qm
