// The settings store's files: the bytes become the per-user file; a file that loads
// is saved again by a change and must load to the same keys and values.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/FuzzSupport.h"

#include "platform/Files.h"
#include "platform/Settings.h"

#include <QDir>

namespace qm::fuzz {

namespace {

// Appends key|name|value lines, a key's own values before those of its subkeys, in the order the
// store lists them. Two dumps therefore match only if that order survives too. The value's type is
// not recorded: text "5" and number 5 give the same line.
void Dump(const SettingsStore& store, const QString& key, QStringList& out, int depth)
{
    for (const QString& name : store.valueNames(Hive::CurrentUser, key)) {
        const std::optional<RegValue> v = store.value(Hive::CurrentUser, key, name);
        Require(v.has_value(), "a listed value cannot be read");
        out << key + u'|' + name + u'|' + (v->isString() ? v->text : QString::number(v->number));
    }
    // The root is depth 0, so values are still listed at depth 65, but nothing below that is
    // visited.
    if (depth > 64)
        return;
    for (const QString& sub : store.subKeys(Hive::CurrentUser, key)) {
        Require(!sub.isEmpty(), "a key without a name is listed");
        // The root's empty path adds no separator: A, then A\B.
        Dump(store, key.isEmpty() ? sub : key + u'\\' + sub, out, depth + 1);
    }
}

}  // namespace

int FuzzSettingsStore(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        const QString folder = ScratchPath(QStringLiteral("store"));
        // Files left by an earlier input would otherwise be loaded with this one.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        WriteFileAtomically(folder + QStringLiteral("/user.reg.json"), Bytes(data, size));
        QStringList first;
        {
            SettingsStore store(folder, folder);
            if (!store.loadProblems().isEmpty())
                return;
            Dump(store, QString(), first, 0);
            // Setting and then deleting a probe key makes the store save without leaving an extra
            // key for the second dump.
            store.setString(Hive::CurrentUser, QStringLiteral("FuzzProbe"), QStringLiteral("x"), QStringLiteral("y"));
            store.deleteKey(Hive::CurrentUser, QStringLiteral("FuzzProbe"));
        }
        SettingsStore again(folder, folder);
        Require(again.loadProblems().isEmpty(), "a settings file the store saved is damaged on loading");
        QStringList second;
        Dump(again, QString(), second, 0);
        Require(second == first, "settings change when saved and loaded again");
    });
}

}  // namespace qm::fuzz
