#include "program/foundation/Credentials.h"

#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "program/foundation/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <map>

namespace qm {

namespace {

// The 64 symbols of every scrambled text. Stored credentials depend on this order:
// it must never change.
const QString kAlphabet = QStringLiteral("F2YP7fL9TmwjnoOKJMzbQcvZpqXi5urV_asIERCgy3GtAD01UN-BH6dxle8h4SWk");

QString Rotated(int k)
{
    return kAlphabet.right(k) + kAlphabet.left(kAlphabet.size() - k);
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
        if (text.size() == markerPosition - 1)
            text += marker;
        text += symbol;
    }
    void appendTriple(quint16 v, const QString& alphabet, QRandomGenerator& random)
    {
        append(alphabet.at(v >> 10));
        append(alphabet.at(((v >> 5) & 31) * 2 + static_cast<int>(random.bounded(2))));
        append(alphabet.at((v & 31) * 2 + static_cast<int>(random.bounded(2))));
    }
};

quint16 DecodeTriple(const QString& s, qsizetype pos, const QString& alphabet)
{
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
    return kAlphabet;
}

namespace {

// The scrambled form of bytes; at most 65535 of them (the count is one 16-bit triple).
QString ScrambleBytes(const QByteArray& bytes, QRandomGenerator& random)
{
    if (bytes.size() > 65535)
        throw Error::Overflow(QStringLiteral("ScrambleCredential"));
    const auto n = static_cast<int>(bytes.size());
    const int length = ((3 * ((n + 1) / 2) + 20) / 16) * 16;
    const int k = static_cast<int>(random.bounded(64));
    const int p = 5 + static_cast<int>(random.bounded(12));
    const QString rotated = Rotated(k);

    ScrambledText out{QString(kAlphabet.at(p - 1)), p, kAlphabet.at(k)};
    out.appendTriple(static_cast<quint16>(n), rotated, random);
    qsizetype next = 0;
    while (out.text.size() < length) {
        quint16 v;
        if (n - next >= 2) {
            v = static_cast<quint16>(static_cast<quint8>(bytes[next]) * 256 + static_cast<quint8>(bytes[next + 1]));
            next += 2;
        } else if (n - next == 1) {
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
    const qsizetype p = kAlphabet.indexOf(scrambled.front()) + 1;
    if (p == 0)
        throw Error::Runtime(err::InvalidProcedureCall, QStringLiteral("Decryption"));
    const qsizetype k = p <= scrambled.size() ? kAlphabet.indexOf(scrambled.at(p - 1)) : -1;
    if (k < 0)
        throw Error::User(QStringLiteral("Decryption"), QStringLiteral("Corrupt key"));
    QString s = scrambled;
    s.remove(p - 1, 1);
    s.remove(0, 1);
    const QString rotated = Rotated(static_cast<int>(k));

    const quint16 n = DecodeTriple(s, 0, rotated);
    QByteArray result;
    qsizetype pos = 0;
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

// ---- The desktop keyring ----------------------------------------------------------

namespace {

const QString kKeyringService = QStringLiteral("Quillmark");
constexpr int kKeyringTimeoutMs = 15000;

class KeyringBackend : public SecretBackend {
public:
    bool available() const override
    {
        return QCoreApplication::instance() && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
    }

    std::optional<QString> read(const QString& id) override
    {
        QKeychain::ReadPasswordJob job(kKeyringService);
        job.setKey(id);
        run(job);
        if (job.error() == QKeychain::EntryNotFound)
            return std::nullopt;
        check(job);
        return job.textData();
    }

    void write(const QString& id, const QString& secret) override
    {
        QKeychain::WritePasswordJob job(kKeyringService);
        job.setKey(id);
        job.setTextData(secret);
        run(job);
        check(job);
    }

    void remove(const QString& id) override
    {
        QKeychain::DeletePasswordJob job(kKeyringService);
        job.setKey(id);
        run(job);
        if (job.error() != QKeychain::EntryNotFound)
            check(job);
    }

private:
    // Runs a job to its end (or the time-out) while the event loop turns.
    static void run(QKeychain::Job& job)
    {
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        bool done = false;
        QEventLoop loop;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
            done = true;
            loop.quit();
        });
        QTimer::singleShot(kKeyringTimeoutMs, &loop, &QEventLoop::quit);
        job.start();
        if (!done)
            loop.exec();
        if (!done)
            throw Error::User(QStringLiteral("CredentialStore"), QStringLiteral("The keyring did not answer"));
    }

    static void check(const QKeychain::Job& job)
    {
        if (job.error() != QKeychain::NoError)
            throw Error::User(QStringLiteral("CredentialStore"),
                              QStringLiteral("The keyring failed: %1").arg(job.errorString()));
    }
};

// ---- The fall-back file: one line per credential ------------------------------------
// "id TAB utf-8 TAB scrambled": the scrambled UTF-8 bytes of the secret, so that every
// character survives. Lines "id TAB scrambled" of earlier versions hold the secret's
// Windows-1252 bytes; they are still read, and kept as they are until replaced.

constexpr qint64 kMaxFileBytes = 1024 * 1024;
const QString kUtf8Marker = QStringLiteral("utf-8");

struct FileEntry {
    QString scrambled;
    bool utf8 = true;
};

QString CredentialId(const QString& key, const QString& name)
{
    if (key.contains(u'\t') || key.contains(u'\n') || key.contains(u'\r') || name.contains(u'\t')
        || name.contains(u'\n') || name.contains(u'\r'))
        throw Error::User(QStringLiteral("CredentialStore"), QStringLiteral("Invalid credential name"));
    return QString(key).replace(u'/', u'\\') + u'\\' + name;
}

std::map<QString, FileEntry> ParseCredentialFile(const QString& path)
{
    std::map<QString, FileEntry> entries;
    if (!QFileInfo::exists(path))
        return entries;
    const QStringList lines = cp1252::Decode(ReadWholeFile(path, kMaxFileBytes)).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        const bool utf8 = fields.size() == 3 && fields[1] == kUtf8Marker;
        const QString scrambled = fields.size() == 2 || utf8 ? fields.back() : QString();
        bool valid = !fields[0].isEmpty() && !scrambled.isEmpty();
        for (QChar c : scrambled)
            valid = valid && kAlphabet.contains(c);
        if (!valid)
            throw Error::User(
                QStringLiteral("CredentialStore"),
                QStringLiteral("The credentials file %1 is damaged at line %2").arg(path, QString::number(i + 1)));
        entries[fields[0]] = FileEntry{scrambled, utf8};
    }
    return entries;
}

}  // namespace

std::unique_ptr<SecretBackend> MakeKeyringBackend()
{
    return std::make_unique<KeyringBackend>();
}

CredentialStore::CredentialStore(const FolderMap& folders, SettingsStore& settings,
                                 std::unique_ptr<SecretBackend> keyring)
    : settings_(settings), keyring_(std::move(keyring)),
      filePath_(JoinPath(folders.path(Folder::UserConfig), QStringLiteral("credentials")))
{}

CredentialStore::~CredentialStore() = default;

std::optional<QString> CredentialStore::readFile(const QString& id) const
{
    const auto entries = ParseCredentialFile(filePath_);
    const auto it = entries.find(id);
    if (it == entries.end())
        return std::nullopt;
    const QByteArray bytes = UnscrambleBytes(it->second.scrambled);
    return it->second.utf8 ? QString::fromUtf8(bytes) : cp1252::Decode(bytes);
}

void CredentialStore::writeFile(const QString& id, const std::optional<QString>& secret) const
{
    auto entries = ParseCredentialFile(filePath_);
    if (!secret && entries.find(id) == entries.end())
        return;
    if (secret)
        entries[id] = FileEntry{ScrambleBytes(secret->toUtf8(), *QRandomGenerator::global()), true};
    else
        entries.erase(id);
    QByteArray bytes;
    for (const auto& [entryId, entry] : entries) {
        bytes += cp1252::Encode(entryId) + '\t';
        if (entry.utf8)
            bytes += kUtf8Marker.toLatin1() + '\t';
        bytes += entry.scrambled.toLatin1() + '\n';
    }
    QDir().mkpath(FolderOf(filePath_));
    AtomicWriter writer(filePath_);
    // Only the owner may read it, from before the first byte is written.
    static_cast<QFileDevice&>(writer.device()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    writer.write(bytes);
    writer.commit();
}

void CredentialStore::SetCredential(const QString& key, const QString& name, const QString& secret)
{
    const QString id = CredentialId(key, name);
    bool inKeyring = false;
    if (keyring_ && keyring_->available()) {
        try {
            keyring_->write(id, secret);
            inKeyring = true;
        } catch (const Error&) {
        }
    }
    writeFile(id, inKeyring ? std::nullopt : std::optional<QString>(secret));
    // A scrambled value an earlier version left in the settings is now out of date.
    settings_.deleteValue(Hive::CurrentUser, key, name);
}

QString CredentialStore::GetCredential(const QString& key, const QString& name) const
{
    const QString id = CredentialId(key, name);
    if (keyring_ && keyring_->available()) {
        try {
            if (const std::optional<QString> secret = keyring_->read(id))
                return *secret;
        } catch (const Error&) {
        }
    }
    if (const std::optional<QString> secret = readFile(id))
        return *secret;
    return UnscrambleCredential(settings_.stringValue(Hive::CurrentUser, key, name));
}

void CredentialStore::DeleteCredential(const QString& key, const QString& name)
{
    const QString id = CredentialId(key, name);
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
