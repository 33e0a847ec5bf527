// Every file of the fuzz corpora goes through its target's entry, as the fuzzer
// would feed it: a reader that crashes, trips a sanitizer or breaks its round trip
// on a file that once found a fault fails here, naming the file.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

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

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::fuzz
