// The club database while another program writes to it: the program starting up
// keeps its database, an update waits a second for the other's to end and then asks
// whether to wait again (with no one to ask, it fails), and two imports at once that
// wait for each other are both stored.
#include "tests/names/MembersFixture.h"
#include "tests/names/OtherWriter.h"

#include "program/names/MemberListImport.h"
#include "program/names/SqliteMemberStore.h"
#include "platform/Error.h"
#include "tests/support/ExpectError.h"

#include <future>
#include <vector>

namespace qm {
namespace {

// A wait for another program's update shorter than the second the program waits,
// where the length of the wait is not what is tested.
constexpr int kShortWaitMs = 150;

const QString kBusyTextMode =
    QStringLiteral("cMembershipInterface: Non database mode.  Instantiating ZelPlayers object");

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

// The director at the busy box: each answer in turn; at a Retry, when asked to, the
// other update is let go and has ended before the answer is given.
struct BusyAnswers : ClubDatabaseBusyHandler {
    std::vector<bool> retries;
    OtherWriter* finishAtRetry = nullptr;
    size_t asked = 0;
    bool RetryBusy(qint64) override
    {
        const bool retry = asked < retries.size() && retries[asked];
        ++asked;
        if (retry && finishAtRetry)
            finishAtRetry->Finish();
        return retry;
    }
};

TEST_P(BusyDatabaseTest, AnUpdateDuringAnotherProgramsUpdateAsksAndIsStoredOnRetry)
{
    auto members = Start(false);
    const qint32 ann = members->FindMember(QStringLiteral("Ann Lee"), true);
    ASSERT_GE(ann, 0);
    // What is tested is the asking, not the length of the wait before it.
    members->Store().SetBusyWaitMs(kShortWaitMs);
    BusyAnswers busy;
    members->SetBusyHandler(&busy);
    OtherWriter writer(File(), QString::fromLatin1(GetParam()));
    ASSERT_TRUE(writer.locked());
    busy.retries = {false, true};
    busy.finishAtRetry = &writer;

    // Cancel: the number is not stored, and the call says why.
    EXPECT_TRUE(ExpectError([&] { members->SetEBUNumber(ann, QStringLiteral("1001")); }, kCancelledError,
                            kClubDatabaseBusyText));
    EXPECT_EQ(busy.asked, 1u);
    // Retry once the other update has ended: stored.
    members->SetEBUNumber(ann, QStringLiteral("1002"));
    EXPECT_EQ(busy.asked, 2u);
    EXPECT_TRUE(writer.Finish());
    EXPECT_EQ(members->GetEBUNumber(ann), QStringLiteral("1002"));
    EXPECT_EQ(members->EnteredNumberToClubNumber(2001), members->FindMember(QStringLiteral("Ivy Import"), true));
}

// The handler hears how long the statement has waited, from its own first try: a
// limit on that (the club database manager's) starts again with the next statement.
TEST_P(BusyDatabaseTest, TheHandlerHearsHowLongEachStatementHasWaited)
{
    auto members = Start(false);
    const qint32 ann = members->FindMember(QStringLiteral("Ann Lee"), true);
    struct Waits : ClubDatabaseBusyHandler {
        std::vector<qint64> waited;
        size_t retries = 0;
        bool RetryBusy(qint64 ms) override
        {
            waited.push_back(ms);
            return waited.size() <= retries;
        }
    } busy;
    members->Store().SetBusyWaitMs(kShortWaitMs);
    members->SetBusyHandler(&busy);
    OtherWriter writer(File(), QString::fromLatin1(GetParam()));
    ASSERT_TRUE(writer.locked());

    busy.retries = 2;
    EXPECT_TRUE(ExpectError([&] { members->SetEBUNumber(ann, QStringLiteral("1001")); }, kCancelledError,
                            kClubDatabaseBusyText));
    ASSERT_EQ(busy.waited.size(), 3u);
    EXPECT_GT(busy.waited[0], 0);
    EXPECT_LT(busy.waited[0], busy.waited[1]);
    EXPECT_LT(busy.waited[1], busy.waited[2]);
    const qint64 longest = busy.waited[2];

    busy.waited.clear();
    busy.retries = 0;
    EXPECT_TRUE(ExpectError([&] { members->SetEBUNumber(ann, QStringLiteral("1002")); }, kCancelledError,
                            kClubDatabaseBusyText));
    ASSERT_EQ(busy.waited.size(), 1u);
    EXPECT_LT(busy.waited[0], longest) << "the next statement's wait starts afresh";
    EXPECT_TRUE(writer.Finish());
}

TEST_P(BusyDatabaseTest, WithNoOneToAskAnUpdateFailsAfterAShortWait)
{
    auto members = Start(false);
    const qint32 ann = members->FindMember(QStringLiteral("Ann Lee"), true);
    OtherWriter writer(File(), QString::fromLatin1(GetParam()));
    ASSERT_TRUE(writer.locked());
    EXPECT_TRUE(
        ExpectError([&] { members->SetEBUNumber(ann, QStringLiteral("1001")); }, kUserError, kClubDatabaseBusyText));
    EXPECT_TRUE(writer.Finish());
    EXPECT_EQ(members->GetEBUNumber(ann), QString());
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
                    struct : ClubDatabaseBusyHandler {
                        bool RetryBusy(qint64) override { return true; }
                    } waitForTheOther;
                    store.SetBusyHandler(&waitForTheOther);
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
