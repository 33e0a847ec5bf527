// Posting a report's files to a test FTP server: what arrives, what the window says,
// the log-in chosen, refusals and stops, and which settings are written.

#include "tests/exports/UploadFixture.h"

#include <gtest/gtest.h>

namespace qm {

namespace {

class UploadTest : public ::testing::Test, public UploadFixture {
protected:
    ~UploadTest() override { t.prompter.verifyDone(); }

    // Built on the first call and then kept, so a test can store its settings first and later
    // calls get the same window state.
    UploadController& Controller()
    {
        if (!controller_) {
            controller_ = std::make_unique<UploadController>(registry, credentials, t.prompter, dialler, CompType{});
        }
        return *controller_;
    }
    // Settings must be stored before this is called, since Initialise fills the window's fields
    // from them. The port is checked with EXPECT_NE because gtest's ASSERT macros return without a
    // value, which a function returning a reference cannot do.
    UploadController& Prepared(const FtpTestServer& server)
    {
        EXPECT_NE(server.port(), 0);
        UploadController& c = Controller();
        c.setServerPort(server.port());
        c.Initialise(QStringLiteral("Result summary saved as HTML"), files);
        return c;
    }

    // A test may change this list, but only before Initialise is given it.
    QStringList files = ReportFiles();

private:
    // As a member of the derived class it is destroyed before the fixture base, so the registry,
    // credentials and dialler passed to it outlive it.
    std::unique_ptr<UploadController> controller_;
};

// Asks the upload to stop when the client sends the first file.
class StoppingView : public UploadView {
public:
    explicit StoppingView(UploadController& c) : c_(c) {}
    // The stop is requested from inside the upload's own status update, while Upload_Click is
    // still running. Each status is also kept, which gives the test a transcript of the
    // conversation.
    void Refresh() override
    {
        if (c_.Status.startsWith(QStringLiteral("> STOR")))
            c_.CancelUpload_Click();
        lines << c_.Status;
    }
    QStringList lines;

private:
    UploadController& c_;
};

}  // namespace

// The parameter is the PassiveMode setting, so the whole upload is run once with true and once
// with false.
class UploadDataModes : public UploadTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UploadDataModes, TheSelectedFilesArriveWholeAndTheButtonThenCloses)
{
    FtpTestServer server(QStringLiteral("standard"));
    ASSERT_TRUE(QDir(server.root()).mkdir(QStringLiteral("www")));
    StoreLan(QStringLiteral("writer"), QString::fromLatin1(kWriterPassword));
    UploadController& c = Prepared(server);
    EXPECT_EQ(c.URL, "127.0.0.1");
    EXPECT_EQ(c.Password, kWriterPassword);
    EXPECT_TRUE(c.RememberPassword);
    EXPECT_TRUE(c.UploadEnabled);
    // Set after Initialise, which loads the stored mode into this field, as the second Initialise
    // below shows.
    c.PassiveMode = GetParam();
    // False means the window stays open. A successful post turns the button into OK, and only the
    // next click saves the settings and returns true.
    EXPECT_FALSE(c.Upload_Click());
    for (const char* name : {"Club.htm", "Club_boards.htm", "Club.prs"})
        EXPECT_EQ(Arrived(server, QLatin1String(name)), Content(name)) << name;
    EXPECT_EQ(c.Status, "3 files posted to the web.");
    EXPECT_EQ(c.UploadCaption, "OK");
    EXPECT_FALSE(c.CancelEnabled);
    EXPECT_TRUE(c.UploadEnabled);
    EXPECT_EQ(c.WhichFile, "");
    EXPECT_EQ(c.UploadState(), UploadController::State::Idle);

    EXPECT_TRUE(c.Upload_Click()) << "OK saves and closes";
    // The default of -5 is neither 0 nor 1, so a setting that was never written cannot pass for a
    // stored one.
    EXPECT_EQ(registry.GetRegLong(Hive::CurrentUser, kProgramKey, "Passive mode", -5), GetParam() ? 1 : 0);

    // Deselected entries are skipped; one file says so in the singular.
    QFile::remove(QDir(server.root()).filePath(QStringLiteral("www/Club.htm")));
    c.Initialise(QStringLiteral("again"), files);
    EXPECT_EQ(c.PassiveMode, GetParam());
    // The flags follow the order of the files, so only the third, Club.prs, is chosen.
    // UpdatePostButton then works out the button's state from the changed flags.
    c.FileSelected = {false, false, true};
    c.UpdatePostButton();
    EXPECT_FALSE(c.Upload_Click());
    EXPECT_EQ(c.Status, "1 file posted to the web.");
    // The copy from the first post was removed above. Had it stayed, it could not be told from a
    // file sent again.
    EXPECT_EQ(Arrived(server, "Club.htm"), "<missing>");
}

INSTANTIATE_TEST_SUITE_P(DataModes, UploadDataModes, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Passive" : "Active"; });

TEST_F(UploadTest, TheAccountLogsInWhenGivenAndAWrongPasswordIsAFailedLogOn)
{
    FtpTestServer server(QStringLiteral("standard"));
    ASSERT_TRUE(QDir(server.root()).mkdir(QStringLiteral("www")));
    struct Case {
        const char* name;
        QString user, password, account, accountPassword;
        bool logsOn;
    };
    const QString good = QString::fromLatin1(kWriterPassword);
    // An account takes the place of the user name, so "nobody" does no harm in the first two
    // cases. With an empty account password the ordinary Password is sent, which is why the second
    // case keeps the good one there. The third has no account and logs in as the user.
    const Case cases[] = {
        {"account and its password", "nobody", "wrong", "writer", good, true},
        {"account alone uses Password", "nobody", good, "writer", "", true},
        {"a wrong password", "writer", "wrong", "", "", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        StoreLan(k.user, k.password);
        // Each case has its own controller, so no caption, status or password is left from the
        // case before.
        UploadController c(registry, credentials, t.prompter, dialler, CompType{});
        c.setServerPort(server.port());
        c.Initialise(QString(), files);
        c.FTPAccountName = k.account;
        c.FTPPassword = k.accountPassword;
        if (!k.logsOn)
            t.prompter.expect("Failed to log on to ftp server", "530 ", MsgAnswer::OK);
        c.Upload_Click();
        t.prompter.verifyDone();
        EXPECT_EQ(c.Status.endsWith("posted to the web."), k.logsOn) << c.Status.toStdString();
        EXPECT_EQ(c.UploadCaption, k.logsOn ? "OK" : "Post On Web");
        EXPECT_TRUE(c.UploadEnabled);
        EXPECT_FALSE(c.CancelUploadShown);
        // After a post only OK is left to press; after a failed log-on Cancel stays available
        // beside "Post On Web", so the user can try again or give up.
        EXPECT_EQ(c.CancelEnabled, !k.logsOn);
    }
}

TEST_F(UploadTest, ARefusedFileStopsTheUploadWithTheServersLineAndLeavesThePageOnTheSite)
{
    FtpTestServer server(QStringLiteral("refuse"), QStringLiteral("Club_boards.htm"));
    ASSERT_TRUE(QDir(server.root()).mkdir(QStringLiteral("www")));
    // An older copy is placed on the server first, so that a clean-up which wrongly deleted it
    // after the refusal would show.
    QFile lastWeek(QDir(server.root()).filePath(QStringLiteral("www/Club_boards.htm")));
    ASSERT_TRUE(lastWeek.open(QIODevice::WriteOnly));
    lastWeek.write("last week's boards");
    lastWeek.close();
    StoreLan(QStringLiteral("writer"), QString::fromLatin1(kWriterPassword));
    UploadController& c = Prepared(server);
    t.prompter.expect("Upload failed.", "550 Not allowed to store Club_boards.htm.", MsgAnswer::OK);
    c.Upload_Click();
    // Files go one by one and nothing is rolled back: the first stays on the site, the second is
    // refused and the third is never tried.
    EXPECT_EQ(Arrived(server, "Club.htm"), Content("Club.htm"));
    EXPECT_EQ(Arrived(server, "Club.prs"), "<missing>") << "the third is not sent";
    EXPECT_EQ(Arrived(server, "Club_boards.htm"), "last week's boards") << "a refused STOR deletes nothing";
    EXPECT_EQ(c.Status, "File transmission error");
    EXPECT_EQ(c.UploadCaption, "Post On Web");
    EXPECT_TRUE(c.CancelEnabled);
}

TEST_F(UploadTest, AFileTheServerCutShortIsDeletedAndTheFailureReportedAsBefore)
{
    // Here the transfer starts and then breaks, unlike a refusal, which comes before any data.
    // What the server holds is then a piece of the new page, so it has to be deleted.
    FtpTestServer server(QStringLiteral("abort"));  // keeps 1,000 bytes, then answers 426
    StoreLan(QStringLiteral("writer"), QStringLiteral("any"));
    const QString big = t.root() + QStringLiteral("/html/page2.htm");
    QFile page(big);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // Of these 50,000 bytes the server keeps 1,000, so a partial file is sure to exist until it is
    // deleted.
    page.write(QByteArray(50000, 'p'));
    page.close();
    // Put first, so the cut happens before any of the report's own files is sent, and before
    // Prepared hands the list to Initialise.
    files.prepend(big);
    UploadController& c = Prepared(server);
    t.prompter.expect("Upload failed.", "426 Connection closed; transfer aborted.", MsgAnswer::OK);
    c.Upload_Click();
    // Absence alone could mean the page was never sent; the 426 message expected above shows that
    // the transfer had begun.
    EXPECT_FALSE(QFileInfo::exists(QDir(server.root()).filePath(QStringLiteral("page2.htm"))))
        << "the partial page is not left under its real name";
    EXPECT_FALSE(QFileInfo::exists(QDir(server.root()).filePath(QStringLiteral("Club.htm")))) << "later files wait";
    EXPECT_EQ(c.Status, "File transmission error");
    EXPECT_EQ(c.UploadCaption, "Post On Web");
    EXPECT_TRUE(c.CancelEnabled);
}

TEST_F(UploadTest, StopAsksToEndBeforeTheNextFile)
{
    FtpTestServer server(QStringLiteral("standard"));
    ASSERT_TRUE(QDir(server.root()).mkdir(QStringLiteral("www")));
    StoreLan(QStringLiteral("writer"), QString::fromLatin1(kWriterPassword));
    UploadController& c = Prepared(server);
    StoppingView stopper(c);
    c.setView(&stopper);
    c.Upload_Click();
    // The stop is asked for at the first STOR but acted on only between files, so the first
    // arrives whole and the second is never started.
    EXPECT_EQ(Arrived(server, "Club.htm"), Content("Club.htm")) << "the file being sent finishes";
    EXPECT_EQ(Arrived(server, "Club_boards.htm"), "<missing>");
    EXPECT_EQ(c.Status, "User aborted upload");
    EXPECT_EQ(c.UploadCaption, "Post On Web");
    // The status lines show the log-in commands, so the password must already be masked when it
    // reaches the view. The joined text is then searched for the real one, in case it turns up in
    // another line.
    EXPECT_TRUE(stopper.lines.contains("> PASS ********\r\n")) << stopper.lines.join('|').toStdString();
    EXPECT_FALSE(stopper.lines.join('|').contains(kWriterPassword));
}

TEST_F(UploadTest, ThePostButtonSaysWhatIsMissing)
{
    UploadController& c = Controller();
    c.Initialise(QString(), files);
    struct Case {
        std::vector<bool> selected;
        QString url, user, account;
        QString why;
    };
    // One reason is given at a time, in a fixed order. In the second case both address and user
    // name are missing and the address is named. The third shows that an account does not stand in
    // for the user name. One chosen file of three is enough, and no password is asked for.
    const Case cases[] = {
        {{false, false, false}, "h", "u", "", "No files selected for posting."},
        {{true, false, false}, "", "", "", "FTP Address required to post files."},
        {{true, true, true}, "h", "", "writer", "User name required to post files."},
        {{false, true, false}, "h", "u", "", ""},
    };
    for (const Case& k : cases) {
        c.FileSelected = k.selected;
        c.URL = k.url;
        c.UserName = k.user;
        c.FTPAccountName = k.account;
        c.UpdatePostButton();
        EXPECT_EQ(c.WhyNoPost, k.why);
        EXPECT_EQ(c.UploadEnabled, k.why.isEmpty());
    }
}

TEST_F(UploadTest, PasswordsGoToTheKeyringOnlyWhenRememberedAndChanged)
{
    StoreLan(QStringLiteral("writer"), QStringLiteral("first"));
    // The secret's name is the connection's registry key, a backslash and the setting's name.
    const QString id = lanKey + QStringLiteral("\\FTP Password");
    ASSERT_EQ(secrets[id], "first");
    UploadController& c = Controller();
    c.Initialise(QString(), files);
    EXPECT_EQ(c.Password, "first");

    // Ticked, nothing changed: nothing is rewritten.
    secrets[id] = "changed behind its back";
    // The stored secret was altered after loading, so any write by SaveSettings would put "first"
    // back and be noticed.
    c.SaveSettings();
    EXPECT_EQ(secrets[id], "changed behind its back");

    // Unticked: the typed password is not kept.
    c.Initialise(QString(), files);
    c.Password = QStringLiteral("second");
    c.RememberPassword = false;
    c.SaveSettings();
    // Unticking the box only stops the new password from being saved; the secret already stored is
    // neither replaced nor removed.
    EXPECT_EQ(secrets[id], "changed behind its back");

    // Password still holds "second" from the step before, so ticking the box is enough for it to
    // be saved now, together with the account's password.
    c.RememberPassword = true;
    c.FTPPassword = QStringLiteral("account secret");
    c.SaveSettings();
    EXPECT_EQ(secrets[id], "second");
    EXPECT_EQ(secrets[lanKey + QStringLiteral("\\FTP Account Password")], "account secret");
    // Reading back the default "none" shows that the passwords were not also written to the
    // registry, where the user name is kept.
    EXPECT_EQ(registry.GetRegString(Hive::CurrentUser, lanKey, "FTP Password", "none"), "none");
    EXPECT_EQ(registry.GetRegString(Hive::CurrentUser, lanKey, "FTP Account Password", "none"), "none");
    EXPECT_FALSE(QFile::exists(credentials.fallbackFilePath()));
    EXPECT_EQ(registry.GetRegString(Hive::CurrentUser, lanKey, "FTP User Name", ""), "writer");
}

TEST_F(UploadTest, WithNoConnectionOnlyTheChoiceIsSaved)
{
    StoreLan(QStringLiteral("writer"), QStringLiteral("pw"));
    // The last used connection names one that does not exist, so Initialise finds nothing to load
    // and leaves the fields empty.
    SetTypeSettingString(registry, CompType{}, QStringLiteral("Last Used Connection"), QStringLiteral("Gone"));
    UploadController& c = Controller();
    c.Initialise(QString(), files);
    EXPECT_EQ(c.URL, "");
    EXPECT_EQ(c.UserName, "");
    EXPECT_EQ(c.Password, "");
    EXPECT_FALSE(c.RememberPassword);
    EXPECT_EQ(c.WhyNoPost, "FTP Address required to post files.");
    c.PassiveMode = true;
    c.URL = QStringLiteral("typed.example.org");
    c.SaveSettings();
    // The mode was switched on in the window, yet the default comes back, so it was not written.
    EXPECT_EQ(registry.GetRegLong(Hive::CurrentUser, kProgramKey, "Passive mode", -5), -5);
    // The defaults are "x", so an empty answer means an empty choice was really stored in place of
    // "Gone".
    EXPECT_EQ(GetTypeSettingString(registry, CompType{}, "Last Used Connection", "x", "x", "x", "x", "x"), "");
    // The LAN connection keeps its own address: what was typed with no connection chosen does not
    // spill into another one.
    EXPECT_EQ(registry.GetRegString(Hive::CurrentUser, lanKey, "FTP Target", ""), "127.0.0.1");
}

}  // namespace qm
