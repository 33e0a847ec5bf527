// "tpEBUNames.xml" for 60,000 national members, from the text lists held in memory and
// from the club database (SQLite): each name escaped for the app and once more as
// element content, the lines encoded to Windows-1252 and written through the temporary
// file, flushed and renamed, as a session start does.
#include "bench/BenchMain.h"
#include "program/wireless/TrickpostFolder.h"
#include "program/wireless/TrickpostInterface.h"
#include "tests/support/ClubMembers.h"
#include "tests/support/QuietTrickpostHost.h"
#include "program/names/SqliteMemberStore.h"
#include "platform/Interaction.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct BenchTrickpostClock : qm::Clock {
    QDateTime now() const override { return QDateTime(QDate(2025, 2, 1), QTime(19, 30)); }
    qint64 ticksMs() const override { return 0; }
};

// The members of a national list: accented, punctuated and marked-up names.
void AddNationalMembers(qm::MembershipStore& store)
{
    static const char* const kFirst[] = {"José", "Anne", "Zoë", "Brontë & Co", "Ōtake", "Mary-Jane", "Łukasz"};
    static const char* const kLast[] = {"O'Neil", "Smith", "Müller", "Ångström", "Fry", "<Lee>", "Dvořák"};
    store.Begin();
    for (int i = 0; i < 60000; ++i)
        store.AddMember(qm::MemberRecord{.id = i,
                                         .first = QString::fromUtf8(kFirst[i % 7]),
                                         .last = QString::fromUtf8(kLast[(i / 7) % 7]) + QString::number(i),
                                         .nationalNo = QString::number(100000 + i)});
    store.Commit();
}

void WriteNationalNames(benchmark::State& bench, qm::Membership& membership)
{
    QTemporaryDir folder;
    qm::QuietTrickpostHost host;
    host.membership = &membership;
    BenchTrickpostClock clock;
    qm::DiskTrickpostFolder disk;
    qm::TrickpostInterface trickpost(qm::TrickpostServices{&clock, &disk, &host});
    trickpost.StartInterface(QString(), folder.path(), false, false);
    for (auto _ : bench)
        trickpost.WriteNamesFiles(true, true);
    bench.counters["bytes"] = static_cast<double>(QFileInfo(folder.filePath(QStringLiteral("tpEBUNames.xml"))).size());
}

void TrickpostNationalNames(benchmark::State& bench)
{
    qm::ClubMembers membership(true);
    AddNationalMembers(membership.Store());
    WriteNationalNames(bench, membership);
}
BENCHMARK(TrickpostNationalNames)->Unit(benchmark::kMillisecond);

// The same members in the club database.
void TrickpostNationalNamesClubDatabase(benchmark::State& bench)
{
    QTemporaryDir club;
    qm::ClubMembers membership(true);
    membership.UseStore(std::make_unique<qm::SqliteMemberStore>(club.path()), true);
    AddNationalMembers(membership.Store());
    WriteNationalNames(bench, membership);
}
BENCHMARK(TrickpostNationalNamesClubDatabase)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
