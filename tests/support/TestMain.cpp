// The main of every test executable: an offscreen QApplication and a private
// QUILLMARK_HOME for every test, so no test reads or writes the real user's files
// or another test's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

class FreshHome : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        home_ = std::make_unique<QTemporaryDir>();
        qputenv("QUILLMARK_HOME", home_->path().toUtf8());
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        home_.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> home_;
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    if (!runtime.isValid())
        return 2;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // Where the sources (and the shared test data beside them) and the built
    // programs and components are, for suites that read fixtures or run tools.
    if (qEnvironmentVariableIsEmpty("QUILLMARK_SOURCE_DIR"))
        qputenv("QUILLMARK_SOURCE_DIR", QM_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("QUILLMARK_BUILD_BIN"))
        qputenv("QUILLMARK_BUILD_BIN", QM_BUILD_BIN);
    qunsetenv("QUILLMARK_SHARED");
    qunsetenv("QUILLMARK_MACHINE");
    qunsetenv("QUILLMARK_PREFIX");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshHome);
    return RUN_ALL_TESTS();
}
