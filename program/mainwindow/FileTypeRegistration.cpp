#include "program/mainwindow/FileTypeRegistration.h"

#include "platform/Folders.h"
#include "program/files/ResultsFile.h"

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
      type_(ResultsFileType(programPath))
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
    xdg_.Register(type_);
}

}  // namespace qm
