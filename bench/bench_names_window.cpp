// The names window opened over a club of 20,000 members and 2,000 regular pairs
// with duplicates shown (each pair listed both ways round): Initialise (the picker
// filled, the entries loaded, the first competitor taken up) and the first paint.
#include "bench/BenchMain.h"
#include "BenchCompetition.h"

#include "components/namepicker/NamePicker.h"
#include "platform/Interaction.h"
#include "program/names/windows/GetNamesWindow.h"
#include "tests/support/ClubMembers.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

namespace {

class SilentPrompter : public qm::Prompter {
public:
    using qm::Prompter::ask;
    qm::MsgAnswer ask(const qm::Message&) override { return qm::MsgAnswer::OK; }
};

void InitialiseAndFirstPaint(benchmark::State& state)
{
    bench::BenchCompetition event(false, false, 0);
    qm::ClubMembers members;
    members.SetDatabaseMode(true);
    for (int i = 1; i <= 20000; ++i)
        members.Add(i, QStringLiteral("Member%1 Surname%2").arg(i).arg(i % 977), QString(), 40.0 + i % 20);
    for (int i = 1; i <= 2000; ++i)
        members.AddPair(i, 20001 - i);
    event.result->services().membership = &members;
    SilentPrompter prompter;
    qm::NoPlayerNamePushes pushes;
    QImage image(1000, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        qm::GetNames window(*event.result, members, prompter, pushes);
        window.resize(1000, 600);
        window.Initialise();
        window.render(&image);
        benchmark::DoNotOptimize(window.KnownList->Count());
        if (window.KnownList->Count() != 24000)
            state.SkipWithError("the picker does not list every member and both ways of every pair");
    }
}
BENCHMARK(InitialiseAndFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks<QApplication>(argc, argv);
}
