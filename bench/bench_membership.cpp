// Looking members up in a club database of 20,000: by full name, the near matches
// of a misspelt name, and the national-list search by surname and first letters.
#include "bench/BenchMain.h"
#include "program/foundation/Registry.h"
#include "program/foundation/Trace.h"
#include "program/names/Membership.h"
#include "program/names/SqliteMemberStore.h"

#include "platform/Folders.h"
#include "platform/Interaction.h"
#include "platform/Settings.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

namespace {

// The three benchmarks query one shared club, which TheClub builds on the first call and keeps for
// the rest of the run. Its constructor stores the generated members in a single transaction, and
// the benchmarks only look members up afterwards, so their order doesn't matter. Each fetches the
// club before its timed loop, which keeps the cost of filling the database out of the results.
constexpr int kMembers = 20000;

// Indexed by i % 20 while the surname uses i / 20, so the twenty members of a surname all differ
// in first name and no full name occurs twice.
const char* const kFirst[] = {"Ann", "Bob", "Cy",  "Dee", "Eve", "Fay", "Gil", "Hal", "Ivy", "Jo",
                              "Kay", "Lou", "Max", "Ned", "Oli", "Pam", "Roy", "Sue", "Tom", "Val"};

// 1,000 surnames, each with 20 members.
QString Surname(int i)
{
    static const char* const stems[] = {"Smith", "Jones",  "Taylor",  "Brown",  "Wilson",
                                        "Evans", "Thomas", "Roberts", "Walker", "Wright"};
    // The stem turns over fastest: 777 gives stem 7 and number 77, hence "Roberts77", the surname
    // the benchmarks look for.
    return QString::fromLatin1(stems[i % 10]) + QString::number(i / 10);
}

// Declaration order matters: each member is built from those above it, and destruction in reverse
// releases the membership before the folder is removed.
struct Club {
    QTemporaryDir dir;
    qm::SystemClock clock;
    qm::FolderMap folders = qm::FolderMap::UnderRoot(dir.path());
    qm::SettingsStore settings;
    qm::Trace trace{folders, clock};
    qm::Registry registry{folders, settings, &trace};
    std::unique_ptr<qm::Membership> members;

    Club()
    {
        members = std::make_unique<qm::Membership>(registry, trace, std::make_unique<qm::SqliteMemberStore>(dir.path()),
                                                   true);
        qm::MembershipStore& store = members->Store();
        // One transaction spans all the inserts; without it SQLite would commit each member
        // separately and the set-up would be far slower.
        store.Begin();
        for (int i = 0; i < kMembers; ++i) {
            qm::MemberRecord m;
            m.first = QString::fromLatin1(kFirst[i % 20]);
            m.last = Surname(i / 20);
            // Unique per member: Pam Roberts77 is i = 777 * 20 + 15 = 15555, so she gets 115555.
            m.nationalNo = QString::number(100000 + i);
            store.AddMember(m);
        }
        store.Commit();
    }
};

Club& TheClub()
{
    static Club club;
    return club;
}

void FindMember(benchmark::State& state)
{
    Club& club = TheClub();
    for (auto _ : state)
        benchmark::DoNotOptimize(club.members->FindMember(QStringLiteral("Pam Roberts77"), true));
}
BENCHMARK(FindMember)->Unit(benchmark::kMillisecond);

void FindNearestMatches(benchmark::State& state)
{
    // Neither word of the name sought below is stored as spelt, so no member equals it exactly.
    Club& club = TheClub();
    for (auto _ : state)
        benchmark::DoNotOptimize(club.members->FindNearestMatches(QStringLiteral("Pamela Robberts77")));
}
BENCHMARK(FindNearestMatches)->Unit(benchmark::kMillisecond);

void SearchEBUList(benchmark::State& state)
{
    Club& club = TheClub();
    for (auto _ : state)
        benchmark::DoNotOptimize(club.members->SearchEBUList(QStringLiteral("P"), QStringLiteral("Roberts77")));
}
BENCHMARK(SearchEBUList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
