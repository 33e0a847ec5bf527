/*
 * Builds the ids that name secrets and gives those ids two places to live, the desktop keyring and
 * a text file of scrambled lines. Each keyring operation sets up a job, waits for it in a local
 * event loop and turns an error into an exception. The file functions only convert between lines
 * and entries: scrambling, unscrambling and writing the bytes to disk are left to callers. Both
 * file directions rely on ids free of tabs and line ends, which SecretId enforces.
 */
#include "platform/Secrets.h"

#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace qm {

const QStringList& KeptSecretNames()
{
    static const QStringList names{kFtpPasswordSecret, kFtpAccountPasswordSecret, kPop3PasswordSecret,
                                   kBridgewebsPasswordSecret, kTdPinSecret};
    return names;
}

const QString& SecretAlphabet()
{
    // Stored secrets depend on this order: it must never change.
    static const QString alphabet = QStringLiteral("F2YP7fL9TmwjnoOKJMzbQcvZpqXi5urV_asIERCgy3GtAD01UN-BH6dxle8h4SWk");
    return alphabet;
}

QString SecretId(const QString& key, const QString& name)
{
    // Tabs separate the fields of the credentials file and line ends its entries, so an id holding
    // either could not be read back.
    if (key.contains(u'\t') || key.contains(u'\n') || key.contains(u'\r') || name.contains(u'\t')
        || name.contains(u'\n') || name.contains(u'\r'))
        throw Error::User(QStringLiteral("CredentialStore"), QStringLiteral("Invalid credential name"));
    return QString(key).replace(u'/', u'\\') + u'\\' + name;
}

bool SecretIdUnder(const QString& id, const QString& key)
{
    QString under = QString(key).replace(u'/', u'\\');
    // Trailing separators go, so a key given as "A\B\" matches the same ids as "A\B".
    while (under.endsWith(u'\\'))
        under.chop(1);
    // The added backslash keeps key "A\B" from claiming "A\Bc\TD Pin", and the size test demands a
    // name after it. An empty key matches nothing rather than everything.
    return !under.isEmpty() && id.size() > under.size() + 1 && id.startsWith(under + u'\\', Qt::CaseInsensitive);
}

QString SecretIdKey(const QString& id)
{
    return id.left(id.lastIndexOf(u'\\'));
}

// ---- The desktop keyring ----------------------------------------------------------

namespace {

// Entries are looked up by this name together with the id; changing it would leave stored secrets
// unfound.
const QString kSecretKeyringService = QStringLiteral("Quillmark");
constexpr int kSecretKeyringTimeoutMs = 15000;

class KeyringBackend : public SecretBackend {
public:
    bool available() const override
    {
        // The application object is needed because run() turns an event loop.
        return QCoreApplication::instance() && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
    }

    std::optional<QString> read(const QString& id) override
    {
        QKeychain::ReadPasswordJob job(kSecretKeyringService);
        job.setKey(id);
        run(job);
        // Tested before check(), which would raise for a secret that was merely never stored.
        if (job.error() == QKeychain::EntryNotFound)
            return std::nullopt;
        check(job);
        return job.textData();
    }

    void write(const QString& id, const QString& secret) override
    {
        QKeychain::WritePasswordJob job(kSecretKeyringService);
        job.setKey(id);
        job.setTextData(secret);
        run(job);
        check(job);
    }

    void remove(const QString& id) override
    {
        QKeychain::DeletePasswordJob job(kSecretKeyringService);
        job.setKey(id);
        run(job);
        // Removing a secret that is not there counts as success.
        if (job.error() != QKeychain::EntryNotFound)
            check(job);
    }

private:
    // Runs a job to its end (or the time-out) while the event loop turns.
    static void run(QKeychain::Job& job)
    {
        // The job is a local variable of the caller, so it must not delete itself.
        job.setAutoDelete(false);
        // Without a keyring the job must fail rather than store the secret unencrypted.
        job.setInsecureFallback(false);
        bool done = false;
        QEventLoop loop;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
            done = true;
            loop.quit();
        });
        // With the loop as its context, the timer cannot fire once the loop is gone.
        QTimer::singleShot(kSecretKeyringTimeoutMs, &loop, &QEventLoop::quit);
        job.start();
        // If the job finished inside start(), quit() came too early to count and exec() would wait
        // out the whole time-out.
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

constexpr qint64 kMaxSecretFileBytes = 1024 * 1024;
const char kSecretUtf8Marker[] = "utf-8";

}  // namespace

std::unique_ptr<SecretBackend> MakeKeyringBackend()
{
    return std::make_unique<KeyringBackend>();
}

// ---- The fall-back file -------------------------------------------------------------

QString SecretFilePath(const FolderMap& folders)
{
    const QString folder = folders.path(Folder::UserConfig);
    return folder + (folder.endsWith(u'/') ? QString() : QStringLiteral("/")) + QStringLiteral("credentials");
}

SecretFileEntries ReadSecretFile(const QString& path)
{
    SecretFileEntries entries;
    if (!QFileInfo::exists(path))
        return entries;
    const QStringList lines = cp1252::Decode(ReadWholeFile(path, kMaxSecretFileBytes)).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        const bool utf8 = fields.size() == 3 && fields[1] == QLatin1String(kSecretUtf8Marker);
        // Any other shape, such as three fields with a different marker, leaves this empty and so
        // fails the check below.
        const QString scrambled = fields.size() == 2 || utf8 ? fields.back() : QString();
        bool valid = !fields[0].isEmpty() && !scrambled.isEmpty();
        for (QChar c : scrambled)
            valid = valid && SecretAlphabet().contains(c);
        if (!valid)
            throw Error::User(
                QStringLiteral("CredentialStore"),
                QStringLiteral("The credentials file %1 is damaged at line %2").arg(path, QString::number(i + 1)));
        // When an id appears twice, the later line wins.
        entries[fields[0]] = SecretFileEntry{scrambled, utf8};
    }
    return entries;
}

QByteArray SecretFileBytes(const SecretFileEntries& entries)
{
    QByteArray bytes;
    for (const auto& [entryId, entry] : entries) {
        bytes += cp1252::Encode(entryId) + '\t';
        // Entries without the marker keep their two-field form, so their bytes are not later taken
        // for UTF-8.
        if (entry.utf8)
            bytes += QByteArray(kSecretUtf8Marker) + '\t';
        bytes += entry.scrambled.toLatin1() + '\n';
    }
    return bytes;
}

}  // namespace qm
