/*
 * Refuses every results file: a missing one with the file-not-found error, an existing one with a
 * message for the user.
 */
#include "program/mainwindow/MainNeighbours.h"

#include "platform/Error.h"

#include <QFileInfo>

namespace qm {

void ResultsFilesNotBuilt::ReadResultsFromFile(const QString& fileName)
{
    const QString source = QStringLiteral("ReadResultsFromFile");
    if (!QFileInfo(fileName).isFile())
        throw Error::Runtime(err::FileNotFound, source);
    throw Error::User(source, QStringLiteral("This version of Quillmark cannot read results files."));
}

}  // namespace qm
