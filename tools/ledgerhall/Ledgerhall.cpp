// The club database manager's headless commands: the import and the club's details.
#include "tools/ledgerhall/Ledgerhall.h"

#include "program/foundation/Registry.h"
#include "program/foundation/Trace.h"
#include "program/names/MemberListImport.h"
#include "program/names/Membership.h"

#include "platform/Error.h"

#include <optional>

namespace qm {

namespace {

// The longest club name or id taken, as the member list's fields.
constexpr qsizetype kLedgerhallMaxClubText = 100;

// How long each statement waits, the store's own wait included, for another program's
// update of the club database before the command gives up with the busy text.
constexpr qint64 kLedgerhallBusyWaitMs = 5000;

class LedgerhallBusyWait : public ClubDatabaseBusyHandler {
public:
    bool RetryBusy(qint64 waitedMs) override { return waitedMs < kLedgerhallBusyWaitMs; }
};

struct LedgerhallCommand {
    std::optional<QString> importFile;
    std::optional<QString> clubName;
    std::optional<QString> clubId;
};

// The options, each at most once and each with its value; nullopt when they are
// not understood.
std::optional<LedgerhallCommand> ParseLedgerhallArguments(const QStringList& arguments)
{
    LedgerhallCommand command;
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size())
            return std::nullopt;
        std::optional<QString>* slot = nullptr;
        if (arguments[i] == QLatin1String("--import"))
            slot = &command.importFile;
        else if (arguments[i] == QLatin1String("--club-name"))
            slot = &command.clubName;
        else if (arguments[i] == QLatin1String("--club-id"))
            slot = &command.clubId;
        if (!slot || *slot)
            return std::nullopt;
        *slot = arguments[i + 1];
    }
    if (!command.importFile && !command.clubName && !command.clubId)
        return std::nullopt;
    return command;
}

// The club's name or id as given: trimmed, of printable characters and not too long.
QString ClubText(const QString& given, const QString& what)
{
    const QString text = given.trimmed();
    bool printable = true;
    for (const QChar c : text)
        printable = printable && c.category() != QChar::Other_Control;
    if (!printable || text.size() > kLedgerhallMaxClubText)
        throw Error::User(QStringLiteral("Ledgerhall"),
                          QStringLiteral("The club %1 must be at most %2 printable characters")
                              .arg(what)
                              .arg(kLedgerhallMaxClubText));
    return text;
}

}  // namespace

int RunLedgerhallImport(const QStringList& arguments, const FolderMap& folders, SettingsStore& settings,
                        const Clock& clock, QTextStream& out, QTextStream& err)
{
    const std::optional<LedgerhallCommand> command = ParseLedgerhallArguments(arguments);
    if (!command) {
        err << "Usage: ledgerhall [--import FILE] [--club-name NAME] [--club-id ID]\n";
        return 2;
    }
    try {
        const std::optional<QString> name =
            command->clubName ? std::optional(ClubText(*command->clubName, QStringLiteral("name"))) : std::nullopt;
        const std::optional<QString> id =
            command->clubId ? std::optional(ClubText(*command->clubId, QStringLiteral("id"))) : std::nullopt;
        Trace trace(folders, clock);
        Registry registry(folders, settings, &trace);
        Membership members(registry, trace, ClubDataFolder(folders), false);
        LedgerhallBusyWait busy;
        members.SetBusyHandler(&busy);
        if (!members.DatabaseMode()) {
            err << "The club database cannot be opened\n";
            return 1;
        }
        if (name)
            members.SetClubName(*name);
        if (id)
            members.SetClubID(*id);
        if (command->importFile)
            out << ImportReportText(ImportMemberListFile(members.Store(), *command->importFile)) << '\n';
        return 0;
    } catch (const Error& e) {
        err << e.description() << '\n';
        return 1;
    }
}

}  // namespace qm
