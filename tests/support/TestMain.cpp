// The main of every test executable: an offscreen QApplication and a private
// QUILLMARK_HOME, so no test reads or writes the real user's files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("QUILLMARK_HOME", home.path().toUtf8());
    qunsetenv("QUILLMARK_SHARED");
    qunsetenv("QUILLMARK_MACHINE");
    qunsetenv("QUILLMARK_PREFIX");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
