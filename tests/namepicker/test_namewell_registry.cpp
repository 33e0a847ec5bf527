// The program's road to the picker: the registration tool records the Namewell
// library, and the component registry creates the control by ProgID and reaches it
// by member name. Nothing of the picker is linked into this test.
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
#include <QWidget>

namespace qm {
namespace {

// The build's bin folder, where the component libraries, regcomp and this test land.
QString BuildBin()
{
    const QString bin = QString::fromLocal8Bit(qgetenv("QUILLMARK_BUILD_BIN"));
    return bin.isEmpty() ? QCoreApplication::applicationDirPath() : bin;
}

TEST(NamewellRegistration, TheProgramCreatesThePickerByProgId)
{
    const QString bin = BuildBin();
    const QString library = QDir(bin).filePath(QStringLiteral("Namewell.so"));
    ASSERT_TRUE(QFileInfo::exists(library)) << library.toStdString();

    QProcess regcomp;
    regcomp.start(QDir(bin).filePath(QStringLiteral("regcomp")), {QStringLiteral("/s"), library});
    ASSERT_TRUE(regcomp.waitForFinished(30000));
    ASSERT_EQ(regcomp.exitCode(), 0) << regcomp.readAllStandardError().toStdString();

    const FolderMap folders = FolderMap::FromEnvironment();
    SettingsStore store(folders.path(Folder::UserConfig), folders.path(Folder::MachineConfig));
    ComponentRegistry registry(store, {bin});
    EXPECT_TRUE(
        registry.progIdsStartingWith(QStringLiteral("namewell.")).contains(QStringLiteral("Namewell.NamePicker.1")));

    std::unique_ptr<QObject> picker = registry.create(QStringLiteral("Namewell.NamePicker"));
    ASSERT_NE(picker, nullptr);
    EXPECT_NE(qobject_cast<QWidget*>(picker.get()), nullptr);
    CallByName(picker.get(), QStringLiteral("AddPair"),
               {QStringLiteral("Jones & Smith"), 7, QStringLiteral("Jones"), 8, QStringLiteral("Smith"), 52.5});
    CallByName(picker.get(), QStringLiteral("AddPlayer"), {QStringLiteral("Brown"), 12, 48.5});
    EXPECT_EQ(GetProperty(picker.get(), QStringLiteral("Count")).toInt(), 2);
    EXPECT_EQ(CallByName(picker.get(), QStringLiteral("FindPlayer"), {12}).toInt(), 0);
    EXPECT_EQ(CallByName(picker.get(), QStringLiteral("IsPair"), {1}).toInt(), 1);
    EXPECT_DOUBLE_EQ(CallByName(picker.get(), QStringLiteral("ParScore"), {-1}).toDouble(), 50.0);
    CallByName(picker.get(), QStringLiteral("Retired"), {0, 1});
    EXPECT_EQ(CallByName(picker.get(), QStringLiteral("Retired"), {0}).toInt(), 1);
    SetProperty(picker.get(), QStringLiteral("SelectedItem"), 1);
    EXPECT_EQ(GetProperty(picker.get(), QStringLiteral("SelectedItem")).toInt(), 1);

    // Events are signals with the control's argument lists.
    QSignalSpy bar(picker.get(), SIGNAL(ScrollbarChange(short)));
    EXPECT_TRUE(bar.isValid());
    EXPECT_THROW(CallByName(picker.get(), QStringLiteral("NoSuchMember")), Error);
}

}  // namespace
}  // namespace qm
