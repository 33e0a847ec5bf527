#pragma once
// The component registry: components are QObject classes in shared libraries.
// Registration (tools/regcomp) loads a library, asks it for its classes and records
// them under HKEY_CLASSES_ROOT in the settings store, as "CLSID\{id}" with
// "InprocServer32" (the library path), "ProgID", "VersionIndependentProgID" and
// "InterfaceVersion", and "<ProgID>\CLSID". The program then creates objects by
// class id or ProgID, finds ProgIDs by prefix, and calls members by name through
// Qt's meta-object system; events are signals.
//
// A component library exports one C function, written by QM_DECLARE_COMPONENTS:
//   const QmComponentClass* qm_component_classes(int* count);
// whose table gives each class's ids, interface version and factory.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

extern "C" {
struct QmComponentClass {
    const char* clsid;      // "{8C1E0F44-...}"
    const char* progId;     // "Quillmark.NamePicker.1"
    const char* versionIndependentProgId;  // "Quillmark.NamePicker"
    int interfaceVersion;
    QObject* (*create)();
};
}

namespace qm {

class SettingsStore;

struct ComponentInfo {
    QString clsid;
    QString progId;
    QString versionIndependentProgId;
    int interfaceVersion = 0;
    QString libraryPath;
};

class ComponentRegistry {
public:
    // allowedFolders: the only folders from which libraries are loaded (the
    // installation's component folder, the build tree); never the current folder.
    ComponentRegistry(SettingsStore& store, QStringList allowedFolders);
    ~ComponentRegistry();

    // Loads the library and records its classes; raises an Error on failure.
    std::vector<ComponentInfo> registerLibrary(const QString& libraryPath);
    // Removes the library's classes from the store; raises on failure.
    void unregisterLibrary(const QString& libraryPath);

    // Every registered class.
    std::vector<ComponentInfo> classes() const;
    // Registered ProgIDs (versioned and version-independent) that begin with prefix
    // (compared without regard to case), each once.
    QStringList progIdsStartingWith(const QString& prefix) const;

    // Creates an object by class id ("{...}") or ProgID. The caller owns it.
    // Raises Error 429 "ActiveX component can't create object" when not registered,
    // not loadable or outside the allowed folders.
    std::unique_ptr<QObject> create(const QString& clsidOrProgId) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Late binding by member name. Raise Error 438 "Object doesn't support this
// property or method" when no such member or property exists; an exception from
// the member passes through.
QVariant CallByName(QObject* object, const QString& member, const QVariantList& args = {});
QVariant GetProperty(QObject* object, const QString& name);
void SetProperty(QObject* object, const QString& name, const QVariant& value);

}  // namespace qm

// In a component library's source: QM_DECLARE_COMPONENTS({clsid, progId, viProgId, version, &factory}, ...)
#define QM_DECLARE_COMPONENTS(...)                                                       \
    extern "C" Q_DECL_EXPORT const QmComponentClass* qm_component_classes(int* count)    \
    {                                                                                    \
        static const QmComponentClass table[] = {__VA_ARGS__};                           \
        *count = static_cast<int>(sizeof table / sizeof table[0]);                       \
        return table;                                                                    \
    }
