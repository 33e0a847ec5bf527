// The machine-wide Settings.xml. With the first byte even the rest is the file:
// every value in it is read, written back and read again, and the file must stay
// readable. With it odd the rest (UTF-8) is a value the program writes: it must
// read back the same and leave a file the next read accepts.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/FuzzSupport.h"

#include "platform/Files.h"
#include "platform/Settings.h"
#include "program/foundation/Paths.h"
#include "program/foundation/Registry.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>

namespace qm::fuzz {

namespace {

const QString kMissing = QStringLiteral("\x7f missing");

struct Value {
    QString key;
    QString name;
};

// The values of the file as key paths and names: leaf elements below the machine root.
void Collect(const QDomElement& element, const QString& key, std::vector<Value>& out)
{
    for (QDomElement e = element.firstChildElement(); !e.isNull() && out.size() < 16; e = e.nextSiblingElement()) {
        if (e.firstChildElement().isNull())
            out.push_back({key, e.tagName()});
        else if (key.count(u'\\') < 12)
            Collect(e, key.isEmpty() ? e.tagName() : key + u'\\' + e.tagName(), out);
    }
}

bool SetAside(const QString& path)
{
    return !QDir(FolderOf(path)).entryList({QStringLiteral("*.damaged*")}, QDir::Files).isEmpty();
}

void CheckWriteBack(const Registry& registry, const QString& key, const QString& name, const QString& value)
{
    if (!registry.SetRegString(Hive::LocalMachine, key, name, value))
        return;  // refused with a clear outcome
    Require(!SetAside(registry.settingsXmlPath()), "the program's own Settings.xml was set aside");
    SettingsStore other;
    const Registry reader(FolderMap::FromEnvironment(), other);
    const QString back = reader.GetRegString(Hive::LocalMachine, key, name, kMissing);
    Require(!SetAside(registry.settingsXmlPath()), "the program's own Settings.xml cannot be read again");
    if (back != kMissing)
        Require(back == value, "a machine-wide value changes when written and read again");
}

}  // namespace

int FuzzSettingsXml(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    return Guarded([&] {
        SettingsStore store;
        const Registry registry(FolderMap::FromEnvironment(), store);
        const QString path = registry.settingsXmlPath();
        QDir(FolderOf(path)).removeRecursively();
        QDir().mkpath(FolderOf(path));
        if (data[0] & 1) {
            const QString value = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), size - 1);
            CheckWriteBack(registry, QStringLiteral("Software\\Vantrow\\Quillmark"), QStringLiteral("Fuzz"), value);
            return;
        }
        const QByteArray bytes = Bytes(data + 1, size - 1);
        WriteFileAtomically(path, bytes);
        QDomDocument doc;
        std::vector<Value> values;
        if (doc.setContent(bytes))
            Collect(doc.documentElement().firstChildElement(QStringLiteral("hkey_local_machine")), QString(), values);
        registry.GetRegSubKeys(Hive::LocalMachine, QStringLiteral("Software"), QString());
        for (const Value& v : values) {
            registry.GetRegLong(Hive::LocalMachine, v.key, v.name, 0);
            const QString text = registry.GetRegString(Hive::LocalMachine, v.key, v.name, kMissing);
            if (text == kMissing || SetAside(path))
                continue;
            CheckWriteBack(registry, v.key, v.name, text);
        }
    });
}

}  // namespace qm::fuzz
