// mkpackage: builds the installer's package from a script text and a folder of the
// files it names, appended to an installer or on its own.
#include "tools/mkpackage/PackageBuilder.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString message;
    const int status = qm::RunMkPackage(app.arguments().mid(1), &message);
    if (!message.isEmpty())
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return status;
}
