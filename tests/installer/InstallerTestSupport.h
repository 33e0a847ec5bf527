#pragma once
// Shared pieces of the installer's tests: escape sources with known answers and a
// package written to a file of the case's own folder.

#include "installer/PackageReader.h"
#include "installer/ScriptTexts.h"
#include "tools/mkpackage/PackageBuilder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace qm {

class KnownEscapeSources : public EscapeSources {
public:
    ZelString RegistryText(char section, const ZelString& key, const ZelString& valueName,
                           const ZelString& defaultText) override
    {
        if (key.Equals("Known") && valueName.Equals("Value"))
            return ZelString(section == 'L' ? "machine" : "user");
        return defaultText;
    }
    ZelString ServiceState(const ZelString&) override { return ZelString("0"); }
    ZelString SpecialFolder(char letter) override
    {
        return ZelString(letter == 'M' ? "/docs" : letter == 'P' ? programs.toUtf8().constData() : "/shared");
    }
    QString programs = QStringLiteral("/prefix");  // where programs are installed
};

// A folder of the case's own, with a package file written into it.
struct PackageFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("package.bin"));

    explicit PackageFile(const QByteArray& bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    QString folder(const QString& name) const { return dir.filePath(name); }
};

}  // namespace qm
