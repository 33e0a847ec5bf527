// The program's command line: the bytes, split at NUL, are the arguments after the
// program's name (UTF-8, as the system hands them over). Every unknown switch gives
// one message naming its letter, and the results file found, passed back alone in
// double quotes, reads as the same file.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "program/mainwindow/CommandLine.h"

namespace qm::fuzz {

int FuzzCommandLine(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        QStringList arguments;
        for (const QByteArray& argument : Bytes(data, size).split('\0'))
            arguments << QString::fromUtf8(argument);
        const CommandLine line = ParseCommandLine(arguments);
        const QString prefix = QStringLiteral("Unrecognised command line setting: ");
        for (const QString& message : line.messages)
            Require(message.startsWith(prefix) && message.size() <= prefix.size() + 1,
                    "a command line message names more than one letter");
        Require(line.messages.size() <= static_cast<qsizetype>(size), "more messages than characters");
        const CommandLine again = ParseCommandLine({u'"' + line.resultsFile + u'"'});
        Require(again.resultsFile == line.resultsFile && again.messages.isEmpty(),
                "the results file of a command line reads as another when passed alone");
    });
}

}  // namespace qm::fuzz
