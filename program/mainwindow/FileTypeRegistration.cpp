#include "program/mainwindow/FileTypeRegistration.h"

#include "platform/Folders.h"
#include "program/files/ResultsFile.h"

#include <QDir>
#include <QProcessEnvironment>

namespace qm {

FileTypeDescription ResultsFileType(const QString& programPath)
{
    FileTypeDescription type;
    type.mimeType = kResultsMimeType;
    type.comment = QStringLiteral("Quillmark results");
    type.globs = {QStringLiteral("*.prs"), QStringLiteral("*.pairs")};
    for (const std::string_view signature : kResultsFileSignatures)
        type.signatures << QByteArray(signature.data(), static_cast<qsizetype>(signature.size()));
    type.packageName = QStringLiteral("quillmark-results");
    type.desktopFile = kQuillmarkDesktopFile;
    type.applicationName = QStringLiteral("Quillmark");
    type.programPath = programPath;
    return type;
}

XdgResultsFileTypes::XdgResultsFileTypes(const FolderMap& folders, const QString& programPath)
    : xdg_(XdgFileTypes::ForFolders(folders, QProcessEnvironment::systemEnvironment())),
      type_(ResultsFileType(programPath)), record_(XdgFileTypes::RecordPath(folders.path(Folder::XdgDataHome))),
      uninstallFolder_(UninstallFolderOf(folders.path(Folder::ProgramFiles)))
{}

bool XdgResultsFileTypes::IsRegistered() const
{
    // The installer defines the same type under a package named after the type itself.
    FileTypeDescription installed = type_;
    installed.packageName = QString(kResultsMimeType).replace(QLatin1Char('/'), QLatin1Char('-'));
    return xdg_.IsRegistered(type_) || xdg_.IsRegistered(installed);
}

void XdgResultsFileTypes::Register()
{
    // The entries of the installs into the program's prefix as they are now: what they
    // made is the program's to replace too.
    QStringList entries;
    const QDir uninstall(uninstallFolder_);
    for (const QString& name : uninstall.entryList({QStringLiteral("*.ini")}, QDir::Files))
        entries << uninstall.filePath(name);
    xdg_.KeepRecord(record_, entries);
    xdg_.Register(type_);
}

}  // namespace qm
