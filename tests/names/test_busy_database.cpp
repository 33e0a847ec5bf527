// The club database while another program writes to it: the program starting up
// keeps its database, its updates wait for the other's to end, and two imports at
// once are both stored.
#include "tests/names/MembersFixture.h"

#include "program/names/MemberListImport.h"
#include "program/names/SqliteMemberStore.h"
#include "platform/Error.h"
#include "tests/support/ExpectError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <chrono>
#include <future>
#include <thread>

namespace qm {
namespace {

const QString kBusyTextMode =
    QStringLiteral("cMembershipInterface: Non database mode.  Instantiating ZelPlayers object");

// Another program's update of the club database, on its own connection and thread:
// it takes its lock, adds Ivy Import (national number 2001) and holds the lock until
// it is let go, then commits.
class OtherWriter {
public:
    OtherWriter(const QString& file, const QString& begin, std::chrono::milliseconds holdAfterRelease = {})
        : hold_(holdAfterRelease), thread_([this, file, begin] { Run(file, begin); })
    {
        locked_ = lockedPromise_.get_future().get();
    }
    ~OtherWriter() { Finish(); }
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;

    bool locked() const { return locked_; }
    // Lets the writer go on; it commits on its own thread.
    void Release()
    {
        if (!released_) {
            released_ = true;
            release_.set_value();
        }
    }
    // Waits until it has committed; true when the commit succeeded.
    bool Finish()
    {
        Release();
        if (thread_.joinable())
            thread_.join();
        return committed_;
    }

private:
    void Run(const QString& file, const QString& begin)
    {
        const QString name = QStringLiteral("OtherWriter");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            QSqlQuery q(db);
            const bool ok = db.open() && q.exec(begin)
                            && q.exec(QStringLiteral(
                                "INSERT INTO member(first, last, national_no) VALUES('Ivy', 'Import', '2001')"));
            lockedPromise_.set_value(ok);
            release_.get_future().wait();
            // Past the time a statement used to wait for a busy database.
            std::this_thread::sleep_for(hold_);
            committed_ = ok && q.exec(QStringLiteral("COMMIT"));
        }
        QSqlDatabase::removeDatabase(name);
    }

    std::chrono::milliseconds hold_;
    std::promise<bool> lockedPromise_;
    std::promise<void> release_;
    bool locked_ = false;
    bool released_ = false;
    bool committed_ = false;
    std::thread thread_;
};

class BusyDatabaseTest : public MembersTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The club database as an earlier run left it, with Ann Lee in it.
    BusyDatabaseTest() { Add(*Start(false), QStringLiteral("Ann"), QString(), QStringLiteral("Lee")); }
    QString File() const { return DataFolder() + QStringLiteral("/ClubMembers.db"); }
};

// A writer that has not yet written its pages to the file lets others read; one that
// has (a long import) keeps them out too.
INSTANTIATE_TEST_SUITE_P(Locks, BusyDatabaseTest, ::testing::Values("BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(6);
                         });

TEST_P(BusyDatabaseTest, StartingUpDuringAnotherProgramsUpdateKeepsTheDatabase)
{
    OtherWriter writer(File(), QString::fromLatin1(GetParam()));
    ASSERT_TRUE(writer.locked());
    auto members = Start(false);
    EXPECT_TRUE(members->DatabaseMode());
    EXPECT_FALSE(TraceText().contains(kBusyTextMode));
    EXPECT_FALSE(TraceText().contains(QStringLiteral("Unable to locate membership database")));

    // A name typed meanwhile waits for the other update and reaches the database.
    writer.Release();
    const qint32 tom = Add(*members, QStringLiteral("Tom"), QString(), QStringLiteral("Typed"));
    EXPECT_TRUE(writer.Finish());
    EXPECT_EQ(members->FindMember(QStringLiteral("Tom Typed"), true), tom);
    EXPECT_GE(members->FindMember(QStringLiteral("Ivy Import"), true), 0);
    EXPECT_GE(members->FindMember(QStringLiteral("Ann Lee"), true), 0);
}

TEST_P(BusyDatabaseTest, ANationalNumberSetDuringALongUpdateIsStoredWhenItEnds)
{
    auto members = Start(false);
    const qint32 ann = members->FindMember(QStringLiteral("Ann Lee"), true);
    ASSERT_GE(ann, 0);
    OtherWriter writer(File(), QString::fromLatin1(GetParam()), std::chrono::seconds(6));
    ASSERT_TRUE(writer.locked());
    writer.Release();
    members->SetEBUNumber(ann, QStringLiteral("1001"));
    EXPECT_TRUE(writer.Finish());
    EXPECT_EQ(members->GetEBUNumber(ann), QStringLiteral("1001"));
    EXPECT_EQ(members->EnteredNumberToClubNumber(2001), members->FindMember(QStringLiteral("Ivy Import"), true));
}

// The club database failing every update.
class FailingUpdates : public SqliteMemberStore {
public:
    using SqliteMemberStore::SqliteMemberStore;
    void UpdateMember(const MemberRecord&) override
    {
        throw Error::User(QStringLiteral("SqliteMemberStore"), QStringLiteral("disk I/O error"));
    }
};

TEST_F(MembersTest, ANationalNumberThatCannotBeStoredIsReported)
{
    auto store = std::make_unique<FailingUpdates>(DataFolder());
    const qint32 ann = store->AddMember(MemberRecord{.first = QStringLiteral("Ann"), .last = QStringLiteral("Lee")});
    const qint32 bob = store->AddMember(
        MemberRecord{.first = QStringLiteral("Bob"), .last = QStringLiteral("Ray"), .nationalNo = QStringLiteral("7")});
    Membership members(registry, trace, std::move(store), true);
    members.SetEBUNumber(ann, QStringLiteral("7"));  // Bob's: ignored, nothing is written
    EXPECT_TRUE(ExpectError([&] { members.SetEBUNumber(ann, QStringLiteral("1001")); }, kUserError,
                            QStringLiteral("disk I/O error")));
    EXPECT_EQ(members.GetEBUNumber(ann), QString());
    EXPECT_EQ(members.GetEBUNumber(bob), QStringLiteral("7"));
}

// A member list of n members numbered from first.
QByteArray NumberedList(int first, int n)
{
    QByteArray list = kMemberListHeader.toUtf8() + '\n';
    for (int i = first; i < first + n; ++i)
        list += QByteArray::number(i) + ",Member,Number" + QByteArray::number(i) + ",Hill\n";
    return list;
}

TEST_F(MembersTest, TwoImportsAtOnceAreBothStored)
{
    constexpr int kMembers = 400;
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        const QString folder = t.root() + QStringLiteral("/club%1").arg(run);
        std::vector<std::future<QString>> imports;
        for (int k = 0; k < 2; ++k)
            imports.push_back(std::async(std::launch::async, [folder, k] {
                try {
                    SqliteMemberStore store(folder);
                    return ImportReportText(ImportMemberList(store, NumberedList(10000 * (k + 1), kMembers)));
                } catch (const Error& e) {
                    return e.description();
                }
            }));
        for (auto& import : imports)
            EXPECT_EQ(import.get(), QStringLiteral("%1 members added, 0 updated.").arg(kMembers));
        SqliteMemberStore store(folder);
        EXPECT_EQ(store.AllMembers().size(), 2u * kMembers);
    }
}

}  // namespace
}  // namespace qm
