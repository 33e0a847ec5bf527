// ValidateSettings of a 99-table Mitchell switched at rounds 50 and 99: the page's
// checks and the test build through the real generator, as each change of the
// wizard runs them.
#include "program/competition/Competition.h"
#include "program/competition/Neighbours.h"
#include "program/foundation/Registry.h"
#include "program/wizards/MovementWizardHost.h"
#include "program/wizards/MovementWizardState.h"
#include "platform/Folders.h"
#include "platform/Interaction.h"
#include "platform/Settings.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

class Host : public qm::MovementWizardHost {
public:
    QString GetMovementFileName() override { return QString(); }
    QString DefaultMovementDirectory() const override { return QString(); }
};

class NoPrompter : public qm::Prompter {
public:
    using qm::Prompter::ask;
    qm::MsgAnswer ask(const qm::Message&) override { return qm::MsgAnswer::No; }
};

class OneSession : public qm::ResultsView {
public:
    bool IsEmpty(bool) const override { return true; }
    qm::ScoringMethod Scoring() const override { return qm::ScoringMethod::kMatchPoints; }
    int IMPCalculationMethod() const override { return 1; }
    void SetScoringForFormat(qm::ScoringMethod) override {}
    void SetIMPCalculationMethodForFormat(int) override {}
    qm::BasicScoring BasicScoringMethod() const override { return qm::BasicScoring::kMatchPoints; }
    int CurrentSession() const override { return 1; }
    void SetMasterPointType() override {}
    void CompetitionTypeChanged() override {}
    int PlayedCompetitorCount() const override { return 0; }
    std::vector<int> NorthSouthCompetitorNumbers() const override { return {}; }
    void AddExtraBoxes(qm::cIntegerList&) const override {}
    bool MovementCompleted(int, int, bool&) const override { return true; }
};

void BM_ValidateLargeSwitchedMitchell(benchmark::State& state)
{
    QTemporaryDir home;
    qm::SettingsStore store;
    qm::Registry registry{qm::FolderMap::UnderRoot(home.path()), store};
    qm::cCompetition competition{qm::CompetitionServices{&registry, nullptr, {}}};
    Host host;
    NoPrompter prompter;
    OneSession result;
    qm::MovementWizardState wizard(host, qm::MovementContext{&competition, &registry, nullptr}, result, prompter);
    wizard.TableScrolled(99);
    wizard.ArrowRoundClicked(50, true);
    wizard.ArrowRoundClicked(99, true);
    for (auto _ : state) {
        if (!wizard.ValidateSettings())
            state.SkipWithError(wizard.ErrorMsg().toStdString().c_str());
    }
    if (wizard.Title() != QStringLiteral("99 table Mitchell, arrow switch rounds 50-98"))
        state.SkipWithError("the wizard did not describe the movement as expected");
}
BENCHMARK(BM_ValidateLargeSwitchedMitchell)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
