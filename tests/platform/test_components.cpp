/*
 * Tests how a component library is registered, how its classes are created and how their members
 * are called by name. The Components fixture runs the real regcomp as a separate process, so what
 * it registers reaches the test through the settings files and a reopened store. Other tests call
 * the registry or RunRegComp within the test process. The late binding tests take an echo object
 * from a registry of their own and drive it with CallByName, GetProperty and SetProperty. Expected
 * failures go through Raised, which hands back the Error for closer checks. Some tests leave
 * classes registered in the home folder and others expect none, so they need a home that starts
 * empty.
 */
#include "platform/Components.h"
#include "platform/Error.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "tools/regcomp/RegComp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

namespace qm {
namespace {

// QStringLiteral takes a literal, so the build must define both macros as quoted paths.
const QString kLibrary = QStringLiteral(QM_TEST_COMPONENT);
const QString kRegComp = QStringLiteral(QM_REGCOMP);
// The stored ids are compared with these as exact text, so the braces and the upper case are part
// of what is expected.
const QString kEchoId = QStringLiteral("{6960A7DB-FA5C-4CDA-A500-8A0C94ED3AF7}");
const QString kCalculatorId = QStringLiteral("{144A23A2-1220-4B9B-ABFC-A28E89DD2E85}");

// Passed to the registries as the folder components may be loaded from, which is why kLibrary is
// accepted and a copy elsewhere is refused.
QString BinFolder()
{
    return QFileInfo(kLibrary).absolutePath();
}

// Expects the call to raise an Error with this number; gives it back for more checks.
Error Raised(const std::function<void()>& call, qint32 number)
{
    try {
        call();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), number) << e.what();
        // Returned even when the number was wrong, so the caller's checks of source and
        // description still run and add to the failure report.
        return e;
    }
    ADD_FAILURE() << "no error raised; expected " << number;
    // A blank Error lets the caller carry on after the failure has been recorded.
    return Error(0, QString(), QString());
}

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the real regcomp executable with this test's QUILLMARK_HOME.
ToolRun RunTool(const QStringList& args)
{
    QProcess p;
    // The environment is read on each run and passed on whole, so the tool works out its folders
    // from the same variables as FolderMap::FromEnvironment does here.
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    p.start(kRegComp, args);
    // False after 60 seconds, and also when the program could not be started.
    EXPECT_TRUE(p.waitForFinished(60000)) << "regcomp did not finish";
    // An exit code means something only after a normal exit; a crash is turned into -1 so it
    // cannot pass for success.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}

// The settings store that regcomp writes to: the folder map of this test's home.
std::unique_ptr<SettingsStore> OpenStore(const FolderMap& folders)
{
    return std::make_unique<SettingsStore>(folders.path(Folder::UserConfig), folders.path(Folder::MachineConfig));
}

// A fresh store is opened after each run of the tool, since a store reads its
// files once.
class Components : public ::testing::Test {
protected:
    void reopen()
    {
        // The registry was built on the old store, so it goes before that store is replaced.
        registry.reset();
        store = OpenStore(folders);
        registry = std::make_unique<ComponentRegistry>(*store, QStringList{BinFolder()});
    }
    void SetUp() override { reopen(); }

    // The tool writes from another process, so the test sees the classes only after the reopen at
    // the end. Text on the error stream counts as a failure even when the exit code is 0.
    void registerWithTool()
    {
        const ToolRun run = RunTool({kLibrary});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("QuillmarkTest.Echo.1"))) << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        reopen();
    }

    // The null QString stands where a value name would go, so this reads the key's unnamed value,
    // the one the setString calls below write.
    QString classesRoot(const QString& key) const { return store->stringValue(Hive::ClassesRoot, key, QString()); }

    // Declaration order matters: members are destroyed in reverse, so the registry goes before the
    // store it uses.
    FolderMap folders = FolderMap::FromEnvironment();
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<ComponentRegistry> registry;
};

TEST_F(Components, TheToolRegistersEveryClassUnderTheClassesRoot)
{
    registerWithTool();
    // The registry records the path with symbolic links resolved, so kLibrary as the build spells
    // it might not match.
    const QString canonical = QFileInfo(kLibrary).canonicalFilePath();
    EXPECT_EQ(classesRoot(QStringLiteral("CLSID\\") + kEchoId + QStringLiteral("\\InprocServer32")), canonical);
    EXPECT_EQ(classesRoot(QStringLiteral("CLSID\\") + kEchoId + QStringLiteral("\\ProgID")),
              QStringLiteral("QuillmarkTest.Echo.1"));
    // Lower case on purpose: key lookup must ignore case.
    EXPECT_EQ(classesRoot(QStringLiteral("clsid\\") + kEchoId + QStringLiteral("\\VersionIndependentProgID")),
              QStringLiteral("QuillmarkTest.Echo"));
    // This value is a number, not text, so it is read as a RegValue instead of through
    // classesRoot.
    EXPECT_EQ(store->value(Hive::ClassesRoot,
                           QStringLiteral("CLSID\\") + kCalculatorId + QStringLiteral("\\InterfaceVersion"), QString()),
              RegValue::Dword(6));
    // Both program ids lead to the same class id, and CurVer leads from the unversioned id to the
    // versioned one.
    EXPECT_EQ(classesRoot(QStringLiteral("QuillmarkTest.Echo.1\\CLSID")), kEchoId);
    EXPECT_EQ(classesRoot(QStringLiteral("QuillmarkTest.Echo\\CLSID")), kEchoId);
    EXPECT_EQ(classesRoot(QStringLiteral("QuillmarkTest.Echo\\CurVer")), QStringLiteral("QuillmarkTest.Echo.1"));

    // The prefix matches without regard to case, while the names come back as they were
    // registered.
    EXPECT_EQ(registry->progIdsStartingWith(QStringLiteral("zelmp_")),
              (QStringList{QStringLiteral("ZelMP_TEST.Calculator"), QStringLiteral("ZelMP_TEST.Calculator.1")}));
    // Classes are counted by class id: two, although each of them has two program ids.
    EXPECT_EQ(registry->classes().size(), 2u);
}

TEST_F(Components, ARegisteredClassIsCreatedByEitherProgIdOrItsClassId)
{
    registerWithTool();
    for (const QString& id :
         {QStringLiteral("QuillmarkTest.Echo"), QStringLiteral("quillmarktest.echo.1"), kEchoId, kEchoId.toLower()}) {
        SCOPED_TRACE(id.toStdString());
        std::unique_ptr<QObject> echo = registry->create(id);
        ASSERT_TRUE(echo);
        // The test knows the class only through its meta-object, so the type is checked by name.
        EXPECT_STREQ(echo->metaObject()->className(), "qmtest::Echo");
    }
    // The plug-in host's way: by prefix, then by name.
    for (const QString& progId : registry->progIdsStartingWith(QStringLiteral("ZelMP_"))) {
        // The prefix finds the calculator's versioned and unversioned ids, so both must give a
        // working object.
        std::unique_ptr<QObject> calculator = registry->create(progId);
        EXPECT_EQ(GetProperty(calculator.get(), QStringLiteral("Acronym")).toString(), QStringLiteral("TEST"));
        EXPECT_EQ(CallByName(calculator.get(), QStringLiteral("GetAward"), {1, 2, QStringLiteral("8")}).toString(),
                  QStringLiteral("9:2"));
    }
}

TEST_F(Components, UnregisteringRemovesTheClassesAndCreationThenFails)
{
    registerWithTool();
    const ToolRun run = RunTool({QStringLiteral("/u"), QStringLiteral("/s"), kLibrary});
    EXPECT_EQ(run.exitCode, 0);
    // The /s switch must silence both streams; without it, unregistering reports a count.
    EXPECT_TRUE(run.out.isEmpty() && run.err.isEmpty()) << "silent";
    reopen();
    EXPECT_TRUE(registry->classes().empty());
    EXPECT_TRUE(registry->progIdsStartingWith(QString()).isEmpty());
    // Checks that the keys themselves are gone, since emptied keys would still be found by a later
    // search.
    EXPECT_FALSE(store->keyExists(Hive::ClassesRoot, QStringLiteral("QuillmarkTest.Echo")));
    EXPECT_FALSE(store->keyExists(Hive::ClassesRoot, QStringLiteral("CLSID\\") + kEchoId));
    const Error e = Raised([&] { registry->create(QStringLiteral("QuillmarkTest.Echo")); }, err::CannotCreateObject);
    EXPECT_EQ(e.source(), QStringLiteral("QuillmarkTest.Echo"));
}

// The library registered from two installations' folders: each class keeps both
// registrations, and unregistering the one it names gives it back to the other as that
// one registered it (nothing is loaded: the other's file may even be unreadable by then),
// in either order; a library that has gone is not given the class back.
TEST(ComponentRegistrations, UnregisteringOneInstallationGivesTheClassesBackToTheOther)
{
    // One run of the scenario: which of the two copies is unregistered first, and whether the
    // other copy's file still exists by then.
    struct Case {
        const char* name;
        bool laterFirst;   // the library registered last is unregistered first
        bool earlierGone;  // the earlier library's file is gone before the later one goes
    };
    const Case cases[] = {
        {"the later one unregistered first", true, false},
        {"the earlier one unregistered first", false, false},
        {"the later one unregistered, the earlier one's file gone", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir temp;
        QStringList libraries;
        for (const char* folder : {"first/lib", "second/lib"}) {
            // The folder must exist first, because canonicalFilePath gives an empty string for a
            // path that does not. The resolved form is needed for the later comparison with
            // libraryPath.
            ASSERT_TRUE(QDir().mkpath(temp.filePath(QLatin1String(folder))));
            libraries << QFileInfo(temp.filePath(QLatin1String(folder))).canonicalFilePath()
                             + QStringLiteral("/echo.so");
            ASSERT_TRUE(QFile::copy(kLibrary, libraries.last()));
        }
        SettingsStore store;
        // Both folders are listed as allowed, since registerLibrary refuses a library from outside
        // them.
        ComponentRegistry registry(store, {QFileInfo(libraries[0]).path(), QFileInfo(libraries[1]).path()});
        registry.registerLibrary(libraries[0]);
        registry.registerLibrary(libraries[1]);
        // Still two classes, not four: the copies carry the same class ids, and the second
        // registration takes the classes over.
        ASSERT_EQ(registry.classes().size(), 2U);
        const QString gone = c.laterFirst ? libraries[1] : libraries[0];
        const QString stays = c.laterFirst ? libraries[0] : libraries[1];
        // With libraries[0] deleted there is no file to give the classes back to. In the other
        // cases the staying library becomes an empty file, so whatever is restored must come from
        // the store.
        if (c.earlierGone)
            ASSERT_TRUE(QFile::remove(libraries[0]));
        else  // not a library any more (a new file under its name): given back all the same, as nothing is loaded
            ASSERT_TRUE(QFile::remove(stays) && QFile(stays).open(QIODevice::WriteOnly));
        const std::vector<ComponentInfo> back = registry.unregisterLibrary(gone);
        // Counts the classes that changed hands. Unregistering the second copy returns Echo and
        // the calculator to the first: 2. Unregistering the first moves nothing, as the classes
        // already name the second: 0. With the first file gone there is no taker: also 0.
        EXPECT_EQ(back.size(), c.laterFirst && !c.earlierGone ? 2U : 0U);
        if (c.earlierGone) {
            EXPECT_TRUE(registry.classes().empty());
            EXPECT_FALSE(store.keyExists(Hive::ClassesRoot, QStringLiteral("QuillmarkTest.Echo.1")));
            continue;
        }
        ASSERT_EQ(registry.classes().size(), 2U);
        for (const ComponentInfo& info : registry.classes())
            EXPECT_EQ(info.libraryPath, stays) << info.progId.toStdString();
        EXPECT_EQ(store.stringValue(Hive::ClassesRoot, QStringLiteral("QuillmarkTest.Echo\\CLSID"), QString()),
                  kEchoId);
        // The version must survive the handover too, and the emptied file could not supply it.
        EXPECT_EQ(store.dwordValue(Hive::ClassesRoot,
                                   QStringLiteral("CLSID\\") + kCalculatorId + QStringLiteral("\\InterfaceVersion"),
                                   QString()),
                  6U);
        // Removing the last registration must clear the parent CLSID key as well, not just the
        // class keys below it.
        registry.unregisterLibrary(stays);
        EXPECT_TRUE(registry.classes().empty());
        EXPECT_FALSE(store.keyExists(Hive::ClassesRoot, QStringLiteral("CLSID")));
        EXPECT_FALSE(store.keyExists(Hive::ClassesRoot, QStringLiteral("QuillmarkTest.Echo")));
    }
}

// Creation that cannot succeed: always 429, named by the id asked for.
TEST_F(Components, UnknownOrMalformedIdsCannotBeCreated)
{
    registerWithTool();
    // An unknown name, a well-formed id that is not registered, a key path that does exist under
    // the classes root, an empty id, and braces around something that is no GUID. The key path
    // shows that an id is not simply used as part of a path.
    for (const QString& id : {QStringLiteral("Nobody.Here"), QStringLiteral("{00000000-0000-0000-0000-000000000000}"),
                              QStringLiteral("CLSID\\") + kEchoId, QString(), QStringLiteral("{not a guid}")}) {
        SCOPED_TRACE(id.toStdString());
        const Error e = Raised([&] { registry->create(id); }, err::CannotCreateObject);
        EXPECT_EQ(e.source(), id);
        // Only the start is compared, because a reason may follow, such as the one about a library
        // outside the allowed folders.
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("ActiveX component can't create object"))) << e.what();
    }
}

// A copy of the library in a folder that components are not loaded from.
class OutsideCopy : public Components {
protected:
    void SetUp() override
    {
        // The override replaces the base SetUp, so it must be called here; otherwise store and
        // registry would stay null.
        Components::SetUp();
        ASSERT_TRUE(temp.isValid());
        // The file name is kept, so the copy differs from the accepted library only in its folder.
        copy = temp.filePath(QFileInfo(kLibrary).fileName());
        ASSERT_TRUE(QFile::copy(kLibrary, copy));
    }
    QTemporaryDir temp;
    QString copy;
};

TEST_F(OutsideCopy, IsRefusedByTheRegistryAndTheTool)
{
    const Error e = Raised([&] { registry->registerLibrary(copy); }, err::CannotCreateObject);
    EXPECT_TRUE(e.description().contains(QStringLiteral("outside"))) << e.what();
    EXPECT_TRUE(registry->classes().empty()) << "nothing written";

    const ToolRun run = RunTool({copy});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("outside"))) << run.err.toStdString();
    // The tool ran in its own process, so only a freshly opened store can show whether it wrote
    // anything.
    reopen();
    EXPECT_TRUE(registry->classes().empty());
}

TEST_F(OutsideCopy, IsNotLoadedEvenWhenTheStoreNamesIt)
{
    registerWithTool();
    // As if someone edited the store to point the class elsewhere.
    store->setString(Hive::ClassesRoot, QStringLiteral("CLSID\\") + kEchoId + QStringLiteral("\\InprocServer32"),
                     QString(), copy);
    // The folder is checked again at creation: a path that got into the store without
    // registerLibrary is still refused.
    const Error e = Raised([&] { registry->create(QStringLiteral("QuillmarkTest.Echo")); }, err::CannotCreateObject);
    EXPECT_TRUE(e.description().contains(QStringLiteral("outside"))) << e.what();
    // A bare file name is refused as well, although a library of that name lies in the allowed
    // folder; otherwise the loader's search path would decide which file is meant.
    store->setString(Hive::ClassesRoot, QStringLiteral("CLSID\\") + kEchoId + QStringLiteral("\\InprocServer32"),
                     QString(), QFileInfo(kLibrary).fileName());
    Raised([&] { registry->create(kEchoId); }, err::CannotCreateObject);
}

TEST_F(Components, LibrariesThatAreNotComponentsAreRefused)
{
    // An executable that is no component, a relative name, and a file that does not exist. They
    // must fail with the same error number and leave no class behind.
    for (const QString& path :
         {kRegComp, QFileInfo(kLibrary).fileName(), BinFolder() + QStringLiteral("/no-such-library.so")}) {
        SCOPED_TRACE(path.toStdString());
        Raised([&] { registry->registerLibrary(path); }, err::CannotCreateObject);
    }
    EXPECT_TRUE(registry->classes().empty());
}

TEST(RegComp, ArgumentsAreCheckedAndTheWorkCanRunInProcess)
{
    const FolderMap folders = FolderMap::FromEnvironment();
    // The strings collect the output of the calls below, so a check finds text that an earlier
    // call wrote.
    QString out, err;
    QTextStream o(&out), e(&err);
    // Bad arguments here are no library, an unknown switch, and two libraries at once.
    EXPECT_EQ(RunRegComp({}, folders, BinFolder(), o, e), RegCompBadArguments);
    EXPECT_EQ(RunRegComp({QStringLiteral("/x"), kLibrary}, folders, BinFolder(), o, e), RegCompBadArguments);
    EXPECT_EQ(RunRegComp({kLibrary, kLibrary}, folders, BinFolder(), o, e), RegCompBadArguments);
    EXPECT_TRUE(err.contains(QStringLiteral("Usage")));
    // Switches may start with a dash or a slash and be written in either case.
    EXPECT_EQ(RunRegComp({QStringLiteral("-S"), kLibrary}, folders, BinFolder(), o, e), RegCompOk);
    // The temporary store lives until the end of the full expression, long enough for the registry
    // built on it.
    EXPECT_EQ(ComponentRegistry(*OpenStore(folders), {BinFolder()}).classes().size(), 2u);
    EXPECT_EQ(RunRegComp({QStringLiteral("/U"), kLibrary}, folders, BinFolder(), o, e), RegCompOk);
    EXPECT_TRUE(out.contains(QStringLiteral("Unregistered 2 classes"))) << out.toStdString();
    EXPECT_TRUE(ComponentRegistry(*OpenStore(folders), {BinFolder()}).classes().empty());
}

// ---------------------------------------------------------------------------
// Late binding, on an echo object created through the registry.

class LateBinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registers in the test process and in a store of its own, so these tests need neither the
        // tool nor the home folder.
        registry.registerLibrary(kLibrary);
        echo = registry.create(QStringLiteral("QuillmarkTest.Echo"));
        ASSERT_TRUE(echo);
    }
    // The order of these members is needed: store takes its paths from dir, and registry takes
    // store. In reverse, echo is destroyed first and the folder is removed last.
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("user")), dir.filePath(QStringLiteral("machine"))};
    ComponentRegistry registry{store, {BinFolder()}};
    std::unique_ptr<QObject> echo;
};

// The type held in expected counts too: a qint16 result must not come back as an int.
struct CallCase {
    const char* member;
    QVariantList args;
    QVariant expected;
};

// Writes the type before each value, so a failing case shows whether 2 was passed as int or as
// QString. An invalid QVariant is shown as Empty.
QString ArgsText(const QVariantList& args)
{
    QStringList parts;
    for (const QVariant& a : args)
        parts << (a.isValid() ? QString::fromLatin1(a.metaType().name()) + QLatin1Char(' ') + a.toString()
                              : QStringLiteral("Empty"));
    return parts.join(QStringLiteral(", "));
}

// GoogleTest finds this overload through the argument's namespace, so it must stay in the same
// namespace as CallCase.
void PrintTo(const CallCase& c, std::ostream* os)
{
    *os << c.member << "(" << ArgsText(c.args).toStdString() << ")";
}

class Calls : public LateBinding, public ::testing::WithParamInterface<CallCase> {};

TEST_P(Calls, ConvertTheArgumentsAndReturnTheResult)
{
    const CallCase& c = GetParam();
    const QVariant result = CallByName(echo.get(), QString::fromLatin1(c.member), c.args);
    // Types are compared separately, because QVariant's == converts between number types and would
    // take an int 6 for a qint16 6.
    EXPECT_EQ(result.metaType(), c.expected.metaType()) << result.metaType().name();
    EXPECT_EQ(result, c.expected) << result.toString().toStdString();
}

// Halves round to the even neighbour, so "2" and 3.5 add up as 2 + 4 = 6. Repeat puts the greeting
// between the copies, hence two Hellos for three times ab. Where two members differ only in case,
// the exact spelling wins: which finds which, while WHICH matches neither exactly and gets Which.
INSTANTIATE_TEST_SUITE_P(
    Components, Calls,
    ::testing::Values(
        CallCase{"Repeat", {QStringLiteral("ab"), QStringLiteral("3")}, QStringLiteral("abHelloabHelloab")},
        CallCase{"repeat", {7, 2}, QStringLiteral("7Hello7")},
        CallCase{"Add", {QStringLiteral("2"), 3.5}, QVariant::fromValue<qint16>(6)},      // 3.5 -> 4
        CallCase{"Add", {2.5, QStringLiteral(" 0.5 ")}, QVariant::fromValue<qint16>(2)},  // 2.5 -> 2, 0.5 -> 0
        CallCase{"Add", {true, QVariant()}, QVariant::fromValue<qint16>(-1)},             // True is -1, Empty is 0
        CallCase{"IsTrue", {QStringLiteral("false")}, QVariant(false)}, CallCase{"IsTrue", {-1}, QVariant(true)},
        CallCase{"Pass", {1.25}, QVariant(1.25)}, CallCase{"Which", {}, QStringLiteral("Which")},
        CallCase{"which", {}, QStringLiteral("which")}, CallCase{"WHICH", {}, QStringLiteral("Which")},
        CallCase{"Greeting", {}, QStringLiteral("Hello")}));

struct FailingCall {
    const char* member;
    QVariantList args;
    qint32 number;
};

void PrintTo(const FailingCall& c, std::ostream* os)
{
    *os << c.member << "(" << ArgsText(c.args).toStdString() << ") -> " << c.number;
}

class FailingCalls : public LateBinding, public ::testing::WithParamInterface<FailingCall> {};

TEST_P(FailingCalls, RaiseTheRunTimeError)
{
    const FailingCall& c = GetParam();
    const Error e = Raised([&] { CallByName(echo.get(), QString::fromLatin1(c.member), c.args); }, c.number);
    // The fixed text is compared for this number only; the other cases check just the number.
    if (c.number == err::MemberNotSupported) {
        EXPECT_EQ(e.description(), QStringLiteral("Object doesn't support this property or method"));
    }
}

// 32767.5 rounds to 32768, one more than a qint16 holds, and -40000 lies below its minimum of
// -32768. The 450 cases have a wrong argument count: Repeat needs two, and Greeting takes none to
// read or one to write.
INSTANTIATE_TEST_SUITE_P(
    Components, FailingCalls,
    ::testing::Values(FailingCall{"NoSuchMember", {}, err::MemberNotSupported},
                      FailingCall{"deleteLater", {}, err::MemberNotSupported},  // what every QObject has is not offered
                      FailingCall{"objectName", {}, err::MemberNotSupported},
                      FailingCall{
                          "Echoed", {QStringLiteral("x")}, err::MemberNotSupported},  // signals are events, not methods
                      FailingCall{"Repeat", {QStringLiteral("x")}, 450}, FailingCall{"Greeting", {1, 2}, 450},
                      FailingCall{"Add", {QStringLiteral("two"), 1}, err::TypeMismatch},
                      FailingCall{"Add", {32767.5, 0}, err::Overflow}, FailingCall{"Add", {-40000, 0}, err::Overflow},
                      FailingCall{"IsTrue", {QStringLiteral("maybe")}, err::TypeMismatch}));

TEST_F(LateBinding, PropertiesAreReadAndWrittenByNameWithoutRegardToCase)
{
    EXPECT_EQ(GetProperty(echo.get(), QStringLiteral("GREETING")).toString(), QStringLiteral("Hello"));
    SetProperty(echo.get(), QStringLiteral("greeting"), QStringLiteral(", "));
    // The new greeting shows up between the copies, so the write reached the object.
    EXPECT_EQ(CallByName(echo.get(), QStringLiteral("Repeat"), {QStringLiteral("a"), 2}).toString(),
              QStringLiteral("a, a"));
    // Calling a property's name with one argument writes it, and a write has no result, hence the
    // invalid QVariant. The number 42 is converted to text on the way.
    EXPECT_FALSE(CallByName(echo.get(), QStringLiteral("Greeting"), {42}).isValid());
    EXPECT_EQ(GetProperty(echo.get(), QStringLiteral("Greeting")).toString(), QStringLiteral("42"));
    // Repeat ran once; reading and writing Greeting did not add to the count.
    EXPECT_EQ(GetProperty(echo.get(), QStringLiteral("calls")).toInt(), 1);

    Raised([&] { SetProperty(echo.get(), QStringLiteral("Calls"), 5); }, err::MemberNotSupported);  // read-only
    Raised([&] { GetProperty(echo.get(), QStringLiteral("Nothing")); }, err::MemberNotSupported);
    // The member names are valid ones, so the null object alone causes the error, and it has its
    // own number.
    Raised([&] { GetProperty(nullptr, QStringLiteral("Greeting")); }, err::ObjectNotSet);
    Raised([&] { CallByName(nullptr, QStringLiteral("Repeat")); }, err::ObjectNotSet);
}

TEST_F(LateBinding, TheMembersOwnErrorPassesThroughUnchanged)
{
    const Error e = Raised(
        [&] { CallByName(echo.get(), QStringLiteral("fail"), {QStringLiteral("No pairs entered")}); }, kUserError);
    // The source is the component's own name, so CallByName did not put its own in place of it.
    EXPECT_EQ(e.source(), QStringLiteral("QuillmarkTest.Echo"));
    EXPECT_EQ(e.description(), QStringLiteral("No pairs entered"));
    // The object is still usable afterwards.
    EXPECT_EQ(CallByName(echo.get(), QStringLiteral("Add"), {1, 1}).toInt(), 2);
}

TEST_F(LateBinding, EventsArriveAsSignalsOnTheCallersThread)
{
    // The string form of SIGNAL is used because the class is not known at compile time. A
    // misspelled signature shows up only at run time, which is why isValid is asserted before the
    // calls.
    QSignalSpy echoed(echo.get(), SIGNAL(Echoed(QString)));
    QSignalSpy changed(echo.get(), SIGNAL(GreetingChanged()));
    ASSERT_TRUE(echoed.isValid() && changed.isValid());
    CallByName(echo.get(), QStringLiteral("Repeat"), {QStringLiteral("x"), 2});
    SetProperty(echo.get(), QStringLiteral("Greeting"), QStringLiteral("-"));
    ASSERT_EQ(echoed.count(), 1) << "delivered during the call, no event loop needed";
    // The greeting is changed only after Repeat, so the signal carries the old one between the two
    // copies.
    EXPECT_EQ(echoed.at(0).at(0).toString(), QStringLiteral("xHellox"));
    EXPECT_EQ(changed.count(), 1);
}

}  // namespace
}  // namespace qm
