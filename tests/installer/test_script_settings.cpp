// The script's settings commands over the settings store.
#include "installer/DrtCommands.h"
#include "tests/installer/ScriptWorld.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

const QString kQuillmarkKey = QStringLiteral("Software\\Vantrow\\Quillmark");

PackageBuilder SettingsScript(const QString& lines, const QString& folder)
{
    PackageBuilder script;
    QString error;
    EXPECT_TRUE(script.addScript(lines, folder, &error)) << error.toStdString();
    return script;
}

TEST(ScriptSettings, ValuesAreSetOnceUnlessOverwrittenAndSectionsGoWhole)
{
    ScriptWorld world;
    world.verbose = true;
    const QString folder = world.root.path();
    struct Case {
        const char* line;
        const char* said;
        const char* value;  // Data Folder afterwards; "" for none
    };
    const Case cases[] = {
        {"DRT_REGSTRING HKEY_CURRENT_USER 0 Software\\Vantrow\\Quillmark|Data Folder|/one",
         "Registry value Data Folder set OK", "/one"},
        {"DRT_REGSTRING HKEY_CURRENT_USER 0 Software\\Vantrow\\Quillmark|Data Folder|/two",
         "Registry value Data Folder already set", "/one"},
        {"DRT_REGSTRING HKEY_CURRENT_USER 1 Software\\Vantrow\\Quillmark|Data Folder|/three",
         "Registry value Data Folder set OK", "/three"},
        {"DRT_REGSTRING HKEY_USERS 1 Software\\Vantrow\\Quillmark|Data Folder|/four",
         "Error 0x00000002 opening registry section Software\\Vantrow\\Quillmark", "/three"},
        {"DRT_DEL_REG_VALUE HKEY_CURRENT_USER Software\\Vantrow\\Quillmark|Data Folder",
         "Removed registry key Data Folder", ""},
        {"DRT_DEL_REG_SECTION HKEY_CURRENT_USER Software\\Vantrow\\Quillmark",
         "Deleted registry section Software\\Vantrow\\Quillmark", ""},
        {"DRT_DEL_REG_SECTION HKEY_CURRENT_USER Software\\Vantrow\\Quillmark",
         "Deleted registry section Software\\Vantrow\\Quillmark", ""},
    };
    world.settings.setDword(Hive::CurrentUser, QStringLiteral("Software\\Other"), QStringLiteral("Kept"), 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(world.run(SettingsScript(QString::fromUtf8(c.line), folder)));
        EXPECT_TRUE(world.channel.lines.contains(QString::fromUtf8(c.said))) << JoinedLines(world.channel.lines);
        EXPECT_EQ(world.settings.stringValue(Hive::CurrentUser, kQuillmarkKey, QStringLiteral("Data Folder")),
                  QString::fromUtf8(c.value));
        EXPECT_EQ(world.state(), RunState::Completed);
    }
    EXPECT_FALSE(world.settings.keyExists(Hive::CurrentUser, kQuillmarkKey));
    EXPECT_EQ(world.settings.dwordValue(Hive::CurrentUser, QStringLiteral("Software\\Other"), QStringLiteral("Kept")),
              7u);
}

TEST(ScriptSettings, NumbersAndExpandedNamesAreWrittenAndAShortRecordStopsTheRun)
{
    ScriptWorld world;
    PackageBuilder script =
        SettingsScript(QStringLiteral("DRT_SETVAR 1 Counts\n"
                                      "DRT_REGDWORD HKEY_LOCAL_MACHINE 0 Software\\%x01%x01%x01|N|0x10\n"),
                       world.root.path());
    ASSERT_TRUE(world.run(script));
    EXPECT_EQ(world.settings.dwordValue(Hive::LocalMachine, QStringLiteral("Software\\Counts"), QStringLiteral("N")),
              16u);

    PackageBuilder shortRecord;
    PackageRecord record;
    record.command = drt::DRT_REGSTRING;
    record.data = QByteArray("\x01\x00\x00\x80\x00\x00\x00\x00Key\0Name", 16);  // the name never ends
    shortRecord.add(record);
    ASSERT_TRUE(world.run(shortRecord));
    EXPECT_TRUE(world.channel.lines.contains(
        QStringLiteral("Read fail on installation file whilst reading registry setting data.")));
    EXPECT_EQ(world.state(), RunState::Stopped);
}

}  // namespace
}  // namespace qm
