/*
 * Scrambles credentials into printable symbols and back, and stores them by key and name. A secret
 * goes to the keyring when that accepts it, otherwise scrambled into a per-user file. Reading
 * tries the keyring, then the file, then the scrambled value in the settings, so storing and
 * deleting also clear the places that could give an outdated answer.
 */
#include "program/foundation/Credentials.h"

#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "program/foundation/Paths.h"

#include <QDir>
#include <QRandomGenerator>

#include <map>

namespace qm {

namespace {

// Moves the last k symbols to the front: with k = 3, value 0 is written as symbol 61 of the plain
// alphabet. Both directions must build the same rotation.
QString Rotated(int k)
{
    return SecretAlphabet().right(k) + SecretAlphabet().left(SecretAlphabet().size() - k);
}

Error BadKey()
{
    return Error::User(QStringLiteral("Key Decryption"), QStringLiteral("Bad key"));
}

// Appends symbols, putting the rotation marker in when the text reaches the marker position.
struct ScrambledText {
    QString text;
    qsizetype markerPosition;  // 1-based
    QChar marker;

    void append(QChar symbol)
    {
        // The test runs before each symbol, so the marker may fall inside a triple.
        if (text.size() == markerPosition - 1)
            text += marker;
        text += symbol;
    }
    // Splits 16 bits into 6, 5 and 5. The two 5-bit parts are doubled and get a random low bit,
    // which DecodeTriple drops by halving. 16706 gives symbol 16, then 20 or 21, then 4 or 5; back
    // again, 16 * 1024 + 10 * 32 + 2 = 16706.
    void appendTriple(quint16 v, const QString& alphabet, QRandomGenerator& random)
    {
        append(alphabet.at(v >> 10));
        append(alphabet.at(((v >> 5) & 31) * 2 + static_cast<int>(random.bounded(2))));
        append(alphabet.at((v & 31) * 2 + static_cast<int>(random.bounded(2))));
    }
};

quint16 DecodeTriple(const QString& s, qsizetype pos, const QString& alphabet)
{
    // A text that ends inside a triple is a bad key, not a read past its end.
    if (pos + 3 > s.size())
        throw BadKey();
    int index[3];
    for (int i = 0; i < 3; ++i) {
        index[i] = static_cast<int>(alphabet.indexOf(s.at(pos + i)));
        if (index[i] < 0)
            throw BadKey();
    }
    return static_cast<quint16>(index[0] * 1024 + (index[1] / 2) * 32 + index[2] / 2);
}

}  // namespace

const QString& CredentialAlphabet()
{
    return SecretAlphabet();
}

namespace {

// The scrambled form of bytes; at most 65535 of them (the count is one 16-bit triple).
QString ScrambleBytes(const QByteArray& bytes, QRandomGenerator& random)
{
    if (bytes.size() > 65535)
        throw Error::Overflow(QStringLiteral("ScrambleCredential"));
    const auto n = static_cast<int>(bytes.size());
    // Needed are three symbols per pair of bytes, three for the count, the position symbol and the
    // marker, rounded up to a multiple of 16. Six bytes need 14, so length is 16. Whole triples
    // are written, so the text may end slightly longer.
    const int length = ((3 * ((n + 1) / 2) + 20) / 16) * 16;
    const int k = static_cast<int>(random.bounded(64));
    // The position is 5 to 16, after the count triple. The length is at least 16, so the marker
    // gets written even for an empty secret.
    const int p = 5 + static_cast<int>(random.bounded(12));
    const QString rotated = Rotated(k);

    // The position symbol and the marker use the unrotated alphabet, because the reader needs both
    // before it knows the rotation.
    ScrambledText out{QString(SecretAlphabet().at(p - 1)), p, SecretAlphabet().at(k)};
    out.appendTriple(static_cast<quint16>(n), rotated, random);
    qsizetype next = 0;
    while (out.text.size() < length) {
        quint16 v;
        if (n - next >= 2) {
            v = static_cast<quint16>(static_cast<quint8>(bytes[next]) * 256 + static_cast<quint8>(bytes[next + 1]));
            next += 2;
        } else if (n - next == 1) {
            // An odd last byte is paired with a random one, which the byte count makes the reader
            // drop.
            v = static_cast<quint16>(static_cast<quint8>(bytes[next]) * 256 + random.bounded(256));
            next += 1;
        } else {
            v = static_cast<quint16>(random.bounded(65536));
        }
        out.appendTriple(v, rotated, random);
    }
    return out.text;
}

QByteArray UnscrambleBytes(const QString& scrambled)
{
    if (scrambled.isEmpty())
        return QByteArray();
    const qsizetype p = SecretAlphabet().indexOf(scrambled.front()) + 1;
    if (p == 0)
        throw Error::Runtime(err::InvalidProcedureCall, QStringLiteral("Decryption"));
    // A position beyond the text counts as a missing marker and raises the same error.
    const qsizetype k = p <= scrambled.size() ? SecretAlphabet().indexOf(scrambled.at(p - 1)) : -1;
    if (k < 0)
        throw Error::User(QStringLiteral("Decryption"), QStringLiteral("Corrupt key"));
    QString s = scrambled;
    // The marker goes first: its position counts from the start of the full text, so removing the
    // front symbol earlier would shift it.
    s.remove(p - 1, 1);
    s.remove(0, 1);
    const QString rotated = Rotated(static_cast<int>(k));

    const quint16 n = DecodeTriple(s, 0, rotated);
    QByteArray result;
    qsizetype pos = 0;
    // Stops at the stored count, leaving the filler triples unread.
    while (result.size() < n) {
        pos += 3;
        const quint16 v = DecodeTriple(s, pos, rotated);
        result += static_cast<char>(v >> 8);
        if (result.size() < n)
            result += static_cast<char>(v & 0xFF);
    }
    return result;
}

}  // namespace

QString ScrambleCredential(const QString& text)
{
    return ScrambleCredential(text, *QRandomGenerator::global());
}

QString ScrambleCredential(const QString& text, QRandomGenerator& random)
{
    if (text.size() > 32767)
        throw Error::Overflow(QStringLiteral("ScrambleCredential"));
    return ScrambleBytes(cp1252::Encode(text), random);
}

QString UnscrambleCredential(const QString& scrambled)
{
    return cp1252::Decode(UnscrambleBytes(scrambled));
}

CredentialStore::CredentialStore(const FolderMap& folders, SettingsStore& settings,
                                 std::unique_ptr<SecretBackend> keyring)
    : settings_(settings), keyring_(std::move(keyring)), filePath_(SecretFilePath(folders))
{}

CredentialStore::~CredentialStore() = default;

// An empty secret that was stored comes back as an empty text, distinct from nullopt for no entry.
// A damaged entry raises the scrambler's error.
std::optional<QString> CredentialStore::readFile(const QString& id) const
{
    const auto entries = ReadSecretFile(filePath_);
    const auto it = entries.find(id);
    if (it == entries.end())
        return std::nullopt;
    const QByteArray bytes = UnscrambleBytes(it->second.scrambled);
    return it->second.utf8 ? QString::fromUtf8(bytes) : cp1252::Decode(bytes);
}

// Rewrites the whole file with one entry replaced, or removed when secret is nullopt.
void CredentialStore::writeFile(const QString& id, const std::optional<QString>& secret) const
{
    auto entries = ReadSecretFile(filePath_);
    // Nothing to remove, so neither folder nor file is created or touched.
    if (!secret && entries.find(id) == entries.end())
        return;
    if (secret)
        entries[id] = SecretFileEntry{ScrambleBytes(secret->toUtf8(), *QRandomGenerator::global()), true};
    else
        entries.erase(id);
    const QByteArray bytes = SecretFileBytes(entries);
    QDir().mkpath(FolderOf(filePath_));
    AtomicWriter writer(filePath_);
    // Only the owner may read it, from before the first byte is written.
    static_cast<QFileDevice&>(writer.device()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    writer.write(bytes);
    writer.commit();
}

void CredentialStore::SetCredential(const QString& key, const QString& name, const QString& secret)
{
    const QString id = SecretId(key, name);
    bool inKeyring = false;
    if (keyring_ && keyring_->available()) {
        try {
            keyring_->write(id, secret);
            inKeyring = true;
        } catch (const Error&) {
        }
    }
    // Once the keyring holds the secret, the file's copy is removed; if the keyring is absent or
    // raises, the file takes the secret.
    writeFile(id, inKeyring ? std::nullopt : std::optional<QString>(secret));
    // A scrambled value an earlier version left in the settings is now out of date.
    settings_.deleteValue(Hive::CurrentUser, key, name);
}

QString CredentialStore::GetCredential(const QString& key, const QString& name) const
{
    const QString id = SecretId(key, name);
    if (keyring_ && keyring_->available()) {
        try {
            if (const std::optional<QString> secret = keyring_->read(id))
                return *secret;
        } catch (const Error&) {
        }
    }
    // Reached when the keyring is absent, raises or has no such secret.
    if (const std::optional<QString> secret = readFile(id))
        return *secret;
    return UnscrambleCredential(settings_.stringValue(Hive::CurrentUser, key, name));
}

// Clears all three places, since GetCredential would otherwise find the secret in the next one. A
// keyring error does not stop the other two.
void CredentialStore::DeleteCredential(const QString& key, const QString& name)
{
    const QString id = SecretId(key, name);
    if (keyring_ && keyring_->available()) {
        try {
            keyring_->remove(id);
        } catch (const Error&) {
        }
    }
    writeFile(id, std::nullopt);
    settings_.deleteValue(Hive::CurrentUser, key, name);
}

}  // namespace qm
