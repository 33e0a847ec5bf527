// Large inputs that once took seconds: an element with 40,000 attributes, a 400 KB
// run of "&amp;" in text, 400 KB of bare "&", and a stored integer set of 185 KB. The argument scales the
// input (1 = the size above, 2 = twice that): a linear reader takes about twice as long.
#include "program/foundation/IntegerList.h"
#include "program/foundation/Xml.h"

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

}  // namespace

BENCHMARK_MAIN();
