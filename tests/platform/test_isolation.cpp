// Every case of a test program runs in the same process; these two cases show that
// what one leaves behind (a file in its home folder, a saved setting, an environment
// variable, a working folder) never reaches the next. CTest runs them twice over, so
// each meets the other's leftovers in both orders.
#include "platform/Folders.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

void ExpectCleanStartThenLeaveTraces(const char* who)
{
    const QString home = qEnvironmentVariable("QUILLMARK_HOME");
    ASSERT_FALSE(home.isEmpty());
    EXPECT_TRUE(QDir(home).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << "home folder not fresh for " << who;
    EXPECT_FALSE(qEnvironmentVariableIsSet("QUILLMARK_LEFTOVER")) << who;
    EXPECT_NE(QDir::currentPath(), home) << who;

    const qm::FolderMap folders = qm::FolderMap::FromEnvironment();
    {
        qm::SettingsStore settings(folders.path(qm::Folder::UserConfig), folders.path(qm::Folder::MachineConfig));
        EXPECT_FALSE(settings.value(qm::Hive::CurrentUser, "Software\\Isolation", "Leftover").has_value()) << who;
        settings.setString(qm::Hive::CurrentUser, "Software\\Isolation", "Leftover", who);
    }
    QFile leftover(home + "/leftover.txt");
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write(who);
    leftover.close();
    qputenv("QUILLMARK_LEFTOVER", who);
    QDir::setCurrent(home);

    // The saved setting is really on disk under this case's home.
    qm::SettingsStore again(folders.path(qm::Folder::UserConfig), folders.path(qm::Folder::MachineConfig));
    EXPECT_EQ(again.stringValue(qm::Hive::CurrentUser, "Software\\Isolation", "Leftover"), QString(who));
}

TEST(Isolation, FirstCaseFindsNothingOfTheOther)
{
    ExpectCleanStartThenLeaveTraces("first");
}

TEST(Isolation, SecondCaseFindsNothingOfTheOther)
{
    ExpectCleanStartThenLeaveTraces("second");
}

}  // namespace
