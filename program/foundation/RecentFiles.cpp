/*
 * Keeps the recent file names in slots_ and mirrors them in the registry: loading replaces the
 * whole array, while adding a name reorders it and writes every slot back.
 */
#include "program/foundation/RecentFiles.h"

#include "program/foundation/Registry.h"

namespace qm {

namespace {

QString RecentKey(const QString& key)
{
    return key + QStringLiteral("\\RecentFiles");
}

QString SlotName(int slot)
{
    return QStringLiteral("F") + QString::number(slot);
}

}  // namespace

QString RecentFileList::RecentFile(qint16 slot) const
{
    if (slot < 1 || slot > kSlots)
        return QString();
    return slots_[static_cast<size_t>(slot - 1)];
}

void RecentFileList::LoadRecentFiles(const QString& key)
{
    // Starts empty, so no earlier name survives in a slot left over. With only F1 and F3 set,
    // their names land in slots 1 and 2.
    std::array<QString, kSlots> loaded;
    size_t next = 0;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const QString name = registry_.GetRegString(Hive::CurrentUser, RecentKey(key), SlotName(slot), QString());
        if (!name.isEmpty())
            loaded[next++] = name;
    }
    slots_ = loaded;
}

void RecentFileList::SaveRecentFiles(const QString& key) const
{
    for (int slot = 1; slot <= kSlots; ++slot)
        registry_.SetRegString(Hive::CurrentUser, RecentKey(key), SlotName(slot),
                               slots_[static_cast<size_t>(slot - 1)]);
}

void RecentFileList::AddRecentFile(const QString& key, const QString& fileName)
{
    // File names differ by case here: one.prs and ONE.prs are two files, two slots.
    size_t found = kSlots - 1;  // absent: the tenth name drops off
    for (size_t i = 0; i < kSlots; ++i) {
        if (slots_[i] == fileName) {
            found = i;
            break;
        }
    }
    if (found == 0 && slots_[0] == fileName)
        return;
    // Runs downwards so that each name is copied before it is overwritten. A name found at index 3
    // goes to 0, and those at 0 to 2 move to 1 to 3.
    for (size_t i = found; i > 0; --i)
        slots_[i] = slots_[i - 1];
    slots_[0] = fileName;
    SaveRecentFiles(key);
}

}  // namespace qm
