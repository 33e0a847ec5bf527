// The installer's package: the bytes are the package file. Each record is read, its
// data read, skipped or recreated as a file; every file made must lie inside the
// output folder. Then the whole script is run by the interpreter, its inventory and
// tidy-up included, in a scratch prefix two levels below a root that holds files of
// its own beside the prefix: those must stay as they were, and nothing may appear
// beside them. The prefix holds links too: its bin is the user's own folder kept
// elsewhere (followed, so what lands there is the install's), and its sub and data
// point at folders that are not the install's, which nothing may write, make or delete
// through. Packages that would start programs are only read.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "installer/DrtCommands.h"
#include "installer/InstallFolders.h"
#include "installer/PackageReader.h"
#include "installer/ScriptInterpreter.h"
#include "installer/ScriptTexts.h"
#include "installer/SetupSession.h"
#include "platform/Folders.h"
#include "platform/Settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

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

class FuzzChannel : public WorkerChannel {
public:
    void ShowLine(const QString&) override {}
    MsgAnswer Ask(const Message&) override { return MsgAnswer::OK; }
};

// Whether the script starts a program anywhere: such a package is not run here.
bool FuzzStartsPrograms(const QByteArray& bytes)
{
    static const int kStarting[] = {drt::DRT_RUNNOW,       drt::DRT_RUNATEND, drt::DRT_REGISTER, drt::DRT_UNREGISTER,
                                    drt::DRT_UNREG_SHARED, drt::DRT_RUNURL,   drt::DRT_URL};
    const QByteArray marker(drt::kAppendixMarker, drt::kAppendixMarkerSize);
    const qsizetype at = bytes.indexOf(marker);
    if (at < 0)
        return false;
    qsizetype position = at + drt::kAppendixMarkerSize + drt::kPackageHeaderSize;
    while (position + drt::kRecordHeaderSize <= bytes.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + position);
        const auto field = [p](int offset, int width) {
            std::uint64_t value = 0;
            for (int i = width - 1; i >= 0; --i)
                value = (value << 8) | p[offset + i];
            return value;
        };
        const int command = static_cast<int>(static_cast<std::int32_t>(field(0, 4)));
        for (const int starting : kStarting)
            if (command == starting)
                return true;
        const std::uint64_t skip = drt::kRecordHeaderSize + field(4, 4) + field(16, 8);
        if (skip > static_cast<std::uint64_t>(bytes.size() - position))
            break;
        position += static_cast<qsizetype>(skip);
    }
    return false;
}

// Every entry under root but the prefix and the package, with its mode and bytes.
QMap<QString, QByteArray> FuzzBeside(const QString& root, const QString& prefix, const QString& package)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path == prefix || path.startsWith(prefix + QLatin1Char('/')) || path == package)
            continue;
        QFile file(path);
        const QByteArray mode = QByteArray::number(static_cast<int>(it.fileInfo().permissions()), 8) + ' ';
        entries.insert(path,
                       mode + (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : "<folder>"));
    }
    return entries;
}

void FuzzRunInterpreter(const QByteArray& bytes)
{
    if (FuzzStartsPrograms(bytes))
        return;
    const QString root = ScratchPath(QStringLiteral("interpreter-root"));
    QDir(root).removeRecursively();
    const QString prefix = root + QStringLiteral("/a/b/prefix");
    const QString package = root + QStringLiteral("/package.bin");
    Require(QDir().mkpath(prefix), "cannot make the prefix");
    Require(QDir().mkpath(root + QStringLiteral("/userbin")) && QDir().mkpath(root + QStringLiteral("/outside/dir")),
            "cannot make the folders the prefix's links point at");
    for (const QString& name :
         {QStringLiteral("victim.txt"), QStringLiteral("a/beside.txt"), QStringLiteral("a/b/setup-log.txt"),
          QStringLiteral("outside/dir/victim.txt"), QStringLiteral("userbin/tool")}) {
        QFile file(root + QLatin1Char('/') + name);
        Require(file.open(QIODevice::WriteOnly) && file.write("keep\n") == 5, "cannot write a file beside the prefix");
    }
    Require(QFile::link(root + QStringLiteral("/userbin"), prefix + QStringLiteral("/bin"))
                && QFile::link(root + QStringLiteral("/outside/dir"), prefix + QStringLiteral("/sub"))
                && QFile::link(root + QStringLiteral("/outside/dir/victim.txt"), prefix + QStringLiteral("/data")),
            "cannot make the prefix's links");
    {
        QFile file(package);
        Require(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), "cannot write the package");
    }
    QMap<QString, QByteArray> before = FuzzBeside(root, prefix, package);
    {
        const FolderMap map = FolderMap::UnderRoot(prefix + QStringLiteral("/home"));
        InstallFolders folders(map, prefix, prefix + QStringLiteral("/home"));
        LocalPrefixCandidates candidates(prefix);
        PlainEscapeSources sources("/documents");
        SettingsStore settings;
        SetupSession session(SetupCommandLine::Parse({QStringLiteral("--package"), package}), candidates, sources,
                             package);
        if (session.Open() == SetupSession::Opening::Ready) {
            FuzzChannel channel;
            ScriptInterpreter interpreter(ScriptMachine{folders, sources, &settings, LinkPlaces{}});
            interpreter.RunScript(session, channel);
        }
    }
    QMap<QString, QByteArray> after = FuzzBeside(root, prefix, package);
    after.remove(package);  // a removing package deletes itself
    // The user's own bin, kept elsewhere, is the install's to change.
    const QString userBin = root + QStringLiteral("/userbin");
    for (QMap<QString, QByteArray>* entries : {&before, &after})
        entries->removeIf([&userBin](const auto& entry) { return entry.key().startsWith(userBin); });
    Require(after == before, "the script changed something outside its prefix");
    QDir(root).removeRecursively();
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
    FuzzRunInterpreter(Bytes(data, size));
    return 0;
}

}  // namespace qm::fuzz
