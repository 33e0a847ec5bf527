// The test results of a large event: 25 sections, each a generated 8-table Mitchell
// with a skip over 24 boards in a box of its own (4,200 lines), every board of every
// table and round given a random contract and result through the boards' own store,
// and every player a name. The sections are added as the sections window splits an
// event, numbers unique across sections, so each section seats its own block of
// pairs (1 to 16, 17 to 32, ...: 400 pairs). The rescore that follows the command is
// not measured. Each run after the first replaces the lines of the run before, as a
// second use of the command does. The diagnostics trace is written as the program
// writes it (two lines for every line replaced), and left out in a second case.
#include "platform/AppContext.h"
#include "platform/Folders.h"
#include "platform/Interaction.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/entry/EntrySeams.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/TestResults.h"
#include "program/movements/Movement.h"
#include "program/movements/MovementHost.h"
#include "program/movements/WizardSettings.h"
#include "program/names/Membership.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kBenchSections = 25;

// Every question gets OK.
class BenchTestResultsPrompter : public qm::Prompter {
public:
    qm::MsgAnswer ask(const qm::Message&) override { return qm::MsgAnswer::OK; }
};

qm::Services BenchTestResultsServices()
{
    qm::Services services;
    services.prompter = std::make_unique<BenchTestResultsPrompter>();
    services.clock = std::make_unique<qm::SystemClock>();
    return services;
}

class BenchMovementHost : public qm::MovementHost {
public:
    int GetDefaultTotalBoards() const override { return 24; }
    bool ConnectedToBridgematePro() const override { return false; }
    void ShowBoardSetSizes(qm::cMovement&) override {}
};

struct TestResultsField {
    QTemporaryDir home;
    qm::AppContext app{qm::FolderMap::UnderRoot(home.path()), std::make_unique<qm::SettingsStore>(),
                       BenchTestResultsServices()};
    qm::ProgramContext program{app};
    BenchMovementHost host;

    TestResultsField()
    {
        // Text mode's club lists: the names are the players' own.
        program.membership =
            std::make_unique<qm::Membership>(program.registry, program.trace, qm::ClubDataFolder(app.folders()), true);
        qm::EventModel& event = program.NewEvent();
        qm::cCompetition& competition = event.competition;
        qm::WizardSettings settings;
        settings.Mitchell.Tables = 8;
        auto movement =
            std::make_shared<qm::cMovement>(qm::MovementContext{&competition, &program.registry, &host, &event.env});
        movement->InitialiseFromWizard(1, settings);
        competition.SetMovement(1, 1, movement);
        for (int section = 2; section <= kBenchSections; ++section) {
            competition.AddNewSection(1);
            competition.GetMovement(section, 1)->SetFirstBoxNo(section);  // each section plays its own boards
        }
    }
};

// state.range(0) 1: the diagnostics trace written as the program writes it; 0: the
// scoring model without a trace, the generator's own work.
void CreateTestResults(benchmark::State& state)
{
    TestResultsField field;
    qm::EventModel& event = field.program.Event();
    qm::BoardLineStore store;
    qm::SeededRandomSource random(20261214);
    if (state.range(0) != 0)
        field.program.trace.RestartTraceFile();  // as at start-up: the trace's folder exists
    else
        event.env.trace = nullptr;
    qm::TestResultsGenerator generator(event, store, random);
    for (auto _ : state) {
        for (int section = 1; section <= kBenchSections; ++section)
            generator.CreateTestResults(1, section);
        generator.NameCompetitors();
    }
    state.counters["competitors"] = event.result.GetCompetitorSet(0, 0, 0, -1, false).size();
}
BENCHMARK(CreateTestResults)->ArgName("trace")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
