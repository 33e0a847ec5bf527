#include "platform/Components.h"
#include "platform/Error.h"
// Placeholder until the component registry lands.
namespace qm {
struct ComponentRegistry::Impl {};
ComponentRegistry::ComponentRegistry(SettingsStore&, QStringList) : d(std::make_unique<Impl>()) {}
ComponentRegistry::~ComponentRegistry() = default;
std::vector<ComponentInfo> ComponentRegistry::registerLibrary(const QString&) { throw Error::Runtime(err::CannotCreateObject); }
void ComponentRegistry::unregisterLibrary(const QString&) {}
std::vector<ComponentInfo> ComponentRegistry::classes() const { return {}; }
QStringList ComponentRegistry::progIdsStartingWith(const QString&) const { return {}; }
std::unique_ptr<QObject> ComponentRegistry::create(const QString&) const { throw Error::Runtime(err::CannotCreateObject); }
QVariant CallByName(QObject*, const QString&, const QVariantList&) { throw Error::Runtime(err::MemberNotSupported); }
QVariant GetProperty(QObject*, const QString&) { throw Error::Runtime(err::MemberNotSupported); }
void SetProperty(QObject*, const QString&, const QVariant&) { throw Error::Runtime(err::MemberNotSupported); }
}
