// Every file of the fuzz corpora goes through its target's entry, as the fuzzer
// would feed it: a reader that crashes, trips a sanitizer or breaks its round trip
// on a file that once found a fault fails here, naming the file.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/ResultsExtrasFuzz.h"

#include "program/files/ResultsFileExtras.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace qm::fuzz {
namespace {

QString CorpusFolder(const char* target)
{
    return qEnvironmentVariable("QUILLMARK_SOURCE_DIR") + QStringLiteral("/tests/fuzz/corpus/") + QLatin1String(target);
}

class CorpusReplay : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(CorpusReplay, EveryFileIsReadCleanly)
{
    const FuzzTarget target = GetParam();
    const QDir folder(CorpusFolder(target.name));
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "no corpus in " << folder.path().toStdString();
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        try {
            target.entry(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
        } catch (const std::exception& e) {
            ADD_FAILURE() << target.name << "/" << name.toStdString() << ": " << e.what();
        } catch (...) {
            ADD_FAILURE() << target.name << "/" << name.toStdString() << ": an exception of another kind";
        }
    }
}

// The results_extras target seals its input as the program writes a block: a changed
// captain in the entries reaches the entries' reader and reads back changed, where
// the same change under the block's old check is refused before the reader.
TEST(ResultsExtrasTarget, AChangedEntryReachesTheReader)
{
    QFile file(CorpusFolder("results_extras") + QStringLiteral("/one-text-one-captain"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray seed = file.readAll();
    const SplitResultsFile read = SplitResultsFileExtras(SealResultsExtras(seed));
    ASSERT_FALSE(read.blockRefused);
    ASSERT_EQ(read.extras.captains.size(), 1u);
    EXPECT_EQ(read.extras.captains[0].team, 4);

    QByteArray changed = seed;
    changed[changed.size() - 8] = 5;  // the team, before its captain and the entries' length
    const SplitResultsFile again = SplitResultsFileExtras(SealResultsExtras(changed));
    ASSERT_FALSE(again.blockRefused);
    ASSERT_EQ(again.extras.captains.size(), 1u);
    EXPECT_EQ(again.extras.captains[0].team, 5);
    EXPECT_EQ(again.extras.captains[0].captain, 8);

    const QByteArray underOldCheck = SealResultsExtras(seed).replace(changed.size() - 8, 1, QByteArray(1, 5));
    EXPECT_TRUE(SplitResultsFileExtras(underOldCheck).blockRefused);
    // The whole file's target mends the check of a file that ends in a block.
    EXPECT_EQ(WithBlockCheckMended(underOldCheck), SealResultsExtras(changed));
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::fuzz
