#include "platform/Settings.h"
// The settings store keeps each root as a tree of keys in memory. A file-backed store
// keeps one JSON file per root and rewrites it whole, atomically, after every change:
//
//   { "format": "quillmark-registry", "version": 1, "root": "HKEY_CURRENT_USER",
//     "values": { "<name>": { "type": "sz", "data": "text" },
//                 "<name>": { "type": "dword", "data": 123 } },
//     "keys":   { "<name>": { "values": { ... }, "keys": { ... } } } }
//
// Names are written with the case they were created with; "" is a key's default value.
// A file that cannot be read back is renamed aside ("<file>.damaged-<UTC time>") and
// its root starts empty, so the damaged data is kept for inspection and never
// overwritten. Every file the store writes, sets aside or removes goes through a
// TreeWriter (its own, or the installer run's), so a link put on the way to the settings
// after the store was made is refused, never written through.

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/TreeWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <array>
#include <cerrno>
#include <sys/stat.h>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace qm {

namespace {

const QString kSettingsSource = QStringLiteral("SettingsStore");
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
constexpr int kFormatVersion = 1;
const QString kFormatName = QStringLiteral("quillmark-registry");
const QString kTypeString = QStringLiteral("sz");
const QString kTypeDword = QStringLiteral("dword");

struct HiveInfo {
    Hive hive;
    const char* rootName;
    const char* fileName;
    bool userFolder;
    bool ownerOnly;
};

constexpr std::array<HiveInfo, 3> kHives{{
    {Hive::CurrentUser, "HKEY_CURRENT_USER", "user.reg.json", true, true},
    {Hive::LocalMachine, "HKEY_LOCAL_MACHINE", "machine.reg.json", false, false},
    {Hive::ClassesRoot, "HKEY_CLASSES_ROOT", "classes.reg.json", false, false},
}};

std::size_t HiveIndex(Hive hive)
{
    const auto i = static_cast<std::size_t>(hive);
    if (i >= kHives.size())
        throw Error(err::InvalidProcedureCall, kSettingsSource, QStringLiteral("Unknown settings root"));
    return i;
}

QString Fold(const QString& name)
{
    return name.toCaseFolded();
}

// "Software\Vantrow/Quillmark\" -> {Software, Vantrow, Quillmark}
QStringList SplitKeyPath(const QString& keyPath)
{
    QString p = keyPath;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return p.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

struct Node {
    struct NamedValue {
        QString name;
        RegValue value;
    };
    QString name;
    std::map<QString, NamedValue> values;           // by folded name
    std::map<QString, std::unique_ptr<Node>> keys;  // by folded name
};

// --- reading and writing the file form -------------------------------------------------

[[noreturn]] void Damaged(const QString& why)
{
    throw Error(err::PathFileAccessError, kSettingsSource, why);
}

RegValue ValueFromJson(const QString& name, const QJsonValue& json)
{
    const QJsonObject o = json.toObject();
    const QString type = o.value(QStringLiteral("type")).toString();
    const QJsonValue data = o.value(QStringLiteral("data"));
    if (type == kTypeString && data.isString())
        return RegValue::String(data.toString());
    if (type == kTypeDword && data.isDouble()) {
        const double d = data.toDouble();
        if (d >= 0 && d <= 4294967295.0 && d == static_cast<double>(static_cast<quint32>(d)))
            return RegValue::Dword(static_cast<quint32>(d));
    }
    Damaged(QStringLiteral("The value \"%1\" is not a string or a 32-bit number").arg(name));
}

void NodeFromJson(const QJsonObject& o, Node& node)
{
    const QJsonValue values = o.value(QStringLiteral("values"));
    const QJsonValue keys = o.value(QStringLiteral("keys"));
    if (!(values.isUndefined() || values.isObject()) || !(keys.isUndefined() || keys.isObject()))
        Damaged(QStringLiteral("The key \"%1\" is not well formed").arg(node.name));
    const QJsonObject vo = values.toObject();
    for (auto it = vo.begin(); it != vo.end(); ++it) {
        const auto [_, added] =
            node.values.emplace(Fold(it.key()), Node::NamedValue{it.key(), ValueFromJson(it.key(), it.value())});
        if (!added)
            Damaged(QStringLiteral("The value \"%1\" appears twice").arg(it.key()));
    }
    const QJsonObject ko = keys.toObject();
    for (auto it = ko.begin(); it != ko.end(); ++it) {
        if (it.key().isEmpty() || it.key().contains(QLatin1Char('\\')) || it.key().contains(QLatin1Char('/'))
            || !it.value().isObject())
            Damaged(QStringLiteral("The key \"%1\" is not well formed").arg(it.key()));
        auto child = std::make_unique<Node>();
        child->name = it.key();
        NodeFromJson(it.value().toObject(), *child);
        const auto [_, added] = node.keys.emplace(Fold(it.key()), std::move(child));
        if (!added)
            Damaged(QStringLiteral("The key \"%1\" appears twice").arg(it.key()));
    }
}

void NodeToJson(const Node& node, QJsonObject& o)
{
    if (!node.values.empty()) {
        QJsonObject values;
        for (const auto& [_, v] : node.values) {
            QJsonObject entry;
            if (v.value.isDword()) {
                entry.insert(QStringLiteral("type"), kTypeDword);
                entry.insert(QStringLiteral("data"), static_cast<qint64>(v.value.number));
            } else {
                entry.insert(QStringLiteral("type"), kTypeString);
                entry.insert(QStringLiteral("data"), v.value.text);
            }
            values.insert(v.name, entry);
        }
        o.insert(QStringLiteral("values"), values);
    }
    if (!node.keys.empty()) {
        QJsonObject keys;
        for (const auto& [_, child] : node.keys) {
            QJsonObject c;
            NodeToJson(*child, c);
            keys.insert(child->name, c);
        }
        o.insert(QStringLiteral("keys"), keys);
    }
}

Node ParseHiveFile(const QByteArray& data, const QString& rootName)
{
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        Damaged(QStringLiteral("Not readable at offset %1: %2").arg(parseError.offset).arg(parseError.errorString()));
    if (!doc.isObject())
        Damaged(QStringLiteral("Not a settings file"));
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("format")).toString() != kFormatName
        || o.value(QStringLiteral("version")).toInt(-1) != kFormatVersion
        || o.value(QStringLiteral("root")).toString() != rootName)
        Damaged(QStringLiteral("Not a settings file of version %1 for %2").arg(kFormatVersion).arg(rootName));
    Node root;
    NodeFromJson(o, root);
    return root;
}

QByteArray HiveFileBytes(const Node& root, const QString& rootName)
{
    QJsonObject o;
    o.insert(QStringLiteral("format"), kFormatName);
    o.insert(QStringLiteral("version"), kFormatVersion);
    o.insert(QStringLiteral("root"), rootName);
    NodeToJson(root, o);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// A settings file keeps the mode it has; a new one is readable by all, as the folder is.
mode_t SettingsFileMode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0644;
}

}  // namespace

// --- the store ---------------------------------------------------------------------------

struct SettingsStore::Impl {
    struct HiveData {
        Node root;
        QString file;     // "" in memory
        QString blocked;  // why this root cannot be saved; "" when it can
    };
    std::array<HiveData, kHives.size()> hives;
    QStringList problems;
    TreeWriter own;                // records the files' paths when the store is made
    TreeWriter* shared = nullptr;  // the installer run's writer, while it runs
    TreeWriter& writer() { return shared != nullptr ? *shared : own; }
    // The values read, by the texts the caller gave (root, key path, name), as they were
    // found: reading a setting again costs a look-up in one table instead of a walk of
    // the key path with every name case-folded. Every change of the store empties it
    // (before and after the change); the lock keeps a read from another thread whole.
    mutable std::mutex lookedUpLock;
    mutable QHash<QString, std::optional<RegValue>> lookedUp;
    void forget() const
    {
        const std::lock_guard<std::mutex> hold(lookedUpLock);
        lookedUp.clear();
    }
    // Empties the table of values read now and when the change it is made for ends.
    struct Changing {
        explicit Changing(const Impl& store) : store_(store) { store_.forget(); }
        ~Changing() { store_.forget(); }
        Changing(const Changing&) = delete;
        Changing& operator=(const Changing&) = delete;

    private:
        const Impl& store_;
    };

    HiveData& data(Hive hive) { return hives[HiveIndex(hive)]; }
    const HiveData& data(Hive hive) const { return hives[HiveIndex(hive)]; }

    const Node* find(Hive hive, const QString& keyPath) const
    {
        const Node* n = &data(hive).root;
        for (const QString& part : SplitKeyPath(keyPath)) {
            const auto it = n->keys.find(Fold(part));
            if (it == n->keys.end())
                return nullptr;
            n = it->second.get();
        }
        return n;
    }

    Node* find(Hive hive, const QString& keyPath)
    {
        return const_cast<Node*>(std::as_const(*this).find(hive, keyPath));
    }

    // The key, with every missing key on its path created. undo, when keys were
    // created, removes the topmost of them again.
    Node* make(Hive hive, const QString& keyPath, std::function<void()>& undo)
    {
        Node* n = &data(hive).root;
        for (const QString& part : SplitKeyPath(keyPath)) {
            const QString folded = Fold(part);
            auto it = n->keys.find(folded);
            if (it == n->keys.end()) {
                if (!undo)
                    undo = [n, folded] { n->keys.erase(folded); };
                auto child = std::make_unique<Node>();
                child->name = part;
                it = n->keys.emplace(folded, std::move(child)).first;
            }
            n = it->second.get();
        }
        return n;
    }

    void load(std::size_t i)
    {
        HiveData& h = hives[i];
        if (!QFileInfo::exists(h.file))
            return;
        try {
            h.root = ParseHiveFile(ReadWholeFile(h.file, kMaxFileBytes), QString::fromLatin1(kHives[i].rootName));
        } catch (const Error& e) {
            setAside(h, e.description());
        }
    }

    void setAside(HiveData& h, const QString& why)
    {
        h.root = Node();
        const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString aside = h.file + QStringLiteral(".damaged-") + stamp;
        for (int n = 2; QFileInfo::exists(aside); ++n)
            aside = h.file + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
        if (writer().Rename(h.file, aside)) {
            problems << QStringLiteral(
                            "The settings file %1 was damaged (%2); it was renamed %3 and its settings start empty")
                            .arg(h.file, why, aside);
        } else {
            h.blocked =
                QStringLiteral(
                    "The settings file %1 is damaged (%2) and could not be set aside; changes to it are not saved")
                    .arg(h.file, why);
            problems << h.blocked;
        }
    }

    void save(Hive hive)
    {
        const std::size_t i = HiveIndex(hive);
        const HiveData& h = hives[i];
        if (h.file.isEmpty())
            return;
        if (!h.blocked.isEmpty())
            throw Error(err::PermissionDenied, kSettingsSource, h.blocked);
        TreeWriter& tree = writer();
        if (h.root.values.empty() && h.root.keys.empty()) {
            // A root left with nothing in it reads the same without its file.
            const QFileInfo there(h.file);
            if ((there.exists() || there.isSymLink()) && !tree.Remove(h.file))
                throw Error(err::PermissionDenied, kSettingsSource,
                            QStringLiteral("Cannot remove the empty settings file %1: %2").arg(h.file, tree.error()));
            return;
        }
        const QByteArray bytes = HiveFileBytes(h.root, QString::fromLatin1(kHives[i].rootName));
        if (bytes.size() > kMaxFileBytes)
            throw Error(err::DiskFull, kSettingsSource,
                        QStringLiteral("The settings in %1 have grown too large to be saved").arg(h.file));
        const QString folder = QFileInfo(h.file).absolutePath();
        if (!tree.MakeFolders(folder))
            throw Error(err::PathNotFound, kSettingsSource,
                        QStringLiteral("Cannot create the settings folder %1: %2").arg(folder, tree.error()));
        // The mode is set on the new file before it takes the old one's place, so
        // private settings are never readable by others.
        if (!tree.WriteFile(h.file, bytes, kHives[i].ownerOnly ? 0600 : SettingsFileMode(h.file)))
            throw Error(tree.errorCode() == ENOSPC ? err::DiskFull : err::PermissionDenied, kSettingsSource,
                        QStringLiteral("Cannot save the settings file %1: %2").arg(h.file, tree.error()));
    }

    // Saves the root after a change; when that fails the change is undone, so memory
    // and file agree, and the error passes on.
    void commit(Hive hive, const std::function<void()>& undo)
    {
        try {
            save(hive);
        } catch (...) {
            if (undo)
                undo();
            throw;
        }
    }
};

SettingsStore::SettingsStore() : d(std::make_unique<Impl>()) {}

SettingsStore::SettingsStore(const QString& userFolder, const QString& machineFolder) : d(std::make_unique<Impl>())
{
    QStringList files;
    for (std::size_t i = 0; i < kHives.size(); ++i) {
        const QString& folder = kHives[i].userFolder ? userFolder : machineFolder;
        d->hives[i].file = QDir::cleanPath(folder + QLatin1Char('/') + QString::fromLatin1(kHives[i].fileName));
        files << d->hives[i].file;
    }
    d->own.Record(files);
    for (std::size_t i = 0; i < kHives.size(); ++i)
        d->load(i);
}

QString SettingsStore::FileName(Hive hive)
{
    return QString::fromLatin1(kHives[HiveIndex(hive)].fileName);
}

void SettingsStore::UseWriter(TreeWriter* writer)
{
    d->shared = writer;
    if (writer != nullptr) {
        QStringList files;
        for (const auto& h : d->hives) {
            if (!h.file.isEmpty())
                files << h.file;
        }
        writer->Record(files);
    }
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::reload()
{
    const Impl::Changing changing(*d);
    for (std::size_t i = 0; i < kHives.size(); ++i) {
        if (d->hives[i].file.isEmpty())
            continue;
        d->hives[i].root = {};
        d->load(i);
    }
}

bool SettingsStore::fileBacked() const
{
    return std::any_of(d->hives.cbegin(), d->hives.cend(), [](const Impl::HiveData& h) { return !h.file.isEmpty(); });
}

QStringList SettingsStore::loadProblems() const
{
    return d->problems;
}

std::optional<RegValue> SettingsStore::value(Hive hive, const QString& keyPath, const QString& name) const
{
    QString asked;
    asked.reserve(keyPath.size() + name.size() + 2);
    asked += QChar(char16_t(u'0' + HiveIndex(hive)));
    asked += keyPath;
    asked += QChar(u'\0');
    asked += name;
    {
        const std::lock_guard<std::mutex> hold(d->lookedUpLock);
        const auto known = d->lookedUp.constFind(asked);
        if (known != d->lookedUp.cend())
            return *known;
    }
    std::optional<RegValue> found;
    if (const Node* n = d->find(hive, keyPath)) {
        const auto it = n->values.find(Fold(name));
        if (it != n->values.end())
            found = it->second.value;
    }
    const std::lock_guard<std::mutex> hold(d->lookedUpLock);
    d->lookedUp.insert(asked, found);
    return found;
}

QString SettingsStore::stringValue(Hive hive, const QString& keyPath, const QString& name,
                                   const QString& defaultValue) const
{
    const auto v = value(hive, keyPath, name);
    return v && v->isString() ? v->text : defaultValue;
}

quint32 SettingsStore::dwordValue(Hive hive, const QString& keyPath, const QString& name, quint32 defaultValue) const
{
    const auto v = value(hive, keyPath, name);
    return v && v->isDword() ? v->number : defaultValue;
}

void SettingsStore::setValue(Hive hive, const QString& keyPath, const QString& name, const RegValue& value)
{
    std::function<void()> undo;
    Node* n = d->make(hive, keyPath, undo);
    const QString folded = Fold(name);
    auto it = n->values.find(folded);
    // A key made changes no value read; the same value set again changes nothing.
    if (it != n->values.end() && it->second.value == value && !undo)
        return;
    const Impl::Changing changing(*d);
    if (it == n->values.end()) {
        n->values.emplace(folded, Node::NamedValue{name, value});
        if (!undo)
            undo = [n, folded] { n->values.erase(folded); };
    } else {
        if (!undo)
            undo = [n, folded, old = it->second.value] { n->values[folded].value = old; };
        it->second.value = value;
    }
    d->commit(hive, undo);
}

void SettingsStore::setString(Hive hive, const QString& keyPath, const QString& name, const QString& text)
{
    setValue(hive, keyPath, name, RegValue::String(text));
}

void SettingsStore::setDword(Hive hive, const QString& keyPath, const QString& name, quint32 number)
{
    setValue(hive, keyPath, name, RegValue::Dword(number));
}

bool SettingsStore::keyExists(Hive hive, const QString& keyPath) const
{
    return d->find(hive, keyPath) != nullptr;
}

void SettingsStore::createKey(Hive hive, const QString& keyPath)
{
    std::function<void()> undo;
    d->make(hive, keyPath, undo);
    if (undo)
        d->commit(hive, undo);
}

QStringList SettingsStore::subKeys(Hive hive, const QString& keyPath) const
{
    QStringList out;
    if (const Node* n = d->find(hive, keyPath)) {
        for (const auto& [_, child] : n->keys)
            out << child->name;
    }
    return out;
}

QStringList SettingsStore::valueNames(Hive hive, const QString& keyPath) const
{
    QStringList out;
    if (const Node* n = d->find(hive, keyPath)) {
        for (const auto& [_, v] : n->values)
            out << v.name;
    }
    return out;
}

bool SettingsStore::deleteValue(Hive hive, const QString& keyPath, const QString& name)
{
    const Impl::Changing changing(*d);
    Node* n = d->find(hive, keyPath);
    if (!n)
        return false;
    const QString folded = Fold(name);
    auto it = n->values.find(folded);
    if (it == n->values.end())
        return false;
    Node::NamedValue old = std::move(it->second);
    n->values.erase(it);
    d->commit(hive, [n, folded, &old] { n->values.emplace(folded, std::move(old)); });
    return true;
}

bool SettingsStore::deleteKey(Hive hive, const QString& keyPath)
{
    const Impl::Changing changing(*d);
    const QStringList parts = SplitKeyPath(keyPath);
    if (parts.isEmpty())
        return false;  // a root itself cannot be deleted
    Node* parent = d->find(hive, QStringList(parts.mid(0, parts.size() - 1)).join(QLatin1Char('\\')));
    if (!parent)
        return false;
    const QString folded = Fold(parts.last());
    auto it = parent->keys.find(folded);
    if (it == parent->keys.end())
        return false;
    std::unique_ptr<Node> old = std::move(it->second);
    parent->keys.erase(it);
    d->commit(hive, [parent, folded, &old] { parent->keys.emplace(folded, std::move(old)); });
    return true;
}

}  // namespace qm
