#include "platform/Settings.h"
// Placeholder until the settings store lands.
namespace qm {
struct SettingsStore::Impl {};
SettingsStore::SettingsStore() : d(std::make_unique<Impl>()) {}
SettingsStore::SettingsStore(const QString&, const QString&) : d(std::make_unique<Impl>()) {}
SettingsStore::~SettingsStore() = default;
std::optional<RegValue> SettingsStore::value(Hive, const QString&, const QString&) const { return std::nullopt; }
QString SettingsStore::stringValue(Hive, const QString&, const QString&, const QString& def) const { return def; }
quint32 SettingsStore::dwordValue(Hive, const QString&, const QString&, quint32 def) const { return def; }
void SettingsStore::setValue(Hive, const QString&, const QString&, const RegValue&) {}
void SettingsStore::setString(Hive, const QString&, const QString&, const QString&) {}
void SettingsStore::setDword(Hive, const QString&, const QString&, quint32) {}
bool SettingsStore::keyExists(Hive, const QString&) const { return false; }
void SettingsStore::createKey(Hive, const QString&) {}
QStringList SettingsStore::subKeys(Hive, const QString&) const { return {}; }
QStringList SettingsStore::valueNames(Hive, const QString&) const { return {}; }
bool SettingsStore::deleteValue(Hive, const QString&, const QString&) { return false; }
bool SettingsStore::deleteKey(Hive, const QString&) { return false; }
}
