// Wireless scoring over 25 sections, each a generated 8-table Mitchell of 24 boards
// in a box of its own and numbered on from the section before: every section's
// record written in the database's form and its expected results listed, as a new
// wireless session does; and the first incomplete round of all 200 tables with
// nothing received, as the table terminals' state is worked out.
#include "bench/BenchMain.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/foundation/Registry.h"
#include "program/movements/Movement.h"
#include "program/movements/WizardSettings.h"
#include "program/scoring/ExpectedResult.h"
#include "wirelessdb/SectionInfo.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

constexpr int kWirelessBenchSections = 25;

class WirelessBenchHost : public qm::MovementHost {
public:
    int GetDefaultTotalBoards() const override { return 24; }
    bool ConnectedToBridgematePro() const override { return false; }
    void ShowBoardSetSizes(qm::cMovement&) override {}
};

struct WirelessBenchEvent {
    QTemporaryDir home;
    qm::SettingsStore store;
    qm::Registry registry{qm::FolderMap::UnderRoot(home.path()), store};
    qm::cCompetition competition{qm::CompetitionServices{&registry, nullptr}};
    WirelessBenchHost host;
    std::vector<std::unique_ptr<qm::cMovement>> sections;
    int expectedCount = 0;  // one per table, round and board

    WirelessBenchEvent()
    {
        qm::WizardSettings settings;
        settings.Choice = qm::WizardChoice::Mitchell;
        settings.Mitchell.Tables = 8;
        for (int s = 1; s <= kWirelessBenchSections; ++s) {
            auto m = std::make_unique<qm::cMovement>(qm::MovementContext{&competition, &registry, &host});
            m->InitialiseFromWizard(1, settings);
            m->SetSectionNo(s);
            m->SetFirstBoxNo(s);
            m->SetContiguousBlock(16 * (s - 1) + 1);
            for (int t = 1; t <= m->MaxTableNo(); ++t)
                for (int r = 1; r <= m->RoundsAtTable(t); ++r)
                    expectedCount += m->BoardsAtTable(t, r).Count();
            sections.push_back(std::move(m));
        }
    }
};

void BM_WriteRecordsAndExpectedResults(benchmark::State& state)
{
    WirelessBenchEvent event;
    for (auto _ : state) {
        qm::ExpectedResults expected;
        int tables = 0;
        for (const auto& m : event.sections) {
            const qm::bmSectionInfo info = m->BridgemateFormat();
            tables += info.NumberOfTables();
            m->GetExpectedResults(expected);
        }
        if (tables != 8 * kWirelessBenchSections || expected.Count() != event.expectedCount)
            state.SkipWithError("the records or the expected results did not come out as generated");
    }
}
BENCHMARK(BM_WriteRecordsAndExpectedResults)->Unit(benchmark::kMillisecond);

void BM_FirstIncompleteRoundOfEveryTable(benchmark::State& state)
{
    WirelessBenchEvent event;
    qm::ExpectedResults expected;
    for (const auto& m : event.sections)
        m->GetExpectedResults(expected);
    for (auto _ : state) {
        int sum = 0;
        for (const auto& m : event.sections)
            for (int t = 1; t <= m->MaxTableNo(); ++t)
                sum += m->GetFirstIncompleteRoundAtTable(t, expected);
        if (sum != 8 * kWirelessBenchSections)
            state.SkipWithError("a table with nothing received is not in round 1");
    }
}
BENCHMARK(BM_FirstIncompleteRoundOfEveryTable)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
