// The program's road to the selectors: the registration tool records the Pickwell
// library, and the component registry creates the controls by ProgID and reaches
// them by member name. Nothing of the selectors is linked into this test.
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

// Runs regcomp on Pickwell.so, then creates the recorded controls by ProgID and drives them by
// member name. The fixture repeats the registration before each test, and opens the settings store
// and the registry only once the tool has succeeded. The tests then use the controls as plain
// QObjects, through GetProperty, SetProperty, CallByName and string-based signals. The directory
// holding both the tool and the library comes from QUILLMARK_BUILD_BIN or, when that is empty or
// unset, from the test program's own directory.
QString BuildBin()
{
    const QString bin = QString::fromLocal8Bit(qgetenv("QUILLMARK_BUILD_BIN"));
    return bin.isEmpty() ? QCoreApplication::applicationDirPath() : bin;
}

class PickwellRegistration : public ::testing::Test {
protected:
    // A failed ASSERT here ends the set-up, and the test body is then not run, so the tests can
    // rely on registry being set.
    void SetUp() override
    {
        const QString bin = BuildBin();
        const QString library = QDir(bin).filePath(QStringLiteral("Pickwell.so"));
        ASSERT_TRUE(QFileInfo::exists(library)) << library.toStdString();
        QProcess regcomp;
        regcomp.start(QDir(bin).filePath(QStringLiteral("regcomp")), {QStringLiteral("/s"), library});
        // The exit code means something only after the process has ended. A tool that cannot start
        // or takes over 30 seconds fails here.
        ASSERT_TRUE(regcomp.waitForFinished(30000));
        ASSERT_EQ(regcomp.exitCode(), 0) << regcomp.readAllStandardError().toStdString();
        // The store reads what regcomp wrote.
        const FolderMap folders = FolderMap::FromEnvironment();
        store = std::make_unique<SettingsStore>(folders.path(Folder::UserConfig), folders.path(Folder::MachineConfig));
        registry = std::make_unique<ComponentRegistry>(*store, QStringList{bin});
    }

    std::unique_ptr<SettingsStore> store;
    // Declared after store, from which it is built, so it is destroyed first.
    std::unique_ptr<ComponentRegistry> registry;
};

TEST_F(PickwellRegistration, RecordsTheThreeSelectors)
{
    // The prefix is in lower case but the expected names are not, so matching must ignore case and
    // return the names as recorded.
    const QStringList progIds = registry->progIdsStartingWith(QStringLiteral("pickwell."));
    for (const char* id : {"Pickwell.DateSelector.1", "Pickwell.DateSelector", "Pickwell.TimeSelector.1",
                           "Pickwell.TimeSelector", "Pickwell.TextSelector.1", "Pickwell.TextSelector"})
        EXPECT_TRUE(progIds.contains(QString::fromLatin1(id))) << id;
}

TEST_F(PickwellRegistration, TheProgramDrivesTheDateSelectorByName)
{
    std::unique_ptr<QObject> date = registry->create(QStringLiteral("Pickwell.DateSelector"));
    ASSERT_NE(date, nullptr);
    EXPECT_NE(qobject_cast<QWidget*>(date.get()), nullptr);
    SetProperty(date.get(), QStringLiteral("Value"), 41703);
    // The spy names the signal as text because the control's class is unknown here. A misspelt
    // signal gives an invalid spy, which the next line catches.
    QSignalSpy change(date.get(), SIGNAL(Change()));
    ASSERT_TRUE(change.isValid());
    CallByName(date.get(), QStringLiteral("AdvanceDate"), {7});
    // 41703 + 7 = 41710: the value counts whole days.
    EXPECT_EQ(GetProperty(date.get(), QStringLiteral("Value")).toDouble(), 41710);
    EXPECT_GE(change.count(), 1);
    CallByName(date.get(), QStringLiteral("Today"));
    EXPECT_TRUE(GetProperty(date.get(), QStringLiteral("DateSet")).toBool());
    // The arguments are month, then year. 2100 divides by 100 but not by 400, so its February has
    // 28 days.
    EXPECT_EQ(CallByName(date.get(), QStringLiteral("DaysInMonth"), {2, 2100}).toInt(), 28);
    try {
        CallByName(date.get(), QStringLiteral("AdvanceDate"), {40000});  // beyond 16 bits
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::Overflow);
    }
}

TEST_F(PickwellRegistration, TheTimeAndTextSelectorsAnswerByName)
{
    std::unique_ptr<QObject> time = registry->create(QStringLiteral("Pickwell.TimeSelector.1"));
    SetProperty(time.get(), QStringLiteral("Text"), QStringLiteral("12:5"));
    EXPECT_EQ(GetProperty(time.get(), QStringLiteral("Text")).toString(), QStringLiteral("12:05"));
    EXPECT_DOUBLE_EQ(GetProperty(time.get(), QStringLiteral("Value")).toDouble(), (12 * 60 + 5) / 1440.0);

    std::unique_ptr<QObject> text = registry->create(QStringLiteral("Pickwell.TextSelector"));
    EXPECT_TRUE(CallByName(text.get(), QStringLiteral("AddItem"), {QStringLiteral("Smith"), 7}).toBool());
    // Two arguments write the data of row 0, replacing the 7 given to AddItem; one argument reads
    // it back.
    CallByName(text.get(), QStringLiteral("ItemData"), {0, 9});
    EXPECT_EQ(CallByName(text.get(), QStringLiteral("ItemData"), {0}).toInt(), 9);
    EXPECT_EQ(GetProperty(text.get(), QStringLiteral("ListCount")).toInt(), 1);
    QSignalSpy noText(text.get(), SIGNAL(NoText(qint16)));
    ASSERT_TRUE(noText.isValid());
    // The box has been given no text, since AddItem fills only the list, so the check raises
    // NoText once.
    CallByName(text.get(), QStringLiteral("Validate"));
    EXPECT_EQ(noText.count(), 1);
}

}  // namespace
}  // namespace qm
