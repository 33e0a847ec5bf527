// ValidateSettings of a 99-table Mitchell switched at rounds 50 and 99: the page's
// checks and the test build through the real generator, as each change of the
// wizard runs them.
#include "bench/BenchCompetition.h"
#include "program/wizards/MovementWizardHost.h"
#include "program/wizards/MovementWizardState.h"
#include "platform/Interaction.h"

#include <benchmark/benchmark.h>

namespace {

// Answers every request for a file or folder with an empty string, so no dialog opens.
class Host : public qm::MovementWizardHost {
public:
    QString GetMovementFileName() override { return QString(); }
    QString DefaultMovementDirectory() const override { return QString(); }
    QString ChooseFile(const qm::FileRequest&) override { return QString(); }
};

// Answers No without showing anything, so a question cannot stop the run.
class NoPrompter : public qm::Prompter {
public:
    using qm::Prompter::ask;
    qm::MsgAnswer ask(const qm::Message&) override { return qm::MsgAnswer::No; }
};

void BM_ValidateLargeSwitchedMitchell(benchmark::State& state)
{
    bench::BenchCompetition event(false, false, 0);
    Host host;
    NoPrompter prompter;
    // The wizard is given the host and the prompter, so both are declared before it and outlive
    // it.
    qm::MovementWizardState wizard(host, qm::MovementContext{event.competition.get(), &event.registry, nullptr},
                                   *event.result, prompter);
    wizard.TableScrolled(99);
    // The first click starts the arrow switch at round 50 and the second ends it at 99, which
    // makes round 98 the last one switched.
    wizard.ArrowRoundClicked(50, true);
    wizard.ArrowRoundClicked(99, true);
    for (auto _ : state) {
        if (!wizard.ValidateSettings())
            state.SkipWithError(wizard.ErrorMsg().toStdString().c_str());
    }
    // The title is compared after the loop as proof that the timed checks were run on the intended
    // movement.
    if (wizard.Title() != QStringLiteral("99 table Mitchell, arrow switch rounds 50-98"))
        state.SkipWithError("the wizard did not describe the movement as expected");
}
BENCHMARK(BM_ValidateLargeSwitchedMitchell)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
