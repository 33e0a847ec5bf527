// Large inputs that once took seconds: an element with 40,000 attributes, a 400 KB
// run of "&amp;" in text, 400 KB of bare "&", and a stored integer set of 185 KB. The argument scales the
// input (1 = the size above, 2 = twice that): a linear reader takes about twice as long.
// A text movement of 100 tables as large as the reader takes (4 MiB), read whole or
// refused at its last line.
#include "bench/BenchCompetition.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Xml.h"
#include "program/movements/Movement.h"
#include "platform/Error.h"
#include "platform/Interaction.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

namespace {

void ParseXml(benchmark::State& state, const QString& text)
{
    for (auto _ : state) {
        qm::cXMLStream stream;
        stream.OpenStream(nullptr, text);
        qm::cXMLTag tag;
        tag.Parse(stream);
        benchmark::DoNotOptimize(tag.Attributes().size());
    }
    state.counters["input_KB"] = static_cast<double>(text.size()) / 1000.0;
}

void BM_ManyAttributes(benchmark::State& state)
{
    QString text = QStringLiteral("<a");
    for (int i = 0; i < 40000 * state.range(0); ++i)
        text += QStringLiteral(" a%1=\"1\"").arg(i);
    ParseXml(state, text + QStringLiteral("/>"));
}
BENCHMARK(BM_ManyAttributes)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_EntityRun(benchmark::State& state)
{
    ParseXml(state,
             QStringLiteral("<a>") + QStringLiteral("&amp;").repeated(80000 * state.range(0)) + QStringLiteral("</a>"));
}
BENCHMARK(BM_EntityRun)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Ampersands that begin no reference: each must not send the reader to the end of
// the text looking for a ";".
void BM_BareAmpersands(benchmark::State& state)
{
    ParseXml(state, QStringLiteral("<a>") + QString(400000 * state.range(0), u'&') + QStringLiteral(";</a>"));
}
BENCHMARK(BM_BareAmpersands)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_StoredIntegerSet(benchmark::State& state)
{
    // Values from -32767 up in the stored form: about 185 KB at scale 1.
    QStringList items;
    for (int i = 0; i < 30000 * state.range(0) && i < 65536; ++i)
        items << QString::number(i - 32767);
    const QString text = items.join(u'&');
    for (auto _ : state) {
        qm::cIntegerList list;
        list.SetTo(text);
        benchmark::DoNotOptimize(list.items().size());
    }
    state.counters["input_KB"] = static_cast<double>(text.size()) / 1000.0;
}
BENCHMARK(BM_StoredIntegerSet)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// 100 tables of pairs laid out by round, lines to fill 4 MiB: every line seats
// pairs t and 100 + t at table t on set t. With refused, the last line repeats a pair.
QByteArray TextMovementByRound(bool refused)
{
    QByteArray head = "Pairs Large\r\nRound\r\n";
    for (int t = 1; t <= 100; ++t)
        head += QByteArray::number(t) + ' ';
    head += "\r\n";
    QByteArray entries;
    for (int t = 1; t <= 100; ++t) {
        const QByteArray code = t <= 26 ? QByteArray(1, char('A' + t - 1))
                                        : QByteArray(1, char('A' + (t - 1) / 26 - 1)) + char('A' + (t - 1) % 26);
        entries += ' ' + code + ' ' + QByteArray::number(t) + ' ' + QByteArray::number(100 + t);
    }
    QByteArray text = head;
    const qsizetype limit = 4 * 1024 * 1024 - entries.size() - 16;
    for (int line = 1; text.size() < limit; ++line)
        text += QByteArray::number(line)
                + (refused && text.size() + 2 * entries.size() >= limit
                       ? QByteArray(" A 1 1") + entries.mid(entries.indexOf(" B "))
                       : entries)
                + "\r\n";
    return text;
}

class BenchPrompter : public qm::Prompter {
public:
    using Prompter::ask;
    qm::MsgAnswer ask(const qm::Message&) override { return qm::MsgAnswer::OK; }
};

void BM_TextMovementByRound(benchmark::State& state)
{
    const bool refused = state.range(0) == 1;
    const QByteArray text = TextMovementByRound(refused);
    bench::BenchCompetition world(false, false, 0);
    BenchPrompter prompter;
    for (auto _ : state) {
        qm::cMovement movement(qm::MovementContext{world.competition.get(), &world.registry});
        try {
            movement.ImportBytes(text, QStringLiteral("large.txt"), false, nullptr, prompter);
        } catch (const qm::Error&) {
        }
        benchmark::DoNotOptimize(movement.RoundsOnCard());
    }
    state.counters["input_KB"] = static_cast<double>(text.size()) / 1000.0;
}
BENCHMARK(BM_TextMovementByRound)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
