// The main window while another process holds the club database: what the program
// has not read from it is never taken to be empty. A results file opened meanwhile
// opens, keeps the club it names when saved, and has its club checked once the
// database is free; every busy box says what Cancel gives up.

#include "ChildRuns.h"
#include "MainFixture.h"

#include "program/files/EventModel.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/names/Membership.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>

namespace qm {
namespace {

// The club's name as a results file records it: a 16-bit length after the signature,
// the version and the number of sessions, then the text in the file's code page.
QByteArray FiledClub(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable>";
    const QByteArray bytes = f.readAll();
    if (bytes.size() < 17)
        return "<short>";
    const int length = static_cast<quint8>(bytes[15]) | static_cast<quint8>(bytes[16]) << 8;
    return bytes.mid(17, length);
}

// One run of the program in its window over a home that outlives it, with the club
// database start-up opens there.
struct WindowRun {
    explicit WindowRun(const QString& root) : t(root) { t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(19, 30))); }
    ~WindowRun()
    {
        t.prompter.verifyDone();
        t.files.verifyDone();
    }
    bool Start(const QStringList& arguments = {})
    {
        const bool started = window.StartUp(arguments);
        if (started)
            window.show();
        return started;
    }
    void Trigger(const char* item)
    {
        QAction* action = window.action(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
    EventModel& Event() { return program.Event(); }

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    // Start-up makes the club database's gateway, not the fake's.
    bool realClub = (program.membership.reset(), true);
    MainWindow window{t.ui, program};
};

const QString kClub = QStringLiteral("Hill Caf\u00e9 BC");
const QByteArray kClubBytes = QByteArrayLiteral("Hill Caf\xe9 BC");

class BusyClubDatabaseWindowTest : public ::testing::Test {
protected:
    // An earlier run, the club database free: the club named, Ann Lee and Bob Ray
    // members, and the evening saved with them as pair 1.
    BusyClubDatabaseWindowTest()
    {
        WindowRun run(home.path());
        EXPECT_TRUE(run.Start());
        Membership& members = *run.program.membership;
        EXPECT_TRUE(members.DatabaseMode());
        members.SetClubName(kClub);
        const qint32 ann = members.AddNewMember(QStringLiteral("Ann"), QString(), QStringLiteral("Lee"), -1);
        const qint32 bob = members.AddNewMember(QStringLiteral("Bob"), QString(), QStringLiteral("Ray"), -1);
        databaseFile = members.DatabaseFileName();
        CompetitorPtr pair = run.Event().result.MakeSureCompetitorExists(1, false);
        pair->CompetitorName(QStringLiteral("Ann Lee & Bob Ray"));
        pair->SetPlayer1ID(ann);
        pair->SetPlayer2ID(bob);
        TypeResults(run);
        run.Event().competition.SetName(QStringLiteral("Tuesday Pairs"));
        run.t.files.answer(evening);
        run.t.prompter.expect(QStringLiteral("Database Updated"), MsgAnswer::OK);
        run.Trigger("mnuSaveAs");
        EXPECT_EQ(FiledClub(evening), kClubBytes);
    }

    // The evening's results: four on each board, each played more than once, so that
    // a save posts them.
    static void TypeResults(WindowRun& run)
    {
        for (int board = 1; board <= 6; ++board)
            for (int pair = 1; pair <= 4; ++pair)
                StoreResultLine(run.Event(), board, pair, 10 + pair, static_cast<qint16>(50 * pair));
        run.window.state().SetFileChanged();
    }

    static void BusyBox(WindowRun& run, const char* cancelGivesUp)
    {
        run.t.prompter.expect(kClubDatabaseBusyTitle,
                              QStringLiteral("Click Retry to try again, or Cancel to ") + QLatin1String(cancelGivesUp),
                              MsgAnswer::Cancel);
    }

    ScratchFolder home;
    QString databaseFile;
    const QString evening = QDir(home.path()).filePath(QStringLiteral("evening.prs"));
};

const char* const kOpenNow =
    "open the file now: its club and membership numbers are checked once the club database "
    "is free.";

// Held through start-up (with the file named), the save and File > Open: the file opens
// each time, the save keeps the club the file named byte for byte, and the club check
// runs once the database is free.
TEST_F(BusyClubDatabaseWindowTest, AFileOpenedWhileTheDatabaseIsHeldKeepsItsClubAndIsCheckedLater)
{
    QProcess holder;
    HoldClubDatabase(holder, databaseFile, home.path());
    WindowRun run(home.path());
    BusyBox(run, kOpenNow);
    ASSERT_TRUE(run.Start({evening}));
    EXPECT_EQ(run.window.state().ResultsFileName, evening);
    ASSERT_TRUE(run.Event().clubCheck);
    CompetitorPtr pair = run.Event().result.GetCompetitor(1, false);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->Player1Name, QStringLiteral("Ann Lee"));
    EXPECT_GE(pair->Player1ID(), 0) << "the file's numbers are kept";

    run.window.state().SetFileChanged();
    BusyBox(run, "save the results file without posting the results to the club database.");
    run.Trigger("mnuSave");
    EXPECT_FALSE(run.window.state().ResultsChangedSinceSave);
    EXPECT_EQ(FiledClub(evening), kClubBytes);

    run.t.files.answer(evening);
    run.t.prompter.expect(QStringLiteral("Results already exist"), MsgAnswer::Yes);
    BusyBox(run, kOpenNow);
    run.Trigger("mnuOpen");
    EXPECT_EQ(run.window.state().ResultsFileName, evening);
    ASSERT_TRUE(run.Event().clubCheck);
    EXPECT_EQ(run.Event().clubCheck->filedClub, kClub);

    // Free again: the timer's tick checks the file's club, asking nothing of a club
    // the database knows.
    KillChild(holder);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !run.Event().clubCheck; }, 30000));
    EXPECT_EQ(run.program.membership->HeldClubName(), std::optional<QString>(kClub));
}

// A start while the database is held reads the club's name once it is free: a file
// saved later records it, not an empty name.
TEST_F(BusyClubDatabaseWindowTest, AStartWhileTheDatabaseIsHeldRecordsTheClubReadOnceItIsFree)
{
    QProcess holder;
    HoldClubDatabase(holder, databaseFile, home.path());
    WindowRun run(home.path());
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.program.membership->HeldClubName(), std::nullopt);
    KillChild(holder);

    TypeResults(run);
    run.Event().competition.SetName(QStringLiteral("Tuesday Pairs"));
    const QString later = QDir(home.path()).filePath(QStringLiteral("later.prs"));
    run.t.files.answer(later);
    run.t.prompter.expect(QStringLiteral("Database Updated"), MsgAnswer::OK);
    run.Trigger("mnuSaveAs");
    EXPECT_EQ(FiledClub(later), kClubBytes);
}

// The names button while the database is held: the box says that Cancel leaves the
// window unopened, and it does.
TEST_F(BusyClubDatabaseWindowTest, TheNamesButtonsBusyBoxSaysCancelLeavesTheWindowUnopened)
{
    QProcess holder;
    HoldClubDatabase(holder, databaseFile, home.path());
    WindowRun run(home.path());
    ASSERT_TRUE(run.Start());
    auto* names = run.window.findChild<QPushButton*>(QStringLiteral("GetPairNames"));
    ASSERT_NE(names, nullptr);
    BusyBox(run, "leave the names window unopened.");
    QTest::mouseClick(names, Qt::LeftButton);
    EXPECT_TRUE(run.t.dialogs.runs().empty()) << "no window opened";
    KillChild(holder);
}

}  // namespace
}  // namespace qm
