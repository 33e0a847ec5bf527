// The installer's package: the bytes are the package file. Each record is read, its
// data read, skipped or recreated as a file; every file made must lie inside the
// output folder.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "installer/DrtCommands.h"
#include "installer/PackageReader.h"
#include "installer/ScriptTexts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace qm::fuzz {

namespace {

void UsePackageRecord(PackageReader& reader, int command, const ZelString& text, StringList& variables)
{
    if (command == drt::DRT_SETVAR) {
        MemoryBlock block;
        reader.ReadData(block);
        if (block.size() > 0)
            SetScriptVariable(variables, static_cast<unsigned char>(block.data()[0]), text);
    } else if (command == drt::DRT_TITLE) {
        char flags[4];
        reader.ReadExact(flags, 4);
    } else if (drt::CarriesFile(command)) {
        reader.RecreateFile();
    } else {
        reader.SkipData();
    }
}

}  // namespace

int FuzzInstallerPackage(const uint8_t* data, size_t size)
{
    // Files are made two levels below a root of their own, so that one that escapes
    // the output folder is still found.
    const QString root = ScratchPath(QStringLiteral("package-root"));
    const QString out = root + QStringLiteral("/inner/out");
    const QString package = ScratchPath(QStringLiteral("package.bin"));
    QDir(root).removeRecursively();
    {
        QFile file(package);
        Require(file.open(QIODevice::WriteOnly) && file.write(Bytes(data, size)) == static_cast<qint64>(size),
                "cannot write the package");
    }
    PackageReader reader;
    if (!reader.OpenPackage(package) || reader.OpenScript() != 1)
        return 0;
    reader.SetOutputFolder(ZelString(out));
    StringList variables;
    PlainEscapeSources sources("/documents");
    for (int records = 0; records < 1000; ++records) {
        ZelString text;
        const int command = reader.ReadRecord(text, variables, sources);
        if (command == -1 || command == drt::DRT_END)
            break;
        if (command == drt::DRT_TEMP)
            reader.SetOutputFolder(ZelString(out));
        try {
            UsePackageRecord(reader, command, text, variables);
        } catch (const ZelString&) {
        }
        Require(text.Length() <= kMaxScriptText, "a text longer than the bound");
    }
    QDirIterator made(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (made.hasNext()) {
        const QString path = made.next();
        Require(path.startsWith(out + QLatin1Char('/')),
                "a file was made outside the output folder: " + path.toStdString());
    }
    QDir(root).removeRecursively();
    return 0;
}

}  // namespace qm::fuzz
