#pragma once
// Passwords and PINs. The scrambler turns a text into printable symbols and back; the
// scrambled form changes from call to call (random rotation, marker position and
// filler). It hides a credential from casual reading, nothing more, so credentials are
// kept in the desktop keyring; where no keyring service runs they go scrambled into a
// per-user file that only its owner can read. A secret never appears in the trace, a
// log or an error text.

#include "platform/Secrets.h"

#include <QString>

#include <memory>
#include <optional>

class QRandomGenerator;

namespace qm {

class FolderMap;
class SettingsStore;

// The 64 symbols of every scrambled text, in their fixed order.
const QString& CredentialAlphabet();

QString ScrambleCredential(const QString& text);
QString ScrambleCredential(const QString& text, QRandomGenerator& random);
// "" for "". Raises "Corrupt key" (source "Decryption") when the rotation marker is
// not a symbol, "Bad key" (source "Key Decryption") when the rest cannot be decoded.
QString UnscrambleCredential(const QString& scrambled);

class CredentialStore {
public:
    // keyring may be null (no keyring). The fall-back file lives in the per-user
    // settings folder.
    CredentialStore(const FolderMap& folders, SettingsStore& settings, std::unique_ptr<SecretBackend> keyring);
    ~CredentialStore();

    // Keeps the secret of the value name under key (a per-user settings key). An empty
    // secret is kept as such.
    void SetCredential(const QString& key, const QString& name, const QString& secret);
    // The secret, or "" when none is kept. A scrambled value left in the per-user
    // settings by an earlier version is still read.
    QString GetCredential(const QString& key, const QString& name) const;
    void DeleteCredential(const QString& key, const QString& name);

    QString fallbackFilePath() const { return filePath_; }

private:
    std::optional<QString> readFile(const QString& id) const;
    void writeFile(const QString& id, const std::optional<QString>& secret) const;

    SettingsStore& settings_;
    std::unique_ptr<SecretBackend> keyring_;
    QString filePath_;
};

}  // namespace qm
