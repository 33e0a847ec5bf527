// The progress window on a tick: a wireless database of 30 tables and 15 rounds of 2
// boards on disk, and an event whose section 1 has a 30-table Mitchell for session 1.
// Before each tick the grid is laid out over a database without results and the second
// board of every round is then scored, so that the tick changes every cell's text ("1-2"
// to "1") and colour. The tick marks the results, redraws the model, notes every round
// status in the movement and the window shows the grid again.
#include "bench/BenchCompetition.h"
#include "bench/BenchMain.h"
#include "platform/Interaction.h"
#include "program/movements/Movement.h"
#include "program/movements/MovementHost.h"
#include "program/movements/WizardSettings.h"
#include "program/wireless/WirelessProgress.h"
#include "program/wireless/windows/ProgressWindow.h"
#include "wirelessdb/Tabulink.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

constexpr int kProgressTables = 30;
constexpr int kProgressRounds = 15;

class ProgressMovementHost : public qm::MovementHost {
public:
    int GetDefaultTotalBoards() const override { return 2 * kProgressTables; }
    bool ConnectedToBridgematePro() const override { return false; }
    void ShowBoardSetSizes(qm::cMovement&) override {}
};

struct ProgressEvent {
    bench::BenchCompetition event{false, false, 0};
    ProgressMovementHost movementHost;
    qm::SystemClock clock;
    std::shared_ptr<qm::cMovement> movement;
    std::unique_ptr<qm::Tabulink> wireless;

    ProgressEvent()
    {
        movement = std::make_shared<qm::cMovement>(
            qm::MovementContext{event.competition.get(), &event.registry, &movementHost});
        qm::WizardSettings wizard;
        wizard.Choice = qm::WizardChoice::Mitchell;
        wizard.Mitchell.Tables = kProgressTables;
        movement->InitialiseFromWizard(1, wizard);
        event.competition->SetMovement(1, 1, movement);

        event.store.setString(qm::Hive::CurrentUser, qm::Tabulink::kSettingsKey, qm::Tabulink::kFolderValue,
                              event.home.path() + u'/');
        wireless = std::make_unique<qm::Tabulink>(qm::TabulinkEnvironment{event.store, clock, nullptr, "PC"});
        wireless->PrimeDatabase();
        qm::cDatabase& db = wireless->Database();
        qm::cDatabase::Transaction transaction(db);
        wireless->CreateSection(1, kProgressTables);
        for (int table = 1; table <= kProgressTables; ++table)
            for (int round = 1; round <= kProgressRounds; ++round)
                db.Execute(QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round, NSPair, EWPair, "
                                          "LowBoard, HighBoard, BoxNo) VALUES (1, ?, ?, ?, ?, ?, ?, 1)"),
                           {table, round, table, kProgressTables + table, 2 * round - 1, 2 * round});
        transaction.Commit();
    }
    qm::cCompetition& Competition() { return *event.competition; }

    // The grid laid out over no results, then the second board of every round scored.
    void NothingScoredThenSecondBoards(qm::WirelessProgress& progress, qm::frmProgress& window)
    {
        qm::cDatabase& db = wireless->Database();
        db.Execute(QStringLiteral("DELETE FROM ReceivedData"));
        progress.Initialise(*wireless, Competition());
        window.Refresh();
        qm::cDatabase::Transaction transaction(db);
        for (int table = 1; table <= kProgressTables; ++table)
            for (int round = 1; round <= kProgressRounds; ++round)
                db.Execute(QStringLiteral("INSERT INTO ReceivedData (Section, \"Table\", Round, Board, PairNS, "
                                          "PairEW, Declarer, \"NS/EW\", Contract, Result) "
                                          "VALUES (1, ?, ?, ?, ?, ?, ?, 'N', '3NT', '=')"),
                           {table, round, 2 * round, table, kProgressTables + table, table});
        transaction.Commit();
    }
};

void BM_ProgressUpdate(benchmark::State& state)
{
    ProgressEvent event;
    qm::WirelessProgress progress(event.clock);
    qm::frmProgress window(progress);
    int ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        event.NothingScoredThenSecondBoards(progress, window);
        const int before = progress.redraws();
        state.ResumeTiming();
        progress.Update(*event.wireless, event.Competition(), false);
        window.Refresh();
        ticks += progress.redraws() - before;
    }
    if (ticks != static_cast<int>(state.iterations()))
        state.SkipWithError("a tick did not redraw");
    const qm::ProgressCell& last = progress.cell(kProgressTables, kProgressRounds);
    if (last.text != QString::number(2 * kProgressRounds - 1) || last.colour != qm::ProgressColour::kInProgress)
        state.SkipWithError("the second boards were not marked");
    else if (event.movement->Table(kProgressTables).RoundStatus.at(kProgressRounds) != 2)
        state.SkipWithError("the rounds were not noted under way");
}
BENCHMARK(BM_ProgressUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks<QApplication>(argc, argv);
}
