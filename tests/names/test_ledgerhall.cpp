// The club database manager: the import window on the offscreen platform and the
// headless import.
#include "tests/names/MembersFixture.h"
#include "tests/names/OtherWriter.h"

#include "program/names/MembershipStore.h"
#include "program/names/SqliteMemberStore.h"
#include "program/names/windows/ImportMembersWindow.h"
#include "platform/Codec1252.h"
#include "tools/ledgerhall/Ledgerhall.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QProcess>
#include <QPushButton>

#include <map>

namespace qm {
namespace {

const QByteArray kList =
    "national number,first name,surname,club\n"
    "1001,Ann,Lee,Hill\n"
    "1002,Bob,Ray,Hill\n"
    ",Cy,Fox,Hill\n";

// What a run of the program in its own process left.
struct LedgerhallProcessRun {
    // True only for a process that started and ended by itself. After a crash or a failed start
    // the exit code means nothing, so tests assert this before they look at the code.
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

class LedgerhallTest : public MembersTest {
protected:
    // Writes kList afresh under the test's own root and gives back its path, so a test can hand it
    // to the file prompt or to the command line.
    QString ListFile()
    {
        const QString path = t.root() + QStringLiteral("/members.csv");
        WriteFileAtomically(path, kList);
        return path;
    }
    // As a cron job runs it: its own process, with no display and no Qt platform named.
    LedgerhallProcessRun RunProcess(const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The test run may itself have a display or a platform named in its environment, and the
        // child would inherit them. With these left in, a command that needs a display would still
        // pass.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        // Points the child at the test's root, so that the database it writes is the one a later
        // Start in this process opens.
        env.insert(QStringLiteral("QUILLMARK_HOME"), t.root());
        QProcess ledgerhall;
        ledgerhall.setProcessEnvironment(env);
        ledgerhall.start(QStringLiteral(QM_LEDGERHALL), arguments);
        LedgerhallProcessRun run;
        // The -1 sets no time limit. The wait gives false when the program could not be started,
        // and NormalExit rules out a crash.
        run.finished = ledgerhall.waitForFinished(-1) && ledgerhall.exitStatus() == QProcess::NormalExit;
        run.exitCode = ledgerhall.exitCode();
        // Read after the process has ended, so both texts are complete.
        run.out = QString::fromUtf8(ledgerhall.readAllStandardOutput());
        run.err = QString::fromUtf8(ledgerhall.readAllStandardError());
        return run;
    }
};

TEST_F(LedgerhallTest, TheWindowImportsTheChosenList)
{
    // The false asks for the database rather than the text lists. The window works on the same
    // store that members reads, so each import can be checked through members at once.
    auto members = Start(false, ClubDataFolder(t.app->folders()));
    ImportMembersWindow window(*members, members->Store(), t.files, t.prompter);
    // The answer has to be in place before the click, because the file prompt is answered while
    // the click is being handled.
    t.files.answer(ListFile());
    window.importButton()->click();
    // The search by name and the search by national number must lead to the same club number,
    // which shows that both were stored on one member.
    EXPECT_EQ(members->FindMember(QStringLiteral("Ann Lee"), true), members->EnteredNumberToClubNumber(1001));
    EXPECT_GE(members->EnteredNumberToClubNumber(1002), 0);
    EXPECT_TRUE(window.report()->toPlainText().startsWith(QStringLiteral("2 members added, 0 updated.")));
    EXPECT_TRUE(window.report()->toPlainText().contains(QStringLiteral("Line 4: no national number")));

    t.files.answer(QString());  // cancelled
    window.importButton()->click();
    // A cancelled prompt gives an empty path, and the two members of the first import are still
    // all there are.
    EXPECT_EQ(members->AllMembers(7).size(), 2u);

    const QString notAList = t.root() + QStringLiteral("/notes.txt");
    WriteFileAtomically(notAList, "hello\n");
    t.files.answer(notAList);
    // The refusal comes as a message box during the click, so the expected box and its answer are
    // set up beforehand.
    t.prompter.expect(QStringLiteral("Import Member List"), QStringLiteral("This is not a member list"), MsgAnswer::OK);
    window.importButton()->click();
    EXPECT_EQ(members->AllMembers(7).size(), 2u);
}

// The exit codes are what a script sees: 0 for an import that was done, even with a line refused,
// 1 for a file that cannot be read, and 2 for arguments that are not understood.
TEST_F(LedgerhallTest, ImportWithoutAWindowFillsTheProgramsDatabase)
{
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    EXPECT_EQ(
        RunLedgerhallImport({QStringLiteral("--import"), ListFile()}, t.app->folders(), t.settings, t.clock, out, err),
        0)
        << errText.toStdString();
    // Flushed so that everything written to the stream is in outText before it is read.
    out.flush();
    EXPECT_TRUE(outText.startsWith(QStringLiteral("2 members added, 0 updated.")));
    // Opened only after the import has returned, so what it finds is what the import left in the
    // program's own data folder.
    auto members = Start(false, ClubDataFolder(t.app->folders()));
    EXPECT_GE(members->EnteredNumberToClubNumber(1001), 0);

    EXPECT_EQ(RunLedgerhallImport({QStringLiteral("--import"), t.root() + QStringLiteral("/missing.csv")},
                                  t.app->folders(), t.settings, t.clock, out, err),
              1);
    EXPECT_EQ(RunLedgerhallImport({QStringLiteral("--bogus")}, t.app->folders(), t.settings, t.clock, out, err), 2);
}

TEST_F(LedgerhallTest, TheClubsNameAndIdAreStoredForTheProgram)
{
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // The runs share both streams, so errText gathers the messages of every run so far.
    const auto run = [&](const QStringList& arguments) {
        return RunLedgerhallImport(arguments, t.app->folders(), t.settings, t.clock, out, err);
    };
    // The spaces round the name are there to be dropped: it is read back below as "Hill Bridge
    // Club".
    EXPECT_EQ(run({"--club-name", " Hill Bridge Club ", "--club-id", "1234"}), 0) << errText.toStdString();
    // One command may set a value and import a list. The id 1235 replaces 1234, while the name,
    // not mentioned here, stays as the first run stored it.
    EXPECT_EQ(run({"--club-id", "1235", "--import", ListFile()}), 0) << errText.toStdString();
    auto members = Start(false, ClubDataFolder(t.app->folders()));
    EXPECT_EQ(members->ClubName(), QStringLiteral("Hill Bridge Club"));
    EXPECT_EQ(members->ClubID(), QStringLiteral("1235"));
    EXPECT_GE(members->EnteredNumberToClubNumber(1001), 0);
    // Closes this view of the database before the commands below run against it.
    members.reset();

    // In turn: an option without its value, the same option twice, an argument left over, and no
    // arguments. All are faults of usage, hence 2.
    for (const QStringList& refused : {QStringList{"--club-id"}, QStringList{"--club-id", "1", "--club-id", "2"},
                                       QStringList{"--club-name", "A", "extra"}, QStringList{}})
        EXPECT_EQ(run(refused), 2) << refused.join(' ').toStdString();
    // Here the arguments are well formed but the value is refused, an id of 101 digits and then a
    // name with a line break, so the code is 1 and not 2.
    EXPECT_EQ(run({"--club-id", QString(101, u'9')}), 1);
    EXPECT_EQ(run({"--club-name", QStringLiteral("Hill\nClub")}), 1);
    // None of the refused runs changed the id, not even the one that gave two acceptable-looking
    // values, "1" and "2".
    EXPECT_EQ(Start(false, ClubDataFolder(t.app->folders()))->ClubID(), QStringLiteral("1235"));
}

// "ledgerhall --import FILE" run as a cron job runs it: its own process, with no
// display and no Qt platform named. Each line of the list is stored with its name
// decoded as written, or listed with its number.
struct ImportRun {
    const char* what;
    // Bytes, not text, because some lists hold Windows-1252 lines, one mixes two encodings and one
    // has a zero byte.
    QByteArray list;
    int exitCode;
    QStringList report;                      // the lines written to the output
    std::map<QString, QStringList> members;  // national number -> first, middle, last
};

// Takes RunProcess and the test's folders from the one base and the list to try from the other.
class LedgerhallProcessTest : public LedgerhallTest, public ::testing::WithParamInterface<ImportRun> {};

TEST_P(LedgerhallProcessTest, EachLineIsStoredOrListed)
{
    const ImportRun& run = GetParam();
    const QString path = t.root() + QStringLiteral("/list.csv");
    WriteFileAtomically(path, run.list);
    const LedgerhallProcessRun ran = RunProcess({QStringLiteral("--import"), path});
    ASSERT_TRUE(ran.finished) << ran.err.toStdString();
    EXPECT_EQ(ran.exitCode, run.exitCode) << ran.err.toStdString();
    // The empty part after the last line break is skipped; apart from that the lines must match in
    // number, order and wording.
    EXPECT_EQ(ran.out.split(u'\n', Qt::SkipEmptyParts), run.report);

    auto members = Start(false, ClubDataFolder(t.app->folders()));
    // The count catches a refused line that was stored after all, which the loop below, looking
    // only for expected numbers, would not notice.
    EXPECT_EQ(members->AllMembers(7).size(), run.members.size());
    for (const auto& [number, name] : run.members) {
        const std::optional<MemberRecord> m = members->Store().MemberWithNationalNo(number);
        // Stops here when the number is unknown, since the next line reads through the optional.
        ASSERT_TRUE(m) << number.toStdString();
        EXPECT_EQ((QStringList{m->first, m->middle, m->last}), name) << number.toStdString();
    }
}

const QByteArray kListHeader = "national number,first name,surname,club\n";

QStringList Name(const char* first, const char* middle, const char* last)
{
    return {QString::fromUtf8(first), QString::fromUtf8(middle), QString::fromUtf8(last)};
}

// A quote left open costs only its own line: 1003 is refused and 1004 to 1006 are still taken,
// five of six. A quote inside an unquoted field is plain text, and a first-name field splits at
// the space, so "Ann "Annie" gives the middle name "Annie with its quote. Encoding is settled line
// by line, as the mixed list shows. The zero byte is added as a char because a string literal
// would end at it.
INSTANTIATE_TEST_SUITE_P(
    Lists, LedgerhallProcessTest,
    ::testing::Values(
        ImportRun{"good and bad lines",
                  kList,
                  0,
                  QStringList{"2 members added, 0 updated.", "Lines not taken:", "Line 4: no national number"},
                  {{"1001", Name("Ann", "", "Lee")}, {"1002", Name("Bob", "", "Ray")}}},
        ImportRun{"a quote left open ends with its line",
                  kListHeader
                      + "1001,Ann,Lee,Hill\n1002,Bob,Ray,Hill\n1003,\"Bob,Smith,Club\n"
                        "1004,Cy,Fox,Hill\n1005,Dee,Oak,Hill\n1006,Eve,Ash,Hill\n",
                  0,
                  QStringList{"5 members added, 0 updated.", "Lines not taken:", "Line 4: a quote is not closed"},
                  {{"1001", Name("Ann", "", "Lee")},
                   {"1002", Name("Bob", "", "Ray")},
                   {"1004", Name("Cy", "", "Fox")},
                   {"1005", Name("Dee", "", "Oak")},
                   {"1006", Name("Eve", "", "Ash")}}},
        ImportRun{"a quote inside a field is kept",
                  kListHeader + "1011,Ann \"Annie,Lee,Club\n1012,Bob,Ray,Hill\n1013,Cy,Fox,Hill\n",
                  0,
                  QStringList{"3 members added, 0 updated."},
                  {{"1011", Name("Ann", "\"Annie", "Lee")},
                   {"1012", Name("Bob", "", "Ray")},
                   {"1013", Name("Cy", "", "Fox")}}},
        ImportRun{"text after a closing quote",
                  kListHeader + "1021,\"Ann\"ie,Lee,Hill\n1022,Bob,Ray,Hill\n",
                  0,
                  QStringList{"1 members added, 0 updated.", "Lines not taken:", "Line 2: text after a closing quote"},
                  {{"1022", Name("Bob", "", "Ray")}}},
        ImportRun{"UTF-8 and Windows-1252 lines in one list",
                  kListHeader + QByteArray("1031,José,Díaz,Hill\n")
                      + cp1252::Encode(QStringLiteral("1032,Zoë,Müller,Hill\n"))
                      + QByteArray("1033,Łukasz,Nowak,Hill\n"),
                  0,
                  QStringList{"3 members added, 0 updated."},
                  {{"1031", Name("José", "", "Díaz")},
                   {"1032", Name("Zoë", "", "Müller")},
                   {"1033", Name("Łukasz", "", "Nowak")}}},
        ImportRun{"a list wholly in Windows-1252",
                  cp1252::Encode(QStringLiteral("national number,first name,surname,club\r\n"
                                                "1041,Renée,Dupré,Hill\r\n"
                                                "1042,Zoë,Müller,Hill\r\n")),
                  0,
                  QStringList{"2 members added, 0 updated."},
                  {{"1041", Name("Renée", "", "Dupré")}, {"1042", Name("Zoë", "", "Müller")}}},
        ImportRun{"a control character in a name",
                  kListHeader + "1051,An" + '\0' + "n,Lee,Hill\n1052,Bob,Ray\x07,Hill\n1053,Cy,Fox,Hill\n",
                  0,
                  QStringList{"1 members added, 0 updated.", "Lines not taken:", "Line 2: a control character",
                              "Line 3: a control character"},
                  {{"1053", Name("Cy", "", "Fox")}}},
        ImportRun{"not a member list", "hello\n", 1, QStringList{}, {}}),
    [](const ::testing::TestParamInfo<ImportRun>& info) {
        QString name = QString::fromLatin1(info.param.what);
        // The test framework takes only letters, digits and underscores in these names, so "UTF-8
        // and" becomes "UTF_8_and". Two lists must not come out with the same name.
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

TEST_F(LedgerhallTest, AnArgumentNotUnderstoodGivesTheUsageWithoutADisplay)
{
    // A file name with no option, an unknown option, and a file name put before its option.
    for (const QStringList& arguments :
         {QStringList{"foo.csv"}, QStringList{"-x"}, QStringList{"foo.csv", "--import"}}) {
        const LedgerhallProcessRun ran = RunProcess(arguments);
        // A Qt program that tries to open a window system it cannot find aborts, which would show
        // here as a run that did not finish.
        ASSERT_TRUE(ran.finished) << arguments.join(' ').toStdString() << ": " << ran.err.toStdString();
        EXPECT_EQ(ran.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(ran.err.startsWith(QStringLiteral("Usage: ledgerhall"))) << ran.err.toStdString();
        // The usage goes to the error output alone, so a script that reads the output does not
        // take it for a report.
        EXPECT_TRUE(ran.out.isEmpty());
    }
}

// Another program's update holds the club database for longer than a script should
// wait: the command says so and fails, storing nothing.
TEST_F(LedgerhallTest, ACommandDuringAnotherProgramsUpdateSaysSoAndFails)
{
    const QString folder = ClubDataFolder(t.app->folders());
    Start(false, folder).reset();  // the database as an earlier run made it
    // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write, so the
    // database is held although the other program has changed nothing yet.
    OtherWriter writer(QDir(folder).filePath(kClubDatabaseFile), QStringLiteral("BEGIN IMMEDIATE"));
    // The command may start only once the lock is held, or it could store the name first.
    ASSERT_TRUE(writer.locked());
    const LedgerhallProcessRun ran = RunProcess({QStringLiteral("--club-name"), QStringLiteral("Hill Bridge Club")});
    // Let go before any check, so that a failed assertion does not leave the test with the lock
    // still held.
    writer.Release();
    ASSERT_TRUE(ran.finished) << ran.err.toStdString();
    EXPECT_NE(ran.exitCode, 0);
    EXPECT_EQ(ran.err.trimmed(), kClubDatabaseBusyText);
    EXPECT_TRUE(writer.Finish());
    // With the lock gone the name is still empty: the failed command left nothing behind to be
    // stored later.
    EXPECT_EQ(Start(false, folder)->ClubName(), QString());
}

}  // namespace
}  // namespace qm
