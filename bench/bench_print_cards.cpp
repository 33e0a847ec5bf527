// Travellers and table cards of a 30-table Mitchell (60 boards, arrow switch at round
// 16) printed to a PDF file through the Qt print surface, offscreen: each run writes
// the 60 travellers, then the 30 table cards, each a document of its own.
#include "bench/BenchMain.h"
#include "platform/Folders.h"
#include "platform/Interaction.h"
#include "platform/Settings.h"
#include "program/files/EventModel.h"
#include "program/foundation/Registry.h"
#include "program/movements/Movement.h"
#include "program/movements/WizardSettings.h"
#include "program/reports/PrintTravellers.h"
#include "program/reports/windows/PrintRunners.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

// The benchmark builds an event with one wizard-made movement, attaches it as section 1 of session
// 1, and lists the movement's boards with their boxes. That set-up happens once. Each timed
// iteration then creates a traveller job and a table card job over the same event and passes each
// to its own PDF runner. The host and prompter here answer with fixed values, so nothing waits for
// a user.
class CardsHost : public qm::MovementHost {
public:
    int GetDefaultTotalBoards() const override { return 60; }
    bool ConnectedToBridgematePro() const override { return false; }
    void ShowBoardSetSizes(qm::cMovement&) override {}
};

// Overriding one ask hides the base class's other overloads, so the using declaration brings them
// back into view.
class CardsPrompter : public qm::Prompter {
public:
    using qm::Prompter::ask;
    qm::MsgAnswer ask(const qm::Message&) override { return qm::MsgAnswer::No; }
};

void PrintTravellersAndTableCards(benchmark::State& state)
{
    // Declared first so that the folder outlives the registry and everything else that works in
    // it.
    QTemporaryDir home;
    qm::SettingsStore store;
    qm::Registry registry{qm::FolderMap::UnderRoot(home.path()), store};
    CardsPrompter prompter;
    qm::EventServices services;
    services.registry = &registry;
    services.prompter = &prompter;
    qm::EventModel event(services);
    CardsHost host;
    // The context carries plain pointers to the competition, registry, host and environment, so
    // these must stay alive while the movement is in use.
    auto movement =
        std::make_shared<qm::cMovement>(qm::MovementContext{&event.competition, &registry, &host, &event.env});
    qm::WizardSettings settings;
    settings.Mitchell.Tables = 30;
    settings.Mitchell.Switches = qm::cSwitchSchedule{16};
    // The wizard settings must be complete before this call, and the board ranges are read only
    // after it.
    movement->InitialiseFromWizard(1, settings);
    event.competition.SetMovement(1, 1, movement);
    std::vector<qm::SessionBoard> boards;
    // Flattens the ranges into one entry per board, both ends included: a range of 1 to 4 in box 2
    // adds boards 1, 2, 3 and 4, each with box 2. The travellers are printed from this list.
    for (const qm::cBoardRange& range : movement->BoardRanges())
        for (int b = range.LowBoardNo; b <= range.HighBoardNo; ++b)
            boards.push_back({b, range.boxNo});

    qm::PrintSettings print;
    print.travellers = {432, 432, 432, 0, 0};
    qm::TravellerOptions travellers;
    travellers.caption = QStringLiteral("Club Pairs");
    travellers.headings = QStringLiteral("NS,EW,Contract,By,NS Score,EW Score");
    travellers.background = 0x00C0C0;
    qm::TableCardOptions cards;
    cards.caption = QStringLiteral("Club Pairs");
    cards.background = 0x00C0C0;
    cards.arrowColour = 0xFFFF00;
    cards.lastUseColour = 0xFF0000;
    // A temporary folder of its own for the two PDFs, deleted with them when the benchmark
    // returns.
    QTemporaryDir folder;
    qm::PdfFilePrintRunner travellerFile(folder.filePath(QStringLiteral("travellers.pdf")));
    qm::PdfFilePrintRunner cardFile(folder.filePath(QStringLiteral("cards.pdf")));
    for (auto _ : state) {
        // The jobs are built inside the loop, so their construction is timed along with the
        // printing.
        qm::TravellerJob travellerJob(print, event.competition, *movement, 1, 1, boards, travellers,
                                      QStringLiteral("DejaVu Sans"));
        travellerFile.Run(QString(), travellerJob);
        qm::TableCardJob cardJob(print, event.competition, *movement, std::nullopt, cards,
                                 QStringLiteral("DejaVu Sans"));
        cardFile.Run(QString(), cardJob);
    }
    // The page counts come from the runners, which are created outside the loop and so still exist
    // here, unlike the jobs.
    state.counters["traveller pages"] = travellerFile.pages;
    state.counters["card pages"] = cardFile.pages;
}
BENCHMARK(PrintTravellersAndTableCards)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Drawing text needs a GUI application object, and passing QApplication also makes
    // RunBenchmarks select the offscreen platform before constructing it.
    return bench::RunBenchmarks<QApplication>(argc, argv);
}
