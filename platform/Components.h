#pragma once
// The component registry: components are QObject classes in shared libraries.
// Registration (tools/regcomp) loads a library, asks it for its classes and records
// them under HKEY_CLASSES_ROOT in the settings store, as "CLSID\{id}" with the
// sub-keys "InprocServer32" (the library's canonical path), "ProgID",
// "VersionIndependentProgID" (strings) and "InterfaceVersion" (a number), each in
// its key's default value; "<ProgID>\CLSID" = "{id}" for both ProgIDs; and
// "<version-independent ProgID>\CurVer" = the versioned ProgID; and "RegisteredBy", one
// value a library that registered the class (two installations share the registry). The program then
// creates objects by class id or ProgID, finds ProgIDs by prefix, and calls members
// by name through Qt's meta-object system; events are signals.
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
    const char* clsid;                     // "{8C1E0F44-...}"
    const char* progId;                    // "Quillmark.NamePicker.1"
    const char* versionIndependentProgId;  // "Quillmark.NamePicker"
    int interfaceVersion;
    QObject* (*create)();
};
}

namespace qm {

class SettingsStore;
class FolderMap;
class Clock;

// What the program offers the objects it creates: its settings store, folders and
// clock. A component that wants them implements ComponentSiteUser (a Qt interface,
// so it is found across library boundaries); the registry hands the site over as it
// creates the object. The site outlives the registry; objects the caller keeps
// longer must not use it after the program's context is gone. A component created
// without a site (a test, another host) falls back on its own defaults.
class ComponentSite {
public:
    virtual ~ComponentSite() = default;
    virtual SettingsStore& settings() = 0;
    virtual const FolderMap& folders() const = 0;
    virtual Clock& clock() = 0;
};

class ComponentSiteUser {
public:
    virtual ~ComponentSiteUser() = default;
    virtual void setComponentSite(ComponentSite* site) = 0;
};

}  // namespace qm

#define QM_COMPONENT_SITE_USER_IID "org.quillmark.ComponentSiteUser/1.0"
Q_DECLARE_INTERFACE(qm::ComponentSiteUser, QM_COMPONENT_SITE_USER_IID)

namespace qm {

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
    ComponentRegistry(SettingsStore& store, const QStringList& allowedFolders);
    ~ComponentRegistry();

    // Loads the library (it must lie inside an allowed folder) and records its
    // classes, replacing earlier entries of the same class ids; raises Error 429
    // when the library is refused or not a component library, and writes nothing
    // then.
    std::vector<ComponentInfo> registerLibrary(const QString& libraryPath);
    // Removes every class recorded for the library, with the ProgID keys that still
    // name them. Nothing is loaded, so a library already deleted can be removed too;
    // a library with nothing recorded is not an error. Each class keeps the libraries
    // that registered it (as each registered it): a class the library named goes back
    // to the latest other of them still there, as it registered it, rather than
    // going; those it gives back are returned.
    std::vector<ComponentInfo> unregisterLibrary(const QString& libraryPath);

    // Every registered class.
    std::vector<ComponentInfo> classes() const;
    // Registered ProgIDs (versioned and version-independent) that begin with prefix
    // (compared without regard to case), each once.
    QStringList progIdsStartingWith(const QString& prefix) const;

    // Creates an object by class id ("{...}") or ProgID. The caller owns it.
    // Raises Error 429 (source: the given id) whose description begins "ActiveX
    // component can't create object" and says why: not registered, not loadable,
    // outside the allowed folders, or the factory failed. Libraries stay loaded for
    // the registry's lifetime.
    std::unique_ptr<QObject> create(const QString& clsidOrProgId) const;

    // The site handed to every object created from now on that asks for one;
    // nullptr (the default) hands nothing over. The registry does not own it.
    void setSite(ComponentSite* site);
    ComponentSite* site() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Late binding by member name: the object's public Q_INVOKABLE methods and slots and
// its Q_PROPERTYs (not those every QObject has), names compared without regard to
// case with the exact spelling preferred. CallByName picks the method with as many
// parameters as arguments (up to 10); without one, a property is read (no
// argument) or written (one). Arguments convert to the parameter types: an invalid
// QVariant is the type's zero, numbers become whole by rounding half to even (out
// of range: Overflow), True is -1, an unconvertible text is a Type mismatch.
// Raise Error 438 "Object doesn't support this property or method" when no such
// member or property exists, 450 when it exists but not with that many arguments,
// 91 for a null object; an exception from the member passes through.
QVariant CallByName(QObject* object, const QString& member, const QVariantList& args = {});
QVariant GetProperty(QObject* object, const QString& name);
void SetProperty(QObject* object, const QString& name, const QVariant& value);

}  // namespace qm

// In a component library's source: QM_DECLARE_COMPONENTS({clsid, progId, viProgId, version, &factory}, ...)
#define QM_DECLARE_COMPONENTS(...)                                                    \
    extern "C" Q_DECL_EXPORT const QmComponentClass* qm_component_classes(int* count) \
    {                                                                                 \
        static const QmComponentClass table[] = {__VA_ARGS__};                        \
        *count = static_cast<int>(sizeof table / sizeof table[0]);                    \
        return table;                                                                 \
    }
