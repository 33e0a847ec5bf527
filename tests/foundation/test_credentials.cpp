/*
 * Checks how secrets are scrambled into text and back, and where a CredentialStore puts them.
 * Scrambling draws random numbers, so equal passwords give different texts, and the tests compare
 * what unscrambling returns except where a fixed generator makes the output repeatable. The store
 * saves to the keyring when that works and otherwise to an owner-only file of scrambled lines; it
 * can also read a scrambled value left in the settings. Within one store test the folders,
 * settings and keyring map are shared, so a second store sees what the first one left.
 */
#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "program/foundation/Credentials.h"
#include "tests/support/MemorySecretBackend.h"
#include "tests/foundation/ProgramKeyText.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>
#include <map>

namespace qm {
namespace {

TEST(Scrambler, SamePasswordScramblesDifferentlyAndBack)
{
    const QString password = QStringLiteral("Secret-Pass 42");
    const QString a = ScrambleCredential(password);
    const QString b = ScrambleCredential(password);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.contains(password));
    EXPECT_EQ(UnscrambleCredential(a), password);
    EXPECT_EQ(UnscrambleCredential(b), password);
}

TEST(Scrambler, LengthsFollowTheLayout)
{
    QRandomGenerator random(7);
    for (int n : {0, 1, 2, 3, 4, 7, 8, 20, 21, 100}) {
        const QString text(n, u'x');
        // Two characters share a triple and an odd one takes a whole triple, so 7 and 8 characters
        // both count 4: 12 + 20 = 32, already a multiple of 16. For no characters, 20 is cut to
        // 16.
        const int length = ((3 * ((n + 1) / 2) + 20) / 16) * 16;
        for (int i = 0; i < 20; ++i) {
            const QString s = ScrambleCredential(text, random);
            // Together the three checks leave one possible size: five symbols plus whole triples,
            // not below the multiple of 16 and less than one triple over it. From 16 that is 17,
            // from 48 it is 50.
            EXPECT_GE(s.size(), length);
            EXPECT_EQ((s.size() - 5) % 3, 0) << n;
            EXPECT_LT(s.size() - 3, length) << "no more triples than needed";
            EXPECT_EQ(UnscrambleCredential(s), text);
        }
    }
    EXPECT_EQ(ScrambleCredential("").size(), 17);
    EXPECT_EQ(UnscrambleCredential(ScrambleCredential("")), "");
    EXPECT_EQ(UnscrambleCredential(""), "");
}

// Stored credentials depend on the alphabet and the layout: a fixed generator gives
// fixed output, and a stored value reads back, in every build.
TEST(Scrambler, GoldenAlphabetAndOutput)
{
    EXPECT_EQ(CredentialAlphabet(), QStringLiteral("F2YP7fL9TmwjnoOKJMzbQcvZpqXi5urV_asIERCgy3GtAD01UN-BH6dxle8h4SWk"));
    QRandomGenerator random(20261213);
    const QString scrambled = ScrambleCredential(QStringLiteral("pa55word"), random);
    EXPECT_EQ(scrambled, QStringLiteral("fuv9dTQ_AM49v6i9KBF3EO5fYEGUoF6I"));
    // The generator goes on from where the call above left it, so this text depends on that call
    // coming first.
    EXPECT_EQ(ScrambleCredential(QString(), random), QStringLiteral("L30OW7BKEoLduUwu3"));
    EXPECT_EQ(UnscrambleCredential(QStringLiteral("fuv9dTQ_AM49v6i9KBF3EO5fYEGUoF6I")), QStringLiteral("pa55word"));
    EXPECT_EQ(UnscrambleCredential(QStringLiteral("L30OW7BKEoLduUwu3")), QString());
}

TEST(Scrambler, EveryCodePageCharacterRoundTrips)
{
    QByteArray bytes;
    for (int b = 1; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    const QString all = cp1252::Decode(bytes);
    EXPECT_EQ(UnscrambleCredential(ScrambleCredential(all)), all);
    EXPECT_EQ(UnscrambleCredential(ScrambleCredential("q")), "q") << "odd length";
}

struct DamageCase {
    const char* name;
    std::function<QString(const QString&)> damage;
    qint32 number;
    const char* source;
    // When empty, the description of the error isn't compared.
    const char* description;
};

class DamagedScramble : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedScramble, Raises)
{
    const QString good = ScrambleCredential("hunter2");
    try {
        UnscrambleCredential(GetParam().damage(good));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), GetParam().number);
        EXPECT_EQ(e.source(), GetParam().source);
        if (*GetParam().description) {
            EXPECT_EQ(e.description(), GetParam().description);
        }
        // The description must not carry the secret, whatever the damage.
        EXPECT_FALSE(e.description().contains("hunter2"));
    }
}

// The rotation marker's index: the first symbol names its 1-based position.
qsizetype MarkerIndex(const QString& s)
{
    // With the alphabet's sixth symbol in front, the marker is at index 5. The argument has to be
    // a well-formed scramble: a foreign first symbol would give -1, which can't index the text.
    return CredentialAlphabet().indexOf(s.front());
}

// The first symbol is needed to find the marker, so a foreign one fails with another error than a
// foreign marker does. Cutting to 16 symbols leaves fewer than the 17 that even an empty text
// takes.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedScramble,
                         testing::Values(DamageCase{"MarkerOutsideTheAlphabet",
                                                    [](const QString& s) {
                                                        QString t = s;
                                                        t[MarkerIndex(s)] = u'*';
                                                        return t;
                                                    },
                                                    kUserError, "Decryption", "Corrupt key"},
                                         DamageCase{"FirstCharacterOutsideTheAlphabet",
                                                    [](const QString& s) { return u'#' + s.mid(1); },
                                                    err::InvalidProcedureCall, "Decryption", ""},
                                         DamageCase{"Truncated", [](const QString& s) { return s.left(16); },
                                                    kUserError, "Key Decryption", "Bad key"},
                                         DamageCase{"ForeignSymbolInTheText",
                                                    [](const QString& s) {
                                                        QString t = s;
                                                        t[1] = u'%';  // the length triple
                                                        return t;
                                                    },
                                                    kUserError, "Key Decryption", "Bad key"}),
                         [](const auto& info) { return std::string(info.param.name); });

class CredentialStoreTest : public testing::Test {
protected:
    // Builds a new store over the fixture's state, much like a restart of the program. The flags
    // have to be set before the store takes ownership of the backend.
    CredentialStore make(bool keyringUp, bool broken = false)
    {
        auto keyring = std::make_unique<MemorySecretBackend>(keyringEntries);
        keyring->up = keyringUp;
        keyring->broken = broken;
        return CredentialStore(folders, store, std::move(keyring));
    }
    // True when text appears in clear in any file under the root.
    bool appearsInAnyFile(const QString& text) const
    {
        // QDirIterator skips hidden files unless asked for them, and a secret in one would then go
        // unseen.
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text.toUtf8()))
                return true;
        }
        return false;
    }

    // Members are initialised in this order and later ones use earlier ones, so root has to stay
    // ahead of folders, and folders ahead of store.
    QTemporaryDir root;
    FolderMap folders = FolderMap::UnderRoot(root.path());
    SettingsStore store{folders.path(Folder::UserConfig), folders.path(Folder::MachineConfig)};
    // Outlives the stores, so a test can look into the keyring and a later store finds what an
    // earlier one saved.
    std::map<QString, QString> keyringEntries;
};

TEST_F(CredentialStoreTest, KeyringHoldsTheSecret)
{
    CredentialStore credentials = make(true);
    credentials.SetCredential(kKey, "FTP Password", "pa55word");
    // Key and name are joined with a backslash to make the entry's name.
    EXPECT_EQ(keyringEntries.at(kKey + "\\FTP Password"), "pa55word");
    EXPECT_FALSE(QFileInfo::exists(credentials.fallbackFilePath()));
    EXPECT_EQ(credentials.GetCredential(kKey, "FTP Password"), "pa55word");
    EXPECT_FALSE(appearsInAnyFile("pa55word"));
    credentials.DeleteCredential(kKey, "FTP Password");
    EXPECT_TRUE(keyringEntries.empty());
    EXPECT_EQ(credentials.GetCredential(kKey, "FTP Password"), "");
}

TEST_F(CredentialStoreTest, WithoutKeyringTheSecretGoesScrambledIntoAnOwnerOnlyFile)
{
    // First a keyring that isn't up, then one that is up but broken; both have to end in the file.
    for (bool broken : {false, true}) {
        CredentialStore credentials = make(broken, broken);
        credentials.SetCredential(kKey, "SMTP Password", "pa55word");
        credentials.SetCredential(kKey + "\\P2P", "Director PIN", "1234");
        EXPECT_TRUE(keyringEntries.empty());
        EXPECT_EQ(credentials.GetCredential(kKey, "SMTP Password"), "pa55word");
        EXPECT_EQ(credentials.GetCredential(kKey + "\\P2P", "Director PIN"), "1234");
        const QFileDevice::Permissions p = QFile::permissions(credentials.fallbackFilePath());
        EXPECT_TRUE(p & QFileDevice::ReadOwner);
        // The low eight bits are Qt's permissions for the group and others; the owner's are higher
        // up.
        EXPECT_EQ(p & 0x00FF, 0) << "no rights for the group or others";
        EXPECT_FALSE(appearsInAnyFile("pa55word"));
        credentials.DeleteCredential(kKey, "SMTP Password");
        EXPECT_EQ(credentials.GetCredential(kKey, "SMTP Password"), "");
        EXPECT_EQ(credentials.GetCredential(kKey + "\\P2P", "Director PIN"), "1234");
        // Removes the last entry, so the second round starts without leftovers of the first.
        credentials.DeleteCredential(kKey + "\\P2P", "Director PIN");
    }
}

// The owner-only file keeps every character of a secret, and still reads the lines
// that earlier versions wrote in the code page.
TEST_F(CredentialStoreTest, FileKeepsCharactersOutsideTheCodePage)
{
    CredentialStore credentials = make(false);
    for (const QString& secret :
         {QStringLiteral("pa\u0142ka\u20ac"), QStringLiteral("\u65e5\u672c\U0001F0A1"), QStringLiteral("caf\u00e9")}) {
        credentials.SetCredential(kKey, "FTP Password", secret);
        EXPECT_EQ(credentials.GetCredential(kKey, "FTP Password"), secret);
        // A newly made store has saved nothing itself, so the secret has to come from the disk.
        EXPECT_EQ(make(false).GetCredential(kKey, "FTP Password"), secret);
    }

    QFile f(credentials.fallbackFilePath());
    ASSERT_TRUE(f.open(QIODevice::Append));
    // Written past the open store, so its next read has to go back to the file to find this line.
    // Both non-ASCII characters are in the code page.
    f.write("Software\\Old\\PIN\t" + ScrambleCredential(QStringLiteral("caf\u00e9\u20ac")).toLatin1() + "\n");
    f.close();
    EXPECT_EQ(credentials.GetCredential("Software\\Old", "PIN"), QStringLiteral("caf\u00e9\u20ac"));
    credentials.SetCredential(kKey, "SMTP Password", "x");  // rewrites the file
    EXPECT_EQ(credentials.GetCredential("Software\\Old", "PIN"), QStringLiteral("caf\u00e9\u20ac"));
    EXPECT_EQ(credentials.GetCredential(kKey, "FTP Password"), QStringLiteral("caf\u00e9"));
}

TEST_F(CredentialStoreTest, KeyringEntryMovesTheFileEntryOut)
{
    // Leaves a scrambled copy in the file. Saving to the keyring has to remove it, or a run
    // without the keyring would bring the old secret back.
    make(false).SetCredential(kKey, "Bridgewebs Password", "old");
    CredentialStore credentials = make(true);
    credentials.SetCredential(kKey, "Bridgewebs Password", "new");
    EXPECT_EQ(credentials.GetCredential(kKey, "Bridgewebs Password"), "new");
    EXPECT_EQ(make(false).GetCredential(kKey, "Bridgewebs Password"), "") << "the old scrambled copy is gone";
}

TEST_F(CredentialStoreTest, ScrambledSettingsValueOfAnEarlierVersionIsReadThenReplaced)
{
    store.setString(Hive::CurrentUser, kKey, "FTP Password", ScrambleCredential("legacy"));
    CredentialStore credentials = make(true);
    EXPECT_EQ(credentials.GetCredential(kKey, "FTP Password"), "legacy");
    credentials.SetCredential(kKey, "FTP Password", "fresh");
    // Saving removes the settings value, so no outdated copy is left beside the keyring's.
    EXPECT_FALSE(store.value(Hive::CurrentUser, kKey, "FTP Password").has_value());
    EXPECT_EQ(credentials.GetCredential(kKey, "FTP Password"), "fresh");
}

TEST_F(CredentialStoreTest, WithoutASessionBusTheDesktopKeyringIsNotUsed)
{
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // The variable belongs to the whole process, so it is put back at the end for later tests. The
    // checks in between are EXPECTs, which carry on after a failure and so reach that.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_FALSE(MakeKeyringBackend()->available());
    CredentialStore credentials(folders, store, MakeKeyringBackend());
    credentials.SetCredential(kKey, "FTP Password", "pa55word");
    EXPECT_TRUE(QFileInfo::exists(credentials.fallbackFilePath()));
    EXPECT_EQ(credentials.GetCredential(kKey, "FTP Password"), "pa55word");
    if (!saved.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
}

TEST_F(CredentialStoreTest, DamagedFileIsAClearErrorWithoutTheSecret)
{
    CredentialStore credentials = make(false);
    credentials.SetCredential(kKey, "FTP Password", "pa55word");
    QFile f(credentials.fallbackFilePath());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("garbage line without tab\n");
    f.close();
    try {
        credentials.GetCredential(kKey, "FTP Password");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains("damaged at line 2")) << e.description().toStdString();
        EXPECT_FALSE(e.description().contains("pa55word"));
    }
}

}  // namespace
}  // namespace qm
