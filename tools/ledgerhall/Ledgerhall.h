#pragma once
// The club database manager: "ledgerhall --import FILE" imports a member list into
// the club database the program uses (the "DB Folder" of the settings, else the data
// folder), reporting what it did on out and a failure on err. "--club-name NAME" and
// "--club-id ID" (alone or with an import) store the club's name and its id with
// the national body, which the pay-to-play report takes.

#include <QStringList>
#include <QTextStream>

namespace qm {

class Clock;
class FolderMap;
class SettingsStore;

// The exit code: 0 done, 1 failed, 2 the arguments were not understood.
int RunLedgerhallImport(const QStringList& arguments, const FolderMap& folders, SettingsStore& settings,
                        const Clock& clock, QTextStream& out, QTextStream& err);

}  // namespace qm
