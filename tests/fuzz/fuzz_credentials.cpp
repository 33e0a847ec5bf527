// The per-user credentials file kept where no keyring runs: the bytes are the file.
// Every credential it names is read; a file that is refused must be refused again
// by a write, and stay as it was; in a file that reads, writing and deleting another
// credential leaves every other one reading as before.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "platform/Codec1252.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "program/foundation/Credentials.h"
#include "program/foundation/Paths.h"

#include <QDir>
#include <QFile>

#include <map>
#include <optional>
#include <utility>

namespace qm::fuzz {

namespace {

const QString kProbeKey = QStringLiteral("Software\\Vantrow\\Fuzz");
const QString kProbeName = QStringLiteral("Probe");

// The key and value name of each credential the file names that can be asked for
// (the id's part up to its last "\" is the key, the rest the name).
std::vector<std::pair<QString, QString>> NamedIn(const QByteArray& bytes)
{
    std::vector<std::pair<QString, QString>> names;
    for (const QString& line : cp1252::Decode(bytes).split(u'\n', Qt::SkipEmptyParts)) {
        const QString id = line.section(u'\t', 0, 0);
        const qsizetype cut = id.lastIndexOf(u'\\');
        if (cut < 0 || id.contains(u'/') || id.contains(u'\r') || names.size() >= 8)
            continue;
        names.emplace_back(id.left(cut), id.mid(cut + 1));
    }
    return names;
}

// A credential as read: its text, or the error's description.
QString ReadOne(const CredentialStore& store, const std::pair<QString, QString>& name)
{
    try {
        return u'=' + store.GetCredential(name.first, name.second);
    } catch (const Error& e) {
        return u'!' + e.description();
    }
}

}  // namespace

int FuzzCredentials(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        SettingsStore settings;
        CredentialStore store(FolderMap::FromEnvironment(), settings, nullptr);
        const QString path = store.fallbackFilePath();
        QDir().mkpath(FolderOf(path));
        const QByteArray bytes = Bytes(data, size);
        WriteFileAtomically(path, bytes);

        try {
            store.GetCredential(kProbeKey, kProbeName);
        } catch (const Error&) {
            // A damaged file: a write is refused too and leaves the file as it was.
            bool refused = false;
            try {
                store.SetCredential(kProbeKey, kProbeName, QStringLiteral("x"));
            } catch (const Error&) {
                refused = true;
            }
            Require(refused, "a credentials file refused on reading is written over");
            Require(ReadWholeFile(path) == bytes, "a refused credentials file was changed");
            return;
        }
        const auto names = NamedIn(bytes);
        std::map<std::pair<QString, QString>, QString> before;
        for (const auto& name : names)
            before[name] = ReadOne(store, name);

        const QString secret = QString::fromUtf8("p\xC3\xA4ss \xE2\x82\xAC");
        store.SetCredential(kProbeKey, kProbeName, secret);
        Require(store.GetCredential(kProbeKey, kProbeName) == secret, "a credential written reads back changed");
        for (const auto& name : names) {
            if (name != std::pair(kProbeKey, kProbeName))
                Require(ReadOne(store, name) == before[name], "writing one credential changed another");
        }
        store.DeleteCredential(kProbeKey, kProbeName);
        Require(store.GetCredential(kProbeKey, kProbeName).isEmpty(), "a deleted credential still reads");
        for (const auto& name : names) {
            if (name != std::pair(kProbeKey, kProbeName))
                Require(ReadOne(store, name) == before[name], "deleting one credential changed another");
        }
    });
}

}  // namespace qm::fuzz
