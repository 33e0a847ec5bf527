// Runs of the program that never close: child processes type results and are
// killed, and the next start offers the results back, however it starts and whatever
// the director answers. Also the run lock between two runs and its record, a settings
// folder that cannot be written, and the club database held by another process while
// the results are saved and auto-saved.

#include "ChildRuns.h"
#include "MainFixture.h"

#include "program/files/ResultsFile.h"
#include "program/mainwindow/FileCommands.h"
#include "program/recovery/RecoveryStore.h"
#include "platform/ui/QtServices.h"
#include "program/mainwindow/ResultLines.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstddef>
#include <cstdio>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>

namespace qm {
namespace {

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One run of the program over a home that outlives it, its settings in files there.
struct ProgramRun {
    // clubDatabase: the club database start-up makes in the home, not the fake.
    explicit ProgramRun(const QString& root, bool clubDatabase = false) : t(root)
    {
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(19, 30)));
        if (clubDatabase)
            program.membership.reset();
    }
    ~ProgramRun() { t.prompter.verifyDone(); }
    MainState::Outcome Start(const QStringList& arguments = {}) { return state.StartUp(arguments, view); }
    // The start and what it asks once the window is up.
    MainState::Outcome StartShown(const QStringList& arguments = {})
    {
        const MainState::Outcome outcome = Start(arguments);
        if (outcome == MainState::Outcome::Run)
            state.AfterShown();
        return outcome;
    }
    int Lines()
    {
        int lines = 0;
        for (int board = 1; board <= kRunBoards; ++board)
            if (BoardPtr b = program.Event().result.Board(board, 0, 1, false))
                lines += BoardOf(*b).ScoreLines();
        return lines;
    }
    // The evening so far: four results on each board, then the poll's autosave; a
    // first pair other than 1 gives another evening's results.
    void TypeResults(int firstPair = 1, int scoreBonus = 0)
    {
        for (int board = 1; board <= kRunBoards; ++board)
            for (int pair = firstPair; pair < firstPair + 4; ++pair)
                StoreResultLine(program.Event(), board, pair, 10 + pair, static_cast<qint16>(50 * pair + scoreBonus));
        state.SetFileChanged();
        state.Commands().TimerTick();
    }
    // The competition's own file, saved.
    void SaveAs(const QString& path)
    {
        state.ResultsFileName = path;
        state.HasResultsFileName = true;
        state.Commands().Save();
    }
    QString Setting(const QString& name)
    {
        return program.registry.GetRegString(Hive::CurrentUser, kProgramKey, name, QString());
    }
    static constexpr int kRunBoards = 6;
    static constexpr int kRunLines = 4 * kRunBoards;

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainState state{program};
    FakeWarningView view;
};

const char* const kRunRootVariable = "QM_UNCLOSED_RUN_ROOT";
const char* const kRunSavesVariable = "QM_UNCLOSED_RUN_SAVES";           // the run saves its file after the autosave
const char* const kRunFirstPairVariable = "QM_UNCLOSED_RUN_FIRST_PAIR";  // another evening's results
const char* const kRunTypesOnVariable = "QM_UNCLOSED_RUN_TYPES_ON";      // more results after the save
const char* const kRunBonusVariable = "QM_UNCLOSED_RUN_BONUS";           // the same tables, other scores
const char* const kRunRecoversOwnVariable = "QM_UNCLOSED_RUN_RECOVERS_OWN";  // the menu's recovery after the save
const char* const kRunRoundsVariable = "QM_UNCLOSED_RUN_ROUNDS";  // more rounds, each when a line comes on stdin
const char* const kRunWithoutSocketsVariable = "QM_UNCLOSED_RUN_WITHOUT_SOCKETS";  // a sandbox refusing them
const char* const kRunNamesVariable = "QM_UNCLOSED_RUN_NAMES";  // the run starts with this file and only ticks
const char* const kSecondRunRootVariable = "QM_SECOND_RUN_ROOT";
// Each round of an evening typed in rounds seats new pairs on the same boards.
constexpr int kRoundPairStride = 20;

// From here on this process can make no socket, as in a sandbox that refuses them.
void RefuseSockets()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_socket, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    ASSERT_EQ(::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0), 0);
    ASSERT_EQ(::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program), 0);
}

// The child's side: a run that types the evening's results and is then killed.
TEST(UnclosedRunChild, TypesResultsUntilKilled)
{
    const QString root = qEnvironmentVariable(kRunRootVariable);
    if (root.isEmpty())
        GTEST_SKIP() << "run only as the child of the tests below";
    if (qEnvironmentVariableIsSet(kRunWithoutSocketsVariable))
        RefuseSockets();
    const int firstPair =
        qEnvironmentVariableIsSet(kRunFirstPairVariable) ? qEnvironmentVariableIntValue(kRunFirstPairVariable) : 1;
    ProgramRun run(root);
    if (qEnvironmentVariableIsSet(kRunNamesVariable)) {
        ASSERT_EQ(run.Start({qEnvironmentVariable(kRunNamesVariable)}), MainState::Outcome::Run);
        run.state.Commands().TimerTick();
        std::printf("typed\n");
        WaitToBeKilled();
    }
    ASSERT_EQ(run.Start(), MainState::Outcome::Run);
    run.TypeResults(firstPair, qEnvironmentVariableIntValue(kRunBonusVariable));
    if (qEnvironmentVariableIsSet(kRunSavesVariable)) {
        run.SaveAs(QDir(root).filePath(QStringLiteral("evening.prs")));
        ASSERT_FALSE(run.state.ResultsChangedSinceSave);
        if (qEnvironmentVariableIsSet(kRunRecoversOwnVariable)) {
            run.t.prompter.expect("Results already exist", MsgAnswer::Yes);
            ASSERT_TRUE(run.state.Commands().RecoverLastAutosave());
            run.state.Commands().TimerTick();
        }
        if (qEnvironmentVariableIsSet(kRunTypesOnVariable)) {
            run.TypeResults(ProgramRun::kRunBoards + 1);
            ASSERT_TRUE(run.state.ResultsChangedSinceSave);
        }
    }
    std::printf("typed\n");
    // An evening typed in rounds: the parent says when, so that another run can tick between.
    for (int round = 1; round < qEnvironmentVariableIntValue(kRunRoundsVariable); ++round) {
        std::fflush(stdout);
        char go[8];
        ASSERT_NE(std::fgets(go, sizeof go, stdin), nullptr);
        run.TypeResults(firstPair + round * kRoundPairStride, qEnvironmentVariableIntValue(kRunBonusVariable));
        std::printf("typed\n");
    }
    WaitToBeKilled();
}

// The child's side: a second start beside a run, as sandboxed as it is.
TEST(SecondRunChild, IsRefusedBesideTheFirst)
{
    const QString root = qEnvironmentVariable(kSecondRunRootVariable);
    if (root.isEmpty())
        GTEST_SKIP() << "run only as the child of the tests below";
    RefuseSockets();
    ProgramRun second(root);
    second.t.prompter.expect("Quillmark Already Running", MsgAnswer::OK);
    ASSERT_EQ(second.Start(), MainState::Outcome::Close);
    std::printf("refused\n");
}

class UnclosedRunTest : public ::testing::Test {
protected:
    // A child process types results; it is running once this returns.
    void StartRun(QProcess& child, bool saved = false, const QString& root = QString(), int firstPair = 1)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kRunRootVariable), root.isEmpty() ? home.path() : root);
        if (saved)
            environment.insert(QString::fromLatin1(kRunSavesVariable), QStringLiteral("1"));
        if (firstPair != 1)
            environment.insert(QString::fromLatin1(kRunFirstPairVariable), QString::number(firstPair));
        if (typesOnAfterSave)
            environment.insert(QString::fromLatin1(kRunTypesOnVariable), QStringLiteral("1"));
        if (scoreBonus != 0)
            environment.insert(QString::fromLatin1(kRunBonusVariable), QString::number(scoreBonus));
        if (recoversOwnAfterSave)
            environment.insert(QString::fromLatin1(kRunRecoversOwnVariable), QStringLiteral("1"));
        if (rounds > 1)
            environment.insert(QString::fromLatin1(kRunRoundsVariable), QString::number(rounds));
        if (withoutSockets)
            environment.insert(QString::fromLatin1(kRunWithoutSocketsVariable), QStringLiteral("1"));
        if (!names.isEmpty())
            environment.insert(QString::fromLatin1(kRunNamesVariable), names);
        StartChild(child, "UnclosedRunChild.*", environment, home.path(), "typed\n");
    }
    // A child process types results and is killed once its autosave is written.
    void KilledRun(bool saved = false, const QString& root = QString(), int firstPair = 1)
    {
        QProcess child;
        StartRun(child, saved, root, firstPair);
        KillChild(child);
    }
    // The child types its next round and ticks; it has once this returns.
    static void NextRound(QProcess& child)
    {
        ASSERT_EQ(child.write("\n"), 1);
        QByteArray output;
        while (!output.contains("typed\n") && child.waitForReadyRead(60000))
            output += child.readAllStandardOutput();
        ASSERT_TRUE(output.contains("typed\n")) << output.toStdString();
    }
    QString SettingsFolder() const { return FolderMap::UnderRoot(home.path()).path(Folder::UserConfig); }
    static constexpr const char* kQuestion = "Recover Last Auto-save";
    ScratchFolder home;
    bool typesOnAfterSave = false;      // a saved run types more before it is killed
    int scoreBonus = 0;                 // added to every score the run types
    bool recoversOwnAfterSave = false;  // a saved run recovers its own auto-save by the menu, then ticks
    int rounds = 1;                     // the run types its evening in this many rounds, each with a tick
    bool withoutSockets = false;        // the run can make no socket (a sandbox)
    QString names;                      // the run starts with this file named, ticks, and types nothing
};

TEST_F(UnclosedRunTest, YesRestoresEveryResultTheKilledRunTyped)
{
    KilledRun();
    ProgramRun next(home.path());
    ASSERT_EQ(next.Start(), MainState::Outcome::Run);
    // Asked only once the window is up.
    EXPECT_TRUE(next.t.prompter.asked().empty());
    next.t.prompter.expect(kQuestion, QStringLiteral("did not close normally"), MsgAnswer::Yes);
    next.state.AfterShown();
    EXPECT_EQ(next.Lines(), ProgramRun::kRunLines);
    EXPECT_FALSE(next.state.HasResultsFileName);
    EXPECT_TRUE(next.state.ResultsChangedSinceSave) << "they are in no results file yet";
    // This run's autosave holds them now; the set-aside copy is gone.
    EXPECT_TRUE(next.state.Commands().UnrecoveredAutosaves().isEmpty());
    EXPECT_FALSE(next.state.ResultsChangedSinceAutosave);
}

// Where no socket can be made, a run holds its home by the lock file beside its record:
// a second start as sandboxed is refused while it runs, by the lock alone (the record
// that names the run is gone), and once it is killed the next start offers its results.
TEST_F(UnclosedRunTest, WithoutSocketsTheLockFileHoldsTheHome)
{
    withoutSockets = true;
    QProcess first;
    StartRun(first);
    ASSERT_TRUE(bydescriptor::Remove(QDir(FolderMap::UnderRoot(home.path()).path(Folder::BridgeDocuments))
                                         .filePath(QStringLiteral(".quillmark-recovery"))));
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kSecondRunRootVariable), home.path());
    StartChild(second, "SecondRunChild.*", environment, home.path(), "refused\n");
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardOutput().toStdString();
    KillChild(first);
    ProgramRun next(home.path());
    next.t.prompter.expect(kQuestion, MsgAnswer::Yes);
    ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
    EXPECT_EQ(next.Lines(), ProgramRun::kRunLines);
}

// No keeps the crashed run's results apart: this run's autosaves never write over
// them, and the next start offers them again.
TEST_F(UnclosedRunTest, NoKeepsTheResultsThroughLaterAutosavesAndTheNextStartOffersThemAgain)
{
    KilledRun();
    {
        ProgramRun next(home.path());
        next.t.prompter.expect(kQuestion, QStringLiteral("If you answer No, the file stays as it is"), MsgAnswer::No);
        ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
        EXPECT_TRUE(next.program.Event().result.IsEmpty(true));
        for (int tick = 1; tick <= 2; ++tick) {
            StoreResultLine(next.program.Event(), tick, 5, 15, 100);
            next.state.SetFileChanged();
            next.state.Commands().TimerTick();
            ASSERT_FALSE(next.state.ResultsChangedSinceAutosave);
        }
        EXPECT_EQ(next.state.Commands().UnrecoveredAutosaves().size(), 1);
        next.t.prompter.expect("Quillmark Closing Down", MsgAnswer::No);
        ASSERT_TRUE(next.state.QueryClose());
    }
    ProgramRun after(home.path());
    after.t.prompter.expect(kQuestion, MsgAnswer::Yes);
    ASSERT_EQ(after.StartShown(), MainState::Outcome::Run);
    EXPECT_EQ(after.Lines(), ProgramRun::kRunLines);
    EXPECT_TRUE(after.state.Commands().UnrecoveredAutosaves().isEmpty());
}

// Recover Last Auto-save offers the set-aside results: Cancel keeps them, No discards
// them (their file stays, under another name), Yes recovers every one.
TEST_F(UnclosedRunTest, TheMenuItemOffersTheSetAsideResultsUntilRecoveredOrDiscarded)
{
    const struct {
        const char* what;
        MsgAnswer answer;
        bool recovered;
        bool stillOffered;
        bool fileKept;  // a recovered file stays until its results are saved
    } cases[] = {
        {"Cancel", MsgAnswer::Cancel, false, true, true},
        {"No", MsgAnswer::No, false, false, false},
        {"Yes", MsgAnswer::Yes, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder root;
        KilledRun(false, root.path());
        {
            ProgramRun next(root.path());
            next.t.prompter.expect(kQuestion, MsgAnswer::No);
            ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
            MainFileCommands& files = next.state.Commands();
            ASSERT_EQ(files.UnrecoveredAutosaves().size(), 1);
            const QString aside = files.UnrecoveredAutosaves().first();
            next.t.prompter.expect(kQuestion, QStringLiteral("Cancel keeps them, to be offered again"), c.answer);
            EXPECT_EQ(files.RecoverLastAutosave(), c.recovered);
            EXPECT_EQ(next.Lines(), c.recovered ? ProgramRun::kRunLines : 0);
            EXPECT_EQ(QFileInfo::exists(aside), c.fileKept);
            EXPECT_EQ(files.UnrecoveredAutosaves().contains(aside), c.stillOffered);
            const QStringList discarded =
                QDir(next.state.AutosavePath).entryList({QStringLiteral("Autosave discarded *.pairs")}, QDir::Files);
            EXPECT_EQ(discarded.size(), c.answer == MsgAnswer::No ? 1 : 0);
            if (c.recovered) {
                // No at the close discards them, and their kept file with them.
                next.t.prompter.expect("Quillmark Closing Down", MsgAnswer::No);
                ASSERT_TRUE(next.state.QueryClose());
                EXPECT_FALSE(QFileInfo::exists(aside));
            }
        }
        ProgramRun after(root.path());
        if (c.stillOffered)
            after.t.prompter.expect(kQuestion, MsgAnswer::No);
        ASSERT_EQ(after.StartShown(), MainState::Outcome::Run);
    }
}

TEST_F(UnclosedRunTest, AStartThatOpensAFileOffersTheResultsOnceTheFileIsOpen)
{
    const QString file = QDir(home.path()).filePath(QStringLiteral("earlier.prs"));
    {
        ProgramRun earlier(home.path());
        ASSERT_EQ(earlier.Start(), MainState::Outcome::Run);
        StoreResultLine(earlier.program.Event(), 1, 7, 17, 420);
        earlier.SaveAs(file);
        ASSERT_FALSE(earlier.state.ResultsChangedSinceSave);
    }
    KilledRun();
    ProgramRun next(home.path());
    ASSERT_EQ(next.Start({file}), MainState::Outcome::Run);
    EXPECT_EQ(next.state.ResultsFileName, file);
    EXPECT_EQ(next.Lines(), 1);
    next.t.prompter.expect(kQuestion, MsgAnswer::Yes);
    next.t.prompter.expect("Results already exist", MsgAnswer::Yes);
    next.state.AfterShown();
    EXPECT_EQ(next.Lines(), ProgramRun::kRunLines);
}

// Nothing is offered after a run that closed, nor after one that saved what it typed.
TEST_F(UnclosedRunTest, NothingIsOfferedWhenNothingWasLost)
{
    {
        ProgramRun closed(home.path());
        ASSERT_EQ(closed.Start(), MainState::Outcome::Run);
        closed.TypeResults();
    }
    ProgramRun afterClose(home.path());
    ASSERT_EQ(afterClose.StartShown(), MainState::Outcome::Run);
    EXPECT_TRUE(afterClose.program.Event().result.IsEmpty(true));
}

// Also when, after its save, the run read its own auto-save back by the menu (the same
// lines, saved) and ticked again.
TEST_F(UnclosedRunTest, NothingIsOfferedWhenTheKilledRunHadSaved)
{
    for (const bool recoversOwn : {false, true}) {
        SCOPED_TRACE(recoversOwn ? "its own auto-save recovered after the save" : "saved");
        ScratchFolder root;
        recoversOwnAfterSave = recoversOwn;
        KilledRun(true, root.path());
        ProgramRun next(root.path());
        ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
        EXPECT_TRUE(next.program.Event().result.IsEmpty(true));
        EXPECT_TRUE(next.state.Commands().UnrecoveredAutosaves().isEmpty());
    }
}

// The results recovered belong to the results file the killed run had saved them to:
// Save and Save As propose that file (and confirm writing over it), and this run's
// auto-saves keep its name for a start after another crash.
TEST_F(UnclosedRunTest, TheRecoveredEventProposesTheResultsFileItWasSavedTo)
{
    typesOnAfterSave = true;
    KilledRun(true);
    const QString evening = QDir(home.path()).filePath(QStringLiteral("evening.prs"));
    ProgramRun next(home.path());
    next.t.prompter.expect(kQuestion, MsgAnswer::Yes);
    ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
    ASSERT_EQ(next.Lines(), 2 * ProgramRun::kRunLines);
    EXPECT_EQ(next.state.ResultsFileName, evening);
    EXPECT_FALSE(next.state.HasResultsFileName) << "the file on disc is not written without asking";
    const QString autosave = next.Setting(QStringLiteral("Autosave File"));
    EXPECT_EQ(next.program.recovery->Describe(autosave).resultsFile, evening);

    next.t.files.answer(QString());
    next.state.Commands().Save();
    ASSERT_EQ(next.t.files.requests().size(), 1u);
    EXPECT_EQ(next.t.files.requests().back().fileName, evening);
    next.t.files.answer(evening);
    next.t.prompter.expect("File already exists", MsgAnswer::Yes);
    next.state.Commands().SaveAs();
    EXPECT_EQ(next.t.files.requests().back().fileName, evening);
    EXPECT_FALSE(next.state.ResultsChangedSinceSave);
    EXPECT_TRUE(next.state.HasResultsFileName);
}

// A second start while a run is going is refused before it writes anything: the
// running run's autosave stays its own, and its crash is offered back.
TEST_F(UnclosedRunTest, ASecondStartIsRefusedAndTheFirstRunsResultsAreOfferedAfterItsCrash)
{
    QProcess first;
    StartRun(first);
    {
        ProgramRun second(home.path());
        const QString autosave = second.Setting(QStringLiteral("Autosave File"));
        ASSERT_TRUE(QFileInfo(autosave).isFile());
        const QByteArray before = FileBytes(autosave);
        second.t.prompter.expect("Quillmark Already Running",
                                 QStringLiteral("Switch to that window and use File > Open to open /r/b.prs."),
                                 MsgAnswer::OK);
        EXPECT_EQ(second.Start({QStringLiteral("/r/b.prs")}), MainState::Outcome::Close);
        EXPECT_TRUE(second.t.prompter.last().text.contains(QStringLiteral("started Mar 5, 2012 at 19:30")));
        EXPECT_EQ(FileBytes(autosave), before);
    }
    KillChild(first);
    ProgramRun next(home.path());
    next.t.prompter.expect(kQuestion, MsgAnswer::Yes);
    ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
    EXPECT_EQ(next.Lines(), ProgramRun::kRunLines);
}

// The settings folder deleted while a run goes (a profile clean-up), or one that cannot be
// written: a second start is still refused, and after a crash the next start still
// offers every result, with nothing of them written over.
TEST_F(UnclosedRunTest, WhateverBecomesOfTheSettingsFolderOneRunHoldsTheHomeAndItsResultsAreOffered)
{
    const struct {
        const char* what;
        bool unwritable;  // from the start, a file where the folder belongs
    } cases[] = {{"deleted while running", false}, {"cannot be written", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(bydescriptor::Remove(home.path()));
        ASSERT_TRUE(bydescriptor::MakeFolder(home.path()));
        if (c.unwritable)
            WriteTextFile(SettingsFolder(), "not a folder");
        QProcess first;
        StartRun(first);
        if (!c.unwritable)
            ASSERT_TRUE(bydescriptor::Remove(SettingsFolder()));
        {
            ProgramRun second(home.path());
            second.t.prompter.expect("Quillmark Already Running", MsgAnswer::OK);
            EXPECT_EQ(second.Start(), MainState::Outcome::Close);
        }
        KillChild(first);
        ProgramRun next(home.path());
        if (c.unwritable)
            next.t.prompter.expect("Settings Not Kept", MsgAnswer::OK);
        next.t.prompter.expect(kQuestion, QStringLiteral("did not close normally"), MsgAnswer::Yes);
        ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
        EXPECT_EQ(next.Lines(), ProgramRun::kRunLines);
    }
}

// The auto-save folder changed between the crash and the next start: the results are
// found in the folder they were written to, at the start and from the menu.
TEST_F(UnclosedRunTest, TheResultsAreOfferedAfterTheAutosaveFolderChanged)
{
    KilledRun();
    const QString elsewhere = QDir(home.path()).filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    {
        ProgramRun next(home.path());
        next.program.registry.SetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("Autosave Folder"),
                                           elsewhere);
        next.t.prompter.expect(kQuestion, MsgAnswer::No);
        ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
        EXPECT_EQ(next.state.AutosavePath, elsewhere);
        next.t.prompter.expect(kQuestion, QStringLiteral("Cancel keeps them"), MsgAnswer::Yes);
        EXPECT_TRUE(next.state.Commands().RecoverLastAutosave());
        EXPECT_EQ(next.Lines(), ProgramRun::kRunLines);
    }
}

// Two offers at one start, both answered Yes: the second does not silently replace the
// first's results, and the first's file stays on disc, offered again, until its
// results are saved.
TEST_F(UnclosedRunTest, ASecondRecoveryOverUnsavedResultsAsksAndKeepsTheFirstFile)
{
    KilledRun();
    {
        ProgramRun between(home.path());
        between.t.prompter.expect(kQuestion, MsgAnswer::No);
        ASSERT_EQ(between.StartShown(), MainState::Outcome::Run);
    }
    KilledRun(false, QString(), 5);
    ProgramRun next(home.path());
    next.t.prompter.expect(kQuestion, MsgAnswer::Yes);
    next.t.prompter.expect(kQuestion, MsgAnswer::Yes);
    next.t.prompter.expect("Results Not Saved", QStringLiteral("in no saved results file"), MsgAnswer::No);
    next.t.prompter.expect("Results already exist", MsgAnswer::Yes);
    ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
    // Newest first: the second evening was offered first; the first is offered again.
    const QStringList offered = next.state.Commands().UnrecoveredAutosaves();
    ASSERT_FALSE(offered.isEmpty());
    next.t.prompter.expect(kQuestion, QStringLiteral("Cancel keeps them"), MsgAnswer::Yes);
    next.t.prompter.expect("Results Not Saved", MsgAnswer::Yes);
    next.t.files.answer(QDir(home.path()).filePath(QStringLiteral("evening.prs")));
    next.t.prompter.expect("Results already exist", MsgAnswer::No);
    next.t.prompter.expect(kQuestion, MsgAnswer::Cancel);
    EXPECT_TRUE(next.state.Commands().RecoverLastAutosave());
    EXPECT_EQ(next.Lines(), 2 * ProgramRun::kRunLines) << "both evenings, merged";
}

// The crashed run's auto-save opened from the file manager: it was set aside at this
// start, and is recovered, not reported missing.
// Named by its own path, or through a link of its folder (a desktop shortcut to the
// documents folder): the same file, recovered.
TEST_F(UnclosedRunTest, AStartNamingTheCrashedAutosaveRecoversIt)
{
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "through a link" : "by its path");
        ScratchFolder root;
        KilledRun(false, root.path());
        ProgramRun next(root.path());
        QString autosave = next.Setting(QStringLiteral("Autosave File"));
        ASSERT_TRUE(QFileInfo(autosave).isFile());
        if (throughLink) {
            const QString link = QDir(root.path()).filePath(QStringLiteral("documents link"));
            ASSERT_TRUE(QFile::link(QFileInfo(autosave).absolutePath(), link));
            autosave = QDir(link).filePath(QFileInfo(autosave).fileName());
        }
        ASSERT_EQ(next.StartShown({autosave}), MainState::Outcome::Run);
        EXPECT_EQ(next.Lines(), ProgramRun::kRunLines);
        EXPECT_FALSE(next.state.HasResultsFileName) << "recovered, not the event's file";
        EXPECT_TRUE(next.state.ResultsChangedSinceSave);
        EXPECT_TRUE(next.state.Commands().UnrecoveredAutosaves().isEmpty()) << "not offered again";
    }
}

// A file kept from an earlier start is offered as such (not as this start's crash), and
// opened by double-click it is recovered, not made the event's file, and not offered
// again in the same start.
TEST_F(UnclosedRunTest, AnOlderKeptFileIsOfferedAsSuchAndOpenedByNameIsRecovered)
{
    KilledRun();
    {
        ProgramRun next(home.path());
        next.t.prompter.expect(kQuestion, QStringLiteral("Quillmark did not close normally"), MsgAnswer::No);
        ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
    }
    QString kept;
    {
        ProgramRun later(home.path());
        later.t.prompter.expect(kQuestion, QStringLiteral("An earlier run of Quillmark left an auto-save"),
                                MsgAnswer::No);
        ASSERT_EQ(later.StartShown(), MainState::Outcome::Run);
        EXPECT_FALSE(later.t.prompter.last().text.contains(QStringLiteral("did not close normally")));
        EXPECT_TRUE(later.t.prompter.last().text.contains(QStringLiteral("(24 results)")));
        kept = later.state.Commands().UnrecoveredAutosaves().value(0);
    }
    ASSERT_TRUE(QFileInfo(kept).isFile());
    ProgramRun opened(home.path());
    ASSERT_EQ(opened.StartShown({kept}), MainState::Outcome::Run);
    EXPECT_EQ(opened.Lines(), ProgramRun::kRunLines);
    EXPECT_FALSE(opened.state.HasResultsFileName);
    EXPECT_TRUE(opened.state.Commands().UnrecoveredAutosaves().isEmpty());
    EXPECT_TRUE(QFileInfo(kept).isFile()) << "kept until its results are saved";
}

// Two crashed evenings on the same tables with other scores, both recovered at one
// start: a merge that keeps the second's lines out (Ignore) or puts them in place of
// the first's (Merge) leaves one kept file whose lines the saved file lacks. The save
// removes only the other; that one stays on disc and offered.
TEST_F(UnclosedRunTest, ASaveRemovesOnlyTheKeptFilesWhoseEveryLineItHolds)
{
    const struct {
        const char* what;
        BoardConflictAnswer::Choice choice;
    } cases[] = {{"Ignore", BoardConflictAnswer::Ignore}, {"Merge", BoardConflictAnswer::Merge}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder root;
        KilledRun(false, root.path());
        scoreBonus = 10;
        KilledRun(false, root.path());
        scoreBonus = 0;
        ProgramRun next(root.path());
        ASSERT_EQ(next.Start(), MainState::Outcome::Run);
        MainFileCommands& files = next.state.Commands();
        const QStringList kept = files.UnrecoveredAutosaves();
        ASSERT_EQ(kept.size(), 2);
        files.host.askBoardConflict = [&](const QString&) { return BoardConflictAnswer{c.choice, true}; };
        next.t.prompter.expect(kQuestion, MsgAnswer::Yes);
        next.t.prompter.expect(kQuestion, MsgAnswer::Yes);
        next.t.prompter.expect("Results Not Saved", MsgAnswer::No);
        next.t.prompter.expect("Results already exist", MsgAnswer::No);
        next.state.AfterShown();
        EXPECT_EQ(next.Lines(), ProgramRun::kRunLines);
        // The evening the event lacks is offered still, before any save.
        EXPECT_EQ(files.UnrecoveredAutosaves().size(), 1);
        const QString saved = QDir(root.path()).filePath(QStringLiteral("evening.prs"));
        next.SaveAs(saved);
        ASSERT_FALSE(next.state.ResultsChangedSinceSave);
        const std::optional<ResultLines> inSaved = LinesOfFile(next.program, saved);
        ASSERT_TRUE(inSaved);
        int left = 0;
        for (const QString& file : kept) {
            if (!QFileInfo::exists(file))
                continue;
            ++left;
            const std::optional<ResultLines> lines = LinesOfFile(next.program, file);
            ASSERT_TRUE(lines);
            EXPECT_FALSE(HoldsAll(*inSaved, *lines)) << "a file the save holds whole is left: " << file.toStdString();
            EXPECT_EQ(files.UnrecoveredAutosaves(), QStringList{file});
        }
        EXPECT_EQ(left, 1);
    }
}

// The record cannot be written (a folder stands where it goes) while the auto-save
// folder can: no auto-save is written that the next start would not know of, and the
// run says at once that auto-save is off.
TEST_F(UnclosedRunTest, WithoutItsRecordNoAutosaveIsClaimed)
{
    ProgramRun run(home.path());
    ASSERT_EQ(run.StartShown(), MainState::Outcome::Run);
    const QString record = QDir(run.state.AutosavePath).filePath(QStringLiteral(".quillmark-recovery"));
    ASSERT_TRUE(bydescriptor::Remove(record));
    ASSERT_TRUE(bydescriptor::MakeFolder(QDir(record).filePath(QStringLiteral("in the way"))));
    run.t.prompter.expect("Autosave Error", QStringLiteral("record of unsaved results"), MsgAnswer::No);
    run.TypeResults();
    EXPECT_FALSE(run.state.AutosaveEnabled);
    EXPECT_FALSE(QFileInfo::exists(run.Setting(QStringLiteral("Autosave File"))));
    EXPECT_TRUE(QDir(run.state.AutosavePath).entryList({QStringLiteral("Autosave*.pairs")}, QDir::Files).isEmpty());
    bydescriptor::Remove(record);
}

// The auto-save folder of a crashed run is away at the next start (a stick taken out):
// the start says so, makes no empty folder in its place, and offers the results from the
// home's own copy at once and at each start until they are recovered; with the folder
// back, its file (what the copy holds) is not offered again.
TEST_F(UnclosedRunTest, ACrashedRunsResultsInAFolderAwayAreOfferedFromTheHomesOwnCopy)
{
    const QString stick = QDir(home.path()).filePath(QStringLiteral("stick"));
    const QString away = QDir(home.path()).filePath(QStringLiteral("stick away"));
    QDir().mkpath(stick);
    {
        ProgramRun first(home.path());
        first.program.registry.SetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("Autosave Folder"), stick);
        ASSERT_EQ(first.StartShown(), MainState::Outcome::Run);
    }
    KilledRun();
    ASSERT_TRUE(QFileInfo::exists(QDir(stick).filePath(QStringLiteral("Autosave.pairs"))));
    ASSERT_TRUE(QDir().rename(stick, away));
    {
        ProgramRun next(home.path());
        next.t.prompter.expect("Auto-save Not Reached", stick, MsgAnswer::OK);
        next.t.prompter.expect(kQuestion, QStringLiteral("did not close normally"), MsgAnswer::No);
        ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
        EXPECT_FALSE(next.state.AutosaveEnabled);
        EXPECT_FALSE(QFileInfo::exists(stick));
    }
    {
        ProgramRun stillAway(home.path());
        stillAway.t.prompter.expect("Auto-save Not Reached", stick, MsgAnswer::OK);
        stillAway.t.prompter.expect(kQuestion, QStringLiteral("An earlier run"), MsgAnswer::No);
        ASSERT_EQ(stillAway.StartShown(), MainState::Outcome::Run);
    }
    ASSERT_TRUE(QDir().rename(away, stick));
    ProgramRun back(home.path());
    back.t.prompter.expect(kQuestion, QStringLiteral("An earlier run"), MsgAnswer::Yes);
    ASSERT_EQ(back.StartShown(), MainState::Outcome::Run);
    EXPECT_EQ(back.Lines(), ProgramRun::kRunLines);
    EXPECT_TRUE(back.state.Commands().UnrecoveredAutosaves().isEmpty());
}

// ---- Homes sharing an auto-save folder, and the folder itself changing ----

// The home at root auto-saves to folder from now on.
void UseAutosaveFolder(const QString& root, const QString& folder)
{
    ProgramRun run(root);
    ASSERT_EQ(run.StartShown(), MainState::Outcome::Run);
    run.t.folders.answer(folder);
    run.state.Commands().SetAutosavePath();
    ASSERT_EQ(run.state.AutosavePath, folder);
}

// Two homes under root (two users, or two laptops) that auto-save to one folder there.
struct HomesOnOneFolder {
    explicit HomesOnOneFolder(const QString& root)
        : shared(QDir(root).filePath(QStringLiteral("shared"))), homes{QDir(root).filePath(QStringLiteral("first")),
                                                                       QDir(root).filePath(QStringLiteral("second"))}
    {
        QDir().mkpath(shared);
        for (const QString& home : homes)
            UseAutosaveFolder(home, shared);
    }
    QString shared;
    QString homes[2];
};

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

QStringList FilesIn(const QString& folder, const QString& pattern)
{
    QStringList files;
    for (const QString& name : QDir(folder).entryList({pattern}, QDir::Files))
        files << QDir(folder).filePath(name);
    return files;
}

// Two homes (two users, or two laptops) auto-save to one folder, and a run of the first
// never closes. The second home's start offers that evening as another's: recovering it
// takes a copy and leaves the file; Discard hides it from the second home only. Either
// way the first home's next start offers its evening, from its own copy, kept private.
TEST_F(UnclosedRunTest, EachHomeKeepsItsOwnEveningWhateverAnotherHomeSharingTheFolderAnswers)
{
    for (const MsgAnswer answer : {MsgAnswer::Discard, MsgAnswer::Yes}) {
        SCOPED_TRACE(answer == MsgAnswer::Yes ? "recovered by the other home" : "discarded by the other home");
        ScratchFolder root;
        const QString shared = QDir(root.path()).filePath(QStringLiteral("shared"));
        const QString first = QDir(root.path()).filePath(QStringLiteral("first"));
        const QString second = QDir(root.path()).filePath(QStringLiteral("second"));
        QDir().mkpath(shared);
        UseAutosaveFolder(first, shared);
        UseAutosaveFolder(second, shared);
        KilledRun(false, first);
        const QString copies = FolderMap::UnderRoot(first).path(Folder::Recovery);
        const QStringList copy = FilesIn(copies, QStringLiteral("Autosave copy *.pairs"));
        ASSERT_EQ(copy.size(), 1);
        EXPECT_EQ(ModeOf(copies), 0700u);
        EXPECT_EQ(ModeOf(copy.first()), 0600u);
        {
            ProgramRun other(second);
            other.t.prompter.expect(kQuestion, QStringLiteral("was left by another user of this folder"), answer);
            if (answer == MsgAnswer::Discard)
                other.t.prompter.expect("Discard Auto-save", QStringLiteral("stays as it is for the one who left it"),
                                        MsgAnswer::Yes);
            ASSERT_EQ(other.StartShown(), MainState::Outcome::Run);
            EXPECT_EQ(other.Lines(), answer == MsgAnswer::Yes ? ProgramRun::kRunLines : 0);
            // The file stays in the folder, holding the first home's evening.
            ASSERT_EQ(FilesIn(shared, QStringLiteral("Autosave unrecovered *.pairs")).size(), 1);
            EXPECT_TRUE(FilesIn(shared, QStringLiteral("Autosave discarded *.pairs")).isEmpty());
            if (answer == MsgAnswer::Yes) {
                other.t.prompter.expect("Quillmark Closing Down", MsgAnswer::No);
                ASSERT_TRUE(other.state.QueryClose());
            }
        }
        {
            ProgramRun otherAgain(second);
            ASSERT_EQ(otherAgain.StartShown(), MainState::Outcome::Run);
        }
        ProgramRun own(first);
        own.t.prompter.expect(kQuestion, QStringLiteral("did not close normally"), MsgAnswer::Yes);
        ASSERT_EQ(own.StartShown(), MainState::Outcome::Run);
        EXPECT_EQ(own.Lines(), ProgramRun::kRunLines);
        EXPECT_TRUE(own.state.Commands().UnrecoveredAutosaves().isEmpty());
    }
}

// Two homes auto-save to one folder at once, each typing its evening in rounds and
// ticking in turn, each into its own live auto-save; then both runs die. Whichever home
// starts next is offered its own evening once, as its own and before any of the other's;
// the other's evening is offered once, as another's. Yes restores the home's own results
// exactly.
TEST_F(UnclosedRunTest, TwoHomesTickingInTurnEachGetTheirOwnEveningOnceAndFirst)
{
    rounds = 3;
    const int firstPairs[] = {1, 5};  // with the stride, no pair of one evening is in the other
    std::vector<ResultLines> evenings;
    for (const int firstPair : firstPairs) {
        // The evening as typed, in a home of its own that nothing else touches.
        ScratchFolder apart;
        ProgramRun typed(apart.path());
        ASSERT_EQ(typed.Start(), MainState::Outcome::Run);
        for (int round = 0; round < rounds; ++round)
            typed.TypeResults(firstPair + round * kRoundPairStride);
        evenings.push_back(LinesOfEvent(typed.program.Event()));
        ASSERT_EQ(evenings.back().size(), static_cast<size_t>(rounds * ProgramRun::kRunLines));
    }
    for (const int starting : {0, 1}) {
        SCOPED_TRACE(starting == 0 ? "the first home starts" : "the second home starts");
        ScratchFolder root;
        const HomesOnOneFolder on(root.path());
        const QString& shared = on.shared;
        const QString(&homes)[2] = on.homes;
        {
            QProcess runs[2];
            for (int i = 0; i < 2; ++i)
                StartRun(runs[i], false, homes[i], firstPairs[i]);
            for (int round = 1; round < rounds; ++round)
                for (QProcess& run : runs)
                    NextRound(run);
            // Neither run's tick set the other's live auto-save aside.
            ASSERT_TRUE(FilesIn(shared, QStringLiteral("Autosave unrecovered *.pairs")).isEmpty());
            ASSERT_EQ(FilesIn(shared, QStringLiteral("Autosave*.pairs")).size(), 2);
            for (QProcess& run : runs)
                KillChild(run);
        }
        ProgramRun next(homes[starting]);
        next.t.prompter.expect(kQuestion, QStringLiteral("Quillmark did not close normally. Its auto-save "),
                               MsgAnswer::Yes);
        next.t.prompter.expect(kQuestion, QStringLiteral("was left by another user of this folder"), MsgAnswer::No);
        ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
        EXPECT_EQ(LinesOfEvent(next.program.Event()), evenings[static_cast<size_t>(starting)]);
    }
}

// Two homes on one folder, one of them running: the other's start leaves the running
// one's auto-save where it is (it is that run's, written at its next tick), and offers
// nothing of it; once that run is killed, its own home's start offers its evening.
TEST_F(UnclosedRunTest, AStartLeavesTheLiveAutosaveOfARunOfAnotherHome)
{
    ScratchFolder root;
    const HomesOnOneFolder on(root.path());
    const QString& shared = on.shared;
    const QString(&homes)[2] = on.homes;
    const QString autosave = QDir(shared).filePath(QStringLiteral("Autosave.pairs"));
    {
        QProcess running;
        StartRun(running, false, homes[0]);
        const QByteArray live = FileBytes(autosave);
        ASSERT_FALSE(live.isEmpty());
        {
            ProgramRun other(homes[1]);
            ASSERT_EQ(other.StartShown(), MainState::Outcome::Run);
            EXPECT_TRUE(other.state.Commands().UnrecoveredAutosaves().isEmpty());
        }
        EXPECT_EQ(FileBytes(autosave), live);
        EXPECT_TRUE(FilesIn(shared, QStringLiteral("Autosave unrecovered *.pairs")).isEmpty());
        KillChild(running);
    }
    ProgramRun next(homes[0]);
    next.t.prompter.expect(kQuestion, QStringLiteral("did not close normally"), MsgAnswer::Yes);
    ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
    EXPECT_EQ(next.Lines(), ProgramRun::kRunLines);
}

// Two homes auto-save to one folder at once, ticking in turn. The first run keeps the
// folder's auto-save name; the second, finding it held by a run going now, writes its
// own beside it ("Autosave (2).pairs") for the rest of its run, and Recover Last
// Auto-save reads that one. No tick sets the other's live file aside or writes over it,
// whatever the order. Then the first run dies and its home starts again beside the
// second, still running: it is offered its own evening alone, and takes the folder's
// name again; the second run dies and its home's start offers its own evening first,
// then the first home's crashed one once, and leaves the first home's live file alone.
TEST_F(UnclosedRunTest, TwoHomesRunningAtOnceNeverTouchEachOthersLiveAutosave)
{
    const int together = 3;  // rounds both runs type; the second then types one more
    rounds = together + 1;
    const int firstPairs[] = {1, 5};  // with the stride, no pair of one evening is in the other
    // Each home's evening as typed after each round, in a home of its own.
    std::vector<ResultLines> evenings[2];
    for (int home = 0; home < 2; ++home) {
        ScratchFolder apart;
        ProgramRun typed(apart.path());
        ASSERT_EQ(typed.Start(), MainState::Outcome::Run);
        for (int round = 0; round < rounds; ++round) {
            typed.TypeResults(firstPairs[home] + round * kRoundPairStride);
            evenings[home].push_back(LinesOfEvent(typed.program.Event()));
        }
    }
    ScratchFolder root;
    const HomesOnOneFolder on(root.path());
    const QString files[2] = {QDir(on.shared).filePath(QStringLiteral("Autosave.pairs")),
                              QDir(on.shared).filePath(QStringLiteral("Autosave (2).pairs"))};
    ScratchFolder scratch;
    ProgramRun reader(scratch.path());
    // Each live file holds its own run's evening as typed so far, and nothing was set aside.
    const auto expectOwnFiles = [&](const int(&round)[2]) {
        for (int home = 0; home < 2; ++home) {
            const std::optional<ResultLines> lines = LinesOfFile(reader.program, files[home]);
            ASSERT_TRUE(lines.has_value()) << files[home].toStdString();
            EXPECT_TRUE(*lines == evenings[home].at(static_cast<size_t>(round[home]))) << files[home].toStdString();
        }
    };
    QProcess runs[2];
    for (int home = 0; home < 2; ++home)
        StartRun(runs[home], false, on.homes[home], firstPairs[home]);
    expectOwnFiles({0, 0});
    EXPECT_TRUE(FilesIn(on.shared, QStringLiteral("Autosave unrecovered *.pairs")).isEmpty());
    for (int round = 1; round < together; ++round) {
        for (QProcess& run : runs)
            NextRound(run);
        expectOwnFiles({round, round});
        EXPECT_TRUE(FilesIn(on.shared, QStringLiteral("Autosave unrecovered *.pairs")).isEmpty());
    }
    {
        ProgramRun settings(on.homes[1]);
        EXPECT_EQ(settings.Setting(QStringLiteral("Autosave File")), files[1]);
    }
    KillChild(runs[0]);
    ProgramRun first(on.homes[0]);
    first.t.prompter.expect(kQuestion, QStringLiteral("did not close normally"), MsgAnswer::Yes);
    ASSERT_EQ(first.StartShown(), MainState::Outcome::Run);
    EXPECT_TRUE(LinesOfEvent(first.program.Event()) == evenings[0].at(together - 1));
    first.TypeResults(firstPairs[0] + together * kRoundPairStride);
    NextRound(runs[1]);
    expectOwnFiles({together, together});
    KillChild(runs[1]);
    ProgramRun second(on.homes[1]);
    second.t.prompter.expect(kQuestion, QStringLiteral("did not close normally"), MsgAnswer::Yes);
    second.t.prompter.expect(kQuestion, QStringLiteral("was left by another user of this folder"), MsgAnswer::No);
    ASSERT_EQ(second.StartShown(), MainState::Outcome::Run);
    EXPECT_TRUE(LinesOfEvent(second.program.Event()) == evenings[1].at(together));
    const std::optional<ResultLines> live = LinesOfFile(reader.program, files[0]);
    ASSERT_TRUE(live.has_value());
    EXPECT_TRUE(*live == evenings[0].at(together)) << "the first home's live auto-save";
}

// The store itself never writes over another run's live auto-save, whatever name the
// caller gives it: the write is refused, and the live file stays as its run wrote it.
TEST_F(UnclosedRunTest, TheStoreRefusesToWriteOverTheLiveAutosaveOfAnotherRun)
{
    ScratchFolder root;
    const HomesOnOneFolder on(root.path());
    const QString autosave = QDir(on.shared).filePath(QStringLiteral("Autosave.pairs"));
    QProcess running;
    StartRun(running, false, on.homes[0]);
    const QByteArray live = FileBytes(autosave);
    ASSERT_FALSE(live.isEmpty());
    {
        ProgramRun other(on.homes[1]);
        ASSERT_EQ(other.StartShown(), MainState::Outcome::Run);
        RecoveryStore& store = *other.program.recovery;
        EXPECT_EQ(store.OwnAutosave(autosave), QDir(on.shared).filePath(QStringLiteral("Autosave (2).pairs")));
        AtomicFileStore files;
        RecoveryStore::Contents contents;
        contents.results = 1;
        contents.unsaved = true;
        EXPECT_THROW(store.WriteAutosave(autosave, "another evening", contents, files, other.t.clock.now()), Error);
    }
    EXPECT_EQ(FileBytes(autosave), live);
    EXPECT_TRUE(FilesIn(on.shared, QStringLiteral("Autosave unrecovered *.pairs")).isEmpty());
    KillChild(running);
}

// The auto-save folder is a stick; a run never closes; the stick is pulled, a folder is
// made at its path (Set Auto-save Path says what that does), a second evening is
// auto-saved there and that run never closes either; the stick goes back over the
// folder made. The start says the folder is another, and offers both evenings whole.
TEST_F(UnclosedRunTest, AStickPulledAndAFolderMadeAtItsPathLosesNeitherEvening)
{
    const QString stick = QDir(home.path()).filePath(QStringLiteral("stick"));
    const QString away = QDir(home.path()).filePath(QStringLiteral("stick away"));
    const QString made = QDir(home.path()).filePath(QStringLiteral("made"));
    QDir().mkpath(stick);
    UseAutosaveFolder(home.path(), stick);
    KilledRun();
    ASSERT_TRUE(QDir().rename(stick, away));
    {
        ProgramRun next(home.path());
        next.t.prompter.expect("Auto-save Not Reached", stick, MsgAnswer::OK);
        next.t.prompter.expect(kQuestion, QStringLiteral("did not close normally"), MsgAnswer::No);
        ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
        next.t.folders.answer(stick);
        next.t.prompter.expect("Auto-save Folder Away",
                               QStringLiteral("The folder %1 was on a disc that is not there now: results kept there "
                                              "are offered when it is back. Auto-save to %1 instead?")
                                   .arg(stick),
                               MsgAnswer::Yes);
        next.state.Commands().SetAutosavePath();
        EXPECT_TRUE(QFileInfo(stick).isDir());
        EXPECT_TRUE(next.state.AutosaveEnabled);
    }
    KilledRun(false, QString(), 21);
    ASSERT_TRUE(QDir().rename(stick, made));
    ASSERT_TRUE(QDir().rename(away, stick));
    ProgramRun back(home.path());
    back.t.prompter.expect("Auto-save Folder Changed", stick, MsgAnswer::OK);
    back.t.prompter.expect(kQuestion, QStringLiteral("did not close normally"), MsgAnswer::No);
    back.t.prompter.expect(kQuestion, QStringLiteral("An earlier run"), MsgAnswer::No);
    ASSERT_EQ(back.StartShown(), MainState::Outcome::Run);
    std::vector<ResultLines> evenings;
    for (const QString& file : back.state.Commands().UnrecoveredAutosaves()) {
        const std::optional<ResultLines> lines = LinesOfFile(back.program, file);
        ASSERT_TRUE(lines.has_value()) << file.toStdString();
        EXPECT_EQ(lines->size(), static_cast<size_t>(ProgramRun::kRunLines)) << file.toStdString();
        evenings.push_back(*lines);
    }
    ASSERT_EQ(evenings.size(), 2u);
    EXPECT_NE(evenings.front(), evenings.back());
}

// The stick is pulled while a run goes: the auto-save fails and says the home's own copy
// goes on, and it does, holding every result typed after the failure.
TEST_F(UnclosedRunTest, APulledStickStopsTheAutosaveButNotTheHomesOwnCopy)
{
    const QString stick = QDir(home.path()).filePath(QStringLiteral("stick"));
    QDir().mkpath(stick);
    UseAutosaveFolder(home.path(), stick);
    ProgramRun run(home.path());
    ASSERT_EQ(run.StartShown(), MainState::Outcome::Run);
    run.TypeResults();
    ASSERT_TRUE(QDir().rename(stick, stick + QStringLiteral(" away")));
    run.t.prompter.expect("Autosave Error", QStringLiteral("goes on keeping its own copy"), MsgAnswer::No);
    run.TypeResults(ProgramRun::kRunBoards + 1);
    EXPECT_FALSE(run.state.AutosaveEnabled);
    StoreResultLine(run.program.Event(), 1, 30, 40, 100);
    run.state.SetFileChanged();
    run.state.Commands().TimerTick();
    const QStringList copy =
        FilesIn(FolderMap::UnderRoot(home.path()).path(Folder::Recovery), QStringLiteral("Autosave copy *.pairs"));
    ASSERT_EQ(copy.size(), 1);
    const std::optional<ResultLines> kept = LinesOfFile(run.program, copy.first());
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, LinesOfEvent(run.program.Event()));
}

// The home's copies folder cannot be written for a while (its disc full or read-only)
// while the auto-save folder takes each tick: a file stands at the folder's path.
class CopiesFolderFails {
public:
    explicit CopiesFolderFails(const QString& home)
        : copies_(FolderMap::UnderRoot(home).path(Folder::Recovery)), away_(copies_ + QStringLiteral(" away"))
    {
        EXPECT_TRUE(QDir().rename(copies_, away_));
        WriteTextFile(copies_, "not a folder");
    }
    ~CopiesFolderFails()
    {
        EXPECT_TRUE(QFile::remove(copies_));
        EXPECT_TRUE(QDir().rename(away_, copies_));
    }
    CopiesFolderFails(const CopiesFolderFails&) = delete;
    CopiesFolderFails& operator=(const CopiesFolderFails&) = delete;

private:
    QString copies_;
    QString away_;
};

// A copy that could not be written is said at the first tick it fails, and again only
// after one was written; the auto-save goes on each tick.
TEST_F(UnclosedRunTest, ACopyThatCannotBeWrittenIsSaidOnceForEachRunOfFailures)
{
    const QString copies = FolderMap::UnderRoot(home.path()).path(Folder::Recovery);
    ProgramRun run(home.path());
    ASSERT_EQ(run.StartShown(), MainState::Outcome::Run);
    run.TypeResults();
    const QString autosave = run.Setting(QStringLiteral("Autosave File"));
    int firstPair = 1;
    const auto tick = [&] { run.TypeResults(firstPair += kRoundPairStride); };
    const QString said =
        QStringLiteral("Quillmark could not keep its own copy of the results in ") + copies + QStringLiteral(": ");
    {
        CopiesFolderFails fails(home.path());
        run.t.prompter.expect("Autosave Error", said, MsgAnswer::OK);
        tick();
        run.t.prompter.verifyDone();
        EXPECT_TRUE(run.t.prompter.last().text.endsWith(QStringLiteral(". They are still auto-saved in ") + autosave
                                                        + QLatin1Char('.')))
            << run.t.prompter.last().text.toStdString();
        tick();  // the same run of failures: not said again
    }
    tick();
    {
        CopiesFolderFails fails(home.path());
        run.t.prompter.expect("Autosave Error", said, MsgAnswer::OK);
        tick();
    }
    EXPECT_TRUE(run.state.AutosaveEnabled);
    const std::optional<ResultLines> saved = LinesOfFile(run.program, autosave);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, LinesOfEvent(run.program.Event()));
}

// The copies folder fails for a tick while the auto-save folder takes the newer results,
// and the run is killed: the start offers the newer results, not the copy left from the
// tick before (nor sets their file aside as its twin), and a save of them loses no line.
TEST_F(UnclosedRunTest, ACopyThatCouldNotBeWrittenIsNeverTakenForTheEvening)
{
    rounds = 2;
    const QString copies = FolderMap::UnderRoot(home.path()).path(Folder::Recovery);
    {
        QProcess child;
        StartRun(child);
        ASSERT_EQ(FilesIn(copies, QStringLiteral("Autosave copy *.pairs")).size(), 1);
        {
            CopiesFolderFails fails(home.path());
            NextRound(child);
        }
        KillChild(child);
    }
    ProgramRun next(home.path());
    next.t.prompter.expect(kQuestion, QStringLiteral("did not close normally"), MsgAnswer::Yes);
    ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
    EXPECT_EQ(next.Lines(), 2 * ProgramRun::kRunLines);
    EXPECT_TRUE(next.state.Commands().UnrecoveredAutosaves().isEmpty());
    const QString saved = QDir(home.path()).filePath(QStringLiteral("evening.prs"));
    next.SaveAs(saved);
    const std::optional<ResultLines> lines = LinesOfFile(next.program, saved);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(lines->size(), static_cast<size_t>(2 * ProgramRun::kRunLines));
}

// A home restored from a backup (or copied to a new disc) whose last run closed after an
// auto-save and a save: the auto-save holds the bytes the record knows clean, under a new
// inode and time, and is not offered.
TEST_F(UnclosedRunTest, ARestoredHomeDoesNotOfferItsCleanAutosave)
{
    {
        ProgramRun run(home.path());
        ASSERT_EQ(run.StartShown(), MainState::Outcome::Run);
        run.TypeResults();
        run.SaveAs(QDir(home.path()).filePath(QStringLiteral("evening.prs")));
        ASSERT_FALSE(run.state.ResultsChangedSinceSave);
    }
    const QString autosave = QDir(FolderMap::UnderRoot(home.path()).path(Folder::BridgeDocuments))
                                 .filePath(QStringLiteral("Autosave.pairs"));
    const QByteArray bytes = FileBytes(autosave);
    ASSERT_FALSE(bytes.isEmpty());
    WriteTextFile(autosave + QStringLiteral(".restored"), bytes);
    ASSERT_TRUE(bydescriptor::Rename(autosave + QStringLiteral(".restored"), autosave));
    ProgramRun restored(home.path());
    ASSERT_EQ(restored.StartShown(), MainState::Outcome::Run);
    EXPECT_TRUE(restored.state.Commands().UnrecoveredAutosaves().isEmpty());
}

// An auto-save folder a run used, away at a later start after that run closed: the start
// does not make it anew (the real one, back, would be hidden under it), says so, and
// auto-save is off. A folder set but never used is made as it always was.
TEST_F(UnclosedRunTest, AUsedAutosaveFolderAwayAtAStartIsNotMadeAnew)
{
    const QString stick = QDir(home.path()).filePath(QStringLiteral("stick"));
    const QString away = QDir(home.path()).filePath(QStringLiteral("stick away"));
    const QString neverUsed = QDir(home.path()).filePath(QStringLiteral("new/auto-save"));
    QDir().mkpath(stick);
    {
        ProgramRun first(home.path());
        first.program.registry.SetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("Autosave Folder"), stick);
        ASSERT_EQ(first.StartShown(), MainState::Outcome::Run);
        EXPECT_TRUE(first.state.AutosaveEnabled);
    }
    ASSERT_TRUE(QDir().rename(stick, away));
    {
        ProgramRun next(home.path());
        next.t.prompter.expect("Auto-save Not Reached", stick, MsgAnswer::OK);
        ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
        EXPECT_FALSE(next.state.AutosaveEnabled);
        EXPECT_FALSE(QFileInfo::exists(stick));
    }
    ProgramRun other(home.path());
    other.program.registry.SetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("Autosave Folder"), neverUsed);
    ASSERT_EQ(other.StartShown(), MainState::Outcome::Run);
    EXPECT_TRUE(other.state.AutosaveEnabled);
    EXPECT_TRUE(QFileInfo(neverUsed).isDir());
}

// File > Open of the run's own auto-save reads it as a recovery: the event does not
// take the auto-save as its file, so the ticks go on writing it. Save As onto it is
// refused with the reason.
TEST_F(UnclosedRunTest, TheRunsOwnAutosaveIsNeverTheEventsFile)
{
    ProgramRun run(home.path());
    ASSERT_EQ(run.StartShown(), MainState::Outcome::Run);
    run.TypeResults();
    const QString autosave = run.Setting(QStringLiteral("Autosave File"));
    ASSERT_TRUE(QFileInfo::exists(autosave));
    MainFileCommands& files = run.state.Commands();
    run.t.prompter.expect("Results already exist", MsgAnswer::Yes);
    EXPECT_TRUE(files.OpenResultsFile(autosave));
    EXPECT_FALSE(run.state.HasResultsFileName && run.state.ResultsFileName == autosave);
    EXPECT_TRUE(run.state.ResultsChangedSinceSave);
    run.TypeResults(ProgramRun::kRunBoards + 1);
    EXPECT_TRUE(run.state.AutosaveEnabled);
    EXPECT_FALSE(run.state.ResultsChangedSinceAutosave) << "the tick wrote the auto-save";
    run.t.files.answer(autosave);
    run.t.prompter.expect("Save Failed", QStringLiteral("is an auto-save"), MsgAnswer::OK);
    const QByteArray before = FileBytes(autosave);
    files.SaveAs();
    EXPECT_EQ(FileBytes(autosave), before);
    EXPECT_TRUE(run.state.ResultsChangedSinceSave);
}

// An auto-save the record does not know to be clean (the record lost, or a file put
// there while the run goes) is set aside and offered: at the start, or before a tick
// writes its own there; once, beside the home's own copy holding the same.
TEST_F(UnclosedRunTest, AnAutosaveTheRecordDoesNotKnowIsSetAsideBeforeItIsWrittenOver)
{
    for (const bool whileRunning : {false, true}) {
        SCOPED_TRACE(whileRunning ? "put there while the run goes" : "the record lost");
        ScratchFolder root;
        KilledRun(false, root.path());
        const QString folder = FolderMap::UnderRoot(root.path()).path(Folder::BridgeDocuments);
        const QString autosave = QDir(folder).filePath(QStringLiteral("Autosave.pairs"));
        ASSERT_TRUE(bydescriptor::Remove(QDir(folder).filePath(QStringLiteral(".quillmark-recovery"))));
        const QByteArray crashed = FileBytes(autosave);
        ASSERT_FALSE(crashed.isEmpty());
        if (whileRunning)
            ASSERT_TRUE(bydescriptor::Rename(autosave, QDir(root.path()).filePath(QStringLiteral("copy.pairs"))));
        ProgramRun next(root.path());
        // The home's own copy, which no record names now, is offered at the start either way.
        next.t.prompter.expect(kQuestion, MsgAnswer::No);
        ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
        if (whileRunning)
            ASSERT_TRUE(bydescriptor::Rename(QDir(root.path()).filePath(QStringLiteral("copy.pairs")), autosave));
        StoreResultLine(next.program.Event(), 1, 30, 40, 100);
        next.state.SetFileChanged();
        next.state.Commands().TimerTick();
        EXPECT_FALSE(next.state.ResultsChangedSinceAutosave);
        const QStringList offered = next.state.Commands().UnrecoveredAutosaves();
        ASSERT_EQ(offered.size(), 1);
        EXPECT_EQ(FileBytes(offered.first()), crashed);
    }
}

// After a save, a start that names the auto-save (from the file manager, directly or
// through a link to its folder), a tick and a crash: the results the director saved are
// not offered as unsaved at the next start.
TEST_F(UnclosedRunTest, AStartNamingASavedAutosaveThenACrashOffersNothingSaved)
{
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "through a link" : "directly");
        ScratchFolder root;
        const QString documents = FolderMap::UnderRoot(root.path()).path(Folder::BridgeDocuments);
        {
            ProgramRun run(root.path());
            ASSERT_EQ(run.StartShown(), MainState::Outcome::Run);
            run.TypeResults();
            run.SaveAs(QDir(root.path()).filePath(QStringLiteral("evening.prs")));
            ASSERT_FALSE(run.state.ResultsChangedSinceSave);
        }
        const QString link = QDir(root.path()).filePath(QStringLiteral("documents link"));
        ASSERT_TRUE(QFile::link(documents, link));
        names = QDir(throughLink ? link : documents).filePath(QStringLiteral("Autosave.pairs"));
        KilledRun(false, root.path());
        ProgramRun next(root.path());
        ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
        EXPECT_TRUE(next.state.Commands().UnrecoveredAutosaves().isEmpty());
    }
}

// Every copy in the home's own copies folder is the home's: one no record names (the
// record unreadable, the auto-save gone) is offered at the next start, and one the record
// names that is gone is named at the start, which offers the auto-save.
TEST_F(UnclosedRunTest, EveryCopyInTheHomesCopiesFolderIsOfferedOrMissedAloud)
{
    const struct {
        const char* what;
        bool recordLost;  // the record unreadable and the auto-save gone
        bool copyGone;
    } cases[] = {
        {"no record names the copy", true, false},
        {"the copy the record names is gone", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder root;
        KilledRun(false, root.path());
        const QString folder = FolderMap::UnderRoot(root.path()).path(Folder::BridgeDocuments);
        const QStringList copies =
            FilesIn(FolderMap::UnderRoot(root.path()).path(Folder::Recovery), QStringLiteral("Autosave copy *.pairs"));
        ASSERT_EQ(copies.size(), 1);
        if (c.recordLost) {
            ASSERT_TRUE(bydescriptor::Write(QDir(folder).filePath(QStringLiteral(".quillmark-recovery")), "{ unread"));
            ASSERT_TRUE(bydescriptor::Remove(QDir(folder).filePath(QStringLiteral("Autosave.pairs"))));
        }
        if (c.copyGone)
            ASSERT_TRUE(bydescriptor::Remove(copies.first()));
        ProgramRun next(root.path());
        if (c.copyGone)
            next.t.prompter.expect("Results Copy Missing", copies.first(), MsgAnswer::OK);
        next.t.prompter.expect(kQuestion, MsgAnswer::Yes);
        ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
        EXPECT_EQ(next.Lines(), ProgramRun::kRunLines);
        EXPECT_TRUE(next.state.Commands().UnrecoveredAutosaves().isEmpty());
    }
}

// After the clock went back, the run that just crashed is still offered first and
// worded as the last run, before a file kept earlier that looks newer; the earlier one's
// question reads as a sentence.
TEST_F(UnclosedRunTest, TheLastRunIsOfferedFirstWhateverTheClockSaid)
{
    KilledRun();
    {
        ProgramRun next(home.path());
        next.t.prompter.expect(kQuestion, QStringLiteral("did not close normally"), MsgAnswer::No);
        ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
    }
    // The clock was a day ahead when the first evening was written, and has been put
    // right since.
    const QString record =
        QDir(FolderMap::UnderRoot(home.path()).path(Folder::BridgeDocuments)).filePath(".quillmark-recovery");
    QJsonObject written = QJsonDocument::fromJson(FileBytes(record)).object();
    QJsonArray kept = written.value("kept").toArray();
    ASSERT_EQ(kept.size(), 1);
    QJsonObject first = kept.at(0).toObject();
    first.insert("saved", QDateTime::currentDateTime().addDays(1).toString(Qt::ISODate));
    kept.replace(0, first);
    written.insert("kept", kept);
    WriteTextFile(record, QJsonDocument(written).toJson());
    KilledRun(false, QString(), 21);
    ProgramRun later(home.path());
    later.t.prompter.expect(kQuestion, QStringLiteral("Quillmark did not close normally. Its auto-save of "),
                            MsgAnswer::No);
    later.t.prompter.expect(kQuestion, QStringLiteral("(24 results). It holds results that were not saved"),
                            MsgAnswer::No);
    ASSERT_EQ(later.StartShown(), MainState::Outcome::Run);
}

// A tick killed inside its write, where the writer names its temporary beside the
// auto-save (another file system, an older writer): the next start offers the temporary
// when the reader takes it whole and the killed run was writing results no saved file
// holds, and removes it otherwise.
TEST_F(UnclosedRunTest, AWritesTemporaryLeftByAKilledTickIsOfferedWhenWholeAndRemovedOtherwise)
{
    // What the killed tick was writing: the evening, and four more results a board.
    ScratchFolder scratch;
    QByteArray later;
    {
        ProgramRun writer(scratch.path());
        ASSERT_EQ(writer.Start(), MainState::Outcome::Run);
        writer.TypeResults();
        writer.TypeResults(5);
        const QString file = QDir(scratch.path()).filePath(QStringLiteral("later.prs"));
        writer.SaveAs(file);
        later = FileBytes(file);
        ASSERT_FALSE(later.isEmpty());
    }
    const struct {
        const char* what;
        bool saved;  // the killed run had saved what it typed
        bool whole;
        bool copy;      // the temporary is the home's copy's, not the auto-save folder's
        int recovered;  // the lines the start's offer brings back
    } cases[] = {
        {"whole, newer than the auto-save", false, true, false, 2 * ProgramRun::kRunLines},
        {"cut short", false, false, false, ProgramRun::kRunLines},
        {"whole, of a run that had saved", true, true, false, 0},
        {"the copy's, whole, newer than the copy", false, true, true, 2 * ProgramRun::kRunLines},
        {"the copy's, cut short", false, false, true, ProgramRun::kRunLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder root;
        KilledRun(c.saved, root.path());
        QString target = QDir(FolderMap::UnderRoot(root.path()).path(Folder::BridgeDocuments))
                             .filePath(QStringLiteral("Autosave.pairs"));
        if (c.copy) {
            const QStringList copies = FilesIn(FolderMap::UnderRoot(root.path()).path(Folder::Recovery),
                                               QStringLiteral("Autosave copy *.pairs"));
            ASSERT_EQ(copies.size(), 1);
            target = copies.first();
        }
        // Named as the writer names the temporaries it makes.
        const QString temporary =
            QDir(QFileInfo(target).absolutePath())
                .filePath(QFile::decodeName(TemporaryNameBeside(QFile::encodeName(QFileInfo(target).fileName()))));
        ASSERT_TRUE(bydescriptor::Write(temporary, c.whole ? later : later.left(later.size() / 2),
                                        QFileInfo(target).lastModified().addSecs(60)));
        ProgramRun next(root.path());
        if (c.recovered > 0)
            next.t.prompter.expect(kQuestion, MsgAnswer::Yes);
        ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
        EXPECT_FALSE(QFileInfo::exists(temporary));
        EXPECT_EQ(next.Lines(), c.recovered);
        EXPECT_TRUE(next.state.Commands().UnrecoveredAutosaves().isEmpty());
    }
}

// The start's offer on the real box, driven by keys, one start after another over one
// kept file: Esc and the close box keep it to be offered again, as No does, and so does
// Esc at Discard's confirmation; Discard confirmed by Y discards it, and the next start
// offers nothing.
TEST_F(UnclosedRunTest, AStartsOfferDrivenByKeysKeepsOrDiscardsTheKeptFile)
{
    enum class Key { Escape, CloseBox, Discard };
    const struct {
        const char* what;
        Key key;
        bool confirm;
    } starts[] = {
        {"Esc", Key::Escape, false},
        {"the close box", Key::CloseBox, false},
        {"Discard, then Esc", Key::Discard, false},
        {"Discard, then Y", Key::Discard, true},
    };
    KilledRun();
    const QDir folder(FolderMap::UnderRoot(home.path()).path(Folder::BridgeDocuments));
    for (const auto& c : starts) {
        SCOPED_TRACE(c.what);
        ProgramRun next(home.path());
        next.t.prompter.whileShown = [&](const Message& m) {
            bool pressed = false;
            QTimer driver;
            driver.setInterval(10);
            QObject::connect(&driver, &QTimer::timeout, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || pressed)
                    return;
                pressed = true;
                if (m.title != QLatin1String(kQuestion)) {
                    QTest::keyClick(box, c.confirm ? Qt::Key_Y : Qt::Key_Escape);
                } else if (c.key == Key::Discard) {
                    QAbstractButton* discard = box->button(QMessageBox::Discard);
                    ASSERT_NE(discard, nullptr);
                    discard->setFocus();
                    QTest::keyClick(discard, Qt::Key_Space);
                } else if (c.key == Key::Escape) {
                    QTest::keyClick(box, Qt::Key_Escape);
                } else {
                    box->close();
                }
            });
            driver.start();
            const MsgAnswer answer = QtPrompter().ask(m);
            driver.stop();
            next.t.prompter.expect(m.title, answer);
        };
        ASSERT_EQ(next.StartShown(), MainState::Outcome::Run);
        EXPECT_TRUE(next.program.Event().result.IsEmpty(true));
        ASSERT_EQ(next.t.prompter.asked().size(), c.key == Key::Discard ? 2U : 1U) << "offered once a start";
        EXPECT_EQ(folder.entryList({QStringLiteral("Autosave discarded *.pairs")}, QDir::Files).size(),
                  c.confirm ? 1 : 0);
    }
    ProgramRun after(home.path());
    ASSERT_EQ(after.StartShown(), MainState::Outcome::Run);
    EXPECT_TRUE(after.t.prompter.asked().empty());
}

TEST(SettingsFolderTest, AStartThatCannotWriteItsSettingsFolderSaysSoOnce)
{
    ScratchFolder home;
    // A file where the settings folder belongs: nothing can be written there.
    WriteTextFile(FolderMap::UnderRoot(home.path()).path(Folder::UserConfig), "not a folder");
    ProgramRun run(home.path());
    run.t.prompter.expect("Settings Not Kept", QStringLiteral("will not be kept"), MsgAnswer::OK);
    ASSERT_EQ(run.StartShown(), MainState::Outcome::Run);
    run.state.AfterShown();
    EXPECT_EQ(run.t.prompter.asked().size(), 1u);
    // The run still holds the home: a second start is refused.
    ProgramRun second(home.path());
    second.t.prompter.expect("Quillmark Already Running", MsgAnswer::OK);
    EXPECT_EQ(second.Start(), MainState::Outcome::Close);
}

// ---- The run lock and its record ----

TEST(RecoveryStoreTest, TheRecordNamesItsRunAndNoLaterProcessGivenTheSameId)
{
    const RecoveryStore::Holder me = RecoveryStore::ThisProcess(QDateTime::currentDateTime());
    EXPECT_TRUE(RecoveryStore::StillRunning(me));
    const struct {
        const char* what;
        RecoveryStore::Holder holder;
    } others[] = {
        {"another boot", {me.pid, QStringLiteral("00000000-0000-0000-0000-000000000000"), me.startTicks, {}}},
        {"another start", {me.pid, me.bootId, me.startTicks + QLatin1Char('0'), {}}},
        {"no process", {0, me.bootId, me.startTicks, {}}},
        {"no start recorded", {me.pid, me.bootId, QString(), {}}},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.what);
        EXPECT_FALSE(RecoveryStore::StillRunning(other.holder));
    }
}

// A run killed a moment ago whose process is not reaped yet (a zombie) is not running.
TEST(RecoveryStoreTest, AProcessThatHasEndedButIsNotReapedIsNotARun)
{
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
        ::_exit(0);
    // Field 3 of its stat line is Z once it has ended; field 22 its start.
    QList<QByteArray> fields;
    for (;;) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
        const QByteArray text = stat.readAll();
        fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.value(0) == "Z")
            break;
        QThread::yieldCurrentThread();
    }
    const RecoveryStore::Holder me = RecoveryStore::ThisProcess(QDateTime::currentDateTime());
    const RecoveryStore::Holder zombie{pid, me.bootId, QString::fromLatin1(fields.value(19)), {}};
    EXPECT_FALSE(RecoveryStore::StillRunning(zombie));
    ::waitpid(pid, nullptr, 0);
}

TEST(RecoveryStoreTest, ARecordLeftOpenNamesARunThatNeverClosedWhoeverHasItsIdNow)
{
    ScratchFolder home;
    SettingsStore settings;
    Registry registry{FolderMap::UnderRoot(home.path()), settings};
    const QString config = QDir(home.path()).filePath(QStringLiteral("config"));
    const QString records = QDir(home.path()).filePath(QStringLiteral("records"));
    const QDateTime now(QDate(2012, 3, 5), QTime(19, 30));
    {
        RecoveryStore first(registry, config, records);
        ASSERT_EQ(first.Open(now), RecoveryStore::Start::Fresh);
        RecoveryStore second(registry, config, records);
        EXPECT_EQ(second.Open(now), RecoveryStore::Start::Refused);
        EXPECT_EQ(second.Other().pid, static_cast<qint64>(::getpid()));
        EXPECT_EQ(second.Other().started, now);
    }
    // Closed normally: the next start is a fresh one.
    {
        RecoveryStore next(registry, config, records);
        EXPECT_EQ(next.Open(now), RecoveryStore::Start::Fresh);
    }
    // A record of this very process id, but of a process started at another time.
    const RecoveryStore::Holder me = RecoveryStore::ThisProcess(now);
    WriteTextFile(QDir(records).filePath(QStringLiteral(".quillmark-recovery")),
                  QStringLiteral(R"({"run":{"pid":%1,"boot":"%2","start":"1"}})").arg(me.pid).arg(me.bootId).toUtf8());
    RecoveryStore after(registry, config, records);
    EXPECT_EQ(after.Open(now), RecoveryStore::Start::AfterCrash);
}

// ---- The club database held by another program ----

// The child's side: another program's long update of the club database.
TEST(ClubDatabaseHolderChild, HoldsTheWriteLockUntilKilled)
{
    const QString file = qEnvironmentVariable(kHeldClubDatabaseVariable);
    if (file.isEmpty())
        GTEST_SKIP() << "run only as the child of the tests below";
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
    db.setDatabaseName(file);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO member(first, last) VALUES('Ivy', 'Import')")));
    std::printf("locked\n");
    WaitToBeKilled();
}

class BusyClubDatabaseTest : public ::testing::Test {
protected:
    void HoldDatabase(QProcess& holder)
    {
        HoldClubDatabase(holder, run.program.membership->DatabaseFileName(), home.path());
    }
    QString PathOf(const char* name) const { return QDir(home.path()).filePath(QString::fromLatin1(name)); }

    ScratchFolder home;
    ProgramRun run{home.path(), true};
};

TEST_F(BusyClubDatabaseTest, TheSaveIsWrittenBeforeThePostingsConfirmationIsShown)
{
    ASSERT_EQ(run.Start(), MainState::Outcome::Run);
    ASSERT_TRUE(run.program.membership->DatabaseMode());
    run.TypeResults();
    run.program.Event().competition.SetName(QStringLiteral("Tuesday Pairs"));
    const QString file = PathOf("evening.prs");
    // Killed while the box stands, the next start finds the results in their file.
    run.t.prompter.whileShown = [&](const Message&) {
        EXPECT_TRUE(QFileInfo(file).isFile());
        EXPECT_FALSE(run.program.recovery->HoldsUnsaved());
    };
    run.t.prompter.expect("Database Updated", MsgAnswer::OK);
    run.SaveAs(file);
    EXPECT_FALSE(run.state.ResultsChangedSinceSave);
}

TEST_F(BusyClubDatabaseTest, SaveAndAutosaveNeverWaitOnAnotherProgramsUpdate)
{
    ASSERT_EQ(run.Start(), MainState::Outcome::Run);
    run.program.membership->SetClubName(QStringLiteral("Evenwood BC"));
    run.TypeResults();
    run.program.Event().competition.SetName(QStringLiteral("Tuesday Pairs"));
    QProcess holder;
    HoldDatabase(holder);

    // Cancel at the posting's box: no posting, and the file is written.
    const QString file = PathOf("evening.prs");
    run.t.prompter.expect(kClubDatabaseBusyTitle, MsgAnswer::Cancel);
    run.SaveAs(file);
    EXPECT_TRUE(run.state.HasResultsFileName);
    EXPECT_FALSE(run.state.ResultsChangedSinceSave);
    EXPECT_TRUE(FileBytes(file).contains("Evenwood BC")) << "the club's name as read before";

    // The tick asks nothing, auto-saves and stays on.
    StoreResultLine(run.program.Event(), 1, 5, 15, 100);
    run.state.SetFileChanged();
    run.state.Commands().TimerTick();
    EXPECT_TRUE(run.state.AutosaveEnabled);
    EXPECT_FALSE(run.state.ResultsChangedSinceAutosave);
    EXPECT_TRUE(FileBytes(run.state.Commands().AutosaveFilePath()).contains("Evenwood BC"));
    KillChild(holder);
}

}  // namespace
}  // namespace qm
