// The club's list of device names, "AndroidDeviceList.txt": a readable name for each
// device in the logs and messages.
#include "platform/Codec1252.h"
#include "program/foundation/TextLines.h"
#include "program/wireless/TrickpostFolder.h"
#include "program/wireless/TrickpostInterface.h"

#include <algorithm>

namespace qm {

void TrickpostInterface::LoadDeviceNameTable(const QString& path, bool force)
{
    if (deviceNames_ && !force)
        return;
    // Filled before the file is read, so it records that a load was tried, not that it succeeded.
    // After a refused or missing file the list is empty, and later calls return at once unless
    // force is set.
    deviceNames_.emplace();
    QByteArray bytes;
    bool overLimit = false;
    const TrickpostFolder::ReadResult read = s_.folder->read(path, kDeviceListLimit, &bytes, &overLimit);
    if (read == TrickpostFolder::ReadResult::kRefused) {
        WriteLogLine(QStringLiteral("Device lookup file ") + path + QStringLiteral(" refused: ")
                     + s_.folder->readRefusal());
        SetAside(path, path);
        return;
    }
    if (read != TrickpostFolder::ReadResult::kRead) {
        WriteLogLine(QStringLiteral("Device lookup file ") + path + QStringLiteral(" not found"));
        return;
    }
    // A list cut at its bound loses its last, partial line.
    if (overLimit)
        bytes.truncate(std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r')) + 1);
    // The list is kept by hand: any editor's line ends are lines.
    const QStringList lines = SplitTextLines(cp1252::Decode(bytes));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        line.replace(u'\t', u' ');
        line = line.trimmed();
        // Three characters are the least that "a=b" needs. Shorter lines, and those starting with
        // a quote mark, are passed over without a log line.
        if (line.size() <= 2 || line.startsWith(u'\'') || line.startsWith(u'"'))
            continue;
        // The first equals sign splits the line, so a description may hold more of them:
        // "ab12=Unit=3" gives "ab12" and "Unit=3".
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            WriteLogLine(QStringLiteral("Error in device name lookup table line ") + QString::number(i + 1));
            WriteLogLine(QStringLiteral("Line format should be GUID=Description"));
            continue;
        }
        cDeviceTableEntry entry;
        entry.SetTo(line.left(equals), line.mid(equals + 1));
        deviceNames_->push_back(entry);
    }
    if (overLimit)
        WriteLogLine(QStringLiteral("Read fail on device lookup file ") + path);
}

// The first matching entry wins, so a later line for the same device has no effect. With no match,
// or before any load, defaultToID chooses between the ID and an empty string.
QString TrickpostInterface::LookupDeviceName(const QString& deviceID, bool defaultToID) const
{
    if (deviceNames_) {
        for (const cDeviceTableEntry& entry : *deviceNames_)
            if (entry.Matches(deviceID))
                return entry.UserDescription;
    }
    return defaultToID ? deviceID : QString();
}

QString TrickpostInterface::DeviceDisplayName(const QString& deviceID) const
{
    // Asks for an empty string when there is no match; with the ID as default an unknown device
    // would show as "ab12 (ab12)" instead of "ab12".
    const QString description = LookupDeviceName(deviceID, false);
    return description.isEmpty() ? deviceID : deviceID + QStringLiteral(" (") + description + u')';
}

}  // namespace qm
