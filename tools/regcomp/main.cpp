/*
 * Runs regcomp as a console program; app must exist before applicationDirPath can give the tool's
 * folder.
 */
#include "tools/regcomp/RegComp.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return qm::RunRegComp(app.arguments().mid(1), qm::RegCompFolders(QProcessEnvironment::systemEnvironment()),
                          QCoreApplication::applicationDirPath(), out, err);
}
