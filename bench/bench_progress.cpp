// The progress window on a tick: a session of 30 tables and 15 rounds of 2 boards held
// in memory, where every tick either scores every board or takes the second board of
// every round back, so every cell changes its text ("1-2" or "2") and colour. Update refreshes the state, redraws the
// model, notes every round status and the window shows the grid again.
#include "bench/BenchMain.h"
#include "platform/Interaction.h"
#include "program/wireless/WirelessProgress.h"
#include "program/wireless/windows/ProgressWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <vector>

namespace {

constexpr qint16 kProgressTables = 30;
constexpr qint16 kProgressRounds = 15;

// Every board scored on one tick, every round's second board unscored on the next.
class FlippingSource : public qm::ProgressSource {
public:
    qm::bmCompState getCompetitionState() override
    {
        qm::bmCompState state;
        for (qint16 t = 1; t <= kProgressTables; ++t) {
            qm::bmTableState table;
            table.setSectionAndTable(1, t, false);
            for (qint16 r = 1; r <= kProgressRounds; ++r)
                table.addRoundData(r, qint16(2 * r - 1), qint16(2 * r));
            state.addTable(table);
        }
        return state;
    }
    void updateCompetitionState(qm::bmCompState& state) override
    {
        scored_ = !scored_;
        for (qint16 t = 1; t <= state.tableCount(); ++t)
            for (qint16 r = 1; r <= kProgressRounds; ++r) {
                qm::bmRoundState* round = state.table(t).roundState(r);
                round->markAsPlayed(qint16(2 * r - 1));
                if (scored_)
                    round->markAsPlayed(qint16(2 * r));
                else
                    round->markAsNotPlayed(qint16(2 * r));
            }
    }
    QString GetTableOwnerID(qint16, qint16 TableNo) override
    {
        return TableNo % 2 ? QStringLiteral("device") : QString();
    }
    std::optional<std::vector<qm::bmTableOwnership>> CopyTableOwners() override { return std::nullopt; }
    bool HaveTableOwnersChanged(const std::optional<std::vector<qm::bmTableOwnership>>&) override { return true; }

private:
    bool scored_ = false;
};

class NotedStatuses : public qm::RoundStatusNotes {
public:
    std::vector<int> statuses = std::vector<int>(std::size_t(kProgressTables) * kProgressRounds);
    void InitialiseRoundStatus() override { std::fill(statuses.begin(), statuses.end(), 1); }
    void noteRoundStatus(qint16, qint16 TableNo, qint16 RoundNo, int status) override
    {
        statuses[std::size_t(TableNo - 1) * kProgressRounds + std::size_t(RoundNo - 1)] = status;
    }
};

void BM_ProgressUpdate(benchmark::State& state)
{
    qm::SystemClock clock;
    NotedStatuses notes;
    FlippingSource source;
    qm::WirelessProgress progress(clock, notes);
    progress.Initialise(source);
    qm::frmProgress window(progress);
    window.Refresh();
    for (auto _ : state) {
        progress.Update(source, false);
        window.Refresh();
        benchmark::DoNotOptimize(notes.statuses.data());
    }
    if (progress.redraws() != static_cast<int>(state.iterations()) + 1)
        state.SkipWithError("a tick did not redraw");
}
BENCHMARK(BM_ProgressUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks<QApplication>(argc, argv);
}
