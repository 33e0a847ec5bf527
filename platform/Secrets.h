#pragma once
// The secrets the program keeps (passwords and PINs) and where they live: the desktop
// keyring, or, where no keyring service runs, a per-user file of scrambled lines. The
// program keeps and reads them (program/foundation/Credentials.h); the removal program
// takes away those kept under a per-user settings section it deletes, since they belong
// to that section.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

namespace qm {

class FolderMap;

// The value names the program keeps a secret under: the removal derives from these the
// keyring ids it takes away, since keyring entries cannot be listed. A secret kept
// under any other name would outlive the removal.
inline const QString kFtpPasswordSecret = QStringLiteral("FTP Password");
inline const QString kFtpAccountPasswordSecret = QStringLiteral("FTP Account Password");
inline const QString kPop3PasswordSecret = QStringLiteral("POP3 Password");
inline const QString kBridgewebsPasswordSecret = QStringLiteral("Bridgeweb Password");
inline const QString kTdPinSecret = QStringLiteral("TD Pin");
const QStringList& KeptSecretNames();

// The 64 symbols of every scrambled text, in their fixed order.
const QString& SecretAlphabet();

// Where secrets are kept, by an id ("Software\Vantrow\Quillmark\FTP Password").
class SecretBackend {
public:
    virtual ~SecretBackend() = default;
    // False when there is no such service on this desktop.
    virtual bool available() const = 0;
    // nullopt when nothing is stored; raises when the service fails.
    virtual std::optional<QString> read(const QString& id) = 0;
    virtual void write(const QString& id, const QString& secret) = 0;  // raises on failure
    virtual void remove(const QString& id) = 0;
};

// The desktop keyring (Secret Service) through QtKeychain; unavailable without a
// session bus.
std::unique_ptr<SecretBackend> MakeKeyringBackend();

// The id of the secret of the value name under key; raises "Invalid credential name"
// when either holds a tab or a line end.
QString SecretId(const QString& key, const QString& name);
// Whether id is a secret of key itself or of a key below it (keys match without regard
// to case, as the settings do).
bool SecretIdUnder(const QString& id, const QString& key);
// The key part of an id.
QString SecretIdKey(const QString& id);

// ---- The fall-back file: one line per secret -----------------------------------------
// "id TAB utf-8 TAB scrambled": the scrambled UTF-8 bytes of the secret, so that every
// character survives. Lines "id TAB scrambled" of earlier versions hold the secret's
// Windows-1252 bytes; they are still read, and kept as they are until replaced.

struct SecretFileEntry {
    QString scrambled;
    bool utf8 = true;
    bool operator==(const SecretFileEntry&) const = default;
};
using SecretFileEntries = std::map<QString, SecretFileEntry>;

// The file in the per-user settings folder.
QString SecretFilePath(const FolderMap& folders);
// Its entries; none when there is no file. Raises when it is damaged.
SecretFileEntries ReadSecretFile(const QString& path);
QByteArray SecretFileBytes(const SecretFileEntries& entries);

}  // namespace qm
