// quillmark-setup itself: alone it holds the marker in its image yet finds no
// package; with a package appended by mkpackage it runs unattended to the end.
#include "installer/DrtCommands.h"
#include "tests/installer/InstallerTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace qm {
namespace {

struct SetupRun {
    int status = -1;
    QString errors;
    QString output;
};

SetupRun RunSetupProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    SetupRun run;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return run;
}

QByteArray SetupProgramImage()
{
    QFile file(QStringLiteral(QUILLMARK_SETUP_PROGRAM));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SetupProgram, AloneItFindsNoPackageThoughItsImageHoldsTheMarker)
{
    const QByteArray image = SetupProgramImage();
    ASSERT_GE(image.indexOf(QByteArray(drt::kAppendixMarker, drt::kAppendixMarkerSize)), 0);
    QTemporaryDir dir;
    const SetupRun run = RunSetupProgram(QStringLiteral(QUILLMARK_SETUP_PROGRAM),
                                         {QStringLiteral("--unattended"), QStringLiteral("--prefix"), dir.path()});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Diagnostics:Install information not found.")))
        << run.errors.toStdString();
}

TEST(SetupProgram, WithAnAppendedPackageItRunsUnattendedToTheEnd)
{
    PackageBuilder builder;
    builder.addText(drt::DRT_PROVIDER, "Pellmont");
    builder.addTitle("Quillmark", 0);
    builder.addText(drt::DRT_MSGBOX, "Hello");
    builder.addEnd();
    PackageFile package(builder.appendTo(SetupProgramImage()));
    QFile::setPermissions(package.path, QFile::permissions(QStringLiteral(QUILLMARK_SETUP_PROGRAM)));
    const SetupRun run = RunSetupProgram(package.path, {QStringLiteral("--unattended"), QStringLiteral("--prefix"),
                                                        package.folder(QStringLiteral("prefix"))});
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    const SetupRun missing = RunSetupProgram(
        QStringLiteral(QUILLMARK_SETUP_PROGRAM),
        {QStringLiteral("--unattended"), QStringLiteral("--package"), package.folder(QStringLiteral("nothing.bin"))});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.errors.contains(QStringLiteral("not found"))) << missing.errors.toStdString();
}

TEST(SetupProgram, ItInstallsTheProgramWhichThenAnswersItsVersion)
{
    QFile program(QStringLiteral(QUILLMARK_PROGRAM));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    PackageBuilder builder;
    builder.addTitle("Quillmark", 0);
    builder.addText(drt::DRT_TEMP, "C:\\");
    builder.addFile(drt::DRT_FILE, "bin\\quillmark", program.readAll());
    builder.addEnd();
    PackageFile package(builder.appendTo(SetupProgramImage()));
    QFile::setPermissions(package.path, QFile::permissions(QStringLiteral(QUILLMARK_SETUP_PROGRAM)));
    const QString prefix = package.folder(QStringLiteral("prefix"));
    const SetupRun run =
        RunSetupProgram(package.path, {QStringLiteral("--unattended"), QStringLiteral("--prefix"), prefix});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    const SetupRun version = RunSetupProgram(prefix + QStringLiteral("/bin/quillmark"), {QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.toStdString(), "Quillmark " QUILLMARK_VERSION "\n");
}

}  // namespace
}  // namespace qm
