// The main of every test program. All of a program's cases run in one process, so
// each case gets a clean start: a private QUILLMARK_HOME and runtime folder, the
// environment and working folder as they were before it, and no window left over
// from the case before. No test reads or writes the real user's files or another
// test's.
#include "platform/ui/WidgetsApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A test never loses power, so no test can see whether a file reached the disk; what
// it waits for is the disk. A sync of a regular file or a folder returns at once, as
// one that succeeded; of anything else (a pipe, a socket, a closed descriptor) it asks
// the kernel as ever, with its errors.
int SyncWithoutDisk(int fd, long call)
{
    struct stat status {};
    if (::fstat(fd, &status) == 0 && (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)))
        return 0;
    return static_cast<int>(::syscall(call, fd));
}

}  // namespace

// In place of the C library's for the whole test process: the program's code, Qt's
// files and the SQLite engine all come here.
extern "C" int fsync(int fd)
{
    return SyncWithoutDisk(fd, SYS_fsync);
}

extern "C" int fdatasync(int fd)
{
    return SyncWithoutDisk(fd, SYS_fdatasync);
}

namespace {

class FreshStart : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        environment_ = QProcessEnvironment::systemEnvironment();
        workingFolder_ = QDir::currentPath();
        home_ = std::make_unique<QTemporaryDir>();
        runtime_ = std::make_unique<QTemporaryDir>();
        QFile::setPermissions(runtime_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("QUILLMARK_HOME", home_->path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime_->path().toUtf8());
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // Windows a case left open (or leaked) go before the next case starts.
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();

        QDir::setCurrent(workingFolder_);
        restoreEnvironment();
        home_.reset();
        runtime_.reset();
    }

private:
    void restoreEnvironment()
    {
        const QProcessEnvironment now = QProcessEnvironment::systemEnvironment();
        for (const QString& key : now.keys()) {
            if (!environment_.contains(key))
                qunsetenv(key.toLocal8Bit().constData());
        }
        for (const QString& key : environment_.keys()) {
            const QString value = environment_.value(key);
            if (!now.contains(key) || now.value(key) != value)
                qputenv(key.toLocal8Bit().constData(), value.toLocal8Bit());
        }
    }

    QProcessEnvironment environment_;
    QString workingFolder_;
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QTemporaryDir> runtime_;
};

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen, but for a program run in a real X server under a window manager
    // (scripts/with-window-manager), which names the platform it is to use.
    const QByteArray platform = qgetenv("QUILLMARK_TEST_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    // Where the sources (and the shared test data beside them) and the built
    // programs and components are, for suites that read fixtures or run tools.
    if (qEnvironmentVariableIsEmpty("QUILLMARK_SOURCE_DIR"))
        qputenv("QUILLMARK_SOURCE_DIR", QM_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("QUILLMARK_BUILD_BIN"))
        qputenv("QUILLMARK_BUILD_BIN", QM_BUILD_BIN);
    // The desktop's MIME database tool syncs every file it writes unless told not to:
    // for the tests a wait on the disk for nothing they can see, as with the syncs above.
    qputenv("PKGSYSTEM_ENABLE_FSYNC", "0");
    qunsetenv("QUILLMARK_SHARED");
    qunsetenv("QUILLMARK_MACHINE");
    qunsetenv("QUILLMARK_PREFIX");
    // The application object needs a runtime folder before the first case starts.
    QTemporaryDir runtime;
    if (!runtime.isValid())
        return 2;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // Windows open as in the programs.
    qm::WidgetsApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
    return RUN_ALL_TESTS();
}
