#pragma once
// The terminal server programs as this system finds, closes and starts them. A running
// server keeps a record of itself, <kind>.json in quillmark/wireless under the user's
// runtime folder ($XDG_RUNTIME_DIR, else the user's cache folder), with its process id,
// its start time, its executable and its window caption. Only a record of the user's in
// folders of the user's that no one else can write is believed; a record whose process
// is gone, or is another process now given the same id (another start time or
// program), is removed when it is looked for. Closing asks the process to end (SIGTERM); starting goes
// through the process launcher with an argument list, never a shell.

#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

class ProcessLauncher;

enum class WirelessServerKind { kBridgematePro, kBridgepad };

class WirelessServerHost {
public:
    virtual ~WirelessServerHost() = default;
    // The caption of the kind's running server whose caption matches the kind's
    // pattern; none when none runs.
    virtual std::optional<QString> Find(WirelessServerKind kind) = 0;
    // Asks the kind's running server to close; it may take its time or refuse.
    virtual void Close(WirelessServerKind kind) = 0;
    // Starts a server program; false when it could not be started.
    virtual bool Start(const QString& program, const QStringList& arguments) = 0;
};

// The records under the runtime folder, closing by SIGTERM, starting through the
// launcher.
class RuntimeServerHost : public WirelessServerHost {
public:
    explicit RuntimeServerHost(ProcessLauncher& launcher) : launcher_(launcher) {}

    // The folder of the records: quillmark/wireless under $XDG_RUNTIME_DIR, or under the
    // user's cache folder when that is unset or not the user's own.
    static QString RecordFolder();
    static QString RecordPath(WirelessServerKind kind);
    // "bridgematepro" or "bridgepad".
    static QString KindName(WirelessServerKind kind);
    // Whether a caption is the kind's window: "Bridgemate® Control Software*" or
    // "*(BridgePad UI)".
    static bool CaptionMatches(WirelessServerKind kind, const QString& caption);
    // Writes the record of a running server atomically (the stand-in's side), making its
    // folders private; raises when they are not the user's own.
    static void WriteRecord(WirelessServerKind kind, qint64 pid, const QString& caption);

    std::optional<QString> Find(WirelessServerKind kind) override;
    void Close(WirelessServerKind kind) override;
    bool Start(const QString& program, const QStringList& arguments) override;

private:
    // The record's process id when it lives; removes a dead one's record.
    std::optional<qint64> LivingPid(WirelessServerKind kind, QString* caption);
    ProcessLauncher& launcher_;
};

}  // namespace qm
