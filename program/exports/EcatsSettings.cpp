/*
 * Loads the eCats details from the current user's registry, holds them while they are edited, and
 * writes them back. Initialise and Save walk the same table of value names and members, so a plain
 * text value needs one row to be both read and stored; the folder and the session have rules of
 * their own and are handled apart. Missing looks only at the values in memory, so its answer
 * follows edits that have not been saved.
 */
#include "program/exports/EcatsSettings.h"

#include "program/foundation/Registry.h"
#include "program/foundation/SettingsWrappers.h"

namespace qm {

namespace {

// One registry value: its name, the member it fills, and the text taken when the registry has
// none. Names and defaults go through fromLatin1, so they must stay within Latin-1.
struct EcatsTextValue {
    const char* name;
    QString EcatsSettings::*member;
    const char* defaultValue;
};

// The text values in the order they are saved after the folder and the session.
const EcatsTextValue kEcatsTextValues[] = {
    {"Event", &EcatsSettings::eventName, ""},
    {"Club", &EcatsSettings::club, ""},
    {"Town", &EcatsSettings::town, ""},
    {"County", &EcatsSettings::county, ""},
    {"Country", &EcatsSettings::country, "England"},
    {"Contact", &EcatsSettings::contact, ""},
    {"Phone", &EcatsSettings::phone, ""},
    {"Fax", &EcatsSettings::fax, ""},
    {"Email", &EcatsSettings::email, ""},
    {"eCats Email", &EcatsSettings::ecatsEmail, ""},
};

}  // namespace

QString EcatsSettings::Key()
{
    return kProgramKey + QStringLiteral("\\Ecats");
}

void EcatsSettings::Initialise(const Registry& registry, const QString& defaultDirectory)
{
    const QString key = Key();
    Cancelled = true;
    // Trimmed first, so a stored folder of spaces alone also gives way to the default.
    folder = registry.GetRegString(Hive::CurrentUser, key, QStringLiteral("Folder"), QString()).trimmed();
    if (folder.isEmpty())
        folder = defaultDirectory;
    SessionNumber = registry.GetRegLong(Hive::CurrentUser, key, QStringLiteral("Session"), -1);
    // A negative number stands for no session and shows as an empty box; a stored 12 shows as
    // "12".
    sessionText = SessionNumber < 0 ? QString() : QString::number(SessionNumber);
    for (const EcatsTextValue& value : kEcatsTextValues) {
        this->*value.member = registry.GetRegString(Hive::CurrentUser, key, QString::fromLatin1(value.name),
                                                    QString::fromLatin1(value.defaultValue));
    }
}

void EcatsSettings::Save(const Registry& registry, const QString& defaultDirectory) const
{
    const QString key = Key();
    if (SamePath(folder, defaultDirectory))
        registry.DeleteRegValue(Hive::CurrentUser, key, QStringLiteral("Folder"));
    else
        registry.SetRegString(Hive::CurrentUser, key, QStringLiteral("Folder"), folder);
    registry.SetRegLong(Hive::CurrentUser, key, QStringLiteral("Session"), SessionNumber);
    for (const EcatsTextValue& value : kEcatsTextValues)
        registry.SetRegString(Hive::CurrentUser, key, QString::fromLatin1(value.name), this->*value.member);
}

void EcatsSettings::SetSessionText(const QString& text)
{
    sessionText = text;
    bool ok = false;
    // " 12 " gives 12; "12a", a blank box or a number too large for an int gives 0.
    const int number = text.trimmed().toInt(&ok);
    SessionNumber = ok ? number : 0;
}

std::vector<EcatsRequired> EcatsSettings::Missing() const
{
    std::vector<EcatsRequired> missing;
    // The rows stand in the order of EcatsRequired, and that is the order callers get. A new
    // required value needs a row here as well as its enum entry.
    const std::pair<EcatsRequired, const QString*> required[] = {
        {EcatsRequired::Folder, &folder},
        {EcatsRequired::Session, &sessionText},
        {EcatsRequired::Club, &club},
        {EcatsRequired::Country, &country},
        {EcatsRequired::Contact, &contact},
        {EcatsRequired::Phone, &phone},
        {EcatsRequired::EcatsEmail, &ecatsEmail},
    };
    for (const auto& [which, text] : required)
        if (text->isEmpty())
            missing.push_back(which);
    return missing;
}

}  // namespace qm
