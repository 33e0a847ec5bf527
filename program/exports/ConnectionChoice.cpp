/*
 * Keeps the chosen connection, the dialling location and the hang-up flag in step with each other,
 * and makes the call before a sending. Both lists have a fixed first entry, so index 0 means LAN
 * or no dialling and the dialler's own entries start at 1. ChooseLastUsed goes through
 * SelectConnection, which ends in SelectLocation. DialStep acts on what these left and sets
 * dialled_, which HangUp checks later.
 */
#include "program/exports/ConnectionChoice.h"

#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/foundation/Credentials.h"
#include "program/foundation/Registry.h"
#include "program/foundation/SettingsWrappers.h"

namespace qm {

namespace {

const QString kLastUsedConnection = QStringLiteral("Last Used Connection");
const QString kDialBeforePosting = QStringLiteral("Dial before posting");

}  // namespace

ConnectionChoice::ConnectionChoice(Registry& registry, Dialler& dialler) : registry_(registry), dialler_(dialler)
{
    connections_ << QStringLiteral("LAN") << dialler_.ConnectionNames();
    locations_.push_back({QStringLiteral("Don't Dial"), 0});
}

void ConnectionChoice::FillLocations()
{
    // The list starts again from its fixed entry, so repeated calls do not pile up locations.
    locations_.assign(1, {QStringLiteral("Don't Dial"), 0});
    for (const DialLocation& location : dialler_.ListLocations())
        locations_.push_back(location);
    // A refill can shorten the list: a choice of 3 with two entries left falls back to 0.
    if (location_ >= static_cast<int>(locations_.size()))
        location_ = 0;
}

QString ConnectionChoice::ConnectionKey() const
{
    if (connection_ < 0)
        return QString();
    return kProgramKey + QStringLiteral("\\Connections\\") + connections_.at(connection_);
}

QString ConnectionChoice::StoredSecret(const CredentialStore& credentials, const QString& name) const
{
    if (connection_ < 0)
        return QString();
    try {
        return credentials.GetCredential(ConnectionKey(), name);
    } catch (const Error&) {  // one that cannot be read counts as none
        return QString();
    }
}

void ConnectionChoice::ChooseLastUsed(CompType type)
{
    const QString last = GetTypeSettingString(registry_, type, kLastUsedConnection, {}, {}, {}, {}, {});
    // indexOf gives -1 for a name that is not listed, and that selects none.
    SelectConnection(static_cast<int>(connections_.indexOf(last)));
}

void ConnectionChoice::SelectConnection(int index)
{
    connection_ = index >= 0 && index < connections_.size() ? index : -1;
    if (IsDialUp())
        dialler_.setConnection(connections_.at(connection_));
    if (!IsDialUp()) {
        location_ = 0;
        locationsEnabled_ = false;
    } else {
        locationsEnabled_ = true;
        // With nothing stored the value counts as 1, so the connection starts at the dialler's
        // current location.
        if (registry_.GetRegLong(Hive::CurrentUser, ConnectionKey(), kDialBeforePosting, 1) != 0)
            SelectCurrentLocation();
        else
            location_ = 0;
    }
    SelectLocation(location_);
}

void ConnectionChoice::SelectCurrentLocation()
{
    const qint32 current = dialler_.Location();
    location_ = 0;
    for (std::size_t i = 0; i < locations_.size(); ++i) {
        if (locations_[i].id == current) {
            location_ = static_cast<int>(i);
            break;
        }
    }
}

void ConnectionChoice::SelectLocation(int index)
{
    location_ = index >= 0 && index < static_cast<int>(locations_.size()) ? index : -1;
    hangUp_ = location_ != 0;
    hangUpShown_ = location_ != 0;
}

void ConnectionChoice::SaveChoice(CompType type)
{
    SetTypeSettingString(registry_, type, kLastUsedConnection, ConnectionName());
    // Only whether to dial is kept, not which location: SelectConnection asks the dialler for that
    // again.
    if (IsDialUp())
        registry_.SetRegLong(Hive::CurrentUser, ConnectionKey(), kDialBeforePosting, location_ >= 1 ? 1 : 0);
}

bool ConnectionChoice::DialStep(Prompter& prompter, Progress* progress)
{
    for (;;) {
        if (location_ <= 0 || !IsDialUp()) {
            dialled_ = false;
            return true;
        }
        try {
            // Set before dialling and cleared in the catch, so after an Error HangUp has no call
            // to end.
            dialled_ = true;
            dialler_.setLocation(locations_.at(location_).id);
            if (progress)
                progress->StatusChange(QStringLiteral("Dialing"));
            dialler_.setConnection(ConnectionName());
            if (progress)
                progress->ShowDialling(QStringLiteral("Dialing ") + dialler_.Connection());
            dialler_.Dial(progress);
            return true;
        } catch (const Error& e) {
            dialled_ = false;
            // The number is shown as unsigned hexadecimal: 623 gives "Error 0x26F: " and then the
            // description.
            const QString text = QStringLiteral("Error 0x")
                                 + QString::number(static_cast<quint32>(e.number()), 16).toUpper()
                                 + QStringLiteral(": ") + e.description();
            switch (prompter.ask(QStringLiteral("Dial-up Failure"), text, MsgIcon::Exclamation,
                                 MsgButtons::AbortRetryIgnore)) {
            case MsgAnswer::Abort:
                return false;
            case MsgAnswer::Retry:
                continue;
            default:
                // Ignore lets the sending go on without a call; dialled_ is already false here.
                return true;
            }
        }
    }
}

void ConnectionChoice::HangUp()
{
    if (!dialled_)
        return;
    // Cleared first, so a second call does nothing.
    dialled_ = false;
    dialler_.HangUp();
}

}  // namespace qm
