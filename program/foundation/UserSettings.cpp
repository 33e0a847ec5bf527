/*
 * Small per-user values are read from and written to the settings store passed in. Nothing is
 * cached here, so each call sees the store as it stands.
 */
#include "program/foundation/UserSettings.h"

#include "platform/Settings.h"
#include "program/foundation/Registry.h"

namespace qm {

bool UserKnows(const SettingsStore& settings, quint32 bit)
{
    return (settings.dwordValue(Hive::CurrentUser, kProgramKey, QStringLiteral("User Knowledge"), 0) & bit) != 0;
}

// The stored word is read first and the bit added to it, so what was recorded earlier is kept;
// nothing here clears a bit.
void SetUserKnows(SettingsStore& settings, quint32 bit)
{
    const QString name = QStringLiteral("User Knowledge");
    const quint32 known = settings.dwordValue(Hive::CurrentUser, kProgramKey, name, 0);
    settings.setDword(Hive::CurrentUser, kProgramKey, name, known | bit);
}

qint32 GetStartupCompetition(const SettingsStore& settings, bool& individual, bool& mitchell)
{
    const QString type = settings.stringValue(Hive::CurrentUser, kProgramKey, QStringLiteral("Startup Competition"),
                                              QStringLiteral("Pairs"));
    // At most one flag becomes true; both false means pairs.
    individual = type.compare(QLatin1String("Individual"), Qt::CaseInsensitive) == 0;
    mitchell = type.compare(QLatin1String("Mitchell"), Qt::CaseInsensitive) == 0;
    return static_cast<qint32>(
        settings.dwordValue(Hive::CurrentUser, kProgramKey, QStringLiteral("Initial Options"), 0));
}

}  // namespace qm
