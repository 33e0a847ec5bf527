// A file type made the desktop's way in temporary XDG homes: the package and the
// desktop entry as written, what the desktop's own tools make of them (the glob
// table, the default application, the entry's validity, also for a program path
// with a blank), registering twice, other lines of mimeapps.list kept byte for
// byte, the same result with the tools hidden from PATH, and removing a type again.

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/XdgFileTypes.h"
#include "tests/support/DesktopToolStandIns.h"
#include "tests/support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace qm {
namespace {

class XdgFileTypesTest : public ::testing::Test {
protected:
    XdgFileTypesTest()
    {
        qunsetenv("XDG_CURRENT_DESKTOP");
        type.mimeType = QStringLiteral("application/x-quillmark-results");
        type.comment = QStringLiteral("Quillmark results");
        type.globs = {QStringLiteral("*.prs"), QStringLiteral("*.pairs")};
        type.signatures = {"PairsResult", "IndivScores"};
        type.packageName = QStringLiteral("quillmark-results");
        type.desktopFile = QStringLiteral("quillmark.desktop");
        type.applicationName = QStringLiteral("Quillmark");
        type.programPath = QStringLiteral("/opt/quillmark/bin/quillmark");
    }

    QString Data() const { return root.path() + QStringLiteral("/data"); }
    QString Config() const { return root.path() + QStringLiteral("/config"); }
    XdgFileTypes Types() const { return XdgFileTypes(Data(), Config(), {}); }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool Have(const char* tool) { return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(); }
    // A desktop tool's output, run with the temporary homes.
    QString Run(const QString& tool, const QStringList& arguments) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), Data());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Config());
        env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(tool, arguments);
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAll()).trimmed();
    }
    // The PATH without the desktop's tools: an empty folder.
    void HideTools()
    {
        const QString empty = root.path() + QStringLiteral("/nobin");
        ASSERT_TRUE(QDir().mkpath(empty));
        qputenv("PATH", empty.toLocal8Bit());
    }

    QTemporaryDir root;
    FileTypeDescription type;
};

TEST_F(XdgFileTypesTest, WritesThePackageAndTheEntry)
{
    Types().Register(type);
    const QByteArray package = Read(Data() + QStringLiteral("/mime/packages/quillmark-results.xml"));
    EXPECT_TRUE(package.contains("<mime-type type=\"application/x-quillmark-results\">"));
    EXPECT_TRUE(package.contains("<comment>Quillmark results</comment>"));
    EXPECT_TRUE(package.contains("<glob pattern=\"*.prs\"/>"));
    EXPECT_TRUE(package.contains("<glob pattern=\"*.pairs\"/>"));
    EXPECT_TRUE(package.contains("<match type=\"string\" offset=\"0\" value=\"PairsResult\"/>"));
    EXPECT_TRUE(package.contains("<match type=\"string\" offset=\"0\" value=\"IndivScores\"/>"));
    const QByteArray entry = Read(Data() + QStringLiteral("/applications/quillmark.desktop"));
    for (const char* line :
         {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Quillmark\n", "\nExec=/opt/quillmark/bin/quillmark %f\n",
          "\nMimeType=application/x-quillmark-results;\n"})
        EXPECT_TRUE(entry.contains(line)) << line;
    EXPECT_TRUE(Types().IsRegistered(type));
}

TEST_F(XdgFileTypesTest, ExecQuotesAndEscapesAsTheEntryRulesAsk)
{
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/bin/quillmark", "/usr/bin/quillmark"},
        {"/home/ann/My Programs/quillmark", "\"/home/ann/My Programs/quillmark\""},
        {"/opt/a\"b$c", "\"/opt/a\\\\\"b\\\\$c\""},
        {"/opt/100%/q", "/opt/100%%/q"},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XdgFileTypes::ExecArgument(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec)) << c.path;
}

TEST_F(XdgFileTypesTest, TheDesktopsToolsAcceptTheTypeAndItsDefault)
{
    if (!Have("update-mime-database") || !Have("xdg-mime") || !Have("desktop-file-validate"))
        GTEST_SKIP() << "the desktop's tools are not installed";
    for (const char* program : {"/opt/quillmark/bin/quillmark", "/home/ann/My Programs/quillmark"}) {
        type.programPath = QString::fromLatin1(program);
        Types().Register(type);
        EXPECT_EQ(
            Run(QStringLiteral("desktop-file-validate"), {Data() + QStringLiteral("/applications/quillmark.desktop")}),
            QString())
            << program;
    }
    const QString globs = QString::fromUtf8(Read(Data() + QStringLiteral("/mime/globs2")));
    EXPECT_TRUE(globs.contains(QStringLiteral("application/x-quillmark-results:*.prs")));
    EXPECT_TRUE(globs.contains(QStringLiteral("application/x-quillmark-results:*.pairs")));
    EXPECT_EQ(Run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type.mimeType}),
              QStringLiteral("quillmark.desktop"));
}

TEST_F(XdgFileTypesTest, RegisteringTwiceLeavesTheFilesAsTheyWere)
{
    Types().Register(type);
    const QStringList files = {Data() + QStringLiteral("/mime/packages/quillmark-results.xml"),
                               Data() + QStringLiteral("/applications/quillmark.desktop"),
                               Config() + QStringLiteral("/mimeapps.list")};
    QList<QByteArray> first;
    for (const QString& f : files)
        first << Read(f);
    Types().Register(type);
    for (qsizetype i = 0; i < files.size(); ++i)
        EXPECT_EQ(Read(files[i]), first[i]) << files[i].toStdString();
}

TEST_F(XdgFileTypesTest, OtherLinesOfMimeappsListStayByteForByte)
{
    const QByteArray before =
        "[Added Associations]\ntext/plain=gedit.desktop;\n\n"
        "[Default Applications]\ntext/html=firefox.desktop\nimage/png=eog.desktop\n\n"
        "[Removed Associations]\nimage/jpeg=gimp.desktop;\n";
    const QByteArray ours = "application/x-quillmark-results=quillmark.desktop\n";
    for (const bool tools : {true, false}) {
        SCOPED_TRACE(tools ? "with the tools" : "without the tools");
        if (!tools)
            HideTools();
        ASSERT_TRUE(QDir().mkpath(Config()));
        WriteFileAtomically(Config() + QStringLiteral("/mimeapps.list"), before);
        Types().Register(type);
        QByteArray after = Read(Config() + QStringLiteral("/mimeapps.list"));
        const qsizetype at = after.indexOf(ours);
        ASSERT_GT(at, after.indexOf("[Default Applications]"));
        ASSERT_LT(at, after.indexOf("[Removed Associations]"));
        EXPECT_EQ(after.remove(at, ours.size()), before);
    }
}

TEST_F(XdgFileTypesTest, WithoutTheToolsTheSamePackageEntryAndDefault)
{
    XdgFileTypes types = Types();
    types.Register(type);
    const QByteArray package = Read(types.PackagePath(type));
    const QByteArray entry = Read(types.DesktopPath(type));
    const QByteArray defaults = Read(Config() + QStringLiteral("/mimeapps.list"));
    const QString path = qEnvironmentVariable("PATH");

    ASSERT_TRUE(QDir(root.path()).removeRecursively());
    HideTools();
    Types().Register(type);
    EXPECT_EQ(Read(types.PackagePath(type)), package);
    EXPECT_EQ(Read(types.DesktopPath(type)), entry);
    EXPECT_EQ(Read(Config() + QStringLiteral("/mimeapps.list")), defaults);
    EXPECT_EQ(defaults, "\n[Default Applications]\napplication/x-quillmark-results=quillmark.desktop\n");

    // What the tools answer once they are back.
    qputenv("PATH", path.toLocal8Bit());
    if (Have("xdg-mime"))
        EXPECT_EQ(Run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type.mimeType}),
                  QStringLiteral("quillmark.desktop"));
}

TEST_F(XdgFileTypesTest, RegisteredMeansBothFilesAreFoundInTheDataFolders)
{
    const QString system = root.path() + QStringLiteral("/usr-share");
    const XdgFileTypes types(Data(), Config(), {system});
    EXPECT_FALSE(types.IsRegistered(type));
    // A package install counts.
    ASSERT_TRUE(QDir().mkpath(system + QStringLiteral("/mime/packages")));
    WriteFileAtomically(system + QStringLiteral("/mime/packages/quillmark-results.xml"), "<x/>");
    EXPECT_FALSE(types.IsRegistered(type));
    ASSERT_TRUE(QDir().mkpath(Data() + QStringLiteral("/applications")));
    WriteFileAtomically(Data() + QStringLiteral("/applications/quillmark.desktop"), "[Desktop Entry]\n");
    EXPECT_TRUE(types.IsRegistered(type));
}

TEST_F(XdgFileTypesTest, RemovingTakesThePackageTheDefaultAndAnEntryOpeningOnlyThisType)
{
    const XdgFileTypes types = Types();
    type.hidden = true;
    types.Register(type);
    EXPECT_TRUE(Read(types.DesktopPath(type)).contains("\nNoDisplay=true\n"));
    types.Remove(type);
    EXPECT_FALSE(QFileInfo::exists(types.PackagePath(type)));
    EXPECT_FALSE(QFileInfo::exists(types.DesktopPath(type)));
    EXPECT_FALSE(Read(types.MimeAppsPath()).contains("application/x-quillmark-results"));
    EXPECT_FALSE(types.IsRegistered(type));

    // An entry that opens another type as well stays, and so does a list without our default.
    types.Register(type);
    QByteArray entry = Read(types.DesktopPath(type));
    entry.replace("MimeType=application/x-quillmark-results;", "MimeType=application/x-quillmark-results;text/x-a;");
    WriteFileAtomically(types.DesktopPath(type), entry);
    const QByteArray others = "[Default Applications]\ntext/plain=editor.desktop\n";
    WriteFileAtomically(types.MimeAppsPath(), others);
    types.Remove(type);
    EXPECT_FALSE(QFileInfo::exists(types.PackagePath(type)));
    EXPECT_EQ(Read(types.DesktopPath(type)), entry);
    EXPECT_EQ(Read(types.MimeAppsPath()), others);
}

// Another program (the desktop's settings) sets a default of its own in mimeapps.list
// between the registration's reading of the list and its writing: both defaults stand,
// at the registration and at the removal. One that changes the list every time it is
// read makes the registration stop, saying so, with every edit of the other's kept.
TEST_F(XdgFileTypesTest, AnotherProgramsEditOfTheDefaultsMadeMeanwhileIsKept)
{
    const struct {
        const char* name;
        bool removal;
        int edits;  // how many times the other program edits the list; -1 each time
    } cases[] = {
        {"once, at the registration", false, 1},
        {"twice, at the removal", true, 2},
        {"each time, at the registration", false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Config()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Config()));
        const XdgFileTypes types = Types();
        WriteFileAtomically(types.MimeAppsPath(), "[Default Applications]\ntext/plain=editor.desktop\n");
        if (c.removal)
            types.Register(type);
        int edits = c.edits;
        int made = 0;
        TreeWriter::SetFolderHook([&](const QString& folder) {
            if (folder != Config() || edits == 0)
                return;
            --edits;
            ++made;
            WriteFileAtomically(
                types.MimeAppsPath(),
                Read(types.MimeAppsPath()) + QStringLiteral("text/x-%1=theirs.desktop\n").arg(made).toUtf8());
        });
        try {
            c.removal ? types.Remove(type) : types.Register(type);
            EXPECT_GE(c.edits, 0) << "a list that never stood still was written";
        } catch (const Error& e) {
            EXPECT_LT(c.edits, 0) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QLatin1String("changed each time it was read")));
        }
        TreeWriter::SetFolderHook(nullptr);
        const QByteArray list = Read(types.MimeAppsPath());
        EXPECT_TRUE(list.startsWith("[Default Applications]\ntext/plain=editor.desktop\n")) << list.constData();
        for (int edit = 1; edit <= made; ++edit)
            EXPECT_TRUE(list.contains(QStringLiteral("text/x-%1=theirs.desktop\n").arg(edit).toUtf8())) << edit;
        EXPECT_EQ(list.contains("application/x-quillmark-results=quillmark.desktop"), !c.removal && c.edits >= 0);
    }
}

// Another program appends a default of its own to mimeapps.list (in place) at the moment
// the registration's new list is on the disc, before it is put in place: its line stands,
// at the registration and at the removal, and ours is set or taken away as asked.
TEST_F(XdgFileTypesTest, AnEditMadeWhileTheNewListIsPutOnTheDiscIsKept)
{
    for (const bool removal : {false, true}) {
        SCOPED_TRACE(removal ? "removal" : "registration");
        QDir(Config()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Config()));
        const XdgFileTypes types = Types();
        WriteFileAtomically(types.MimeAppsPath(), "[Default Applications]\ntext/plain=editor.desktop\n");
        if (removal)
            types.Register(type);
        bool appended = false;
        TreeWriter::SetDurableHook([&](const QString& path) {
            if (appended || path != types.MimeAppsPath())
                return;
            appended = true;
            QFile list(path);
            ASSERT_TRUE(list.open(QIODevice::Append));
            list.write("text/x-theirs=theirs.desktop\n");
        });
        removal ? types.Remove(type) : types.Register(type);
        TreeWriter::SetDurableHook(nullptr);
        EXPECT_TRUE(appended);
        const QByteArray list = Read(types.MimeAppsPath());
        EXPECT_TRUE(list.contains("text/plain=editor.desktop\ntext/x-theirs=theirs.desktop\n")) << list.constData();
        EXPECT_EQ(list.contains("application/x-quillmark-results=quillmark.desktop"), !removal) << list.constData();
    }
}

TEST_F(XdgFileTypesTest, TakingADefaultAwayKeepsEveryOtherLine)
{
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"[Default Applications]\ntext/plain=e.desktop\napplication/x-a=a.desktop\n\n[Other]\nx=y\n",
         "[Default Applications]\ntext/plain=e.desktop\n\n[Other]\nx=y\n"},
        // A section left empty goes with it.
        {"[Added Associations]\ny=z\n\n[Default Applications]\napplication/x-a=a.desktop\n",
         "[Added Associations]\ny=z\n\n"},
        {"[Default Applications]\napplication/x-a=a.desktop\n", ""},
        // Nothing of the type: the bytes stay, a missing last line end too.
        {"[Default Applications]\napplication/x-ab=b.desktop", "[Default Applications]\napplication/x-ab=b.desktop"},
        {"[Other]\napplication/x-a=a.desktop\n", "[Other]\napplication/x-a=a.desktop\n"},
        {"", ""},
        // A second line of the type, or a second defaults section, would still name it.
        {"[Default Applications]\napplication/x-a=a.desktop\ntext/plain=e.desktop\napplication/x-a=old.desktop\n",
         "[Default Applications]\ntext/plain=e.desktop\n"},
        {"[Default Applications]\napplication/x-a=a.desktop\n[Other]\nx=y\n[Default Applications]\n"
         "text/plain=e.desktop\napplication/x-a=a.desktop\n",
         "[Other]\nx=y\n[Default Applications]\ntext/plain=e.desktop\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XdgFileTypes::WithDefaultApplication(c.before, QStringLiteral("application/x-a"), QString()),
                  QByteArray(c.after))
            << c.before;
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The program's own registration goes through a writer of its own: the user's link to
// their mimeapps.list stays a link (the file it points to gets the default), and a
// link put on the way by one desktop tool keeps the next from running through it.
TEST_F(XdgFileTypesTest, TheProgramsOwnRegistrationKeepsTheUsersLinksAndRefusesNewOnes)
{
    const QString own = root.path() + QStringLiteral("/dotfiles/mimeapps.list");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(own).path()));
    WriteFileAtomically(own, "[Added Associations]\ntext/plain=editor.desktop\n");
    ASSERT_TRUE(QDir().mkpath(Config()));
    ASSERT_TRUE(QFile::link(own, Config() + QStringLiteral("/mimeapps.list")));

    // Stand-ins for the tools: the first puts a link to a decoy tree where the second
    // writes; the second leaves a mark where it runs.
    const QString bin = root.path() + QStringLiteral("/bin");
    const QString decoy = root.path() + QStringLiteral("/decoy");
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(decoy));
    const auto tool = [&](const char* name, const QString& body) {
        const QString path = bin + QLatin1Char('/') + QLatin1String(name);
        WriteFileAtomically(path, ("#!/bin/sh\n" + body).toUtf8());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    tool("update-mime-database", QStringLiteral("mv '%1/applications' '%2/moved' && ln -s '%3' '%1/applications'\n")
                                     .arg(Data(), root.path(), decoy));
    tool("update-desktop-database", QStringLiteral("touch \"$1/ran\"\n"));
    const QString path = qEnvironmentVariable("PATH");
    qputenv("PATH", (bin + QLatin1Char(':') + path).toLocal8Bit());

    const XdgFileTypes types = Types();
    try {
        types.Register(type);
        ADD_FAILURE() << "a registration through a link put on the way claimed success";
    } catch (const Error& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Refused to write through the symbolic link ") + Data()
                                       + QStringLiteral("/applications"));
    }
    qputenv("PATH", path.toLocal8Bit());
    EXPECT_TRUE(QDir(decoy).isEmpty());
    EXPECT_EQ(QFileInfo(Config() + QStringLiteral("/mimeapps.list")).symLinkTarget(), own);
    EXPECT_TRUE(Read(own).contains("text/plain=editor.desktop\n"));
    EXPECT_TRUE(Read(own).contains("application/x-quillmark-results=quillmark.desktop"));
}

// Each desktop tool builds in a folder of its own; only the tables it generates are
// moved into place. What another program saves beside them while a tool runs (a
// package, a launcher) stays and is named, never blamed on the tool; a link among what
// a tool built, or one put where its tables go, stops the registration with nothing of
// it used; a tool that failed is reported with its own error. No folder of a tool's is
// left behind.
TEST_F(XdgFileTypesTest, OnlyTheToolsOwnTablesAreMovedInAndWhatOthersSaveMeanwhileStays)
{
    const QString mimeTables = QStringLiteral(
        "echo t > \"$1/globs2\" && mkdir -p \"$1/application\" && "
        "echo t > \"$1/application/x-quillmark-results.xml\"\n");
    const QString desktopCache = QStringLiteral("echo t > \"$1/mimeinfo.cache\"\n");
    struct Case {
        const char* name;
        QString mime;  // "%1" the data home, "%2" the decoy
        QString desktop;
        const char* said;     // in the error; empty when the registration completes
        QStringList present;  // under the data home
        QStringList absent;
        const char* note = "";  // in what the registration names as left
    };
    const QStringList tables{QStringLiteral("mime/globs2"), QStringLiteral("mime/application/x-quillmark-results.xml"),
                             QStringLiteral("applications/mimeinfo.cache")};
    const Case cases[] = {
        {"both keep to their tables", mimeTables, desktopCache, "", tables, {}},
        {"another program saves a package as the MIME tool starts",
         QStringLiteral("echo theirs > '%1/mime/packages/theirs.xml'\n") + mimeTables,
         desktopCache,
         "",
         tables + QStringList{QStringLiteral("mime/packages/theirs.xml")},
         {},
         "mime/packages/theirs.xml was saved"},
        {"another program saves a launcher as the desktop tool starts",
         mimeTables,
         QStringLiteral("echo theirs > '%1/applications/theirs.desktop'\n") + desktopCache,
         "",
         tables + QStringList{QStringLiteral("applications/theirs.desktop")},
         {},
         "applications/theirs.desktop was saved"},
        {"the tools write a package and a launcher among their own copies",
         mimeTables + QStringLiteral("echo x > \"$1/packages/theirs.xml\"\n"),
         desktopCache + QStringLiteral("echo x > \"$1/theirs.desktop\"\n"),
         "",
         tables,
         {QStringLiteral("mime/packages/theirs.xml"), QStringLiteral("applications/theirs.desktop")}},
        {"a link among what the MIME tool built",
         mimeTables + QStringLiteral("ln -s '%2' \"$1/application/evil.xml\"\n"),
         desktopCache,
         "put a symbolic link among what it built (application/evil.xml)",
         {},
         {QStringLiteral("mime/globs2"), QStringLiteral("mime/application/evil.xml")}},
        {"a link put where the MIME tool's tables go stays, and nothing goes through it",
         QStringLiteral("ln -s '%2' '%1/mime/application'\n") + mimeTables,
         desktopCache,
         "Refused to write through the symbolic link",
         {},
         {QStringLiteral("mime/globs2")},
         "mime/application was saved"},
        {"another program's run of the MIME tool leaves its half-made tables in the live folder",
         QStringLiteral("echo theirs > '%1/mime/types.new'\nmkdir '%1/mime/text'\n"
                        "echo theirs > '%1/mime/text/x-theirs.xml'\n")
             + mimeTables,
         desktopCache,
         "",
         tables + QStringList{QStringLiteral("mime/types.new"), QStringLiteral("mime/text/x-theirs.xml")},
         {},
         "mime/types.new was saved"},
        {"the MIME tool fails on a full disc, its half-made table left",
         mimeTables
             + QStringLiteral(
                 "echo half > \"$1/globs2.new\"\necho 'globs2.new: No space left on device' >&2\nexit 1\n"),
         desktopCache,
         "/mime: the disc is full. Make room there and run this again; the tool's advice to run it as root does "
         "not apply.",
         {},
         {QStringLiteral("mime/globs2.new"), QStringLiteral("mime/globs2")}},
    };
    const QString decoy = root.path() + QStringLiteral("/decoy");
    ASSERT_TRUE(QDir().mkpath(decoy));
    const DesktopToolStandIns tools(root.path() + QStringLiteral("/bin"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Data()).removeRecursively();
        ASSERT_TRUE(
            tools.Set("update-mime-database",
                      QString(c.mime).replace(QLatin1String("%1"), Data()).replace(QLatin1String("%2"), decoy)));
        ASSERT_TRUE(tools.Set("update-desktop-database", QString(c.desktop).replace(QLatin1String("%1"), Data())));
        const XdgFileTypes types = Types();
        try {
            types.Register(type);
            EXPECT_EQ(*c.said, '\0') << "the registration completed";
        } catch (const Error& e) {
            EXPECT_TRUE(*c.said != '\0' && e.description().contains(QLatin1String(c.said)))
                << e.description().toStdString();
        }
        for (const QString& name : c.present)
            EXPECT_TRUE(QFileInfo(Data() + QLatin1Char('/') + name).isFile()) << name.toStdString();
        for (const QString& name : c.absent) {
            const QFileInfo gone(Data() + QLatin1Char('/') + name);
            EXPECT_FALSE(gone.exists() || gone.isSymLink()) << name.toStdString();
        }
        const QString notes = types.TakeNotes().join(u'\n');
        EXPECT_EQ(*c.note == '\0', notes.isEmpty()) << notes.toStdString();
        EXPECT_TRUE(notes.contains(QLatin1String(c.note))) << notes.toStdString();
        for (const char* folder : {"mime", "applications"})
            EXPECT_EQ(QDir(Data() + QLatin1Char('/') + QLatin1String(folder))
                          .entryList({QStringLiteral(".quillmark-tool-*")}, QDir::AllEntries | QDir::Hidden),
                      QStringList())
                << folder;
        EXPECT_TRUE(QDir(decoy).isEmpty());
    }
}

// The registration of the case below, run by this program started again as a helper
// (XDG_TEST_HANGUP names its folder): it registers with a desktop tool that never ends.
TEST_F(XdgFileTypesTest, HelperRegistersWithAToolThatHangs)
{
    const QString folder = qEnvironmentVariable("XDG_TEST_HANGUP");
    if (folder.isEmpty())
        GTEST_SKIP() << "run by the hang-up case only";
    const DesktopToolStandIns tools(folder + QStringLiteral("/bin"));
    ASSERT_TRUE(
        tools.Set("update-mime-database", QStringLiteral("echo $$ > '%1/tool.pid'\nexec sleep 120\n").arg(folder)));
    XdgFileTypes(folder + QStringLiteral("/data"), folder + QStringLiteral("/config"), {}).Register(type);
}

// A registration hung up (its terminal closed) while a desktop tool runs: the tool ends
// with it, rather than going on for a run that is gone.
TEST_F(XdgFileTypesTest, ARunHungUpEndsTheToolItStarted)
{
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_TEST_HANGUP"), root.path());
    // What the hung-up run leaves in its temporary folder goes with the test's.
    QDir().mkpath(root.path() + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("TMPDIR"), root.path() + QStringLiteral("/tmp"));
    helper.setProcessEnvironment(env);
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    helper.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=XdgFileTypesTest.HelperRegistersWithAToolThatHangs")});
    ASSERT_TRUE(helper.waitForStarted());
    const QString pidFile = root.path() + QStringLiteral("/tool.pid");
    QDeadlineTimer deadline(60000);
    while (Read(pidFile).trimmed().isEmpty() && !deadline.hasExpired())
        QThread::msleep(20);
    const pid_t tool = static_cast<pid_t>(Read(pidFile).trimmed().toInt());
    ASSERT_GT(tool, 0) << "the tool never started";
    ::kill(static_cast<pid_t>(helper.processId()), SIGHUP);
    ASSERT_TRUE(helper.waitForFinished(60000));
    deadline.setRemainingTime(60000);
    while (::kill(tool, 0) == 0 && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_NE(::kill(tool, 0), 0) << "the tool outlived the run";
    ::kill(tool, SIGKILL);
}

// Each desktop tool, at the registration and at the removal, puts a link to a decoy tree
// in the place of a folder the run writes in, just as it starts: nothing lands in or
// leaves the decoy tree, whatever the run then says.
TEST_F(XdgFileTypesTest, AFolderSwappedForALinkByAToolLeadsNothingOutsideAtRegistrationAndRemoval)
{
    const QString mimeTables = QStringLiteral("echo t > \"$1/globs2\"\n");
    const QString desktopCache = QStringLiteral("echo t > \"$1/mimeinfo.cache\"\n");
    const QString decoy = root.path() + QStringLiteral("/decoy");
    const DesktopToolStandIns tools(root.path() + QStringLiteral("/bin"));
    for (const bool removal : {false, true}) {
        for (const char* tool : {"update-mime-database", "update-desktop-database"}) {
            for (const char* folder : {"applications", "mime/packages"}) {
                SCOPED_TRACE(std::string(removal ? "removal, " : "registration, ") + tool + " swaps " + folder);
                QDir(Data()).removeRecursively();
                QDir(decoy).removeRecursively();
                ASSERT_TRUE(QDir().mkpath(decoy + QStringLiteral("/theirs")));
                WriteFileAtomically(decoy + QStringLiteral("/theirs/quillmark.desktop"), "theirs\n");
                WriteFileAtomically(decoy + QStringLiteral("/quillmark-results.xml"), "theirs\n");
                const QStringList decoyBefore = TreeSnapshot(decoy);
                ASSERT_TRUE(tools.Set("update-mime-database", mimeTables));
                ASSERT_TRUE(tools.Set("update-desktop-database", desktopCache));
                if (removal)
                    Types().Register(type);
                const QString place = Data() + QLatin1Char('/') + QLatin1String(folder);
                ASSERT_TRUE(tools.Set(
                    tool,
                    QStringLiteral("mkdir -p '%1'\nmv '%2' '%2.moved' 2>/dev/null || true\n"
                                   "ln -s '%3' '%2'\n")
                            .arg(QFileInfo(place).path(), place, decoy)
                        + (QLatin1String(tool) == QLatin1String("update-mime-database") ? mimeTables : desktopCache)));
                try {
                    removal ? Types().Remove(type) : Types().Register(type);
                } catch (const Error&) {
                    // Refused or stopped: what matters is what the decoy tree holds.
                }
                EXPECT_EQ(TreeSnapshot(decoy), decoyBefore);
                EXPECT_TRUE(QFileInfo(place).isSymLink()) << "the link put in the way is deleted";
            }
        }
    }
}

}  // namespace
}  // namespace qm
