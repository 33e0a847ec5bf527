// The program's road to the native components: the registration tool records each
// library, and the component registry creates its object by the version-independent
// ProgID and reaches it by member name. Nothing of the components is linked in.
#include "platform/Components.h"
#include "platform/Error.h"
#include "platform/Folders.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>

namespace qm {
namespace {

// The build's bin folder, where the component libraries, regcomp and this test land.
QString BuildBin()
{
    const QString bin = QString::fromLocal8Bit(qgetenv("QUILLMARK_BUILD_BIN"));
    return bin.isEmpty() ? QCoreApplication::applicationDirPath() : bin;
}

// Registers the library with regcomp /s and creates its object by ProgID.
std::unique_ptr<QObject> RegisterAndCreate(const QString& libraryName, const QString& progId)
{
    const QString bin = BuildBin();
    const QString library = QDir(bin).filePath(libraryName);
    EXPECT_TRUE(QFileInfo::exists(library)) << library.toStdString();
    QProcess regcomp;
    regcomp.start(QDir(bin).filePath(QStringLiteral("regcomp")), {QStringLiteral("/s"), library});
    EXPECT_TRUE(regcomp.waitForFinished(30000));
    EXPECT_EQ(regcomp.exitCode(), 0) << regcomp.readAllStandardError().toStdString();

    const FolderMap folders = FolderMap::FromEnvironment();
    SettingsStore store(folders.path(Folder::UserConfig), folders.path(Folder::MachineConfig));
    ComponentRegistry registry(store, {bin});
    EXPECT_TRUE(registry.progIdsStartingWith(progId).contains(progId + QStringLiteral(".1")));
    return registry.create(progId);
}

TEST(ComponentRegistration, FuzzyNameKeyAnswersByName)
{
    std::unique_ptr<QObject> fuzz = RegisterAndCreate(QStringLiteral("Blurnest.so"), QStringLiteral("FuzzCtl.FuzzCtl"));
    ASSERT_NE(fuzz, nullptr);
    SetProperty(fuzz.get(), QStringLiteral("NameType"), GetProperty(fuzz.get(), QStringLiteral("TypeSurname")));
    SetProperty(fuzz.get(), QStringLiteral("Name"), QStringLiteral("Smith"));
    EXPECT_EQ(GetProperty(fuzz.get(), QStringLiteral("FuzzedName")).toString(), QStringLiteral("CM~T"));
    EXPECT_THROW(SetProperty(fuzz.get(), QStringLiteral("FuzzedName"), QStringLiteral("X")), Error);
}

TEST(ComponentRegistration, FolderChooserAnswersByName)
{
    std::unique_ptr<QObject> browse = RegisterAndCreate(QStringLiteral("Foldpick.so"), QStringLiteral("Zel.Foldpick"));
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(GetProperty(browse.get(), QStringLiteral("Title")).toString(), QStringLiteral("Select Folder"));
    SetProperty(browse.get(), QStringLiteral("InitialFolder"), QStringLiteral("/tmp"));
    EXPECT_EQ(GetProperty(browse.get(), QStringLiteral("InitialFolder")).toString(), QStringLiteral("/tmp"));
    EXPECT_EQ(GetProperty(browse.get(), QStringLiteral("Cancelled")).toInt(), 0);
}

TEST(ComponentRegistration, FtpClientAnswersByName)
{
    std::unique_ptr<QObject> ftp =
        RegisterAndCreate(QStringLiteral("Portwain.so"), QStringLiteral("Portwain.FTPSocket"));
    ASSERT_NE(ftp, nullptr);
    SetProperty(ftp.get(), QStringLiteral("Timeout"), 100);
    EXPECT_EQ(GetProperty(ftp.get(), QStringLiteral("Timeout")).toInt(), 500);
    SetProperty(ftp.get(), QStringLiteral("PassiveMode"), true);
    EXPECT_TRUE(GetProperty(ftp.get(), QStringLiteral("PassiveMode")).toBool());
    EXPECT_FALSE(GetProperty(ftp.get(), QStringLiteral("Connected")).toBool());
    // A failure comes back as the component's error, its source the ProgID.
    try {
        CallByName(ftp.get(), QStringLiteral("Dir"));
        ADD_FAILURE() << "Dir without a connection succeeded";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), kUserError);
        EXPECT_EQ(e.source(), QStringLiteral("Portwain.FTPSocket.1"));
        EXPECT_EQ(e.description(), QStringLiteral("Not connected."));
    }
    QSignalSpy sent(ftp.get(), SIGNAL(Sent(QString)));
    EXPECT_TRUE(sent.isValid());
}

}  // namespace
}  // namespace qm
