#pragma once
// One line of the club's device list: a device ID, or its last four or more
// characters, and the description the club gave the device.

#include <QString>

namespace qm {

class cDeviceTableEntry {
public:
    QString UserDescription;

    void SetTo(const QString& deviceID, const QString& description);
    // True when the ID, without dashes and letter case, ends in the entry's key (a key
    // shorter than 4 characters never matches).
    bool Matches(const QString& deviceID) const;

private:
    static QString Normalised(const QString& deviceID);
    QString key_;
};

}  // namespace qm
