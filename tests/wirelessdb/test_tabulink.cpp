// The main object: creation, where the database is, this computer's registration, a
// new database, the readiness test, and objects side by side.
#include "platform/Error.h"
#include "tests/wirelessdb/WirelessFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ios>
#include <optional>

namespace qm {
namespace {

// Checks the main object's life around its database file: where it looks for the file, how it
// replaces it, how it registers this computer and when it calls the file ready for play. Objects
// are made with objectOn, which works on a path as it is, or primed, which makes the file new.
// Results are then read from the object, from the file by SQL, from the folder's listing and from
// the trace. The trace serves as a record of work done, so unchanged lines prove that a setter did
// nothing. Umask, user and group belong to the whole process, so a test that changes them must put
// them back.
class TabulinkTest : public WirelessTest {
protected:
    QString rememberedFolder() const
    {
        return settings.stringValue(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kFolderValue,
                                    QStringLiteral("<none>"));
    }
    // Counts over the whole trace so far, so a test compares the number before with the number
    // after.
    int checks() const { return traceLines().count(QStringLiteral("Checking database tables")); }
};

TEST_F(TabulinkTest, CreationReadsTheRememberedLocation)
{
    auto fresh = std::make_unique<Tabulink>(environment());
    // No folder is remembered yet, so it is empty, while the file name has a default.
    EXPECT_EQ(fresh->DatabaseFolder(), QString());
    EXPECT_EQ(fresh->DatabaseName(), QStringLiteral("BridgeMate.bws"));
    EXPECT_EQ(fresh->ComputerName(), QStringLiteral("SCORING-PC"));
    EXPECT_EQ(fresh->BridgemateVersion(), 2);
    EXPECT_FALSE(fresh->BridgepadCompatibilityMode());
    // The version line must be the very first thing traced.
    EXPECT_EQ(traceLines().front(), QStringLiteral("Tabulink vn ") + Tabulink::VersionText());
    EXPECT_TRUE(Tabulink::VersionText().contains(u'.'));

    auto located = objectOn(eventPath());
    // A full path is split so that the folder keeps its final separator.
    EXPECT_EQ(located->DatabaseFolder(), dir.path() + u'/');
    EXPECT_EQ(located->DatabaseFullPath(), eventPath());

    // Without a computer name the creation itself raises, so no half made object is left to use.
    computerName.clear();
    try {
        Tabulink nameless(environment());
        ADD_FAILURE() << "no computer name";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), -2147221504);
        EXPECT_EQ(e.source(), QStringLiteral("BridgeMate Interface"));
        EXPECT_EQ(e.description(), QStringLiteral("Error getting computer name"));
    }
}

TEST_F(TabulinkTest, PathFolderAndName)
{
    // Three real files, two of them differing in letter case only, so the test needs a file system
    // that tells them apart.
    primed(at(QStringLiteral("Other.bws")));
    primed(at(QStringLiteral("EVENT.BWS")));
    auto object = primed(eventPath());
    const QString path = dir.path() + QStringLiteral("/Event.bws");
    // Going away and back makes the second call a real change, which stores this spelling of the
    // path and remembers its folder.
    object->SetDatabaseFullPath(at(QStringLiteral("Other.bws")));
    object->SetDatabaseFullPath(path);
    EXPECT_EQ(object->DatabaseFolder(), dir.path() + u'/');
    EXPECT_EQ(object->DatabaseName(), QStringLiteral("Event.bws"));
    EXPECT_EQ(rememberedFolder(), dir.path() + u'/');

    // The same file spelt another way (a "." step, a doubled separator, a link to the
    // folder): nothing happens, not even a check.
    const QString link = dir.path() + QStringLiteral("/link");
    ASSERT_TRUE(QFile::link(dir.path(), link));
    const int before = checks();
    // The full trace is kept as well as the number of checks, so that any other work would be
    // noticed.
    const QStringList lines = traceLines();
    object->SetDatabaseFullPath(dir.path() + QStringLiteral("/./Event.bws"));
    object->SetDatabaseFullPath(link + QStringLiteral("/Event.bws"));
    // The spelling stored first stays; the later one through the link does not replace it.
    EXPECT_EQ(object->DatabaseFullPath(), path);
    object->SetDatabaseFolder(dir.path() + QStringLiteral("//"));
    object->SetDatabaseFolder(link);
    EXPECT_EQ(object->DatabaseFolder(), dir.path() + u'/');
    object->SetDatabaseName(QStringLiteral("Event.bws"));
    EXPECT_EQ(traceLines(), lines);
    EXPECT_EQ(checks(), before);

    // Letter case counts: EVENT.BWS is another file, so each change is made and checked.
    const QString upper = dir.path() + QStringLiteral("/EVENT.BWS");
    object->SetDatabaseName(QStringLiteral("EVENT.BWS"));
    EXPECT_EQ(object->DatabaseFullPath(), upper);
    object->SetDatabaseFullPath(path);
    EXPECT_EQ(object->DatabaseName(), QStringLiteral("Event.bws"));
    object->SetDatabaseFullPath(upper);
    EXPECT_EQ(object->DatabaseFullPath(), upper);
    // Only lines added since the snapshot are looked at. The name, the path back and the upper
    // case path again are three changes, so three lines.
    EXPECT_EQ(traceLines().mid(lines.size()).count(QStringLiteral("Database tables already up to date")), 3);
    object->SetDatabaseFullPath(path);
    const QStringList settled = traceLines();

    // A name keeps its file part only; the folder stays and is not rewritten.
    object->SetDatabaseName(QStringLiteral("/x/Other.bws"));
    // The "/x/" in front is dropped: the object goes to Other.bws in its present folder.
    EXPECT_EQ(object->DatabaseName(), QStringLiteral("Other.bws"));
    EXPECT_EQ(object->DatabaseFolder(), dir.path() + u'/');
    EXPECT_EQ(object->DatabaseFullPath(), at(QStringLiteral("Other.bws")));
    // Exactly one new line is allowed, the check of the new file; a rewritten folder would be a
    // second step.
    EXPECT_EQ(traceLines().mid(settled.size()), QStringList{QStringLiteral("Database tables already up to date")});

    // A folder is kept exactly as given, and remembered.
    object->SetDatabaseFolder(QStringLiteral("/srv/wireless"));
    // No final separator is added here, unlike the folder taken from a full path. DatabaseFullPath
    // must therefore put one in when it joins folder and name.
    EXPECT_EQ(object->DatabaseFolder(), QStringLiteral("/srv/wireless"));
    EXPECT_EQ(rememberedFolder(), QStringLiteral("/srv/wireless"));
    EXPECT_EQ(object->DatabaseFullPath(), QStringLiteral("/srv/wireless/Other.bws"));
}

TEST_F(TabulinkTest, ComputerRegistration)
{
    auto object = primed(eventPath());
    // Only 1 is accepted of the IDs tried in this test; the values on both sides of it and a
    // negative one must raise.
    for (qint16 id : {qint16(0), qint16(2), qint16(-1)}) {
        try {
            object->SetComputerID(id);
            ADD_FAILURE() << id;
        } catch (const Error& e) {
            EXPECT_EQ(e.source(), QStringLiteral("BridgeMate Interface"));
            EXPECT_EQ(e.description(), QStringLiteral("Illegal computer ID"));
        }
    }
    // SQLite keeps its AUTOINCREMENT counters in sqlite_sequence. Without clearing it, the next
    // client would get a number after the deleted one and not 1.
    Exec(eventPath(), {QStringLiteral("DELETE FROM Clients"), QStringLiteral("DELETE FROM sqlite_sequence")});
    object->SetComputerID(1);
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT ID, Computer FROM Clients")),
              (QList<QVariantList>{{1, QStringLiteral("SCORING-PC")}}));
    // Registering again finds the row and adds none.
    object->SetComputerID(1);
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM Clients")).toInt(), 1);

    // Another computer's row 1 takes this computer's name; no row is added.
    Exec(eventPath(), {QStringLiteral("UPDATE Clients SET Computer = 'OTHER'"),
                       QStringLiteral("INSERT INTO Clients (Computer) VALUES ('THIRD')")});
    object->SetComputerID(1);
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT ID, Computer FROM Clients ORDER BY ID")),
              (QList<QVariantList>{{1, QStringLiteral("SCORING-PC")}, {2, QStringLiteral("THIRD")}}));
    EXPECT_EQ(object->ComputerID(), 1);
}

TEST_F(TabulinkTest, PrimeReplacesTheFileAndLeavesNothingElse)
{
    {
        // The inner block closes the file and writes its text out before priming replaces it.
        QFile old(eventPath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an old file that is no database at all");
    }
    auto object = primed(eventPath());
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT QZdbDesignVn FROM Settings")).toInt(), 3);
    // Hidden files are listed too, so a temporary file or a journal left behind would be found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Event.bws")});

    // A file made earlier and filled is replaced by an empty one.
    object->CreateSection(1, 3);
    // The second priming is done by the same object on its own file, and the section just made
    // must be gone.
    object->PrimeDatabase();
    EXPECT_EQ(object->NumberOfSections(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Event.bws")});
}

TEST_F(TabulinkTest, APrimedFileIsForOwnerAndGroupWhateverTheUmask)
{
    // A file created with 0666 under umask 022 would end as 0644, without the group's right to
    // write, and under 007 as 0660. The result has to be 0660 for both, so it cannot be left to
    // the umask.
    for (const mode_t mask : {mode_t(022), mode_t(007)}) {
        // The umask holds for the whole process, so it is put back right after priming and before
        // any assertion that could leave the test.
        const mode_t old = ::umask(mask);
        primed(eventPath());
        ::umask(old);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(eventPath()).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0660u) << std::oct << mask;
    }
}

TEST_F(TabulinkTest, PathWithCharactersThatMeanSomethingElsewhere)
{
    // In a URI "#", "?" and "%" have meanings of their own, and an apostrophe ends a text in SQL.
    // A path pasted into either without escaping would open another file or fail.
    const QString odd = at(QStringLiteral("Heat #1 ?50% O'Neill&co.bws"));
    auto object = primed(odd);
    object->CreateSection(1, 2);
    EXPECT_EQ(object->NumberOfSections(), 1);
    // Read by a separate query under the exact name, which shows that the section went into this
    // file.
    EXPECT_EQ(Scalar(odd, QStringLiteral("SELECT Tables FROM Section WHERE ID = 1")).toInt(), 2);
    // A single entry also shows that no file with a cut off name, such as "Heat ", was made beside
    // it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{PathFileName(odd)});
}

// A folder the database cannot be made in, missing or not writable, raises naming the
// folder and asking for one that can be written, and leaves nothing behind. Run as root,
// the unwritable folder is tried as "nobody".
TEST_F(TabulinkTest, PrimeWhereNoFileCanBeMadeNamesTheFolderAndLeavesNothing)
{
    const QString readOnly = at(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    // The test's own folders open to all, the one asked for read only.
    for (const QString& open : {QFileInfo(dir.path()).path(), dir.path()})
        ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
    // 0555 lets the folder be read and entered but nothing be made in it. Root is not held by
    // these bits, which is why the user is changed below.
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0555), 0);
    for (const QString& folder : {at(QStringLiteral("absent")), readOnly}) {
        const QString target = folder + QStringLiteral("/Event.bws");
        // Created while the process still has its own user; only the priming runs as the other
        // one.
        auto object = objectOn(target);
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // User and group "nobody": with root's group the group's bits would decide.
        struct AsNobody {
            // Members are initialised in the order declared, and the group must come first: once
            // the user is no longer root, the group cannot be changed. When not run as root both
            // stay false and nothing is switched.
            bool group = ::geteuid() == 0 && ::setegid(65534) == 0;
            bool user = group && ::seteuid(65534) == 0;
            ~AsNobody()
            {
                // Undone in reverse order, since only root may set the group back.
                if (user)
                    EXPECT_EQ(::seteuid(0), 0);
                if (group)
                    EXPECT_EQ(::setegid(0), 0);
            }
        };
        // Empty for the absent folder. As an optional, it can also end the switch at a chosen
        // point, before the end of the loop body.
        std::optional<AsNobody> nobody;
        if (folder == readOnly) {
            nobody.emplace();
            // AT_EACCESS asks for the effective user; a plain access check would use the real one,
            // which is still root. If the folder can be written after all, the case proves nothing
            // and is reported as a failure.
            if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK, AT_EACCESS) == 0) {
                nobody.reset();
                ADD_FAILURE() << "no folder this process cannot write";
                continue;
            }
        }
        try {
            object->PrimeDatabase();
            ADD_FAILURE() << folder.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), -2147221504);
            EXPECT_EQ(e.source(), QStringLiteral("Tabulink"));
            // The text is compared at its start and its end only; the error number and message
            // between them are left open.
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Failed to copy empty database from "
                                                                  "Empty Bridgemate Database.sql to ")
                                                   + target + QStringLiteral("\n\nError ")))
                << e.description().toStdString();
            EXPECT_TRUE(e.description().endsWith(QStringLiteral("\n\nNo file can be made in the folder ") + folder
                                                 + QStringLiteral(". Please choose a folder that exists and that you "
                                                                  "can write to, with Set Up on the Wireless menu.")))
                << e.description().toStdString();
        }
        // The own user must be back before the folder is listed and the next case begins.
        nobody.reset();
        // The listing covers folders as well, so an "absent" folder created on the way would be
        // noticed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }
    ::chmod(QFile::encodeName(readOnly).constData(), 0755);
}

TEST_F(TabulinkTest, ReadyForPlay)
{
    auto object = primed(eventPath());
    EXPECT_FALSE(object->isDatabasePrimed());  // no section
    struct Case {
        int tables;
        int rounds;
        bool ready;
    };
    // 3 tables need 3 rows, so 2 are too few, and more rows than tables are fine. One table with
    // one row is not ready, although the numbers match.
    const Case cases[] = {{1, 1, false}, {3, 2, false}, {3, 3, true}, {2, 5, true}};
    for (const Case& c : cases) {
        Exec(eventPath(), {QStringLiteral("DELETE FROM Section"), QStringLiteral("DELETE FROM RoundData")});
        Exec(eventPath(), {QStringLiteral("INSERT INTO Section (ID, Tables) VALUES (1, %1)").arg(c.tables)});
        // All rows are for table 1 with rising rounds, so 3 rows are enough for 3 tables even if
        // they belong to a single one.
        for (int r = 0; r < c.rounds; ++r)
            Exec(eventPath(),
                 {QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round) VALUES (1, 1, %1)").arg(r + 1)});
        EXPECT_EQ(object->isDatabasePrimed(), c.ready) << c.tables << " tables, " << c.rounds << " rows";
        // The test is made often and must close what it opened, whatever its answer.
        EXPECT_EQ(object->Database().OpenCount(), 0);
    }
    // A second section that is not ready spoils it; so does a missing file.
    Exec(eventPath(), {QStringLiteral("INSERT INTO Section (ID, Tables) VALUES (2, 2)")});
    // Section 1 still has its 2 tables and 5 rows from the last case, so the answer turns on
    // section 2, which has no rows.
    EXPECT_FALSE(object->isDatabasePrimed());
    object->SetDatabaseFullPath(at(QStringLiteral("Gone.bws")));
    // A missing file gives false here, while NumberOfSections raises for one.
    EXPECT_FALSE(object->isDatabasePrimed());
}

TEST_F(TabulinkTest, EachObjectKeepsItsOwnFile)
{
    const QString first = at(QStringLiteral("First.bws"));
    const QString second = at(QStringLiteral("Second.bws"));
    auto a = primed(first);
    a->CreateSection(1, 3);
    // Left open on purpose: if the two objects shared a connection or a path, priming the second
    // file would disturb the first.
    a->Database().OpenDB();  // A is in the middle of its work
    auto b = primed(second);
    EXPECT_TRUE(a->Database().IsOpen());
    EXPECT_EQ(a->NumberOfSections(), 1);
    EXPECT_EQ(a->NumberOfTables(1), 3);
    EXPECT_EQ(b->NumberOfSections(), 0);
    // Written after the other object came into being, and still into the first file.
    a->CreateSection(2, 4);
    // Matches the OpenDB above; the counts below are then read from the files themselves.
    a->Database().CloseDB();
    EXPECT_EQ(Scalar(first, QStringLiteral("SELECT count(*) FROM Section")).toInt(), 2);
    EXPECT_EQ(Scalar(second, QStringLiteral("SELECT count(*) FROM Section")).toInt(), 0);

    // Two objects on one file see each other's sections.
    auto c = objectOn(first);
    c->CreateSection(3, 2);
    // Sections 1 and 2 are its own and 3 came from the other object, so the count must be read
    // from the file and not kept.
    EXPECT_EQ(a->NumberOfSections(), 3);
    // Removes section 2 and those after it, so only section 1 is left for the other object to see.
    a->DeleteSectionsFrom(2);
    EXPECT_EQ(c->NumberOfSections(), 1);
}

}  // namespace
}  // namespace qm
