// The results e-mail: who receives it (the list file, the members who played), the
// settings the window comes up with and stores, and the mail program's message.

#include "platform/Files.h"
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/exports/EmailAddresses.h"
#include "tests/support/CodePageNames.h"
#include "program/exports/MailProgramRoute.h"
#include "program/files/EventModel.h"
#include "program/foundation/Credentials.h"
#include "program/foundation/Registry.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/mainwindow/ProgramContext.h"
#include "tests/support/ClubMembers.h"
#include "tests/support/MemorySecretBackend.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <map>

namespace qm {

namespace {

// Exercises the logic behind the e-mail window through its fields and methods, with no window
// shown. Initialise loads the stored settings, CheckEntries works out the flags again after a
// field is changed by hand, and Send_Click gathers the addresses and stores the choices, or
// returns false with Cancelled set. The fixture shares one registry, a fake club membership, a
// keyring kept in a map and a prompter told beforehand what to expect. Settings therefore go in
// before Initialise, and prompts are announced before Send_Click. The MailProgramRoute tests stand
// apart and pass finished mails to a recording mailer.
class EmailTest : public ::testing::Test {
protected:
    EmailTest()
    {
        auto fake = std::make_unique<ClubMembers>();
        // Taken before the move empties the unique_ptr. The program owns the object; this pointer
        // only lets the tests reach the fake.
        membership = fake.get();
        membership->SetDatabaseMode(true);
        program.membership = std::move(fake);
        program.NewEvent();
    }
    // Runs after each test of this fixture, so those tests need no call of their own; the plain
    // TESTs further down make it themselves.
    ~EmailTest() override { t.prompter.verifyDone(); }

    EmailAddresses Addresses()
    {
        // Holds a pointer to the current event's result, so it is made after NewEvent and made
        // anew when the event changes.
        return EmailAddresses({program.registry, credentials, t.prompter, dialler, membership, &program.Event().result,
                               CompType{}, t.root()});
    }
    void Set(const char* name, const QString& value)
    {
        program.registry.SetRegString(Hive::CurrentUser, kProgramKey, QLatin1String(name), value);
    }
    QString Get(const char* name)
    {
        return program.registry.GetRegString(Hive::CurrentUser, kProgramKey, QLatin1String(name), "<none>");
    }
    QString WriteList(const QByteArray& bytes)
    {
        // The name and folder looked in when no "Email Address File" is stored, so a test that
        // writes the list need not set the path.
        const QString path = t.root() + QStringLiteral("/EmailAddresses.txt");
        WriteFileAtomically(path, bytes);
        return path;
    }
    // Competitor numbers with their players' ids, North-South or East-West.
    void Seat(bool eastWest, int number, qint32 player1, qint32 player2)
    {
        // Number and direction together pick the competitor: North-South 1 and East-West 1 are two
        // different pairs.
        CompetitorPtr c = program.Event().result.MakeSureCompetitorExists(number, eastWest);
        c->SetPlayer1ID(player1);
        c->SetPlayer2ID(player2);
    }

    TestContext t;
    ProgramContext program{*t.app};
    ClubMembers* membership = nullptr;
    // Declared before credentials, whose backend works on this map, so it is built first and
    // destroyed last. Tests look here to see what reached the keyring.
    std::map<QString, QString> secrets;
    CredentialStore credentials{t.app->folders(), t.settings, std::make_unique<MemorySecretBackend>(secrets)};
    NoDialler dialler;
};

}  // namespace

// The list is Windows-1252 text: an address with every character the code page holds in
// bytes 80 to 9F is read as typed.
TEST_F(EmailTest, TheListIsReadInTheCodePage)
{
    // The bytes go to the file undecoded. Read as Latin-1 they would come out differently: byte 80
    // is the euro sign in Windows-1252 but a control character there.
    WriteList("ann@club.example\r\n" + codepage::DifferingNameBytes() + "\r\n");
    EmailAddresses a = Addresses();
    a.Initialise();
    EXPECT_TRUE(a.Send_Click());
    EXPECT_EQ(a.Addresses, (QStringList{"ann@club.example", codepage::DifferingName()}));
}

TEST_F(EmailTest, TheListFileGivesItsTrimmedLinesButBlanksAndComments)
{
    // Covers each kind of line: padded, empty, blank, comment, ended by a bare carriage return,
    // repeated, comment after leading spaces, and a last line with no ending. Four addresses
    // remain, with bob twice: unlike the participants, the list keeps its duplicates.
    const QString path = WriteList(
        "  ann@club.example  \r\n\r\n   \r\n' the committee\r\nbob@club.example\r"
        "bob@club.example\r\n  'carol@club.example\ndan@club.example");
    EmailAddresses a = Addresses();
    a.Initialise();
    EXPECT_EQ(a.ListPath(), path) << "the default list in the default folder";
    EXPECT_EQ(a.tbAddressList, path);
    EXPECT_EQ(a.source, EmailAddresses::Source::FromList);
    EXPECT_EQ(a.tbSubject, "Bridge Results");
    EXPECT_FALSE(a.UsePOP3);
    EXPECT_TRUE(a.SendEnabled);
    EXPECT_TRUE(a.Send_Click());
    EXPECT_FALSE(a.Cancelled);
    EXPECT_EQ(a.Addresses,
              (QStringList{"ann@club.example", "bob@club.example", "bob@club.example", "dan@club.example"}));
    // The choices are written as one-letter codes. Other tests store "participants" and "pop" and
    // see those read as well, then written back as "P".
    EXPECT_EQ(Get("Email Address Source"), "F");
    EXPECT_EQ(Get("Email Address File"), path);
    EXPECT_EQ(Get("Email Type"), "M");
    EXPECT_EQ(Get("Email Subject"), "Bridge Results");

    // Nothing but comments: the window stays open.
    WriteList("' nobody yet\r\n");
    // The same object is loaded again, now from the settings the first send stored, including the
    // path of the rewritten file.
    a.Initialise();
    t.prompter.expect("Address list empty", "No email addresses found in file\r\n" + path, MsgAnswer::OK);
    EXPECT_FALSE(a.Send_Click());
    EXPECT_TRUE(a.Cancelled);
}

TEST_F(EmailTest, AMissingListFileDisablesSend)
{
    // A stored path takes the place of the default one; no such file is made here.
    Set("Email Address File", t.root() + "/gone.txt");
    EmailAddresses a = Addresses();
    a.Initialise();
    EXPECT_TRUE(a.NotFoundShown);
    EXPECT_FALSE(a.SendEnabled);
    EXPECT_EQ(a.tbAddressList, "");
    // The members who played need no file.
    a.source = EmailAddresses::Source::Participants;
    // Assigning source changes nothing else by itself; the flags follow when CheckEntries runs.
    a.CheckEntries();
    EXPECT_FALSE(a.NotFoundShown);
    EXPECT_TRUE(a.SendEnabled);
}

TEST_F(EmailTest, ParticipantsAreGatheredOnceEachFromThePoolsThatPlayed)
{
    // Members 12 and 21 share one address once spaces are trimmed and case ignored, and 22 has
    // none. Members 31 and 32 sit East-West only.
    const std::pair<qint32, const char*> emails[] = {{11, "ann@club.example"}, {12, " BOB@club.example "},
                                                     {21, "bob@club.example"}, {22, ""},
                                                     {31, "ew1@club.example"}, {32, "ew2@club.example"}};
    for (const auto& [id, email] : emails)
        membership->Store().AddMember(MemberRecord{
            .id = id, .first = QStringLiteral("P"), .last = QString::number(id), .email = QString::fromUtf8(email)});
    struct Case {
        const char* name;
        bool individual, forcedMitchell;
        QStringList expected;
    };
    // Pairs read 11, 12, 21 and 22: the first spelling, BOB, is kept and 21 is dropped as a
    // repeat. A forced Mitchell adds the East-West pool, hence 31 and 32. An individual counts
    // only the first player of each competitor, 11 and 21, so bob appears in the spelling of 21.
    const Case cases[] = {
        {"pairs", false, false, {"ann@club.example", "BOB@club.example"}},
        {"forced Mitchell",
         false,
         true,
         {"ann@club.example", "BOB@club.example", "ew1@club.example", "ew2@club.example"}},
        {"individual", true, false, {"ann@club.example", "bob@club.example"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh event for each case, so that the East-West pair seated for the forced Mitchell
        // does not carry over into the individual.
        program.NewEvent();
        program.Event().competition.SetFormat(c.individual, c.forcedMitchell, 0, 0);
        Seat(false, 1, 11, 12);
        Seat(false, 2, 21, 22);
        if (c.forcedMitchell)
            Seat(true, 1, 31, 32);
        // Set anew in each round, because the previous Send_Click replaced the word with "P".
        Set("Email Address Source", "participants");
        EmailAddresses a = Addresses();
        a.Initialise();
        EXPECT_EQ(a.source, EmailAddresses::Source::Participants);
        EXPECT_TRUE(a.Send_Click());
        EXPECT_EQ(a.Addresses, c.expected);
        EXPECT_EQ(Get("Email Address Source"), "P");
    }

    // The loop works on a copy of each record, so the cleared address has to be written back with
    // UpdateMember.
    for (MemberRecord m : membership->Store().AllMembers()) {
        m.email.clear();
        membership->Store().UpdateMember(m);
    }
    // The source is not set here: the last case stored "P" and its event is still seated, so the
    // participants come up again.
    EmailAddresses a = Addresses();
    a.Initialise();
    t.prompter.expect("Address list empty", "None of the participants have email addresses", MsgAnswer::OK);
    EXPECT_FALSE(a.Send_Click());
    EXPECT_TRUE(a.Cancelled);

    // Without the club database the stored choice comes up as the list file.
    membership->SetDatabaseMode(false);
    a.Initialise();
    // The stored "P" is overruled for this window: the club database is what makes the members a
    // possible source.
    EXPECT_FALSE(a.MembersEnabled);
    EXPECT_EQ(a.source, EmailAddresses::Source::FromList);
}

TEST_F(EmailTest, DirectSendingNeedsItsAccountBoxesAndTakesTheFtpLogOnByDefault)
{
    // Account settings sit under the key of a connection, so "Last Used Connection" has to name
    // LAN for the values below to be found.
    const QString lanKey = kProgramKey + QStringLiteral("\\Connections\\LAN");
    SetTypeSettingString(program.registry, CompType{}, QStringLiteral("Last Used Connection"), QStringLiteral("LAN"));
    program.registry.SetRegString(Hive::CurrentUser, lanKey, QStringLiteral("FTP User Name"), QStringLiteral("webby"));
    credentials.SetCredential(lanKey, QStringLiteral("FTP Password"), QStringLiteral("ftp secret"));
    Set("Email Type", "pop");
    WriteList("ann@club.example\r\n");
    EmailAddresses a = Addresses();
    a.Initialise();
    EXPECT_TRUE(a.UsePOP3);
    // No mail user or password has been stored, so both boxes are filled from the connection's FTP
    // log-on.
    EXPECT_EQ(a.tbUser, "webby");
    EXPECT_EQ(a.tbPassword, "ftp secret");
    EXPECT_TRUE(a.RememberPassword);
    // Server and sender have nothing to fall back on, and these two blanks are what hold Send
    // back.
    EXPECT_TRUE(a.MailServerBlank);
    EXPECT_TRUE(a.SenderBlank);
    EXPECT_FALSE(a.UserBlank);
    EXPECT_FALSE(a.SendEnabled);
    a.tbMailServer = QStringLiteral("mail.example.org");
    a.tbSender = QStringLiteral("td@club.example");
    a.tbPassword.clear();
    a.CheckEntries();
    EXPECT_TRUE(a.SendEnabled) << "the password is never required";

    // Unchanged, the mail password is not written; changed and remembered, it goes to
    // the keyring alone.
    a.tbPassword = QStringLiteral("ftp secret");
    // The text equals what Initialise filled in, so it counts as unchanged although the box was
    // cleared in between.
    EXPECT_TRUE(a.Send_Click());
    // Uses count because operator[] would itself add the key to the map.
    EXPECT_EQ(secrets.count(lanKey + QStringLiteral("\\POP3 Password")), 0u);
    a.tbPassword = QStringLiteral("mail secret");
    EXPECT_TRUE(a.Send_Click());
    EXPECT_EQ(secrets[lanKey + QStringLiteral("\\POP3 Password")], "mail secret");
    // The password must not appear in the registry, while the server name, which is no secret, is
    // stored there.
    EXPECT_EQ(program.registry.GetRegString(Hive::CurrentUser, lanKey, "POP3 Password", "<none>"), "<none>");
    EXPECT_EQ(program.registry.GetRegString(Hive::CurrentUser, lanKey, "POP3 Server", ""), "mail.example.org");
    EXPECT_EQ(Get("Email Type"), "P");
}

TEST(MailProgramRoute, EveryAddressGoesAsABlindCopyUnderTheTrimmedSubject)
{
    TestContext t;
    // The body is the message, an empty line and then the report, with the ampersand and double
    // spaces left as they are.
    SendWithMailProgram(&t.mailer, t.prompter, "  Club night  ", "Hello all", "1  Ann & Bob  62.5%",
                        {"ann@club.example", "bob@club.example"});
    // A subject of spaces falls back to "Bridge Results". An empty message still leaves its
    // separator, so the body opens with two line breaks, and having no addresses does not stop the
    // mail.
    SendWithMailProgram(&t.mailer, t.prompter, "   ", "", "report", {});
    ASSERT_EQ(t.mailer.mails().size(), 2u);
    const RecordingMailer::Mail& first = t.mailer.mails()[0];
    EXPECT_EQ(first.subject, "Club night");
    EXPECT_EQ(first.body, "Hello all\r\n\r\n1  Ann & Bob  62.5%");
    // Nobody is named in the open; as blind copies, the recipients do not see each other's
    // addresses.
    EXPECT_TRUE(first.to.isEmpty());
    EXPECT_EQ(first.bcc, (QStringList{"ann@club.example", "bob@club.example"}));
    EXPECT_EQ(t.mailer.mails()[1].subject, "Bridge Results");
    EXPECT_EQ(t.mailer.mails()[1].body, "\r\n\r\nreport");
    t.prompter.verifyDone();
}

TEST(MailProgramRoute, UnusableAddressesAreListedAndFailuresShown)
{
    TestContext t;
    // The address with the leading dash is reported and dropped, and the mail still goes to the
    // other one.
    t.prompter.expect("Invalid email addresses", "-x@y", MsgAnswer::OK);
    SendWithMailProgram(&t.mailer, t.prompter, "s", "", "r", {"-x@y", "ann@club.example"});
    ASSERT_EQ(t.mailer.mails().size(), 1u);
    EXPECT_EQ(t.mailer.mails()[0].bcc, QStringList{"ann@club.example"});

    t.prompter.expect("Failed to send email", "100000", MsgAnswer::OK);
    // The report alone is as long as the limit, and the separator in front of it adds four
    // characters, so the body is just over.
    SendWithMailProgram(&t.mailer, t.prompter, "s", "", QString(kMailProgramBodyLimit, u'x'), {});
    EXPECT_EQ(t.mailer.mails().size(), 1u) << "too long for the mail program";

    // The mailer's own error text is what the user is shown.
    t.mailer.failure = QStringLiteral("xdg-email is not installed");
    t.prompter.expect("Failed to send email", "xdg-email is not installed", MsgAnswer::OK);
    SendWithMailProgram(&t.mailer, t.prompter, "s", "", "r", {});
    t.prompter.expect("Failed to send email", "", MsgAnswer::OK);
    // A null mailer is an accepted argument: it ends in the same failure prompt, not in a crash.
    SendWithMailProgram(nullptr, t.prompter, "s", "", "r", {});
    t.prompter.verifyDone();
}

}  // namespace qm
