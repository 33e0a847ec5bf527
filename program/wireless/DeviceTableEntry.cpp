/*
 * Reduces device IDs to one spelling, so that an entry's stored key can be compared with the end
 * of a full ID.
 */
#include "program/wireless/DeviceTableEntry.h"

namespace qm {

QString cDeviceTableEntry::Normalised(const QString& deviceID)
{
    QString key = deviceID;
    key.remove(u'-');
    return key.trimmed().toLower();
}

void cDeviceTableEntry::SetTo(const QString& deviceID, const QString& description)
{
    key_ = Normalised(deviceID);
    UserDescription = description.trimmed();
}

bool cDeviceTableEntry::Matches(const QString& deviceID) const
{
    // An empty key would otherwise be the ending of every ID.
    if (key_.size() < 4)
        return false;
    const QString id = Normalised(deviceID);
    return id.size() >= key_.size() && id.right(key_.size()) == key_;
}

}  // namespace qm
