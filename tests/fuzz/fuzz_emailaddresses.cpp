// The results e-mail's address list file: the bytes are the file, read when the
// director sends with "from list". Either the addresses are gathered (one a line,
// trimmed, none empty or a comment, none holding a line break, no more than the file
// has lines) or the director is told why not.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "program/exports/Dialler.h"
#include "program/exports/EmailAddresses.h"
#include "program/foundation/Credentials.h"
#include "program/foundation/Registry.h"

#include <QDir>

namespace qm::fuzz {
namespace {

// The program's settings, kept for the whole process.
struct EmailListWorld {
    EmailListWorld()
        : folder(ScratchPath(QStringLiteral("emailaddresses"))), folders(FolderMap::UnderRoot(folder)),
          registry(folders, settings), credentials(folders, settings, nullptr)
    {
        QDir().mkpath(folder);
    }
    QString folder;
    FolderMap folders;
    SettingsStore settings;
    Registry registry;
    CredentialStore credentials;
    NoDialler dialler;
};

}  // namespace

int FuzzEmailAddresses(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        EmailListWorld& world = ProcessWorld<EmailListWorld>();
        const QString path = world.folder + QStringLiteral("/EmailAddresses.txt");
        const QByteArray bytes = Bytes(data, size);
        WriteFileAtomically(path, bytes);
        world.registry.SetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("Email Address File"), path);
        CountingPrompter prompter;
        EmailAddresses addresses(
            {world.registry, world.credentials, prompter, world.dialler, nullptr, nullptr, CompType{}, world.folder});
        addresses.Initialise();
        Require(addresses.ListPath() == path, "the list file is not the one stored");
        const bool gathered = addresses.Send_Click();
        if (!gathered) {
            Require(prompter.told == 1 && addresses.Addresses.isEmpty(), "a list not gathered without one warning");
            return;
        }
        Require(prompter.told == 0 && !addresses.Cancelled, "a gathered list with a warning or still cancelled");
        Require(addresses.Addresses.size() <= bytes.count('\n') + bytes.count('\r') + 1,
                "more addresses than the file has lines");
        for (const QString& address : addresses.Addresses) {
            Require(!address.isEmpty() && address == address.trimmed() && !address.startsWith(u'\''),
                    "an empty, untrimmed or comment address");
            Require(!address.contains(u'\r') && !address.contains(u'\n'), "an address holding a line break");
        }
    });
}

}  // namespace qm::fuzz
