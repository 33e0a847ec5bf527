// Unpacking zip files: the tree the unzip tool gives, and archives that are refused
// before anything is written.
#include "installer/DrtCommands.h"
#include "installer/InstallUnzip.h"
#include "tests/installer/ScriptWorld.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <QDirIterator>
#include <QProcess>

namespace qm {
namespace {

// Compares our unpacking with that of the system's unzip tool and checks that bad archives are
// refused as a whole. RunTool builds the archives by running zip or Python in a temporary folder,
// and counts a timeout, a crash or a nonzero exit code as failure. UnzipInto returns an empty text
// on success and the reason otherwise, while UnzipTree turns a folder into text so that two
// results can be compared at once. The last test takes the longer way: an archive inside a package
// record, unpacked by a script run whose final state tells whether it was stopped.
bool RunTool(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Every path below the folder with its kind and bytes.
std::string UnzipTree(const QString& folder)
{
    QStringList out;
    // Hidden entries are listed too, or a dot file written by only one of the two unpackers would
    // go unnoticed.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QFile file(path);
        const QByteArray bytes = !info.isDir() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // A folder ends in a slash and a file shows its bytes in hex, so a file "a" holding "hi"
        // gives "a = 6869". Hex keeps line breaks and zero bytes in the data from disturbing the
        // comparison.
        out << QDir(folder).relativeFilePath(path)
                   + (info.isDir() ? QStringLiteral("/") : QStringLiteral(" = ") + QString::fromUtf8(bytes.toHex()));
    }
    // The iterator promises no order, so the lines are sorted before two trees are compared.
    out.sort();
    return out.join(QLatin1Char('\n')).toStdString();
}

TEST(InstallUnzip, AnArchiveOfTheZipToolUnpacksAsTheUnzipToolUnpacksIt)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    QDir().mkpath(source + QStringLiteral("/docs/empty folder"));
    QDir().mkpath(source + QStringLiteral("/bin"));
    // A failed ASSERT_TRUE returns from this lambda only; the test itself goes on.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(source + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(QStringLiteral("docs/empty.txt"), QByteArray());
    write(QStringLiteral("docs/Résumé été.txt"), "accents");
    write(QStringLiteral("bin/tool.dat"), QByteArray(70000, 'x'));                   // deflated
    write(QStringLiteral("random.bin"), QByteArray::fromHex("00ff10e07f8081fe01"));  // stored
    // The tool runs inside the source folder so that the entry names are relative, and the archive
    // is put one level up so that it does not pack itself.
    ASSERT_TRUE(RunTool(QStringLiteral("zip"),
                        {QStringLiteral("-qr"), QStringLiteral("../pack.zip"), QStringLiteral(".")}, source));
    const QString ours = dir.filePath(QStringLiteral("ours"));
    const QString theirs = dir.filePath(QStringLiteral("theirs"));
    EXPECT_EQ(UnzipInto(dir.filePath(QStringLiteral("pack.zip")), ours).toStdString(), "");
    ASSERT_TRUE(RunTool(QStringLiteral("unzip"),
                        {QStringLiteral("-q"), QStringLiteral("pack.zip"), QStringLiteral("-d"), theirs}, dir.path()));
    EXPECT_EQ(UnzipTree(ours), UnzipTree(theirs));
    // Two trees that both lacked the empty folder would still be equal, so its presence is checked
    // separately.
    EXPECT_NE(UnzipTree(ours).find("docs/empty folder/"), std::string::npos);
}

TEST(InstallUnzip, EntriesLeavingTheFolderLinksAndBombsAreRefusedWithNothingWritten)
{
    struct Case {
        const char* python;  // writes z (an open ZipFile)
        const char* reason;
        // Rows that give no limit of their own are judged by the default one.
        std::uint64_t maxTotal = UnzipLimits().maxTotal;
    };
    // The whole-size limit is judged on a smaller limit than the gibibyte of the
    // default, which would have the test write a gibibyte to disk.
    ASSERT_EQ(UnzipLimits().maxTotal, std::uint64_t(1) << 30);
    // In most rows "fine.txt" comes first and is harmless, so an unpacker that judged entries one
    // at a time would already have written it. "sub/../../b" goes one down and two up, and so ends
    // one above the folder. The mode 0o120777 in the upper 16 bits marks a Unix symbolic link. Ten
    // mebibytes of zeros deflate to far less than a 200th of their size. "big.bin" is stored
    // uncompressed, so only the total catches it: 5 MiB against a limit of 4 MiB, which is 4194304
    // bytes.
    const Case cases[] = {
        {"z.writestr('fine.txt', 'x'); z.writestr('../a', 'x')", "would be written outside the folder"},
        {"z.writestr('fine.txt', 'x'); z.writestr('/abs', 'x')", "would be written outside the folder"},
        {"z.writestr('fine.txt', 'x'); z.writestr('sub/../../b', 'x')", "would be written outside the folder"},
        {"i = zipfile.ZipInfo('link'); i.create_system = 3; i.external_attr = (0o120777 << 16); "
         "z.writestr('fine.txt', 'x'); z.writestr(i, '/etc/passwd')",
         "is a link"},
        {"z.writestr('fine.txt', 'x'); z.writestr('ten.bin', bytes(10 << 20), zipfile.ZIP_DEFLATED)",
         "more than 200 times its size"},
        {"f = z.open(zipfile.ZipInfo('big.bin'), 'w', force_zip64=True)\n"
         "for _ in range(5): f.write(bytes(1 << 20))\n"
         "f.close()",
         "more than 4194304 bytes", std::uint64_t(4) << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.python);
        QTemporaryDir dir;
        const QString script =
            QStringLiteral("import zipfile\nz = zipfile.ZipFile('bad.zip', 'w', zipfile.ZIP_DEFLATED)\n")
            + QString::fromUtf8(c.python) + QStringLiteral("\nz.close()\n");
        ASSERT_TRUE(RunTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script}, dir.path()));
        // The output folder and its parents do not exist yet, so the check below can tell whether
        // a refusal came before anything was created.
        const QString out = dir.filePath(QStringLiteral("a/b/out"));
        UnzipLimits limits;
        limits.maxTotal = c.maxTotal;
        const QString reason = UnzipInto(dir.filePath(QStringLiteral("bad.zip")), out, limits);
        // Only a part of the reason is compared, and the full text is shown if it is not found.
        EXPECT_NE(reason.indexOf(QLatin1String(c.reason)), -1) << reason.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a/a"))));
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/abs")));
    }
}

TEST(InstallUnzip, TheScriptUnpacksIntoTheOutputFolderAndARefusalStopsTheRun)
{
    QTemporaryDir dir;
    ASSERT_TRUE(RunTool(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-c"), QStringLiteral("import zipfile\nz = zipfile.ZipFile('good.zip', 'w')\n"
                                                              "z.writestr('sub/in.txt', 'inside')\nz.close()\n"
                                                              "z = zipfile.ZipFile('bad.zip', 'w')\n"
                                                              "z.writestr('../out.txt', 'x')\nz.close()\n")},
                        dir.path()));
    for (const char* name : {"good.zip", "bad.zip"}) {
        SCOPED_TRACE(name);
        QFile zip(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
        ScriptWorld world;
        PackageBuilder script;
        // This sets the output folder to "Apps" under the prefix, so "../out.txt" would land
        // directly in the prefix, where the check below looks for it.
        script.addText(drt::DRT_TEMP, "C:\\Apps");
        script.addFile(drt::DRT_UNZIP, name, zip.readAll());
        // run() tells only whether the session opened, so it is true for the bad archive as well.
        // The refusal shows in the run state.
        ASSERT_TRUE(world.run(script));
        const bool good = QByteArray(name) == "good.zip";
        EXPECT_EQ(QFileInfo::exists(world.apps(QStringLiteral("sub/in.txt"))), good);
        EXPECT_FALSE(QFileInfo::exists(world.prefix + QStringLiteral("/out.txt")));
        EXPECT_EQ(world.state(), good ? RunState::Completed : RunState::Stopped);
    }
}

}  // namespace
}  // namespace qm
