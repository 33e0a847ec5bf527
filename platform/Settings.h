#pragma once
// The registry of this program: typed values under key paths in three roots.
// Key paths and value names match without regard to case but keep the case they
// were created with. Strings and 32-bit numbers are kept distinct. The store is
// cached in memory; a file-backed store saves every change atomically at once.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <variant>

namespace qm {

class TreeWriter;

enum class Hive { CurrentUser, LocalMachine, ClassesRoot };

struct RegValue {
    enum class Type { String, Dword };
    Type type = Type::String;
    QString text;        // when String
    quint32 number = 0;  // when Dword

    static RegValue String(QString s) { return RegValue{Type::String, std::move(s), 0}; }
    static RegValue Dword(quint32 n) { return RegValue{Type::Dword, QString(), n}; }
    bool isString() const { return type == Type::String; }
    bool isDword() const { return type == Type::Dword; }
    bool operator==(const RegValue&) const = default;
};

class SettingsStore {
public:
    // In memory only (tests).
    SettingsStore();
    // Backed by files: one file per root inside these folders, loaded at once.
    // HKEY_CURRENT_USER lives in userFolder; HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT
    // in machineFolder. A damaged file is set aside (renamed) and starts empty.
    SettingsStore(const QString& userFolder, const QString& machineFolder);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Key paths use "\" between keys ("Software\Vantrow\Quillmark"); "/" is read as "\".
    // The empty value name is the key's default value.
    std::optional<RegValue> value(Hive hive, const QString& keyPath, const QString& name) const;
    QString stringValue(Hive hive, const QString& keyPath, const QString& name,
                        const QString& defaultValue = QString()) const;  // default when absent or not a string
    quint32 dwordValue(Hive hive, const QString& keyPath, const QString& name,
                       quint32 defaultValue = 0) const;  // default when absent or not a number

    // Setting a value creates its key and every key above it. Raises an Error when
    // a file-backed store cannot be saved (the change is then undone in memory).
    void setValue(Hive hive, const QString& keyPath, const QString& name, const RegValue& value);
    void setString(Hive hive, const QString& keyPath, const QString& name, const QString& text);
    void setDword(Hive hive, const QString& keyPath, const QString& name, quint32 number);

    bool keyExists(Hive hive, const QString& keyPath) const;
    void createKey(Hive hive, const QString& keyPath);
    QStringList subKeys(Hive hive, const QString& keyPath) const;  // names as created; empty when absent
    QStringList valueNames(Hive hive, const QString& keyPath) const;
    bool deleteValue(Hive hive, const QString& keyPath, const QString& name);  // false when absent
    bool deleteKey(Hive hive, const QString& keyPath);                         // with everything below it

    // The name of the file that holds a root, in its folder.
    static QString FileName(Hive hive);

    // Every file the store writes, sets aside or removes goes through a TreeWriter: its
    // own, which recorded the files' paths when the store was made, or (an installer's
    // run, until it is given nullptr again) the run's, which records them now.
    void UseWriter(TreeWriter* writer);

    // Reads the files again, for when another process (regcomp) changed them; what was
    // cached is replaced. An in-memory store keeps its values.
    void reload();
    // Whether the store is kept in files (which other processes may change too).
    bool fileBacked() const;

    // What loading the files found wrong (a damaged file set aside, ...), one line
    // each, for the diagnostics trace; empty when all was well.
    QStringList loadProblems() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace qm
