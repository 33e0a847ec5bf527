// The club database manager's headless import.
#include "tools/ledgerhall/Ledgerhall.h"

#include "program/foundation/Registry.h"
#include "program/foundation/Trace.h"
#include "program/names/MemberListImport.h"
#include "program/names/Membership.h"

#include "platform/Error.h"

namespace qm {

int RunLedgerhallImport(const QStringList& arguments, const FolderMap& folders, SettingsStore& settings,
                        const Clock& clock, QTextStream& out, QTextStream& err)
{
    if (arguments.size() != 2 || arguments[0] != QLatin1String("--import")) {
        err << "Usage: ledgerhall [--import FILE]\n";
        return 2;
    }
    try {
        Trace trace(folders, clock);
        Registry registry(folders, settings, &trace);
        Membership members(registry, trace, ClubDataFolder(folders), false);
        if (!members.DatabaseMode()) {
            err << "The club database cannot be opened\n";
            return 1;
        }
        out << ImportReportText(ImportMemberListFile(members.Store(), arguments[1])) << '\n';
        return 0;
    } catch (const Error& e) {
        err << e.description() << '\n';
        return 1;
    }
}

}  // namespace qm
