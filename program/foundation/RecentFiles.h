#pragma once
// The ten most recently used results files, most recent first, kept per user under
// the caller's key & "\RecentFiles" as the string values "F1" to "F10". The list
// lives in memory for the whole run; it is loaded once at start-up and saved after
// every change. Failures of the settings are ignored.

#include <QString>
#include <QtGlobal>

#include <array>

namespace qm {

class Registry;

class RecentFileList {
public:
    static constexpr int kSlots = 10;

    explicit RecentFileList(const Registry& registry) : registry_(registry) {}

    // The name in a slot (1 to 10); "" outside that range.
    QString RecentFile(qint16 slot) const;
    // Reads "F1" to "F10"; non-empty values fill the slots from 1 (gaps close up)
    // and the slots left over are cleared.
    void LoadRecentFiles(const QString& key);
    // Writes all ten slots, empty ones as "".
    void SaveRecentFiles(const QString& key) const;
    // Moves the name (compared without regard to case) or puts it new into slot 1,
    // dropping the tenth name when the list is full, and saves. Nothing happens
    // (and nothing is written) when it is in slot 1 already.
    void AddRecentFile(const QString& key, const QString& fileName);

private:
    const Registry& registry_;
    std::array<QString, kSlots> slots_;
};

}  // namespace qm
