#pragma once
// The program's command line: optional switches, each "-" followed by one letter
// (or "/" and a letter as an argument of exactly two characters, since a longer
// one is a path), then an optional results file, with or without one pair of
// surrounding double quotes. Only N (either case) is known: start without the
// club membership database.

#include <QString>
#include <QStringList>

namespace qm {

class AppContext;

struct CommandLine {
    bool noMembershipDatabase = false;
    QString resultsFile;   // "" when none
    QStringList messages;  // one "Unrecognised command line setting: " text per unknown switch
};

// The arguments after the program's name.
CommandLine ParseCommandLine(const QStringList& arguments);

// Parses the arguments, shows each unknown switch's message (no icon, no title),
// sets the context's noMembershipDatabase and returns the results file to open.
QString ReadCommandLine(const QStringList& arguments, AppContext& app);

}  // namespace qm
