/*
 * Reaches a movement in the library by late-bound calls: each query passes the stored number to a
 * named member and converts the answer to a plain type, keeping no copy between calls. The
 * movement's content takes another path: the library writes it to a temporary file, and
 * cMovement::ReadFromJeanieFile then reads that file, with the same source object handed along.
 */
#include "program/movements/JeanieLibrary.h"

#include "program/movements/Movement.h"
#include "platform/Components.h"
#include "platform/Error.h"

#include <QDir>
#include <QTemporaryFile>

namespace qm {

JeanieLibraryMovement::JeanieLibraryMovement(QObject* library, int number) : library_(library), number_(number) {}

int JeanieLibraryMovement::Tables() const
{
    return CallByName(library_, QStringLiteral("MovementTables"), {number_}).toInt();
}

int JeanieLibraryMovement::Rounds() const
{
    return CallByName(library_, QStringLiteral("MovementRounds"), {number_}).toInt();
}

int JeanieLibraryMovement::MitchellFlag() const
{
    return CallByName(library_, QStringLiteral("MovementMitchell"), {number_}).toInt();
}

QString JeanieLibraryMovement::Name() const
{
    return CallByName(library_, QStringLiteral("MovementName"), {number_}).toString();
}

QString JeanieLibraryMovement::Description() const
{
    return CallByName(library_, QStringLiteral("MovementDescription"), {number_}).toString();
}

void JeanieLibraryMovement::WriteToFile(const QString& path) const
{
    // The library reports failure by its result, so a false answer becomes an error here and no
    // caller goes on to read an unwritten file.
    if (!CallByName(library_, QStringLiteral("WriteMovement"), {number_, path}).toBool())
        throw Error::User(kMovementSource, QStringLiteral("The Jeanie movement could not be written to ")
                                               + QDir::toNativeSeparators(path));
}

bool ReadJeanieThroughTemporaryFile(cMovement& movement, const JeanieMovement& source, Prompter& prompter)
{
    // QTemporaryFile replaces the XXXXXX with characters that make the name unique.
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("quillmark-XXXXXX.jeanie")));
    if (!file.open())
        throw Error::User(kMovementSource,
                          QStringLiteral("No temporary file for the Jeanie movement: ") + file.errorString());
    // Closing leaves the file in place under its name, which the library needs because it writes
    // by path.
    file.close();
    // The object removes the file however the read ends.
    source.WriteToFile(file.fileName());
    return movement.ReadFromJeanieFile(file.fileName(), source, prompter);
}

}  // namespace qm
