// File types: the classes root keys the script sets become the desktop's types at the
// end of the run, and deregistering removes verbs or whole types.
#include "installer/DrtCommands.h"
#include "platform/DesktopFileTypes.h"
#include "tests/installer/ScriptWorld.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace qm {
namespace {

// Scripts made of registry records run through the real interpreter against a recording desktop,
// so a test can set what the run defined or removed beside the registry keys it left. Settings,
// channel and recorder belong to the world and outlast a single run, which lets a later script
// deregister what an earlier one registered. The last test uses no script: it drives the XDG
// implementation against real files in a temporary folder.
class RecordingFileTypes : public DesktopFileTypes {
public:
    std::vector<DesktopFileType> defined;
    QStringList removed;
    void Define(const DesktopFileType& type) override { defined.push_back(type); }
    void Remove(const QString& mimeType, const QString& desktopFile) override
    {
        // Both arguments go into one string so that a single comparison checks the pair; an empty
        // desktop file shows as a trailing bar.
        removed << mimeType + QLatin1Char('|') + desktopFile;
    }
};

// Two extensions share one type, and .PAIRS is in upper case to show that its glob is lowered. The
// open command quotes a path with a space in it, so splitting at the first space would give the
// wrong program. The type named by .txt gets no keys of its own.
const char kResultsTypeScript[] =
    "DRT_REGSTRING HKEY_CLASSES_ROOT 1 .prs||Quillmark.Results\n"
    "DRT_REGSTRING HKEY_CLASSES_ROOT 1 .PAIRS||Quillmark.Results\n"
    "DRT_REGSTRING HKEY_CLASSES_ROOT 1 Quillmark.Results||Quillmark results\n"
    "DRT_REGSTRING HKEY_CLASSES_ROOT 1 Quillmark.Results\\shell\\open\\command||\"/opt/x y/quillmark\" \"%%1\"\n"
    "DRT_REGSTRING HKEY_CLASSES_ROOT 1 Quillmark.Results\\shell\\print\\command||printer \"%%1\"\n"
    "DRT_REGSTRING HKEY_CLASSES_ROOT 1 .txt||txtfile\n";

struct TypeWorld : ScriptWorld {
    RecordingFileTypes types;
    bool runTypes(const QString& lines)
    {
        PackageBuilder script;
        QString error;
        if (!script.addScript(lines, root.path(), &error))
            return false;
        if (!open(script))
            return false;
        // The interpreter is new for each run but points at the world's settings and types, so
        // state carries over. It dereferences the session, hence the early returns when the script
        // cannot be added or opened.
        ScriptInterpreter interpreter(ScriptMachine{folders, sources, &settings, LinkPlaces{}, &types});
        interpreter.RunScript(*session, channel);
        return true;
    }
    bool has(const QString& key) const { return settings.keyExists(Hive::ClassesRoot, key); }
};

TEST(ScriptFileTypes, AnInstallingRunMakesEachOpenableTypeADesktopType)
{
    TypeWorld world;
    ASSERT_TRUE(world.runTypes(QString::fromUtf8(kResultsTypeScript)));
    ASSERT_EQ(world.types.defined.size(), 1u);  // .txt's type opens nothing
    const DesktopFileType& type = world.types.defined[0];
    // The type's key Quillmark.Results gives the subtype: lower case, with the dot turned into a
    // hyphen, after "x-".
    EXPECT_EQ(type.mimeType.toStdString(), "application/x-quillmark-results");
    EXPECT_EQ(type.globs.join(QLatin1Char(' ')).toStdString(), "*.prs *.pairs");
    EXPECT_EQ(type.desktopFile.toStdString(), "quillmark.desktop");
    EXPECT_EQ(type.program.toStdString(), "/opt/x y/quillmark");
    EXPECT_EQ(type.comment.toStdString(), "Quillmark results");
}

TEST(ScriptFileTypes, DeregisteringRemovesTheNamedProgramsVerbsOrTheWholeType)
{
    TypeWorld world;
    ASSERT_TRUE(world.runTypes(QString::fromUtf8(kResultsTypeScript)));
    // The name after the semicolon limits the removal to verbs that run that program. Open runs
    // quillmark and goes; print runs printer and stays, so the extension and the desktop's type
    // stay too.
    ASSERT_TRUE(world.runTypes(QStringLiteral("DRT_DEREGISTER .prs;quillmark\n")));
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("Deregistered file type .prs")));
    EXPECT_FALSE(world.has(QStringLiteral("Quillmark.Results\\shell\\open")));
    EXPECT_TRUE(world.has(QStringLiteral("Quillmark.Results\\shell\\print")));
    EXPECT_TRUE(world.has(QStringLiteral(".prs")));
    EXPECT_TRUE(world.types.removed.isEmpty());

    // With no program named the whole type goes, and the extension is accepted without its dot.
    ASSERT_TRUE(world.runTypes(QStringLiteral("DRT_DEREGISTER prs\n")));
    EXPECT_FALSE(world.has(QStringLiteral(".prs")));
    EXPECT_FALSE(world.has(QStringLiteral("Quillmark.Results")));
    EXPECT_TRUE(world.has(QStringLiteral(".txt")));
    // Nothing follows the bar because the open command had already gone in the run before.
    EXPECT_EQ(world.types.removed, QStringList({QStringLiteral("application/x-quillmark-results|")}));

    ASSERT_TRUE(world.runTypes(QStringLiteral("DRT_DEREGISTER .none;x\n")));
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("Deregistered file type .none")));
}

TEST(XdgDesktopFileTypes, DefinesAValidEntryAndDefaultAndRemovesOnlyItsOwn)
{
    QTemporaryDir dir;
    XdgDesktopFileTypes types(dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("config")));
    {
        QDir().mkpath(dir.filePath(QStringLiteral("config")));
        QFile mimeapps(types.MimeAppsPath());
        ASSERT_TRUE(mimeapps.open(QIODevice::WriteOnly));
        // The file starts with an older default for the same type, which must be replaced, and
        // with entries for text/plain, which must come through unchanged.
        mimeapps.write(
            "[Added Associations]\ntext/plain=editor.desktop;\n[Default Applications]\n"
            "text/plain=editor.desktop\napplication/x-quillmark-results=old.desktop\n");
    }
    // The ampersand is special in XML, and the space and dollar sign are special in an Exec line,
    // so these values check the escaping.
    DesktopFileType type{QStringLiteral("application/x-quillmark-results"),
                         QStringLiteral("Results & more"),
                         {QStringLiteral("*.prs")},
                         QStringLiteral("quillmark.desktop"),
                         QStringLiteral("Quillmark"),
                         QStringLiteral("/opt/x y/quill$mark")};
    types.Define(type);
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {types.EntryPath(type.desktopFile)});
    // This is also false when desktop-file-validate cannot be started, so the tool has to be
    // installed.
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    QFile mimeapps(types.MimeAppsPath());
    ASSERT_TRUE(mimeapps.open(QIODevice::ReadOnly));
    EXPECT_EQ(mimeapps.readAll().toStdString(),
              "[Added Associations]\ntext/plain=editor.desktop;\n[Default Applications]\n"
              "text/plain=editor.desktop\napplication/x-quillmark-results=quillmark.desktop\n");
    // The same QFile is opened again after the removal, and opening it while still open would
    // fail.
    mimeapps.close();
    EXPECT_TRUE(QFileInfo::exists(types.PackagePath(type.mimeType)));

    types.Remove(type.mimeType, type.desktopFile);
    ASSERT_TRUE(mimeapps.open(QIODevice::ReadOnly));
    EXPECT_EQ(mimeapps.readAll().toStdString(),
              "[Added Associations]\ntext/plain=editor.desktop;\n[Default Applications]\ntext/plain=editor.desktop\n");
    EXPECT_FALSE(QFileInfo::exists(types.PackagePath(type.mimeType)));
    EXPECT_FALSE(QFileInfo::exists(types.EntryPath(type.desktopFile)));
    // An empty application drops the type's line, and the section heading as well once no line is
    // left under it. Above, the heading stayed because text/plain was still there.
    EXPECT_EQ(XdgFileTypes::WithDefaultApplication("[Default Applications]\napplication/x-a=a.desktop\n[Other]\nx=y\n",
                                                   QStringLiteral("application/x-a"), QString())
                  .toStdString(),
              "[Other]\nx=y\n");
}

}  // namespace
}  // namespace qm
