// The outside movement wizard's library reached as the program reaches it: the
// registration tool records the stand-in library in the test's home, the component
// registry creates it by ProgID, and a movement it lists is read through a
// temporary file that does not outlive the read.
#include "tests/movements/MovementFixture.h"
#include "tests/support/Scripted.h"

#include "program/movements/JeanieLibrary.h"
#include "platform/Components.h"
#include "platform/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace qm {
namespace {

class JeanieLibraryTest : public MovementTest {
protected:
    static QString Bin()
    {
        const QString bin = QString::fromLocal8Bit(qgetenv("QUILLMARK_BUILD_BIN"));
        return bin.isEmpty() ? QCoreApplication::applicationDirPath() : bin;
    }

    // The stand-in registered in the test's home and created by ProgID.
    std::unique_ptr<QObject> CreateLibrary()
    {
        const QString library = QDir(Bin()).filePath(QStringLiteral("JeanieStandin.so"));
        EXPECT_TRUE(QFileInfo::exists(library)) << library.toStdString();
        QProcess regcomp;
        regcomp.start(QDir(Bin()).filePath(QStringLiteral("regcomp")), {QStringLiteral("/s"), library});
        EXPECT_TRUE(regcomp.waitForFinished(30000));
        EXPECT_EQ(regcomp.exitCode(), 0) << regcomp.readAllStandardError().toStdString();
        // The store reads the settings as it is made, so after the registration.
        homeStore =
            std::make_unique<SettingsStore>(folders.path(Folder::UserConfig), folders.path(Folder::MachineConfig));
        components = std::make_unique<ComponentRegistry>(*homeStore, QStringList{Bin()});
        return components->create(kJeanieLibraryProgId);
    }

    // The temporary folder's Jeanie files, to see that none is left behind.
    static QStringList LeftInTemp()
    {
        return QDir::temp().entryList({QStringLiteral("quillmark-*.jeanie")}, QDir::Files);
    }

    FolderMap folders = FolderMap::FromEnvironment();
    std::unique_ptr<SettingsStore> homeStore;
    std::unique_ptr<ComponentRegistry> components;
    ScriptedPrompter prompter;
};

TEST_F(JeanieLibraryTest, AListedMovementIsReadThroughATemporaryFile)
{
    const std::unique_ptr<QObject> library = CreateLibrary();
    ASSERT_NE(library, nullptr);
    EXPECT_NE(CallByName(library.get(), QStringLiteral("Present")).toInt(), 0);
    ASSERT_EQ(CallByName(library.get(), QStringLiteral("LibraryCount")).toInt(), 2);
    EXPECT_EQ(CallByName(library.get(), QStringLiteral("LibraryName"), {1}).toString(), QStringLiteral("Mitchells"));
    ASSERT_TRUE(CallByName(library.get(), QStringLiteral("SelectLibrary"), {QStringLiteral("Mitchells")}).toBool());
    ASSERT_EQ(CallByName(library.get(), QStringLiteral("MovementCount")).toInt(), 2);

    const JeanieLibraryMovement source(library.get(), 1);
    EXPECT_EQ(source.Name(), QStringLiteral("Mitchell 3"));
    EXPECT_EQ(source.Description(), QStringLiteral("Three tables, three rounds"));
    const QStringList before = LeftInTemp();
    ASSERT_TRUE(ReadJeanieThroughTemporaryFile(Make(), source, prompter));
    EXPECT_EQ(LeftInTemp(), before);
    EXPECT_EQ(movement->MovementName(), QStringLiteral("Mitchell 3"));
    EXPECT_EQ(movement->MaxTableNo(), 3);
    EXPECT_TRUE(movement->ForcedMitchell());
    // Round 2 at table 1: NS 1 against EW 6 on set 2, as the library wrote it.
    EXPECT_EQ(movement->Table(1).NS.at(2), 1);
    EXPECT_EQ(movement->Table(1).EW.at(2), 6);
    EXPECT_EQ(movement->Table(1).BoardSet.at(2), 2);
}

TEST_F(JeanieLibraryTest, AMovementTheLibraryCannotWriteRaisesAndLeavesNoFile)
{
    const std::unique_ptr<QObject> library = CreateLibrary();
    ASSERT_NE(library, nullptr);
    // No library selected: the library has no movement 1 to write.
    const JeanieLibraryMovement source(library.get(), 1);
    const QStringList before = LeftInTemp();
    cMovement& made = Make();
    EXPECT_THROW(ReadJeanieThroughTemporaryFile(made, source, prompter), Error);
    EXPECT_EQ(LeftInTemp(), before);
}

}  // namespace
}  // namespace qm
