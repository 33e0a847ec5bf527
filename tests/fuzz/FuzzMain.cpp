// The libFuzzer side of one target: QM_FUZZ_ENTRY names its entry function.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include <QApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Every folder of the program under one private root for the whole run.
    qputenv("QUILLMARK_HOME", qm::fuzz::ScratchPath(QStringLiteral("home")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A full application object, since some readers belong to controls. It is never
    // destroyed: at exit Qt's own statics (the database connections among them) may
    // be gone before a static of ours, and the application's destructor uses them.
    static QApplication* const app = new QApplication(*argc, *argv);
    Q_UNUSED(app);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return qm::fuzz::QM_FUZZ_ENTRY(data, size);
}
