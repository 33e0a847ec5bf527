/*
 * Splits the start arguments into switches and the name of a results file, then applies them.
 * ParseCommandLine touches nothing outside its result; ReadCommandLine shows the messages, sets
 * the context's flag and hands back the file name.
 */
#include "program/mainwindow/CommandLine.h"

#include "platform/AppContext.h"

namespace qm {

namespace {

bool IsSwitch(const QString& argument)
{
    if (argument.startsWith(QLatin1Char('-')))
        return true;
    return argument.startsWith(QLatin1Char('/')) && argument.size() <= 2;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments)
{
    CommandLine result;
    QStringList rest = arguments;
    while (!rest.isEmpty()) {
        const QString argument = rest.front().trimmed();
        if (argument.isEmpty()) {
            rest.removeFirst();
            continue;
        }
        if (!IsSwitch(argument))
            break;
        rest.removeFirst();
        const QString afterMark = argument.mid(1).trimmed();
        // A lone "-" leaves this empty and is reported as unrecognised with no letter after the
        // text.
        const QString letter = afterMark.left(1);
        if (letter.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
            result.noMembershipDatabase = true;
        else
            result.messages << QStringLiteral("Unrecognised command line setting: ") + letter;
        // What follows the letter in the same argument is read as the next piece
        // of the command line: another "-" switch or the start of the file name.
        const QString tail = afterMark.mid(1).trimmed();
        // With "-N-X" the tail "-X" is put back and read as a second switch; with "-Nclub" the
        // tail "club" begins the file name.
        if (!tail.isEmpty())
            rest.prepend(tail);
    }

    // Joining with spaces restores an unquoted name that was split at its blanks. A switch after
    // the file name becomes part of the name.
    QString file = rest.join(QLatin1Char(' ')).trimmed();
    if (file.startsWith(QLatin1Char('"')))
        file.remove(0, 1);
    if (file.endsWith(QLatin1Char('"')))
        file.chop(1);
    result.resultsFile = file;
    return result;
}

QString ReadCommandLine(const QStringList& arguments, AppContext& app)
{
    const CommandLine line = ParseCommandLine(arguments);
    for (const QString& message : line.messages)
        app.prompter().ask(QString(), message, MsgIcon::None, MsgButtons::OK);
    app.noMembershipDatabase = line.noMembershipDatabase;
    return line.resultsFile;
}

}  // namespace qm
