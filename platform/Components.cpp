/*
 * Keeps component classes registered in the settings store, creates objects from their libraries,
 * and calls members of QObjects by name. Registering checks a library's path, loads it, reads its
 * class table and writes one store entry per class, with a record of which libraries registered it
 * and in what order. Creating goes from ProgID to class id to library path, checks that path again
 * and runs the class's factory. Unregistering works from the store alone and can hand a class back
 * to an earlier library. The late-binding half is independent of the registry and works through
 * Qt's meta-object data.
 */
#include "platform/Components.h"

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

namespace qm {

namespace {

const QString kComponentsSource = QStringLiteral("ComponentRegistry");
// Used in two places: as the root key that holds the class entries, and as the subkey of a
// ProgID's key that leads back to the class id.
const QString kClsidRoot = QStringLiteral("CLSID");
const QString kServerKey = QStringLiteral("InprocServer32");
const QString kProgIdKey = QStringLiteral("ProgID");
const QString kViProgIdKey = QStringLiteral("VersionIndependentProgID");
const QString kVersionKey = QStringLiteral("InterfaceVersion");
const QString kCurVerKey = QStringLiteral("CurVer");
const QString kRegisteredByKey = QStringLiteral("RegisteredBy");
constexpr const char* kEntryPoint = "qm_component_classes";

// A member called with a number of arguments it does not take.
Error WrongArgumentCount(const QString& source)
{
    return Error(450, source, QStringLiteral("Wrong number of arguments or invalid property assignment"));
}

Error CannotCreate(const QString& source, const QString& reason)
{
    return Error(err::CannotCreateObject, source,
                 StandardDescription(err::CannotCreateObject) + QStringLiteral(": ") + reason);
}

QString ClassKey(const QString& clsid)
{
    return kClsidRoot + QLatin1Char('\\') + clsid;
}
QString ClassSubKey(const QString& clsid, const QString& sub)
{
    return ClassKey(clsid) + QLatin1Char('\\') + sub;
}

// The braces are part of the form. create relies on them to tell a class id from a ProgID, which
// cannot start with one.
bool IsClassId(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    return re.match(text).hasMatch();
}

// A ProgID becomes a key name, so it may hold nothing that separates keys.
bool IsProgId(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z0-9_]+)*$"));
    return re.match(text).hasMatch();
}

// The canonical form of an existing file or folder; empty when it does not exist.
QString Canonical(const QString& path)
{
    if (path.isEmpty() || QDir::isRelativePath(path))
        return QString();
    return QFileInfo(path).canonicalFilePath();
}

// One library's registration of a class, with its place in the order of registration.
struct Registration {
    ComponentInfo info;
    int order = 0;
};

// For example "Quill.Doc.2 Quill.Doc 2 5" is interface version 2, registered fifth. ProgIDs hold
// no spaces, so a split on spaces gives back exactly four parts; the library path is left out
// because it is the name of the value that holds this text.
QString RegistrationText(const Registration& r)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(r.info.progId, r.info.versionIndependentProgId)
        .arg(r.info.interfaceVersion)
        .arg(r.order);
}

// A record of a registration as RegistrationText wrote it; nothing when it is not one.
std::optional<Registration> ParseRegistration(const QString& clsid, const QString& library, const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    bool versionRead = false;
    bool orderRead = false;
    Registration r;
    if (parts.size() == 4) {
        r.info.interfaceVersion = parts[2].toInt(&versionRead);
        r.order = parts[3].toInt(&orderRead);
    }
    // The order of the tests matters: with other than four parts both flags are still false, so
    // the condition is settled before parts[0] and parts[1] are touched.
    if (!versionRead || !orderRead || !IsProgId(parts[0]) || !IsProgId(parts[1]) || QDir::isRelativePath(library)
        || r.info.interfaceVersion < 0)
        return std::nullopt;
    r.info.clsid = clsid;
    r.info.progId = parts[0];
    r.info.versionIndependentProgId = parts[1];
    r.info.libraryPath = library;
    return r;
}

struct ClassEntry {
    ComponentInfo info;
    QObject* (*create)();
};

// The library's table of classes, checked: every class id and ProgID well formed,
// every class with a factory.
std::vector<ClassEntry> ReadTable(QLibrary& library, const QString& path)
{
    using TableFn = const QmComponentClass* (*)(int*);
    // The entry point is a plain exported symbol, and its lookup is what tells a component library
    // from some other library that happens to load.
    auto fn = reinterpret_cast<TableFn>(library.resolve(kEntryPoint));
    if (!fn)
        throw CannotCreate(kComponentsSource, path + QStringLiteral(" is not a component library"));
    int count = 0;
    const QmComponentClass* table = fn(&count);
    if (!table || count <= 0)
        throw CannotCreate(kComponentsSource, path + QStringLiteral(" declares no classes"));
    std::vector<ClassEntry> classes;
    for (int i = 0; i < count; ++i) {
        const QmComponentClass& c = table[i];
        ComponentInfo info;
        // Class ids are brought to upper case here, so the keys written at registration have one
        // spelling whatever the library's table uses. A null string in the table becomes an empty
        // one, which the checks below refuse.
        info.clsid = QString::fromLatin1(c.clsid ? c.clsid : "").toUpper();
        info.progId = QString::fromLatin1(c.progId ? c.progId : "");
        info.versionIndependentProgId =
            QString::fromLatin1(c.versionIndependentProgId ? c.versionIndependentProgId : "");
        info.interfaceVersion = c.interfaceVersion;
        info.libraryPath = path;
        // One bad entry rejects the whole table. The number in the message counts from one, so
        // table[0] is reported as entry 1.
        if (!IsClassId(info.clsid) || !IsProgId(info.progId) || !IsProgId(info.versionIndependentProgId) || !c.create
            || info.interfaceVersion < 0)
            throw CannotCreate(kComponentsSource,
                               path + QStringLiteral(" declares a class with a bad class id or ProgID (entry ")
                                   + QString::number(i + 1) + QLatin1Char(')'));
        classes.push_back({info, c.create});
    }
    return classes;
}

}  // namespace

struct ComponentRegistry::Impl {
    SettingsStore& store;
    QStringList allowed;  // canonical folders
    // Libraries stay loaded for the registry's lifetime (objects made from them may
    // outlive any one call); QLibrary never unloads on destruction.
    mutable std::map<QString, std::unique_ptr<QLibrary>> loaded;
    ComponentSite* site = nullptr;

    Impl(SettingsStore& s, const QStringList& folders) : store(s)
    {
        // Folders are resolved once, here. One that does not exist at this moment is dropped and
        // stays disallowed for this registry, even if it is created later.
        for (const QString& folder : folders) {
            const QString c = Canonical(folder);
            if (!c.isEmpty() && QFileInfo(c).isDir() && !allowed.contains(c))
                allowed << c;
        }
    }

    bool isAllowed(const QString& canonicalPath) const
    {
        for (const QString& folder : allowed) {
            // The closing slash keeps the match to whole folder names: /opt/parts admits
            // /opt/parts/a.so but not /opt/parts2/a.so. The path must already be canonical, or
            // ".." and links would defeat the comparison.
            const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
            if (canonicalPath.startsWith(prefix))
                return true;
        }
        return false;
    }

    // The canonical path of a library that may be loaded; raises otherwise.
    QString checkedPath(const QString& path, const QString& source) const
    {
        if (path.isEmpty())
            throw CannotCreate(source, QStringLiteral("no library is named"));
        if (QDir::isRelativePath(path))
            throw CannotCreate(source,
                               QStringLiteral("the library path \"") + path + QStringLiteral("\" is not absolute"));
        // Existence is tested before the allowed folders, because only an existing file has a
        // canonical path to compare with them.
        QString canonical = Canonical(path);
        if (canonical.isEmpty() || !QFileInfo(canonical).isFile())
            throw CannotCreate(source, QStringLiteral("the library \"") + path + QStringLiteral("\" does not exist"));
        if (!isAllowed(canonical))
            throw CannotCreate(source,
                               QStringLiteral("the library \"") + canonical
                                   + QStringLiteral("\" is outside the folders that components are loaded from"));
        return canonical;
    }

    // Expects a path from checkedPath, since the canonical form is the map's key and different
    // links to one library then share one entry. The library joins the map only after loading
    // succeeds, so a failed load is tried afresh next time.
    QLibrary& load(const QString& canonicalPath, const QString& source) const
    {
        auto it = loaded.find(canonicalPath);
        if (it != loaded.end())
            return *it->second;
        auto library = std::make_unique<QLibrary>(canonicalPath);
        if (!library->load())
            throw CannotCreate(source, QStringLiteral("the library \"") + canonicalPath
                                           + QStringLiteral("\" cannot be loaded: ") + library->errorString());
        return *loaded.emplace(canonicalPath, std::move(library)).first->second;
    }

    QString defaultString(const QString& key) const { return store.stringValue(Hive::ClassesRoot, key, QString()); }

    std::optional<ComponentInfo> info(const QString& clsid) const
    {
        ComponentInfo i;
        i.clsid = clsid;
        i.libraryPath = defaultString(ClassSubKey(clsid, kServerKey));
        // The library path decides whether a class counts as registered. Without it there is no
        // class, even if other values remain under the key.
        if (i.libraryPath.isEmpty())
            return std::nullopt;
        i.progId = defaultString(ClassSubKey(clsid, kProgIdKey));
        i.versionIndependentProgId = defaultString(ClassSubKey(clsid, kViProgIdKey));
        i.interfaceVersion =
            static_cast<int>(store.dwordValue(Hive::ClassesRoot, ClassSubKey(clsid, kVersionKey), QString(), 0));
        return i;
    }

    // Removes a ProgID key only while it still names this class.
    void removeProgId(const QString& progId, const QString& clsid)
    {
        // The name comes from the store and is about to be used as a key to delete, so anything
        // that is not a well-formed ProgID is left alone.
        if (progId.isEmpty() || !IsProgId(progId))
            return;
        const QString named = defaultString(progId + QLatin1Char('\\') + kClsidRoot);
        if (named.compare(clsid, Qt::CaseInsensitive) == 0)
            store.deleteKey(Hive::ClassesRoot, progId);
    }

    void removeClass(const ComponentInfo& c)
    {
        // The ProgIDs go first, while the class is still described by c. Deleting the class key
        // also removes the record of registrations below it, so a caller who wants that record
        // must read it beforehand.
        removeProgId(c.progId, c.clsid);
        removeProgId(c.versionIndependentProgId, c.clsid);
        store.deleteKey(Hive::ClassesRoot, ClassKey(c.clsid));
        // The classes key goes with its last class.
        if (store.subKeys(Hive::ClassesRoot, kClsidRoot).isEmpty()
            && store.valueNames(Hive::ClassesRoot, kClsidRoot).isEmpty())
            store.deleteKey(Hive::ClassesRoot, kClsidRoot);
    }

    // Each library that registered the class, as it registered it: the class key's
    // record of its registrations (a value named by the library, its data the ProgIDs,
    // the interface version and the order of registration).
    std::vector<Registration> registrations(const QString& clsid) const
    {
        std::vector<Registration> result;
        const QString key = ClassSubKey(clsid, kRegisteredByKey);
        for (const QString& library : store.valueNames(Hive::ClassesRoot, key)) {
            // A value that does not parse is passed over, so one damaged record does not hide the
            // others.
            if (auto r = ParseRegistration(clsid, library, store.stringValue(Hive::ClassesRoot, key, library)))
                result.push_back(*r);
        }
        return result;
    }

    void writeRegistrations(const QString& clsid, const std::vector<Registration>& records)
    {
        const QString key = ClassSubKey(clsid, kRegisteredByKey);
        for (const Registration& r : records)
            store.setString(Hive::ClassesRoot, key, r.info.libraryPath, RegistrationText(r));
    }

    void writeClass(const ComponentInfo& c)
    {
        // The libraries that registered the class before stay recorded (the one the
        // class names now among them, as an earlier release recorded none), so that
        // unregistering this one can give the class back to another still there.
        std::vector<Registration> records;
        int last = 0;
        // Holds the library the class names now until a record for it is found. What is left after
        // the loop is a registration without a record, which is added below if its file still
        // exists.
        auto earlier = info(c.clsid);
        for (const Registration& r : registrations(c.clsid)) {
            last = std::max(last, r.order);
            if (earlier && r.info.libraryPath == earlier->libraryPath)
                earlier.reset();
            if (r.info.libraryPath != c.libraryPath)
                records.push_back(r);
        }
        if (earlier && earlier->libraryPath != c.libraryPath && QFileInfo(earlier->libraryPath).isFile())
            records.push_back({*earlier, ++last});
        // The new registration gets the highest order. If A holds 1 and B holds 2 and A registers
        // again, A's old record is dropped, B keeps 2 and A gets 3, so A is the latest and B is
        // next in line.
        records.push_back({c, ++last});
        writeEntry(c);
        writeRegistrations(c.clsid, records);
    }

    // The class as the library given registered it, the record of its registrations
    // kept as it stands.
    void writeEntry(const ComponentInfo& c)
    {
        const auto setDefault = [&](const QString& key, const QString& text) {
            store.setString(Hive::ClassesRoot, key, QString(), text);
        };
        // Read before the class key is deleted, because the record lives below that key. Deleting
        // the key clears values of the former entry, and the record is then written back.
        const std::vector<Registration> records = registrations(c.clsid);
        store.deleteKey(Hive::ClassesRoot, ClassKey(c.clsid));
        writeRegistrations(c.clsid, records);
        setDefault(ClassSubKey(c.clsid, kServerKey), c.libraryPath);
        setDefault(ClassSubKey(c.clsid, kProgIdKey), c.progId);
        setDefault(ClassSubKey(c.clsid, kViProgIdKey), c.versionIndependentProgId);
        store.setDword(Hive::ClassesRoot, ClassSubKey(c.clsid, kVersionKey), QString(),
                       static_cast<quint32>(c.interfaceVersion));
        // Both ProgIDs lead to the class id, so create accepts either. The version-independent one
        // also names the current versioned ProgID: Quill.Doc would point to Quill.Doc.2.
        setDefault(c.progId + QLatin1Char('\\') + kClsidRoot, c.clsid);
        setDefault(c.versionIndependentProgId + QLatin1Char('\\') + kClsidRoot, c.clsid);
        setDefault(c.versionIndependentProgId + QLatin1Char('\\') + kCurVerKey, c.progId);
    }
};

ComponentRegistry::ComponentRegistry(SettingsStore& store, const QStringList& allowedFolders)
    : d(std::make_unique<Impl>(store, allowedFolders))
{}

ComponentRegistry::~ComponentRegistry() = default;

std::vector<ComponentInfo> ComponentRegistry::registerLibrary(const QString& libraryPath)
{
    const QString path = d->checkedPath(QDir::cleanPath(libraryPath), kComponentsSource);
    std::vector<ComponentInfo> classes;
    // The whole table is read and checked before anything is written, so a library with a bad
    // entry leaves the store as it was.
    for (const ClassEntry& e : ReadTable(d->load(path, kComponentsSource), path))
        classes.push_back(e.info);
    std::vector<ComponentInfo> written;
    try {
        for (const ComponentInfo& c : classes) {
            // Noted before the write, so a class whose writing fails halfway is among those
            // removed in the handler.
            written.push_back(c);
            d->writeClass(c);
        }
    } catch (...) {
        // Leave no half-registered class behind.
        for (const ComponentInfo& c : written) {
            // An error during the clean-up is swallowed so that the remaining classes are still
            // removed and the caller gets the error that started it.
            try {
                d->removeClass(c);
            } catch (...) {
            }
        }
        throw;
    }
    return classes;
}

std::vector<ComponentInfo> ComponentRegistry::unregisterLibrary(const QString& libraryPath)
{
    // Nothing is loaded here: the classes recorded for the library are found in the
    // store, so a library that has since gone away can still be unregistered.
    if (QDir::isRelativePath(libraryPath))
        throw CannotCreate(kComponentsSource,
                           QStringLiteral("the library path \"") + libraryPath + QStringLiteral("\" is not absolute"));
    // Registration stored the canonical path, so the same form is needed to match it. A file that
    // is gone has no canonical path, and the cleaned path is then the closest form to compare.
    QString path = Canonical(libraryPath);
    if (path.isEmpty())
        path = QDir::cleanPath(libraryPath);
    std::vector<ComponentInfo> restored;
    for (const QString& clsid : d->store.subKeys(Hive::ClassesRoot, kClsidRoot)) {
        const auto current = d->info(clsid);
        std::vector<Registration> records = d->registrations(clsid);
        // From here on the list holds the other libraries' registrations, in memory only; the
        // store is changed further down.
        std::erase_if(records, [&](const Registration& r) { return r.info.libraryPath == path; });
        if (!current || current->libraryPath != path) {
            // Another library's class: only this library's registration is forgotten.
            if (d->store.deleteValue(Hive::ClassesRoot, ClassSubKey(clsid, kRegisteredByKey), path) && records.empty())
                d->store.deleteKey(Hive::ClassesRoot, ClassSubKey(clsid, kRegisteredByKey));
            continue;
        }
        // The latest other registration whose library is still there names the class
        // again, as that library registered it: nothing of it is loaded.
        std::erase_if(records, [](const Registration& r) { return !QFileInfo(r.info.libraryPath).isFile(); });
        // If A registered first, B second and C third, unregistering C gives the class back to B,
        // or to A when B's file no longer exists. With neither file left the class is removed
        // altogether.
        const auto latest =
            std::max_element(records.begin(), records.end(),
                             [](const Registration& a, const Registration& b) { return a.order < b.order; });
        if (latest == records.end()) {
            d->removeClass(*current);
            continue;
        }
        const ComponentInfo back = latest->info;
        // The old entry is removed first so that ProgIDs of this library which the restored one
        // does not use disappear. That also deletes the record of registrations, hence the
        // separate write of the remaining ones after writeEntry, with their order numbers
        // unchanged.
        d->removeClass(*current);
        d->writeEntry(back);
        d->writeRegistrations(clsid, records);
        restored.push_back(back);
    }
    // The result lists the classes that went back to another library, not those that were removed.
    return restored;
}

std::vector<ComponentInfo> ComponentRegistry::classes() const
{
    std::vector<ComponentInfo> result;
    for (const QString& clsid : d->store.subKeys(Hive::ClassesRoot, kClsidRoot)) {
        if (auto info = d->info(clsid))
            result.push_back(*info);
    }
    return result;
}

QStringList ComponentRegistry::progIdsStartingWith(const QString& prefix) const
{
    QStringList result;
    // Duplicates are dropped without regard to case and the first spelling met is kept. A class
    // whose two ProgIDs are the same therefore appears once.
    const auto add = [&](const QString& progId) {
        if (!progId.isEmpty() && progId.startsWith(prefix, Qt::CaseInsensitive)
            && !result.contains(progId, Qt::CaseInsensitive))
            result << progId;
    };
    for (const ComponentInfo& c : classes()) {
        add(c.progId);
        add(c.versionIndependentProgId);
    }
    result.sort(Qt::CaseInsensitive);
    return result;
}

std::unique_ptr<QObject> ComponentRegistry::create(const QString& clsidOrProgId) const
{
    // Errors name what the caller asked for as their source, even after a ProgID has been turned
    // into a class id.
    const QString& source = clsidOrProgId;
    QString clsid = clsidOrProgId.trimmed();
    if (!clsid.startsWith(QLatin1Char('{'))) {
        if (!IsProgId(clsid))
            throw CannotCreate(source,
                               QStringLiteral("\"") + clsidOrProgId + QStringLiteral("\" is not a class id or ProgID"));
        clsid = d->defaultString(clsid + QLatin1Char('\\') + kClsidRoot);
        if (clsid.isEmpty())
            throw CannotCreate(source, clsidOrProgId + QStringLiteral(" is not registered"));
    }
    // Applies to both routes: a braced text from the caller and the class id read from a ProgID's
    // key.
    if (!IsClassId(clsid))
        throw CannotCreate(source, QStringLiteral("\"") + clsid + QStringLiteral("\" is not a class id"));
    const auto info = d->info(clsid);
    if (!info)
        throw CannotCreate(source, QStringLiteral("class ") + clsid + QStringLiteral(" is not registered"));
    // The path comes from the store, so it goes through the same checks as at registration. A
    // library that has since been removed, or that lies outside this registry's folders, raises an
    // error and is not loaded.
    const QString path = d->checkedPath(info->libraryPath, source);
    // The table is read again for each creation, so the factory comes from the library as loaded,
    // and a class it does not declare ends in the error after the loop.
    for (const ClassEntry& e : ReadTable(d->load(path, source), path)) {
        if (e.info.clsid.compare(clsid, Qt::CaseInsensitive) != 0)
            continue;
        QObject* object = nullptr;
        // An Error or standard exception from the factory reaches the caller as CannotCreateObject
        // with its text kept. Other exception types pass through unchanged.
        try {
            object = e.create();
        } catch (const Error& error) {
            throw CannotCreate(source, error.description());
        } catch (const std::exception& error) {
            throw CannotCreate(source, QString::fromLocal8Bit(error.what()));
        }
        if (!object)
            throw CannotCreate(source,
                               QStringLiteral("the class factory of ") + clsid + QStringLiteral(" made nothing"));
        // Owned before the site is handed over, so the object is deleted if that call throws.
        // Objects that do not implement the site interface are returned without one.
        std::unique_ptr<QObject> owned(object);
        if (d->site) {
            if (auto* user = qobject_cast<ComponentSiteUser*>(owned.get()))
                user->setComponentSite(d->site);
        }
        return owned;
    }
    throw CannotCreate(source,
                       QStringLiteral("the library \"") + path + QStringLiteral("\" no longer holds class ") + clsid);
}

// The pointer is borrowed, so the site must stay alive while the registry may create objects.
// Objects made earlier are not told of a change.
void ComponentRegistry::setSite(ComponentSite* site)
{
    d->site = site;
}

ComponentSite* ComponentRegistry::site() const
{
    return d->site;
}

// ---------------------------------------------------------------------------
// Late binding

namespace {

QString ClassName(const QObject* object)
{
    return QString::fromLatin1(object->metaObject()->className());
}

bool IsIntegral(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

template <typename T>
QVariant Checked(qint64 value, const QString& source)
{
    // A 64-bit unsigned type can hold every non-negative qint64, and its maximum would not survive
    // the cast to qint64 in the other branch, so only the sign is tested. For the narrower types
    // both limits fit: 70000 for a short raises Overflow.
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(qint64)) {
        if (value < 0)
            throw Error::Runtime(err::Overflow, source);
    } else if (value < static_cast<qint64>(std::numeric_limits<T>::min())
               || value > static_cast<qint64>(std::numeric_limits<T>::max())) {
        throw Error::Runtime(err::Overflow, source);
    }
    return QVariant::fromValue(static_cast<T>(value));
}

QVariant ToIntegral(qint64 value, QMetaType type, const QString& source)
{
    switch (type.id()) {
    case QMetaType::Int:
        return Checked<int>(value, source);
    case QMetaType::UInt:
        return Checked<uint>(value, source);
    case QMetaType::Short:
        return Checked<short>(value, source);
    case QMetaType::UShort:
        return Checked<ushort>(value, source);
    case QMetaType::Long:
        return Checked<long>(value, source);
    case QMetaType::ULong:
        return Checked<ulong>(value, source);
    case QMetaType::LongLong:
        return Checked<qlonglong>(value, source);
    case QMetaType::ULongLong:
        return Checked<qulonglong>(value, source);
    case QMetaType::Char:
        return Checked<char>(value, source);
    case QMetaType::SChar:
        return Checked<signed char>(value, source);
    default:
        return Checked<uchar>(value, source);
    }
}

// Converts an argument to a member's type the way late binding does: an empty
// argument is the type's zero; numbers become whole numbers by rounding half to
// even, and one out of the target's range is an overflow; True is -1.
QVariant Convert(const QVariant& value, QMetaType type, const QString& source)
{
    // A QVariant parameter takes the value untouched, so an empty argument stays empty there; for
    // other types the next test turns it into a default value.
    if (type.id() == QMetaType::QVariant)
        return value;
    if (!value.isValid())
        return QVariant(type);
    if (value.metaType() == type)
        return value;
    const QMetaType from = value.metaType();
    if (IsIntegral(type)) {
        // Since True counts as -1, passing it to an unsigned type raises Overflow.
        if (from.id() == QMetaType::Bool)
            return ToIntegral(value.toBool() ? -1 : 0, type, source);
        // Whole numbers stay in qint64 and keep every digit. An unsigned 64-bit value may not fit
        // there, so it takes the way through double with the range test below.
        if (IsIntegral(from) && from.id() != QMetaType::ULongLong)
            return ToIntegral(value.toLongLong(), type, source);
        bool ok = false;
        const double d = from.id() == QMetaType::QString ? ParseNumberC(value.toString(), &ok) : value.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            throw Error::Runtime(err::TypeMismatch, source);
        const double r = RoundHalfEven(d);
        // The limit lies just inside the qint64 range of about 9.223e18, because converting a
        // double outside that range to an integer is undefined. Narrower targets are tested
        // afterwards by ToIntegral.
        if (r < -9.2e18 || r > 9.2e18)
            throw Error::Runtime(err::Overflow, source);
        return ToIntegral(static_cast<qint64>(r), type, source);
    }
    // Handled here because QVariant would turn nearly any non-empty text into true. Here "true" in
    // any case is true, "0" is false, "2" is true, and a word that is no number raises
    // TypeMismatch.
    if (type.id() == QMetaType::Bool && from.id() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const double d = ParseNumberC(text, &ok);
        if (!ok)
            throw Error::Runtime(err::TypeMismatch, source);
        return d != 0;
    }
    if (type.id() == QMetaType::Double && from.id() == QMetaType::QString) {
        bool ok = false;
        const double d = ParseNumberC(value.toString(), &ok);
        if (!ok)
            throw Error::Runtime(err::TypeMismatch, source);
        return d;
    }
    QVariant converted = value;
    if (!converted.convert(type))
        throw Error::Runtime(err::TypeMismatch, source);
    return converted;
}

// The object's own members, not those every QObject has.
int FirstOwnMethod()
{
    // Meta-object indexes run from the base class up, so QObject's own members fill the first
    // places and starting at this count skips them. A call by name thus cannot reach deleteLater,
    // for instance.
    return QObject::staticMetaObject.methodCount();
}
int FirstOwnProperty()
{
    return QObject::staticMetaObject.propertyCount();
}

// Finds a property by name: exact case first, then without regard to case.
std::optional<QMetaProperty> FindProperty(const QObject* object, const QString& name)
{
    const QMetaObject* mo = object->metaObject();
    std::optional<QMetaProperty> loose;
    for (int i = FirstOwnProperty(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        const QString n = QString::fromLatin1(p.name());
        if (n == name)
            return p;
        // The first match that differs only in case is remembered while the search goes on, since
        // an exact match further along still wins.
        if (!loose && n.compare(name, Qt::CaseInsensitive) == 0)
            loose = p;
    }
    return loose;
}

QMetaProperty RequireProperty(const QObject* object, const QString& name)
{
    if (!object)
        throw Error::Runtime(err::ObjectNotSet);
    auto p = FindProperty(object, name);
    if (!p)
        throw Error::Runtime(err::MemberNotSupported, ClassName(object));
    return *p;
}

QVariant Read(const QObject* object, const QMetaProperty& p)
{
    if (!p.isReadable())
        throw Error::Runtime(err::MemberNotSupported, ClassName(object));
    return p.read(object);
}

void Write(QObject* object, const QMetaProperty& p, const QVariant& value)
{
    const QString source = ClassName(object);
    if (!p.isWritable())
        throw Error::Runtime(err::MemberNotSupported, source);
    if (!p.write(object, Convert(value, p.metaType(), source)))
        throw Error::Runtime(err::TypeMismatch, source);
}

bool IsCallable(const QMetaMethod& m)
{
    // Signals and non-public members are left out, so they count as not existing for a call by
    // name.
    return (m.methodType() == QMetaMethod::Method || m.methodType() == QMetaMethod::Slot)
           && m.access() == QMetaMethod::Public;
}

QVariant Invoke(QObject* object, const QMetaMethod& method, const QVariantList& args)
{
    constexpr int kMaxArgs = 10;
    const QString source = ClassName(object);
    std::array<QVariant, kMaxArgs> converted;
    std::array<QGenericArgument, kMaxArgs> generic;
    // The arrays hold ten entries, the most that invoke takes; CallByName has already matched the
    // count to the method and refused more than ten.
    for (int i = 0; i < args.size(); ++i) {
        const QMetaType type = method.parameterMetaType(i);
        if (!type.isValid())
            throw Error::Runtime(err::TypeMismatch, source);
        converted[i] = Convert(args[i], type, source);
        // For a QVariant parameter the argument is the QVariant itself, while other types need the
        // address of the value inside it. The converted array keeps those values alive during the
        // call.
        generic[i] = type.id() == QMetaType::QVariant ? QGenericArgument("QVariant", &converted[i])
                                                      : QGenericArgument(type.name(), converted[i].constData());
    }
    const QMetaType returnType = method.returnMetaType();
    QVariant result;
    QGenericReturnArgument ret;
    if (returnType.id() == QMetaType::QVariant) {
        ret = QGenericReturnArgument("QVariant", &result);
    } else if (returnType.isValid() && returnType.id() != QMetaType::Void) {
        // Creates a value of the return type first, so that the call has storage to write its
        // result into. A void method leaves the result empty.
        result = QVariant(returnType);
        ret = QGenericReturnArgument(method.typeName(), result.data());
    }
    // A direct call finishes before invoke returns, which the pointers into local arrays and into
    // result depend on. Unused places stay as empty arguments and are ignored.
    if (!method.invoke(object, Qt::DirectConnection, ret, generic[0], generic[1], generic[2], generic[3], generic[4],
                       generic[5], generic[6], generic[7], generic[8], generic[9]))
        throw Error::Runtime(err::MemberNotSupported, source);
    return result;
}

}  // namespace

QVariant CallByName(QObject* object, const QString& member, const QVariantList& args)
{
    if (!object)
        throw Error::Runtime(err::ObjectNotSet);
    const QString source = ClassName(object);
    const QMetaObject* mo = object->metaObject();
    std::optional<QMetaMethod> exact, loose;
    bool named = false;
    for (int i = FirstOwnMethod(); i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (!IsCallable(m))
            continue;
        const QString n = QString::fromLatin1(m.name());
        if (n.compare(member, Qt::CaseInsensitive) != 0)
            continue;
        named = true;
        // Overloads are chosen by the number of arguments alone, not by type. Qt lists a method
        // with default arguments once for each shorter form, so those calls find a match as well.
        if (m.parameterCount() != args.size())
            continue;
        if (n == member && !exact)
            exact = m;
        else if (!loose)
            loose = m;
    }
    // Methods come before properties: a property of the same name is tried only when no method
    // takes this number of arguments. With no argument it is read, with one it is written.
    if (exact || loose) {
        if (args.size() > 10)
            throw WrongArgumentCount(source);
        return Invoke(object, exact ? *exact : *loose, args);
    }
    if (auto p = FindProperty(object, member)) {
        if (args.isEmpty())
            return Read(object, *p);
        if (args.size() == 1) {
            Write(object, *p, args.front());
            return QVariant();
        }
        named = true;
    }
    // Tells a known member called with the wrong number of arguments from a name the object does
    // not have at all.
    if (named)
        throw WrongArgumentCount(source);
    throw Error::Runtime(err::MemberNotSupported, source);
}

QVariant GetProperty(QObject* object, const QString& name)
{
    // RequireProperty raises ObjectNotSet for a null object, and as its result is an argument of
    // Read, that happens before the object is used.
    return Read(object, RequireProperty(object, name));
}

void SetProperty(QObject* object, const QString& name, const QVariant& value)
{
    Write(object, RequireProperty(object, name), value);
}

}  // namespace qm
