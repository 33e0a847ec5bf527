#pragma once
// The program's settings: a value is addressed by a root, a key path and a value name.
// Per-user values (HKEY_CURRENT_USER) and class registrations (HKEY_CLASSES_ROOT) live in
// the settings store. Machine-wide values (HKEY_LOCAL_MACHINE) live in Settings.xml, in
// the "Pellmont" folder of the common application data folder, shared by every user, and
// are mirrored into the settings store: reads try the file first and fall back to the
// store, copying a value found only there into the file; writes go to both.
//
// In Settings.xml a key path becomes nested elements under "settings" and
// "hkey_local_machine" (lower-cased, "/" read as "\", blanks as "_"), and a value is a
// child element named by the value name (blanks as "_", case kept). Its text is escaped
// for "&", "<" and ">" here and once more by the XML writer, so 'a&b' is stored as
// 'a&amp;amp;b'; reading undoes exactly that and nothing more. A value holding a
// character XML cannot carry (control characters but tab and line feed, U+FFFE,
// U+FFFF) is refused by the file and kept in the store alone. The parsed file is kept
// between operations and parsed again only when the file on disk changed (another
// program's change is seen at the next read); a write saves it atomically. A file that
// cannot be parsed, or is nested deeper than any key path, is renamed aside (with a
// trace line) and a new one started. Key levels and value names that cannot be element
// names use the store alone.
//
// Failures of the stores are never reported: reads give the default, writes false.

#include "platform/Folders.h"
#include "platform/Settings.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <optional>

namespace qm {

class Trace;

// The program key under each root.
inline const QString kProgramKey = QStringLiteral("Software\\Vantrow\\Quillmark");
// Where messages about files from a later version send the director for the program.
inline const QString kDownloadAddress = QStringLiteral("https://quillmark.example.org/download");

class Registry {
public:
    // trace, when given, receives a line when a damaged Settings.xml is set aside.
    Registry(const FolderMap& folders, SettingsStore& store, const Trace* trace = nullptr);

    SettingsStore& store() const { return store_; }
    // The full path of Settings.xml.
    QString settingsXmlPath() const;

    QString GetRegString(Hive root, const QString& key, const QString& name, const QString& defaultValue) const;
    qint32 GetRegLong(Hive root, const QString& key, const QString& name, qint32 defaultValue) const;
    // True when the value was stored in at least one place. A text holding a NUL is
    // refused with an error (it would read back cut) and nothing changes.
    bool SetRegString(Hive root, const QString& key, const QString& name, const QString& text) const;
    bool SetRegLong(Hive root, const QString& key, const QString& name, qint32 value) const;
    // The names of the key's subkeys that begin with prefix (without regard to case),
    // each once; value names are never listed. An absent key gives an empty list.
    QStringList GetRegSubKeys(Hive root, const QString& key, const QString& prefix) const;
    // Deletes the value from the settings store (every root); true when it was there.
    bool DeleteRegValue(Hive root, const QString& key, const QString& name) const;

    // Records the open command of a file type under HKEY_CLASSES_ROOT; true when the
    // command was written (false when one exists and overwrite is off).
    bool RegisterFileType(const QString& extension, const QString& programPath, const QString& defaultClass,
                          const QString& verb, const QString& extraArguments, bool overwrite, qint16 iconIndex) const;
    // HKEY_CLASSES_ROOT has a non-empty default value for the extension (with or without its dot).
    bool IsFileTypeRegistered(const QString& extension) const;

private:
    class XmlFile;
    struct ParsedFile;
    std::optional<QString> storeString(Hive root, const QString& key, const QString& name) const;
    std::optional<qint32> storeLong(Hive root, const QString& key, const QString& name) const;
    // The value's text in Settings.xml; nullopt when the file cannot serve it.
    std::optional<QString> machineFileText(const QString& key, const QString& name) const;
    void copyIntoMachineFile(const QString& key, const QString& name, const QString& text) const;
    // Machine-wide values go to the file (as fileText) and the store; true when either took it.
    bool writeValue(Hive root, const QString& key, const QString& name, const QString& fileText,
                    const RegValue& value) const;

    FolderMap folders_;
    SettingsStore& store_;
    const Trace* trace_;
    mutable std::shared_ptr<ParsedFile> parsed_;
};

}  // namespace qm
