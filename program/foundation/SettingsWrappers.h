#pragma once
// Thin procedures that windows and report code call instead of the settings and the
// file system directly: settings of the current competition type, settings kept both
// per user and machine-wide, default paths of the wireless server programs, personal
// page file names, path tests, a quiet file copy and the overwrite question.

#include "program/foundation/TypeOptions.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace qm {

class FolderMap;
class Prompter;
class Registry;

// Settings of the current competition type (a settings object made for each call).
QString GetTypeSettingString(Registry& registry, CompType type, const QString& name, const QString& pairsDefault,
                             const QString& individualDefault, const QString& butlerDefault,
                             const QString& teamsDefault, const QString& aggregateDefault);
void SetTypeSettingString(Registry& registry, CompType type, const QString& name, const QString& value);
qint32 GetTypeOptions(Registry& registry, CompType type);
void SetTypeOptions(Registry& registry, CompType type, qint32 mask, qint32 bits);

// The per-user value, defaulting to the machine-wide value, defaulting to defaultValue.
QString GetUserOrMachineString(const Registry& registry, const QString& key, const QString& name,
                               const QString& defaultValue);
// Machine-wide first, then per user.
void SetUserAndMachineString(const Registry& registry, const QString& key, const QString& name, const QString& value);
// The key of the national-body return settings: the program key and "\P2P".
QString P2PRegistryKey();

// Default locations of the two wireless server programs, under the program files folder.
QString BridgemateProServerPath(const FolderMap& folders);
QString BridgepadServerPath(const FolderMap& folders);

// "Team3.htm", or "Spring_team_3.htm" with the prefix "Spring".
QString TeamPageFileName(qint16 team, const QString& prefix);
// "Pair_12.htm" ("Player_12.htm" in an individual event), or "Spring_pr_12.htm".
// competitorId is the competitor's identity text without format options.
QString PersonalPageFileName(const QString& competitorId, bool individual, const QString& prefix);

// Begins with "/" or "\".
bool IsAbsolutePath(const QString& path);
// An absolute path on a local, fixed disk (not a network or removable file system).
bool IsFixedDrive(const QString& path);
// The decision for a mounted file system: its type, its device ("/dev/sda1") and the
// kernel's device folders under sysRoot ("/sys"): a block device the kernel does not
// mark removable (<sysRoot>/class/block/<name>, or its disk for a partition).
bool IsFixedDevice(const QByteArray& fileSystemType, const QByteArray& device, const QString& sysRoot);
// This system has no short path forms: the path itself.
QString ShortPath(const QString& path);
// Both name the same file or folder: canonical paths compared with case (two different
// files never count as the same).
bool SamePath(const QString& a, const QString& b);
// Copies source over destination (atomically); false on any failure, after an
// exclamation box "File Copy Failed" when showMessage is set.
bool CopyFileQuietly(const QString& source, const QString& destination, bool showMessage, Prompter& prompter);
// Copies the file piece by piece into an atomically replaced destination; raises
// with the reason on failure, leaving the destination as it was.
void CopyFileAtomically(const QString& source, const QString& destination);

// The shared Yes / No / Yes-all question asked before each output file of a batch.
// Its answer stays between questions: the code starting a batch sets it to 0, and a
// Yes-all (3) covers the later files of the batch.
class OverwriteBatchQuestion {
public:
    enum Answer : qint32 { None = 0, Yes = 1, No = 2, YesAll = 3 };
    virtual ~OverwriteBatchQuestion() = default;
    // Shows the question for path and sets answer.
    virtual void ask(const QString& path) = 0;
    qint32 answer = None;
};

// True to go ahead writing path: at once when no file is there (or a Yes-all of the
// batch was given); otherwise the batch question (when inBatch) or a Yes/No box.
bool ConfirmOverwrite(const QString& path, bool inBatch, Prompter& prompter, OverwriteBatchQuestion* batch);

}  // namespace qm
